#pragma once
// File > Join Session...: the session's address, the name the others see,
// the group, and the password, or to watch without drawing. Behind a seam,
// so tests answer it as they answer the questions.
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

struct JoinAnswer {
  QString address;  // host[:port][/path]
  QString nick;
  QString group;
  QString password;
  bool watchOnly = false;
};

class JoinAsker {
 public:
  virtual ~JoinAsker() = default;
  // The answers as the user left them, offered filled in (never a
  // password), or none when cancelled.
  virtual std::optional<JoinAnswer> ask(QWidget* owner, const JoinAnswer& offered) = 0;
};

// What is wrong with an address as written, in words; "" when nothing.
using AddressCheck = std::function<QString(const QString&)>;

class JoinDialog : public QDialog {
  Q_OBJECT
 public:
  JoinDialog(const JoinAnswer& offered, AddressCheck check, QWidget* owner = nullptr);
  JoinAnswer answer() const;

 private:
  void check();

  QLineEdit* address_ = nullptr;
  QLineEdit* nick_ = nullptr;
  QLineEdit* group_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* watch_ = nullptr;
  QLabel* problem_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  AddressCheck addressCheck_;
};

// The real dialog, modal.
class DialogJoinAsker : public JoinAsker {
 public:
  explicit DialogJoinAsker(AddressCheck check) : check_(std::move(check)) {}
  std::optional<JoinAnswer> ask(QWidget* owner, const JoinAnswer& offered) override;

 private:
  AddressCheck check_;
};
