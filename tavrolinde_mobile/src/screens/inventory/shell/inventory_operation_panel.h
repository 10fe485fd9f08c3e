// The one way to present an inventory operation form (stock adjustment, write-off): from 900 pixels wide a
// panel sliding in from the window's right edge over a barrier, below that a bottom sheet. The form closes
// itself through the function it is given; a tap on the barrier, Escape or a drag down dismisses it.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QVariantAnimation;

namespace tavro {

// Builds the form into `parent`; `close` closes whatever holds it.
using InventoryOperationForm = std::function<QWidget *(QWidget *parent, std::function<void()> close)>;

// Completes when the panel or sheet closes.
QCoro::Task<void> showInventoryOperationPanel(QWidget *screen, InventoryOperationForm form);

// The wide form: a barrier over the whole top-level window and the panel on its right edge, full height.
class InventoryOperationPanel final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 520;
  static constexpr int kSlideMs = 220;
  // The decelerating curve of the slide: cubic Bézier 0, 0, 0.2, 1.
  static QEasingCurve slideCurve();

  // Opens on the window that holds `context`; the overlay deletes itself after closing.
  static InventoryOperationPanel *open(QWidget *context);
  ~InventoryOperationPanel() override;

  QWidget *panel() const { return panel_; }
  void setContent(QWidget *content);
  void setOnClosed(std::function<void()> callback) { onClosed_ = std::move(callback); }
  void closePanel();
  // How far the panel still is from its place (0 once it has slid in).
  int slideOffset() const { return slideOffset_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit InventoryOperationPanel(QWidget *window);
  void place();

  QPointer<QWidget> window_;
  QPointer<QWidget> previousFocus_;
  QWidget *panel_ = nullptr;
  QVariantAnimation *slide_ = nullptr;
  std::function<void()> onClosed_;
  int slideOffset_ = 0;
  bool pressedOnBarrier_ = false;
  bool closed_ = false;
};

}  // namespace tavro
