/*
 * Shows stock across branches as a scrolling list of product rows, with a total and branch chips
 * on each. A change of the active flag, or of the search text while active, leads to follow, which
 * drops the old provider watches and, if the view is active, makes new ones for the branch list
 * and the stock list. Either watch calls rebuild, which reads both providers again and swaps the
 * one content widget for an error, loading, offline, empty or list panel. Nothing is patched in
 * place, so a scroll position must be carried across a rebuild by its caller.
 */
#include "tavrolinde_mobile/src/screens/inventory/network_stock_view_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Blank text becomes no search term rather than an empty one: " abc " gives "abc" and "   " gives
// nullopt. follow, rebuild and reload take their query from here, so the same text names the same
// provider in all three; a query put together differently in one of them would watch one list and
// read another.
NetworkStockQuery networkQueryOf(const QString &text) {
  const QString trimmed = text.trimmed();
  return NetworkStockQuery{trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), 50};
}

QString networkNumber(qint64 n, bool bn) {
  const QString digits = QString::number(n);
  return bn ? toBnDigits(digits) : digits;
}

QLabel *networkText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, bool semibold = false) {
  return plainTextLabel(text, style, tone, parent, semibold ? std::optional<int>(QFont::DemiBold) : std::nullopt);
}

// The small symbol and "In transit <n>" in the warning colour.
QWidget *inTransitLabel(qint64 quantity, bool bn, QWidget *parent) {
  auto *box = new QWidget(parent);
  // The name is the same on each of these labels, in rows and chips alike, so a lookup has to
  // start from the row or chip it is meant for.
  box->setObjectName(QStringLiteral("inventory-network-in-transit"));
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedIcon(QStringLiteral("arrow-left-right"), ColorToken::warning, box).pixmap(11, 11));
  row->addWidget(glyph);
  const QFont figures = kitFont(kitTextTheme().labelSmall);
  auto *text = new QLabel(trEnBn(bn, QStringLiteral("In transit "), QStringLiteral("পথে ")) + networkNumber(quantity, bn), box);
  text->setFont(figures);
  bindTextColor(text, ColorToken::warning);
  row->addWidget(text);
  return box;
}

// A branch with 0 on the shelf and 3 on the way is not dimmed: it shows 0 in the full colour,
// followed by the in transit label. With 0 and 0 both the label and the number turn subtle.
QWidget *branchChip(const QString &key, const NetworkBranchChip &chip, bool bn, QWidget *parent) {
  auto *box = new QFrame(parent);
  box->setObjectName(key);
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [key](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border-radius: 8px; }").arg(key, cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(8, 3, 8, 3);
  row->setSpacing(0);
  const bool dim = chip.dimmed();
  // The two trailing spaces are the gap before the number, as the row's own spacing is 0.
  auto *label = networkText(chip.label + QStringLiteral("  "), kitTextTheme().labelSmall, dim ? ColorToken::fgSubtle : ColorToken::fgMuted, box);
  row->addWidget(label);
  const QFont figures = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
  auto *qty = new QLabel(networkNumber(chip.stockQty, bn), box);
  qty->setObjectName(key + QStringLiteral("-qty"));
  qty->setFont(figures);
  bindTextColor(qty, dim ? ColorToken::fgSubtle : ColorToken::fg);
  row->addWidget(qty);
  if (chip.inTransitQty > 0) {
    row->addSpacing(6);
    row->addWidget(inTransitLabel(chip.inTransitQty, bn, box));
  }
  box->setProperty("dimmed", dim);
  return box;
}

