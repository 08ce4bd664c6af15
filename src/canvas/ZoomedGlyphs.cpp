#include "canvas/ZoomedGlyphs.h"

#include "canvas/GlyphFont.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kSheetColumns = 16;
// Colours and scales a window uses at once are few; past this the cache starts over.
constexpr std::size_t kMaxSheets = 8;

}  // namespace

ZoomedGlyphs::ZoomedGlyphs(const GlyphFont& font) : cellWidth_(font.cellWidth()), cellHeight_(font.cellHeight()) {
  QImage cell(cellWidth_, cellHeight_, QImage::Format_RGB32);
  for (int code = 0; code < 256; ++code) {
    cell.fill(Qt::white);
    {
      QPainter p(&cell);
      p.setPen(Qt::black);
      font.drawCode(p, QPoint(0, 0), std::uint8_t(code));
    }
    for (int y = 0; y < cellHeight_; ++y)
      for (int x = 0; x < cellWidth_; ++x)
        masks_[std::size_t(code)][std::size_t(y * cellWidth_ + x)] = cell.pixel(x, y) != qRgb(255, 255, 255);
  }
}

int ZoomedGlyphs::inkedPixels(std::uint8_t code) const { return int(masks_[code].count()); }

const ZoomedGlyphs::Sheet& ZoomedGlyphs::sheet(int num, int den, QRgb colour) const {
  for (const Sheet& s : sheets_)
    if (s.num == num && s.den == den && s.colour == colour) return s;
  if (sheets_.size() >= kMaxSheets) sheets_.clear();

  const int cw = cellWidth_ * num / den;
  const int ch = cellHeight_ * num / den;
  QImage image(kSheetColumns * cw, (256 / kSheetColumns) * ch, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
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
        const int alpha = (ink * qAlpha(colour) * 2 + all) / (2 * all);
        line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
      }
    }
  }
  sheets_.push_back(Sheet{num, den, colour, std::move(image)});
  return sheets_.back();
}

void ZoomedGlyphs::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count, int percent) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // Sheet pixels per glyph pixel: the device's own where that is whole or a
  // half, so the sheet is copied pixel for pixel; else the zoom's own, which
  // the painter then scales to the device.
  const double device = percent / 100.0 * dpr;
  int num = percent / 100;
  int den = 1;
  if (std::abs(device - 0.5) < 1e-9) {
    num = 1;
    den = 2;
  } else if (device >= 1 && std::abs(device - std::round(device)) < 1e-9) {
    num = int(std::lround(device));
  } else if (percent < 100) {
    num = 1;
    den = 2;
  }
  const Sheet& s = sheet(num, den, p.pen().color().rgba());
  const int scw = cellWidth_ * num / den;
  const int sch = cellHeight_ * num / den;
  const int zcw = cellWidth_ * percent / 100;
  const int zch = cellHeight_ * percent / 100;
  const bool exact = std::abs(double(num) / den - device) < 1e-9;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    const QRect source((c % kSheetColumns) * scw, (c / kSheetColumns) * sch, scw, sch);
    const QRect target(topLeft.x() + i * zcw, topLeft.y(), zcw, zch);
    if (exact && dpr == 1.0)
      p.drawImage(target.topLeft(), s.image, source);
    else
      p.drawImage(target, s.image, source);
  }
}
