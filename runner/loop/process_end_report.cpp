/*
 * Writes the last report of a process that ends during a run, then ends the process with a fixed
 * failure status. The terminate and outside-failure handlers act only while the run is watched:
 * they build a ProcessEnd and pass it to end_the_process. The report puts the sealed console text
 * on stdout first, then one line on stderr that says which case ended the process and how, then
 * that case's captured output. The handlers must be set by the watch function before its unwatch
 * counterpart puts the earlier terminate handler back.
 */
#include "runner/loop/process_end_report.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>

#include "runner/case_model/case_thread.hpp"
#include "runner/loop/output_capture.hpp"

namespace vesk::runner {
namespace {

constexpr int kFailureStatus = 101;

// Collects a line in a fixed buffer and writes it out whole; allocates nothing.
class SafeWriter {
 public:
  explicit SafeWriter(int fd) : fd_(fd) {}
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter() { flush(); }

  // Text longer than the free space goes out in pieces: with an empty buffer, 1500 bytes fill all
  // 1024, are flushed when the loop finds the buffer full, and leave 476 waiting for the next
  // flush.
  SafeWriter& operator<<(std::string_view text) {
    while (!text.empty()) {
      if (used_ == buffer_.size()) flush();
      const std::size_t taken = std::min(text.size(), buffer_.size() - used_);
      std::copy_n(text.data(), taken, buffer_.data() + used_);
      used_ += taken;
      text.remove_prefix(taken);
    }
    return *this;
  }

  // Digits are filled in from the end of the array, so -42 puts '2', '4' and '-' in places 23, 22
  // and 21 and the view starts at 21. The 24 places hold a 64-bit value with its sign.
  SafeWriter& operator<<(long number) {
    std::array<char, 24> digits{};
    std::size_t at = digits.size();
    const bool negative = number < 0;
    // Negating in unsigned arithmetic keeps the lowest long defined, whose magnitude does not fit
    // a long.
    unsigned long rest =
        negative ? 0UL - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
      digits[--at] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (negative) digits[--at] = '-';
    return *this << std::string_view(digits.data() + at, digits.size() - at);
  }

  // Eight hexadecimal digits after "0x", as system exception codes are written.
  void hex32(unsigned long number) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::array<char, 10> text{'0', 'x'};
    // The lowest four bits go to the last place, text[9], and the highest to text[2], right after
    // "0x"; leading zeros are kept, so 26 gives 0x0000001A.
    for (std::size_t at = 0; at < 8; ++at) text[9 - at] = kDigits[(number >> (4 * at)) & 0xFU];
    *this << std::string_view(text.data(), text.size());
  }

  void flush() {
    std::string_view left(buffer_.data(), used_);
    used_ = 0;
    write_all(fd_, left);
  }

  // A write may take only part of the text, so the loop goes on with the rest until all is written
  // or a write takes nothing.
  static void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
      const long written = write_for_report(fd, text);
      if (written <= 0) return;  // nobody to tell: the exit status still says it
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

 private:
  int fd_;
  std::array<char, 1024> buffer_{};
  std::size_t used_ = 0;
};

// Writes the phrase that completes "ended the process ", without a line break: an exit with the
// known status 3 gives "by calling exit with status 3".
void describe(SafeWriter& line, const ProcessEnd& end) {
  switch (end.kind) {
    case ProcessEnd::Kind::Signal:
      line << "by signal " << (end.name.empty() ? std::string_view("signal") : end.name) << " ("
           << end.number << ")";
      return;
    case ProcessEnd::Kind::SystemException:
      line << "by the system exception "
           << (end.name.empty() ? std::string_view("of unknown name") : end.name) << " (";
      line.hex32(static_cast<unsigned long>(end.number));
      line << ")";
      return;
    case ProcessEnd::Kind::Exit:
      line << "by calling exit";
      if (end.number_known) line << " with status " << end.number;
      return;
    case ProcessEnd::Kind::QuickExit:
      line << "by calling quick_exit";
      return;
    case ProcessEnd::Kind::Terminate:
      line << "by std::terminate";
      if (end.exception == ProcessEnd::Exception::Text) {
        line << ", with the exception \"" << end.what << "\"";
      } else if (end.exception == ProcessEnd::Exception::NotText) {
        line << ", with an exception that is not a std::exception";
      } else {
        line << ", without an exception";
      }
      return;
    case ProcessEnd::Kind::OutsideFailure:
      line << "by calling vesk::runner::fail";
      return;
  }
}

// Lists the occupied places of the board, separated by commas; empty places are skipped. A null
// board reads the same as one without a running case.
void name_the_running_cases(SafeWriter& line, const RunningCaseBoard* running) {
  bool named = false;
  for (std::size_t place = 0; running != nullptr && place < running->capacity(); ++place) {
    if (const CaseDescriptor* descriptor = running->at(place)) {
      line << (named ? ", " : ", while these cases ran: ") << descriptor->name;
      named = true;
    }
  }
  if (!named) line << ", while no case ran";
}

}  // namespace

