#include "runner/report/output_device.hpp"

#include "runner/report/short_pause.hpp"

namespace vesk::runner {

// Holds the flag for one write or flush.
class DeferredOutput::Hold {
 public:
  explicit Hold(std::atomic<bool>& busy) : busy_(busy) {
    while (busy_.exchange(true, std::memory_order_acquire)) {
      // Only a sealed output is ever busy on another thread: the process is about to end.
      pause_a_millisecond();
    }
  }
  ~Hold() { busy_.store(false, std::memory_order_release); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  std::atomic<bool>& busy_;
};

void DeferredOutput::write(std::string_view piece) {
  const Hold hold(busy_);
  pending_.append(piece);
}

void DeferredOutput::write_pieces(std::span<const std::string_view> pieces) {
  const Hold hold(busy_);
  for (const std::string_view piece : pieces) pending_.append(piece);
}

void DeferredOutput::flush() {
  const Hold hold(busy_);
  if (pending_.empty()) return;
  // Written while held, so that a crash meanwhile finds either all of it pending or none.
  struct Drop {
    std::string& text;
    ~Drop() { text.clear(); }
  } drop{pending_};
  target_.write(pending_);
}

std::string_view DeferredOutput::seal() noexcept {
  // A write to a slow reader may take a while; a writer stuck for good gets two seconds.
  constexpr int kWaits = 2000;
  for (int wait = 0; busy_.exchange(true, std::memory_order_acquire); ++wait) {
    if (wait == kWaits) return {};
    pause_a_millisecond();
  }
  return pending_;
}

}  // namespace vesk::runner
