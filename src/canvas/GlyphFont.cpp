#include "canvas/GlyphFont.h"

#include "model/Cp437.h"
#include "canvas/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr int kStrikes[] = {12, 14, 16, 18, 20, 22, 24, 28, 32};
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
  int best = kStrikes[0];
  for (int s : kStrikes)
    if (std::abs(s - pixels) < std::abs(best - pixels)) best = s;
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
  // Released with the application: a raw font destroyed after Qt's own
  // globals, as a static's destructor would, touches freed state.
  if (fonts.empty()) qAddPostRoutine(releaseAll);
  const int s = nearestStrike(strike);
  auto& slot = fonts[s];
  if (!slot) slot.reset(new GlyphFont(s));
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

GlyphFont::GlyphFont(int strike) : strike_(strike), raw_(fontData(), strike, QFont::PreferNoHinting) {
  for (int code = 0; code < 256; ++code) {
    const QString s(QChar(cp437::toUnicode(static_cast<std::uint8_t>(code))));
    const QList<quint32> idx = raw_.glyphIndexesForString(s);
    glyphIndex_[code] = idx.isEmpty() ? 0 : idx.first();
  }
  const QList<QPointF> adv = raw_.advancesForGlyphIndexes(QList<quint32>{glyphIndex_[' ']});
  cellWidth_ = adv.isEmpty() ? strike / 2 : qRound(adv.first().x());
  ascent_ = qRound(raw_.ascent());
  cellHeight_ = qRound(raw_.ascent() + raw_.descent());
}

void GlyphFont::drawCode(QPainter& p, QPoint topLeft, std::uint8_t code) const {
  drawCodes(p, topLeft, &code, 1);
}

const GlyphFont* GlyphFont::deviceStrike(qreal dpr) const {
  // Terminus doubles exactly (6x12 and 12x24): on such a screen the larger
  // strike draws the same cells at full resolution, so lines still join.
  if (dpr <= 1.0) return nullptr;
  const int want = qRound(strike_ * dpr);
  if (std::abs(want - strike_ * dpr) > 0.01 || nearestStrike(want) != want) return nullptr;
  const GlyphFont& big = forPixels(want);
  if (big.cellWidth() != qRound(cellWidth_ * dpr) || big.cellHeight() != qRound(cellHeight_ * dpr)) return nullptr;
  return &big;
}

void GlyphFont::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  if (const GlyphFont* big = deviceStrike(dpr)) {
    p.save();
    p.scale(1.0 / dpr, 1.0 / dpr);
    big->drawRun(p, QPoint(qRound(topLeft.x() * dpr), qRound(topLeft.y() * dpr)), codes, count);
    p.restore();
    return;
  }
  drawRun(p, topLeft, codes, count);
}

void GlyphFont::drawRun(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  QVarLengthArray<quint32, 256> glyphs;
  QVarLengthArray<QPointF, 256> positions;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t c = codes[i];
    if (c == 0 || c == ' ') continue;
    glyphs.append(glyphIndex_[c]);
    positions.append(QPointF(topLeft.x() + i * cellWidth_, topLeft.y() + ascent_));
  }
  if (glyphs.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
  p.drawGlyphRun(QPointF(0, 0), run);
}
