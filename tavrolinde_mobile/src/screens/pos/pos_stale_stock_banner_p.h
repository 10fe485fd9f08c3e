// The stale-stock banner of the sell screen, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_stale_stock_banner.h"

#include <QWidget>

namespace tavro {

class ProviderContainer;

class PosStaleStockBanner final : public QWidget {
 public:
  PosStaleStockBanner(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();

  ProviderContainer &container_;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
