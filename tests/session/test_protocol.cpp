// The session's messages read and written without a network, its document
// as a picture and back, its addresses and the user's presence.
#include "core/Limits.h"
#include "session/Client.h"
#include "session/Presence.h"
#include "session/Protocol.h"
#include "session/SessionDoc.h"
#include "support/ColouredCells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using namespace session;

// `read` has three outcomes: a message, a problem in words, or neither. Both groups here must
// yield no message, so only the problem text tells a broken frame, which the user hears about,
// from one of a type that this program passes over.
TEST(SessionRead, MalformedFramesAreRefusedInWordsAndOthersPassedOverInSilence) {
  struct Case {
    const char* frame;
    bool said;  // refused with words; else passed over silently
  };
  // Most rows break one thing in an otherwise plausible frame: code 256 is one past a byte, colour
  // 16 one past the last of sixteen. In `compressed_data` a pair is a value and how many more
  // times it repeats, so [65, 0] fills one cell, [65, 1] two and [65, 2] three. With two cells to
  // fill, [65, 1] is the right length, which leaves the empty palette as the reason the last
  // document is refused.
  const Case cases[] = {
      {"not json", true},
      {"[9, {}]", true},
      {"{\"data\": {}}", true},
      {"{\"type\": \"9\", \"data\": {}}", true},
      {"{\"type\": 9.5, \"data\": {}}", true},
      {"{\"type\": 9, \"data\": []}", true},
      {"{\"type\": 9, \"data\": {\"x\": 1, \"y\": 2}}", true},
      {"{\"type\": 9, \"data\": {\"x\": 1, \"y\": 2, \"block\": {\"code\": 256, \"fg\": 1, \"bg\": 1}}}", true},
      {"{\"type\": 9, \"data\": {\"x\": 1, \"y\": 2, \"block\": {\"code\": 65, \"fg\": 16, \"bg\": 1}}}", true},
      {"{\"type\": 9, \"data\": {\"x\": -1, \"y\": 2, \"block\": {\"code\": 65, \"fg\": 1, \"bg\": 1}}}", true},
      {"{\"type\": 9, \"data\": {\"x\": 1.5, \"y\": 2, \"block\": {\"code\": 65, \"fg\": 1, \"bg\": 1}}}", true},
      {"{\"type\": 9, \"data\": {\"x\": 1e300, \"y\": 2, \"block\": {\"code\": 65, \"fg\": 1, \"bg\": 1}}}", true},
      {"{\"type\": 4, \"data\": {\"x\": 1, \"y\": 2}}", true},  // a cursor of no one
      {"{\"type\": 11, \"data\": {\"id\": 1, \"status\": 7}}", true},
      {"{\"type\": 13, \"data\": {\"value\": 1}}", true},
      {"{\"type\": 16, \"data\": {\"columns\": 0, \"rows\": 25}}", true},
      {"{\"type\": 16, \"data\": {\"columns\": 5000, \"rows\": 5000}}", true},
      {"{\"type\": 0, \"data\": {\"id\": 0, \"doc\": {\"columns\": 80}}}", true},
      {"{\"type\": 0, \"data\": {\"id\": 0, \"doc\": {\"columns\": 10000, \"rows\": 10000}}}", true},
      {"{\"type\": 0, \"data\": {\"id\": 0, \"doc\": {\"columns\": 2, \"rows\": 1, \"compressed_data\": "
       "{\"code\": [[65, 0]], \"fg\": [[7, 1]], \"bg\": [[0, 1]]}}}}",
       true},  // one code for two cells
      {"{\"type\": 0, \"data\": {\"id\": 0, \"doc\": {\"columns\": 2, \"rows\": 1, \"compressed_data\": "
       "{\"code\": [[65, 2]], \"fg\": [[7, 1]], \"bg\": [[0, 1]]}}}}",
       true},  // three codes for two cells
      {"{\"type\": 0, \"data\": {\"id\": 0, \"doc\": {\"columns\": 2, \"rows\": 1, \"palette\": [], \"compressed_data\": "
       "{\"code\": [[65, 1]], \"fg\": [[7, 1]], \"bg\": [[0, 1]]}}}}",
       true},
      {"{\"type\": 99, \"data\": {}}", false},
      {"{\"type\": 17, \"data\": {\"id\": 2}}", false},
      {"{\"type\": 21, \"data\": {\"value\": 3}}", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frame);
    const Read r = read(QByteArray(k.frame));
    EXPECT_FALSE(r.message);
    // Checked both ways: a malformed frame without words fails, and so does an unknown type that
    // produces some.
    EXPECT_EQ(!r.problem.isEmpty(), k.said) << r.problem.toStdString();
  }
}

