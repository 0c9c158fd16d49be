// The names of the cases running at this moment, readable from any thread at any time, a signal
// handler included: the report of a crash on a thread that is not a case's own names them.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

class RunningCaseBoard {
 public:
  // Room for `capacity` cases at once: the worker count.
  explicit RunningCaseBoard(std::size_t capacity);

  // Puts the case up; returns its place, or none when the board is full.
  std::optional<std::size_t> enter(const CaseDescriptor& descriptor) noexcept;
  // Takes down the case at `place`.
  void leave(std::size_t place) noexcept;

  std::size_t capacity() const noexcept { return capacity_; }
  // The case at `place`, or null. Allocates nothing; async-signal-safe.
  const CaseDescriptor* at(std::size_t place) const noexcept;

 private:
  std::size_t capacity_;
  std::unique_ptr<std::atomic<const CaseDescriptor*>[]> places_;
};

}  // namespace vesk::runner