// A product across branches; a click anywhere opens its page.
class NetworkStockRow final : public QFrame {
 public:
  NetworkStockRow(const NetworkStockItem &item, const QList<Branch> &branches, bool bn, bool pharmacy, ProviderContainer &container,
                  Router *router, QWidget *parent)
      : QFrame(parent), productId_(item.productId), router_(router) {
    // A screen reader hears a button named by the product, that opens it as a click does.
    announceAsButton(this, [this] {
      if (router_) router_->push(QStringLiteral("/home/inventory/products/") + productId_);
    });
    const QString key = QStringLiteral("inventory-network-row-") + item.productId;
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // The %1 marker stands in both the plain and the hover rule. One arg call with four strings
    // fills the markers in a single pass, so a percent sign inside a product id is not taken for a
    // marker.
    bindStyleSheet(this, [key](const ViraroziColors &colors) {
      return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; } #%1:hover { border-color: %4; }")
          .arg(key, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::borderStrong));
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ProductThumb(container, {.imageUrl = std::nullopt, .side = 34}, this), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *brand = new LineCappedLabel(1, ColorToken::fg, this);
    brand->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
    brand->setText(item.brandName);
    names->addWidget(brand);
    // The generic name gets the second line only in pharmacy mode and when it is not empty;
    // otherwise the manufacturer takes it. If the chosen text is empty no label is made, so the
    // brand is not followed by a blank line.
    const QString second = pharmacy && !item.genericName.isEmpty() ? item.genericName : item.manufacturer;
    if (!second.isEmpty()) {
      auto *line = new LineCappedLabel(1, ColorToken::fgMuted, this);
      line->setObjectName(key + QStringLiteral("-second"));
      line->setFont(kitFont(kitTextTheme().bodySmall));
      line->setText(second);
      names->addWidget(line);
    }
    top->addLayout(names, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(4);
    auto *total = new QuantityBadge(trEnBn(bn, QStringLiteral("Total "), QStringLiteral("মোট ")) + networkNumber(item.totalStockQty, bn),
                                    networkTotalTone(item.totalStockQty), this);
    total->setObjectName(key + QStringLiteral("-total"));
    figures->addWidget(total, 0, Qt::AlignRight);
    if (item.totalInTransitQty > 0) figures->addWidget(inTransitLabel(item.totalInTransitQty, bn, this), 0, Qt::AlignRight);
    top->addLayout(figures);
    column->addLayout(top);

    auto *chips = new WrapRow(this);
    chips->setObjectName(key + QStringLiteral("-chips"));
    for (const NetworkBranchChip &chip : networkBranchChips(item, branches)) {
      chips->add(branchChip(QStringLiteral("inventory-network-chip-%1-%2").arg(item.productId, chip.branchId), chip, bn, chips));
    }
    column->addWidget(chips);
    // Tied to the item's total like the label under the badge, so the two appear together; a chip
    // decides by its own branch's quantity.
    if (item.totalInTransitQty > 0) {
      auto *why = new QLabel(trEnBn(bn,
                                    QStringLiteral("In transit: dispatched from one branch and not yet received at the other, so it is on no branch’s shelf and cannot be sold at either yet."),
                                    QStringLiteral("পথে: এক শাখা থেকে পাঠানো হয়েছে কিন্তু অন্য শাখায় এখনও গ্রহণ করা হয়নি, তাই এটি কোনো শাখার শেলফে নেই এবং এখনই কোথাও বিক্রি করা যাবে না।")),
                             this);
      why->setObjectName(key + QStringLiteral("-transit-note"));
      why->setWordWrap(true);
      why->setFont(kitFont(kitTextTheme().bodySmall));
      bindTextColor(why, ColorToken::fgSubtle);
      column->addWidget(why);
    }
  }

 protected:
  // A click counts on release and only while the pointer is still inside the row, so a press
  // dragged off it opens nothing. The path is the same as the one given to announceAsButton; a
  // change to one belongs in both.
  void mouseReleaseEvent(QMouseEvent *event) override {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && router_) {
      router_->push(QStringLiteral("/home/inventory/products/") + productId_);
    }
  }

 private:
  QString productId_;
  // Qt clears this when the router is destroyed, so both ways of opening the page test it first
  // and then do nothing.
  QPointer<Router> router_;
};

QWidget *singleBranchHint(bool bn, QWidget *parent) {
  auto *box = new QFrame(parent);
  box->setObjectName(QStringLiteral("inventory-network-single-branch-hint"));
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-network-single-branch-hint { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::infoSubtle));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::info, box).pixmap(16, 16));
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *text = new QLabel(trEnBn(bn, QStringLiteral("Add another branch to move stock between locations."),
                                 QStringLiteral("একাধিক শাখার মধ্যে স্টক সরাতে আরেকটি শাখা যোগ করুন।")),
                          box);
  text->setWordWrap(true);
  text->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(text, ColorToken::info);
  row->addWidget(text, 1);
  return box;
}

}  // namespace

