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
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextOption>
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

// Rows up to this long are laid out whole whenever asked: a page of them
// costs little, and they keep the box's own ways throughout.
constexpr int kShortRow = 512;

}  // namespace

RowLayout::RowLayout(QTextDocument* document, Wanted wanted)
    : QPlainTextDocumentLayout(document), wanted_(std::move(wanted)) {}

void RowLayout::measure() const {
  const QFont font = document()->defaultFont();
  if (known_ && font == measured_) return;
  // A line of one cell laid out as the box lays out its rows.
  QTextLayout probe(QStringLiteral("M"), font);
  probe.setTextOption(document()->defaultTextOption());
  probe.beginLayout();
  QTextLine line = probe.createLine();
  line.setLeadingIncluded(true);
  line.setLineWidth(1e6);
  probe.endLayout();
  advance_ = line.naturalTextWidth();
  height_ = line.height();
  ascent_ = line.ascent();
  measured_ = font;
  known_ = true;
  widest_ = 0;  // measured in another font
}

qreal RowLayout::advance() const {
  measure();
  return advance_;
}

qreal RowLayout::lineHeight() const {
  measure();
  return height_;
}

qreal RowLayout::ascent() const {
  measure();
  return ascent_;
}

QRectF RowLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || !block.isVisible() || block.layout()->lineCount() > 0)
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  const Lay lay = wanted_(block);
  if (lay != Lay::Measured) {
    layOut(block, lay);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }
  measure();
  const qreal margin = document()->documentMargin();
  const qreal width = (block.length() - 1) * advance_ + 2 * margin;
  if (width > widest_) {
    widest_ = width;
    emit const_cast<RowLayout*>(this)->documentSizeChanged(documentSize());
  }
  return QRectF(0, 0, width + margin, height_ + (block.next().isValid() ? 0 : margin));
}

QSizeF RowLayout::documentSize() const {
  QSizeF size = QPlainTextDocumentLayout::documentSize();
  size.setWidth(std::max(size.width(), widest_));
  return size;
}

void RowLayout::layOut(const QTextBlock& block) {
  if (block.isValid() && block.layout()->lineCount() == 0) layOut(block, std::max(Lay::Whole, wanted_(block)));
}

void RowLayout::layOut(const QTextBlock& block, Lay lay) const {
  // A layout keeps its shaped text only when told to; else every later
  // question of its line (a column's place) shapes the row again.
  if (lay == Lay::Kept) block.layout()->setCacheEnabled(true);
  QPlainTextDocumentLayout::blockBoundingRect(block);
}

SourceEdit::SourceEdit(QWidget* parent) : QPlainTextEdit(parent) {
  auto* text = new QTextDocument(this);
  rows_ = new RowLayout(text, [this](const QTextBlock& block) { return wantsLayout(block); });
  text->setDocumentLayout(rows_);
  // A picture's rows run left to right: without saying so, each move of a
  // cursor reads its whole row for the direction of its characters.
  QTextOption option = text->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  text->setDefaultTextOption(option);
  setDocument(text);
  setFont(unshaped(GlyphFont::widgetFont(9)));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { noteChange(position, added); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    // The row left behind lets its shaped text go at its next layout.
    const QTextBlock now = textCursor().block();
    if (!kept_.isNull() && kept_.block() != now) kept_.block().layout()->setCacheEnabled(false);
    kept_ = QTextCursor(now);
    if (now.length() > kShortRow) now.layout()->setCacheEnabled(true);
  });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) emit edited();
    checkSize();
  });
}

RowLayout::Lay SourceEdit::wantsLayout(const QTextBlock& block) const {
  using Lay = RowLayout::Lay;
  if (block.length() <= kShortRow) return Lay::Whole;
  // The cursor's row: the box moves and shows its cursor by its line.
  if (block.contains(textCursor().position())) return Lay::Kept;
  // The first row: Page Up measures the top of the text from its line.
  if (!block.previous().isValid()) return Lay::Whole;
  // The last page's rows: the scroll bar's range is counted in their lines.
  const int shown = int(viewport()->height() / std::max<qreal>(rows_->lineHeight(), 1)) + 2;
  return block.blockNumber() >= document()->blockCount() - shown ? Lay::Whole : Lay::Measured;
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
  if (face_) {
    paintGlyphs(e->rect());
  } else {
    QPlainTextEdit::paintEvent(e);
    paintRowsNotLaidOut(e->rect());
  }
}

