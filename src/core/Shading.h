#pragma once
// A gradient of ink over a rectangle: each cell takes the step of a ramp
// (codes lightest first) its place in the rectangle calls for.
#include "core/Drawing.h"

#include <cstdint>
#include <span>
#include <vector>

namespace shading {

// The way the ink grows: along the rows (left to right or back), down or up
// the columns, or out from the middle (or in from the edges).
enum class Gradient : std::uint8_t { LeftToRight, RightToLeft, TopToBottom, BottomToTop, CentreOut, EdgesIn };
inline constexpr int kGradientCount = 6;
// Its name in UTF-8, short enough for a small box: the way the ink grows as an arrow.
const char* gradientName(Gradient g);

// Every cell of r with its step: the first of the way gets the ramp's
// first code and the last its last, the steps between spread evenly. Out
// from the middle, the ring through the corners is the last step (cells
// are measured across the rectangle's own width and height, so the rings
// are ellipses that fit it). A rectangle one cell along the way takes the
// middle step. Nothing for an empty ramp.
std::vector<drawing::Mark> gradientMarks(drawing::Rect r, std::span<const std::uint8_t> ramp, Gradient g);
// The same cells as runs along the rows, each with its code: apart, in
// index order, a run's neighbour on its row of another code. A row costs
// its runs, not its cells.
std::vector<CodedRun> gradientRuns(drawing::Rect r, std::span<const std::uint8_t> ramp, Gradient g);

}  // namespace shading
