// The window in a session of the real collaboration server: joining, the
// others' marks and the Session panel, a refusal, a drop, a reconnect,
// saving and leaving; and the canvas's drawing of the others' marks.
#include "canvas/CanvasView.h"
#include "core/Picture.h"
#include "document/Document.h"
#include "session/Client.h"
#include "session/SessionDoc.h"
#include "session/MoebiusServer.h"  // tests/session
#include "support/Fixtures.h"
#include "widgets/JoinDialog.h"
#include "widgets/SessionPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

namespace {

// The server is started with this password, join() gives it by default and the peers join with it,
// so a test that wants a refusal passes another.
const QString kPassword = QStringLiteral("together");
// The first five bytes are what the tests look for in row 1, columns 1 to 5, so a change here must
// be made there too.
const QByteArray kHello = "hello\r\n";

// The server on a port that stays its own across a restart, as a
// reconnect finds it again.
class Server {
 public:
  // Port 0 lets the system pick a free port. The probe closes when the constructor ends, which
  // frees the port for the server process, and port_ keeps the number for every later start.
  Server() {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 0)) port_ = probe.serverPort();
  }
  ~Server() { stop(); }
  // Writes the art file afresh on each call, so a restarted server is handed "hello" again and not
  // what was drawn before. Returns an empty string once the server has reported that it started,
  // and otherwise the output gathered so far.
  QString start() {
    const QString file = dir_.filePath(QStringLiteral("art.ans"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(kHello) != kHello.size()) return QStringLiteral("cannot write");
    // Closing flushes the buffered bytes to disk before another process opens the file.
    f.close();
    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(dir_.path());
    // Errors go into the same stream, so they are part of the text returned when the start fails.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral("bash"), {QStringLiteral(GLYPHMILL_MOEBIUS_SERVER "/start.sh"),
                                             QString::number(port_), kPassword, file});
    QByteArray out;
    // Waits with the event loop running. A script that ends early stops the wait at once instead
    // of using up the 240 seconds.
    const bool up = QTest::qWaitFor(
        [&] {
          // Output arrives in pieces, so it is gathered: ": started" may be split between two
          // reads.
          out += process_->readAll();
          return out.contains(": started") || process_->state() == QProcess::NotRunning;
        },
        240000);
    // The wait also succeeds when the process has ended, so the text is looked at again here.
    return up && out.contains(": started") ? QString() : QString::fromLocal8Bit(out);
  }
  void stop() {
    // Does nothing before a first start or after an earlier stop, so the destructor can call it
    // whatever a test has done.
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    // A kill gives the process no chance to wind down, which makes the stop sudden, as the test of
    // a drop wants. The wait lets it end before start() can replace process_.
    process_->kill();
    process_->waitForFinished(5000);
  }
  QString address(const QString& path = QString()) const { return QStringLiteral("127.0.0.1:%1%2").arg(port_).arg(path); }
  QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(port_); }

 private:
  QTemporaryDir dir_;
  quint16 port_ = 0;
  std::unique_ptr<QProcess> process_;
};

