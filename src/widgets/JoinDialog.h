#pragma once
// File > Join Session...: the session's address, the name the others see,
// the group, and the password, or to watch without drawing. Behind a seam,
// so tests answer it as they answer the questions.
#include <QDialog>
#include <QString>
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

class JoinDialog : public QDialog {
  Q_OBJECT
 public:
  explicit JoinDialog(const JoinAnswer& offered, QWidget* owner = nullptr);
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
};

// The real dialog, modal.
class DialogJoinAsker : public JoinAsker {
 public:
  std::optional<JoinAnswer> ask(QWidget* owner, const JoinAnswer& offered) override;
  static DialogJoinAsker& shared();
};
