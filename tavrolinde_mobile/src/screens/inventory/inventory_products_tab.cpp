/*
 * Shows the loaded products as a scrolling list of cards under a filter panel that slides away
 * when scrolling down and returns when scrolling up. New inputs, provider changes, language
 * changes and selection changes all end in rebuild(), which filters the loaded list into shown_,
 * renews the header parts whose inputs changed and then lays out the rows. placeRows() works out
 * where each row goes without making its card, and showCardsInView() then makes or updates cards
 * for the rows near the view. The rows hold indexes into shown_, so placeRows() has to run after
 * shown_ changes and before showCardsInView(). Scrolling needs just the last step, and a new
 * column width the last two.
 */
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"

#include "tavrolinde_mobile/src/screens/inventory/pack_price_convert.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_alerts_strip_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_button.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The ids of the products that have at least one batch passing `test`.
QSet<QString> productsWithBatch(const QList<inventory::Batch> &batches, const std::function<bool(const inventory::Batch &)> &test) {
  QSet<QString> ids;
  for (const inventory::Batch &batch : batches) {
    if (test(batch)) ids.insert(batch.productId);
  }
  return ids;
}

// The two languages join number and words differently: `en` must bring its own leading space,
// while `bnTail` follows the digits directly. For n = 3, " selected" gives "3 selected".
QString countText(bool bn, qint64 n, const QString &en, const QString &bnTail) {
  return bn ? toBnDigits(QString::number(n)) + bnTail : QString::number(n) + en;
}

}  // namespace

// Narrows the loaded list for the filters that can be judged from stock or batches at hand. For
// all, inStock, lowStock and duplicates it returns the list as it came, so whatever narrowing
// those need does not happen here. The order of the products is kept.
QList<inventory::Product> filterInventoryProducts(const QList<inventory::Product> &products, InventoryFilter filter,
                                                  const QList<inventory::Batch> &batches, const QDateTime &now) {
  // A case that breaks out of the switch must set this first: calling an empty std::function
  // throws. A new filter value therefore needs its own case, either returning or assigning a rule.
  std::function<bool(const inventory::Product &)> keep;
  QSet<QString> withBatch;
  // Holds the set by reference, so it can be written before the switch fills withBatch and still
  // sees the filled set when the loop below runs.
  const auto byBatch = [&withBatch](const inventory::Product &p) { return withBatch.contains(p.id); };
  switch (filter) {
    case InventoryFilter::all:
    case InventoryFilter::inStock:
    case InventoryFilter::lowStock:
    case InventoryFilter::duplicates: return products;
    case InventoryFilter::outOfStock:
      // Exactly 0 counts as out, as in stockOnHandTone(): a tracked product at 0 is kept, one at
      // -2 is not, and one without stock tracking is left out whatever its number.
      keep = [](const inventory::Product &p) { return p.stockTracked && p.stockOnHand == 0; };
      break;
    case InventoryFilter::expiringSoon:
      withBatch = productsWithBatch(batches, [&](const inventory::Batch &b) { return b.isExpiringSoon(now); });
      keep = byBatch;
      break;
    case InventoryFilter::expired:
      withBatch = productsWithBatch(batches, [&](const inventory::Batch &b) { return b.isExpired(now); });
      keep = byBatch;
      break;
    case InventoryFilter::recalled:
      withBatch = productsWithBatch(batches, [](const inventory::Batch &b) { return b.isRecalled; });
      keep = byBatch;
      break;
  }
  QList<inventory::Product> kept;
  for (const inventory::Product &product : products) {
    if (keep(product)) kept.append(product);
  }
  return kept;
}

