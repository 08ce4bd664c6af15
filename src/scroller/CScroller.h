#pragma once
// A credits roll: lines of text and pictures laid out once on a hidden
// composition surface, then copied upward across a display surface one pixel
// per step. The scroller refers to both surfaces and never owns them.
#include "canvas/PictureBox.h"
#include "scroller/MsClock.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A picture is shared between whoever made it and the lines that show it.
using ScrollerPicture = std::shared_ptr<const QImage>;

struct ScrollerLine {
  std::int32_t Kind = 0;  // 0 text, 1 picture; other kinds are skipped
  QString Text;
  ScrollerPicture Pic;
  std::uint32_t Color = 0;
  QString FontName;
  std::int32_t FontSize = 0;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  std::int32_t HAlign = 0;  // 1 left, 2 right, 3 centre, else the pen stays
  std::uint32_t ShadowColor = 0;
  std::int32_t ShadowDirection = 0;  // bit 4: steps right, bit 8: left (wins)
  std::int32_t ShadowLength = 0;
};

// A picture's size in HIMETRIC (0.01 mm) at 96 dpi, as whole numbers.
std::int32_t HimetricWidth(const QImage& picture);
std::int32_t HimetricHeight(const QImage& picture);

// Held through std::shared_ptr: a running Render keeps its own object alive
// even when every outside reference is dropped by an event it lets run.
class CScroller : public std::enable_shared_from_this<CScroller> {
 public:
  CScroller();

  // -1 selects DefaultHAlign.
  void AddLineImage(ScrollerPicture Pic, std::int32_t HAlign = -1);
  void ClearLines();
  bool Active() const { return active_; }
  // -1, an empty FontName and, for the three font flags, 1 select the
  // current default; a flag of 0 is false and any other value true.
  void AddLineText(const QString& Text, std::int32_t Color = -1, const QString& FontName = QString(),
                   std::int32_t FontSize = -1, std::int32_t FontBold = 1, std::int32_t FontItalic = 1,
                   std::int32_t FontUnderline = 1, std::int32_t HAlign = -1, std::int32_t ShadowColor = -1,
                   std::int32_t ShadowDirection = -1, std::int32_t ShadowLength = -1);
  void AttachPicSrc(PictureBox* PicSrc) { SetPicSrc(PicSrc); }
  void AttachPicDest(PictureBox* PicDest) { SetPicDest(PicDest); }
  // A running Render stops after at most one more frame.
  void Cancel() { active_ = false; }

  std::uint32_t DefaultTextColor() const { return defaultTextColor_; }
  void SetDefaultTextColor(std::uint32_t TextColor) { defaultTextColor_ = TextColor; }
  QString DefaultFontName() const { return defaultFontName_; }
  void SetDefaultFontName(const QString& FontName) { defaultFontName_ = FontName; }
  std::int32_t DefaultFontSize() const { return defaultFontSize_; }
  void SetDefaultFontSize(std::int32_t FontSize) { defaultFontSize_ = FontSize; }
  bool DefaultFontBold() const { return defaultFontBold_; }
  void SetDefaultFontBold(bool FontBold) { defaultFontBold_ = FontBold; }
  bool DefaultFontItalic() const { return defaultFontItalic_; }
  void SetDefaultFontItalic(bool FontItalic) { defaultFontItalic_ = FontItalic; }
  bool DefaultFontUnderline() const { return defaultFontUnderline_; }
  void SetDefaultFontUnderline(bool FontUnderline) { defaultFontUnderline_ = FontUnderline; }
  std::int32_t DefaultHAlign() const { return defaultHAlign_; }
  void SetDefaultHAlign(std::int32_t HAlign) { defaultHAlign_ = HAlign; }
  std::uint32_t DefaultShadowColor() const { return defaultShadowColor_; }
  void SetDefaultShadowColor(std::uint32_t ShadowColor) { defaultShadowColor_ = ShadowColor; }
  std::int32_t DefaultShadowDirection() const { return defaultShadowDirection_; }
  void SetDefaultShadowDirection(std::int32_t ShadowDirection) { defaultShadowDirection_ = ShadowDirection; }
  std::int32_t DefaultShadowLength() const { return defaultShadowLength_; }
  void SetDefaultShadowLength(std::int32_t ShadowLength) { defaultShadowLength_ = ShadowLength; }

  void SetPicSrc(PictureBox* PicSrc) { picSrc_ = PicSrc; }
  void SetPicDest(PictureBox* PicDest) { picDest_ = PicDest; }
  PictureBox* PicSrc() const { return picSrc_; }
  PictureBox* PicDest() const { return picDest_; }

  // Composes the lines on PicSrc and scrolls them up PicDest, one pixel at
  // least FrameLapse ms apart, letting window events run in between.
  void Render(std::int32_t FrameLapse = 10);

  const std::vector<ScrollerLine>& Lines() const { return lines_; }
  // The clock the frame timing reads; the system's unless replaced.
  void SetClock(std::shared_ptr<MsClock> clock);

 private:
  friend struct ScrollerAccess;  // tests append lines of other kinds
  void AddLine(const ScrollerLine& line);
  void DrawLine(const ScrollerLine& line);
  void DrawTextLine(const ScrollerLine& line);
  void DrawImageLine(const ScrollerLine& line);
  std::optional<float> LineHeight(const ScrollerLine& line);
  static void Wait(MsClock& clock, std::uint32_t stepStart, std::int32_t FrameLapse);

  bool active_ = false;
  QPointer<PictureBox> picSrc_;
  QPointer<PictureBox> picDest_;
  std::uint32_t defaultTextColor_ = 0x000000;
  QString defaultFontName_ = QStringLiteral("Arial");
  std::int32_t defaultFontSize_ = 12;
  bool defaultFontBold_ = false;
  bool defaultFontItalic_ = false;
  bool defaultFontUnderline_ = false;
  std::int32_t defaultHAlign_ = 3;
  std::uint32_t defaultShadowColor_ = 0x808080;
  std::int32_t defaultShadowDirection_ = 8;
  std::int32_t defaultShadowLength_ = 3;
  std::vector<ScrollerLine> lines_;
  std::shared_ptr<MsClock> clock_;
};
