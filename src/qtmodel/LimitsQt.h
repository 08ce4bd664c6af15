#pragma once
// The window's form of core/Limits.h: its messages as QStrings.
#include "core/Limits.h"

#include <QString>

namespace limits {

// tooLargeText, as a QString.
QString tooLargeMessage(std::int64_t rows, std::int64_t cols);

}  // namespace limits
