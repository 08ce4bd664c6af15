// Drawing together through the real collaboration server: two sessions of
// this program's (the session library, no widgets) and the tests' own node
// client, each holding the picture as it knows it.
#include "MoebiusServer.h"
#include "core/ColourWrite.h"
#include "core/Picture.h"
#include "session/Client.h"
#include "session/PictureLink.h"
#include "session/SessionDoc.h"
#include "support/ColouredCells.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using session::Block;

// SetUp starts the server with it, and the named joins send it, apart from the one meant to be
// refused.
constexpr char kPassword[] = "open sesame";

// A coloured picture as the server's ANSI reader takes it: codes that
// ANSI reads as controls left out.
QByteArray artFile(int rows, int cols, unsigned seed) {
  CellGrid g = randomCells(rows, cols, true, seed);
  for (std::size_t i = 0; i < g.cellCount(); ++i) {
    // An empty cell becomes a space and a control code a letter: 10 becomes 'K', and 127 becomes
    // 'X' since 127 % 26 is 23. Other codes stay as they are.
    const std::uint8_t c = g.atIndex(i).value_or(' ');
    g.setAtIndex(i, CellChar(std::uint8_t(c < 32 || c == 127 ? 'A' + c % 26 : c)));
    // Clears the top bit, which leaves a background of 0 to 7: 0x9C becomes 0x1C.
    g.setAttributeAtIndex(i, std::uint8_t(g.attributeAtIndex(i) & 0x7F));
  }
  const colour::Written w = colour::writeArt(g, colour::ArtForm::Ansi, nullptr, {"shared", "tests", "glyphmill", "20270101"});
  return w.bytes ? QByteArray::fromStdString(*w.bytes) : QByteArray();
}

// One person's Glyphmill, without its window: a picture, a connection and
// the link between them, the picture taking the session's document on
// joining.
struct Glyphmill {
  session::Client client;
  Picture picture;
  // Null until the joined handler makes it. Declared after the client and the picture it is built
  // on, so it is destroyed before them.
  std::unique_ptr<session::PictureLink> link;
  QString said;  // what a refusal, failure or drop said

  Glyphmill() {
    QObject::connect(&client, &session::Client::joined, [this](const session::Joined& j) {
      std::optional<session::DocPicture> d = session::toPicture(j.doc);
      // A failure here leaves the handler, not the test: the link stays null and the test runs on.
      ASSERT_TRUE(d);
      // The picture is opened before the link exists, so taking over the session's document cannot
      // go out through the link as drawing. The open counts as an undo step, which the undo counts
      // in the first test include.
      picture.open(std::move(d->grid), "", fileform::Form{}, std::move(d->record), false, false, {}, "Join");
      link = std::make_unique<session::PictureLink>(picture, client);
    });
    // One handler serves three signals, so said holds just the latest message; client.state()
    // tells which kind of end it was.
    const auto say = [this](const QString& m) { said = m; };
    QObject::connect(&client, &session::Client::refused, say);
    QObject::connect(&client, &session::Client::failed, say);
    QObject::connect(&client, &session::Client::dropped, say);
  }

  // Whether the join came to an answer within ms (see client.state()).
  bool join(const QString& address, const QString& nick, const QString& password, int ms = 8000) {
    session::JoinRequest r;
    // The address has to parse, since the optional is dereferenced directly.
    r.address = *session::Address::parse(address);
    r.nick = nick;
    r.group = QStringLiteral("glyphmill");
    r.password = password;
    client.join(r);
    // True means an answer, not a welcome: Refused and Failed end the wait as well, so tests that
    // need the session also check isJoined(). The condition is tested at once, so this relies on
    // client.join() being in Connecting when it returns. Waiting runs the event loop, which lets
    // the network and the handlers work.
    return QTest::qWaitFor([&] { return client.state() != session::Client::State::Connecting; }, ms);
  }
};

std::vector<Block> blocksOf(const CellGrid& g) {
  std::vector<Block> out;
  for (std::size_t i = 0; i < g.cellCount(); ++i) out.push_back(session::blockOf(g.atIndex(i), g.attributeAtIndex(i)));
  return out;
}

