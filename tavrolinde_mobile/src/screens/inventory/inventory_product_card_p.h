// The widgets behind inventory_product_card.h (StockStatusBadge, QuantityBadge, ActiveFilterChip,
// InventoryProductCard), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_tone.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QFrame>
#include <QLabel>
#include <QRect>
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
  Q_OBJECT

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

// One product of the list, painted as one widget: its texts, stock pill, price lines and tags are drawn,
// not laid out as child labels, so a list of them builds and lays out quickly. Only the selection checkbox
// ("inventory-select-" + id) and a loaded picture are child widgets.
class InventoryProductCard final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWideWidth = 900;
  static constexpr int kLongPressMs = 500;

  struct Setup {
    inventory::Product product;
    bool isDuplicate = false;
    bool selectionMode = false;
    bool selected = false;
    std::function<void()> onLongPress{};   // outside selection mode: enter it with this product
    std::function<void()> onToggle{};      // in selection mode: select or deselect
    std::function<void()> onOpenBatches{}; // a long press in selection mode
  };

  // One tag of the tag row; `key` is the stable key with the product id, empty for tags that have none.
  struct Tag {
    QString text;
    ColorToken tone = ColorToken::info;
    QString key;
    bool operator==(const Tag &) const = default;
  };

  InventoryProductCard(ProviderContainer &container, Router *router, Setup setup, QWidget *parent = nullptr);

  // The height a card of this product takes at `width`, without building one (the list places its rows
  // before it makes the cards it shows).
  static int heightFor(const inventory::Product &product, bool isDuplicate, BusinessVertical vertical, bool bengali, int width);
  // The tags that apply, in their fixed order.
  static QList<Tag> tagsFor(const inventory::Product &product, bool isDuplicate, BusinessVertical vertical, bool bengali);

  // Redraws for new data (the same product id); nothing happens when what it shows is unchanged.
  void update(Setup setup);
  const Setup &setup() const { return setup_; }
  bool isWide() const { return width() >= kWideWidth; }
  // The texts of the tag row in order; empty when the card has no tag row.
  QStringList tagTexts() const;
  const QList<Tag> &tags() const { return content_.tags; }
  QString stockBadgeText() const { return content_.pillText; }
  StockTone stockBadgeTone() const { return content_.pillTone; }
  // The promotion price as shown ("inventory-promo-price-" + id); empty without a promotion.
  QString promoPriceText() const { return content_.promoPrice; }
  QCheckBox *selectBox() const { return check_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

  // What a tap and a long press do.
  void tap();
  void longPress();

 protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  // Everything the card shows, worked out from the setup once per change.
  struct Content {
    QString name;
    QString subtitle;  // pharmacy only; empty: no line
    QString maker;
    QString promoPrice;  // empty: no promotion
    QString struckPrice;
    QString mrpLine;
    QString pillText;
    StockTone pillTone = StockTone::neutral;
    ColorToken pillForeground = ColorToken::fg;
    ColorToken pillBackground = ColorToken::surfaceSunken;
    QList<Tag> tags;
  };
  // Where each part goes at the current width.
  struct Placement {
    QRect check, thumb, name, subtitle, maker, price, pill;
    QList<QRect> tags;
    int height = 0;
  };

  void rebuild();
  Placement place(int width) const;
  void applyPlacement();

  ProviderContainer &container_;
  QPointer<Router> router_;
  Setup setup_;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  bool longPressed_ = false;
  QTimer *pressTimer_ = nullptr;
  Content content_;
  Placement placement_;
  QCheckBox *check_ = nullptr;
  QWidget *thumb_ = nullptr;  // a picture's view; without an address the placeholder box is painted
  QString thumbUrl_;
};

}  // namespace tavro