// Sets only the kind and the number; the other fields keep their defaults, and a caller that has
// no number to give clears number_known afterwards.
ProcessEnd end_of_kind(ProcessEnd::Kind kind, long number) {
  ProcessEnd end;
  end.kind = kind;
  end.number = number;
  return end;
}

ProcessEnd terminate_end() noexcept {
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::Terminate);
  // Rethrowing is how the type of the current exception is found out. NotText is set beforehand,
  // so the last handler has nothing to do, and without a current exception the field keeps its
  // default.
  if (const std::exception_ptr current = std::current_exception()) {
    end.exception = ProcessEnd::Exception::NotText;
    try {
      std::rethrow_exception(current);
    } catch (const CaseStop& stop) {
      end.exception = ProcessEnd::Exception::Text;
      end.what = stop.message();
    } catch (const std::exception& error) {
      end.exception = ProcessEnd::Exception::Text;
      end.what = error.what();
    } catch (...) {
    }
  }
  return end;
}

void report_process_end(const ProcessEndScene* scene, const ProcessEnd& end) noexcept {
  const CaseDescriptor* descriptor = running_case();
  // The capture belongs to the calling thread, so it is passed on only when that thread is running
  // a case.
  report_process_end_of(scene, end, descriptor,
                        descriptor != nullptr ? current_capture() : nullptr);
}

void report_process_end_of(const ProcessEndScene* scene, const ProcessEnd& end,
                           const CaseDescriptor* descriptor, const std::string* captured) noexcept {
  // Without a scene there are no descriptors to write to, so only the exit status tells of the
  // failure.
  if (scene == nullptr) end_process_now(kFailureStatus);
  if (scene->console != nullptr) SafeWriter::write_all(scene->stdout_fd, scene->console->seal());
  {
    // The inner block ends the writer's life here: its destructor flushes the line, which must
    // reach stderr before the captured text that is written past the buffer.
    SafeWriter line(scene->stderr_fd);
    if (descriptor != nullptr) {
      line << "error: case " << descriptor->name << " ended the process ";
      describe(line, end);
    } else {
      line << "error: a thread that is not a case's own ended the process ";
      describe(line, end);
      name_the_running_cases(line, scene->running);
    }
    line << "\n";
  }
  if (descriptor != nullptr && captured != nullptr) {
    SafeWriter::write_all(scene->stderr_fd, *captured);
    // Closes an unfinished last line, so that whatever is written to stderr next starts on a new
    // one.
    if (!captured->empty() && captured->back() != '\n')
      SafeWriter::write_all(scene->stderr_fd, "\n");
  }
  end_process_now(kFailureStatus);
}

namespace {

// What std::terminate did before the watch, for the ends that are not the run's.
std::atomic<std::terminate_handler> g_previous_terminate{nullptr};

[[noreturn]] void on_terminate() noexcept {
  if (!watching()) {
    // An end outside the run goes to the earlier handler. The abort covers a null handler and one
    // that returns, since a terminate handler must not return.
    if (const std::terminate_handler previous = g_previous_terminate.load()) previous();
    std::abort();
  }
  end_the_process(terminate_end());
}

void on_outside_failure() noexcept {
  // Returning leaves a failure outside the run to the caller.
  if (!watching()) return;
  end_the_process(end_of_kind(ProcessEnd::Kind::OutsideFailure));
}

}  // namespace

void watch_terminate_and_outside_failures() noexcept {
  // Keeps the handler that was in place, for on_terminate and for unwatch. Pair each call with an
  // unwatch before the next one, or on_terminate itself would be stored as the previous handler.
  g_previous_terminate.store(std::set_terminate(&on_terminate));
  set_outside_failure_end(&on_outside_failure);
}

void unwatch_terminate_and_outside_failures() noexcept {
  set_outside_failure_end(nullptr);
  std::set_terminate(g_previous_terminate.load());
}

}  // namespace vesk::runner
