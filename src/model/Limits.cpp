/*
 * Words the refusal of a picture that is too large.
 */
#include "model/Limits.h"

#include <QLocale>
#include <QString>

QString limits::tooLargeMessage(std::int64_t rows, std::int64_t cols) {
  // A fixed locale groups the cell counts the same way on every machine: 200000 reads "200,000".
  // The row and column counts stay ungrouped.
  const QLocale c(QLocale::English, QLocale::UnitedStates);
  return QStringLiteral("A picture of %1 %2 by %3 %4 (%5 cells) is too large. "
                        "The largest allowed is %6 cells, with at most 32767 rows and 32767 columns.")
      .arg(rows)
      .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
      .arg(cols)
      .arg(cols == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
      .arg(c.toString(qint64(rows * cols)))
      .arg(c.toString(qint64(kMaxCells)));
}
