/*
 * Hands the core's size message to Qt as UTF-8.
 */
#include "qtmodel/LimitsQt.h"

#include <QString>

QString limits::tooLargeMessage(std::int64_t rows, std::int64_t cols) {
  return QString::fromStdString(tooLargeText(rows, cols));
}
