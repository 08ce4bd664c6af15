/*
 * Hands out one shared glyph drawer for each strike table and builds the matching widget fonts.
 * Requests by face, pixels or points all end in forStrike, which makes a strike on first use and
 * keeps it in a map until releaseAll. Drawing goes through drawCodes, which switches to a larger
 * strike of the same face when the screen's pixel ratio allows it, and otherwise uses its own
 * sheets. Widget fonts take a separate path through Qt's font database, with their families
 * registered once and held in statics.
 */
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
    // Has to come before the open, which reads from the resources. Without this font the program
    // ends here, whereas cellFont falls back to a monospace family.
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
  // Strictly nearer only, so on a tie the earlier table entry stays: 13 pixels between strikes of
  // 12 and 14 gives whichever is listed first.
  for (const glyph_tables::Strike& s : glyph_tables::strikes())
    if (std::abs(s.pixels - pixels) < std::abs(best - pixels)) best = s.pixels;
  return best;
}

namespace {

// Keyed by the table's address, so the tables must stay where they are. The fonts are held by
// pointer, and references to them survive the map's growth.
std::map<const glyph_tables::Strike*, std::unique_ptr<GlyphFont>>& strikes() {
  static std::map<const glyph_tables::Strike*, std::unique_ptr<GlyphFont>> fonts;
  return fonts;
}

}  // namespace

GlyphFont& GlyphFont::forStrike(glyph_tables::Face face, const glyph_tables::Strike& table) {
  auto& fonts = strikes();
  // Released with the application: the strikes' images go while Qt's own
  // globals still live, not with the statics after them.
  if (fonts.empty()) qAddPostRoutine(releaseAll);
  // Adds an empty slot for a new table, so the empty() test above must come first or the release
  // would not be registered.
  auto& slot = fonts[&table];
  if (!slot) slot.reset(new GlyphFont(face, table));
  return *slot;
}

GlyphFont& GlyphFont::forFace(glyph_tables::Face face) { return forStrike(face, glyph_tables::screenStrike(face)); }

GlyphFont& GlyphFont::forPixels(int strike) {
  // Rounding to a listed size first matters because the lookup's result is dereferenced without a
  // check.
  return forStrike(glyph_tables::Face::Terminus, *glyph_tables::strike(nearestStrike(strike)));
}

// Ends the life of every GlyphFont reference handed out so far; a later request builds its strike
// anew.
void GlyphFont::releaseAll() { strikes().clear(); }

// 9 points are 9 * 96 / 72 = 12 pixels, and the strike nearest to that is taken.
GlyphFont& GlyphFont::forPoints(double points) { return forPixels(nearestStrike(pointsToPixels(points))); }

QFont GlyphFont::widgetFont(double points) {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFontFromData(fontData());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("monospace") : families.first();
  }();
  QFont f(family);
  // Asks for a size the strikes have, so the glyphs are not scaled. Merging is turned off below
  // because a glyph borrowed from another font could break the fixed pitch.
  f.setPixelSize(nearestStrike(pointsToPixels(points)));
  f.setStyleHint(QFont::TypeWriter);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QFont GlyphFont::cellFont(glyph_tables::Face face, int times) {
  auto familyOf = [](const char* resource) {
    registerResources();
    QFile file(QString::fromLatin1(resource));
    const QStringList families = file.open(QIODevice::ReadOnly)
                                     ? QFontDatabase::applicationFontFamilies(
                                           QFontDatabase::addApplicationFontFromData(file.readAll()))
                                     : QStringList();
    return families.isEmpty() ? QStringLiteral("monospace") : families.first();
  };
  static const QString vga8 = familyOf(":/glyphmill/Px_IBM_VGA8.ttf");
  static const QString vga9 = familyOf(":/glyphmill/Px_IBM_VGA9.ttf");
  const glyph_tables::Strike& strike = glyph_tables::screenStrike(face);
  // Cells twice as high as wide, such as 8 by 16 or 6 by 12, take the first family, and others,
  // such as 9 by 16, the second.
  QFont f(strike.cellWidth * 2 == strike.cellHeight ? vga8 : vga9);
  // A count below 1 is taken as 1; a 16-pixel cell at 2 times gives a 32-pixel font.
  f.setPixelSize(strike.cellHeight * std::max(times, 1));
  f.setStyleHint(QFont::TypeWriter);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

GlyphFont::GlyphFont(glyph_tables::Face face, const glyph_tables::Strike& table)
    : face_(face), table_(table), sheets_(table) {}

void GlyphFont::drawCode(QPainter& p, QPoint topLeft, std::uint8_t code) const {
  drawCodes(p, topLeft, &code, 1);
}

const GlyphFont* GlyphFont::deviceStrike(qreal dpr) const {
  // A face with a strike of exactly these cells at the ratio (Terminus's
  // 12x24 for its 6x12, the VGA faces' doubled pixels) draws them at full
  // resolution on such a screen, so lines still join.
  if (dpr <= 1.0) return nullptr;
  const double width = cellWidth() * dpr;
  const double height = cellHeight() * dpr;
  // The cell must come out in whole device pixels, give or take rounding in the ratio: 6 by 12 at
  // 2.0 is 12 by 24, but at 1.25 it is 7.5 wide and finds no strike.
  if (std::abs(width - std::round(width)) > 0.01 || std::abs(height - std::round(height)) > 0.01) return nullptr;
  for (const glyph_tables::Strike& s : glyph_tables::strikes(face_))
    if (s.cellWidth == qRound(width) && s.cellHeight == qRound(height)) return &forStrike(face_, s);
  return nullptr;
}

void GlyphFont::drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const {
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  if (const GlyphFont* big = deviceStrike(dpr)) {
    p.save();
    // Cancels the screen's ratio so that one unit is one device pixel. The position is multiplied
    // to match: (10, 20) at ratio 2 becomes (20, 40). The restore below gives the caller its own
    // scale back.
    p.scale(1.0 / dpr, 1.0 / dpr);
    big->sheets_.drawCodesAtStrike(p, QPoint(qRound(topLeft.x() * dpr), qRound(topLeft.y() * dpr)), codes, count);
    p.restore();
    return;
  }
  sheets_.drawCodesAtStrike(p, topLeft, codes, count);
}