template <typename Show>
void SourceEdit::forEachShownLine(const QRect& area, Show&& show, bool laidOutToo) const {
  const QPointF offset = contentOffset();
  const qreal margin = document()->documentMargin();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF box = blockBoundingGeometry(block).translated(offset);
    if (box.top() > area.bottom()) break;
    if (!block.isVisible() || box.bottom() < area.top()) continue;
    const QTextLayout* layout = block.layout();
    const bool laidOut = layout->lineCount() > 0;
    if (laidOut && !laidOutToo) continue;
    ShownLine shown;
    shown.text = block.text();
    shown.blockStart = block.position();
    if (!laidOut) {
      // A row not laid out is one line of cells from the margin on.
      shown.top = box.top();
      shown.left = offset.x() + margin;
      shown.height = rows_->lineHeight();
      shown.advance = rows_->advance();
      shown.first = 0;
      shown.last = int(shown.text.size());
      shown.endsBlock = true;
      if (shown.advance > 0) show(shown);
      continue;
    }
    for (int l = 0; l < layout->lineCount(); ++l) {
      const QTextLine line = layout->lineAt(l);
      shown.top = box.top() + line.y();
      shown.left = offset.x() + line.x();
      shown.height = line.height();
      shown.advance = line.textLength() > 0 ? line.naturalTextWidth() / line.textLength() : rows_->advance();
      shown.first = line.textStart();
      shown.last = line.textStart() + line.textLength();
      shown.endsBlock = l == layout->lineCount() - 1;
      if (shown.advance > 0) show(shown);
    }
  }
}

