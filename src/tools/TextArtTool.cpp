// The text-art tool: text typed in a strip over the canvas, lettered in a
// FIGlet or TheDraw font, floats over the picture as a pasted block does,
// following the pointer and the arrows, until a click or Enter places it
// (one step); Escape drops it and hands the keys to the canvas. Enter floats
// it again. In the strip, where left and right move along the text, up and
// down move the block. The strip is the tool's panel of options.
#include "canvas/CanvasView.h"
#include "core/Cp437.h"
#include "core/Picture.h"
#include "textart/TextArt.h"
#include "tools/FloatingBlock.h"
#include "tools/Tool.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// The preview shows this much of the lettering; the floating block shows it all.
constexpr int kPreviewRows = 8;
constexpr int kPreviewCols = 60;

// Runs a function for a key on the watched widget; true takes the key.
class KeyHook : public QObject {
 public:
  KeyHook(QObject* parent, std::function<bool(QKeyEvent&)> hook) : QObject(parent), hook_(std::move(hook)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress && hook_(*static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent&)> hook_;
};

class TextArtTool : public Tool {
 public:
  bool captures() const override { return floating_.floating(); }

  // The strip: the font list, the text and a small preview.
  QWidget* options(ToolContext& c, QWidget* parent) override {
    context_ = &c;
    makePanel(parent);
    return panel_;
  }

  void chosen(ToolContext& c, bool current) override {
    context_ = &c;
    if (!current) {
      floating_.drop(c);
      return;
    }
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
    refloat(c);
  }

  void press(ToolContext& c, const CellEvent& e) override {
    if (!floating_.floating()) return;
    if (e.button == Qt::LeftButton || e.button == Qt::RightButton) {
      floating_.follow(c, e.cell);
      floating_.place(c);
      // The keys stay with the canvas, where Enter floats the lettering again.
      c.canvas.setFocus(Qt::MouseFocusReason);
    }
  }

  void move(ToolContext& c, const CellEvent& e) override {
    if (!floating_.floating()) return;
    floating_.follow(c, e.cell);
    // The box style may have changed since (B): an outline follows it.
    if (style_ != c.style) relayout();
  }

  bool keyPress(ToolContext& c, QKeyEvent& e) override {
    const FloatingBlock::Ask ask = FloatingBlock::asked(e.key());
    if (!floating_.floating()) {
      if (ask != FloatingBlock::Ask::Place || !block_) return false;
      refloat(c);
      return true;
    }
    if (floating_.nudge(c, e.key())) return true;
    switch (ask) {
      case FloatingBlock::Ask::Place: floating_.place(c); return true;
      case FloatingBlock::Ask::Drop: floating_.drop(c); return true;
      case FloatingBlock::Ask::Nothing: break;
    }
    return false;
  }

  // Escape also gives the keys back to the canvas, where the tools' keys work.
  void cancel(ToolContext& c) override {
    floating_.drop(c);
    if (panel_ && text_->hasFocus()) c.canvas.setFocus(Qt::ShortcutFocusReason);
  }