// Answers the window's join question from a queue, first in first out. With the queue empty it
// returns no answer, so a test must push one before it triggers a join that is to go ahead.
class ScriptedJoin : public JoinAsker {
 public:
  std::optional<JoinAnswer> ask(QWidget*, const JoinAnswer& shown) override {
    // Recorded before the queue is checked, so a question that gets no answer is kept too.
    offered.push_back(shown);
    if (answers.empty()) return std::nullopt;
    const JoinAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<JoinAnswer> answers;
  std::vector<JoinAnswer> offered;
};

// Reads one row as text, with both end columns included and an empty cell shown as a space. Rows
// and columns count from 1, so (1, 1, 5) gives the first five cells of the top row.
QString cells(const Picture& p, int row, int first, int last) {
  QString s;
  for (int c = first; c <= last; ++c) s += QChar(p.at(row, c).value_or(' '));
  return s;
}

// Gives each test its own server process and its own window. Without the collaboration server the
// tests are skipped, but with it and no node they fail. A fatal failure or skip in SetUp keeps the
// test body from running.
class SessionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!MoebiusServer::found()) GTEST_SKIP() << "no collaboration server at " GLYPHMILL_MOEBIUS_SERVER;
    ASSERT_TRUE(MoebiusServer::haveNode()) << "node is not installed: the collaboration server cannot run";
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    w.main->setJoinAsker(&asker);
  }
  // Joins as mill through File > Join Session..., waiting for the answer.
  void join(const QString& password = kPassword, const QString& path = QString()) {
    // Queued before the trigger, because the window asks for the answer while it handles the
    // action.
    asker.answers.push_back({server.address(path), QStringLiteral("mill"), QStringLiteral("Glyph"), password, false});
    // The wait after this ends on either outcome, a session or a message told, and its result is
    // dropped, so the caller checks which one came. A message left in told from earlier would end
    // the wait at once.
    w.action("joinSessionAction")->trigger();
    (void)QTest::qWaitFor([&] { return w->inSession() || !w.prompts.told.isEmpty(); }, 8000);
  }
  QStringList people() const {
    QStringList out;
    auto* list = w.find<QListWidget>("sessionPeople");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  // Declared before the window and so destroyed after it: the server is still there while the
  // window goes.
  Server server;
  Window w{MainWindow::Layout::Workspace};
  ScriptedJoin asker;
};

TEST_F(SessionWindow, JoiningTakesTheSessionsPictureAfterOfferingToSaveTheLocalOne) {
  // An unsaved cell makes the window ask about saving. Its absence after the join shows that the
  // picture was replaced.
  w.setCell(3, 3, std::uint8_t('L'));
  w.prompts.answers.push_back(Answer::Discard);
  join();
  ASSERT_TRUE(w->inSession()) << w.prompts.told.join(u'\n').toStdString();
  ASSERT_EQ(w.prompts.asked.size(), 1);
  EXPECT_TRUE(w.prompts.asked[0].contains(QStringLiteral("Save changes"))) << w.prompts.asked[0].toStdString();
  EXPECT_EQ(cells(w.picture(), 1, 1, 5), QStringLiteral("hello"));
  EXPECT_NE(w.picture().at(3, 3), CellChar(std::uint8_t('L')));
  EXPECT_TRUE(w.picture().coloured());
  EXPECT_FALSE(w.picture().canUndo()) << "undo never goes back to the local picture";
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("session ") + server.address())) << w->windowTitle().toStdString();
  EXPECT_TRUE(w.find<QDockWidget>("sessionPanel")->isVisible());
  EXPECT_FALSE(w.action("reconnectAction")->isEnabled());
  EXPECT_TRUE(w.action("leaveSessionAction")->isEnabled());
  EXPECT_TRUE(w.find<QLabel>("sessionState")->text().contains(QStringLiteral("mill")));
}

// Each way a join goes wrong is said in words within seconds, and the local picture stays.
TEST_F(SessionWindow, AJoinThatFailsIsToldAndLeavesThePicture) {
  struct Case {
    const char* what;
    QString password, path;
    bool silent;  // a port where nothing answers
  };
  // The case without a server comes last, since it stops the server that the other two need to be
  // refused by.
  const Case cases[] = {{"a wrong password", QStringLiteral("wrong"), QString(), false},
                        {"an unknown path", kPassword, QStringLiteral("/nowhere"), false},
                        {"no server", kPassword, QString(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // join() waits for told to be non-empty, and the count below must be of this round alone.
    w.prompts.told.clear();
    w.setCell(2, 2, std::uint8_t('K'));
    // The answer is there should the window ask about the unsaved cell. Even with Discard given,
    // the cell must outlast the failed join.
    w.prompts.answers.push_back(Answer::Discard);
    if (c.silent) server.stop();
    QElapsedTimer clock;
    clock.start();
    join(c.password, c.path);
    EXPECT_FALSE(w->inSession());
    ASSERT_EQ(w.prompts.told.size(), 1);
    // The same limit as the wait in join(), so the message must have come before that wait ran
    // out.
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("Could not join"))) << w.prompts.told[0].toStdString();
    EXPECT_EQ(w.picture().at(2, 2), CellChar(std::uint8_t('K')));
    EXPECT_TRUE(w.action("joinSessionAction")->isEnabled());
    EXPECT_FALSE(w.action("leaveSessionAction")->isEnabled());
  }
}

