// Children laid out left to right, wrapping onto further lines: the chip groups and tag rows of the inventory
// pages (filter sheet, active filter chips, alerts strip) and the brand chips of the appearance settings.
#pragma once

#include <QList>
#include <QWidget>

namespace tavro {

class WrapRow final : public QWidget {
 public:
  explicit WrapRow(QWidget *parent, int gap = 6, bool centred = false);

  // Takes `child` as the row's next item.
  void add(QWidget *child);
  const QList<QWidget *> &items() const { return items_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int place(int width, bool apply) const;

  int gap_;
  bool centred_;
  QList<QWidget *> items_;
};

}  // namespace tavro
