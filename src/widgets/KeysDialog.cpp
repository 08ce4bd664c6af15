/*
 * Shows commands and their keys in a two-column tree under bold section headings. The constructor
 * builds the empty list and its Close button; setRows() then replaces the contents and may be
 * called again.
 */
#include "widgets/KeysDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

KeysDialog::KeysDialog(QWidget* parent) : QDialog(parent), list_(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("Keys - Glyphmill"));
  list_->setObjectName(QStringLiteral("keysList"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so a click arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(460, 560);
}

void KeysDialog::setRows(const QList<Row>& rows) {
  rows_ = rows;
  list_->clear();
  QTreeWidgetItem* section = nullptr;
  for (const Row& r : rows) {
    // Only neighbouring rows are grouped: a section name that comes back after another one gets a
    // second heading.
    if (!section || section->text(0) != r.section) {
      section = new QTreeWidgetItem(list_, {r.section});
      QFont bold = section->font(0);
      bold.setBold(true);
      section->setFont(0, bold);
      section->setFirstColumnSpanned(true);
      section->setExpanded(true);
    }
    new QTreeWidgetItem(section, {r.command, r.keys});
  }
  list_->expandAll();
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}
