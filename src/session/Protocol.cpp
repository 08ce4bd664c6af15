#include "session/Protocol.h"

#include "core/Limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace session {

namespace {

// A whole number within [lo, hi], as JSON gives every number as a double.
std::optional<qint64> integer(const QJsonValue& v, qint64 lo, qint64 hi) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi)) return std::nullopt;
  return qint64(d);
}

// Text where the server keeps text; anything else (absent, null) as empty.
QString text(const QJsonValue& v) { return v.isString() ? v.toString() : QString(); }

constexpr qint64 kMaxId = 1 << 30;
constexpr qint64 kMaxCoordinate = limits::kMaxCount;

std::optional<Block> blockOf(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const auto code = integer(o.value(QLatin1String("code")), 0, 255);
  const auto fg = integer(o.value(QLatin1String("fg")), 0, 15);
  const auto bg = integer(o.value(QLatin1String("bg")), 0, 15);
  if (!code || !fg || !bg) return std::nullopt;
  return Block{std::uint8_t(*code), std::uint8_t(*fg), std::uint8_t(*bg)};
}

Status statusOf(const QJsonValue& v) {
  return Status(integer(v, 0, 3).value_or(qint64(Status::Active)));
}

// Runs of [value, repeats], each repeats + 1 cells, into one field of the
// cells; false when a run is not one, its value not in [0, hi], or the runs
// do not make exactly the cells.
template <typename Put>
bool expand(const QJsonValue& v, qint64 hi, std::size_t count, Put put) {
  if (!v.isArray()) return false;
  const QJsonArray runs = v.toArray();
  std::size_t at = 0;
  for (const QJsonValue& r : runs) {
    if (!r.isArray()) return false;
    const QJsonArray pair = r.toArray();
    if (pair.size() != 2) return false;
    const auto value = integer(pair.at(0), 0, hi);
    const auto repeats = integer(pair.at(1), 0, qint64(count));
    if (!value || !repeats || std::size_t(*repeats) + 1 > count - at) return false;
    for (std::size_t k = 0; k <= std::size_t(*repeats); ++k) put(at++, std::uint8_t(*value));
  }
  return at == count;
}

std::optional<Doc> docOf(const QJsonValue& v, QString& problem) {
  if (!v.isObject()) {
    problem = QStringLiteral("The session's document is not one.");
    return std::nullopt;
  }
  const QJsonObject o = v.toObject();
  const auto columns = integer(o.value(QLatin1String("columns")), 1, kMaxCoordinate + 1);
  const auto rows = integer(o.value(QLatin1String("rows")), 1, 1 << 30);
  if (!columns || !rows) {
    problem = QStringLiteral("The session's document has no size.");
    return std::nullopt;
  }
  if (!limits::fits(*rows, *columns)) {
    problem = QString::fromStdString(limits::tooLargeText(*rows, *columns));
    return std::nullopt;
  }
  Doc d;
  d.columns = int(*columns);
  d.rows = int(*rows);
  d.sauce.title = text(o.value(QLatin1String("title")));
  d.sauce.author = text(o.value(QLatin1String("author")));
  d.sauce.group = text(o.value(QLatin1String("group")));
  d.sauce.comments = text(o.value(QLatin1String("comments")));
  d.date = text(o.value(QLatin1String("date")));
  d.fontName = text(o.value(QLatin1String("font_name")));
  d.ice = o.value(QLatin1String("ice_colors")).toBool();
  d.nineColumns = o.value(QLatin1String("use_9px_font")).toBool();
  for (std::size_t i = 0; i < 16; ++i)
    for (std::size_t k = 0; k < 3; ++k) d.palette[i][k] = std::uint8_t(colour::kVgaPalette[i][k] >> 2);
  if (const QJsonValue p = o.value(QLatin1String("palette")); p.isArray()) {
    const QJsonArray colours = p.toArray();
    if (colours.size() != 16) {
      problem = QStringLiteral("The session's palette has %1 colours, not 16.").arg(colours.size());
      return std::nullopt;
    }
    for (qsizetype i = 0; i < 16; ++i) {
      const QJsonObject c = colours.at(i).toObject();
      const char* names[] = {"r", "g", "b"};
      for (std::size_t k = 0; k < 3; ++k) {
        const auto level = integer(c.value(QLatin1String(names[k])), 0, 63);
        if (!level) {
          problem = QStringLiteral("The session's palette has a colour that is not one.");
          return std::nullopt;
        }
        d.palette[std::size_t(i)][k] = std::uint8_t(*level);
      }
    }
  }
  const QJsonObject data = o.value(QLatin1String("compressed_data")).toObject();
  const std::size_t count = std::size_t(*rows) * std::size_t(*columns);
  d.cells.resize(count);
  if (!expand(data.value(QLatin1String("code")), 255, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].code = x; }) ||
      !expand(data.value(QLatin1String("fg")), 15, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].fg = x; }) ||
      !expand(data.value(QLatin1String("bg")), 15, count, [&](std::size_t i, std::uint8_t x) { d.cells[i].bg = x; })) {
    problem = QStringLiteral("The session's document does not hold its %1 by %2 cells.").arg(d.columns).arg(d.rows);
    return std::nullopt;
  }
  return d;
}