// Two passes share one set of placed ids, which keeps it to one chip per branch. With branches b1
// and b2 and stock rows b2 = 5 and b3 = 2, the first pass gives b1 with 0 and b2 with 5, and the
// second adds b3 with 2. With an empty branch list the second pass alone supplies the chips, in
// the order of the stock rows.
QList<NetworkBranchChip> networkBranchChips(const NetworkStockItem &item, const QList<Branch> &branches) {
  const auto rowOf = [&](const QString &branchId) -> const BranchStock * {
    for (const BranchStock &stock : item.branches) {
      if (stock.branchId == branchId) return &stock;
    }
    return nullptr;
  };
  QList<NetworkBranchChip> chips;
  QSet<QString> placed;
  for (const Branch &branch : branches) {
    if (placed.contains(branch.id)) continue;
    placed.insert(branch.id);
    const BranchStock *stock = rowOf(branch.id);
    // A name of only spaces counts as missing, so the chip falls back to the id instead of showing
    // a bare number.
    const QString name = branch.name.trimmed();
    chips.append({branch.id, name.isEmpty() ? branch.id : name, stock ? stock->stockQty : 0, stock ? stock->inTransitQty : 0});
  }
  for (const BranchStock &stock : item.branches) {
    if (placed.contains(stock.branchId)) continue;
    placed.insert(stock.branchId);
    chips.append({stock.branchId, stock.branchId, stock.stockQty, stock.inTransitQty});
  }
  return chips;
}

// The row passes totalStockQty alone, so an item with 0 there and 12 in transit gets the out tone
// beside its in transit label. A negative total counts as out too.
StockTone networkTotalTone(qint64 total) {
  if (total <= 0) return StockTone::out;
  if (total <= 20) return StockTone::low;
  return StockTone::inStock;
}

// The view starts inactive and without content; the first setActive(true) fills it. The container
// is held by reference and must outlive the view.
NetworkStockView::NetworkStockView(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("inventory-network-view"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
}

NetworkStockView::~NetworkStockView() = default;

// While inactive the text is only stored, and the next setActive(true) picks it up through follow.
void NetworkStockView::setSearchText(const QString &text) {
  if (text == text_) return;
  text_ = text;
  if (active_) follow();
}

// Going inactive drops the watches but leaves the last content in place; coming back builds it
// anew from what the providers hold then.
void NetworkStockView::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  follow();
}

// Nothing is redrawn here: the invalidated provider is the one follow watches for this text, so
// the fresh state arrives through that watch.
void NetworkStockView::reload() { container_.invalidate(networkStockListProvider(networkQueryOf(text_))); }

// An inactive view skips the language change, since its content is built again on activation
// anyway.
void NetworkStockView::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LocaleChange || !active_) return;
  // Told again in the new language where the list was scrolled.
  const int place = scrollPlaceOf(scrollAreaOf(content_));
  // rebuild puts a new scroll area in content_, so the place is read from the old area before it
  // and given to the new one after it.
  rebuild();
  restoreScrollPlace(scrollAreaOf(content_), place);
}

void NetworkStockView::follow() {
  // The previous text's list is let go, so an answer for it cannot reach this view.
  delete stockWatch_.data();
  // Deleting through the QPointer also sets it to null. That makes a second delete harmless and
  // lets rebuild see from stockWatch_ that nothing is being followed.
  delete branchesWatch_.data();
  if (!active_) return;
  const auto again = [this](const auto &) { rebuild(); };
  // The stock watch is assigned last: should the branch watch call back while it is being set up,
  // rebuild still finds stockWatch_ null and returns. The call to rebuild at the end then draws
  // the present state without waiting for a change.
  branchesWatch_ = watch(this, container_, branchesListProvider(BranchesQuery{}), again);
  stockWatch_ = watch(this, container_, networkStockListProvider(networkQueryOf(text_)), again);
  rebuild();
}

