#pragma once
// The Session panel: the state of the connection, who is there with what
// they are doing, and the chat (what was said since the join, and a line
// to say something). It shows what it is given and tells what is typed.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class SessionPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SessionPanel(QWidget* parent = nullptr);

  struct Person {
    QString name;
    QString status;  // "active", "idle", "away", "joining", "leaving", "watching"
    bool self = false;
    QColor colour;  // their marks' on the canvas; none for the user
  };
  // A line on the connection: "Not in a session", "Joined …", "Dropped …".
  void setState(const QString& text);
  QString state() const;
  void setPeople(const std::vector<Person>& people);
  // A said line; the chat keeps every one from the join on.
  void addChat(const QString& name, const QString& text);
  void clearChat();
  // Off while no one can be told: not joined, or only watching.
  void setChatEnabled(bool on);

 signals:
  void said(const QString& text);

 private:
  QLabel* state_ = nullptr;
  QListWidget* people_ = nullptr;
  QPlainTextEdit* chat_ = nullptr;
  QLineEdit* line_ = nullptr;
};
