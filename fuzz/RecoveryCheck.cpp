/*
 * Decodes the bytes as a recovery copy, checks the grid or text it holds, then encodes and decodes
 * it once more to compare. Bytes that do not decode pass at once.
 */
#include "RecoveryCheck.h"

#include "document/Recovery.h"
#include "core/Limits.h"
#include "core/TextSize.h"

QString checkRecoveryCopy(const QByteArray& bytes) {
  const std::optional<RecoveredWork> work = Recovery::decode(bytes);
  if (!work) return QString();
  if (work->grid && (work->grid->rows() < 1 || work->grid->cols() < 1 ||
                     !limits::fits(work->grid->rows(), work->grid->cols())))
    return QStringLiteral("a picture of %1 by %2").arg(work->grid->rows()).arg(work->grid->cols());
  if (!work->picture()) {
    if (work->grid) return QStringLiteral("a grid that is no picture");
    // Work without a picture is accepted only when its text measures larger than the limits allow.
    const textform::Size size = textform::measure(work->text);
    if (limits::fits(size.rows, size.cols)) return QStringLiteral("a text that fits is no picture");
  }
  // Read once, the copy is what it says: written again, it reads the same.
  const QByteArray again = Recovery::encode(*work);
  const std::optional<RecoveredWork> back = Recovery::decode(again);
  if (!back) return QStringLiteral("its own copy is refused");
  // Compared with the first encoding, not with the input, which may hold the same work in other
  // bytes.
  if (Recovery::encode(*back) != again) return QStringLiteral("its own copy reads as other work");
  if (back->fileName != work->fileName) return QStringLiteral("the file name changed");
  if (back->fileFingerprint != work->fileFingerprint) return QStringLiteral("the fingerprint changed");
  if (back->picture() != work->picture()) return QStringLiteral("the picture changed");
  return QString();
}
