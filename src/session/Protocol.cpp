/*
 * Turns the server's JSON frames into Message values and builds the frames that go out. read
 * parses with simdjson, checks types and ranges, and returns a message, a problem in words, or
 * neither for kinds it passes over. The write functions use Qt's JSON classes, and give an empty
 * frame where the user's id is negative. The cells of a document travel as runs, written by runs
 * and read by expand, so the two must keep to the same format.
 */
#include "session/Protocol.h"

#include "core/Limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

#include <cmath>

namespace session {

namespace {

using simdjson::dom::element;

// A whole number within [lo, hi]; JSON may write one as 5 or 5.0.
std::optional<qint64> integer(simdjson::simdjson_result<element> v, qint64 lo, qint64 hi) {
  if (v.error()) return std::nullopt;
  const element e = v.value_unsafe();
  qint64 n = 0;
  if (e.is_int64()) {
    n = qint64(e.get_int64().value_unsafe());
  } else if (e.is_double()) {
    const double d = e.get_double().value_unsafe();
    // The range is tested while the value is still a double, since converting one too large for
    // qint64 is undefined. 5.0 gives 5; 5.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi)) return std::nullopt;
    n = qint64(d);
  } else {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

// Text where the server keeps text; anything else (absent, null) as empty.
QString text(simdjson::simdjson_result<element> v) {
  std::string_view s;
  // get returns an error code, so a true result means failure, here and in the tests below.
  if (v.get(s)) return {};
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool isString(simdjson::simdjson_result<element> v) { return !v.error() && v.value_unsafe().is_string(); }
bool isBool(simdjson::simdjson_result<element> v) { return !v.error() && v.value_unsafe().is_bool(); }
// A missing value or one that is not a boolean counts as false; callers that must tell these apart
// ask isBool first.
bool truth(simdjson::simdjson_result<element> v) {
  bool b = false;
  return !v.get(b) && b;
}

// Small enough that an accepted id fits an int.
constexpr qint64 kMaxId = 1 << 30;
constexpr qint64 kMaxCoordinate = limits::kMaxCount;

std::optional<Block> blockOf(simdjson::simdjson_result<element> v) {
  simdjson::dom::object o;
  if (v.get(o)) return std::nullopt;
  // The ranges also make the narrowing to 8 bits below lossless. One bad or missing field refuses
  // the whole block.
  const auto code = integer(o["code"], 0, 255);
  const auto fg = integer(o["fg"], 0, 15);
  const auto bg = integer(o["bg"], 0, 15);
  if (!code || !fg || !bg) return std::nullopt;
  return Block{std::uint8_t(*code), std::uint8_t(*fg), std::uint8_t(*bg)};
}

Status statusOf(simdjson::simdjson_result<element> v) {
  // An absent or unknown status falls back to Active instead of failing the message around it.
  return Status(integer(v, 0, 3).value_or(qint64(Status::Active)));
}

// Runs of [value, repeats], each repeats + 1 cells, into one field of the
// cells; false when a run is not one, its value not in [0, hi], or the runs
// do not make exactly the cells.
template <typename Put>
bool expand(simdjson::simdjson_result<element> v, qint64 hi, std::size_t count, Put put) {
  simdjson::dom::array runs;
  if (v.get(runs)) return false;
  std::size_t at = 0;
  for (element r : runs) {
    simdjson::dom::array pair;
    if (r.get(pair) || pair.size() != 2) return false;
    const auto value = integer(pair.at(0), 0, hi);
    const auto repeats = integer(pair.at(1), 0, qint64(count));
    // at never passes count, so the subtraction cannot wrap and put is never called beyond the
    // cells. With 6 cells, [65,3] fills 4 and leaves 2; then [32,1] fits exactly, while [32,2]
    // needs 3 and is refused.
    if (!value || !repeats || std::size_t(*repeats) + 1 > count - at) return false;
    for (std::size_t k = 0; k <= std::size_t(*repeats); ++k) put(at++, std::uint8_t(*value));
  }
  // Runs that stop short fail as well, so no cell is left at its default unnoticed.
  return at == count;
}

std::optional<Doc> docOf(simdjson::simdjson_result<element> v, QString& problem) {
  simdjson::dom::object o;
  if (v.get(o)) {
    problem = QStringLiteral("The session's document is not one.");
    return std::nullopt;
  }
  const auto columns = integer(o["columns"], 1, 1 << 30);
  const auto rows = integer(o["rows"], 1, 1 << 30);
  if (!columns || !rows) {
    problem = QStringLiteral("The session's document has no size.");
    return std::nullopt;
  }
  // Tested before the cells are allocated, so a huge size in a small frame costs no memory.
  if (!limits::fits(*rows, *columns)) {
    problem = QString::fromStdString(limits::tooLargeText(*rows, *columns));
    return std::nullopt;
  }
  Doc d;
  d.columns = int(*columns);
  d.rows = int(*rows);
  d.sauce.title = text(o["title"]);
  d.sauce.author = text(o["author"]);
  d.sauce.group = text(o["group"]);
  d.sauce.comments = text(o["comments"]);
  d.date = text(o["date"]);
  d.fontName = text(o["font_name"]);
  d.ice = truth(o["ice_colors"]);
  d.nineColumns = truth(o["use_9px_font"]);
  // The default when the document has no palette. Levels are held from 0 to 63, so each 8-bit
  // level loses its two low bits: 255 becomes 63.
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t k = 0; k < 3; ++k) d.palette[i][k] = std::uint8_t(colour::kVgaPalette[i][k] >> 2);
  if (simdjson::dom::array colours; !o["palette"].get(colours)) {
    // A palette that is there must be complete; it is not filled up from the default.
    if (colours.size() != 16) {
      problem = QStringLiteral("The session's palette has %1 colours, not 16.").arg(colours.size());
      return std::nullopt;
    }
    std::size_t i = 0;
    for (element c : colours) {
      const char* names[] = {"r", "g", "b"};
      for (std::size_t k = 0; k < 3; ++k) {
        const auto level = integer(c[names[k]], 0, 63);
        if (!level) {
          problem = QStringLiteral("The session's palette has a colour that is not one.");
          return std::nullopt;
        }
        d.palette[i][k] = std::uint8_t(*level);
      }
      ++i;
    }
  }
  // A missing field needs no test here: simdjson carries the error through the lookups below, and
  // expand then returns false.
  const auto data = o["compressed_data"];
  const std::size_t count = std::size_t(*rows) * std::size_t(*columns);
  d.cells.resize(count);
  // Characters, foregrounds and backgrounds come as three separate lists of runs, each of which
  // must cover every cell. On failure the partly filled document is dropped.
  if (!expand(data["code"], 255, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].code = x; }) ||
      !expand(data["fg"], 15, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].fg = x; }) ||
      !expand(data["bg"], 15, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].bg = x; })) {
    problem = QStringLiteral("The session's document does not hold its %1 by %2 cells.").arg(d.columns).arg(d.rows);
    return std::nullopt;
  }
  return d;
}

