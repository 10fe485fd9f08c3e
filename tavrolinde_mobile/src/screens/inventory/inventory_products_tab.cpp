#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab.h"

#include "tavrolinde_mobile/src/pos/pack_price_convert.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_alerts_strip.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_chips.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_button.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/vertical.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

bool anyBatch(const QList<inventory::Batch> &batches, const QString &productId,
              const std::function<bool(const inventory::Batch &)> &test) {
  for (const inventory::Batch &batch : batches) {
    if (batch.productId == productId && test(batch)) return true;
  }
  return false;
}

QString countText(bool bn, qint64 n, const QString &en, const QString &bnTail) {
  return bn ? toBnDigits(QString::number(n)) + bnTail : QString::number(n) + en;
}

}  // namespace

QList<inventory::Product> filterInventoryProducts(const QList<inventory::Product> &products, InventoryFilter filter,
                                                  const QList<inventory::Batch> &batches, const QDateTime &now) {
  std::function<bool(const inventory::Product &)> keep;
  switch (filter) {
    case InventoryFilter::all:
    case InventoryFilter::inStock:
    case InventoryFilter::lowStock:
    case InventoryFilter::duplicates: return products;
    case InventoryFilter::outOfStock:
      keep = [](const inventory::Product &p) { return p.stockTracked && p.stockOnHand == 0; };
      break;
    case InventoryFilter::expiringSoon:
      keep = [&](const inventory::Product &p) {
        return anyBatch(batches, p.id, [&](const inventory::Batch &b) { return b.isExpiringSoon(now); });
      };
      break;
    case InventoryFilter::expired:
      keep = [&](const inventory::Product &p) {
        return anyBatch(batches, p.id, [&](const inventory::Batch &b) { return b.isExpired(now); });
      };
      break;
    case InventoryFilter::recalled:
      keep = [&](const inventory::Product &p) {
        return anyBatch(batches, p.id, [](const inventory::Batch &b) { return b.isRecalled; });
      };
      break;
  }
  QList<inventory::Product> kept;
  for (const inventory::Product &product : products) {
    if (keep(product)) kept.append(product);
  }
  return kept;
}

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
  column->setContentsMargins(12, 8, 12, 88);  // room for the floating add button
  column->setSpacing(8);
  headerLayout_ = new QVBoxLayout;
  headerLayout_->setSpacing(6);
  column->addLayout(headerLayout_);
  listLayout_ = new QVBoxLayout;
  listLayout_->setSpacing(8);
  column->addLayout(listLayout_);
  column->addStretch(1);
  scroll_->setWidget(holder);
  outer->addWidget(scroll_, 1);

  const auto reload = [this](const auto &) { rebuild(); };
  watch(this, container_, batchesListProvider, [this](const AsyncValue<BatchesSnapshot> &value) {
    batches_ = value.hasValue() && !value.hasError() ? value.value().batches : QList<inventory::Batch>{};
    rebuild();
  });
  watch(this, container_, inventoryQueryProvider, reload);
  watch(this, container_, inventoryFacetsProvider, reload);
  watch(this, container_, hiddenOnlineCountProvider, reload);
}

void InventoryProductsTab::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

void InventoryProductsTab::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    for (InventoryProductCard *card : std::as_const(cards_)) card->deleteLater();
    cards_.clear();
    rebuild();
  }
}

bool InventoryProductsTab::isFiltered() const {
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  return (query.q && !query.q->trimmed().isEmpty()) || query.category || query.hasActiveFilters() ||
         inputs_.filter != InventoryFilter::all;
}

void InventoryProductsTab::enterSelection(const QString &productId) {
  selectionMode_ = true;
  if (!selected_.contains(productId)) selected_.append(productId);
  rebuild();
}

void InventoryProductsTab::toggleSelect(const QString &productId) {
  if (!selected_.removeOne(productId)) selected_.append(productId);
  rebuild();
}

void InventoryProductsTab::exitSelection() {
  selectionMode_ = false;
  selected_.clear();
  rebuild();
}

