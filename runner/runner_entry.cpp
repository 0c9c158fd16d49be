/*
 * Turns one invocation into an exit status. run_runner wraps options_then_cases, which checks the
 * catalogue, parses the options and then leaves by the first way out that applies: a refusal, the
 * help, the single case of an isolated child, a listing or a run. A listing and a run write
 * through a report over one shared DeferredOutput. Setup hands back refusals as values, while a
 * listing or a run can also throw them; either way they end as text on standard error and status
 * 101.
 */
#include "runner/runner_entry.hpp"

#include <chrono>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runner/catalogue_rules.hpp"
#include "runner/engine/engine_requests.hpp"
#include "runner/engine/junit_file_report.hpp"
#include "runner/internal_failure.hpp"
#include "runner/isolation/isolated_child.hpp"
#include "runner/isolation/isolated_launcher.hpp"
#include "runner/loop/run_loop.hpp"
#include "runner/loop/shuffle_seed.hpp"
#include "runner/loop/stack_size.hpp"
#include "runner/loop/worker_count.hpp"
#include "runner/options/environment_rules.hpp"
#include "runner/options/option_messages.hpp"
#include "runner/options/parse_run_options.hpp"
#include "runner/options/select_cases.hpp"
#include "runner/report/coalescing_report.hpp"
#include "runner/report/color_palette.hpp"
#include "runner/report/console_screen.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/output_error_text.hpp"
#include "runner/report/report_factory.hpp"

namespace vesk::runner {

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 101;

// Standard error carries the runner's own errors; when even it refuses, there is nobody left to
// tell, and the exit status still says what happened.
void tell(const ProcessStreams& io, std::string_view text) {
  // Only a refused write is swallowed. A std::bad_alloc passes through to run_runner, which has
  // its own line for it.
  try {
    FdOutputDevice(io.stderr_fd).write(text);
  } catch (const OutputError&) {
  }
}

}  // namespace

int error_line(const ProcessStreams& io, std::string_view message) {
  // Assembled whole, so that the device gets the line in one write instead of three.
  std::string line = "error: ";
  line += message;
  line += '\n';
  tell(io, line);
  return kFailure;
}

