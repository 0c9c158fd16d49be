#include "runner/loop/run_loop.hpp"

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <system_error>
#include <utility>
#include <vector>

#include "runner/internal_failure.hpp"
#include "runner/loop/case_execution.hpp"
#include "runner/loop/case_shuffle.hpp"
#include "runner/loop/loop_messages.hpp"
#include "runner/loop/outcome_channel.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/loop/run_loop_system.hpp"
#include "runner/loop/running_cases.hpp"
#include "runner/threads/case_threads.hpp"
#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {
namespace {

using TimePoint = MonotonicClock::TimePoint;

// The slow-case warning of a started case.
struct Deadline {
  std::size_t number = 0;
  const runner::CaseDescriptor* descriptor = nullptr;
  TimePoint due;
};

class RunLoop {
 public:
  RunLoop(const RunLoopConfig& config, std::span<const SelectedCase> selection, RunReport& report,
          const RunLoopSystem& system, RunState& state, RunningCaseBoard* board)
      : config_(config),
        selection_(selection),
        report_(report),
        clock_(*system.clock),
        state_(state),
        workers_(std::max<std::size_t>(config.workers, 1)),
        channel_(std::make_shared<OutcomeChannel>()),
        running_(selection.size()),
        board_(board),
        places_(selection.size()) {
    launch_.capture = config.capture;
    launch_.time_options = config.time_options;
    launch_.clock = &clock_;
    launch_.channel = channel_;
    if (config.run_cases) {
      threads_.emplace(config.stack_size, config.spread_after, system.create_thread, clock_,
                       config.after_run);
    }
  }

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;
  ~RunLoop() {
    if (config_.cases_left_running != nullptr) *config_.cases_left_running = !running_.empty();
    if (!running_.empty() && config_.launcher != nullptr) config_.launcher->abandon();
  }

  void run() {
    const std::vector<std::size_t> queue = work_queue();
    auto next = queue.begin();
    while (true) {
      while (running_.size() < workers_ && next != queue.end()) {
        const bool on_thread = start_case(*next);
        ++next;
        if (on_thread && take_ready_outcomes()) {
          return;  // cases still running are left behind, see CaseThreads
        }
      }
      if (running_.empty()) {
        return;
      }
      OutcomeChannel::Slot outcome = wait_for_outcome();
      report_slow_cases();
      if (threads_) {
        threads_->spread_when_due();
      }
      if (!outcome.empty() && report_outcome(outcome) && config_.fail_fast) {
        return;  // cases still running are left behind, see CaseThreads
      }
    }
  }

 private:
  bool watch_deadlines() const { return workers_ > 1; }

  std::vector<std::size_t> work_queue() const {
    if (config_.seed) {
      return shuffled_order(selection_, *config_.seed);
    }
    std::vector<std::size_t> order(selection_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
  }

  // After a case thread has started: lets it run when it shares the loop's processor, then
  // reports what has ended meanwhile, so that short cases run one after another on one
  // processor instead of piling up behind thread starts. Returns true when a failure stops the
  // run (fail-fast).
  bool take_ready_outcomes() {
    threads_->give_way();
    bool reported = false;
    for (OutcomeChannel::Slot ready = channel_->try_receive(); !ready.empty();
         ready = channel_->try_receive()) {
      reported = true;
      if (report_outcome(ready) && config_.fail_fast) {
        return true;
      }
    }
    // Handed over now and then, not after every case: each hand-over is a write that wakes the
    // reader of a pipe.
    if (reported && (!handed_over_ || clock_.now() - *handed_over_ >= config_.hand_over_every)) {
      hand_over();
    }
    report_slow_cases();
    threads_->spread_when_due();
    return false;
  }

  // Returns true when the case was started on a thread of its own.
  bool start_case(std::size_t number) {
    const SelectedCase& selected = selection_[number];
    const TimePoint now = clock_.now();
    report_.on_case_begin(*selected.descriptor);
    std::optional<pthread_t> thread;
    if (selected.ignored || !config_.run_cases) {
      OutcomeChannel::Slot slot = take_slot();
      slot.front().number = number;
      slot.front().done.descriptor = selected.descriptor;
      slot.front().done.result.kind = CaseResultKind::Ignored;
      channel_->send(slot);
      running_.add(number, std::nullopt);
    } else {
      launch_.number = number;
      launch_.descriptor = selected.descriptor;
      std::unique_ptr<ThreadJob> job =
          config_.launcher != nullptr ? config_.launcher->job_for(launch_) : case_task();
      if (board_ != nullptr) places_[number] = board_->enter(*selected.descriptor);
      thread = start_thread(std::move(job));
      running_.add(number, thread);
    }
    if (watch_deadlines()) {
      deadlines_.push_back(Deadline{number, selected.descriptor, now + config_.slow_after});
    }
    return thread.has_value();
  }

  // A slot for an outcome: one that came back with an outcome already reported, else a new one.
  OutcomeChannel::Slot take_slot() {
    if (spare_slots_.empty()) {
      return OutcomeChannel::make_slot();
    }
    OutcomeChannel::Slot slot;
    slot.splice(slot.end(), spare_slots_, spare_slots_.begin());
    slot.front() = CaseOutcome{};  // as a new one
    return slot;
  }

  // The task of the case in `launch_`: one whose thread has been joined, else a new one.
  std::unique_ptr<ThreadJob> case_task() {
    if (idle_tasks_.empty()) {
      return std::make_unique<CaseTask>(launch_, take_slot());
    }
    std::unique_ptr<CaseTask> task = std::move(idle_tasks_.back());
    idle_tasks_.pop_back();
    task->take_up(launch_, take_slot());
    return task;
  }

  // Starts the task on a thread of its own; without one (the system is out of threads) it runs
  // here, before the loop goes on.
  std::optional<pthread_t> start_thread(std::unique_ptr<ThreadJob> job) {
    if (!config_.capture) {
      report_.flush();  // the case writes to the console itself, after what was reported
    }
    std::optional<pthread_t> thread;
    try {
      thread = threads_->start(job);
    } catch (const std::system_error& refusal) {
      throw InternalFailure{messages::spawn_failure(refusal.code().message())};
    }
    if (!thread) {
      report_.flush();  // the loop is busy with the case for as long as it runs
      // As on a thread of its own, a stack overflow of the case is handled, and reported, on a
      // signal stack of its own.
      const ScopedSignalStack signal_stack;
      job->run();
    }
    return thread;
  }

  OutcomeChannel::Slot wait_for_outcome() {
    if (OutcomeChannel::Slot ready = channel_->try_receive(); !ready.empty()) {
      return ready;
    }
    hand_over();  // nothing is ready: what has been reported goes out before the loop waits
    const std::optional<TimePoint> wake =
        earliest(first_deadline(), threads_ ? threads_->spread_due() : std::nullopt);
    if (!wake) {
      return channel_->receive();
    }
    return channel_->receive_until(*wake, clock_);
  }

  void hand_over() {
    report_.flush();
    handed_over_ = clock_.now();
  }

  // Deadlines of cases already reported can never come due with effect; dropping them here
  // spares wake-ups.
  std::optional<TimePoint> first_deadline() {
    while (!deadlines_.empty() && !running_.contains(deadlines_.front().number)) {
      deadlines_.pop_front();
    }
    return deadlines_.empty() ? std::nullopt : std::optional(deadlines_.front().due);
  }

  static std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
    if (a && b) {
      return std::min(*a, *b);
    }
    return a ? a : b;
  }

