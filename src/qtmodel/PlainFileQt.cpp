/*
 * Wraps the core's piecewise file reader for Qt callers, gathering its pieces in one QByteArray
 * and turning its failure and reason into Qt types.
 */
#include "qtmodel/PlainFileQt.h"

#include "core/PlainFile.h"
#include "core/LargePages.h"

#include <QFile>

namespace picturefile {

QString tooLong(qint64 size, qint64 maxBytes) { return QString::fromStdString(plainfile::tooLong(size, maxBytes)); }

Bytes read(const QString& path, qint64 maxBytes) {
  // Straight into the one array the window keeps, a piece at a time.
  Bytes out;
  const plainfile::Pieces in = plainfile::stream(
      QFile::encodeName(path).constData(), maxBytes, [&out](std::int64_t size) {
        out.bytes.reserve(qsizetype(size));
        largepages::advise(out.bytes.constData(), std::size_t(size));
      },
      [&out](std::string_view piece) { out.bytes.append(piece.data(), qsizetype(piece.size())); });
  out.failure = Bytes::Failure(int(in.failure));
  out.why = QString::fromStdString(in.why);
  // A failed read may already have appended some pieces; dropping them keeps a failed result from
  // carrying part of a file.
  if (out.failure != Bytes::Failure::None) out.bytes = QByteArray();
  return out;
}

}  // namespace picturefile