TEST_F(SessionWindow, TheOthersCursorsChatAndCellsShowAndTheUsersGoToThem) {
  join();
  ASSERT_TRUE(w->inSession());
  // Held by pointer so that the test can end the peer midway with reset(). The reference below
  // must not be used after that.
  auto leaver = std::make_unique<NodePeer>();
  NodePeer& peer = *leaver;
  ASSERT_TRUE(peer.start(server.url()));
  peer.join(QStringLiteral("bob"), kPassword);
  ASSERT_TRUE(peer.next(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return people().size() == 2; }, 5000));
  EXPECT_TRUE(people()[0].contains(QStringLiteral("mill (you)")));
  EXPECT_TRUE(people()[1].contains(QStringLiteral("bob"))) << people().join(u'|').toStdString();

  // Messages count cells from 0 and the picture from 1, so x 9, y 2 here is expected as the cursor
  // (10, 3) below, and the draw at 0, 0 lands in cell (1, 1).
  peer.send({{"type", 4}, {"data", QJsonObject{{"x", 9}, {"y", 2}}}});
  peer.send({{"type", 10}, {"data", QJsonObject{{"nick", "bob"}, {"group", "node"}, {"text", "hi"}}}});
  peer.draw(0, 0, 'J', 14, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.picture().at(1, 1) == CellChar(std::uint8_t('J')); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.canvas()->peers().empty(); }, 5000));
  // A copy, since the window's list can change whenever a later wait runs the event loop.
  const CanvasView::Peer mark = w.canvas()->peers()[0];
  EXPECT_EQ(mark.name, QStringLiteral("bob"));
  EXPECT_EQ(mark.cursor, QPoint(10, 3));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.find<QPlainTextEdit>("sessionChat")->toPlainText().contains(QStringLiteral("bob: hi")); }, 5000));
  EXPECT_FALSE(w.picture().canUndo()) << "another's cell is no step of the user's";

  // A selection drawn out from one corner to the other.
  peer.send({{"type", 5}, {"data", QJsonObject{{"x", 2}, {"y", 1}}}});
  // From x 2, y 1 to x 5, y 3 becomes columns 3 to 6 and rows 2 to 4. A QRect made from two points
  // includes both, so the selection is 4 cells wide and 3 high.
  peer.send({{"type", 6}, {"data", QJsonObject{{"x", 5}, {"y", 3}}}});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !w.canvas()->peers().empty() && w.canvas()->peers()[0].selection == QRect(QPoint(3, 2), QPoint(6, 4)); },
      5000));

  // The user's chat line, cell and cursor reach the other.
  auto* line = w.find<QLineEdit>("sessionChatLine");
  ASSERT_TRUE(line->isEnabled());
  line->setText(QStringLiteral("hello bob"));
  QTest::keyClick(line, Qt::Key_Return);
  const std::optional<QJsonObject> said = peer.next(10);
  ASSERT_TRUE(said);
  EXPECT_EQ(said->value("data").toObject().value("text").toString(), QStringLiteral("hello bob"));
  // setCell takes the row first: row 5, column 7 goes out as x 6, y 4.
  w.setCell(5, 7, std::uint8_t('M'));
  const std::optional<QJsonObject> drew = peer.next(9);
  ASSERT_TRUE(drew);
  EXPECT_EQ(drew->value("data").toObject().value("x").toInt(), 6);
  EXPECT_EQ(drew->value("data").toObject().value("y").toInt(), 4);
  // Row 8, column 12 under the mouse goes out as x 11, y 7.
  QTest::mouseMove(w.canvas(), w.canvas()->cellRect(8, 12).center());
  const std::optional<QJsonObject> cursor = peer.next(4);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->value("data").toObject().value("x").toInt(), 11);
  EXPECT_EQ(cursor->value("data").toObject().value("y").toInt(), 7);

  // Gone: the cursor with them, and the list says they are leaving.
  leaver.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.canvas()->peers().empty(); }, 5000));
  EXPECT_TRUE(people().join(u'|').contains(QStringLiteral("bob \u2014 leaving"))) << people().join(u'|').toStdString();
}

