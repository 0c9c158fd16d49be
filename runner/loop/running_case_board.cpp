/*
 * Keeps one atomic pointer per place, null meaning free, so that cases are put up and taken down
 * without a lock while other threads read.
 */
#include "runner/loop/running_case_board.hpp"

namespace vesk::runner {

RunningCaseBoard::RunningCaseBoard(std::size_t capacity)
    : capacity_(capacity), places_(new std::atomic<const CaseDescriptor*>[capacity]) {
  for (std::size_t place = 0; place < capacity_; ++place) places_[place].store(nullptr);
}

std::optional<std::size_t> RunningCaseBoard::enter(const CaseDescriptor& descriptor) noexcept {
  for (std::size_t place = 0; place < capacity_; ++place) {
    // A failed exchange writes the occupant into `empty`, so it must start as null again for each
    // place.
    const CaseDescriptor* empty = nullptr;
    if (places_[place].compare_exchange_strong(empty, &descriptor)) return place;
  }
  return std::nullopt;
}

void RunningCaseBoard::leave(std::size_t place) noexcept {
  places_[place].store(nullptr);
}

const CaseDescriptor* RunningCaseBoard::at(std::size_t place) const noexcept {
  return places_[place].load();
}

}  // namespace vesk::runner
