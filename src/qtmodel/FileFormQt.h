#pragma once
// The forms of a picture's file as the window names them, and the Qt forms
// of the reading and writing in core/FileForm.h.
#include "core/FileForm.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fileform {

QByteArray lineEnd(Form form);
// "UTF-8, LF": for the window's readout.
QString shortName(Form form);
// "UTF-8 text with LF line ends": for questions and file type filters.
QString description(Form form);

// guess.
Form guess(QByteArrayView bytes);

// readBytes.
Read fromFile(QByteArrayView bytes, Form form);
// fileBytes.
QByteArray toFile(const CellGrid& grid, Form form);
// unheldText.
QString unheldMessage(Unheld unheld, Form form);
// readText.
QString readMessage(const Read& read);

}  // namespace fileform