TEST_F(SessionWindow, ADropKeepsEveryCellAndReconnectAsksAboutChangesMadeSince) {
  join();
  ASSERT_TRUE(w->inSession());
  // Drawn while the session is up, so the drop must not take it back.
  w.setCell(4, 4, std::uint8_t('D'));
  server.stop();
  // Reconnect becoming enabled is the sign that the window has noticed the drop. The state checked
  // below is settled only after that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.action("reconnectAction")->isEnabled(); }, 8000));
  EXPECT_FALSE(w->inSession());
  EXPECT_EQ(cells(w.picture(), 1, 1, 5), QStringLiteral("hello"));
  EXPECT_EQ(w.picture().at(4, 4), CellChar(std::uint8_t('D')));
  EXPECT_TRUE(w->document().isModified()) << "a local picture now, unsaved";
  EXPECT_TRUE(w->statusBar()->currentMessage().contains(QStringLiteral("Dropped")));
  EXPECT_TRUE(w.find<QLabel>("sessionState")->text().contains(QStringLiteral("Dropped")));
  EXPECT_TRUE(w.prompts.told.isEmpty()) << "a drop does not stop the user's work with a box";

  // A change after the drop, which the session cannot have: asked about, and kept when cancelled.
  w.setCell(6, 6, std::uint8_t('E'));
  // The same port as before, so the address the window joined with still leads to the server.
  ASSERT_TRUE(server.start().isEmpty());
  w.prompts.answers.push_back(Answer::Cancel);
  w.action("reconnectAction")->trigger();
  // The question comes some time after the trigger, so it is waited for. A count of one also shows
  // that neither the first join nor the drop asked anything.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.prompts.asked.size() == 1; }, 8000));
  EXPECT_TRUE(w.prompts.asked[0].contains(QStringLiteral("since"))) << w.prompts.asked[0].toStdString();
  // Lets pending events run, so that a reconnect going ahead in spite of Cancel would show in the
  // checks below.
  QTest::qWait(50);
  EXPECT_FALSE(w->inSession());
  EXPECT_EQ(w.picture().at(6, 6), CellChar(std::uint8_t('E')));
  EXPECT_TRUE(w.action("reconnectAction")->isEnabled());

  // Discarded: the session's picture again.
  w.prompts.answers.push_back(Answer::Discard);
  w.action("reconnectAction")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->inSession(); }, 8000));
  EXPECT_NE(w.picture().at(6, 6), CellChar(std::uint8_t('E')));
  EXPECT_EQ(cells(w.picture(), 1, 1, 5), QStringLiteral("hello"));
}

TEST_F(SessionWindow, SavingWritesALocalFileAndTheSessionGoesOnLeavingKeepsThePicture) {
  join();
  ASSERT_TRUE(w->inSession());
  // A second member serves as witness: what reaches it shows whether the window is still sending.
  NodePeer peer;
  ASSERT_TRUE(peer.start(server.url()));
  peer.join(QStringLiteral("bob"), kPassword);
  ASSERT_TRUE(peer.next(0));
  ScratchFolder folder;
  ScriptedDialogs dialogs;
  w->setFileDialogs(&dialogs);
  // A name with no ending: the form offered, ANSI art, gives it one and keeps the colours.
  dialogs.paths.push_back(folder.path(QStringLiteral("kept")));
  ASSERT_TRUE(w->saveAs());
  ASSERT_EQ(dialogs.selected.size(), 1u);
  // The dialog's choice is an index into the filters it was offered, so it is looked up in the
  // last call.
  EXPECT_TRUE(dialogs.calls.back().filters.at(dialogs.selected.back()).contains(QStringLiteral("*.ans")));
  EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("kept.ans"))));
  EXPECT_TRUE(w->inSession());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("kept.ans")));
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("session")));
  w.setCell(2, 2, std::uint8_t('S'));
  ASSERT_TRUE(peer.next(9)) << "the session goes on after a save";

  w.action("leaveSessionAction")->trigger();
  EXPECT_FALSE(w->inSession());
  EXPECT_EQ(w.picture().at(2, 2), CellChar(std::uint8_t('S')));
  EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("session")));
  // Unlike after a drop, a session left on purpose is not offered for reconnecting.
  EXPECT_FALSE(w.action("reconnectAction")->isEnabled());
  // Clears what the peer has gathered, so the check below concerns what is sent from here on.
  peer.forget();
  w.setCell(3, 3, std::uint8_t('T'));
  // Absence can only be shown by waiting it out, hence the short limit of 500 ms.
  EXPECT_FALSE(peer.next(9, 500)) << "nothing goes to a session left";
}