// What each part of the header shows; a part is made again only when its own inputs change.
struct InventoryProductsTab::HeaderKey {
  // The inputs of the filter bar. The category values are compared as worked out, not the facets
  // they come from, so a facet reload that gives the same values leaves the bar in place.
  struct Bar {
    bool bengali = false;
    bool notPharmacy = false;
    bool gadget = false;
    QStringList categoryValues;
    int advancedCount = 0;
    bool hasActiveFilters = false;
    bool operator==(const Bar &) const = default;
  };
  // The hidden-online count and its loading state are not passed to the strip by rebuild(). They
  // are in the key so that a change in either still makes a new strip.
  struct Alerts {
    bool bengali = false;
    QList<inventory::Product> products;
    InventoryFilter filter = InventoryFilter::all;
    int duplicateCount = 0;
    bool hiddenOnlineFilter = false;
    std::optional<qint64> hiddenOnlineCount;
    bool hiddenOnlineLoading = false;
    bool operator==(const Alerts &) const = default;
  };
  // The chips widget is given just the container and notPharmacy; the query's fields stand here so
  // that a change in one of them makes the widget anew.
  struct Active {
    bool bengali = false;
    bool notPharmacy = false;
    std::optional<QString> category, productType, deviceCategory;
    bool uncategorized = false;
    bool operator==(const Active &) const = default;
  };
  Bar bar;  // the chips show new counts and the current filter in place
  Alerts alerts;
  Active active;
};

// Defined here because destroying the pointer to HeaderKey needs the complete type, which exists
// in this file and not in the header.
InventoryProductsTab::~InventoryProductsTab() = default;

// Builds the frame that stays for the tab's life; rebuild() fills it. The watches come last
// because their callbacks run rebuild(), which uses the widgets and layouts made before them.
InventoryProductsTab::InventoryProductsTab(ProviderContainer &container, Router *router, Actions actions, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("inventory-products-tab"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  bulkBar_ = new QWidget(this);
  bulkBar_->setObjectName(QStringLiteral("inventory-bulk-bar"));
  bulkBar_->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(bulkBar_, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-bulk-bar { background: %1; border-bottom: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::border));
  });
  auto *bar = new QHBoxLayout(bulkBar_);
  bar->setContentsMargins(8, 4, 12, 4);
  bulkCancel_ = new QToolButton(bulkBar_);
  bulkCancel_->setObjectName(QStringLiteral("inventory-bulk-cancel"));
  bulkCancel_->setAutoRaise(true);
  bulkCancel_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this));
  connect(bulkCancel_, &QToolButton::clicked, this, [this] { exitSelection(); });
  bar->addWidget(bulkCancel_);
  bulkCount_ = new QLabel(bulkBar_);
  bulkCount_->setObjectName(QStringLiteral("inventory-bulk-count"));
  bulkCount_->setFont(kitFont(kitTextTheme().titleSmall));
  bindTextColor(bulkCount_, ColorToken::accentStrong);
  bar->addWidget(bulkCount_, 1);
  bulkArchive_ = new QPushButton(bulkBar_);
  bulkArchive_->setObjectName(QStringLiteral("inventory-bulk-archive"));
  bulkArchive_->setIcon(themedIcon(QStringLiteral("inbox"), ColorToken::fg, this));
  connect(bulkArchive_, &QPushButton::clicked, this, [this] { fireAndForget(bulkArchive(), QStringLiteral("inventory-bulk-archive")); });
  bar->addWidget(bulkArchive_);
  bulkBar_->hide();
  outer->addWidget(bulkBar_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("inventory-products-list"));
  // The holder follows the viewport's width, and the card column with it; that is how a resized
  // window reaches placeRows() through the event filter.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new QWidget(scroll_);
  holder->setObjectName(QStringLiteral("inventory-products-holder"));
  holder->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(scroll_, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-products-list, #inventory-products-holder { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(12, 0, 12, 88);  // room for the floating add button
  column->setSpacing(8);
  // Empty space at the top of the scrolled content, as high as the filter panel floating above it.
  // Without it the panel would cover the alerts and first cards at the top of the list.
  // placeFilters() keeps the two heights equal.
  filtersRoom_ = new QWidget(holder);
  filtersRoom_->setObjectName(QStringLiteral("inventory-filters-room"));
  filtersRoom_->setFixedHeight(0);
  column->addWidget(filtersRoom_);
  headerLayout_ = new QVBoxLayout;
  headerLayout_->setSpacing(6);
  column->addLayout(headerLayout_);
  cardColumn_ = new QWidget(holder);
  cardColumn_->setObjectName(QStringLiteral("inventory-product-rows"));
  // The rows are placed by hand, not by a layout, so the column has no size of its own to offer.
  // placeRows() fixes its height to the sum of the rows, which also gives the scroll bar its
  // range.
  cardColumn_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  cardColumn_->setFixedHeight(0);
  cardColumn_->installEventFilter(this);
  column->addWidget(cardColumn_);
  extrasLayout_ = new QVBoxLayout;
  extrasLayout_->setSpacing(0);
  column->addLayout(extrasLayout_);
  column->addStretch(1);
  scroll_->setWidget(holder);
  // A child of the viewport, not of the holder: scrolling moves the holder, and this panel stays
  // where it is until followScroll() moves it.
  filters_ = new QWidget(scroll_->viewport());
  filters_->setObjectName(QStringLiteral("inventory-filters"));
  filters_->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(filters_, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-filters { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  filtersLayout_ = new QVBoxLayout(filters_);
  filtersLayout_->setContentsMargins(12, 8, 12, 0);
  filtersLayout_->setSpacing(6);
  filters_->installEventFilter(this);
  filters_->raise();
  scroll_->viewport()->installEventFilter(this);
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    followScroll(value);
    showCardsInView();
  });
  outer->addWidget(scroll_, 1);

  // Generic because the providers deliver different value types. The value itself is not used, as
  // rebuild() reads the current ones from the container.
  const auto reload = [this](const auto &) { rebuild(); };
  watch(this, container_, batchesListProvider, [this](const AsyncValue<BatchesSnapshot> &value) {
    // Without a value, or with an error, the tab works with no batches. The expiring, expired and
    // recalled filters then keep no product, while the other filters are unaffected.
    batches_ = value.hasValue() && !value.hasError() ? value.value().batches : QList<inventory::Batch>{};
    rebuild();
  });
  watch(this, container_, inventoryQueryProvider, reload);
  watch(this, container_, inventoryFacetsProvider, reload);
  watch(this, container_, hiddenOnlineCountProvider, reload);
  // The business decides the header's filters, the chips, the rows and the cards' tags.
  watch(this, container_, businessTypeProvider, [this](BusinessVertical) { remakeCards(); });
}