// Reads the node client's cells in the order of its data array, which has to be the grid's index
// order for the comparison to hold. A dump without data gives an empty list, which cannot equal a
// picture that has cells.
std::vector<Block> blocksOf(const QJsonObject& dump) {
  std::vector<Block> out;
  for (const QJsonValue& v : dump.value("data").toArray()) {
    const QJsonArray b = v.toArray();
    out.push_back({std::uint8_t(b.at(0).toInt()), std::uint8_t(b.at(1).toInt()), std::uint8_t(b.at(2).toInt())});
  }
  return out;
}

// The framework makes a new fixture for each test, so each gets a server of its own with the
// starting picture, and nothing drawn in one test shows in the next. Without the server or node
// the tests are skipped, not failed.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MoebiusServer::found()) GTEST_SKIP() << "no collaboration server at " GLYPHMILL_MOEBIUS_SERVER;
    if (!MoebiusServer::haveNode()) GTEST_SKIP() << "node is not installed (Debian: nodejs npm)";
    // start() returns the reason it failed, empty when the server is up. The tests rely on the 12
    // rows and 30 columns given here.
    const QString why = server.start(artFile(12, 30, 5), kPassword);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  }

  // Waits until every picture and the node client's document agree cell for cell.
  ::testing::AssertionResult allAgree(std::initializer_list<Glyphmill*> sessions, NodePeer* peer, int ms = 5000) {
    std::vector<Block> first, other;
    QString why;
    // Changes take time to travel, so the whole comparison is repeated until it holds or the time
    // runs out. After a timeout, why names the mismatch found in the last pass.
    const bool same = QTest::qWaitFor(
        [&] {
          // The first session is the yardstick, so the list must not be empty. It is read again on
          // each pass because its picture may still be changing.
          first = blocksOf((*sessions.begin())->picture.grid());
          for (Glyphmill* g : sessions)
            if (blocksOf(g->picture.grid()) != first) {
              why = QStringLiteral("two sessions differ");
              return false;
            }
          if (peer) {
            const std::optional<QJsonObject> d = peer->dump();
            // A dump that does not come counts as a difference and is tried again on the next
            // pass.
            if (!d || blocksOf(*d) != first) {
              why = QStringLiteral("the node client differs");
              return false;
            }
          }
          return true;
        },
        ms);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.toStdString();
  }

  MoebiusServer server;
};

TEST_F(Session, TwoSessionsAndANodeClientDrawInTurnAndAgreeCellForCell) {
  Glyphmill a, b;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  ASSERT_TRUE(a.client.isJoined()) << a.said.toStdString();
  ASSERT_TRUE(b.join(server.address(), "bob", kPassword));
  ASSERT_TRUE(b.client.isJoined());
  NodePeer node;
  ASSERT_TRUE(node.start(server.url()));
  node.join("nod", kPassword);
  ASSERT_TRUE(node.next(0));
  EXPECT_EQ(a.picture.rows(), 12);
  EXPECT_EQ(a.picture.cols(), 30);
  // Agreement before any drawing, so that a later difference comes from the drawing and not from
  // the join.
  ASSERT_TRUE(allAgree({&a, &b}, &node));

  // Ann: a stroke, a fill of runs, a pasted block and a flip.
  a.picture.beginStep();
  // Eight cells, columns 2 to 9, but one undo step because beginStep and endStep enclose them.
  for (int c = 2; c <= 9; ++c) a.picture.setCell(3, c, CellChar(0xDB), 0x1C);
  a.picture.endStep();
  a.picture.setRuns({{5, 1, 30}, {6, 4, 12}}, CellChar(0xB1), 0x4E);
  a.picture.setBlock(8, 20, randomCells(3, 6, true, 17));
  a.picture.flip({1, 1, 4, 15}, drawing::Flip::LeftRight);
  // A loose lower bound: the run across row 5 alone covers 30 cells, and the stroke, the block and
  // the flip come on top.
  EXPECT_GT(a.link->cellsSent(), 30u);
  ASSERT_TRUE(allAgree({&a, &b}, &node));

  // Bob, then the node client, then Ann's undo of her last two steps.
  b.picture.setCell(12, 30, CellChar('B'), 0x2F);
  // Two runs with different codes in one call make one step, so Bob's count ends at 3: his join,
  // the single cell and this.
  b.picture.setCodedRuns({{{10, 1, 5}, CellChar('x')}, {{10, 6, 10}, CellChar('y')}}, 0x30);
  ASSERT_TRUE(allAgree({&a, &b}, &node));
  // The node client counts from 0, x before y: x 0, y 11 is row 12, column 1 of the picture, as
  // the check below reads it.
  for (int x = 0; x < 10; ++x) node.draw(x, 11, 'N', 14, 1);
  ASSERT_TRUE(allAgree({&a, &b}, &node));
  EXPECT_EQ(a.picture.at(12, 1), CellChar('N'));
  EXPECT_EQ(a.picture.undoCount(), 5u) << "her join and her four steps, none of the others'";
  // The two undos take back the flip and then the pasted block; the restored cells have to reach
  // the others as drawing does.
  ASSERT_TRUE(a.picture.undo());
  ASSERT_TRUE(a.picture.undo());
  ASSERT_TRUE(allAgree({&a, &b}, &node));
  EXPECT_EQ(b.picture.undoCount(), 3u) << "Bob's own steps and his join, none of the others'";
}

