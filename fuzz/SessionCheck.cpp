/*
 * Runs one frame through the session reader and returns the first rule it breaks, or "" when none
 * is found. A cell message is range-checked, then written and read back. A message with a document
 * goes on through size, picture and rewriting, each step relying on the ones before it.
 */
#include "SessionCheck.h"

#include "core/Limits.h"
#include "session/Protocol.h"
#include "session/SessionDoc.h"

#include <algorithm>

std::string checkSessionFrame(std::string_view frame) {
  const session::Read r = session::read(QByteArrayView(frame.data(), qsizetype(frame.size())));
  // A refused frame is a valid outcome, so it passes.
  if (!r.message) return "";
  if (!r.problem.isEmpty()) return "a message read with a problem";
  const session::Message& m = *r.message;
  if (m.type == session::Type::Draw && (m.block.fg > 15 || m.block.bg > 15 || m.x < 0 || m.y < 0))
    return "a cell out of its ranges";
  if (m.type == session::Type::CanvasSize && (m.columns < 1 || m.rows < 1 || !limits::fits(m.rows, m.columns)))
    return "a size beyond the limits";
  if (m.type == session::Type::Draw) {
    // The cell as this program would pass it on reads back as it came.
    const session::Read echo = session::read(session::write::draw(std::max(m.id, 0), m.x, m.y, m.block));
    // The id is not compared, since a negative one was written as 0.
    if (!echo.message || echo.message->block != m.block || echo.message->x != m.x || echo.message->y != m.y)
      return "a cell written does not read back";
  }
  if (!m.doc) return "";
  const session::Doc& doc = *m.doc;
  // Widened before multiplying, so the product cannot overflow int; 2 rows of 3 columns need
  // exactly 6 cells.
  if (!limits::fits(doc.rows, doc.columns) || doc.cells.size() != std::size_t(doc.rows) * std::size_t(doc.columns))
    return "a document beyond the limits or not of its cells";
  QString why;
  const std::optional<session::DocPicture> p = session::toPicture(doc, &why);
  if (!p) return "a document read that makes no picture: " + why.toStdString();
  if (p->grid.rows() != doc.rows || p->grid.cols() != doc.columns || !p->grid.coloured())
    return "the picture is not the document's size";
  // The sizes agree by now, so each index into the cells is also one into the grid.
  for (std::size_t i = 0; i < doc.cells.size(); ++i)
    if (session::blockOf(p->grid.atIndex(i), p->grid.attributeAtIndex(i)) != doc.cells[i])
      return "a cell of the picture is not the document's";
  const session::Read again = session::read(session::write::connected(m.id, doc));
  if (!again.message || !again.message->doc) return "the document written does not read back";
  if (again.message->doc->cells != doc.cells || again.message->doc->palette != doc.palette ||
      again.message->doc->sauce != doc.sauce)
    return "the document written reads back otherwise";
  return "";
}
