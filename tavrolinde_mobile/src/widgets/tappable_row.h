// A list row that is one button: it takes its size from its layout, its children (texts, pills, icons) let the
// mouse through to it, it shades while the pointer is over it, and it may draw a divider along its top edge
// from `dividerInset` pixels in.
#pragma once

#include <QAbstractButton>

#include <optional>

namespace tavro {

class TappableRow final : public QAbstractButton {
 public:
  explicit TappableRow(QWidget *parent = nullptr, std::optional<int> dividerInset = std::nullopt);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void childEvent(QChildEvent *event) override;

 private:
  std::optional<int> dividerInset_;
};

}  // namespace tavro