TEST_F(Session, ALateJoinerGetsEveryCellDrawnBefore) {
  Glyphmill a;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  // One cell a row on a slant, each different. Row 12 gets '2' in column 15 with attribute 12 * 17
  // = 204, which is 0xCC.
  for (int r = 1; r <= 12; ++r) a.picture.setCell(r, r + 3, CellChar('0' + r % 10), std::uint8_t(r * 17));
  a.picture.resize(14, 33, true);
  // No second session is there to show that the changes have arrived, so a fixed wait lets them
  // reach the server before the next join.
  QTest::qWait(300);
  Glyphmill late;
  ASSERT_TRUE(late.join(server.address(), "lee", kPassword));
  ASSERT_TRUE(late.client.isJoined());
  EXPECT_EQ(late.picture.rows(), 14);
  EXPECT_EQ(late.picture.cols(), 33);
  // The time is short because the cells should come with the join itself, not trickle in later.
  EXPECT_TRUE(allAgree({&a, &late}, nullptr, 1000));
  // The list leaves out the client's own user, so Ann is the one entry.
  EXPECT_EQ(late.client.users().size(), 1u);
}

TEST_F(Session, AWrongPasswordIsRefusedInWordsAndThePictureStays) {
  Glyphmill a;
  // Drawn before the attempt, so a picture wrongly replaced or cleared by the join would show.
  a.picture.set(1, 1, CellChar('k'));
  const CellGrid kept = a.picture.grid();
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(a.join(server.address(), "eve", "guess"));
  EXPECT_EQ(a.client.state(), session::Client::State::Refused);
  EXPECT_NE(a.said.indexOf("refused the password"), -1) << a.said.toStdString();
  // Well under the 8000 ms that join() allows, so the refusal came as an answer and not from
  // waiting.
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(a.picture.grid(), kept);
  EXPECT_EQ(a.link, nullptr);
}

TEST_F(Session, AnUnknownPathOrAServerNotThereFailsInWordsWithinSeconds) {
  struct Case {
    QString address;
    const char* words;
  };
  QTcpServer none;
  // Port 0 lets the system pick a free port. Closing the listener then leaves a number at which
  // nobody answers.
  ASSERT_TRUE(none.listen(QHostAddress::LocalHost, 0));
  const quint16 closed = none.serverPort();
  none.close();
  const Case cases[] = {
      {server.address() + "/elsewhere", "holds no session at /elsewhere"},
      {QStringLiteral("127.0.0.1:%1").arg(closed), "does not answer"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.address.toStdString());
    Glyphmill a;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(a.join(k.address, "ann", kPassword));
    // Failed, not Refused: here no session was reached that could turn the user down.
    EXPECT_EQ(a.client.state(), session::Client::State::Failed);
    EXPECT_NE(a.said.indexOf(k.words), -1) << a.said.toStdString();
    EXPECT_LT(t.elapsed(), 6000);
  }
}

TEST_F(Session, AServerThatSaysNothingFailsAfterTheTimeout) {
  // A listener that accepts the connection and never answers it.
  QTcpServer mute;
  ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 0));
  Glyphmill a;
  // Set before joining, and far below the 8000 ms of join(), so the client's own timeout ends the
  // wait.
  a.client.setAnswerTimeout(std::chrono::milliseconds(700));
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(a.join(QStringLiteral("127.0.0.1:%1").arg(mute.serverPort()), "ann", kPassword));
  EXPECT_EQ(a.client.state(), session::Client::State::Failed);
  EXPECT_NE(a.said.indexOf("does not answer"), -1) << a.said.toStdString();
  // Shows that the client did wait, and was not turned away at once. The 100 ms below the timeout
  // allow for a timer that fires slightly early.
  EXPECT_GE(t.elapsed(), 600);
}

