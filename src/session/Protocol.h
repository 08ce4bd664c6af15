#pragma once
// The messages of the collaboration server the scene's editors share: one
// JSON text frame a message, {"type": N, "data": {...}}. Reading takes any
// frame without harm; writing makes only frames that server accepts, for
// it ends on a frame that is not JSON and on a chat or status line without
// the sender's id. Pure: no network.
#include "core/ColourLook.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace session {

enum class Type : int {
  Connected = 0,
  Refused = 1,
  Join = 2,
  Leave = 3,
  Cursor = 4,
  Selection = 5,
  ResizeSelection = 6,
  Operation = 7,
  HideCursor = 8,
  Draw = 9,
  Chat = 10,
  Status = 11,
  Sauce = 12,
  IceColors = 13,
  NineColumns = 14,
  ChangeFont = 15,
  CanvasSize = 16,
  PasteAsSelection = 17,
  Rotate = 18,
  FlipX = 19,
  FlipY = 20,
};

// A person's presence as the server relays it; Watching for a viewer.
enum class Status : int { Active = 0, Idle = 1, Away = 2, Watching = 3 };

// One cell as the server holds it: a code and two colours of 0..15.
struct Block {
  std::uint8_t code = 32;
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Block&) const = default;
};

struct User {
  int id = -1;
  QString nick;
  QString group;
  Status status = Status::Active;
  bool operator==(const User&) const = default;
};

struct ChatLine {
  int id = -1;
  QString nick;
  QString group;
  QString text;
  qint64 time = 0;  // ms since 1970, the server's clock; 0 when not given
};

// The SAUCE fields the server keeps and relays. comments: its lines joined
// with "\n", as the server keeps them.
struct SauceFields {
  QString title;
  QString author;
  QString group;
  QString comments;
  bool operator==(const SauceFields&) const = default;
};

// The server's document, cells row by row from the top left.
struct Doc {
  int columns = 80;
  int rows = 25;
  SauceFields sauce;
  QString date;  // CCYYMMDD as SAUCE keeps it; may be empty
  // The sixteen colours in 6-bit steps (0..63), as the VGA's DAC takes them.
  std::array<std::array<std::uint8_t, 3>, 16> palette{};
  QString fontName;
  bool ice = false;
  bool nineColumns = false;
  std::vector<Block> cells;  // columns * rows
};

// One message read. Which fields hold depends on its type; id is data.id
// (the sender, or the person a JOIN or LEAVE is of), -1 when absent.
struct Message {
  Type type = Type::Connected;
  int id = -1;
  int x = 0, y = 0;  // Cursor, Selection, ResizeSelection, Operation, Draw
  Block block;       // Draw
  QString nick, group, text;  // Join, Chat
  Status status = Status::Active;  // Join, Status, Connected
  SauceFields sauce;  // Sauce
  bool value = false;  // IceColors, NineColumns
  QString fontName;    // ChangeFont
  int columns = 0, rows = 0;  // CanvasSize
  // Connected: the document (none for a reply without one), who was there
  // and the chat so far.
  std::shared_ptr<const Doc> doc;
  std::vector<User> users;
  std::vector<ChatLine> chat;
};

// What reading one frame gave: a message, or nothing with the reason in
// words (empty for a frame to pass over in silence: a type this program
// does not take, a paste or turn of a selection it does not show).
struct Read {
  std::optional<Message> message;
  QString problem;
};
Read read(QByteArrayView frame);

// The frames this program sends. Every one after the first carries the
// sender's own id (at least 0); given none, they are empty and must not be
// sent. Coordinates are the server's, from 0.
namespace write {
QByteArray join(const QString& nick, const QString& group, const QString& password);
QByteArray watch();
QByteArray draw(int id, int x, int y, Block block);
QByteArray cursor(int id, int x, int y);
QByteArray selection(int id, int x, int y);
QByteArray resizeSelection(int id, int x, int y);
QByteArray hideCursor(int id);
QByteArray chat(int id, const QString& nick, const QString& group, const QString& text);
QByteArray status(int id, Status status);
QByteArray sauce(int id, const SauceFields& fields);
QByteArray ice(int id, bool value);
QByteArray nineColumns(int id, bool value);
QByteArray font(int id, const QString& fontName);
QByteArray canvasSize(int id, int columns, int rows);
// The document as the server sends it on joining; for tests and benchmarks
// of the reader.
QByteArray connected(int id, const Doc& doc, const std::vector<User>& users = {});
}  // namespace write

}  // namespace session
