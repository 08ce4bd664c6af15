/*
 * Joins key lists without repeats, for shortcuts and for tooltip text, keeping the order in which
 * keys are first met.
 */
#include "widgets/Keys.h"

#include <QStringList>

QList<QKeySequence> keys::standard(QKeySequence::StandardKey key, const QList<QKeySequence>& extra) {
  // Where the platform has no binding, the first extra leads the list.
  QList<QKeySequence> all = QKeySequence::keyBindings(key);
  for (const QKeySequence& k : extra)
    if (!all.contains(k)) all.append(k);
  return all;
}

QString keys::tooltip(const QString& name, const QList<QKeySequence>& keys, const QList<QKeySequence>& extra) {
  QList<QKeySequence> shown;
  if (!keys.isEmpty()) shown.append(keys.first());
  for (const QKeySequence& k : extra)
    if (!shown.contains(k)) shown.append(k);
  // Without keys the name stands alone, with no empty brackets.
  if (shown.isEmpty()) return name;
  QStringList text;
  for (const QKeySequence& k : shown) text << k.toString(QKeySequence::NativeText);
  return QStringLiteral("%1 (%2)").arg(name, text.join(QStringLiteral(", ")));
}
