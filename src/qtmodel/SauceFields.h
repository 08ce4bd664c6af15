#pragma once
// The fields of a SAUCE record as the Properties dialog edits them, in
// Unicode, and their check against the record: each must be code page 437
// and fit its field.
#include "core/Sauce.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sauce {

struct Fields {
  bool present = false;  // the picture has a record (or is to have one)
  QString title, author, group, date;
  QStringList comments;
  // Shown, not edited: the record's type and font, and the width and rows
  // a save gives it (the picture's; 0 where its type gives none).
  QString type, font;
  int width = 0, rows = 0;
  bool operator==(const Fields&) const = default;
};

// A record's fields, for a picture of width by rows; none present for
// none, and what a record made for it would give.
Fields fieldsOf(const Record* record, int width, int rows);

// What is wrong with the fields, as a sentence ("The title takes at most
// 35 characters; it has 40."); empty when they fit a record.
QString problemWith(const Fields& fields);

// The record the fields make: base with its fields replaced (every other
// byte as it was), or one made on today (CCYYMMDD) with the fields' width
// and rows when there is no base; none when fields.present is false or the
// fields do not fit.
std::optional<Record> recordOf(const Fields& fields, const Record* base, const QString& today);

}  // namespace sauce