Read refusedFrame(const QString& why) { return Read{std::nullopt, why}; }

}  // namespace

Read read(QByteArrayView frame) {
  // One parser kept, so its buffers serve every frame of the session.
  thread_local simdjson::dom::parser parser;
  // The elements point into the parser's own memory, which the next parse reuses, so whatever the
  // message keeps is copied out of them.
  simdjson::dom::object o;
  if (parser.parse(frame.data(), std::size_t(frame.size())).get(o))
    return refusedFrame(QStringLiteral("The server sent a message that is not JSON."));
  const auto type = integer(o["type"], 0, 1 << 30);
  if (!type) return refusedFrame(QStringLiteral("The server sent a message of no type."));
  // An empty Read has neither message nor problem, and Client::onText passes over it in silence.
  if (*type >= qint64(Type::PasteAsSelection)) return {};
  Message m;
  m.type = Type(*type);
  simdjson::dom::object data;
  if (o["data"].get(data)) {
    // A refusal needs none; every other message its data.
    if (m.type == Type::Refused) return Read{std::move(m), {}};
    return refusedFrame(QStringLiteral("The server sent a message whose data is not an object."));
  }
  // A missing or bad id becomes -1, and each type below decides whether it can do without one.
  m.id = int(integer(data["id"], 0, kMaxId).value_or(-1));
  const auto bad = [&](const char* what) {
    return refusedFrame(QStringLiteral("The server sent %1 that is not one.").arg(QLatin1String(what)));
  };
  // Sets x and y only when both are valid, so a refused place leaves the message untouched.
  const auto point = [&]() {
    const auto x = integer(data["x"], 0, kMaxCoordinate);
    const auto y = integer(data["y"], 0, kMaxCoordinate);
    if (!x || !y) return false;
    m.x = int(*x);
    m.y = int(*y);
    return true;
  };
  switch (m.type) {
    case Type::Connected: {
      if (m.id < 0) return bad("a welcome");
      // Only a missing doc is let through, leaving m.doc null for Client::handle to report. One
      // that is there but unreadable, a JSON null included, refuses the frame with its reason.
      if (const auto doc = data["doc"]; doc.error() != simdjson::NO_SUCH_FIELD) {
        QString problem;
        std::optional<Doc> d = docOf(doc, problem);
        if (!d) return refusedFrame(problem);
        m.doc = std::make_shared<const Doc>(std::move(*d));
      }
      if (simdjson::dom::array users; !data["users"].get(users))
        for (element u : users) {
          const auto id = integer(u["id"], 0, kMaxId);
          // A user without an id could not be matched by later messages, so the entry is skipped
          // and the rest of the list kept.
          if (!id) continue;
          m.users.push_back({int(*id), text(u["nick"]), text(u["group"]), statusOf(u["status"])});
        }
      if (simdjson::dom::array chat; !data["chat_history"].get(chat))
        for (element c : chat) {
          // Up to 2 to the 52nd, a double holds every whole number exactly, so a time written as
          // 5.0 loses nothing. A time outside the range becomes 0 and the line is kept.
          const qint64 time = integer(c["time"], 0, qint64(1) << 52).value_or(0);
          m.chat.push_back({int(integer(c["id"], 0, kMaxId).value_or(-1)), text(c["nick"]), text(c["group"]),
                            text(c["text"]), time});
        }
      m.status = statusOf(data["status"]);
      break;
    }
    case Type::Refused:
      break;
    case Type::Join:
      if (m.id < 0) return bad("a newcomer");
      m.nick = text(data["nick"]);
      m.group = text(data["group"]);
      // A newcomer without a nick is a watcher, whatever status the message gives.
      m.status = data["nick"].error() ? Status::Watching : statusOf(data["status"]);
      break;
    case Type::Leave:
    case Type::HideCursor:
      if (m.id < 0) return bad("a person");
      break;
    case Type::Cursor:
    case Type::Selection:
    case Type::ResizeSelection:
    // Decoded like the other places, though Client::handle has no case for it and ignores it.
    case Type::Operation:
      if (m.id < 0 || !point()) return bad("a place");
      break;
    case Type::Draw: {
      const std::optional<Block> b = blockOf(data["block"]);
      if (!b || !point()) return bad("a cell");
      m.block = *b;
      break;
    }
    case Type::Chat:
      // No id is required, so m.id may be -1 for a chat line.
      m.nick = text(data["nick"]);
      m.group = text(data["group"]);
      m.text = text(data["text"]);
      break;
    case Type::Status: {
      // Unlike in statusOf, a bad value is refused here, since the status is all this message has
      // to say.
      const auto st = integer(data["status"], 0, 3);
      if (m.id < 0 || !st) return bad("a status");
      m.status = Status(*st);
      break;
    }
    case Type::Sauce:
      m.sauce = {text(data["title"]), text(data["author"]), text(data["group"]), text(data["comments"])};
      break;
    case Type::IceColors:
    case Type::NineColumns:
      // Asked first because truth would turn a missing value into false, and so switch the setting
      // off.
      if (!isBool(data["value"])) return bad("a setting");
      m.value = truth(data["value"]);
      break;
    case Type::ChangeFont:
      if (!isString(data["font_name"])) return bad("a font");
      m.fontName = text(data["font_name"]);
      break;
    case Type::CanvasSize: {
      const auto columns = integer(data["columns"], 1, 1 << 30);
      const auto rows = integer(data["rows"], 1, 1 << 30);
      if (!columns || !rows) return bad("a size");
      // The same limit as for a whole document, as the picture will be resized to this.
      if (!limits::fits(*rows, *columns))
        return refusedFrame(QString::fromStdString(limits::tooLargeText(*rows, *columns)));
      m.columns = int(*columns);
      m.rows = int(*rows);
      break;
    }
    default:
      return {};
  }
  return Read{std::move(m), {}};
}