  void report_slow_cases() {
    const TimePoint now = clock_.now();
    while (!deadlines_.empty() && deadlines_.front().due <= now) {
      const Deadline due = deadlines_.front();
      deadlines_.pop_front();
      if (running_.contains(due.number)) {
        report_.on_case_slow(*due.descriptor);
      }
    }
  }

  // Returns true when the outcome is a failure. The slot is kept for a later outcome.
  bool report_outcome(OutcomeChannel::Slot& slot) {
    const CaseOutcome& outcome = slot.front();
    CompletedCase& done = slot.front().done;
    const std::optional<pthread_t> thread = running_.remove(outcome.number);
    if (const std::optional<std::size_t> place = places_[outcome.number]) board_->leave(*place);
    // The thread sends its outcome before it ends, and its exit handlers (thread_local
    // destructors, key destructors) run after that. One that ends the thread through
    // pthread_exit or cancellation makes a passing case fail; an exception escaping such a
    // handler cannot be caught anywhere and ends the process.
    if (thread) {
      std::unique_ptr<ThreadJob> job;
      if (threads_->join(*thread, job) != ThreadEnd::kReturned &&
          done.result.kind == CaseResultKind::Passed) {
        done.result = CaseResult{CaseResultKind::FailedWithNote,
                                 messages::note_thread_failed_after_success()};
      }
      take_back(std::move(job));
    }
    state_.record(done);
    report_.on_case_done(done, state_);
    const bool failed = done.result.is_failure();
    spare_slots_.splice(spare_slots_.end(), slot);
    return failed;
  }

  // A joined thread's job: the loop's own tasks are run again, a launcher's are freed.
  void take_back(std::unique_ptr<ThreadJob> job) {
    if (job != nullptr && config_.launcher == nullptr) {
      idle_tasks_.emplace_back(static_cast<CaseTask*>(job.release()));  // made by case_task
    }
  }

  const RunLoopConfig& config_;
  std::span<const SelectedCase> selection_;
  RunReport& report_;
  const MonotonicClock& clock_;
  RunState& state_;
  const std::size_t workers_;
  std::shared_ptr<OutcomeChannel> channel_;            // shared with every case thread
  CaseLaunch launch_;                                  // of the case being started
  OutcomeChannel::Slot spare_slots_;                   // of outcomes reported
  std::vector<std::unique_ptr<CaseTask>> idle_tasks_;  // whose threads have been joined
  RunningCases running_;
  std::deque<Deadline> deadlines_;      // of the slow-case warning, in start order
  std::optional<CaseThreads> threads_;  // present when cases run
  RunningCaseBoard* board_;             // where the running cases are put up, if anywhere
  std::vector<std::optional<std::size_t>> places_;  // on the board, by case number
  std::optional<TimePoint> handed_over_;  // when the reported text last went out, if it has
};

}  // namespace

RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report, const RunLoopSystem& system) {
  const TimePoint run_start = system.clock->now();
  RunState state;
  state.total = selection.size();
  state.filtered_out = filtered_out;
  report.on_run_begin(selection.size(), config.seed);
  if (config.capture && config.run_cases) {
    install_output_routing();
  }
  std::optional<RunningCaseBoard> board;
  ProcessEndScene scene;
  std::optional<ProcessEndWatch> watch;
  if (config.process_end) {
    board.emplace(std::max<std::size_t>(config.workers, 1));
    scene = *config.process_end;
    scene.running = &*board;
    watch.emplace(scene);
  }
  RunLoop(config, selection, report, system, state, board ? &*board : nullptr).run();
  state.exec_time = system.clock->now() - run_start;
  report.on_run_end(state);
  return state;
}

RunState execute_run(const RunLoopConfig& config, std::span<const SelectedCase> selection,
                     std::size_t filtered_out, RunReport& report) {
  return execute_run(config, selection, filtered_out, report, RunLoopSystem{});
}

}  // namespace vesk::runner
