#pragma once
// A 32-bit millisecond counter that wraps around, as the roll's frame timing
// reads it. Only differences of two readings mean anything.
#include <cstdint>

class MsClock {
 public:
  virtual ~MsClock() = default;
  virtual std::uint32_t Now() = 0;
};

// Milliseconds of the monotonic system clock, cut to 32 bits.
class SystemMsClock : public MsClock {
 public:
  std::uint32_t Now() override;
};
