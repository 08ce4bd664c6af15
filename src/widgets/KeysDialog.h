#pragma once
// The list of every key: a window of its own beside the main one, left
// open while the user tries the keys.
#include <QDialog>
#include <QList>
#include <QString>

class QTreeWidget;

class KeysDialog : public QDialog {
 public:
  struct Row {
    QString section;  // the menu, or what the keys act on
    QString command;
    QString keys;
  };
  explicit KeysDialog(QWidget* parent);
  void setRows(const QList<Row>& rows);
  const QList<Row>& rows() const { return rows_; }

 private:
  QTreeWidget* list_;
  QList<Row> rows_;
};