TEST(SessionRead, ADocumentPastTheLimitsIsRefusedWithTheirMessage) {
  const Read r = read(QByteArray(R"({"type": 0, "data": {"id": 0, "doc": {"columns": 5000, "rows": 5000}}})"));
  ASSERT_FALSE(r.message);
  // The expected words come from `limits` itself, so a size refused in a session must read exactly
  // as that shared text does, and rewording it there needs no change here.
  EXPECT_EQ(r.problem.toStdString(), limits::tooLargeText(5000, 5000));
}

// Frames are spelled out as literal JSON rather than made with `write`, so a mistake made alike in
// reader and writer would still show. Each ASSERT guards the dereferences after it.
TEST(SessionRead, EachMessageOfTheOthersGivesItsFields) {
  const Read draw = read(QByteArray(R"({"type":9,"data":{"id":3,"x":4,"y":5,"block":{"code":219,"fg":12,"bg":1}}})"));
  ASSERT_TRUE(draw.message);
  EXPECT_EQ(draw.message->type, Type::Draw);
  EXPECT_EQ(draw.message->id, 3);
  EXPECT_EQ(draw.message->x, 4);
  EXPECT_EQ(draw.message->y, 5);
  EXPECT_EQ(draw.message->block, (Block{219, 12, 1}));
  const Read join = read(QByteArray(R"({"type":2,"data":{"id":1,"nick":"ann","group":"g","status":0}})"));
  ASSERT_TRUE(join.message);
  EXPECT_EQ(join.message->nick, "ann");
  EXPECT_EQ(join.message->status, Status::Active);
  // A viewer's frame has neither nick nor group, and must still be read as a message instead of
  // being refused for the missing fields.
  const Read viewer = read(QByteArray(R"({"type":2,"data":{"id":2,"status":3}})"));
  ASSERT_TRUE(viewer.message);
  EXPECT_EQ(viewer.message->status, Status::Watching);
  // Inside the raw string, \n is two characters that the JSON parser turns into a line feed; in
  // the expected value below, the C++ compiler does so.
  const Read sauce = read(QByteArray(R"({"type":12,"data":{"id":1,"title":"t","author":"a","group":"g","comments":"x\ny"}})"));
  ASSERT_TRUE(sauce.message);
  EXPECT_EQ(sauce.message->sauce, (SauceFields{"t", "a", "g", "x\ny"}));
  const Read size = read(QByteArray(R"({"type":16,"data":{"id":1,"columns":132,"rows":50}})"));
  ASSERT_TRUE(size.message);
  EXPECT_EQ(size.message->columns, 132);
  EXPECT_EQ(size.message->rows, 50);
  // A refusal carries no id, so an empty data object is enough for this type, while a cursor
  // without an id is malformed.
  const Read refused = read(QByteArray(R"({"type":1,"data":{}})"));
  ASSERT_TRUE(refused.message);
  EXPECT_EQ(refused.message->type, Type::Refused);
}

