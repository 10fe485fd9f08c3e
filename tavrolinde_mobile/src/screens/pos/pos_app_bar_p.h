// The sell screen's app bar and its title row, for this folder's files and the tests; the sell layout places
// the bar through its slot.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_app_bar.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace tavro {

class PosElidedLabel;
class ProviderContainer;

// The title row: the badge from 88 pixels of width, the product name from 284, the branch chip in the
// rest.
class PosAppBarTitle final : public QWidget {
 public:
  static constexpr int kBadgeFrom = 88;
  static constexpr int kBrandFrom = 284;

  PosAppBarTitle(ProviderContainer &container, QWidget *parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void refresh();
  void arrange();

  ProviderContainer &container_;
  QLabel *badge_ = nullptr;
  PosElidedLabel *brand_ = nullptr;
  QWidget *chip_ = nullptr;
  QHBoxLayout *row_ = nullptr;
};

class PosAppBar final : public QWidget {
 public:
  static constexpr int kHeight = 64;

  PosAppBar(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  ProviderContainer &container_;
};

}  // namespace tavro