void InventoryProductsTab::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

// The card heights depend on the language as well as the texts (heightFor() takes it), so a locale
// change goes through the full remake.
void InventoryProductsTab::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) remakeCards();
}

// Drops the cards made so far so that rebuild() makes those in reach from scratch instead of
// updating them. They are hidden first because deleteLater() waits for the event loop, and old and
// new cards would otherwise be visible together.
void InventoryProductsTab::remakeCards() {
  for (InventoryProductCard *card : std::as_const(cards_)) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  rebuild();
}

bool InventoryProductsTab::eventFilter(QObject *watched, QEvent *event) {
  // The rows follow the column's width; which cards exist follows the view (resized, or moved by the header).
  if (watched == cardColumn_ && event->type() == QEvent::Resize && cardColumn_->width() != rowsWidth_) {
    // Changes of height alone do not come here. placeRows() ends by fixing the column's height,
    // which sends another Resize; without the width check it would answer its own change.
    placeRows();
    showCardsInView();
  } else if ((watched == cardColumn_ && event->type() == QEvent::Move) || (watched == scroll_->viewport() && event->type() == QEvent::Resize)) {
    showCardsInView();
  }
  // No layout manages the floating panel from outside, so its size has to be renewed here: when
  // the view gets a new width, and when a part inside it asks for a new layout, such as a replaced
  // chip row.
  if ((watched == scroll_->viewport() && event->type() == QEvent::Resize) ||
      (watched == filters_ && event->type() == QEvent::LayoutRequest)) {
    placeFilters();
  }
  return QWidget::eventFilter(watched, event);
}

// Sizes the floating panel to the view's width and its contents, and the empty space below it to
// match. A changed height moves the card column, whose Move event then brings showCardsInView().
void InventoryProductsTab::placeFilters() {
  const int width = scroll_->viewport()->width();
  const int height = filtersLayout_->hasHeightForWidth() ? filtersLayout_->totalHeightForWidth(width)
                                                           : filtersLayout_->totalSizeHint().height();
  if (filtersRoom_->height() != height) filtersRoom_->setFixedHeight(height);
  // Keeps the offset valid for the new height. A panel hidden at -120 that shrinks to a height of
  // 80 moves to -80, so it stays just hidden and the next scroll up shows it without delay.
  filtersOffset_ = std::clamp(filtersOffset_, -height, 0);
  filters_->setGeometry(0, filtersOffset_, width, height);
}