TEST(SessionWrite, EveryFrameIsJsonWithTheSendersIdAndNoneWithoutOne) {
  const SauceFields fields{"t", "a", "g", "c"};
  // Each writer is wrapped as a function of the id alone, so the loop can call it once with a real
  // id and once with -1. A new kind of frame that carries its sender's id belongs in this table.
  const std::vector<std::pair<const char*, std::function<QByteArray(int)>>> frames = {
      {"draw", [](int id) { return write::draw(id, 1, 2, {65, 7, 0}); }},
      {"cursor", [](int id) { return write::cursor(id, 1, 2); }},
      {"selection", [](int id) { return write::selection(id, 1, 2); }},
      {"resize selection", [](int id) { return write::resizeSelection(id, 1, 2); }},
      {"hide cursor", [](int id) { return write::hideCursor(id); }},
      {"chat", [](int id) { return write::chat(id, "ann", "g", "hi \"there\"\n\u00e9"); }},
      {"status", [](int id) { return write::status(id, Status::Away); }},
      {"sauce", [&](int id) { return write::sauce(id, fields); }},
      {"ice", [](int id) { return write::ice(id, true); }},
      {"nine columns", [](int id) { return write::nineColumns(id, true); }},
      {"font", [](int id) { return write::font(id, "IBM VGA"); }},
      {"canvas size", [](int id) { return write::canvasSize(id, 80, 25); }},
  };
  for (const auto& [name, make] : frames) {
    SCOPED_TRACE(name);
    const QJsonDocument d = QJsonDocument::fromJson(make(7));
    ASSERT_TRUE(d.isObject());
    // The default of -1 keeps a missing id from passing as a number; 0 would not do, since it is
    // an id a frame may carry.
    EXPECT_EQ(d.object().value("data").toObject().value("id").toInt(-1), 7);
    EXPECT_TRUE(d.object().value("type").isDouble());
    // An id of -1 stands for having none, and the writer then gives no bytes at all instead of a
    // frame with a false sender.
    EXPECT_TRUE(make(-1).isEmpty());
    // What this program writes it reads back.
    const Read back = read(make(7));
    ASSERT_TRUE(back.message) << back.problem.toStdString();
    EXPECT_EQ(back.message->id, 7);
  }
  // A valid id is not enough: a canvas with no columns is not written, just as the reader refuses
  // one.
  EXPECT_TRUE(write::canvasSize(7, 0, 25).isEmpty());
  // `join` and `watch` take no id, so they are checked apart from the table.
  const QJsonObject hello = QJsonDocument::fromJson(write::join("ann", "g", "pw")).object();
  EXPECT_EQ(hello.value("type").toInt(), 0);
  EXPECT_EQ(hello.value("data").toObject().value("pass").toString(), "pw");
  EXPECT_FALSE(QJsonDocument::fromJson(write::watch()).object().value("data").toObject().contains("nick"))
      << "a viewer is one without a nick";
}