void NetworkStockView::rebuild() {
  if (!stockWatch_) return;
  const bool bn = isBengaliContext(this);
  const AsyncValue<NetworkStockSnapshot> stock = container_.read(networkStockListProvider(networkQueryOf(text_)));
  const AsyncValue<BranchesSnapshot> branchList = container_.read(branchesListProvider(BranchesQuery{}));
  // A branch list that has failed or has no value yet does not hold up the stock: with no
  // branches, networkBranchChips still makes chips from the stock rows, labelled by branch id, and
  // a later branch answer rebuilds them with names.
  const QList<Branch> branches = branchList.hasValue() && !branchList.hasError() ? branchList.value().branches : QList<Branch>{};

  if (content_) {
    // Retry sits inside the old content and its click can lead back here, so the widget must not
    // be destroyed while its own signal is running. deleteLater waits for the event loop, and
    // hiding at once keeps the old panel from sharing the layout with the new one.
    content_->hide();
    content_->deleteLater();
  }
  QWidget *next = nullptr;
  // An error counts only when no new attempt is running, so a retry shows the loading panel
  // instead of the old failure. The loading case also takes a reload that still holds an earlier
  // value. What is left after these two has a value, which the code below reads without another
  // check.
  if (stock.hasError() && !stock.isLoading()) {
    auto *failed = new EmptyState({.icon = QStringLiteral("wifi-off"),
                                   .title = trEnBn(bn, QStringLiteral("Couldn't load network stock"), QStringLiteral("নেটওয়ার্ক স্টক লোড করা যায়নি")),
                                   .actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                   .action = [this] { reload(); }},
                                  this);
    failed->setObjectName(QStringLiteral("inventory-network-error"));
    failed->actionButton()->setObjectName(QStringLiteral("inventory-network-retry"));
    next = failed;
  } else if (!stock.hasValue() || stock.isLoading()) {
    next = inventoryListLoading(QStringLiteral("inventory-network-loading"), this);
  } else if (stock.value().isMock) {
    // Tested before the items are looked at, so the contents of a mock snapshot are never listed
    // as stock.
    auto *offline = new EmptyState({.icon = QStringLiteral("wifi-off"),
                                    .title = trEnBn(bn, QStringLiteral("Network stock needs an internet connection"),
                                                    QStringLiteral("নেটওয়ার্ক স্টক দেখতে ইন্টারনেট সংযোগ প্রয়োজন"))},
                                   this);
    offline->setObjectName(QStringLiteral("inventory-network-offline"));
    next = offline;
  } else {
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("inventory-network-list"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *holder = new QWidget(area);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 12, 12, 88);  // room for the home's floating add button
    column->setSpacing(8);
    const QList<NetworkStockItem> &items = stock.value().items;
    if (items.isEmpty()) {
      EmptyState::Setup empty{.icon = QStringLiteral("diagram-3")};
      if (!text_.isEmpty()) {
        empty.title = trEnBn(bn, QStringLiteral("No products match"), QStringLiteral("কোনো পণ্য মেলেনি"));
      } else {
        empty.title = trEnBn(bn, QStringLiteral("See stock across branches"), QStringLiteral("শাখাজুড়ে স্টক দেখুন"));
        empty.message = trEnBn(bn, QStringLiteral("Search for a product to see its stock in every branch."),
                               QStringLiteral("প্রতিটি শাখায় স্টক দেখতে একটি পণ্য খুঁজুন।"));
      }
      auto *panel = new EmptyState(empty, holder);
      panel->setObjectName(QStringLiteral("inventory-network-empty"));
      column->addWidget(panel);
    } else {
      if (branches.size() <= 1) column->addWidget(singleBranchHint(bn, holder));
      // Read once for all rows and not watched, so a change shows at the next rebuild.
      const bool pharmacy = !container_.read(isNonViraroziProvider);
      for (const NetworkStockItem &item : items) {
        column->addWidget(new NetworkStockRow(item, branches, bn, pharmacy, container_, router_, holder));
      }
    }
    column->addStretch(1);
    // QScrollArea wants the widget's layout in place before setWidget, and takes ownership of the
    // holder with its rows.
    area->setWidget(holder);
    next = area;
  }
  content_ = next;
  outer_->addWidget(next, 1);
}

}  // namespace tavro
