/*
 * Asks for the details of a session to join and allows Join only while they are usable. The
 * constructor fills the fields from offered and connects the edits that matter to check, which
 * sets the enabled fields, the problem text and the Join button together. DialogJoinAsker::ask
 * runs the dialog modally and reads answer once it was accepted.
 */
#include "widgets/JoinDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

JoinDialog::JoinDialog(const JoinAnswer& offered, AddressCheck addressCheck, QWidget* owner)
    : QDialog(owner), addressCheck_(std::move(addressCheck)) {
  setObjectName(QStringLiteral("joinDialog"));
  setWindowTitle(QStringLiteral("Join Session"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto edit = [this](const char* name, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  address_ = edit("joinAddress", offered.address);
  address_->setPlaceholderText(QStringLiteral("host[:port][/path], port 8000 by default"));
  nick_ = edit("joinNick", offered.nick);
  group_ = edit("joinGroup", offered.group);
  // Starts empty whatever offered.password holds.
  password_ = edit("joinPassword", QString());
  password_->setEchoMode(QLineEdit::Password);
  watch_ = new QCheckBox(QStringLiteral("&Watch only (no name, no drawing)"), this);
  watch_->setObjectName(QStringLiteral("joinWatchOnly"));
  watch_->setChecked(offered.watchOnly);
  form->addRow(QStringLiteral("&Address:"), address_);
  form->addRow(QStringLiteral("&Nickname:"), nick_);
  form->addRow(QStringLiteral("&Group:"), group_);
  form->addRow(QStringLiteral("&Password:"), password_);
  form->addRow(QString(), watch_);
  layout->addLayout(form);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("joinProblem"));
  problem_->setWordWrap(true);
  layout->addWidget(problem_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Join"));
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Group and password are not connected, as check reads neither.
  for (QLineEdit* e : {address_, nick_}) connect(e, &QLineEdit::textChanged, this, &JoinDialog::check);
  connect(watch_, &QCheckBox::toggled, this, &JoinDialog::check);
  // The initial texts were set before the connections, so no signal has run check yet. It needs
  // problem_ and buttons_ to exist already.
  check();
  // Comes after check, which hides an empty problem label and so keeps it out of the size hint.
  resize(380, sizeHint().height());
}

void JoinDialog::check() {
  nick_->setEnabled(!watch_->isChecked());
  group_->setEnabled(!watch_->isChecked());
  QString problem;
  // An empty address shows no complaint but still disables Join below. An empty addressCheck_
  // accepts any address.
  if (!address_->text().trimmed().isEmpty() && addressCheck_) problem = addressCheck_(address_->text());
  // The address problem goes first; the missing nickname is mentioned once the address passes.
  if (problem.isEmpty() && !watch_->isChecked() && nick_->text().trimmed().isEmpty() &&
      !address_->text().trimmed().isEmpty())
    problem = QStringLiteral("A nickname names you to the others; watch only to join without one.");
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  buttons_->button(QDialogButtonBox::Ok)
      ->setEnabled(problem.isEmpty() && !address_->text().trimmed().isEmpty());
}

// Names and address are trimmed, but the password is kept as typed, since blanks may belong to it.
// Nickname and group are returned even when watching, because disabling a field does not clear it.
JoinAnswer JoinDialog::answer() const {
  return {address_->text().trimmed(), nick_->text().trimmed(), group_->text().trimmed(), password_->text(),
          watch_->isChecked()};
}

std::optional<JoinAnswer> DialogJoinAsker::ask(QWidget* owner, const JoinAnswer& offered) {
  // check_ is copied into the dialog, so the asker can be used again.
  JoinDialog dialog(offered, check_, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.answer();
}