TEST(SessionDocument, APictureGoesToTheServersDocumentAndBackWhole) {
  CellGrid g = randomCells(7, 11, true, 21);
  for (std::size_t i = 0; i < g.cellCount(); ++i)
    if (!g.atIndex(i)) g.setAtIndex(i, CellChar(' '));  // the server holds a code in every cell
  // `look` is a copy; the changes below reach the grid only through `setColours`.
  colour::Look look = g.look();
  look.ice = true;
  look.nineColumns = true;
  look.fontName = "IBM VGA50";
  look.palette[3] = {0x04, 0x08, 0xFF};  // 6-bit levels 1, 2, 63
  // One attribute byte per cell: 0x9C is background 9 in the high half and foreground 12 in the
  // low half. A background above 7 needs the iCE flag set above, as that bit otherwise means
  // blinking.
  g.setColours(std::vector<std::uint8_t>(g.cellCount(), 0x9C), look);
  sauce::Record record = sauce::Record::made("20261231");
  // 0x82 is é in code page 437. The document holds Unicode text, so the title is converted on the
  // way out and must return to the same byte.
  record.setField(sauce::Field::Title, "caf\x82");
  record.setComments({"first", "second"});
  const Doc doc = toDoc(g, &record);
  EXPECT_EQ(doc.sauce.title, QString::fromUtf8("café"));
  EXPECT_EQ(doc.sauce.comments, "first\nsecond");

  const Read r = read(write::connected(4, doc));
  ASSERT_TRUE(r.message) << r.problem.toStdString();
  ASSERT_TRUE(r.message->doc);
  QString why;
  // Only the document read from the frame goes in, so whatever is checked below has to have
  // travelled in the JSON, the date and font name included.
  const std::optional<DocPicture> back = toPicture(*r.message->doc, &why);
  ASSERT_TRUE(back) << why.toStdString();
  EXPECT_EQ(back->grid, g);
  EXPECT_EQ(back->record.field(sauce::Field::Title), "caf\x82");
  EXPECT_EQ(back->record.field(sauce::Field::Date), "20261231");
  EXPECT_EQ(back->record.comments(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(back->record.fontName(), "IBM VGA50");
  EXPECT_EQ(back->record.flags() & 1, 1) << "iCE";
  // Mask 6 covers the two letter spacing bits: 2 would mean 8-pixel letters, 4 means 9-pixel ones.
  EXPECT_EQ(back->record.flags() & 6, 4) << "9-pixel letters";
  EXPECT_EQ(back->record.width(), 11);
}

TEST(SessionDocument, FieldsLongerThanSauceTakesAreCut) {
  // With no earlier record to build on, 50 letters are cut to the 35 a SAUCE title holds, and the
  // snowman, which code page 437 lacks, becomes a question mark.
  const sauce::Record r = withSauce(nullptr, {QString(50, 'x'), QString::fromUtf8("\u2603"), "", ""});
  EXPECT_EQ(r.field(sauce::Field::Title), std::string(35, 'x'));
  EXPECT_EQ(r.field(sauce::Field::Author), "?");
}

TEST(SessionAddress, HostPortAndPathAsTheServerTakesThem) {
  struct Case {
    const char* text;
    std::optional<Address> address;
  };
  const Case cases[] = {
      {"art.example", Address{"art.example", 8000, "/"}},
      {"art.example:8123", Address{"art.example", 8123, "/"}},
      {"ws://art.example:8123/Blocktronics", Address{"art.example", 8123, "/blocktronics"}},
      {"  127.0.0.1/Party  ", Address{"127.0.0.1", 8000, "/party"}},
      {"", std::nullopt},
      {"art.example:0", std::nullopt},
      {"art.example:99999", std::nullopt},
      {"art.example:port", std::nullopt},
      {":8000", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    QString why;
    const std::optional<Address> a = Address::parse(k.text, &why);
    EXPECT_EQ(a, k.address);
    // The reason is filled in exactly when parsing fails, so a caller may show it without another
    // check.
    EXPECT_EQ(why.isEmpty(), k.address.has_value());
    if (a) {
      // An address written out as text must parse to an equal one, default port and path included.
      EXPECT_EQ(Address::parse(a->text()), a);
    }
  }
  EXPECT_EQ(Address::parse("art.example:8123/x")->url().toString(), "ws://art.example:8123/x");
}

// Time is passed in by the caller, so the test needs no waiting. `tick` and `activity` return a
// status only when it changes, and nothing otherwise.
TEST(SessionPresence, IdleAfterAMinuteAwayAfterFiveActiveAgainOnWork) {
  using namespace std::chrono;
  Presence p;
  const Presence::Clock::time_point t0{};
  // Presence starts out active, so the first work is no change.
  EXPECT_EQ(p.activity(t0), std::nullopt);
  EXPECT_EQ(p.tick(t0 + seconds(59)), std::nullopt);
  EXPECT_EQ(p.nextChange(), t0 + minutes(1));
  EXPECT_EQ(p.tick(t0 + seconds(60)), Status::Idle);
  EXPECT_EQ(p.tick(t0 + seconds(200)), std::nullopt);
  EXPECT_EQ(p.nextChange(), t0 + minutes(5));
  EXPECT_EQ(p.tick(t0 + minutes(5)), Status::Away);
  EXPECT_EQ(p.tick(t0 + minutes(50)), std::nullopt);
  EXPECT_EQ(p.activity(t0 + minutes(51)), Status::Active);
  // Nothing is reported, yet the quiet time starts again from here: at 52:00 only 30 seconds have
  // passed, and idle is due at 52:30.
  EXPECT_EQ(p.activity(t0 + minutes(51) + seconds(30)), std::nullopt);
  EXPECT_EQ(p.tick(t0 + minutes(52)), std::nullopt) << "the minute counts from the last work";
  EXPECT_EQ(p.tick(t0 + minutes(52) + seconds(30)), Status::Idle);
  // Long quiet between two looks goes straight to away.
  Presence q;
  q.activity(t0);
  // Seven minutes pass both thresholds, so a single look must report away and not idle first.
  EXPECT_EQ(q.tick(t0 + minutes(7)), Status::Away);
}

}  // namespace
