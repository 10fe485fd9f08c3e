// The confirm bar under the review (or under the carton pass while that is shown): the lines whose unit is
// still to be confirmed, the goods total, and the confirm with its spinner while the confirm is under way.
#pragma once

#include <QtGlobal>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace tavro {

class ButtonSpinner;

class InvoiceScanConfirmBar {
 public:
  // The bar, a child of `parent` (the screen, which also holds the confirm's connection).
  QWidget *build(QWidget *parent, bool bn, std::function<void()> onConfirm);
  QWidget *view() const { return view_; }
  // `pending` lines still need their unit confirmed; `open` when the confirm may be pressed.
  void update(bool bengali, bool busy, int pending, qint64 goodsMinor, bool open);

 private:
  QWidget *view_ = nullptr;
  QLabel *packPending_ = nullptr;
  QLabel *goodsTotal_ = nullptr;
  QPushButton *confirm_ = nullptr;
  ButtonSpinner *confirmSpinner_ = nullptr;
};

}  // namespace tavro
