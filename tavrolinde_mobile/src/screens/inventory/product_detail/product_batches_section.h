// The product page's lots of a product kept in pooled batches: for each lot its number, quantity, expiry
// and flags, and for staff who may see costs what the lot cost and earns at today's price, with a summary
// of the sellable lots above. In a pharmacy each lot can be marked recalled or cold-chain broken (and
// cleared) under the signed-in user's manager PIN; the change is made on the server and mirrored locally.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"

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

// The figures of the summary over the sellable lots (quantity at least 1, not recalled, not a sample, not
// expired at `now`).
struct BatchCostSummary {
  qint64 costedUnits = 0;
  qint64 uncostedUnits = 0;
  qint64 stockValueMinor = 0;
  std::optional<qint64> lowestCostMinor;
  std::optional<qint64> highestCostMinor;
  std::optional<qint64> averageCostMinor;
  // Tenths of a percent: 233 is 23.3 %.
  std::optional<qint64> marginTenths;

  bool isEmpty() const { return costedUnits == 0 && uncostedUnits == 0; }
  bool isMixed() const { return lowestCostMinor && highestCostMinor && *lowestCostMinor < *highestCostMinor; }
};
BatchCostSummary summarizeBatchCosts(const QList<Batch> &batches, qint64 effectivePriceMinor, const QDateTime &now);

// One decimal from tenths of a percent, without a sign ("23.3", "0.0").
QString tenthsPercentText(qint64 tenths, bool bengali);

class ProductBatchTile final : public TonePanel {
  Q_OBJECT

 public:
  ProductBatchTile(ProviderContainer &container, const Batch &batch, bool canViewCosts, qint64 effectivePriceMinor,
                   const QString &productId, bool notPharmacy, bool showExpiry, QWidget *parent = nullptr);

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
