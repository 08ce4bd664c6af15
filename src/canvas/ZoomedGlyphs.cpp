#include "canvas/ZoomedGlyphs.h"

#include "canvas/GlyphFont.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSheetColumns = 16;
// From about 400 % a cell is large enough to be drawn on its own.
constexpr int kDirectCellPixels = 24 * 48;
// Qt's raster engine hands a draw of more lines than about this to its
// threads; for the few cells a stroke repaints, waking them costs more
// than the copy, so such draws go in bands of these lines.
constexpr int kBandLines = 64;
// Past this many pixels (a good part of a window) one draw, on the threads, is faster.
constexpr int kThreadedPixels = 1 << 18;
// Colours and scales a window uses at once are few; past this the cache starts over.
constexpr std::size_t kMaxSheets = 8;

// One glyph pixel's part in one sheet pixel along one side.
struct Part {
  int glyph;
  int weight;
};

// For each of `to` sheet pixels along a side of `from` glyph pixels, the
// glyph pixels it takes: enlarged, the one under its centre; reduced, every
// one it overlaps, weighted by the overlap (in units of 1 / to of a glyph pixel).
std::vector<std::vector<Part>> parts(int from, int to) {
  std::vector<std::vector<Part>> out(static_cast<std::size_t>(to));
  for (int t = 0; t < to; ++t) {
    auto& list = out[std::size_t(t)];
    if (to >= from) {
      list.push_back({(2 * t + 1) * from / (2 * to), 1});
      continue;
    }
    const int lo = t * from;
    const int hi = (t + 1) * from;
    for (int g = lo / to; g * to < hi; ++g) list.push_back({g, std::min(hi, (g + 1) * to) - std::max(lo, g * to)});
  }
  return out;
}

// The share, 0 to 255, of the glyph's area under one sheet pixel that is inked.
int shareOf(const glyph_tables::Strike& strike, int code, const std::vector<Part>& across,
            const std::vector<Part>& down) {
  int ink = 0;
  int all = 0;
  for (const Part& gy : down)
    for (const Part& gx : across) {
      const int w = gx.weight * gy.weight;
      ink += strike.inked(std::uint8_t(code), gx.glyph, gy.glyph) ? w : 0;
      all += w;
    }
  return ink == 0 ? 0 : (ink * 255 * 2 + all) / (2 * all);
}

// Ink over the background by a share, in 0 to 255, each channel rounded.
QRgb mix(QRgb ink, QRgb back, int share) {
  auto channel = [&](int i, int under) { return (i * share + under * (255 - share) + 127) / 255; };
  return qRgb(channel(qRed(ink), qRed(back)), channel(qGreen(ink), qGreen(back)), channel(qBlue(ink), qBlue(back)));
}

}  // namespace

ZoomedGlyphs::ZoomedGlyphs(const GlyphFont& font) : ZoomedGlyphs(font.table()) {}

ZoomedGlyphs::ZoomedGlyphs(const glyph_tables::Strike& strike)
    : strike_(&strike), cellWidth_(strike.cellWidth), cellHeight_(strike.cellHeight) {}

QSize ZoomedGlyphs::cellSize(int cellWidth, int cellHeight, int percent) {
  auto side = [percent](int pixels) { return std::max(1, (pixels * percent + 50) / 100); };
  return QSize(side(cellWidth), side(cellHeight));
}

int ZoomedGlyphs::inkedPixels(std::uint8_t code) const {
  int n = 0;
  for (int y = 0; y < cellHeight_; ++y) n += std::popcount(strike_->row(code, y));
  return n;
}

ZoomedGlyphs::Scale ZoomedGlyphs::scaleFor(int percent, double dpr) const {
  const QSize cell = cellSize(percent);
  if (dpr == 1.0) return {cell, cell};
  return {cell, QSize(std::max(1, int(std::lround(cell.width() * dpr))), std::max(1, int(std::lround(cell.height() * dpr))))};
}

