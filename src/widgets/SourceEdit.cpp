#include "widgets/SourceEdit.h"

#include "core/Cp437.h"
#include "core/Limits.h"
#include "canvas/GlyphFont.h"

#include <QInputMethodEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

constexpr char16_t kBlockBreak = 0x2029;  // the document's own line break
constexpr char16_t kLineSeparator = 0x2028;

// Each code's glyph, looked up in place: a whole picture is 16M of them.
const std::array<char16_t, 256>& glyphTable() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = cp437::toUnicode(std::uint8_t(c));
    return t;
  }();
  return table;
}

// Each code as its glyph, each CR LF pair as lineBreak.
QString glyphsOf(const QByteArray& bytes, QChar lineBreak) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  const auto& glyphs = glyphTable();
  const char* src = bytes.constData();
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (src[i] == '\r' && i + 1 < n && src[i + 1] == '\n') {
      *dst++ = lineBreak;
      ++i;
    } else {
      *dst++ = QChar(glyphs[std::uint8_t(src[i])]);
    }
  }
  out.truncate(dst - out.constData());
  return out;
}

// The box's fonts are of one cell width and need no shaping; shaping a row
// of 32767 cells would cost a frame on every layout and paint of it.
QFont unshaped(QFont font) {
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

}  // namespace

SourceEdit::SourceEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFont(unshaped(GlyphFont::widgetFont(9)));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { noteChange(position, added); });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) emit edited();
    checkSize();
  });
}

void SourceEdit::noteChange(int position, int added) {
  // Only the lines the change touched have new lengths.
  const QTextBlock last = document()->findBlock(position + added);
  for (QTextBlock b = document()->findBlock(position); b.isValid(); b = b.next()) {
    widest_ = std::max<qint64>(widest_, b.length() - 1);
    if (b == last) break;
  }
}

void SourceEdit::checkSize() {
  const QTextDocument* doc = document();
  const qint64 rows = doc->isEmpty() ? 0 : doc->blockCount();
  if (!limits::fits(rows, widest_)) {
    widest_ = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) widest_ = std::max<qint64>(widest_, b.length() - 1);
  }
  const bool fitted = fits_;
  fits_ = limits::fits(rows, widest_);
  // A text filled in too large was said to be so by whoever filled it.
  if (fitted && !fits_ && !filling_) emit tooLarge(rows, widest_);
}

std::vector<int> SourceEdit::zoomSteps(glyph_tables::Face) { return {100, 200, 300, 400}; }

void SourceEdit::setFace(std::optional<glyph_tables::Face> face) {
  if (face == face_) return;
  const bool had = face_.has_value();
  face_ = face;
  if (!face) {
    const bool changed = zoom_ != 100;
    zoom_ = 100;
    setPalette(shownPalette_);
    setFont(unshaped(GlyphFont::widgetFont(9)));
    if (changed) emit zoomChanged(zoom_);
    return;
  }
  if (!had) {
    // The box lays the text out and draws its selection; the glyphs over
    // it are drawn from the face (paintGlyphs), so its own go unseen.
    shownPalette_ = palette();
    QPalette hidden = shownPalette_;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      hidden.setColor(g, QPalette::Text, Qt::transparent);
      hidden.setColor(g, QPalette::HighlightedText, Qt::transparent);
    }
    setPalette(hidden);
  }
  const std::vector<int> steps = zoomSteps(*face);
  // The nearest step of the new face at or below the zoom shown.
  int zoom = steps.front();
  for (int step : steps)
    if (step <= zoom_) zoom = step;
  const bool changed = zoom != zoom_;
  zoom_ = zoom;
  applyFont();
  if (changed) emit zoomChanged(zoom_);
}

void SourceEdit::setZoom(int percent) {
  if (!face_ || percent == zoom_) return;
  const std::vector<int> steps = zoomSteps(*face_);
  if (std::find(steps.begin(), steps.end(), percent) == steps.end()) return;
  zoom_ = percent;
  applyFont();
  emit zoomChanged(zoom_);
}

void SourceEdit::applyFont() {
  zoomed_.emplace(GlyphFont::forFace(*face_));
  setFont(unshaped(GlyphFont::cellFont(*face_, zoom_ / 100)));
  viewport()->update();
}

void SourceEdit::paintEvent(QPaintEvent* e) {
  // With a face the box's own drawing shows nothing but the selection's
  // ground (its text and cursor are transparent), yet it draws every glyph
  // of each line it shows: on rows of 32767 cells, most of a key's time.
  if (face_)
    paintGlyphs(e->rect());
  else
    QPlainTextEdit::paintEvent(e);
}