namespace write {

namespace {

QByteArray frame(Type type, const QJsonObject& data) {
  return QJsonDocument(QJsonObject{{QStringLiteral("type"), int(type)}, {QStringLiteral("data"), data}})
      .toJson(QJsonDocument::Compact);
}

// A message of the user's, which must carry its id.
QByteArray own(Type type, int id, QJsonObject data) {
  // The empty frame tells Client::send to send nothing.
  if (id < 0) return {};
  // data is the function's own copy, so the caller's object stays without the id.
  data.insert(QStringLiteral("id"), id);
  return frame(type, data);
}

QJsonObject at(int x, int y) { return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}; }

// The inverse of expand for one field, chosen by the member pointer. The second number counts the
// cells after the first: 65, 65, 65, 32 becomes [65,2], [32,0]. No cells give an empty list.
QJsonArray runs(const std::vector<Block>& cells, std::uint8_t Block::*field) {
  QJsonArray out;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j + 1 < cells.size() && cells[j + 1].*field == cells[i].*field) ++j;
    // j is the last cell of the run, so j - i is the number of repeats and not the length.
    out.append(QJsonArray{int(cells[i].*field), qint64(j - i)});
    i = j + 1;
  }
  return out;
}

}  // namespace

QByteArray join(const QString& nick, const QString& group, const QString& password) {
  // The request to join has the same type as the welcome that answers it. It goes through frame
  // and not own, as the user has no id before the answer.
  return frame(Type::Connected,
               {{QStringLiteral("nick"), nick}, {QStringLiteral("group"), group}, {QStringLiteral("pass"), password}});
}