const ZoomedGlyphs::Sheet& ZoomedGlyphs::sheet(QSize cell, QRgb colour, bool opaque, QRgb back) const {
  for (const Sheet& s : sheets_)
    if (s.cell == cell && s.colour == colour && s.opaque == opaque && (!opaque || s.back == back)) return s;
  if (sheets_.size() >= kMaxSheets) sheets_.clear();

  const int cw = cell.width();
  const int ch = cell.height();
  QImage image(kSheetColumns * cw, (256 / kSheetColumns) * ch,
               opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? back : 0);
  const auto across = parts(cellWidth_, cw);
  const auto down = parts(cellHeight_, ch);
  for (int code = 0; code < 256; ++code) {
    const int left = (code % kSheetColumns) * cw;
    const int top = (code / kSheetColumns) * ch;
    for (int y = 0; y < ch; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
      for (int x = 0; x < cw; ++x) {
        const int share = shareOf(*strike_, code, across[std::size_t(x)], down[std::size_t(y)]);
        if (share == 0) continue;
        if (opaque) {
          line[x] = mix(colour, back, share);
        } else {
          const int alpha = (share * qAlpha(colour) + 127) / 255;
          line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
      }
    }
  }
  sheets_.push_back(Sheet{cell, colour, opaque, back, std::move(image)});
  return sheets_.back();
}

void ZoomedGlyphs::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count, int percent) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const Scale scale = scaleFor(percent, dpr);
  const Sheet& s = sheet(scale.device, p.pen().color().rgba(), false, 0);
  const int scw = scale.device.width();
  const int sch = scale.device.height();
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    const QRect source((c % kSheetColumns) * scw, (c / kSheetColumns) * sch, scw, sch);
    const QRect target(QPoint(topLeft.x() + i * scale.cell.width(), topLeft.y()), scale.cell);
    if (scale.device == scale.cell)
      p.drawImage(target.topLeft(), s.image, source);
    else
      p.drawImage(target, s.image, source);
  }
}

void ZoomedGlyphs::drawCodesAtStrike(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  const Sheet& s = sheet(QSize(cellWidth_, cellHeight_), p.pen().color().rgba(), false, 0);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    p.drawImage(QPoint(topLeft.x() + i * cellWidth_, topLeft.y()), s.image,
                QRect((c % kSheetColumns) * cellWidth_, (c / kSheetColumns) * cellHeight_, cellWidth_, cellHeight_));
  }
}

namespace {

// Copies a cell's lines from the sheet; the narrow cells of a far zoom are
// too short for a call to memcpy to pay.
template <int Width>
void copyCell(const uchar* src, qsizetype fromLine, uchar* dst, qsizetype toLine, int width, int height) {
  for (int y = 0; y < height; ++y, src += fromLine, dst += toLine) {
    if constexpr (Width > 0) {
      const auto* from = reinterpret_cast<const QRgb*>(src);
      auto* to = reinterpret_cast<QRgb*>(dst);
      for (int x = 0; x < Width; ++x) to[x] = from[x];
    } else {
      std::memcpy(dst, src, std::size_t(width) * sizeof(QRgb));
    }
  }
}

}  // namespace

void ZoomedGlyphs::drawCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int cols, int rows, int percent,
                             QRgb ink, QRgb back) const {
  if (cols < 1 || rows < 1) return;
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const Scale scale = scaleFor(percent, dpr);
  const Sheet& s = sheet(scale.device, ink, true, back);
  const int scw = scale.device.width();
  const int sch = scale.device.height();
  // Large cells are drawn straight from the sheet, a draw a cell: the
  // draws cost less than copying the cells into an image first.
  if (scale.device == scale.cell && scw * sch >= kDirectCellPixels) {
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* rowCodes = codes + std::size_t(r) * std::size_t(cols);
      for (int c = 0; c < cols; ++c) {
        const std::uint8_t code = rowCodes[c];
        const QPoint at = topLeft + QPoint(c * scw, r * sch);
        const QPoint from((code % kSheetColumns) * scw, (code / kSheetColumns) * sch);
        for (int y = 0; y < sch; y += kBandLines)
          p.drawImage(at + QPoint(0, y), s.image, QRect(from + QPoint(0, y), QSize(scw, std::min(kBandLines, sch - y))));
      }
    }
    return;
  }
  // Otherwise one opaque image of the cells, copied line by line from the
  // sheet, and one draw of it: a draw per small cell costs more than the copying.
  if (cells_.width() < cols * scw || cells_.height() < rows * sch)
    cells_ = QImage(std::max(cells_.width(), cols * scw), std::max(cells_.height(), rows * sch), QImage::Format_RGB32);
  uchar* const to = cells_.bits();
  const uchar* const from = s.image.constBits();
  const qsizetype toLine = cells_.bytesPerLine();
  const qsizetype fromLine = s.image.bytesPerLine();
  auto compose = [&](auto copy) {
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* rowCodes = codes + std::size_t(r) * std::size_t(cols);
      uchar* dst = to + qsizetype(r) * sch * toLine;
      for (int c = 0; c < cols; ++c, dst += qsizetype(scw) * 4) {
        const std::uint8_t code = rowCodes[c];
        const uchar* src = from + (code / kSheetColumns) * sch * fromLine + qsizetype((code % kSheetColumns) * scw) * 4;
        copy(src, fromLine, dst, toLine, scw, sch);
      }
    }
  };
  switch (scw) {
    case 1: compose(copyCell<1>); break;
    case 2: compose(copyCell<2>); break;
    case 3: compose(copyCell<3>); break;
    case 4: compose(copyCell<4>); break;
    default: compose(copyCell<0>); break;
  }
  drawComposed(p, topLeft, cols, rows, scale);
}