 private:
  void makePanel(QWidget* parent) {
    panel_ = new QFrame(parent);
    panel_->setObjectName(QStringLiteral("textArtPanel"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    fontList_ = new QComboBox(panel_);
    fontList_->setObjectName(QStringLiteral("textArtFont"));
    fontList_->setToolTip(QStringLiteral("The font the text is lettered in"));
    for (const std::string& name : textart::bundledNames()) fontList_->addItem(QString::fromStdString(name));
    fontList_->setCurrentText(QStringLiteral("standard"));
    auto* open = new QToolButton(panel_);
    open->setObjectName(QStringLiteral("textArtOpenFont"));
    open->setText(QStringLiteral("…"));
    open->setToolTip(QStringLiteral("Open a FIGlet (.flf, .tlf) or TheDraw (.tdf) font file"));
    text_ = new QLineEdit(panel_);
    text_->setObjectName(QStringLiteral("textArtText"));
    text_->setPlaceholderText(QStringLiteral("Text to letter"));
    preview_ = new QLabel(panel_);
    preview_->setObjectName(QStringLiteral("textArtPreview"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(7);
    preview_->setFont(mono);
    preview_->setTextFormat(Qt::PlainText);
    grid->addWidget(fontList_, 0, 0);
    grid->addWidget(open, 0, 1);
    grid->addWidget(text_, 1, 0, 1, 2);
    grid->addWidget(preview_, 2, 0, 1, 2);
    QObject::connect(fontList_, &QComboBox::currentIndexChanged, panel_, [this] { relayout(); });
    QObject::connect(text_, &QLineEdit::textChanged, panel_, [this] { relayout(); });
    QObject::connect(text_, &QLineEdit::returnPressed, panel_, [this] {
      if (!context_) return;
      if (floating_.floating()) floating_.place(*context_);
      else refloat(*context_);
    });
    QObject::connect(open, &QToolButton::clicked, panel_, [this] { openFont(); });
    text_->installEventFilter(new KeyHook(text_, [this](QKeyEvent& e) {
      if (!context_ || (e.key() != Qt::Key_Up && e.key() != Qt::Key_Down)) return false;
      return floating_.nudge(*context_, e.key());
    }));
    relayout();
  }

  const textart::Font* currentFont() {
    const int i = fontList_->currentIndex();
    if (i < 0) return nullptr;
    const std::string key = fontList_->itemData(i).isValid() ? fontList_->itemData(i).toString().toStdString()
                                                              : fontList_->itemText(i).toStdString();
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
      std::optional<textart::Font> font = textart::bundled(key);
      if (!font) return nullptr;
      found = fonts_.emplace(key, std::move(*font)).first;
    }
    return &found->second;
  }

  // Every font of a file the user chooses joins the list, the first chosen.
  void openFont() {
    if (!context_ || !context_->chooseFile) return;
    const QString path = context_->chooseFile(
        QStringLiteral("Open Font"),
        {QStringLiteral("Fonts (*.flf *.tlf *.tdf *.FLF *.TLF *.TDF)"), QStringLiteral("All Files (*)")});
    if (path.isEmpty()) return;
    textart::FontFile file = textart::readFontFile(path.toLocal8Bit().toStdString());
    std::optional<std::vector<textart::Font>>& fonts = file.fonts;
    if (!fonts) {
      showFault(QStringLiteral("Could not read %1: %2.").arg(path, QString::fromStdString(file.why)));
      return;
    }
    int first = -1;
    for (std::size_t i = 0; i < fonts->size(); ++i) {
      textart::Font& f = (*fonts)[i];
      // Known by the file and the font's place in it, shown by its name.
      const QString key = path + QLatin1Char('#') + QString::number(i);
      fonts_.insert_or_assign(key.toStdString(), std::move(f));
      const QString shown = QString::fromStdString(fonts_.at(key.toStdString()).name);
      int at = fontList_->findData(key);
      if (at < 0) {
        fontList_->addItem(shown.isEmpty() ? QStringLiteral("(unnamed)") : shown, key);
        at = fontList_->count() - 1;
      }
      if (first < 0) first = at;
    }
    fontList_->setCurrentIndex(first);
    relayout();
  }

  void showFault(const QString& text) {
    preview_->setStyleSheet(QStringLiteral("color: #b00000"));
    preview_->setText(text);
    panel_->adjustSize();
  }

  // The lettering of the text in the font and the box style, into the
  // preview and the floating block.
  void relayout() {
    const textart::Font* font = currentFont();
    const std::u32string text = text_->text().toStdU32String();
    bool tooLarge = false;
    block_ = font && !text.empty() ? textart::letter(*font, text, style(), &tooLarge) : std::nullopt;
    style_ = style();
    preview_->setStyleSheet(QString());
    if (!block_) {
      if (tooLarge) showFault(QStringLiteral("Too large a lettering to place."));
      else preview_->setText(QString());
      if (context_) floating_.drop(*context_);
      return;
    }
    QString shown;
    for (int r = 1; r <= std::min(block_->rows(), kPreviewRows); ++r) {
      for (int k = 1; k <= std::min(block_->cols(), kPreviewCols); ++k)
        shown += QChar(cp437::toUnicode(block_->at(r, k).value_or(' ')));
      shown += QLatin1Char('\n');
    }
    shown.chop(1);
    preview_->setText(shown);
    panel_->adjustSize();
    if (context_) refloat(*context_);
  }

  drawing::Style style() const { return context_ ? context_->style : drawing::Style::Single; }

  // The lettering floats again: where it floats, or else at the pointer.
  void refloat(ToolContext& c) {
    if (block_ && style_ != c.style) return relayout();
    if (!block_) return;
    // In a coloured picture the lettering comes in the pen's colours.
    if (floating_.floating()) floating_.reshape(c, inPen(c, *block_));
    else floating_.lift(c, inPen(c, *block_));
  }

  ToolContext* context_ = nullptr;
  QPointer<QFrame> panel_;
  QComboBox* fontList_ = nullptr;
  QLineEdit* text_ = nullptr;
  QLabel* preview_ = nullptr;
  std::map<std::string, textart::Font> fonts_;
  std::optional<CellGrid> block_;  // the lettering of the text as it stands
  drawing::Style style_ = drawing::Style::Single;
  FloatingBlock floating_;
};

}  // namespace

std::unique_ptr<Tool> makeTextArtTool() { return std::make_unique<TextArtTool>(); }