TEST_F(Session, AKilledServerIsSaidDroppedAndThePictureKeepsEveryCell) {
  Glyphmill a, b;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  ASSERT_TRUE(b.join(server.address(), "bob", kPassword));
  a.picture.setRuns({{2, 1, 30}}, CellChar('#'), 0x5D);
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
  const CellGrid held = b.picture.grid();
  // Set up before the kill, so the signal cannot be missed.
  QSignalSpy dropped(&b.client, &session::Client::dropped);
  server.kill();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dropped.count() == 1; }, 5000));
  EXPECT_EQ(b.client.state(), session::Client::State::Dropped);
  EXPECT_NE(b.said.indexOf("was lost"), -1) << b.said.toStdString();
  EXPECT_EQ(b.picture.grid(), held);
  // Drawing after the drop changes the picture and sends nothing.
  b.picture.setCell(1, 1, CellChar('z'), 0x07);
  EXPECT_EQ(b.picture.at(1, 1), CellChar('z'));
}

TEST_F(Session, UndoLeavesACellAnotherDrewOverAndTakesBackTheRest) {
  Glyphmill a, b;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  ASSERT_TRUE(b.join(server.address(), "bob", kPassword));
  // The starting picture has capitals and spaces, so the small 'a' and 'b' below cannot be there
  // by chance.
  const CellGrid before = a.picture.grid();
  // Both cells belong to one step, so a single undo meets both cases: a cell still as Ann left it
  // and one drawn over since.
  a.picture.beginStep();
  a.picture.setCell(4, 4, CellChar('a'), 0x0A);
  a.picture.setCell(4, 5, CellChar('a'), 0x0A);
  a.picture.endStep();
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
  b.picture.setCell(4, 5, CellChar('b'), 0x0B);
  // Bob's cell must have reached Ann first; an undo before that would still find her own 'a' there
  // and test something else.
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.picture.at(4, 5) == CellChar('b'); }, 3000));
  ASSERT_TRUE(a.picture.undo());
  EXPECT_EQ(a.picture.at(4, 4), before.at(4, 4));
  EXPECT_EQ(a.picture.at(4, 5), CellChar('b'));
  EXPECT_EQ(a.picture.attributeAt(4, 5), 0x0B);
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
  // Redo follows the same rule as undo: it brings back 4,4 and leaves Bob's cell alone.
  ASSERT_TRUE(a.picture.redo());
  EXPECT_EQ(a.picture.at(4, 4), CellChar('a'));
  EXPECT_EQ(a.picture.at(4, 5), CellChar('b'));
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
}

TEST_F(Session, LookRecordAndSizeTravelBothWays) {
  Glyphmill a, b;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  ASSERT_TRUE(b.join(server.address(), "bob", kPassword));
  // The title was written into the file by artFile, so it has come through the server's reader and
  // the join.
  EXPECT_EQ(a.picture.record()->field(sauce::Field::Title), "shared");
  colour::Look look = a.picture.look();
  look.ice = true;
  look.nineColumns = true;
  look.fontName = "IBM EGA";
  a.picture.setLook(look);
  // Waits for the font name alone, so the two flags checked next must have arrived by the time it
  // does.
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.picture.look().fontName == "IBM EGA"; }, 3000));
  EXPECT_TRUE(b.picture.look().ice);
  EXPECT_TRUE(b.picture.look().nineColumns);

  // Starts from a copy of the current record, so the fields not set here keep their values.
  sauce::Record r = *b.picture.record();
  r.setField(sauce::Field::Author, "bob");
  r.setComments({"one", "two"});
  b.picture.setRecord(r);
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.picture.record()->field(sauce::Field::Author) == "bob"; }, 3000));
  EXPECT_EQ(a.picture.record()->comments(), (std::vector<std::string>{"one", "two"}));

  ASSERT_TRUE(b.picture.resize(20, 40, true));
  // allAgree compares the cells as one list without rows or columns, so the size needs a check of
  // its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.picture.rows() == 20 && a.picture.cols() == 40; }, 3000));
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
  // Undoing the resize goes back to the old size for everyone.
  ASSERT_TRUE(b.picture.undo());
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.picture.rows() == 12; }, 3000));
  ASSERT_TRUE(allAgree({&a, &b}, nullptr));
  // The late joiner sees all of it.
  Glyphmill late;
  ASSERT_TRUE(late.join(server.address(), "lee", kPassword));
  EXPECT_TRUE(late.picture.look().ice);
  EXPECT_EQ(late.picture.look().fontName, "IBM EGA");
  EXPECT_EQ(late.picture.record()->field(sauce::Field::Author), "bob");
  EXPECT_TRUE(allAgree({&a, &late}, nullptr, 1000));
}