void InventoryProductsTab::followScroll(int value) {
  const int height = filters_->height();
  // Down hides as far as the list moved, up shows as far; never lower than the list itself puts them.
  filtersOffset_ = std::max(std::clamp(filtersOffset_ - (value - lastScroll_), -height, 0), -value);
  // Must follow the line above, which needs the previous value to know how far the list moved.
  lastScroll_ = value;
  filters_->move(0, filtersOffset_);
}

// Chooses between the two empty-state texts in rebuild(). A search of nothing but spaces does not
// count as a filter.
bool InventoryProductsTab::isFiltered() const {
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  return (query.q && !query.q->trimmed().isEmpty()) || query.category || query.hasActiveFilters() ||
         inputs_.filter != InventoryFilter::all;
}

// Adds the id at most once: toggleSelect() removes a single occurrence, and the count shown in the
// bulk bar is the list's length. If the product is not among the shown ones, rebuild() drops it
// again.
void InventoryProductsTab::enterSelection(const QString &productId) {
  selectionMode_ = true;
  if (!selected_.contains(productId)) selected_.append(productId);
  rebuild();
}

// removeOne() tells whether the id was there, so one call serves both directions. Deselecting the
// last product leaves selection mode on, with the archive button disabled.
void InventoryProductsTab::toggleSelect(const QString &productId) {
  if (!selected_.removeOne(productId)) selected_.append(productId);
  rebuild();
}

void InventoryProductsTab::exitSelection() {
  selectionMode_ = false;
  selected_.clear();
  rebuild();
}

// Archives the selected products and leaves selection mode. The tab can be destroyed while the
// call is under way, so nothing of it may be touched after the co_await until `self` has been
// checked.
QCoro::Task<void> InventoryProductsTab::bulkArchive() {
  // archiving_ stays set across the wait, so a second call in that time returns here and does not
  // send the ids again.
  if (selected_.isEmpty() || archiving_) co_return;
  const bool bn = isBengaliContext(this);
  const std::shared_ptr<ProductActionsController> actions = container_.read(productActionsControllerProvider);
  // A copy, because selected_ can change during the wait: cards can still be toggled, and
  // rebuild() drops ids that are no longer shown.
  const QStringList ids = selected_;
  archiving_ = true;
  rebuild();
  QPointer<InventoryProductsTab> self(this);
  // Taken before the wait so that the product list can be invalidated even when the tab is gone.
  // The container itself must outlive the call.
  ProviderContainer &container = container_;
  const ProductsResult<qint64> result = co_await actions->bulkArchive(ids);
  // Done before looking at the result, so the list is fetched anew after a failure too.
  container.invalidate(inventoryProvider);
  if (!self) co_return;
  // The selection ends whether the call succeeded or failed; the message below tells which it was.
  archiving_ = false;
  selectionMode_ = false;
  selected_.clear();
  rebuild();
  // The server's own count: ids it did not change (already archived, another shop's) are not reported done.
  const QString message = result.isOk() ? countText(bn, result.value(), QStringLiteral(" product(s) archived"), QStringLiteral("টি পণ্য আর্কাইভ হয়েছে"))
                                        : trEnBn(bn, QStringLiteral("Archive failed"), QStringLiteral("আর্কাইভ ব্যর্থ"));
  showAppSnackBarOn(this, message);
}

