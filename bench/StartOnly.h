#pragma once
// The benchmark program started as the window program: "--start-only FILE
// TIMES" starts the window on FILE ("" for none) and ends at the canvas's
// first paint, writing to TIMES the monotonic clock's nanoseconds then.
namespace bench {
int startOnly(const char* file, const char* times);
}
