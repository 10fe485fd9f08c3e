// The widgets behind product_add_mode.h (AddModeSelector, ProductAddSaveChordHint), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode.h"
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace tavro {

// A horizontally scrolling row of pills ("product-add-mode"); each pill is "product-add-mode-<mode>".
class AddModeSelector final : public QScrollArea {
 public:
  explicit AddModeSelector(std::function<void(AddMode)> onSelect, QWidget *parent = nullptr);
  void setPills(const QList<AddModePill> &pills);
  const QList<AddModePill> &pills() const { return pills_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  // Tall enough for the pills, and for the scroll bar under them while they do not fit.
  void fitHeight();

  std::function<void(AddMode)> onSelect_;
  QList<AddModePill> pills_;
  QWidget *row_;
  QHBoxLayout *layout_;
};

// "Press Ctrl+Enter to create the product." under the form on desktops ("product-add-save-chord-hint");
// hidden elsewhere.
class ProductAddSaveChordHint final : public QWidget {
 public:
  ProductAddSaveChordHint(bool bn, QWidget *parent = nullptr);
  QString text() const;

 private:
  QLabel *label_;
};

}  // namespace tavro
