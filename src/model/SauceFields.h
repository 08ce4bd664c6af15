#pragma once
// The fields of a SAUCE record as the Properties dialog edits them, in
// Unicode, and their check against the record: each must be code page 437
// and fit its field.
#include "model/Sauce.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sauce {

struct Fields {
  bool present = false;  // the picture has a record (or is to have one)
  QString title, author, group, date;
  QStringList comments;
  bool operator==(const Fields&) const = default;
};

// A record's fields; none present for none.
Fields fieldsOf(const Record* record);

// What is wrong with the fields, as a sentence ("The title takes at most
// 35 characters; it has 40."); empty when they fit a record.
QString problemWith(const Fields& fields);

// The record the fields make: base with its fields replaced (every other
// byte as it was), or one made on today (CCYYMMDD) when there is no base;
// none when fields.present is false or the fields do not fit.
std::optional<Record> recordOf(const Fields& fields, const Record* base, const QString& today);

}  // namespace sauce
