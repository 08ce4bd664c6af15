/*
 * Collects text and picture lines, settling their defaults as they are added, and plays them as an
 * upward scroll. Render measures the lines, sizes the source surface to fit, draws them on it with
 * the surface's pen carrying the position from line to line, then copies the result to the
 * destination once per step. Wait lets window events run between steps, so Cancel or a setter can
 * be called while Render is in progress. Both surfaces must be attached before Render.
 */
#include "scroller/CScroller.h"

#include "canvas/Units.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

// The cast keeps the low 32 bits, so the count wraps about every 49.7 days; only differences
// between readings mean anything.
std::uint32_t SystemMsClock::Now() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

namespace {

// At 96 dpi, 100 pixels are 2645.83 HIMETRIC, which gives 2646.
std::int32_t pixelsToHimetric(int pixels) {
  return static_cast<std::int32_t>(units::roundHalfEven(units::convert(pixels, units::kPixels, units::kHimetric)));
}

// With a default of false, 1 gives false and -1 gives true.
bool flagOr(std::int32_t value, bool fallback) { return value == 1 ? fallback : value != 0; }

}  // namespace

std::int32_t HimetricWidth(const QImage& picture) { return pixelsToHimetric(picture.width()); }
std::int32_t HimetricHeight(const QImage& picture) { return pixelsToHimetric(picture.height()); }

CScroller::CScroller() : clock_(std::make_shared<SystemMsClock>()) {}

// Null brings the system clock back, so clock_ is never null and Render can use it unchecked.
void CScroller::SetClock(std::shared_ptr<MsClock> clock) {
  clock_ = clock ? std::move(clock) : std::make_shared<SystemMsClock>();
}

void CScroller::AddLineImage(ScrollerPicture Pic, std::int32_t HAlign) {
  ScrollerLine line;
  line.Kind = 1;
  // Pic must point to a picture: measuring and drawing dereference it.
  line.Pic = std::move(Pic);
  line.HAlign = HAlign == -1 ? defaultHAlign_ : HAlign;
  AddLine(line);
}

void CScroller::ClearLines() { lines_.clear(); }

void CScroller::AddLineText(const QString& Text, std::int32_t Color, const QString& FontName, std::int32_t FontSize,
                            std::int32_t FontBold, std::int32_t FontItalic, std::int32_t FontUnderline,
                            std::int32_t HAlign, std::int32_t ShadowColor, std::int32_t ShadowDirection,
                            std::int32_t ShadowLength) {
  ScrollerLine line;
  line.Kind = 0;
  line.Text = Text;
  // Defaults are copied into the line here, so changing one later leaves lines already added as
  // they are.
  line.Color = Color == -1 ? defaultTextColor_ : static_cast<std::uint32_t>(Color);
  line.FontName = FontName.isEmpty() ? defaultFontName_ : FontName;
  line.FontSize = FontSize == -1 ? defaultFontSize_ : FontSize;
  line.FontBold = flagOr(FontBold, defaultFontBold_);
  line.FontItalic = flagOr(FontItalic, defaultFontItalic_);
  line.FontUnderline = flagOr(FontUnderline, defaultFontUnderline_);
  line.HAlign = HAlign == -1 ? defaultHAlign_ : HAlign;
  line.ShadowColor = ShadowColor == -1 ? defaultShadowColor_ : static_cast<std::uint32_t>(ShadowColor);
  line.ShadowDirection = ShadowDirection == -1 ? defaultShadowDirection_ : ShadowDirection;
  line.ShadowLength = ShadowLength == -1 ? defaultShadowLength_ : ShadowLength;
  AddLine(line);
}

void CScroller::AddLine(const ScrollerLine& line) { lines_.push_back(line); }

void CScroller::Render(std::int32_t FrameLapse) {
  // Events let run below may drop every other reference to this object.
  const std::shared_ptr<CScroller> self = weak_from_this().lock();
  // A reference of its own, so a SetClock called from an event cannot destroy the clock this loop
  // is reading.
  const std::shared_ptr<MsClock> clock = clock_;

  active_ = true;
  PictureBox& dest = *picDest_;
  PictureBox& src = *picSrc_;
  dest.Cls();

  src.SetVisible(false);
  src.Cls();
  src.SetAutoRedraw(true);
  src.SetWidth(dest.Width());
  src.SetBackColor(dest.BackColor());

  ScaleHost* parent = src.Parent();
  // Measuring and drawing below count in pixels. The modes are saved here and put back before the
  // loop, so events never run with the temporary ones.
  const int srcMode = src.ScaleMode();
  const int destMode = dest.ScaleMode();
  const int parentMode = parent ? parent->ScaleMode() : units::kTwips;
  src.SetScaleMode(units::kPixels);
  dest.SetScaleMode(units::kPixels);
  if (parent) parent->SetScaleMode(units::kPixels);

  float total = 0;
  // A line of unknown kind adds nothing, just as DrawLine draws nothing for it.
  for (const ScrollerLine& line : lines_) total += LineHeight(line).value_or(0.0f);
  // Twice the content, so the lower half is background that wipes the trail.
  src.SetHeight(2.0 * static_cast<double>(total));

  for (const ScrollerLine& line : lines_) DrawLine(line);

  // The first copy lies just below the visible area. With a display 100 high and a composition 130
  // high, y runs from 100 down to -130, which is 231 copies.
  auto y = static_cast<std::int32_t>(units::roundHalfEven(dest.ScaleHeight()));
  const auto w = static_cast<float>(src.ScaleWidth());
  const auto h = static_cast<float>(src.ScaleHeight());

  src.SetScaleMode(srcMode);
  dest.SetScaleMode(destMode);
  if (parent) parent->SetScaleMode(parentMode);

  const int copyW = static_cast<int>(units::roundHalfEven(w));
  const int copyH = static_cast<int>(units::roundHalfEven(h));
  while (static_cast<float>(y) >= -h) {
    // Taken before the copy, so the time spent copying counts towards the lapse.
    const std::uint32_t stepStart = clock->Now();
    // Looked up afresh: an event may have pointed this roll elsewhere.
    if (picDest_ && picSrc_) BitBlt(*picDest_, 0, y, copyW, copyH, *picSrc_, 0, 0);
    --y;
    // Cancel usually arrives during Wait; the loop then copies one more frame and leaves here
    // without waiting again.
    if (!active_) break;
    Wait(*clock, stepStart, FrameLapse);
  }

  active_ = false;
}

