// Windows has no fork and no posix_spawn: a child is started by CreateProcessW with a command
// line and an environment block of 16-bit text, and inherits exactly the handles listed for it
// (PROC_THREAD_ATTRIBUTE_HANDLE_LIST), so that the pipes of a child that another thread starts
// at the same time never reach it. What differs from POSIX:
// - anonymous pipes cannot be waited on together with the process, so the run looks at both
//   pipes and at the child every few milliseconds (the pipes' buffers hold what is written
//   meanwhile; a writer whose buffer is full waits for the next look);
// - a child over its time limit is ended at once (TerminateProcess): a console program without
//   a window has no request to end that it must receive, so there is no grace;
// - a child ends with an exit code, never by a signal: one that meets a fault exits with the
//   exception's code (0xC0000005 for a bad address);
// - the record pipe's number in the request is the value of the inherited handle.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "common/wide_text.hpp"
#include "runner/isolation/child_process.hpp"

namespace vesk::runner {
namespace {

using Clock = MonotonicClock;

// How often the run looks at a child's pipes and at whether it has ended.
constexpr std::chrono::milliseconds kLookInterval(5);
// What a child ended for outliving its time limit exits with.
constexpr UINT kOverTimeExitCode = 1;
// The buffer size asked of each pipe.
constexpr DWORD kPipeBuffer = 64 * 1024;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    reset();
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }
  ~Handle() { reset(); }
  HANDLE get() const { return handle_; }
  bool open() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (open()) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

struct Pipe {
  Handle read;
  Handle write;  // inheritable: listed for one child only
};

std::optional<Pipe> open_pipe(int& error) {
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inheritable, kPipeBuffer)) {
    error = static_cast<int>(::GetLastError());
    return std::nullopt;
  }
  Pipe pipe{Handle(read), Handle(write)};
  // The run's end stays with the run.
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

// An inheritable copy of one of the runner's standard handles, for a child without capture;
// none when the runner has no such stream.
Handle inheritable_copy(DWORD standard) {
  const HANDLE own = ::GetStdHandle(standard);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return Handle();
  HANDLE copy = nullptr;
  const HANDLE self = ::GetCurrentProcess();
  if (!::DuplicateHandle(self, own, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) return Handle();
  return Handle(copy);
}

// Reads what is there; false at the end of the pipe (every writer gone) or on an error.
bool read_available(const Handle& from, std::string& into) {
  std::array<char, 16384> buffer;
  while (true) {
    DWORD available = 0;
    if (!::PeekNamedPipe(from.get(), nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    DWORD got = 0;
    const DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
    if (!::ReadFile(from.get(), buffer.data(), wanted, &got, nullptr)) return false;
    into.append(buffer.data(), got);
  }
}

// One argument as the C runtime's parser of a command line reads it back: in quotes when it
// holds a space, a tab or a quote or is empty, a quote escaped, and backslashes doubled before a
// quote (an escaped one or the closing one).
void append_argument(std::u16string& line, std::u16string_view argument) {
  if (!line.empty()) line += u' ';
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
    line += argument;
    return;
  }
  line += u'"';
  std::size_t backslashes = 0;
  for (const char16_t unit : argument) {
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    if (unit == u'"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, u'\\');
    backslashes = 0;
    line += unit;
  }
  line.append(backslashes * 2, u'\\');
  line += u'"';
}

std::u16string command_line(const std::vector<std::string>& arguments) {
  std::u16string line;
  for (const std::string& argument : arguments) {
    append_argument(line, wide_text::from_bytes(argument));
  }
  return line;
}

char16_t upper_ascii(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// The names of the environment compared as Windows compares them, ignoring ASCII case.
std::u16string name_key(std::u16string_view item) {
  // A name may begin with '=' (the current directory of a drive, "=C:=C:\\work").
  const std::size_t equals = item.find(u'=', 1);
  std::u16string key(item.substr(0, equals));
  std::transform(key.begin(), key.end(), key.begin(), upper_ascii);
  return key;
}

// NAME=value items, each ended by a zero unit, sorted by name as the system expects, and a
// zero unit after the last.
std::u16string environment_block(const std::vector<std::string>& environment) {
  std::vector<std::u16string> items;
  items.reserve(environment.size());
  for (const std::string& item : environment) {
    std::u16string wide = wide_text::from_bytes(item);
    if (wide.find(u'\0') == std::u16string::npos) items.push_back(std::move(wide));
  }
  std::stable_sort(items.begin(), items.end(), [](const auto& left, const auto& right) {
    return name_key(left) < name_key(right);
  });
  std::u16string block;
  for (const std::u16string& item : items) {
    block += item;
    block += u'\0';
  }
  if (items.empty()) block += u'\0';
  block += u'\0';
  return block;
}

std::wstring as_wide(std::u16string_view units) {
  return std::wstring(units.begin(), units.end());
}

// The attribute list that names the only handles the child inherits.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      error_ = ::GetLastError();
      list_ = nullptr;
      return;
    }
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      error_ = ::GetLastError();
    }
  }
  ~InheritedHandles() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }
  DWORD error() const { return error_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  DWORD error_ = 0;
};

ChildEnd refused(int error) {
  ChildEnd end;
  end.start_error = error;
  return end;
}

