// The widget classes of rx_common.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/widgets/rx_common.h"

#include <QAbstractButton>

namespace tavro {

// A list row that is one button: it takes its size from its layout, its lines let the press through to it,
// and it shades while the pointer is over it (not while it is disabled).
class RxPressRow final : public QAbstractButton {
 public:
  explicit RxPressRow(QWidget *parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void childEvent(QChildEvent *event) override;
};

}  // namespace tavro
