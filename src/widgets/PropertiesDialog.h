#pragma once
// File > Properties: the SAUCE record's title, author, group, date and
// comments, and whether the file has a record at all; its type, font, and
// the width and rows a save gives it, shown. Behind a seam, so
// tests answer it as they answer the questions.
#include "qtmodel/SauceFields.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class PropertiesEditor {
 public:
  virtual ~PropertiesEditor() = default;
  // The fields as the user left them, or none when cancelled.
  virtual std::optional<sauce::Fields> edit(QWidget* owner, const sauce::Fields& current) = 0;
};

class PropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  PropertiesDialog(const sauce::Fields& fields, QWidget* owner = nullptr);
  sauce::Fields fields() const;

 private:
  void check();

  QCheckBox* present_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* author_ = nullptr;
  QLineEdit* group_ = nullptr;
  QLineEdit* date_ = nullptr;
  QPlainTextEdit* comments_ = nullptr;
  sauce::Fields shown_;  // what the dialog shows and does not edit
  QLabel* problem_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

// The real dialog, modal.
class DialogPropertiesEditor : public PropertiesEditor {
 public:
  std::optional<sauce::Fields> edit(QWidget* owner, const sauce::Fields& current) override;
  static DialogPropertiesEditor& shared();
};
