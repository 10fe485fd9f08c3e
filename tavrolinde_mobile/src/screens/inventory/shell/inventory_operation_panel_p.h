// The widgets behind inventory_operation_panel.h (InventoryOperationPanel), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QVariantAnimation;

namespace tavro {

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
