// Children laid out left to right in their preferred sizes, wrapping onto further lines; its height follows
// its width. Used for tag rows and chip sets of the inventory views.
#pragma once

#include <QList>
#include <QWidget>

namespace tavro {

class InventoryWrapRow final : public QWidget {
 public:
  static constexpr int kGap = 6;

  explicit InventoryWrapRow(QWidget *parent = nullptr);

  // Takes `child` as the last item.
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

  QList<QWidget *> items_;
};

}  // namespace tavro