Read refusedFrame(const QString& why) { return Read{std::nullopt, why}; }

}  // namespace

Read read(QByteArrayView frame) {
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(frame.toByteArray(), &error);
  if (error.error != QJsonParseError::NoError || !json.isObject())
    return refusedFrame(QStringLiteral("The server sent a message that is not JSON."));
  const QJsonObject o = json.object();
  const auto type = integer(o.value(QLatin1String("type")), 0, 1 << 30);
  if (!type) return refusedFrame(QStringLiteral("The server sent a message of no type."));
  if (*type > qint64(Type::FlipY) || *type >= qint64(Type::PasteAsSelection)) return {};
  const QJsonValue dataValue = o.value(QLatin1String("data"));
  if (!dataValue.isObject() && !dataValue.isUndefined())
    return refusedFrame(QStringLiteral("The server sent a message whose data is not an object."));
  const QJsonObject data = dataValue.toObject();
  Message m;
  m.type = Type(*type);
  m.id = int(integer(data.value(QLatin1String("id")), 0, kMaxId).value_or(-1));
  const auto bad = [&](const char* what) {
    return refusedFrame(QStringLiteral("The server sent %1 that is not one.").arg(QLatin1String(what)));
  };
  const auto point = [&]() {
    const auto x = integer(data.value(QLatin1String("x")), 0, kMaxCoordinate);
    const auto y = integer(data.value(QLatin1String("y")), 0, kMaxCoordinate);
    if (!x || !y) return false;
    m.x = int(*x);
    m.y = int(*y);
    return true;
  };
  switch (m.type) {
    case Type::Connected: {
      if (m.id < 0) return bad("a welcome");
      if (data.contains(QLatin1String("doc"))) {
        QString problem;
        std::optional<Doc> doc = docOf(data.value(QLatin1String("doc")), problem);
        if (!doc) return refusedFrame(problem);
        m.doc = std::make_shared<const Doc>(std::move(*doc));
      }
      for (const QJsonValue& u : data.value(QLatin1String("users")).toArray()) {
        const QJsonObject uo = u.toObject();
        const auto id = integer(uo.value(QLatin1String("id")), 0, kMaxId);
        if (!id) continue;
        m.users.push_back({int(*id), text(uo.value(QLatin1String("nick"))), text(uo.value(QLatin1String("group"))),
                           statusOf(uo.value(QLatin1String("status")))});
      }
      for (const QJsonValue& c : data.value(QLatin1String("chat_history")).toArray()) {
        const QJsonObject co = c.toObject();
        const qint64 time = integer(co.value(QLatin1String("time")), 0, qint64(1) << 52).value_or(0);
        m.chat.push_back({int(integer(co.value(QLatin1String("id")), 0, kMaxId).value_or(-1)),
                          text(co.value(QLatin1String("nick"))), text(co.value(QLatin1String("group"))),
                          text(co.value(QLatin1String("text"))), time});
      }
      m.status = statusOf(data.value(QLatin1String("status")));
      break;
    }
    case Type::Refused:
      break;
    case Type::Join:
      if (m.id < 0) return bad("a newcomer");
      m.nick = text(data.value(QLatin1String("nick")));
      m.group = text(data.value(QLatin1String("group")));
      m.status = data.contains(QLatin1String("nick")) ? statusOf(data.value(QLatin1String("status"))) : Status::Watching;
      break;
    case Type::Leave:
    case Type::HideCursor:
      if (m.id < 0) return bad("a person");
      break;
    case Type::Cursor:
    case Type::Selection:
    case Type::ResizeSelection:
    case Type::Operation:
      if (m.id < 0 || !point()) return bad("a place");
      break;
    case Type::Draw: {
      const std::optional<Block> b = blockOf(data.value(QLatin1String("block")));
      if (!b || !point()) return bad("a cell");
      m.block = *b;
      break;
    }
    case Type::Chat:
      m.nick = text(data.value(QLatin1String("nick")));
      m.group = text(data.value(QLatin1String("group")));
      m.text = text(data.value(QLatin1String("text")));
      break;
    case Type::Status: {
      const auto s = integer(data.value(QLatin1String("status")), 0, 3);
      if (m.id < 0 || !s) return bad("a status");
      m.status = Status(*s);
      break;
    }
    case Type::Sauce:
      m.sauce = {text(data.value(QLatin1String("title"))), text(data.value(QLatin1String("author"))),
                 text(data.value(QLatin1String("group"))), text(data.value(QLatin1String("comments")))};
      break;
    case Type::IceColors:
    case Type::NineColumns:
      if (!data.value(QLatin1String("value")).isBool()) return bad("a setting");
      m.value = data.value(QLatin1String("value")).toBool();
      break;
    case Type::ChangeFont:
      if (!data.value(QLatin1String("font_name")).isString()) return bad("a font");
      m.fontName = data.value(QLatin1String("font_name")).toString();
      break;
    case Type::CanvasSize: {
      const auto columns = integer(data.value(QLatin1String("columns")), 1, 1 << 30);
      const auto rows = integer(data.value(QLatin1String("rows")), 1, 1 << 30);
      if (!columns || !rows) return bad("a size");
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
  if (id < 0) return {};
  data.insert(QStringLiteral("id"), id);
  return frame(type, data);
}

QJsonObject at(int x, int y) { return {{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}; }

QJsonArray runs(const std::vector<Block>& cells, std::uint8_t Block::*field) {
  QJsonArray out;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j + 1 < cells.size() && cells[j + 1].*field == cells[i].*field) ++j;
    out.append(QJsonArray{int(cells[i].*field), qint64(j - i)});
    i = j + 1;
  }
  return out;
}

}  // namespace

QByteArray join(const QString& nick, const QString& group, const QString& password) {
  return frame(Type::Connected,
               {{QStringLiteral("nick"), nick}, {QStringLiteral("group"), group}, {QStringLiteral("pass"), password}});
}

QByteArray watch() { return frame(Type::Connected, {}); }

QByteArray draw(int id, int x, int y, Block block) {
  QJsonObject d = at(x, y);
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
  if (columns < 1 || rows < 1) return {};
  return own(Type::CanvasSize, id, {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}});
}

QByteArray connected(int id, const Doc& doc, const std::vector<User>& users) {
  QJsonArray palette;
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
  return frame(Type::Connected, {{QStringLiteral("id"), id},
                                 {QStringLiteral("doc"), d},
                                 {QStringLiteral("users"), people},
                                 {QStringLiteral("chat_history"), QJsonArray{}},
                                 {QStringLiteral("status"), int(Status::Active)}});
}

}  // namespace write

}  // namespace session