void ZoomedGlyphs::drawComposed(QPainter& p, QPoint topLeft, int cols, int rows, const Scale& scale) const {
  const QRect source(0, 0, cols * scale.device.width(), rows * scale.device.height());
  if (scale.device == scale.cell)
    p.drawImage(topLeft, cells_, source);
  else
    p.drawImage(QRect(topLeft, QSize(cols * scale.cell.width(), rows * scale.cell.height())), cells_, source);
}

const ZoomedGlyphs::Shares& ZoomedGlyphs::shares(QSize cell) const {
  for (const Shares& s : shares_)
    if (s.cell == cell) return s;
  if (shares_.size() >= kMaxSheets) shares_.clear();
  const int cw = cell.width();
  const int ch = cell.height();
  const auto across = parts(cellWidth_, cw);
  const auto down = parts(cellHeight_, ch);
  std::vector<std::uint8_t> share(std::size_t(256) * std::size_t(cw) * std::size_t(ch));
  std::uint8_t* at = share.data();
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) *at++ = std::uint8_t(shareOf(*strike_, code, across[std::size_t(x)], down[std::size_t(y)]));
  shares_.push_back(Shares{cell, std::move(share)});
  return shares_.back();
}

void ZoomedGlyphs::drawColourCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes,
                                   const std::uint8_t* attributes, int cols, int rows, int percent,
                                   const Shades& shades) const {
  if (cols < 1 || rows < 1) return;
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const Scale scale = scaleFor(percent, dpr);
  const int scw = scale.device.width();
  const int sch = scale.device.height();
  const std::uint8_t* const share = shares(scale.device).share.data();
  const std::size_t glyph = std::size_t(scw) * std::size_t(sch);
  if (cells_.width() < cols * scw || cells_.height() < rows * sch)
    cells_ = QImage(std::max(cells_.width(), cols * scw), std::max(cells_.height(), rows * sch), QImage::Format_RGB32);
  uchar* const to = cells_.bits();
  const qsizetype toLine = cells_.bytesPerLine();
  for (int r = 0; r < rows; ++r) {
    const std::size_t first = std::size_t(r) * std::size_t(cols);
    for (int c = 0; c < cols; ++c) {
      const Shade& s = shades[attributes[first + std::size_t(c)]];
      const std::uint8_t* from = share + codes[first + std::size_t(c)] * glyph;
      uchar* dst = to + qsizetype(r) * sch * toLine + qsizetype(c) * scw * 4;
      for (int y = 0; y < sch; ++y, dst += toLine) {
        auto* line = reinterpret_cast<QRgb*>(dst);
        if (s.ink == s.back) {
          std::fill(line, line + scw, s.back);
          from += scw;
          continue;
        }
        for (int x = 0; x < scw; ++x, ++from)
          line[x] = *from == 0 ? s.back : *from == 255 ? s.ink : mix(s.ink, s.back, *from);
      }
    }
  }
  drawComposed(p, topLeft, cols, rows, scale);
}