void SourceEdit::paintGlyphs(const QRect& area) {
  QPainter p(viewport());
  const GlyphFont& font = GlyphFont::forFace(*face_);
  const int percent = zoom_;
  const QColor ink = shownPalette_.color(QPalette::Text);
  const QColor chosen = shownPalette_.color(QPalette::HighlightedText);
  const QBrush ground = palette().brush(QPalette::Highlight);
  const QTextCursor cursor = textCursor();
  const int selStart = cursor.selectionStart();
  const int selEnd = cursor.selectionEnd();
  const auto& table = cp437::glyphCodes();
  const QPointF offset = contentOffset();
  const qreal cell = QFontMetricsF(this->font()).horizontalAdvance(QLatin1Char('M'));
  std::vector<std::uint8_t> codes;
  auto draw = [&](QPoint at, const std::uint8_t* run, int count) {
    if (percent == 100)
      font.drawCodes(p, at, run, count);
    else
      zoomed_->drawCodes(p, at, run, count, percent);
  };
  const auto isSelected = [&](int at) { return at >= selStart && at < selEnd; };
  // The face's cells are all one width, so a column's place is arithmetic:
  // asking the layout (cursorToX) goes over the whole line again. Only the
  // columns the area shows are looked at.
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF box = blockBoundingGeometry(block).translated(offset);
    if (box.top() > area.bottom()) break;
    if (!block.isVisible() || box.bottom() < area.top()) continue;
    const QString text = block.text();
    const int at0 = block.position();
    const QTextLayout* layout = block.layout();
    for (int l = 0; l < layout->lineCount(); ++l) {
      const QTextLine line = layout->lineAt(l);
      const qreal top = box.top() + line.y();
      const qreal advance = line.textLength() > 0 ? line.naturalTextWidth() / line.textLength() : cell;
      if (advance <= 0) continue;
      const qreal left = offset.x() + line.x();
      const int first = line.textStart();
      const int last = line.textStart() + line.textLength();
      const int from0 = std::clamp(first + int(std::floor((area.left() - left) / advance)) - 1, first, last);
      const int end = std::clamp(first + int(std::ceil((area.right() + 1 - left) / advance)) + 1, first, last);
      // The selection's ground, one cell more for a selected line break.
      const bool breakChosen = l == layout->lineCount() - 1 && isSelected(at0 + last);
      const int groundFrom = std::max(from0, selStart - at0);
      const int groundTo = std::min(end, selEnd - at0) + (breakChosen ? 1 : 0);
      if (groundFrom < groundTo)
        p.fillRect(QRectF(left + (groundFrom - first) * advance, top, (groundTo - groundFrom) * advance, line.height()),
                   ground);
      codes.resize(std::size_t(std::max(0, end - from0)));
      for (int i = from0; i < end; ++i) {
        const std::int16_t code = table[text[i].unicode()];
        codes[std::size_t(i - from0)] = std::uint8_t(code < 0 ? '?' : code);
      }
      // Runs of one colour: the selected part of the line apart from the rest.
      int from = from0;
      while (from < end) {
        const bool selected = isSelected(at0 + from);
        int to = from + 1;
        while (to < end && isSelected(at0 + to) == selected) ++to;
        p.setPen(selected ? chosen : ink);
        draw(QPoint(qRound(left + (from - first) * advance), qRound(top)), codes.data() + (from - from0), to - from);
        from = to;
      }
    }
  }
  // The box's own cursor went unseen with its text: a still one in its place.
  if (hasFocus() && !isReadOnly()) {
    const QRect c = cursorRect();
    p.fillRect(QRect(c.left(), c.top(), std::max(1, zoom_ / 100), c.height()), ink);
  }
}

bool SourceEdit::canZoomIn() const { return face_ && zoom_ < zoomSteps(*face_).back(); }
bool SourceEdit::canZoomOut() const { return face_ && zoom_ > zoomSteps(*face_).front(); }

void SourceEdit::zoomIn() {
  if (!canZoomIn()) return;
  const std::vector<int> steps = zoomSteps(*face_);
  setZoom(*std::upper_bound(steps.begin(), steps.end(), zoom_));
}

void SourceEdit::zoomOut() {
  if (!canZoomOut()) return;
  const std::vector<int> steps = zoomSteps(*face_);
  setZoom(*std::prev(std::lower_bound(steps.begin(), steps.end(), zoom_)));
}

void SourceEdit::wheelEvent(QWheelEvent* e) {
  if (!face_ || !(e->modifiers() & Qt::ControlModifier)) {
    QPlainTextEdit::wheelEvent(e);
    return;
  }
  // Whole notches only (120 eighths of a degree), as the canvas zooms.
  constexpr int kNotch = 120;
  wheelRest_ += e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
  for (; wheelRest_ >= kNotch; wheelRest_ -= kNotch) zoomIn();
  for (; wheelRest_ <= -kNotch; wheelRest_ += kNotch) zoomOut();
  e->accept();
}

QString SourceEdit::toDisplay(const QByteArray& bytes) { return glyphsOf(bytes, QChar(kBlockBreak)); }