void CScroller::Wait(MsClock& clock, std::uint32_t stepStart, std::int32_t FrameLapse) {
  // Sleeps in the event dispatcher until the next event or the end of the
  // step instead of polling; each nested roll has a timer of its own.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (;;) {
    // Unsigned difference: right across the counter's wrap.
    const std::uint32_t elapsed = clock.Now() - stepStart;
    // Compared as 64-bit signed values, so a lapse of 0 or less returns at once, with no event
    // handled.
    if (static_cast<std::int64_t>(elapsed) >= FrameLapse) return;
    // Any event can end the wait early, so each pass sets the timer to what remains: 6 ms if 4 of
    // 10 have passed.
    wake.start(static_cast<int>(FrameLapse - static_cast<std::int64_t>(elapsed)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void CScroller::DrawLine(const ScrollerLine& line) {
  switch (line.Kind) {
    case 0: DrawTextLine(line); break;
    case 1: DrawImageLine(line); break;
    default: break;
  }
}

void CScroller::DrawTextLine(const ScrollerLine& line) {
  PictureBox& src = *picSrc_;
  std::int16_t dx = 0;
  // With neither bit set dx stays 0 and the shadow falls straight down; with both, the second test
  // overrides the first.
  if (line.ShadowDirection & 4) dx = 1;
  if (line.ShadowDirection & 8) dx = -1;

  // The font must be set before TextWidth, which the alignment below relies on.
  src.SetFontName(line.FontName);
  src.SetFontSize(static_cast<float>(line.FontSize));
  src.SetFontBold(line.FontBold);
  src.SetFontItalic(line.FontItalic);
  src.SetFontUnderline(line.FontUnderline);

  const auto scaleWidth = static_cast<float>(src.ScaleWidth());
  const auto textWidth = static_cast<float>(src.TextWidth(line.Text));
  switch (line.HAlign) {
    case 1: src.SetCurrentX(0); break;
    case 2: src.SetCurrentX(scaleWidth - textWidth); break;
    case 3: src.SetCurrentX(scaleWidth / 2 - textWidth / 2); break;
    default: break;
  }

  src.SetForeColor(line.ShadowColor);
  auto x = static_cast<float>(src.CurrentX());
  auto y = static_cast<float>(src.CurrentY());
  // From (100, 20) with length 3 and dx -1, copies go at (100, 20), (99, 21) and (98, 22), and the
  // text itself at (97, 23), over them. The pen is set explicitly each time because Print moves
  // it.
  for (std::int32_t k = 0; k < line.ShadowLength; ++k) {
    src.Print(line.Text);
    x += dx;
    y += 1;
    src.SetCurrentX(x);
    src.SetCurrentY(y);
  }
  src.SetForeColor(line.Color);
  src.Print(line.Text);
}

void CScroller::DrawImageLine(const ScrollerLine& line) {
  PictureBox& src = *picSrc_;
  const QImage& pic = *line.Pic;
  // Converted through whole HIMETRIC exactly as LineHeight does, so the pen moves down by the same
  // height that was counted in the total.
  const auto picW = static_cast<float>(src.ScaleX(HimetricWidth(pic), units::kHimetric, units::kPixels));
  const auto picH = static_cast<float>(src.ScaleY(HimetricHeight(pic), units::kHimetric, units::kPixels));
  const auto scaleWidth = static_cast<float>(src.ScaleWidth());
  switch (line.HAlign) {
    case 1: src.SetCurrentX(0); break;
    case 2: src.SetCurrentX(scaleWidth - picW); break;
    case 3: src.SetCurrentX((scaleWidth - picW) / 2); break;
    default: break;
  }
  src.PaintPicture(pic, src.CurrentX(), src.CurrentY());
  src.SetCurrentY(src.CurrentY() + static_cast<double>(picH));
}

// Needs the source surface in pixel mode, and leaves the line's font name and size set on it.
std::optional<float> CScroller::LineHeight(const ScrollerLine& line) {
  PictureBox& src = *picSrc_;
  switch (line.Kind) {
    case 0:
      src.SetFontName(line.FontName);
      src.SetFontSize(line.FontSize);
      // A fixed word is measured instead of the line's text, so an empty line still takes up a
      // full row.
      return static_cast<float>(src.TextHeight(QStringLiteral("Test")));
    case 1:
      return static_cast<float>(src.ScaleY(HimetricHeight(*line.Pic), units::kHimetric, units::kPixels));
    default:
      return std::nullopt;
  }
}
