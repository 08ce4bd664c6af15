// A tool from outside the table, with a panel of options: its class and its
// row are all it takes to have a button, a key, a step name and its panel
// over the canvas while it is current. And the table's own rows.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "support/Fixtures.h"
#include "tools/ToolBox.h"
#include "tools/ToolTable.h"

#include <QApplication>
#include <QFrame>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A press writes the code its panel's box holds (7 to begin with).
class BulletTool : public Tool {
 public:
  explicit BulletTool(int* panelsMade) : panelsMade_(panelsMade) {}
  QCursor cursor() const override { return QCursor(Qt::PointingHandCursor); }
  QWidget* options(ToolContext&, QWidget* parent) override {
    ++*panelsMade_;
    auto* code = new QSpinBox(parent);
    code->setObjectName(QStringLiteral("bulletCode"));
    code->setRange(1, 255);
    code->setValue(7);
    code_ = code;
    return code;
  }
  void press(ToolContext& c, const CellEvent& e) override {
    if (c.picture.contains(e.cell.row, e.cell.col)) c.picture.set(e.cell.row, e.cell.col, CellChar(code_->value()));
  }

 private:
  int* panelsMade_;
  QSpinBox* code_ = nullptr;  // its panel, owned by the canvas's frame
};

class ToolTable : public ::testing::Test {
 protected:
  ToolTable() {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.main.get());
    w->document().resize(6, 8, false);
    w.picture().clearHistory();
  }
  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.main.get(), k);
  }
  void click(int row, int col) { w.drag({{row, col}}); }
  QSpinBox* panel() { return w.find<QSpinBox>("bulletCode"); }

  Window w;
  int panelsMade = 0;
};

TEST_F(ToolTable, AToolOfItsOwnRowHasItsButtonKeyStepsAndPanel) {
  const ToolRow row{"bullet",  "Bullet", Qt::Key_J, [] { return QIcon(); }, "; writes its code",
                    [this] { return std::make_unique<BulletTool>(&panelsMade); }};
  Tool& bullet = w->toolBox().add(row);
  QToolButton* button = w.button("bulletTool");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Bullet (J); writes its code");
  EXPECT_FALSE(panel()) << "made when first chosen";

  key(Qt::Key_J);
  EXPECT_EQ(w.currentTool(), "Bullet");
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(w.button("pointTool")->isChecked());
  EXPECT_EQ(w.canvas()->cursor().shape(), Qt::PointingHandCursor) << "the tool's own pointer";
  // Its panel shows over the top of the canvas's frame, and what it holds
  // is what the tool does.
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(w->toolBox().optionsOf(bullet), panel());
  EXPECT_EQ(panel()->parentWidget(), static_cast<QWidget*>(w.canvasFrame()));
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(panel()->pos(), QPoint(0, 0));
  click(3, 4);
  EXPECT_EQ(w.picture().at(3, 4), CellChar(7));
  panel()->setValue(4);
  click(3, 5);
  EXPECT_EQ(w.picture().at(3, 5), CellChar(4));
  EXPECT_EQ(w.picture().undoCount(), 2u);
  EXPECT_EQ(w.picture().undoName(), "Bullet") << "its steps take its row's name";
  w->undo();
  EXPECT_FALSE(w.picture().at(3, 5).has_value());

  // Another tool hides the panel; chosen again, the same panel shows.
  key(Qt::Key_P);
  EXPECT_EQ(w.canvas()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(panel()->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(w.currentTool(), "Bullet");
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(panel()->value(), 4);
  EXPECT_EQ(panelsMade, 1);

  // Its key is the Editor page's, as the table's tools' keys are.
  key(Qt::Key_P);
  w->showPage(MainWindow::About);
  QTest::keyClick(w.main.get(), Qt::Key_J);
  EXPECT_EQ(w.currentTool(), "Point");
  w->showPage(MainWindow::Editor);
  QTest::keyClick(w.main.get(), Qt::Key_J);
  EXPECT_EQ(w.currentTool(), "Bullet");
}

TEST_F(ToolTable, EachRowIsTheWindowsActionOfItsIdWithItsKeyAndPicture) {
  std::set<QString> ids;
  for (const ToolRow& row : toolTable()) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.id.toStdString();
    QToolButton* button = w.button((row.id + QStringLiteral("Tool")).toLatin1().constData());
    ASSERT_NE(button, nullptr) << row.id.toStdString();
    EXPECT_EQ(button->defaultAction()->shortcut(), row.key) << row.id.toStdString();
    EXPECT_EQ(button->defaultAction()->text(), row.name) << row.id.toStdString();
    EXPECT_FALSE(button->icon().isNull()) << row.id.toStdString();
  }
  EXPECT_EQ(ids.size(), w->toolBox().tools().size());
}

}  // namespace