// The window's own commands go through the picture to the others, and theirs show in the window.
TEST_F(SessionWindow, LookRecordAndSizeTravelBothWaysThroughTheWindow) {
  join();
  ASSERT_TRUE(w->inSession());
  NodePeer peer;
  ASSERT_TRUE(peer.start(server.url()));
  peer.join(QStringLiteral("bob"), kPassword);
  ASSERT_TRUE(peer.next(0));
  QAction* ice = w.action("iceAction");
  // Read first so that the test holds for either starting state: the window must send the
  // opposite, and the peer then sends this value back.
  const bool was = ice->isChecked();
  ice->trigger();
  const std::optional<QJsonObject> sent = peer.next(13);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->value("data").toObject().value("value").toBool(), !was);
  peer.send({{"type", 13}, {"data", QJsonObject{{"value", was}}}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ice->isChecked() == was; }, 5000));

  w.rowsEdit()->setText(QStringLiteral("30"));
  w.columnsEdit()->setText(QStringLiteral("90"));
  w.prompts.answers.push_back(Answer::Yes);  // the cells kept
  w.find<QPushButton>("setDimensions")->click();
  const std::optional<QJsonObject> size = peer.next(16);
  ASSERT_TRUE(size) << w.prompts.asked.join(u'|').toStdString();
  EXPECT_EQ(size->value("data").toObject().value("columns").toInt(), 90);
  EXPECT_EQ(size->value("data").toObject().value("rows").toInt(), 30);
  // Differs from the 90 by 30 just set, so the fields can show 60 and 20 only if they follow the
  // peer's change.
  peer.send({{"type", 16}, {"data", QJsonObject{{"columns", 60}, {"rows", 20}}}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.picture().cols() == 60; }, 5000));
  EXPECT_EQ(w.columnsEdit()->text(), QStringLiteral("60"));
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("20"));

  peer.send({{"type", 12},
             {"data", QJsonObject{{"title", "Shared"}, {"author", "bob"}, {"group", "node"}, {"comments", ""}}}});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.picture().record() && session::sauceOf(w.picture().record()).title == QStringLiteral("Shared"); },
      5000));
  ScriptedPropertiesEditor editor;
  w->setPropertiesEditor(&editor);
  // The edit runs on the fields the editor is given, while shown keeps the title as it was before,
  // which is how both "Shared" and "Ours" can be checked.
  editor.edits.push_back([](sauce::Fields& f) { f.title = QStringLiteral("Ours"); });
  EXPECT_TRUE(w->editProperties());
  ASSERT_EQ(editor.shown.size(), 1u);
  EXPECT_EQ(editor.shown[0].title, QStringLiteral("Shared")) << "the others' record is shown";
  const std::optional<QJsonObject> record = peer.next(12);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value("data").toObject().value("title").toString(), QStringLiteral("Ours"));
}

