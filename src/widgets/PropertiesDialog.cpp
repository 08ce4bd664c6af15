/*
 * Shows a SAUCE record in a form and gives back an edited copy of it. A change to an input leads
 * to check(), which gathers the form through fields(), asks sauce::problemWith about the result,
 * shows the answer and lets OK be pressed only when it is empty. Fields without an input ride
 * along in shown_. DialogPropertiesEditor runs the dialog modally and turns its outcome into
 * fields or none.
 */
#include "widgets/PropertiesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* shownLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

PropertiesDialog::PropertiesDialog(const sauce::Fields& fields, QWidget* owner) : QDialog(owner), shown_(fields) {
  setWindowTitle(QStringLiteral("Properties"));
  present_ = new QCheckBox(QStringLiteral("The file has a SAUCE &record"), this);
  present_->setObjectName(QStringLiteral("recordBox"));
  title_ = new QLineEdit(fields.title, this);
  author_ = new QLineEdit(fields.author, this);
  group_ = new QLineEdit(fields.group, this);
  date_ = new QLineEdit(fields.date, this);
  date_->setPlaceholderText(QStringLiteral("CCYYMMDD"));
  // One entry per line, not wrapped, so each line seen is one entry; fields() splits at the same
  // character.
  comments_ = new QPlainTextEdit(fields.comments.join(u'\n'), this);
  comments_->setLineWrapMode(QPlainTextEdit::NoWrap);
  title_->setObjectName(QStringLiteral("titleEdit"));
  author_->setObjectName(QStringLiteral("authorEdit"));
  group_->setObjectName(QStringLiteral("groupEdit"));
  date_->setObjectName(QStringLiteral("dateEdit"));
  comments_->setObjectName(QStringLiteral("commentsEdit"));
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("problemLabel"));
  problem_->setWordWrap(true);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Title:"), title_);
  form->addRow(QStringLiteral("&Author:"), author_);
  form->addRow(QStringLiteral("&Group:"), group_);
  form->addRow(QStringLiteral("&Date:"), date_);
  form->addRow(QStringLiteral("&Comments:"), comments_);
  const QString notGiven = QStringLiteral("not given by this type");
  form->addRow(QStringLiteral("Type:"), shownLabel(fields.type, "typeLabel", this));
  // A width of 0 or less counts as none: 80 reads "80 columns, the picture's", 0 reads "not given
  // by this type".
  form->addRow(QStringLiteral("Width:"),
               shownLabel(fields.width > 0 ? QStringLiteral("%1 columns, the picture's").arg(fields.width) : notGiven,
                          "widthLabel", this));
  form->addRow(QStringLiteral("Rows:"),
               shownLabel(fields.rows > 0 ? QStringLiteral("%1, the picture's").arg(fields.rows) : notGiven,
                          "rowsLabel", this));
  form->addRow(QStringLiteral("Font:"),
               shownLabel(fields.font.isEmpty() ? QStringLiteral("none given") : fields.font, "fontLabel", this));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(present_);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons_);

  // Connected only now that the widgets exist: check() reads the inputs and writes to problem_ and
  // buttons_.
  for (QLineEdit* e : {title_, author_, group_, date_})
    connect(e, &QLineEdit::textChanged, this, &PropertiesDialog::check);
  connect(comments_, &QPlainTextEdit::textChanged, this, &PropertiesDialog::check);
  connect(present_, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{title_, author_, group_, date_, comments_}) w->setEnabled(on);
    check();
  });
  // A new box is unchecked and toggled fires only on a change, so for a file without a record the
  // handler above does not run; the lines below set the inputs and OK in both cases.
  present_->setChecked(fields.present);
  for (QWidget* w : std::initializer_list<QWidget*>{title_, author_, group_, date_, comments_})
    w->setEnabled(fields.present);
  check();
}

// Starts from the copy taken at construction, so type, font, width and rows keep their values. The
// texts are filled in even when the record box is off; present tells the two apart.
sauce::Fields PropertiesDialog::fields() const {
  sauce::Fields f = shown_;
  f.present = present_->isChecked();
  f.title = title_->text();
  f.author = author_->text();
  f.group = group_->text();
  f.date = date_->text();
  const QString comments = comments_->toPlainText();
  // Splitting an empty text would give one empty entry, so that case gives an empty list. A
  // trailing break still counts: "a" and a break make two entries.
  f.comments = comments.isEmpty() ? QStringList() : comments.split(u'\n');
  return f;
}

void PropertiesDialog::check() {
  const QString problem = sauce::problemWith(fields());
  problem_->setText(problem);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

std::optional<sauce::Fields> DialogPropertiesEditor::edit(QWidget* owner, const sauce::Fields& current) {
  PropertiesDialog dialog(current, owner);
  // exec() blocks until the dialog closes; its widgets still live when the fields are read.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.fields();
}

DialogPropertiesEditor& DialogPropertiesEditor::shared() {
  static DialogPropertiesEditor editor;
  return editor;
}
