/*
 * Derives the status from the time since the last activity; activity and tick return one only when
 * it changed, and nextChange tells the caller when to tick again.
 */
#include "session/Presence.h"

namespace session {

Presence::Presence(std::chrono::milliseconds idleAfter, std::chrono::milliseconds awayAfter)
    : idleAfter_(idleAfter), awayAfter_(awayAfter) {}

std::optional<Status> Presence::activity(Clock::time_point now) {
  last_ = now;
  started_ = true;
  if (status_ == Status::Active) return std::nullopt;
  status_ = Status::Active;
  return status_;
}

std::optional<Status> Presence::tick(Clock::time_point now) {
  // Without this, the unset last_ would read as a long quiet.
  if (!started_) {
    last_ = now;
    started_ = true;
  }
  const auto quiet = now - last_;
  // Away is tested first, as a quiet that long has passed the idle limit too.
  const Status next = quiet >= awayAfter_ ? Status::Away : quiet >= idleAfter_ ? Status::Idle : Status::Active;
  if (next == status_) return std::nullopt;
  status_ = next;
  return status_;
}

Presence::Clock::time_point Presence::nextChange() const {
  switch (status_) {
    case Status::Active: return last_ + idleAfter_;
    case Status::Idle: return last_ + awayAfter_;
    default: return Clock::time_point::max();
  }
}

}  // namespace session
