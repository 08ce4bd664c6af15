#pragma once
// A credits roll: lines of text and pictures composed once into an image,
// which a display then shows one pixel higher each frame, from just below
// its bottom edge until the whole image has passed above its top. Frames
// follow a timer, so the window handles its events meanwhile. The roll
// refers to its display and never owns it.
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QTimer;
class RollDisplay;

struct CreditsLine {
  // A line of any other kind measures nothing and draws nothing.
  enum class Kind { Text, Picture };
  // Where each copy of a text's shadow lies from the one before: one pixel
  // down, and one pixel sideways unless Down.
  enum class ShadowDirection { Down, DownLeft, DownRight };

  Kind kind = Kind::Text;
  QString text;
  QImage picture;
  QColor color;
  QString fontFamily;
  int pointSize = 0;  // 1 point is drawn for less
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter within the roll's
  // width; with any other value the line starts where the line before left
  // the pen: the left edge after a text, a picture's own left edge.
  Qt::Alignment alignment;
  QColor shadowColor;
  ShadowDirection shadowDirection = ShadowDirection::Down;
  int shadowLength = 0;  // copies drawn under the text; none for 0 or less
};

// Each field left unset takes the roll's default at the moment the line is added.
struct CreditsTextStyle {
  std::optional<QColor> color = std::nullopt;
  std::optional<QString> fontFamily = std::nullopt;
  std::optional<int> pointSize = std::nullopt;
  std::optional<bool> bold = std::nullopt;
  std::optional<bool> italic = std::nullopt;
  std::optional<bool> underline = std::nullopt;
  std::optional<Qt::Alignment> alignment = std::nullopt;
  std::optional<QColor> shadowColor = std::nullopt;
  std::optional<CreditsLine::ShadowDirection> shadowDirection = std::nullopt;
  std::optional<int> shadowLength = std::nullopt;
};

class CreditsRoll : public QObject {
  Q_OBJECT
 public:
  using ShadowDirection = CreditsLine::ShadowDirection;
  using TextStyle = CreditsTextStyle;

  explicit CreditsRoll(QObject* parent = nullptr);
  ~CreditsRoll() override;

  void addText(const QString& text, const TextStyle& style = {});
  // A picture line holds only its picture (shared, not copied) and alignment.
  void addPicture(const QImage& picture, std::optional<Qt::Alignment> alignment = std::nullopt);
  // Appends a copy of the line as it is; no default applies.
  void addLine(const CreditsLine& line);
  void clearLines();
  const QList<CreditsLine>& lines() const { return lines_; }

  void setDefaultColor(const QColor& color) { defaults_.color = color; }
  void setDefaultFontFamily(const QString& family) { defaults_.fontFamily = family; }
  void setDefaultPointSize(int points) { defaults_.pointSize = points; }
  void setDefaultBold(bool on) { defaults_.bold = on; }
  void setDefaultItalic(bool on) { defaults_.italic = on; }
  void setDefaultUnderline(bool on) { defaults_.underline = on; }
  void setDefaultAlignment(Qt::Alignment alignment) { defaults_.alignment = alignment; }
  void setDefaultShadowColor(const QColor& color) { defaults_.shadowColor = color; }
  void setDefaultShadowDirection(ShadowDirection direction) { defaults_.shadowDirection = direction; }
  void setDefaultShadowLength(int copies) { defaults_.shadowLength = copies; }

  // Also while playing: the next frame goes to the new display.
  void setDisplay(RollDisplay* display);

  // Composes the lines at the display's width on its background and shows
  // the first frame, the image just below the display; then one frame every
  // frameLapse ms. A lapse of 0 or less plays every frame before returning,
  // with no event handled in between. Starting a roll that plays starts it over.
  void start(int frameLapse);
  // The next frame at once, as the timer would show it; the last one ends the roll.
  void step();
  // Ends the roll now; the display keeps the frame it shows.
  void cancel();
  // Holds the roll at its row until resume(); it stays active.
  void pause();
  void resume();

  // Started and not yet ended, paused or not.
  bool active() const { return active_; }
  // The display row the next frame puts the image's top at.
  int row() const { return row_; }
  // The lines as the last start composed them, twice their height: the lower
  // half is background.
  const QImage& composition() const { return composition_; }

 signals:
  // Once per start: after the last frame, or on cancel(), or when the display is gone.
  void finished();

 private:
  struct Defaults {
    QColor color = Qt::black;
    QString fontFamily = QStringLiteral("Arial");
    int pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QColor shadowColor = QColor(0x80, 0x80, 0x80);
    ShadowDirection shadowDirection = ShadowDirection::DownLeft;
    int shadowLength = 3;
  };

  void compose();
  void end();

  Defaults defaults_;
  QList<CreditsLine> lines_;
  QPointer<RollDisplay> display_;
  QTimer* timer_;
  QImage composition_;
  int row_ = 0;
  int frameLapse_ = 0;
  bool active_ = false;
  bool paused_ = false;
};
