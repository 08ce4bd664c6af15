#include "roll/RollStack.h"

#include <utility>

RollStack::RollStack(QObject* parent) : QObject(parent) {}

CreditsRoll* RollStack::play(std::unique_ptr<CreditsRoll> roll, int frameLapse) {
  if (CreditsRoll* current = playing()) current->pause();
  roll->setParent(this);
  CreditsRoll* started = roll.release();
  rolls_.append(started);
  connect(started, &CreditsRoll::finished, this, [this, started] { ended(started); });
  started->start(frameLapse);
  return started;
}

void RollStack::cancelAll() {
  // The newest first, so no older roll resumes on the way.
  const QList<CreditsRoll*> rolls = std::exchange(rolls_, {});
  for (auto it = rolls.rbegin(); it != rolls.rend(); ++it) {
    disconnect(*it, nullptr, this, nullptr);
    (*it)->cancel();
    (*it)->deleteLater();
  }
}

void RollStack::ended(CreditsRoll* roll) {
  if (!rolls_.removeOne(roll)) return;
  // Its own signal is still being delivered.
  roll->deleteLater();
  if (CreditsRoll* current = playing()) current->resume();
}
