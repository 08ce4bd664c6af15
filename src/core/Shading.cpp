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

// The ramp's step of the cell i columns and j rows into the rectangle.
class Steps {
 public:
  Steps(drawing::Rect r, std::size_t rampSize, Gradient g)
      : cols_(r.cols()), rows_(r.rows()), last_(double(rampSize - 1)), g_(g),
        hx_((r.cols() - 1) / 2.0), hy_((r.rows() - 1) / 2.0),
        corner_(std::sqrt((hx_ > 0 ? 1.0 : 0.0) + (hy_ > 0 ? 1.0 : 0.0))) {}

  std::size_t at(int i, int j) const {
    double t = 0.5;
    switch (g_) {
      case Gradient::LeftToRight: t = along(i, cols_); break;
      case Gradient::RightToLeft: t = 1.0 - along(i, cols_); break;
      case Gradient::TopToBottom: t = along(j, rows_); break;
      case Gradient::BottomToTop: t = 1.0 - along(j, rows_); break;
      case Gradient::CentreOut:
      case Gradient::EdgesIn: {
        // The distance in half-widths and half-heights, over the corner's.
        if (corner_ == 0) break;
        const double x = hx_ > 0 ? (i - hx_) / hx_ : 0.0, y = hy_ > 0 ? (j - hy_) / hy_ : 0.0;
        t = std::sqrt(x * x + y * y) / corner_;
        if (g_ == Gradient::EdgesIn) t = 1.0 - t;
        break;
      }
    }
    return std::size_t(std::lround(t * last_));
  }

  // Whether a row's steps change only with the distance from its middle
  // column (and so are monotonic on each side of it).
  bool radial() const { return g_ == Gradient::CentreOut || g_ == Gradient::EdgesIn; }
  double middle() const { return hx_; }

 private:
  int cols_, rows_;
  double last_;
  Gradient g_;
  double hx_, hy_, corner_;
};

// Appends row j's runs over columns i0..i1 (offsets into the rectangle),
// where the step is monotonic: each run's end found by halving, so a row
// costs its runs, not its cells.
void monotonicRuns(const Steps& steps, int j, int i0, int i1, drawing::Rect r, std::span<const std::uint8_t> ramp,
                   std::vector<CodedRun>& out) {
  while (i0 <= i1) {
    const std::size_t s = steps.at(i0, j);
    int lo = i0, hi = i1;  // the last column of step s lies in lo..hi
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (steps.at(mid, j) == s) lo = mid;
      else hi = mid - 1;
    }
    const CellChar code(ramp[s]);
    CodedRun* back = out.empty() ? nullptr : &out.back();
    if (back && back->run.row == r.top + j && back->run.last == r.left + i0 - 1 && back->code == code)
      back->run.last = r.left + lo;
    else out.push_back({{r.top + j, r.left + i0, r.left + lo}, code});
    i0 = lo + 1;
  }
}

}  // namespace

std::vector<drawing::Mark> gradientMarks(drawing::Rect r, std::span<const std::uint8_t> ramp, Gradient g) {
  std::vector<drawing::Mark> marks;
  if (ramp.empty() || r.rows() < 1 || r.cols() < 1) return marks;
  marks.reserve(std::size_t(r.rows()) * std::size_t(r.cols()));
  const Steps steps(r, ramp.size(), g);
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col)
      marks.push_back({{row, col}, CellChar(ramp[steps.at(col - r.left, row - r.top)])});
  return marks;
}

std::vector<CodedRun> gradientRuns(drawing::Rect r, std::span<const std::uint8_t> ramp, Gradient g) {
  std::vector<CodedRun> runs;
  if (ramp.empty() || r.rows() < 1 || r.cols() < 1) return runs;
  const Steps steps(r, ramp.size(), g);
  switch (g) {
    case Gradient::TopToBottom:
    case Gradient::BottomToTop:
      runs.reserve(std::size_t(r.rows()));
      for (int j = 0; j < r.rows(); ++j) runs.push_back({{r.top + j, r.left, r.right}, CellChar(ramp[steps.at(0, j)])});
      break;
    case Gradient::LeftToRight:
    case Gradient::RightToLeft: {
      // Every row alike: the first row's runs, repeated.
      std::vector<CodedRun> first;
      monotonicRuns(steps, 0, 0, r.cols() - 1, r, ramp, first);
      runs.reserve(first.size() * std::size_t(r.rows()));
      for (int j = 0; j < r.rows(); ++j)
        for (CodedRun run : first) {
          run.run.row = r.top + j;
          runs.push_back(run);
        }
      break;
    }
    case Gradient::CentreOut:
    case Gradient::EdgesIn: {
      // Monotonic up to the middle column and from it on.
      const int split = int(std::floor(steps.middle()));
      for (int j = 0; j < r.rows(); ++j) {
        monotonicRuns(steps, j, 0, split, r, ramp, runs);
        monotonicRuns(steps, j, split + 1, r.cols() - 1, r, ramp, runs);
      }
      break;
    }
  }
  return runs;
}

}  // namespace shading
