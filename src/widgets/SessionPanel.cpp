/*
 * Shows a session's state, people and chat, and passes on what the user types. Callers push data
 * in through the setters; the one thing going out is the said signal. A typed line is not added to
 * the chat here, so it appears only once addChat is called with it.
 */
#include "widgets/SessionPanel.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

SessionPanel::SessionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sessionPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  state_ = new QLabel(QStringLiteral("Not in a session"), this);
  state_->setObjectName(QStringLiteral("sessionState"));
  state_->setWordWrap(true);
  people_ = new QListWidget(this);
  people_->setObjectName(QStringLiteral("sessionPeople"));
  people_->setSelectionMode(QAbstractItemView::NoSelection);
  people_->setFocusPolicy(Qt::NoFocus);
  chat_ = new QPlainTextEdit(this);
  chat_->setObjectName(QStringLiteral("sessionChat"));
  chat_->setReadOnly(true);
  line_ = new QLineEdit(this);
  line_->setObjectName(QStringLiteral("sessionChatLine"));
  line_->setPlaceholderText(QStringLiteral("Say something, then Enter"));
  layout->addWidget(state_);
  layout->addWidget(people_, 1);
  layout->addWidget(chat_, 2);
  layout->addWidget(line_);
  connect(line_, &QLineEdit::returnPressed, this, [this] {
    // A line of nothing but spaces is dropped and stays in the box. The text is copied before the
    // clearing, so said still carries it.
    const QString text = line_->text().trimmed();
    if (text.isEmpty()) return;
    line_->clear();
    emit said(text);
  });
  // Matches the opening "Not in a session" label.
  setChatEnabled(false);
}

void SessionPanel::setState(const QString& text) { state_->setText(text); }

QString SessionPanel::state() const { return state_->text(); }

// Rebuilds the whole list on each call; clear() deletes the old items, which the list owns.
void SessionPanel::setPeople(const std::vector<Person>& people) {
  people_->clear();
  for (const Person& p : people) {
    const QString name = p.name.isEmpty() ? QStringLiteral("(watching)") : p.name;
    // One arg() call fills all three places at once, so a "%3" inside a name stays as it is. Ann,
    // self and idle, reads "Ann (you) — idle".
    auto* item = new QListWidgetItem(QStringLiteral("%1%2 \u2014 %3").arg(name, p.self ? QStringLiteral(" (you)") : QString(), p.status),
                                     people_);
    // A default QColor is invalid, and such a person gets no swatch.
    if (p.colour.isValid()) {
      QPixmap swatch(10, 10);
      swatch.fill(p.colour);
      item->setIcon(QIcon(swatch));
    }
    if (p.self) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
  }
}

void SessionPanel::addChat(const QString& name, const QString& text) {
  chat_->appendPlainText(QStringLiteral("%1: %2").arg(name.isEmpty() ? QStringLiteral("?") : name, text));
  // Brings the newest line into view, even if the user had scrolled back.
  chat_->verticalScrollBar()->setValue(chat_->verticalScrollBar()->maximum());
}

void SessionPanel::clearChat() { chat_->clear(); }

void SessionPanel::setChatEnabled(bool on) { line_->setEnabled(on); }