QCoro::Task<void> InventoryProductsTab::bulkArchive() {
  if (selected_.isEmpty() || archiving_) co_return;
  const bool bn = isBengaliContext(this);
  const std::shared_ptr<ProductActionsController> actions = container_.read(productActionsControllerProvider);
  const QStringList ids = selected_;
  archiving_ = true;
  rebuild();
  QPointer<InventoryProductsTab> self(this);
  ProviderContainer &container = container_;
  const ProductsResult<qint64> result = co_await actions->bulkArchive(ids);
  container.invalidate(inventoryProvider);
  if (!self) co_return;
  archiving_ = false;
  selectionMode_ = false;
  selected_.clear();
  rebuild();
  // The server's own count: ids it did not change (already archived, another shop's) are not reported done.
  const QString message = result.isOk() ? countText(bn, result.value(), QStringLiteral(" product(s) archived"), QStringLiteral("টি পণ্য আর্কাইভ হয়েছে"))
                                        : trEnBn(bn, QStringLiteral("Archive failed"), QStringLiteral("আর্কাইভ ব্যর্থ"));
  showAppSnackBarVia(AppSnackBarMessenger::of(this), ViraroziColors::of(this), message);
}

void InventoryProductsTab::rebuild() {
  const bool bn = isBengaliContext(this);
  const QList<inventory::Product> &loaded = inputs_.snapshot.products;
  duplicates_ = duplicateProductIds(loaded);
  shown_ = filterInventoryProducts(loaded, inputs_.filter, batches_, container_.read(clockProvider)->nowUtc());

  // Selections no longer shown are dropped; the mode itself stays.
  QSet<QString> visible;
  for (const inventory::Product &product : shown_) visible.insert(product.id);
  selected_.removeIf([&](const QString &id) { return !visible.contains(id); });

  bulkBar_->setVisible(selectionMode_);
  bulkCancel_->setEnabled(!archiving_);
  bulkCancel_->setToolTip(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
  bulkCount_->setText(countText(bn, selected_.size(), QStringLiteral(" selected"), QStringLiteral("টি নির্বাচিত")));
  bulkArchive_->setText(archiving_ ? trEnBn(bn, QStringLiteral("Archiving…"), QStringLiteral("আর্কাইভ হচ্ছে…"))
                                   : trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")));
  bulkArchive_->setEnabled(!selected_.isEmpty() && !archiving_);

  // The header is built afresh: it is small and depends on every input.
  while (QLayoutItem *item = headerLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  if (actions_.buildHeader) actions_.buildHeader(headerLayout_, *this);
  const bool notPharmacy = container_.read(isNonViraroziProvider);
  const AsyncValue<InventoryFacets> facets = container_.read(inventoryFacetsProvider);
  const QStringList categoryValues = inventoryCategoryValues(
      {.supermarket = container_.read(isSupershopProvider), .pharmacy = !notPharmacy, .bengali = bn},
      facets.hasValue() && !facets.hasError() ? facets.value() : InventoryFacets{}, loaded);
  // A gadget shop's used stock is one tap from its catalogue.
  QWidget *usedStock = container_.read(isGadgetProvider) ? makeUsedStockButton(router_, this) : nullptr;
  headerLayout_->addWidget(new InventoryAdvancedFilterBar(
      container_, {.categoryValues = categoryValues, .notPharmacy = notPharmacy, .leading = usedStock}, this));
  const QList<InventoryChipSpec> chips = inventoryChipSpecs({.snapshot = &inputs_.snapshot,
                                                             .hasDuplicates = !duplicates_.isEmpty(),
                                                             .hasExpiry = container_.read(hasExpiryProvider),
                                                             .isGadget = container_.read(isGadgetProvider),
                                                             .bengali = bn});
  const auto apply = [this](InventoryFilter filter) {
    if (actions_.applyFilter) actions_.applyFilter(filter);
  };
  headerLayout_->addWidget(new InventoryFilterChips(chips, inputs_.filter, apply, bn, this));
  headerLayout_->addWidget(new InventoryAlertsStrip(container_,
                                                    {.products = loaded,
                                                     .filter = inputs_.filter,
                                                     .duplicateCount = int(duplicates_.size()),
                                                     .hiddenOnlineFilter = container_.read(inventoryQueryProvider).hiddenOnline,
                                                     .onReorder = [apply] { apply(InventoryFilter::lowStock); },
                                                     .onReview = [apply] { apply(InventoryFilter::duplicates); }},
                                                    this));
  headerLayout_->addWidget(new InventoryActiveFilterChips(container_, notPharmacy, this));
  if (inputs_.filter == InventoryFilter::duplicates && inputs_.snapshot.total) {
    auto *line = new QLabel(countText(bn, *inputs_.snapshot.total, QStringLiteral(" duplicate products (whole catalog)"),
                                      QStringLiteral("টি ডুপ্লিকেট পণ্য (সম্পূর্ণ ক্যাটালগ)")),
                            this);
    line->setObjectName(QStringLiteral("inventory-duplicates-count"));
    line->setFont(kitFont(kitTextTheme().labelLarge));
    bindTextColor(line, ColorToken::warning);
    headerLayout_->addWidget(line);
  }

  // The new header shows at once, as the cards do (not on the next turn of the event loop).
  for (int i = 0; i < headerLayout_->count(); ++i) {
    if (QWidget *widget = headerLayout_->itemAt(i)->widget(); widget && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) widget->show();
  }

  // Cards are kept by product id; the ones no longer shown go.
  QHash<QString, InventoryProductCard *> kept;
  for (const inventory::Product &product : shown_) {
    const QString id = product.id;
    InventoryProductCard::Setup setup{
        .product = product,
        .isDuplicate = duplicates_.contains(id),
        .selectionMode = selectionMode_,
        .selected = selected_.contains(id),
        .onLongPress = [this, id] { enterSelection(id); },
        .onToggle = [this, id] { QMetaObject::invokeMethod(this, [this, id] { toggleSelect(id); }, Qt::QueuedConnection); },
        .onOpenBatches = [this, product] { fireAndForget(openBatchesSheet(this, container_, product), QStringLiteral("inventory-batches-sheet")); },
    };
    InventoryProductCard *card = cards_.take(id);
    if (card) {
      card->update(std::move(setup));
    } else {
      card = new InventoryProductCard(container_, router_, std::move(setup), this);
    }
    kept.insert(id, card);
  }
  // Cards of loaded products the filter hides now are kept hidden, so changing the filter back shows them
  // without building them again; cards of products no longer loaded go.
  QSet<QString> loadedIds;
  for (const inventory::Product &product : loaded) loadedIds.insert(product.id);
  for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) {
    it.value()->hide();
    if (loadedIds.contains(it.key())) {
      kept.insert(it.key(), it.value());
    } else {
      it.value()->deleteLater();
    }
  }
  cards_ = kept;
  while (listLayout_->count() > 0) delete listLayout_->takeAt(0);
  // A gadget shop's variants of one model stand as one group row.
  const QList<QWidget *> listed = InventoryGroupRows::of(this, container_, router_)->arrange(
      shown_, container_.read(isGadgetProvider), [this](const inventory::Product &product) { return cards_.value(product.id); });
  for (QWidget *row : listed) {
    listLayout_->addWidget(row);
    row->show();
  }

  if (extras_) {
    extras_->hide();
    extras_->deleteLater();
    extras_ = nullptr;
  }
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
    listLayout_->addWidget(panel);
    listLayout_->addSpacing(64);
  } else if (inputs_.loadingMore || inputs_.loadMoreError || !inputs_.hasMore) {
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("inventory-load-more-footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 8, 0, 24);
    row->addStretch(1);
    if (inputs_.loadingMore) {
      auto *ring = new QProgressBar(footer);
      ring->setRange(0, 0);
      ring->setTextVisible(false);
      ring->setFixedSize(120, 4);
      row->addWidget(ring);
    } else if (inputs_.loadMoreError) {
      auto *retry = new QPushButton(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::accent, this),
                                    trEnBn(bn, QStringLiteral("Load more"), QStringLiteral("আরও লোড করুন")), footer);
      retry->setObjectName(QStringLiteral("inventory-load-more-retry"));
      retry->setFlat(true);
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
    listLayout_->addWidget(footer);
  }
}

}  // namespace tavro