QByteArray SourceEdit::fromDisplay(const QString& shown) {
  const auto& table = cp437::glyphCodes();
  QByteArray out;
  out.reserve(shown.size() + shown.size() / 8);
  for (QChar ch : shown) {
    const char16_t u = ch.unicode();
    // A line separator never stays in the box; should one get in, it shows
    // as a break and is held as one.
    if (u == kBlockBreak || u == kLineSeparator) {
      out.append("\r\n", 2);
    } else {
      const std::int16_t code = table[u];
      out.append(code < 0 ? '?' : char(code));
    }
  }
  return out;
}

QString SourceEdit::fromOutside(const QString& text) {
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = text[i].unicode();
    if (u == u'\r' || u == u'\n' || u == kBlockBreak || u == kLineSeparator) {
      if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      out += QChar(kBlockBreak);
    } else if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
      out += u'?';  // one character beyond the code page, one "?"
      ++i;
    } else {
      out += QChar(cp437::toUnicode(cp437::map(u).code));
    }
  }
  return out;
}

QByteArray SourceEdit::codes() const { return fromDisplay(document()->toRawText()); }

void SourceEdit::setCodes(const QByteArray& bytes) {
  // Line breaks go in as "\n": setPlainText splits lines at it, and no
  // glyph of the code page is a line break.
  const QScopedValueRollback filling(filling_, true);
  widest_ = 0;
  setPlainText(glyphsOf(bytes, QChar(u'\n')));
}

void SourceEdit::setPicture(const CellGrid& grid) {
  const int rows = grid.rows(), cols = grid.cols();
  QString text(qsizetype(grid.cellCount()) + rows - 1, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  const auto& glyphs = glyphTable();
  for (int r = 1; r <= rows; ++r) {
    if (r > 1) *out++ = u'\n';
    const CellChar* cells = grid.rowCells(r);
    for (int c = 0; c < cols; ++c) *out++ = cells[c] ? glyphs[*cells[c]] : u' ';
  }
  const QScopedValueRollback filling(filling_, true);
  widest_ = 0;
  setPlainText(text);
}

std::optional<CellGrid> SourceEdit::picture(qint64* rows, qint64* cols) const {
  const QString shown = document()->toRawText();
  const QList<QStringView> lines = QStringView(shown).split(QChar(kBlockBreak));
  qint64 width = 0;
  for (const QStringView line : lines) width = std::max<qint64>(width, line.size());
  // An empty box is no lines at all, as an empty text is.
  const qint64 height = shown.isEmpty() ? 0 : lines.size();
  if (rows) *rows = height;
  if (cols) *cols = width;
  if (!limits::fits(height, width)) return std::nullopt;
  CellGrid grid(int(std::max<qint64>(height, 1)), int(std::max<qint64>(width, 1)));
  const auto& table = cp437::glyphCodes();
  for (qsizetype r = 0; r < height; ++r)
    for (qsizetype c = 0; c < lines[r].size(); ++c) {
      const std::int16_t code = table[lines[r][c].unicode()];
      grid.set(int(r + 1), int(c + 1), std::uint8_t(code < 0 ? '?' : code));
    }
  return grid;
}

void SourceEdit::keyPressEvent(QKeyEvent* e) {
  // Shift+Enter would put in a line separator, which the text form does not
  // have: every Enter breaks the line the one way the box knows.
  if (e->matches(QKeySequence::InsertLineSeparator)) {
    QKeyEvent plain(e->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), e->isAutoRepeat(),
                    ushort(e->count()));
    QPlainTextEdit::keyPressEvent(&plain);
    e->setAccepted(plain.isAccepted());
    return;
  }
  const QString typed = e->text();
  // Only printable text and a tab would be inserted; keys with control
  // text (Enter, Backspace, shortcuts) keep their own meaning.
  const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\t') &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (inserts) {
    const QString held = fromOutside(typed);
    if (held != typed) {
      QKeyEvent mapped(e->type(), e->key(), e->modifiers(), held, e->isAutoRepeat(), ushort(e->count()));
      QPlainTextEdit::keyPressEvent(&mapped);
      e->setAccepted(mapped.isAccepted());
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void SourceEdit::inputMethodEvent(QInputMethodEvent* e) {
  if (e->commitString().isEmpty()) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent mapped(e->preeditString(), e->attributes());
  mapped.setCommitString(fromOutside(e->commitString()), e->replacementStart(), e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&mapped);
}

void SourceEdit::dragEnterEvent(QDragEnterEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) {
    e->ignore();
    return;
  }
  QPlainTextEdit::dragEnterEvent(e);
}

bool SourceEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void SourceEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  textCursor().insertText(fromOutside(source->text()));
  ensureCursorVisible();
}

QMimeData* SourceEdit::createMimeDataFromSelection() const {
  // The glyphs themselves, lines ended the platform's plain-text way.
  QString text = textCursor().selectedText();
  text.replace(QChar(kBlockBreak), QChar(u'\n'));
  auto* mime = new QMimeData;
  mime->setText(text);
  return mime;
}
