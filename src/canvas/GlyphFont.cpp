#include "canvas/GlyphFont.h"

#include "canvas/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <cmath>
#include <map>
#include <memory>

namespace {

const char* const kFontResource = ":/glyphmill/terminus-normal.otb";

const QByteArray& fontData() {
  static const QByteArray data = [] {
    registerResources();
    QFile f(QString::fromLatin1(kFontResource));
    if (!f.open(QIODevice::ReadOnly)) qFatal("Glyphmill: the bundled glyph font is missing");
    return f.readAll();
  }();
  return data;
}

// Points at 96 logical dpi.
double pointsToPixels(double points) { return points * 96.0 / 72.0; }

}  // namespace

int GlyphFont::nearestStrike(double pixels) {
  int best = glyph_tables::strikes().front().pixels;
  for (const glyph_tables::Strike& s : glyph_tables::strikes())
    if (std::abs(s.pixels - pixels) < std::abs(best - pixels)) best = s.pixels;
  return best;
}

namespace {

std::map<int, std::unique_ptr<GlyphFont>>& strikes() {
  static std::map<int, std::unique_ptr<GlyphFont>> fonts;
  return fonts;
}

}  // namespace

GlyphFont& GlyphFont::forPixels(int strike) {
  auto& fonts = strikes();
  // Released with the application: the strikes' images go while Qt's own
  // globals still live, not with the statics after them.
  if (fonts.empty()) qAddPostRoutine(releaseAll);
  const int s = nearestStrike(strike);
  auto& slot = fonts[s];
  if (!slot) slot.reset(new GlyphFont(*glyph_tables::strike(s)));
  return *slot;
}

void GlyphFont::releaseAll() { strikes().clear(); }

GlyphFont& GlyphFont::forPoints(double points) { return forPixels(nearestStrike(pointsToPixels(points))); }

QFont GlyphFont::widgetFont(double points) {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFontFromData(fontData());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("monospace") : families.first();
  }();
  QFont f(family);
  f.setPixelSize(nearestStrike(pointsToPixels(points)));
  f.setStyleHint(QFont::TypeWriter);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

GlyphFont::GlyphFont(const glyph_tables::Strike& table) : table_(table), sheets_(table) {}

void GlyphFont::drawCode(QPainter& p, QPoint topLeft, std::uint8_t code) const {
  drawCodes(p, topLeft, &code, 1);
}

const GlyphFont* GlyphFont::deviceStrike(qreal dpr) const {
  // Terminus doubles exactly (6x12 and 12x24): on such a screen the larger
  // strike draws the same cells at full resolution, so lines still join.
  if (dpr <= 1.0) return nullptr;
  const int want = qRound(table_.pixels * dpr);
  if (std::abs(want - table_.pixels * dpr) > 0.01 || nearestStrike(want) != want) return nullptr;
  const GlyphFont& big = forPixels(want);
  if (big.cellWidth() != qRound(cellWidth() * dpr) || big.cellHeight() != qRound(cellHeight() * dpr)) return nullptr;
  return &big;
}

void GlyphFont::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  if (const GlyphFont* big = deviceStrike(dpr)) {
    p.save();
    p.scale(1.0 / dpr, 1.0 / dpr);
    big->sheets_.drawCodesAtStrike(p, QPoint(qRound(topLeft.x() * dpr), qRound(topLeft.y() * dpr)), codes, count);
    p.restore();
    return;
  }
  sheets_.drawCodesAtStrike(p, topLeft, codes, count);
}
