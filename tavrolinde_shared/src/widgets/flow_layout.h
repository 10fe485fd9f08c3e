// A layout that places its items left to right and wraps them onto further rows, as chips and small
// property controls are laid out on many pages.
#pragma once

#include <QLayout>
#include <QList>

namespace tavro {

class FlowLayout final : public QLayout {
 public:
  FlowLayout(int spacing, int runSpacing, QWidget *parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem *itemAt(int index) const override { return items_.value(index); }
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect &rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;
  // Each row's items stand on the row's middle line instead of its top (a bar's icons and pills of unlike
  // heights).
  void setCentredRows(bool centred) { centredRows_ = centred; }

 private:
  int arrange(const QRect &rect, bool apply) const;

  QList<QLayoutItem *> items_;
  int spacing_;
  int runSpacing_;
  bool centredRows_ = false;
};

}  // namespace tavro