void SourceEdit::paintRowsNotLaidOut(const QRect& area) {
  // The rows the box's own drawing left out, drawn as it draws the rest.
  QPainter p(viewport());
  p.setFont(document()->defaultFont());
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const QColor ink = palette().color(group, QPalette::Text);
  const QColor chosen = palette().color(group, QPalette::HighlightedText);
  const QBrush ground = palette().brush(group, QPalette::Highlight);
  const QTextCursor cursor = textCursor();
  const int selStart = cursor.selectionStart();
  const int selEnd = cursor.selectionEnd();
  const qreal ascent = rows_->ascent();
  forEachShownLine(area, [&](const ShownLine& line) {
    const int at0 = line.blockStart;
    const int last = line.last;
    const qreal advance = line.advance;
    const int from0 = std::clamp(int(std::floor((area.left() - line.left) / advance)) - 1, 0, last);
    const int end = std::clamp(int(std::ceil((area.right() + 1 - line.left) / advance)) + 1, 0, last);
    const bool breakChosen = at0 + last >= selStart && at0 + last < selEnd;
    const int groundFrom = std::max(from0, selStart - at0);
    const int groundTo = std::min(end, selEnd - at0) + (breakChosen ? 1 : 0);
    if (groundFrom < groundTo)
      p.fillRect(QRectF(line.left + groundFrom * advance, line.top, (groundTo - groundFrom) * advance, line.height),
                 ground);
    // Runs of one colour, each drawn from its first cell's place.
    int from = from0;
    while (from < end) {
      const bool selected = at0 + from >= selStart && at0 + from < selEnd;
      int to = from + 1;
      while (to < end && (at0 + to >= selStart && at0 + to < selEnd) == selected) ++to;
      p.setPen(selected ? chosen : ink);
      p.drawText(QPointF(line.left + from * advance, line.top + ascent), line.text.mid(from, to - from));
      from = to;
    }
  }, false);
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
  forEachShownLine(area, [&](const ShownLine& line) {
    const int at0 = line.blockStart;
    const int first = line.first, last = line.last;
    const qreal advance = line.advance, left = line.left, top = line.top;
    const int from0 = std::clamp(first + int(std::floor((area.left() - left) / advance)) - 1, first, last);
    const int end = std::clamp(first + int(std::ceil((area.right() + 1 - left) / advance)) + 1, first, last);
    // The selection's ground, one cell more for a selected line break.
    const bool breakChosen = line.endsBlock && isSelected(at0 + last);
    const int groundFrom = std::max(from0, selStart - at0);
    const int groundTo = std::min(end, selEnd - at0) + (breakChosen ? 1 : 0);
    if (groundFrom < groundTo)
      p.fillRect(QRectF(left + (groundFrom - first) * advance, top, (groundTo - groundFrom) * advance, line.height),
                 ground);
    codes.resize(std::size_t(std::max(0, end - from0)));
    for (int i = from0; i < end; ++i) {
      const std::int16_t code = table[line.text[i].unicode()];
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
  }, true);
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
  rows_->forgetWidths();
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
  rows_->forgetWidths();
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
  // The page keys move the view a page and the cursor with it, keeping its
  // column, row by row arithmetic: the box's own paging asks the line of
  // every row on the way, and a row not laid out answers by going over all
  // its text.
  struct Paging {
    QKeySequence::StandardKey key;
    int direction;
    QTextCursor::MoveMode mode;
  };
  static constexpr Paging kPaging[] = {
      {QKeySequence::MoveToNextPage, 1, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousPage, -1, QTextCursor::MoveAnchor},
      {QKeySequence::SelectNextPage, 1, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousPage, -1, QTextCursor::KeepAnchor},
  };
  for (const Paging& paging : kPaging)
    if (e->matches(paging.key)) {
      pageBy(paging.direction, paging.mode);
      return;
    }
  // Up and Down find the column by the next row's line, which the box lays
  // out only once the cursor is on it: the column is found again there.
  if (e->matches(QKeySequence::MoveToNextLine) || e->matches(QKeySequence::MoveToPreviousLine) ||
      e->matches(QKeySequence::SelectNextLine) || e->matches(QKeySequence::SelectPreviousLine)) {
    const bool select = e->matches(QKeySequence::SelectNextLine) || e->matches(QKeySequence::SelectPreviousLine);
    QPlainTextEdit::keyPressEvent(e);
    keepColumn(textCursor().verticalMovementX(), select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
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

void SourceEdit::keepColumn(int x, QTextCursor::MoveMode mode) {
  if (x < 0) return;
  QTextCursor c = textCursor();
  const QTextBlock block = c.block();
  rows_->layOut(block);
  const QTextLine line = block.layout()->lineForTextPosition(c.positionInBlock());
  if (!line.isValid()) return;
  const int at = block.position() + line.xToCursor(x);
  if (at == c.position()) return;
  c.setPosition(at, mode);
  c.setVerticalMovementX(x);
  setTextCursor(c);
  if (mode == QTextCursor::KeepAnchor && QGuiApplication::clipboard()->supportsSelection())
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

int SourceEdit::cursorX() const {
  const QTextCursor c = textCursor();
  if (c.verticalMovementX() >= 0) return c.verticalMovementX();
  const QTextBlock block = c.block();
  rows_->layOut(block);
  const QTextLine line = block.layout()->lineForTextPosition(c.positionInBlock());
  return line.isValid() ? qRound(line.cursorToX(c.positionInBlock())) : 0;
}

void SourceEdit::pageBy(int direction, QTextCursor::MoveMode mode) {
  QScrollBar* bar = verticalScrollBar();
  const int page = std::max(1, bar->pageStep());
  const int x = cursorX();
  const int top = bar->value();
  const int newTop = std::clamp(top + direction * page, bar->minimum(), bar->maximum());
  // Where the view cannot go further, the cursor still goes a page, to the
  // first or the last row at most.
  const int moved = newTop != top ? newTop - top : direction * page;
  QTextCursor c = textCursor();
  const int row = std::clamp(c.blockNumber() + moved, 0, document()->blockCount() - 1);
  bar->setValue(newTop);
  const QTextBlock block = document()->findBlockByNumber(row);
  rows_->layOut(block, RowLayout::Lay::Kept);
  const QTextLine line = block.layout()->lineForTextPosition(0);
  c.setPosition(block.position() + (line.isValid() ? line.xToCursor(x) : 0), mode);
  c.setVerticalMovementX(x);
  setTextCursor(c);
  if (mode == QTextCursor::KeepAnchor && QGuiApplication::clipboard()->supportsSelection())
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

bool SourceEdit::viewportEvent(QEvent* e) {
  // The pointer finds its place in its row's line: that row laid out first.
  std::optional<QPointF> at;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(e);
      if (e->type() != QEvent::MouseMove || mouse->buttons() != Qt::NoButton) at = mouse->position();
      break;
    }
    case QEvent::DragMove:
    case QEvent::Drop: at = static_cast<QDropEvent*>(e)->position(); break;
    case QEvent::ContextMenu: at = QPointF(static_cast<QContextMenuEvent*>(e)->pos()); break;
    default: break;
  }
  if (at) {
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const QRectF box = blockBoundingGeometry(block).translated(offset);
      if (box.bottom() >= at->y() || !block.next().isValid()) {
        rows_->layOut(block);
        break;
      }
    }
  }
  return QPlainTextEdit::viewportEvent(e);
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