HANDLE as_handle(ChildProcesses::Id child) {
  return reinterpret_cast<HANDLE>(child);
}

}  // namespace

void kill_child(ChildProcesses::Id child) noexcept {
  ::TerminateProcess(as_handle(child), kOverTimeExitCode);
}

ChildEnd run_child(const ChildStart& start, std::optional<std::chrono::nanoseconds> limit,
                   ChildProcesses& children, const MonotonicClock& clock) {
  int error = 0;
  std::optional<Pipe> record = open_pipe(error);
  if (!record) return refused(error);
  std::optional<Pipe> output;
  std::array<Handle, 3> standard;  // input, output, error as the child gets them
  standard[0] = inheritable_copy(STD_INPUT_HANDLE);
  if (start.capture) {
    output = open_pipe(error);
    if (!output) return refused(error);
  } else {
    standard[1] = inheritable_copy(STD_OUTPUT_HANDLE);
    standard[2] = inheritable_copy(STD_ERROR_HANDLE);
  }
  const HANDLE child_output = output ? output->write.get() : standard[1].get();
  const HANDLE child_error = output ? output->write.get() : standard[2].get();

  std::vector<HANDLE> inherited{record->write.get()};
  for (const HANDLE handle : {standard[0].get(), child_output, child_error}) {
    if (handle != nullptr &&
        std::find(inherited.begin(), inherited.end(), handle) == inherited.end())
      inherited.push_back(handle);
  }
  const InheritedHandles inheritance(std::move(inherited));
  if (inheritance.get() == nullptr || inheritance.error() != 0) {
    return refused(static_cast<int>(inheritance.error()));
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = standard[0].get();
  startup.StartupInfo.hStdOutput = child_output;
  startup.StartupInfo.hStdError = child_error;
  startup.lpAttributeList = inheritance.get();

  const auto record_number = static_cast<int>(reinterpret_cast<std::intptr_t>(record->write.get()));
  std::vector<std::string> environment = start.environment;
  environment.push_back(start.request(record_number));
  std::wstring line = as_wide(command_line(start.arguments));
  std::wstring block = as_wide(environment_block(environment));
  const std::wstring program = as_wide(wide_text::from_bytes(start.program));

  if (!children.begin_start()) return refused(ERROR_CANCELLED);
  const Clock::TimePoint started_at = clock.now();
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, block.data(),
                        nullptr, &startup.StartupInfo, &started)) {
    const auto refusal = static_cast<int>(::GetLastError());
    children.start_failed();
    return refused(refusal);
  }
  const Handle process(started.hProcess);
  ::CloseHandle(started.hThread);
  record->write.reset();
  if (output) output->write.reset();
  for (Handle& handle : standard) handle.reset();
  const auto id = reinterpret_cast<ChildProcesses::Id>(process.get());
  children.add(id);

  ChildEnd end;
  end.started = true;
  const bool limited = limit.has_value();
  const Clock::TimePoint due = limited ? started_at + *limit : started_at;
  while (true) {
    if (record->read.open() && !read_available(record->read, end.record)) record->read.reset();
    if (output && output->read.open() && !read_available(output->read, end.output)) {
      output->read.reset();
    }
    std::chrono::nanoseconds wait = kLookInterval;
    if (limited && !end.over_time) {
      wait = std::min(wait, std::max(due - clock.now(), std::chrono::nanoseconds(0)));
    }
    // Rounded up, so that the wake-up is never early.
    const auto wait_ms =
        static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    const DWORD waited = ::WaitForSingleObject(process.get(), wait_ms);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_FAILED) break;
    if (limited && !end.over_time && clock.now() >= due) {
      end.over_time = true;
      ::TerminateProcess(process.get(), kOverTimeExitCode);
    }
  }
  end.elapsed = clock.now() - started_at;
  children.remove(id);
  DWORD code = 0;
  ::GetExitCodeProcess(process.get(), &code);
  end.exited = true;
  end.status = static_cast<int>(code);
  // All it wrote is in the pipes now; a process it left behind may hold them open still.
  if (record->read.open()) read_available(record->read, end.record);
  if (output && output->read.open()) read_available(output->read, end.output);
  return end;
}

std::string own_executable(std::string_view argv0) {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string(argv0);
    if (length < path.size()) {
      path.resize(length);
      return wide_text::to_bytes(std::u16string(path.begin(), path.end()));
    }
    if (path.size() >= 32768) return std::string(argv0);  // longer than any Windows path
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> process_environment_without(std::string_view leave_out) {
  std::vector<std::string> items;
  wchar_t* const strings = ::GetEnvironmentStringsW();
  if (strings == nullptr) return items;
  const std::u16string left_out = wide_text::from_bytes(leave_out);
  const std::u16string left_out_key = name_key(left_out + u'=');
  for (const wchar_t* entry = strings; *entry != L'\0';) {
    std::u16string item;
    for (; *entry != L'\0'; ++entry) item += static_cast<char16_t>(*entry);
    ++entry;
    if (item.find(u'=', 1) != std::u16string::npos && name_key(item) == left_out_key) continue;
    items.push_back(wide_text::to_bytes(item));
  }
  ::FreeEnvironmentStringsW(strings);
  return items;
}

}  // namespace vesk::runner