// The command line's join: the password read from its file, never given.
TEST_F(SessionWindow, TheCommandLinesJoinReadsThePasswordFromItsFile) {
  QTemporaryDir dir;
  const QString secret = dir.filePath(QStringLiteral("password"));
  QFile f(secret);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The line break must not count as part of the password, or the server would refuse the join.
  f.write(kPassword.toUtf8() + "\n");
  f.close();
  // True means that the join has been set going, not that it is done, so the session is waited for
  // next.
  ASSERT_TRUE(w->joinFromLine(server.address(), QStringLiteral("mill"), QString(), secret));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->inSession(); }, 8000)) << w.prompts.told.join(u'\n').toStdString();
  // A password file that does not exist is refused at once. One message in all also shows that the
  // join above told nothing.
  EXPECT_FALSE(w->joinFromLine(server.address(), QStringLiteral("mill"), QString(), dir.filePath(QStringLiteral("none"))));
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("password")));
}

}  // namespace

// ---- without a server ----

// A peer's mark repaints where it was and where it is, nothing else.
TEST(SessionMarks, AMovedCursorRepaintsItsCellsAndNameOnly) {
  Window w;
  CanvasView* canvas = w.canvas();
  // Without pacing, the repaint is expected within the next processEvents call.
  canvas->setFramePacing(false);
  CanvasView::Peer bob{7, QStringLiteral("bob"), QPoint(10, 5), std::nullopt};
  canvas->setPeers({bob});
  // The first marks are painted before the probe is installed, so the probe sees the move alone.
  QApplication::processEvents();
  PaintProbe probe;
  canvas->installEventFilter(&probe);
  CanvasView::Peer moved = bob;
  moved.cursor = QPoint(12, 5);
  canvas->setPeers({moved});
  QApplication::processEvents();
  // The cursor point is column then row, while cellRect takes row then column, so QPoint(10, 5) is
  // cellRect(5, 10). The comparison is exact: painting too much fails as well as too little.
  const QRegion want = QRegion(canvas->cellRect(5, 10)) + canvas->peerLabelRect(bob) + canvas->cellRect(5, 12) +
                       canvas->peerLabelRect(moved);
  EXPECT_EQ(probe.region, want);
  // The same marks again: nothing.
  probe.region = QRegion();
  canvas->setPeers({moved});
  QApplication::processEvents();
  EXPECT_TRUE(probe.region.isEmpty());
  canvas->removeEventFilter(&probe);
  // The name stays inside the picture at its top row and right edge.
  CanvasView::Peer corner{7, QStringLiteral("a long name"), QPoint(w.picture().cols(), 1), std::nullopt};
  const QRect label = canvas->peerLabelRect(corner);
  EXPECT_GE(label.top(), 0);
  // QRect::right() is the last pixel inside, so for a picture 640 wide the label may reach 639.
  EXPECT_LE(label.right(), canvas->pictureSize().width() - 1);
  EXPECT_NE(CanvasView::peerColour(1), CanvasView::peerColour(2));
}

TEST(SessionDialog, JoinIsOfferedOnlyForAnAddressAndANameUnlessWatching) {
  // The dialog is given its address check as a function: an empty string accepts the text, and
  // anything else is the complaint.
  JoinDialog dialog({QString(), QString(), QString(), QString(), false}, [](const QString& text) {
    return session::Address::parse(text) ? QString() : QStringLiteral("no address");
  });
  auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("joinAddress"));
  auto* nick = dialog.findChild<QLineEdit*>(QStringLiteral("joinNick"));
  auto* watch = dialog.findChild<QCheckBox*>(QStringLiteral("joinWatchOnly"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  // Ports end at 65535. The name is filled in as well, so the address alone keeps the button
  // disabled.
  address->setText(QStringLiteral("127.0.0.1:99999"));
  nick->setText(QStringLiteral("mill"));
  EXPECT_FALSE(ok->isEnabled()) << "a port out of range";
  address->setText(QStringLiteral("art.example/Group"));
  EXPECT_TRUE(ok->isEnabled());
  // With a good address still in place, clearing the name disables the button. Watching then lifts
  // the need for a name and closes its field.
  nick->clear();
  EXPECT_FALSE(ok->isEnabled());
  watch->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(nick->isEnabled());
  EXPECT_TRUE(dialog.answer().watchOnly);
  EXPECT_EQ(dialog.answer().address, QStringLiteral("art.example/Group"));
}