TEST_F(Session, OthersComeGoTalkPointAndGoIdleThenAway) {
  Glyphmill a;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  QSignalSpy joins(&a.client, &session::Client::userJoined);
  QSignalSpy leaves(&a.client, &session::Client::userLeft);
  QSignalSpy talk(&a.client, &session::Client::chatted);
  QSignalSpy cursors(&a.client, &session::Client::cursorMoved);
  QSignalSpy statuses(&a.client, &session::Client::statusChanged);
  {
    // Bob lives in this block alone; its end destroys his client, and that is how he leaves.
    Glyphmill b;
    // Idle after 300 ms and away after 700 ms without activity, short enough for both to be seen
    // within the 3000 ms wait below.
    b.client.setPresenceTimes(std::chrono::milliseconds(300), std::chrono::milliseconds(700));
    ASSERT_TRUE(b.join(server.address(), "bob", kPassword));
    ASSERT_TRUE(QTest::qWaitFor([&] { return joins.count() == 1; }, 3000));
    EXPECT_EQ(joins.at(0).at(0).value<session::User>().nick, "bob");
    b.client.sendChat("hello, ann");
    b.client.sendCursor(7, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return talk.count() == 1 && cursors.count() == 1; }, 3000));
    EXPECT_EQ(talk.at(0).at(0).value<session::ChatLine>().text, "hello, ann");
    EXPECT_EQ(cursors.at(0).at(1).toInt(), 7);
    EXPECT_EQ(cursors.at(0).at(2).toInt(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.count() == 2; }, 3000));
    EXPECT_EQ(statuses.at(0).at(1).value<session::Status>(), session::Status::Idle);
    EXPECT_EQ(statuses.at(1).at(1).value<session::Status>(), session::Status::Away);
    EXPECT_EQ(a.client.user(b.client.id())->status, session::Status::Away);
    // Moving the cursor counts as activity and brings Bob back from Away.
    b.client.sendCursor(8, 3);
    // The count stays at 3 just briefly, as Bob turns idle again after 300 ms, but the wait looks
    // far more often than that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.count() == 3; }, 3000));
    EXPECT_EQ(statuses.at(2).at(1).value<session::Status>(), session::Status::Active);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return leaves.count() == 1; }, 3000));
  EXPECT_EQ(leaves.at(0).at(1).toString(), "bob");
  EXPECT_TRUE(a.client.users().empty());
  // The chat so far comes to a newcomer.
  Glyphmill c;
  // Watches the signal for the chat it carries, which Glyphmill's own handler does not keep.
  QSignalSpy joined(&c.client, &session::Client::joined);
  ASSERT_TRUE(c.join(server.address(), "cal", kPassword));
  ASSERT_EQ(joined.count(), 1);
  const auto history = joined.at(0).at(0).value<session::Joined>().chat;
  // Bob's line is still there although he has left: the history does not depend on its writer
  // being present.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].nick, "bob");
}

TEST_F(Session, AWatcherSeesTheDrawingAndSendsNothing) {
  Glyphmill a, w;
  ASSERT_TRUE(a.join(server.address(), "ann", kPassword));
  // Built by hand because Glyphmill::join has no way to ask for watching. No nick or password is
  // set.
  session::JoinRequest r;
  r.address = *session::Address::parse(server.address());
  r.watchOnly = true;
  w.client.join(r);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.client.isJoined(); }, 5000)) << w.said.toStdString();
  a.picture.setCell(2, 2, CellChar('s'), 0x1F);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.picture.at(2, 2) == CellChar('s'); }, 3000));
  w.picture.setCell(3, 3, CellChar('w'), 0x1F);
  // Nothing can be waited for when nothing should come, so a cell sent by mistake gets 300 ms to
  // arrive.
  QTest::qWait(300);
  EXPECT_NE(a.picture.at(3, 3), CellChar('w'));
  // Shows that the cell was held back on the watcher's side, and not merely turned down by the
  // server.
  EXPECT_EQ(w.link->cellsSent(), 0u);
}

}  // namespace