// With no nick in its data the request is a watcher's, in line with how read takes a newcomer
// without one.
QByteArray watch() { return frame(Type::Connected, {}); }

QByteArray draw(int id, int x, int y, Block block) {
  QJsonObject d = at(x, y);
  // The values go out as plain numbers, in the shape blockOf reads.
  d.insert(QStringLiteral("block"), QJsonObject{{QStringLiteral("code"), int(block.code)},
                                                {QStringLiteral("fg"), int(block.fg)},
                                                {QStringLiteral("bg"), int(block.bg)}});
  return own(Type::Draw, id, d);
}

QByteArray cursor(int id, int x, int y) { return own(Type::Cursor, id, at(x, y)); }
QByteArray selection(int id, int x, int y) { return own(Type::Selection, id, at(x, y)); }
QByteArray resizeSelection(int id, int x, int y) { return own(Type::ResizeSelection, id, at(x, y)); }
QByteArray hideCursor(int id) { return own(Type::HideCursor, id, {}); }

QByteArray chat(int id, const QString& nick, const QString& group, const QString& text) {
  return own(Type::Chat, id,
             {{QStringLiteral("nick"), nick}, {QStringLiteral("group"), group}, {QStringLiteral("text"), text}});
}

QByteArray status(int id, Status s) { return own(Type::Status, id, {{QStringLiteral("status"), int(s)}}); }

QByteArray sauce(int id, const SauceFields& f) {
  return own(Type::Sauce, id,
             {{QStringLiteral("title"), f.title},
              {QStringLiteral("author"), f.author},
              {QStringLiteral("group"), f.group},
              {QStringLiteral("comments"), f.comments}});
}

QByteArray ice(int id, bool value) { return own(Type::IceColors, id, {{QStringLiteral("value"), value}}); }
QByteArray nineColumns(int id, bool value) { return own(Type::NineColumns, id, {{QStringLiteral("value"), value}}); }
QByteArray font(int id, const QString& fontName) {
  return own(Type::ChangeFont, id, {{QStringLiteral("font_name"), fontName}});
}
QByteArray canvasSize(int id, int columns, int rows) {
  // read refuses a size below 1, so such a frame is not built.
  if (columns < 1 || rows < 1) return {};
  return own(Type::CanvasSize, id, {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}});
}

// Builds a welcome that read accepts, with the field names docOf looks up, so a change on either
// side must be made on both. An id below 0 is not caught here, though read would refuse the
// result.
QByteArray connected(int id, const Doc& doc, const std::vector<User>& users) {
  QJsonArray palette;
  // The levels go out as held, from 0 to 63, without scaling.
  for (const auto& c : doc.palette)
    palette.append(QJsonObject{{QStringLiteral("r"), int(c[0])}, {QStringLiteral("g"), int(c[1])}, {QStringLiteral("b"), int(c[2])}});
  QJsonObject d{{QStringLiteral("columns"), doc.columns},
                {QStringLiteral("rows"), doc.rows},
                {QStringLiteral("title"), doc.sauce.title},
                {QStringLiteral("author"), doc.sauce.author},
                {QStringLiteral("group"), doc.sauce.group},
                {QStringLiteral("date"), doc.date},
                {QStringLiteral("palette"), palette},
                {QStringLiteral("font_name"), doc.fontName},
                {QStringLiteral("ice_colors"), doc.ice},
                {QStringLiteral("use_9px_font"), doc.nineColumns},
                {QStringLiteral("comments"), doc.sauce.comments},
                {QStringLiteral("compressed_data"),
                 QJsonObject{{QStringLiteral("code"), runs(doc.cells, &Block::code)},
                             {QStringLiteral("fg"), runs(doc.cells, &Block::fg)},
                             {QStringLiteral("bg"), runs(doc.cells, &Block::bg)}}}};
  QJsonArray people;
  for (const User& u : users)
    people.append(QJsonObject{{QStringLiteral("id"), u.id},
                              {QStringLiteral("nick"), u.nick},
                              {QStringLiteral("group"), u.group},
                              {QStringLiteral("status"), int(u.status)}});
  // The chat history is sent empty and the status as Active, whatever the session holds.
  return frame(Type::Connected, {{QStringLiteral("id"), id},
                                 {QStringLiteral("doc"), d},
                                 {QStringLiteral("users"), people},
                                 {QStringLiteral("chat_history"), QJsonArray{}},
                                 {QStringLiteral("status"), int(Status::Active)}});
}

}  // namespace write

}  // namespace session
