// The view of the canvas: its zoom by keys, buttons and the wheel, and the
// wheel's scrolling.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/Keys.h"
#include "canvas/CanvasView.h"
#include "canvas/ScrollBar.h"
#include "canvas/Units.h"

#include <QAction>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// One notch of a common wheel, in eighths of a degree.
constexpr int kNotch = 120;

// Hands the wheel over the frame, the canvas's edge included, to the window.
class ViewWheel : public QObject {
 public:
  explicit ViewWheel(FMain* owner) : QObject(owner), owner_(owner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(owner_->fr_Image, wheel->position().toPoint());
    owner_->WheelOnView(wheel->angleDelta(), wheel->modifiers(), at);
    // The view moved under a pointer at rest: the readout and a held
    // stroke follow the cell now under it.
    const QPoint onCanvas = at - owner_->pic_Image->pos();
    if (owner_->pic_Image->rect().contains(onCanvas)) owner_->pic_Image->MoveUnder(onCanvas, wheel->buttons());
    wheel->accept();
    return true;
  }

 private:
  FMain* owner_;
};

}  // namespace

void FMain::connectView() {
  // Window-wide keys, as undo and redo.
  auto makeAction = [this](const QString& name, const QList<QKeySequence>& shortcuts,
                           const QList<QKeySequence>& named, void (FMain::*slot)()) {
    QAction* action = addWindowAction(name, shortcuts, named);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  const QList<QKeySequence> inKeys = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
  const QList<QKeySequence> outKeys = {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
  act_ZoomIn = makeAction(QStringLiteral("Zoom in"), keys::standard(QKeySequence::ZoomIn, inKeys), inKeys, &FMain::ZoomIn);
  act_ZoomOut =
      makeAction(QStringLiteral("Zoom out"), keys::standard(QKeySequence::ZoomOut, outKeys), outKeys, &FMain::ZoomOut);
  act_ZoomReset = makeAction(QStringLiteral("Zoom to 100%"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, {}, &FMain::ZoomReset);
  tlb_Source->ButtonByKey(QStringLiteral("zoom_in"))->Widget()->setToolTip(act_ZoomIn->toolTip());
  tlb_Source->ButtonByKey(QStringLiteral("zoom_out"))->Widget()->setToolTip(act_ZoomOut->toolTip());
  lbl_Zoom->setToolTip(act_ZoomReset->toolTip());
  connect(tlb_Source, &KeyedToolbar::ButtonClick, this, [this](int, const QString& key) {
    if (key == QLatin1String("zoom_in")) ZoomIn();
    if (key == QLatin1String("zoom_out")) ZoomOut();
  });

  // The bars lie over the frame's last column and row of pixels.
  QRect shown = fr_Image->rect();
  shown.setRight(std::min(shown.right(), scr_Image_V->x() - fr_Image->x() - 1));
  shown.setBottom(std::min(shown.bottom(), scr_Image_H->y() - fr_Image->y() - 1));
  pic_Image->SetShownArea(shown);

  auto* wheel = new ViewWheel(this);
  fr_Image->installEventFilter(wheel);
  pic_Image->installEventFilter(wheel);
  ShowZoom();
}

std::int16_t FMain::Zoom() const { return std::int16_t(pic_Image->Zoom()); }

void FMain::SetZoom(std::int16_t percent, std::optional<QPoint> anchor) {
  if (std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) == std::end(kZoomSteps)) return;
  const int old = pic_Image->Zoom();
  if (percent == old) return;
  const QPoint a = anchor.value_or(QPoint(fr_Image->width() / 2, fr_Image->height() / 2));
  // The canvas point under the anchor, in pixels of the canvas at 100 %.
  const double ux = (a.x() - pic_Image->x()) * 100.0 / old;
  const double uy = (a.y() - pic_Image->y()) * 100.0 / old;

  pic_Image->SetZoom(percent);
  SizeCanvas();
  // The canvas moves by whole pixels, so the point lands within a pixel of
  // where it was; a bar at its end keeps the canvas inside the frame.
  auto place = [percent](FormsScrollBar* bar, double u, int at) {
    const double left = units::pixelsToTwips(units::roundHalfEven(u * percent / 100.0 - at));
    bar->SetValue(std::int32_t(std::clamp(left, 0.0, double(std::max<std::int32_t>(bar->Max(), 0)))));
  };
  place(scr_Image_H, ux, a.x());
  place(scr_Image_V, uy, a.y());
  // A bar already at its new value raised no change.
  pic_Image->SetLeft(-scr_Image_H->Value());
  pic_Image->SetTop(-scr_Image_V->Value());
  ShowZoom();
}

namespace {

// The step `by` steps from a zoom, held at the ends.
std::int16_t stepFrom(std::int16_t zoom, int by) {
  const auto* const first = std::begin(FMain::kZoomSteps);
  const auto* const last = std::end(FMain::kZoomSteps);
  const auto index = std::find(first, last, zoom) - first;
  return first[std::clamp<std::ptrdiff_t>(index + by, 0, (last - first) - 1)];
}

}  // namespace

void FMain::ZoomIn() { SetZoom(stepFrom(Zoom(), 1)); }
void FMain::ZoomOut() { SetZoom(stepFrom(Zoom(), -1)); }
void FMain::ZoomReset() { SetZoom(100); }

void FMain::ShowZoom() {
  lbl_Zoom->setText(QStringLiteral("Zoom: %1%").arg(Zoom()));
  const bool in = Zoom() < kZoomSteps[std::size(kZoomSteps) - 1];
  const bool out = Zoom() > kZoomSteps[0];
  act_ZoomIn->setEnabled(in);
  act_ZoomOut->setEnabled(out);
  tlb_Source->ButtonByKey(QStringLiteral("zoom_in"))->Widget()->setEnabled(in);
  tlb_Source->ButtonByKey(QStringLiteral("zoom_out"))->Widget()->setEnabled(out);
}

void FMain::WheelOnView(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint at) {
  if (modifiers & Qt::ControlModifier) {
    // Whole notches only: a fine-stepped wheel gathers its turn first.
    zoomWheelRest_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    for (; zoomWheelRest_ >= kNotch; zoomWheelRest_ -= kNotch) SetZoom(stepFrom(Zoom(), 1), at);
    for (; zoomWheelRest_ <= -kNotch; zoomWheelRest_ += kNotch) SetZoom(stepFrom(Zoom(), -1), at);
    return;
  }
  int across = angleDelta.x();
  int down = angleDelta.y();
  if ((modifiers & Qt::ShiftModifier) && across == 0) std::swap(across, down);
  // Turning away from the user (a positive delta) goes back toward the top or the left.
  auto scroll = [](FormsScrollBar* bar, int delta) {
    if (delta == 0) return;
    const double by = units::roundHalfEven(double(delta) * bar->SmallChange() / kNotch);
    bar->SetValue(std::int32_t(std::clamp(double(bar->Value()) - by, 0.0, double(std::max<std::int32_t>(bar->Max(), 0)))));
  };
  scroll(scr_Image_H, across);
  scroll(scr_Image_V, down);
}
