#pragma once
// The rolls started on one display. The newest plays; starting a roll
// pauses the one playing, which resumes at its row once the newer has ended.
#include "roll/CreditsRoll.h"

#include <QList>
#include <QObject>
#include <memory>

class RollStack : public QObject {
  Q_OBJECT
 public:
  explicit RollStack(QObject* parent = nullptr);

  // Takes the roll and starts it (CreditsRoll::start). The pointer stays
  // good until the roll has ended and control is back in the event loop.
  CreditsRoll* play(std::unique_ptr<CreditsRoll> roll, int frameLapse);
  // Ends every roll; the display keeps the frame it shows.
  void cancelAll();

  // The roll playing, or nullptr.
  CreditsRoll* playing() const { return rolls_.isEmpty() ? nullptr : rolls_.last(); }
  // The rolls started and not ended, the paused ones first, oldest first.
  const QList<CreditsRoll*>& rolls() const { return rolls_; }

 private:
  void ended(CreditsRoll* roll);

  QList<CreditsRoll*> rolls_;  // children of this stack
};
