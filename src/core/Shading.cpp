#include "core/Shading.h"

#include <cmath>

namespace shading {

const char* gradientName(Gradient g) {
  switch (g) {
    case Gradient::LeftToRight: return "Rows \u2192";
    case Gradient::RightToLeft: return "Rows \u2190";
    case Gradient::TopToBottom: return "Columns \u2193";
    case Gradient::BottomToTop: return "Columns \u2191";
    case Gradient::CentreOut: return "Centre out";
    case Gradient::EdgesIn: return "Edges in";
  }
  return "";
}

namespace {

// Where i of n lies along the way, 0 to 1; the middle when n is 1.
double along(int i, int n) { return n > 1 ? double(i) / double(n - 1) : 0.5; }

}  // namespace

std::vector<drawing::Mark> gradientMarks(drawing::Rect r, std::span<const std::uint8_t> ramp, Gradient g) {
  std::vector<drawing::Mark> marks;
  if (ramp.empty() || r.rows() < 1 || r.cols() < 1) return marks;
  marks.reserve(std::size_t(r.rows()) * std::size_t(r.cols()));
  // Out from the middle: the distance in half-widths and half-heights, over
  // the corner's.
  const double hx = (r.cols() - 1) / 2.0, hy = (r.rows() - 1) / 2.0;
  const double corner = std::sqrt((hx > 0 ? 1.0 : 0.0) + (hy > 0 ? 1.0 : 0.0));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) {
      const int i = col - r.left, j = row - r.top;
      double t = 0.5;
      switch (g) {
        case Gradient::LeftToRight: t = along(i, r.cols()); break;
        case Gradient::RightToLeft: t = 1.0 - along(i, r.cols()); break;
        case Gradient::TopToBottom: t = along(j, r.rows()); break;
        case Gradient::BottomToTop: t = 1.0 - along(j, r.rows()); break;
        case Gradient::CentreOut:
        case Gradient::EdgesIn: {
          if (corner == 0) break;
          const double x = hx > 0 ? (i - hx) / hx : 0.0, y = hy > 0 ? (j - hy) / hy : 0.0;
          t = std::sqrt(x * x + y * y) / corner;
          if (g == Gradient::EdgesIn) t = 1.0 - t;
          break;
        }
      }
      const auto step = std::size_t(std::lround(t * double(ramp.size() - 1)));
      marks.push_back({{row, col}, CellChar(ramp[step])});
    }
  return marks;
}

}  // namespace shading
