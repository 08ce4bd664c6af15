#pragma once
// The user's own presence: active while working, idle after a minute
// without activity, away after five, as the peers tell theirs. Pure: the
// times come from the caller.
#include "session/Protocol.h"

#include <chrono>
#include <optional>

namespace session {

class Presence {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Presence(std::chrono::milliseconds idleAfter = std::chrono::minutes(1),
                    std::chrono::milliseconds awayAfter = std::chrono::minutes(5));

  // The user did something at now; the new status when it changed.
  std::optional<Status> activity(Clock::time_point now);
  // Time has passed to now; the new status when it changed.
  std::optional<Status> tick(Clock::time_point now);
  Status status() const { return status_; }
  // When tick next could change the status.
  Clock::time_point nextChange() const;

 private:
  std::chrono::milliseconds idleAfter_, awayAfter_;
  Clock::time_point last_{};
  bool started_ = false;
  Status status_ = Status::Active;
};

}  // namespace session
