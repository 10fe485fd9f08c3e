/*
 * Presents an operation form and lets the awaiting coroutine go on once whatever holds the form
 * has closed. On a wide screen an overlay covers the window as its child, the form goes into the
 * sliding panel, and a shared outcome joins the overlay's closed callback to the awaiter; on a
 * narrow one the modal sheet does the waiting. Barrier taps, Escape and the form's own close
 * function all meet in closePanel(), and closed_ keeps the callback to one run even when the
 * window is destroyed first.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel_p.h"

#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

namespace tavro {

QEasingCurve InventoryOperationPanel::slideCurve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.2, 1), QPointF(1, 1));
  return curve;
}

// A null context falls back to the active window, and StateError is thrown when there is none. The
// window is the overlay's parent, so the returned pointer goes stale when the window dies as well
// as after closing.
InventoryOperationPanel *InventoryOperationPanel::open(QWidget *context) {
  QWidget *window = context ? context->window() : QApplication::activeWindow();
  if (!window) throw StateError("an operation panel needs a window to open on");
  auto *overlay = new InventoryOperationPanel(window);
  overlay->show();
  overlay->raise();
  return overlay;
}

InventoryOperationPanel::InventoryOperationPanel(QWidget *window) : QWidget(window), window_(window) {
  setObjectName(QStringLiteral("inventory-operation-barrier"));
  setAccessibleName(trEnBn(window, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(window->rect());
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("inventory-operation-panel"));
  panel_->setAttribute(Qt::WA_StyledBackground);
  panel_->setFocusPolicy(Qt::StrongFocus);
  bindStyleSheet(panel_, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-operation-panel { background: %1; border: none; border-left: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(1, 0, 0, 0);  // the left border stays visible over the content
  layout->setSpacing(0);
  // Taken before setContent() moves the focus, so closePanel() can give it back; the QPointer
  // turns null if that widget dies meanwhile.
  previousFocus_ = QApplication::focusWidget();
  // A step of the operation that turns on a field hands it the keys.
  keepTypingFocus(panel_, [this] { return closed_; });
  // No layout manages the overlay, so it follows a new window size only through this filter.
  window->installEventFilter(this);

  // A duration of zero skips the animation: slideOffset_ stays 0 and place() puts the panel at its
  // final position.
  const int duration = Motion::resolveMs(kSlideMs);
  if (duration > 0) {
    slideOffset_ = kWidth;
    slide_ = new QVariantAnimation(this);
    slide_->setStartValue(kWidth);
    slide_->setEndValue(0);
    slide_->setDuration(duration);
    slide_->setEasingCurve(slideCurve());
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
      slideOffset_ = value.toInt();
      place();
    });
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
  }
  place();
}

InventoryOperationPanel::~InventoryOperationPanel() {
  // Reached when the window is destroyed with the panel still open; without this call the
  // coroutine awaiting the close would never resume.
  if (!closed_) {
    closed_ = true;
    if (auto callback = std::exchange(onClosed_, {})) callback();
  }
}

void InventoryOperationPanel::setContent(QWidget *content) {
  // setParent() hides a widget, hence the show() below. A second call adds its content under the
  // first and does not replace it.
  content->setParent(panel_);
  panel_->layout()->addWidget(content);
  content->show();
  // The operation's first empty field takes the keys (a count, a cost), else the panel holds them for Escape.
  if (!focusFirstEmptyField(panel_)) panel_->setFocus(Qt::OtherFocusReason);
}

void InventoryOperationPanel::place() {
  // In a window 1200 wide the panel starts at x = 1200 - 520 + 520 = 1200, just out of view, and
  // ends at 680. A window narrower than kWidth is filled.
  const int width = std::min(kWidth, this->width());
  panel_->setGeometry(this->width() - width + slideOffset_, 0, width, height());
}

void InventoryOperationPanel::closePanel() {
  if (closed_) return;
  // Set first, because the focus change and the callback may lead back here; a nested call then
  // returns at once.
  closed_ = true;
  hide();
  if (previousFocus_) previousFocus_->setFocus(Qt::OtherFocusReason);
  if (auto callback = std::exchange(onClosed_, {})) callback();
  // Deferred, since the call can come from this widget's own mouse or key handler, which has yet
  // to return.
  deleteLater();
}

void InventoryOperationPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::overlay));
}

void InventoryOperationPanel::mousePressEvent(QMouseEvent *event) {
  pressedOnBarrier_ = !panel_->geometry().contains(event->position().toPoint());
  event->accept();
}

void InventoryOperationPanel::mouseReleaseEvent(QMouseEvent *event) {
  const bool outside = !panel_->geometry().contains(event->position().toPoint());
  // Press and release must both fall outside the panel, so dragging a text selection out over the
  // barrier does not close the form.
  if (std::exchange(pressedOnBarrier_, false) && outside) closePanel();
  event->accept();
}

void InventoryOperationPanel::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    closePanel();
    return;
  }
  event->accept();  // keys never reach the screen under the barrier
}

bool InventoryOperationPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    setGeometry(window_->rect());
    place();
  }
  return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> showInventoryOperationPanel(QWidget *screen, InventoryOperationForm form) {
  if (!ResponsiveContext::isWide(screen)) {
    ModalContentBuilder<bool> build = [form = std::move(form)](ModalRoute<bool> &route) -> QWidget * {
      return form(route.context(), [&route] { route.dismiss(); });
    };
    co_await showAppModalSheet<bool>(screen, std::move(build));
    co_return;
  }
  auto outcome = std::make_shared<modal_detail::Outcome<bool>>();
  InventoryOperationPanel *overlay = InventoryOperationPanel::open(screen);
  // Registered before the form is built, so a form that closes itself while being built still
  // finishes the outcome.
  overlay->setOnClosed([outcome] { outcome->finish(); });
  // The form may keep its close function longer than the overlay lives; a late call then does
  // nothing.
  QPointer<InventoryOperationPanel> held(overlay);
  overlay->setContent(form(overlay->panel(), [held] {
    if (held) held->closePanel();
  }));
  modal_detail::OutcomeAwaiter<bool> closed{outcome};
  co_await closed;
}

}  // namespace tavro
