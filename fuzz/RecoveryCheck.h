#pragma once
// What must hold of any bytes read as a recovery copy: they are refused, or
// read as work that is written back as the same copy, whose picture is
// within the limits, and that lacks a picture only for a Source text too
// large for one (which the restore then says).
#include <QByteArray>
#include <QString>

// Empty when it holds; else what failed.
QString checkRecoveryCopy(const QByteArray& bytes);
