// One product of the inventory list as a card: thumbnail, names, price, stock badge and the tags that
// apply; with the badges and rules the other inventory views share.
#pragma once

#include "tavrolinde_mobile/src/screens/stock/stock_tone.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/vertical.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

// The whole percentage the price lies below the MRP (halves away from zero); none when either is below 1 or
// the price is more than 80 % of the MRP.
std::optional<int> percentBelowMrp(qint64 mrpPaisa, qint64 pricePaisa);
// Products at or below their threshold: the reorder level when above 0, else 10. Services and empty stock
// count too.
int lowStockNudgeCount(const QList<inventory::Product> &products);

// A small box with the text in the tone's colours.
class StockStatusBadge final : public QLabel {
 public:
  StockStatusBadge(const QString &text, StockTone tone, QWidget *parent = nullptr);
  StockTone tone() const { return tone_; }

 private:
  StockTone tone_;
};

// A pill with the text in the tone's colours.
class QuantityBadge final : public TokenPill {
 public:
  QuantityBadge(const QString &text, StockTone tone, QWidget *parent = nullptr);
  StockTone tone() const { return tone_; }

 private:
  StockTone tone_;
};

// A removable accent chip keyed `key`: its label and a close glyph that runs `onRemove`.
class ActiveFilterChip final : public QFrame {
 public:
  ActiveFilterChip(const QString &key, const QString &label, std::function<void()> onRemove, QWidget *parent = nullptr);
};

// The stock badge's tone for a stock on hand: 0 out, above 20 in stock, anything else (negative too) low.
StockTone stockOnHandTone(qint64 onHand);

class InventoryProductCard final : public QFrame {
 public:
  static constexpr int kWideWidth = 900;
  static constexpr int kLongPressMs = 500;

  struct Setup {
    inventory::Product product;
    bool isDuplicate = false;
    bool selectionMode = false;
    bool selected = false;
    std::function<void()> onLongPress;   // outside selection mode: enter it with this product
    std::function<void()> onToggle;      // in selection mode: select or deselect
    std::function<void()> onOpenBatches; // a long press in selection mode
  };

  InventoryProductCard(ProviderContainer &container, Router *router, Setup setup, QWidget *parent = nullptr);

  // Rebuilds in place for new data (the same product id).
  void update(Setup setup);
  const Setup &setup() const { return setup_; }
  bool isWide() const { return wide_; }
  // The texts of the tag row in order; empty when the card has no tag row.
  QStringList tagTexts() const;
  QString stockBadgeText() const;
  StockTone stockBadgeTone() const { return stockTone_; }

  // What a tap and a long press do.
  void tap();
  void longPress();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void rebuild();
  void placeParts();

  ProviderContainer &container_;
  QPointer<Router> router_;
  Setup setup_;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  bool wide_ = false;
  bool longPressed_ = false;
  StockTone stockTone_ = StockTone::neutral;
  QTimer *pressTimer_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  QWidget *body_ = nullptr;
  QCheckBox *check_ = nullptr;
  QWidget *thumb_ = nullptr;
  QWidget *names_ = nullptr;
  QLabel *maker_ = nullptr;
  QWidget *price_ = nullptr;
  QWidget *stock_ = nullptr;
  QWidget *tags_ = nullptr;
  QList<QLabel *> tagLabels_;
};

}  // namespace tavro
