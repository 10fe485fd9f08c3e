/*
 * Offers to turn a single product into a group of variants, from a tappable card that shows itself
 * only while the product qualifies. Provider watches drive its visibility, and a tap starts a
 * coroutine that gathers the loaded product's names, price and stock and opens the variant sheet.
 * The sheet gets a callback that links the existing product into the new group, so that product is
 * kept, not replaced. When the sheet closes, the product and the inventory list are invalidated so
 * that both show the result.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_add_variants_card_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// Attributes and label both come from the same `pairs`, so the stored choice and its readable text
// cannot disagree.
ProductVariantLink variantLinkForConversion(const QString &groupId, const FreeformVariantPairs &pairs,
                                            const std::optional<CatalogColourway> &colourway) {
  ProductVariantLink link;
  link.variantGroupId = groupId;
  link.variantAttrsJson = frozenFreeformAttrsJson(pairs);
  link.variantLabel = freeformVariantLabel(pairs);
  // Without a colourway both catalogue fields keep their defaults.
  if (colourway) {
    // Blank values are left out of the request.
    link.catalogVariantId = colourway->catalogVariantId;
    link.catalogImageR2Key = colourway->imageKey;
  }
  return link;
}

ProductAddVariantsCard::ProductAddVariantsCard(ProviderContainer &container, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-add-variants-card"));
  auto *row = new DetailTapArea(this);
  row->setObjectName(QStringLiteral("product-detail-add-variants"));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  auto *glyph = new QLabel(row);
  glyph->setPixmap(themedIcon(QStringLiteral("layers"), ColorToken::accent, row).pixmap(22, 22));
  line->addWidget(glyph, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = detailText(QString(), kitTextTheme().titleSmall, ColorToken::fg, row, QFont::DemiBold);
  texts->addWidget(title_);
  subtitle_ = detailText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, row);
  subtitle_->setWordWrap(true);
  texts->addWidget(subtitle_);
  line->addLayout(texts, 1);
  auto *chevron = new QLabel(row);
  chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, row).pixmap(16, 16));
  line->addWidget(chevron, 0, Qt::AlignVCenter);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(detailCard(row, this));
  connect(row, &QAbstractButton::clicked, this, [this] { fireAndForget(addVariants(), QStringLiteral("product-add-variants")); });
  // The card stays hidden until a refresh finds a qualifying product, so it does not flash up
  // while the product is loading.
  hide();
  // The handler ignores the value it is given, because visibility depends on both providers and
  // refresh() reads the two again whichever one changed.
  const auto update = [this](const auto &) { refresh(); };
  watch(this, container_, isGadgetProvider, update);
  watch(this, container_, productDetailProvider(productId_), update);
  // The labels were built with empty text, so this first call fills them; later calls come from
  // locale changes.
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

void ProductAddVariantsCard::retranslate() {
  const bool bn = isBengaliContext(this);
  title_->setText(trEnBn(bn, QStringLiteral("Sell as variants"), QStringLiteral("ভ্যারিয়েন্ট হিসেবে বিক্রি করুন")));
  subtitle_->setText(trEnBn(bn, QStringLiteral("Turn this into a variant group (e.g. ANC / Regular) — keeps its stock & page."),
                            QStringLiteral("এটিকে ভ্যারিয়েন্ট গ্রুপ বানান (যেমন ANC / Regular) — স্টক ও পেজ থাকবে।")));
}

void ProductAddVariantsCard::refresh() {
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  const bool loaded = value.hasValue() && value.value();
  // The order matters: `loaded` guards each dereference after it. A group id of blanks trims to
  // empty and counts as no group, so the card still shows; an id such as "g1" hides it, as the
  // product is already a variant.
  setVisible(container_.read(isGadgetProvider) && loaded && !value.value()->product.isSerialized() &&
             trimText(value.value()->product.variantGroupId.value_or(QString())).isEmpty());
}

OwnerGadgetVariantBase variantBaseOf(const Product &product) {
  OwnerGadgetVariantBase base;
  base.name = product.name;
  base.nameBn = product.nameBn;
  base.brand = product.brand;
  base.manufacturer = product.manufacturer;
  return base;
}

// Strings, pairs and colourway are taken by value because a coroutine keeps its own copies of them
// while suspended. `container` is a reference and must outlive the task.
QCoro::Task<ProductsResult<void>> convertIntoVariantGroup(ProviderContainer &container, QString productId,
                                                          QString groupId, FreeformVariantPairs pairs,
                                                          std::optional<CatalogColourway> colourway) {
  ProductVariantLink link = variantLinkForConversion(groupId, pairs, colourway);
  co_return co_await linkProductToVariantGroup(container, std::move(productId), std::move(link));
}

QCoro::Task<void> ProductAddVariantsCard::addVariants() {
  const bool bn = isBengaliContext(this);
  if (!canAskProducts(container_)) {
    showAppSnackBarOn(this, detailNeedsConnectionText(bn));
    co_return;
  }
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  // With no loaded product there is no price or stock to hand over, so the tap ends silently.
  if (!value.hasValue() || !value.value()) co_return;
  // This refers into the local `value`, which the coroutine keeps alive across the await below.
  const ProductWithBatches &loaded = *value.value();
  GadgetDefineVariantsOptions options;
  // Asked at once and handed over still running: the sheet takes the catalogue colours when they come.
  options.catalogPrefill = container_.read(gadgetColourwayPrefillClientProvider)->fetchForProduct(productId_);
  options.convertCurrentPriceMinor = loaded.product.sellingPriceMinor.minor();
  options.convertCurrentStock = loaded.stockOnHand;
  // Captures the container's address and a copy of the id instead of `this`, so a conversion does
  // not depend on the card still existing.
  options.onConvertCurrent = [owner = &container_, productId = productId_](QString groupId, FreeformVariantPairs pairs,
                                                                          std::optional<CatalogColourway> colourway) {
    return convertIntoVariantGroup(*owner, productId, std::move(groupId), std::move(pairs), std::move(colourway));
  };
  // The card can be destroyed while the sheet is open; the pointer then turns null and the code
  // after the await must not touch members.
  QPointer<ProductAddVariantsCard> self(this);
  ProviderContainer &container = container_;
  const QString productId = productId_;
  const std::optional<int> made = co_await showGadgetDefineVariantsSheet(
      this, variantBaseOf(loaded.product), container.read(productActionsControllerProvider), std::move(options));
  if (!self) co_return;
  // Runs whatever the sheet returned, even on dismissal; only the notice below needs a count above
  // zero, with none counted as 0.
  container.invalidate(productDetailProvider(productId));
  container.invalidate(inventoryProvider);
  if (made.value_or(0) > 0) showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Variants added"), QStringLiteral("ভ্যারিয়েন্ট যোগ হয়েছে")));
}

}  // namespace tavro
