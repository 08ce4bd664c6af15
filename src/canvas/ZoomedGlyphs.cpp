#include "canvas/ZoomedGlyphs.h"

#include "canvas/GlyphFont.h"

#include <QPaintDevice>
#include <QPainter>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSheetColumns = 16;
// Colours and scales a window uses at once are few; past this the cache starts over.
constexpr std::size_t kMaxSheets = 8;

}  // namespace

ZoomedGlyphs::ZoomedGlyphs(const GlyphFont& font) : ZoomedGlyphs(font.table()) {}

ZoomedGlyphs::ZoomedGlyphs(const glyph_tables::Strike& strike)
    : strike_(&strike), cellWidth_(strike.cellWidth), cellHeight_(strike.cellHeight) {}

int ZoomedGlyphs::inkedPixels(std::uint8_t code) const {
  int n = 0;
  for (int y = 0; y < cellHeight_; ++y) n += std::popcount(strike_->row(code, y));
  return n;
}

ZoomedGlyphs::Scale ZoomedGlyphs::scaleFor(int percent, double dpr) {
  // The device's own scale where that is whole or a half, so the sheet is
  // copied pixel for pixel; else the zoom's own, which the painter then
  // scales to the device.
  const double device = percent / 100.0 * dpr;
  if (std::abs(device - 0.5) < 1e-9) return {1, 2, true};
  if (device >= 1 && std::abs(device - std::round(device)) < 1e-9) return {int(std::lround(device)), 1, true};
  if (percent < 100) return {1, 2, false};
  return {percent / 100, 1, false};
}

ZoomedGlyphs::Scale ZoomedGlyphs::scaleAt(int percent, double dpr) const {
  const Scale scale = scaleFor(percent, dpr);
  auto fits = [&](int cell) {
    return cell * scale.num / scale.den == std::lround(cell * percent / 100 * dpr);
  };
  if (!scale.exact || dpr == 1.0 || (fits(cellWidth_) && fits(cellHeight_))) return scale;
  return scaleFor(percent, 1.0);
}

const ZoomedGlyphs::Sheet& ZoomedGlyphs::sheet(const Scale& scale, QRgb colour, bool opaque, QRgb back) const {
  const int num = scale.num;
  const int den = scale.den;
  for (const Sheet& s : sheets_)
    if (s.num == num && s.den == den && s.colour == colour && s.opaque == opaque && (!opaque || s.back == back))
      return s;
  if (sheets_.size() >= kMaxSheets) sheets_.clear();

  const int cw = cellWidth_ * num / den;
  const int ch = cellHeight_ * num / den;
  QImage image(kSheetColumns * cw, (256 / kSheetColumns) * ch,
               opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? back : 0);
  // Ink over the background by a share, in 0 to 255, each channel rounded.
  auto mix = [&](int share) {
    auto channel = [&](int ink, int under) { return (ink * share + under * (255 - share) + 127) / 255; };
    return qRgb(channel(qRed(colour), qRed(back)), channel(qGreen(colour), qGreen(back)),
                channel(qBlue(colour), qBlue(back)));
  };
  for (int code = 0; code < 256; ++code) {
    const int left = (code % kSheetColumns) * cw;
    const int top = (code / kSheetColumns) * ch;
    for (int y = 0; y < ch; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + left;
      for (int x = 0; x < cw; ++x) {
        // The share of the glyph's pixels under this sheet pixel that are inked.
        int ink = 0;
        int all = 0;
        for (int gy = y * den / num; gy < std::min(cellHeight_, ((y + 1) * den + num - 1) / num); ++gy)
          for (int gx = x * den / num; gx < std::min(cellWidth_, ((x + 1) * den + num - 1) / num); ++gx) {
            ink += inked(code, gx, gy);
            ++all;
          }
        if (ink == 0) continue;
        const int share = (ink * 255 * 2 + all) / (2 * all);
        if (opaque) {
          line[x] = mix(share);
        } else {
          const int alpha = (share * qAlpha(colour) + 127) / 255;
          line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
      }
    }
  }
  sheets_.push_back(Sheet{num, den, colour, opaque, back, std::move(image)});
  return sheets_.back();
}

void ZoomedGlyphs::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count, int percent) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const Scale scale = scaleAt(percent, dpr);
  const Sheet& s = sheet(scale, p.pen().color().rgba(), false, 0);
  const int scw = cellWidth_ * scale.num / scale.den;
  const int sch = cellHeight_ * scale.num / scale.den;
  const int zcw = cellWidth_ * percent / 100;
  const int zch = cellHeight_ * percent / 100;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    const QRect source((c % kSheetColumns) * scw, (c / kSheetColumns) * sch, scw, sch);
    const QRect target(topLeft.x() + i * zcw, topLeft.y(), zcw, zch);
    if (scale.exact && dpr == 1.0)
      p.drawImage(target.topLeft(), s.image, source);
    else
      p.drawImage(target, s.image, source);
  }
}

void ZoomedGlyphs::drawCodesAtStrike(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  const Sheet& s = sheet(Scale{1, 1, true}, p.pen().color().rgba(), false, 0);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    p.drawImage(QPoint(topLeft.x() + i * cellWidth_, topLeft.y()), s.image,
                QRect((c % kSheetColumns) * cellWidth_, (c / kSheetColumns) * cellHeight_, cellWidth_, cellHeight_));
  }
}

void ZoomedGlyphs::drawCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int cols, int rows, int percent,
                             QRgb ink, QRgb back) const {
  if (cols < 1 || rows < 1) return;
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const Scale scale = scaleAt(percent, dpr);
  const Sheet& s = sheet(scale, ink, true, back);
  const int scw = cellWidth_ * scale.num / scale.den;
  const int sch = cellHeight_ * scale.num / scale.den;
  // One opaque image of the cells, copied line by line from the sheet, and
  // one draw of it: a draw per cell costs more than the copying.
  if (cells_.width() < cols * scw || cells_.height() < rows * sch)
    cells_ = QImage(std::max(cells_.width(), cols * scw), std::max(cells_.height(), rows * sch), QImage::Format_RGB32);
  const std::size_t lineBytes = std::size_t(scw) * sizeof(QRgb);
  uchar* const to = cells_.bits();
  const uchar* const from = s.image.constBits();
  const qsizetype toLine = cells_.bytesPerLine();
  const qsizetype fromLine = s.image.bytesPerLine();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::uint8_t code = codes[std::size_t(r) * std::size_t(cols) + std::size_t(c)];
      const uchar* src = from + (code / kSheetColumns) * sch * fromLine + qsizetype((code % kSheetColumns) * scw) * 4;
      uchar* dst = to + r * sch * toLine + qsizetype(c * scw) * 4;
      for (int y = 0; y < sch; ++y, src += fromLine, dst += toLine) std::memcpy(dst, src, lineBytes);
    }
  const QRect source(0, 0, cols * scw, rows * sch);
  if (scale.exact && dpr == 1.0)
    p.drawImage(topLeft, cells_, source);
  else
    p.drawImage(QRect(topLeft, QSize(cols * (cellWidth_ * percent / 100), rows * (cellHeight_ * percent / 100))),
                cells_, source);
}
