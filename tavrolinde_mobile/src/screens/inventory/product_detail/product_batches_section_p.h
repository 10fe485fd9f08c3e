// The widgets behind product_batches_section.h (ProductBatchTile, ProductBatchesSection), for this folder's
// files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollBar;
class QVBoxLayout;

namespace tavro {

class FlagButton;
class ProviderContainer;

class ProductBatchTile final : public TonePanel {
  Q_OBJECT

 public:
  ProductBatchTile(ProviderContainer &container, const Batch &batch, bool canViewCosts, qint64 effectivePriceMinor,
                   const Product &product, bool notPharmacy, bool showExpiry,
                   const std::optional<QString> &weighedUnit = std::nullopt, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  // Exactly one of the two is given: the value that flag is to take.
  QCoro::Task<void> toggle(std::optional<bool> isRecalled, std::optional<bool> isColdChainBroken);

 private:
  void setBusy(bool busy);

  ProviderContainer &container_;
  Batch batch_;
  QString productId_;
  bool busy_ = false;
  FlagButton *recall_ = nullptr;
  FlagButton *coldChain_ = nullptr;
};

class ProductBatchesSection final : public QWidget {
  Q_OBJECT

 public:
  ProductBatchesSection(ProviderContainer &container, const ProductWithBatches &product, bool notPharmacy, bool gadget,
                        QWidget *parent = nullptr);

  qint64 effectivePriceMinor() const { return effectivePrice_; }
  // Tiles are made as they scroll into view, this many at a time.
  static constexpr int kTilesPerStep = 10;
  int tileCount() const { return nextTile_; }
  // Adds tiles while the end of the made ones shows in the page.
  void fillVisible();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void rebuild();
  void addTiles(int count);

  ProviderContainer &container_;
  ProductWithBatches product_;
  bool notPharmacy_;
  bool gadget_;
  qint64 effectivePrice_ = 0;
  bool canViewCosts_ = false;
  int nextTile_ = 0;
  QWidget *content_ = nullptr;
  QVBoxLayout *tiles_ = nullptr;
  QWidget *tail_ = nullptr;
  QPointer<QScrollBar> watchedBar_;
};

}  // namespace tavro