namespace {

int io_error(const ProcessStreams& io, const OutputError& error) {
  tell(io, "error: " + io_error_message(error) + "\n");
  return kFailure;
}

// Constant, so that telling it needs no memory.
constexpr std::string_view kOutOfMemoryLine = "error: out of memory\n";

// Unlike the errors above, the formatted failure goes out as it is: no "error: " is put before it
// here.
int internal_failure(const ProcessStreams& io, const InternalFailure& failure) {
  tell(io, format_internal_failure(failure));
  return kFailure;
}

// The standard streams whose files the log and the engine files must not clobber.
StandardDescriptors streams_of(const ProcessStreams& io) {
  return {io.stdout_fd, io.stderr_fd};
}

// The chosen writer, whose text reaches standard output in one write whenever the run loop
// waits, and at the end; with `--logfile`, the log file behind it, which takes its lines right
// after the console has taken its text. The log file is opened here, before anything is written.
std::unique_ptr<RunReport> open_report(const ReportSettings& settings, const RunOptions& options,
                                       const ProcessStreams& io, DeferredOutput& out) {
  auto console = std::make_unique<CoalescingReport>(make_run_report(settings, out), out);
  // Without a log file the console needs no forwarding layer and is the report itself.
  if (!options.logfile) return console;
  std::vector<std::unique_ptr<RunReport>> readers;
  readers.push_back(std::move(console));
  readers.push_back(LogFile::create(*options.logfile, streams_of(io)));
  return std::make_unique<ForwardingReport>(std::move(readers));
}

int list_cases(const RunOptions& options, const Selection& selection, const ProcessStreams& io,
               DeferredOutput& out) {
  // The palette, the worker count and the time options keep their defaults, since a listing runs
  // nothing.
  ReportSettings settings;
  settings.format = options.format;
  settings.list_mode = true;
  const auto report = open_report(settings, options, io, out);
  ListingCounters counters;
  report->on_listing_begin();
  for (const SelectedCase& selected : selection.cases) {
    report->on_case_listed(*selected.descriptor, "test");
    ++counters.tests;
    // An ignored case counts in both totals: five selected cases of which two are ignored give
    // tests = 5 and ignored = 2.
    if (selected.ignored) ++counters.ignored;
  }
  report->on_listing_end(counters);
  return kSuccess;
}

// The whole invocation, as the run of the cases sees it.
struct Invocation {
  // Spans and references only, nothing copied: an Invocation must not outlive the call that it is
  // built for.
  std::span<const std::string> argv;
  const RunnerEnvironment& env;
  std::span<const CaseDescriptor> catalogue;
  const ProcessStreams& io;
  AfterRun after;
};

// Settles the worker count, fills the loop's configuration, opens the report and hands both to
// execute_run. The configuration comes first because the report's settings take the capture choice
// and the worker count from it. Exceptions are left to options_then_cases.
int run_cases(const RunOptions& options, const Selection& selection, const Invocation& call,
              const EngineRequests& engine, DeferredOutput& out, bool& cases_left_running) {
  const RunnerEnvironment& env = call.env;
  const ProcessStreams& io = call.io;
  std::optional<std::size_t> from_variable;
  // The variable is parsed only when the options give no count, so a value that the parser refuses
  // ends the run only if it would have been used.
  if (!options.test_threads) {
    auto parsed = parse_worker_count_variable(env.settings.threads);
    if (const auto* failure = std::get_if<InternalFailure>(&parsed)) {
      return internal_failure(io, *failure);
    }
    from_variable = std::get<std::optional<std::size_t>>(parsed);
  }

  RunLoopConfig config;
  config.workers =
      resolve_worker_count(options.test_threads, from_variable, available_parallelism());
  config.capture = !options.no_capture;
  config.run_cases = options.run_cases;
  config.fail_fast = options.fail_fast;
  config.time_options = options.time_options;
  config.seed = seed_in_effect(options, std::chrono::system_clock::now());
  config.stack_size = stack_size_from_variable(env.settings.min_stack);
  // Points at the caller's flag rather than returning it with the status, so that what is stored
  // there survives an exception that leaves this function.
  config.cases_left_running = &cases_left_running;
  config.after_run = call.after;
  config.process_end =
      ProcessEndScene{.stdout_fd = io.stdout_fd, .stderr_fd = io.stderr_fd, .console = &out};
  // Declared at function level because config.launcher points into it: the launcher has to live
  // until execute_run has returned.
  std::optional<IsolatedLauncher> isolated;
  // When options.run_cases is false every case is ignored, so there is nothing to start a child
  // process for.
  if (options.isolate && options.run_cases) {
    isolated.emplace(call.argv, call.catalogue);
    config.launcher = &*isolated;
  }

  ReportSettings settings;
  settings.format = options.format;
  settings.palette = choose_palette(options.color, config.capture, io.stdout_is_terminal,
                                    env.terminal, find_console(io.stdout_fd));
  // The resolved count, not the requested one, so that the report and the loop work from the same
  // number.
  settings.workers = config.workers;
  settings.time_options = options.time_options;
  settings.show_output = options.show_output;

  auto report = open_report(settings, options, io, out);
  if (engine.xml_output_file) {
    // Becomes the outermost report and takes ownership of the console and log file report, so the
    // run loop still deals with a single one.
    report = std::make_unique<JunitFileReport>(std::move(report), *engine.xml_output_file,
                                               streams_of(io), settings.show_output);
  }
  const RunState state = execute_run(config, selection.cases, selection.filtered_out, *report);
  // Only failures matter: nine cases passed and one over its time limit make failed = 1 and status
  // 101, while a run whose selection is empty or all ignored ends with 0.
  return state.succeeded() ? kSuccess : kFailure;
}

int options_then_cases(std::span<const std::string> argv, const RunnerEnvironment& env,
                       std::span<const CaseDescriptor> catalogue, const ProcessStreams& io,
                       AfterRun after, bool& cases_left_running) {
  // Checked before the options are parsed, so a faulty catalogue is refused even when only the
  // help was asked for.
  if (const auto fault = catalogue_fault(catalogue)) return error_line(io, *fault);
  auto parsed = parse_run_options(argv, env.settings);
  if (const auto* help = std::get_if<HelpRequested>(&parsed)) {
    try {
      // Written straight to standard output, since the deferred output does not exist yet; a
      // refused write needs its own handler here because the try block further down is not
      // reached.
      FdOutputDevice(io.stdout_fd).write(help->text);
    } catch (const OutputError& error) {
      return io_error(io, error);
    }
    return kSuccess;
  }
  if (const auto* error = std::get_if<OptionsError>(&parsed)) {
    return error_line(io, error->message);
  }
  if (const auto* failure = std::get_if<InternalFailure>(&parsed)) {
    return internal_failure(io, *failure);
  }
  const auto& configured = std::get<ConfiguredRun>(parsed);
  // A child leaves before the deprecation warning, the engine files and the sharding. Moving this
  // branch down would make each child repeat work that belongs to the process that started it.
  if (env.isolated_case) {
    const ChildRun child =
        run_isolated_child(*env.isolated_case, configured.options, env, catalogue, after);
    // An error takes precedence over the child's status.
    return child.error ? error_line(io, *child.error) : child.status;
  }
  if (configured.warn_logfile_deprecated) tell(io, messages::logfile_deprecated_warning());

  const RunOptions& options = configured.options;
  const auto requested = read_engine_requests(env.engine, options.list);
  if (const auto* error = std::get_if<EngineError>(&requested)) {
    return error_line(io, error->message);
  }
  const auto& engine = std::get<EngineRequests>(requested);
  // Done before the log file is opened and before any case is listed or run, so a refusal here
  // ends the invocation with nothing on standard output.
  auto started = start_engine_files(engine, options.logfile, streams_of(io));
  if (const auto* error = std::get_if<EngineError>(&started)) return error_line(io, error->message);
  // Removed when this function returns, whatever the status: only a crash or a kill leaves it.
  const auto unfinished = std::move(std::get<std::unique_ptr<PresenceMarker>>(started));

  Selection selection = select_cases(options, catalogue);
  // Sharding comes after the filters and divides only what they selected; it applies to a listing
  // as well as to a run.
  if (engine.shard) selection = keep_shard(std::move(selection), *engine.shard);
  FdOutputDevice standard_output(io.stdout_fd);
  DeferredOutput out(standard_output);
  // Both output objects are declared outside this block, so they outlive the reports that write
  // through them, also while an exception unwinds. Running out of memory is not caught here but in
  // run_runner.
  try {
    return options.list ? list_cases(options, selection, io, out)
                        : run_cases(options, selection, Invocation{argv, env, catalogue, io, after},
                                    engine, out, cases_left_running);
  } catch (const OutputError& error) {
    return io_error(io, error);
  } catch (const EngineError& error) {  // the junit file of a test engine, after the run
    return error_line(io, error.message);
  } catch (const InternalFailure& failure) {
    return internal_failure(io, failure);
  }
}

}  // namespace

RunnerExit run_runner(std::span<const std::string> argv, const RunnerEnvironment& env,
                      std::span<const CaseDescriptor> catalogue, const ProcessStreams& io,
                      AfterRun after) {
  RunnerExit exit;
  try {
    // The flag is passed by reference into the result, so it keeps what the run stored even if
    // memory runs out afterwards and only the status is replaced.
    exit.status = options_then_cases(argv, env, catalogue, io, after, exit.cases_left_running);
  } catch (const std::bad_alloc&) {
    exit.status = out_of_memory(io);
  }
  return exit;
}

int out_of_memory(const ProcessStreams& io) {
  // Does not go through tell, which lets std::bad_alloc escape: thrown from here, it would leave
  // run_runner from inside its own handler.
  try {
    FdOutputDevice(io.stderr_fd).write(kOutOfMemoryLine);
  } catch (const OutputError&) {
  } catch (const std::bad_alloc&) {  // describing a refused write takes memory
  }
  return kFailure;
}

}  // namespace vesk::runner