// Brings the whole tab in line with inputs_, the providers and the selection. The order matters:
// shown_ comes first, then the selection checked against it, then the header, whose chips need the
// duplicates, and last the rows and cards.
void InventoryProductsTab::rebuild() {
  const bool bn = isBengaliContext(this);
  const QList<inventory::Product> &loaded = inputs_.snapshot.products;
  // The same loaded list (shared, unchanged) has the same duplicates and ids.
  if (loaded.size() != loadedSeen_.size() || loaded.constData() != loadedSeen_.constData() || loadedSeen_.isEmpty()) {
    // Keeping this copy also makes the address comparison valid. It holds on to the shared data,
    // so that memory cannot be reused for a different list at the same address, and a change to
    // the inputs' list would detach it to a new one.
    loadedSeen_ = loaded;
    duplicates_ = duplicateProductIds(loaded);
    loadedIds_.clear();
    for (const inventory::Product &product : loaded) loadedIds_.insert(product.id);
  }
  shown_ = filterInventoryProducts(loaded, inputs_.filter, batches_, container_.read(clockProvider)->nowUtc());

  // Selections no longer shown are dropped; the mode itself stays.
  if (!selected_.isEmpty()) {
    // With A and B selected and a new filter showing just B, A leaves the selection, so the count
    // and the archive button speak of products in the list.
    QSet<QString> visible;
    for (const inventory::Product &product : shown_) visible.insert(product.id);
    selected_.removeIf([&](const QString &id) { return !visible.contains(id); });
  }

  bulkBar_->setVisible(selectionMode_);
  bulkCancel_->setEnabled(!archiving_);
  bulkCancel_->setToolTip(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
  bulkCount_->setText(countText(bn, selected_.size(), QStringLiteral(" selected"), QStringLiteral("টি নির্বাচিত")));
  bulkArchive_->setText(archiving_ ? trEnBn(bn, QStringLiteral("Archiving…"), QStringLiteral("আর্কাইভ হচ্ছে…"))
                                   : trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")));
  bulkArchive_->setEnabled(!selected_.isEmpty() && !archiving_);

  // Each part of the header is made again only when what it shows changed: a reload under way, a new
  // selection or a quick filter leave most of it as it is.
  const bool notPharmacy = container_.read(isNonViraroziProvider);
  const bool gadget = container_.read(isGadgetProvider);
  const AsyncValue<InventoryFacets> facets = container_.read(inventoryFacetsProvider);
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  const AsyncValue<qint64> hiddenCount = container_.read(hiddenOnlineCountProvider);
  HeaderKey key;
  // Facets that have no value or an error are passed as empty; the loaded products are passed
  // beside them.
  key.bar = {.bengali = bn,
             .notPharmacy = notPharmacy,
             .gadget = gadget,
             .categoryValues = inventoryCategoryValues(
                 {.supermarket = container_.read(isSupershopProvider), .pharmacy = !notPharmacy, .bengali = bn},
                 facets.hasValue() && !facets.hasError() ? facets.value() : InventoryFacets{}, loaded),
             .advancedCount = inventoryAdvancedFilterCount(query, inventoryHomeBranchId(container_)),
             .hasActiveFilters = query.hasActiveFilters()};
  key.alerts = {.bengali = bn,
                .products = loaded,
                .filter = inputs_.filter,
                .duplicateCount = int(duplicates_.size()),
                .hiddenOnlineFilter = query.hiddenOnline,
                .hiddenOnlineCount = hiddenCount.hasValue() && !hiddenCount.hasError() ? std::optional<qint64>(hiddenCount.value()) : std::nullopt,
                .hiddenOnlineLoading = hiddenCount.isLoading()};
  key.active = {.bengali = bn,
                .notPharmacy = notPharmacy,
                .category = query.category,
                .productType = query.productType,
                .deviceCategory = query.deviceCategory,
                .uncategorized = query.uncategorized};
  // No key exists before the first build. The conditions below test this first, so that they do
  // not dereference the null headerKey_ or the chips widget not yet made.
  const bool fresh = !headerKey_;
  const auto apply = [this](InventoryFilter filter) {
    if (actions_.applyFilter) actions_.applyFilter(filter);
  };
  // A part replaces the one in its place, or takes the next place on the first build.
  const auto put = [](QVBoxLayout *layout, QPointer<QWidget> &slot, QWidget *next) {
    // On the first build the parts are appended in the order of the calls below, and later ones
    // take over the same place. Moving a block therefore changes the order on the screen.
    if (slot) {
      // replaceWidget() hands back the old layout item, which the caller must delete; the old
      // widget is not deleted with it. That one goes by deleteLater(), as this can run from a
      // click inside it, for example a chip that applies a filter.
      delete layout->replaceWidget(slot, next);
      slot->hide();
      slot->deleteLater();
    } else {
      layout->addWidget(next);
    }
    slot = next;
    // Shown at once, as the cards are (not on the next turn of the event loop), unless it hid itself.
    if (!next->testAttribute(Qt::WA_WState_ExplicitShowHide)) next->show();
  };
  // Unlike the keyed parts, the host's own part is emptied and filled again on each rebuild, since
  // no key tells whether it changed. Its holder is kept, so it stays first in the panel.
  if (actions_.buildHeader) {
    if (!headerExtra_) {
      auto *holder = new QWidget(filters_);
      auto *column = new QVBoxLayout(holder);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(6);
      put(filtersLayout_, headerExtra_, holder);
    }
    auto *column = static_cast<QVBoxLayout *>(headerExtra_->layout());
    // Deleting a layout item does not delete its widget, so the two are handled separately. This
    // reaches the widgets that buildHeader placed directly in the column.
    while (QLayoutItem *item = column->takeAt(0)) {
      if (QWidget *widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    actions_.buildHeader(column, *this);
  }
  if (fresh || !(headerKey_->bar == key.bar)) {
    // A gadget shop's used stock is one tap from its catalogue.
    QWidget *usedStock = gadget ? makeUsedStockButton(router_, this) : nullptr;
    put(filtersLayout_, headerBar_,
        new InventoryAdvancedFilterBar(
            container_, {.categoryValues = key.bar.categoryValues, .notPharmacy = notPharmacy, .leading = usedStock}, filters_));
  }
  const QList<InventoryChipSpec> chips = inventoryChipSpecs({.snapshot = &inputs_.snapshot,
                                                             .hasDuplicates = !duplicates_.isEmpty(),
                                                             .hasExpiry = container_.read(hasExpiryProvider),
                                                             .isGadget = gadget,
                                                             .bengali = bn});
  // The order of the tests matters: update() is tried last, on chips that exist and have the right
  // language. It takes the new counts and filter in place; when it returns false the whole row is
  // made again.
  if (fresh || headerKey_->bar.bengali != bn || !static_cast<InventoryFilterChips *>(headerChips_.data())->update(chips, inputs_.filter)) {
    put(filtersLayout_, headerChips_, new InventoryFilterChips(chips, inputs_.filter, apply, bn, filters_));
  }
  if (fresh || !(headerKey_->alerts == key.alerts)) {
    put(headerLayout_, headerAlerts_, new InventoryAlertsStrip(container_,
                                                {.products = loaded,
                                                 .filter = inputs_.filter,
                                                 .duplicateCount = key.alerts.duplicateCount,
                                                 .hiddenOnlineFilter = query.hiddenOnline,
                                                 .onReorder = [apply] { apply(InventoryFilter::lowStock); },
                                                 .onReview = [apply] { apply(InventoryFilter::duplicates); }},
                                                this));
  }
  if (fresh || !(headerKey_->active == key.active)) {
    put(headerLayout_, headerActive_, new InventoryActiveFilterChips(container_, notPharmacy, this));
  }
  // Made once and kept, with just its text and visibility changing. Adding it here, after the
  // alerts and the active chips, puts it below them.
  if (!duplicatesLine_) {
    duplicatesLine_ = new QLabel(this);
    duplicatesLine_->setObjectName(QStringLiteral("inventory-duplicates-count"));
    duplicatesLine_->setFont(kitFont(kitTextTheme().labelLarge));
    bindTextColor(duplicatesLine_, ColorToken::warning);
    headerLayout_->addWidget(duplicatesLine_);
  }
  // The number is the snapshot's total, not the count of loaded rows, so the line stays hidden
  // while the total is not known.
  const bool countLine = inputs_.filter == InventoryFilter::duplicates && inputs_.snapshot.total;
  if (countLine) {
    duplicatesLine_->setText(countText(bn, *inputs_.snapshot.total, QStringLiteral(" duplicate products (whole catalog)"),
                                       QStringLiteral("টি ডুপ্লিকেট পণ্য (সম্পূর্ণ ক্যাটালগ)")));
  }
  duplicatesLine_->setVisible(countLine);
  // Has to come after the last comparison with the old key. The new one is moved away here and
  // must not be read afterwards.
  headerKey_ = std::make_unique<HeaderKey>(std::move(key));

  // Cards of products no longer loaded go; the others are kept by id for when their rows come into view.
  for (auto it = cards_.begin(); it != cards_.end();) {
    // The test is against the loaded ids, not shown_. A card that a filter takes out of the list
    // is just hidden by showCardsInView(), and can be used again when the filter is lifted.
    if (loadedIds_.contains(it.key())) {
      ++it;
    } else {
      it.value()->hide();
      it.value()->deleteLater();
      it = cards_.erase(it);
    }
  }
  placeRows();
  showCardsInView();

  // The panel under the rows is made anew each time. The widget is released first and the loop
  // then clears the layout's items, among them the spacing that follows the empty state.
  if (extras_) {
    extras_->hide();
    extras_->deleteLater();
    extras_ = nullptr;
  }
  while (QLayoutItem *item = extrasLayout_->takeAt(0)) delete item;
  // An empty result shows this panel in place of the footer, also while more products are loading.
  if (shown_.isEmpty()) {
    const bool filtered = isFiltered();
    EmptyState::Setup empty;
    empty.icon = QStringLiteral("box-seam");
    if (filtered) {
      empty.title = trEnBn(bn, QStringLiteral("No products match"), QStringLiteral("কিছু খুঁজে পাওয়া যায়নি"));
      empty.message = trEnBn(bn, QStringLiteral("Try a different search or filter."), QStringLiteral("অন্য কিছু খুঁজুন বা ফিল্টার বদলান।"));
    } else {
      empty.title = trEnBn(bn, QStringLiteral("No products yet"), QStringLiteral("এখনও কোনো পণ্য নেই"));
      const bool pharmacy = !container_.read(isNonViraroziProvider);
      empty.message = trEnBn(bn,
                             pharmacy ? QStringLiteral("Add your first product to start selling.")
                                      : QStringLiteral("Add your first laptop, phone or gadget to start selling."),
                             QStringLiteral("বিক্রি শুরু করতে আপনার প্রথম পণ্য যোগ করুন।"));
    }
    auto *panel = new EmptyState(empty, this);
    panel->setObjectName(QStringLiteral("inventory-empty-state"));
    extras_ = panel;
    extrasLayout_->addWidget(panel);
    extrasLayout_->addSpacing(64);
  } else if (inputs_.loadingMore || inputs_.loadMoreError || !inputs_.hasMore) {
    // One state is shown, in this order: loading, then a failed load with its retry button, then
    // the end of the list. When more products can be loaded and nothing is under way there is no
    // footer.
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("inventory-load-more-footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 8, 0, 24);
    row->addStretch(1);
    if (inputs_.loadingMore) {
      auto *ring = new QProgressBar(footer);
      // A range of 0 to 0 makes the bar a busy indicator without a percentage.
      ring->setRange(0, 0);
      ring->setTextVisible(false);
      ring->setFixedSize(120, 4);
      row->addWidget(ring);
    } else if (inputs_.loadMoreError) {
      auto *retry = new QPushButton(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::accent, this),
                                    trEnBn(bn, QStringLiteral("Load more"), QStringLiteral("আরও লোড করুন")), footer);
      retry->setObjectName(QStringLiteral("inventory-load-more-retry"));
      retry->setFlat(true);
      // loadMore may lead back to rebuild() while this click is being handled. The footer holding
      // the button is released with deleteLater(), so the button outlives its own signal.
      connect(retry, &QPushButton::clicked, this, [this] {
        if (actions_.loadMore) actions_.loadMore();
      });
      row->addWidget(retry);
    } else {
      auto *end = new QLabel(trEnBn(bn, QStringLiteral("End of list"), QStringLiteral("তালিকার শেষ")), footer);
      end->setObjectName(QStringLiteral("inventory-end-of-list"));
      end->setFont(kitFont(kitTextTheme().bodySmall));
      bindTextColor(end, ColorToken::fgMuted);
      row->addWidget(end);
    }
    row->addStretch(1);
    extras_ = footer;
    extrasLayout_->addWidget(footer);
  }
}

// Computes the position of each row from shown_ without making cards, so a long list gets its full
// height and scroll range at little cost. The width used is remembered for eventFilter(), which
// calls this again when the column's width differs.
void InventoryProductsTab::placeRows() {
  const int width = cardColumn_->width();
  rowsWidth_ = width;
  rows_.clear();
  const bool bn = isBengaliContext(this);
  const BusinessVertical vertical = container_.read(businessTypeProvider);
  const QList<InventoryListPlace> places =
      InventoryGroupRows::of(this, container_, router_)->arrange(shown_, container_.read(isGadgetProvider), cardColumn_);
  rows_.reserve(places.size());
  int top = 0;
  for (const InventoryListPlace &place : places) {
    // A place is either a group row with its own widget or an index into shown_; one that is
    // neither takes no room.
    if (!place.header && place.product < 0) continue;
    // The gap goes between rows and not before the first or after the last: rows of 100 and 60
    // take 160 plus one kRowGap.
    if (!rows_.isEmpty()) top += kRowGap;
    int height = 0;
    if (place.header) {
      // Group rows are few: each is placed and shown with the list, not made as it scrolls into view.
      height = place.header->hasHeightForWidth() ? place.header->heightForWidth(width) : place.header->sizeHint().height();
      place.header->setGeometry(0, top, width, height);
      place.header->show();
    } else {
      const inventory::Product &product = shown_[place.product];
      // showCardsInView() gives the card exactly this height, so the duplicate flag, business and
      // language used here must be those the card itself will show; a different flag could add or
      // remove a tag and change the height.
      height = InventoryProductCard::heightFor(product, duplicates_.contains(product.id), vertical, bn, width);
    }
    rows_.append({top, height, place.product, place.header});
    top += height;
  }
  cardColumn_->setFixedHeight(top);
  // Hidden when there are no rows, so that the layout does not keep its spacing around an empty
  // column above the empty state.
  cardColumn_->setVisible(!rows_.isEmpty());
}

// Makes, updates and places the cards near the view and puts the others away. It relies on rows_
// matching shown_, and is run on each scroll step, so it leaves the positions as placeRows() set
// them.
void InventoryProductsTab::showCardsInView() {
  // The view in the column's coordinates, widened by a screen above and below so a scroll finds the next
  // cards already made.
  QWidget *viewport = scroll_->viewport();
  // How far down the column the view begins; negative while the header above the column is still
  // in view.
  const int viewTop = cardColumn_->mapFrom(viewport, QPoint(0, 0)).y();
  // At least kMinReach, so some cards are made even when the view is still very small. With a view
  // of 800 starting at 1000 and a reach of 800, rows between 200 and 2600 get cards.
  const int reach = std::max(viewport->height(), kMinReach);
  const int from = viewTop - reach;
  const int to = viewTop + viewport->height() + reach;
  QSet<InventoryProductCard *> inView;
  for (const RowPlace &row : std::as_const(rows_)) {
    if (row.top + row.height < from) continue;
    // Rows are stored from top to bottom, so none after this one can be in reach.
    if (row.top > to) break;
    if (row.header) continue;
    const inventory::Product &product = shown_[row.product];
    const QString id = product.id;
    // The callbacks outlive this loop, so they hold copies of the id and the product, not
    // references into shown_, which the next rebuild replaces. The toggle is queued because it
    // comes from the card's own input handling and ends in a rebuild that updates that card;
    // queued, it runs once the handling is over.
    InventoryProductCard::Setup setup{
        .product = product,
        .isDuplicate = duplicates_.contains(id),
        .selectionMode = selectionMode_,
        .selected = selected_.contains(id),
        .onLongPress = [this, id] { enterSelection(id); },
        .onToggle = [this, id] { QMetaObject::invokeMethod(this, [this, id] { toggleSelect(id); }, Qt::QueuedConnection); },
        .onOpenBatches = [this, product] { fireAndForget(openBatchesSheet(this, container_, product), QStringLiteral("inventory-batches-sheet")); },
    };
    InventoryProductCard *card = cards_.value(id);
    // A kept card may be out of date, since cards out of reach are not updated when data or
    // selection change. It gets the current setup before it is shown; update() does nothing when
    // that changes nothing.
    if (card) {
      card->update(std::move(setup));
    } else {
      card = new InventoryProductCard(container_, router_, std::move(setup), cardColumn_);
      cards_.insert(id, card);
    }
    card->setGeometry(0, row.top, cardColumn_->width(), row.height);
    card->show();
    inView.insert(card);
  }
  // Cards out of reach are hidden; beyond a few screens' worth they go, and are made again when needed.
  const bool trim = cards_.size() > kKeptCards;
  for (auto it = cards_.begin(); it != cards_.end();) {
    if (inView.contains(it.value())) {
      ++it;
      continue;
    }
    it.value()->hide();
    // Decided once, before the loop: when more than kKeptCards exist, all cards out of reach go,
    // not just the surplus. Cards in reach stay even if they alone exceed the limit.
    if (trim) {
      it.value()->deleteLater();
      it = cards_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tavro
