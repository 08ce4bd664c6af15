// The window's pages: moving between them, the Source text as a view of the
// picture, and the dimensions panel.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "document/Document.h"
#include "qtmodel/LimitsQt.h"
#include "qtmodel/TextForm.h"
#include "tools/ToolBox.h"
#include "widgets/PageTabs.h"
#include "widgets/Prompts.h"
#include "widgets/SourceEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <optional>

namespace {

// A count typed into a dimension box: a whole number from 1 to 32767, with
// surrounding spaces and a sign allowed.
std::optional<int> countOf(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  if (i == t.size()) return std::nullopt;
  qint64 value = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    // Past 32768 only the sign matters; stopping there keeps long runs from overflowing.
    value = std::min<qint64>(value * 10 + (c - u'0'), 32768);
  }
  if (negative) value = -value;
  if (value < 1 || value > 32767) return std::nullopt;
  return int(value);
}

// The picture a Source text makes, in the colours of the picture it was
// made from: the text itself holds characters only.
std::optional<CellGrid> colouredAs(std::optional<CellGrid> grid, const CellGrid& was) {
  if (grid) textform::keepColours(*grid, was);
  return grid;
}

}  // namespace

void MainWindow::connectPages() {
  connect(pages_, &PageTabs::pagePicked, this, &MainWindow::pagePicked);
  connect(sourceEdit_, &SourceEdit::edited, this, &MainWindow::sourceEdited);
  // Said as the text grows past the limit, not only when it is taken.
  connect(sourceEdit_, &SourceEdit::tooLarge, this, [this](qint64 rows, qint64 cols) {
    prompts().tell(this, limits::tooLargeMessage(std::max<qint64>(rows, 1), std::max<qint64>(cols, 1)));
  });
  connect(cancelDimensionsButton_, &QPushButton::clicked, this, &MainWindow::cancelDimensions);
  connect(setDimensionsButton_, &QPushButton::clicked, this, &MainWindow::setDimensions);
  connect(document_.get(), &Document::resized, this, &MainWindow::showDimensions);
  document_->setPendingPicture([this] { return colouredAs(sourceEdit_->picture(), document_->picture().grid()); }, [this] { return sourceEdit_->codes(); });
}

MainWindow::Page MainWindow::currentPage() const { return Page(pages_->currentPage()); }

void MainWindow::showPage(Page page) {
  // As a click on its tab: the strip raises pagePicked.
  pages_->tabBar()->setCurrentIndex(int(page));
}

void MainWindow::pagePicked(int previous) {
  const QString caption = pages_->caption(pages_->currentPage());
  // Edits are made on the Source page only, so they are pending only on the
  // way out of it, to whichever page. Only the user's own edits are worth
  // rebuilding from; a text the program filled in is never newer than the
  // canvas.
  const bool known = caption == QLatin1String("Editor") || caption == QLatin1String("About");
  if (known && sourceEdited_) {
    const Answer answer =
        prompts().ask(this, QStringLiteral("Update image with source?"), Choice::YesNoCancel, kProgramTitle);
    // Yes with a text refused as too large, Cancel, or a dismissed box:
    // back to the edits, which no other page would show. Setting the page
    // from here raises no pagePicked, so the Source page is not filled again.
    bool back = true;
    if (answer == Answer::Yes) {
      back = !takeSourceEdits();
    } else if (answer == Answer::No) {
      sourceEdited_ = false;
      document_->setPendingEdits(false);
      back = false;
    }
    if (back) {
      pages_->setCurrentPage(previous);
      return;
    }
  }
  if (caption == QLatin1String("Source")) {
    sourceEdited_ = false;
    document_->setPendingEdits(false);
    sourceEdit_->setPicture(document_->picture().grid());
  } else if (caption == QLatin1String("About")) {
    startAboutRoll();
  }
  if (currentPage() != Editor) toolBox_->leave();
  updateEditorKeys();
}

void MainWindow::sourceEdited() {
  sourceEdited_ = true;
  document_->setPendingEdits(true);
}

void MainWindow::refreshSource() {
  // The Source page shows the picture as it now is, unless it holds edits.
  if (currentPage() == Source && !sourceEdited_) sourceEdit_->setPicture(document_->picture().grid());
}

bool MainWindow::takeSourceEdits() {
  qint64 rows = 0, cols = 0;
  std::optional<CellGrid> grid = colouredAs(sourceEdit_->picture(&rows, &cols), document_->picture().grid());
  if (!grid) {
    prompts().tell(this, limits::tooLargeMessage(std::max<qint64>(rows, 1), std::max<qint64>(cols, 1)));
    return false;
  }
  document_->picture().setStepName(step_name::kSourceText);
  document_->picture().replace(std::move(*grid));
  sourceEdited_ = false;
  document_->setPendingEdits(false);
  return true;
}

void MainWindow::cancelDimensions() {
  rowsEdit_->setText(QString::number(document_->picture().rows()));
  columnsEdit_->setText(QString::number(document_->picture().cols()));
}

void MainWindow::setDimensions() {
  // The counts are checked before the question: a refusal asks nothing.
  struct Box {
    QLineEdit* edit;
    const char* name;
  };
  int counts[2] = {};
  const Box boxes[2] = {{rowsEdit_, "Rows"}, {columnsEdit_, "Columns"}};
  for (int k = 0; k < 2; ++k) {
    const QString text = boxes[k].edit->text();
    const std::optional<int> count = countOf(text);
    if (!count) {
      const QString what = text.trimmed().isEmpty()
                               ? QStringLiteral("The %1 box is empty.").arg(QLatin1String(boxes[k].name))
                               : QStringLiteral("The %1 box holds \"%2\".").arg(QLatin1String(boxes[k].name), text);
      prompts().tell(this, what + QStringLiteral(" It needs a whole number from 1 to 32767."));
      return;
    }
    counts[k] = *count;
  }
  if (!limits::fits(counts[0], counts[1])) {
    prompts().tell(this, limits::tooLargeMessage(counts[0], counts[1]));
    return;
  }
  const Answer answer = prompts().ask(this, QStringLiteral("Preserve image?"), Choice::YesNo, QString());
  if (answer != Answer::Yes && answer != Answer::No) return;
  document_->resize(counts[0], counts[1], answer == Answer::Yes);
  // Also when the size stayed: the boxes show it again.
  showDimensions();
}

void MainWindow::showDimensions() {
  rowsEdit_->setText(QString::number(document_->picture().rows()));
  columnsEdit_->setText(QString::number(document_->picture().cols()));
  canvasPane_->showFromTop();
}
