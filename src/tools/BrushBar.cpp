/*
 * Builds a column of three boxes and ties each both ways to the tool box, which holds the actual
 * settings. A box takes its starting value from there, sends the user's changes to it, and is
 * updated by its change signals, whoever made the change.
 */
#include "tools/BrushBar.h"

#include "tools/ToolBox.h"

#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kBoxHeight = 20;
constexpr int kSpacing = 2;

}  // namespace

BrushBar::BrushBar(ToolBox& box, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("brushBar"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);
  // Boxes appear in the order in which they are placed.
  auto place = [column](QWidget* w, const char* name, const char* tip) {
    w->setObjectName(QLatin1String(name));
    w->setToolTip(QLatin1String(tip));
    w->setFocusPolicy(Qt::NoFocus);
    w->setFixedHeight(kBoxHeight);
    column->addWidget(w);
  };

  auto* ramp = new QComboBox(this);
  place(ramp, "rampBox", "The ramp of ink the shade brush (D) and the gradient (G) step through");
  for (int r = 0; r < ink::kRampCount; ++r) ramp->addItem(QLatin1String(ink::rampName(ink::Ramp(r))));
  ramp->setCurrentIndex(int(box.ramp()));
  // activated fires only for the user's own choice, so the setCurrentIndex below does not call
  // setRamp again.
  connect(ramp, &QComboBox::activated, &box, [&box](int i) { box.setRamp(ink::Ramp(i)); });
  connect(&box, &ToolBox::rampChanged, ramp, [ramp](ink::Ramp r) { ramp->setCurrentIndex(int(r)); });

  auto* size = size_ = new QSpinBox(this);
  place(size, "brushSizeBox", "The size of the square, circle and shade brushes");
  // The range comes before the value, because a spin box clamps setValue to its current range.
  size->setRange(drawing::kMinBrushSize, drawing::kMaxBrushSize);
  size->setPrefix(QStringLiteral("Size "));
  size->setValue(box.brushSize());
  // Unlike activated, valueChanged also fires for changes made in code; the round trip ends
  // because setting an equal value emits nothing.
  connect(size, &QSpinBox::valueChanged, &box, &ToolBox::setBrushSize);
  connect(&box, &ToolBox::brushSizeChanged, size, &QSpinBox::setValue);

  auto* gradient = new QComboBox(this);
  place(gradient, "gradientBox", "The way the gradient fill (G) runs from light to dark over the selection");
  // Items are added in enum order, so an item's index converts directly to its Gradient.
  for (int g = 0; g < shading::kGradientCount; ++g)
    gradient->addItem(QString::fromUtf8(shading::gradientName(shading::Gradient(g))));
  gradient->setCurrentIndex(int(box.gradient()));
  connect(gradient, &QComboBox::activated, &box, [&box](int i) { box.setGradient(shading::Gradient(i)); });
  connect(&box, &ToolBox::gradientChanged, gradient,
          [gradient](shading::Gradient g) { gradient->setCurrentIndex(int(g)); });
}

// Replaces the constructor's tooltip, which names no keys.
void BrushBar::setSizeKeys(const QKeySequence& smaller, const QKeySequence& larger) {
  size_->setToolTip(QStringLiteral("The size of the square, circle and shade brushes (%1 and %2)")
                       .arg(smaller.toString(QKeySequence::NativeText), larger.toString(QKeySequence::NativeText)));
}
