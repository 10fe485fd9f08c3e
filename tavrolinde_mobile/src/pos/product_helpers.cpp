/*
 * Answers pricing questions about a product by passing its stored fields to the unit, pack and
 * money helpers. The hierarchy is parsed from its JSON again on each call, so a changed product
 * needs no refresh here. The loose toggle is derived from the block reason, which keeps the two in
 * agreement.
 */
#include "tavrolinde_mobile/src/pos/product_helpers.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"

namespace tavro {

std::optional<UomHierarchy> uomHierarchy(const Product &product) { return parseUomHierarchy(product.uomHierarchyJson); }

QStringList sellableUomLevels(const Product &product) {
  const std::optional<UomHierarchy> hierarchy = uomHierarchy(product);
  return hierarchy ? sellableUoms(*hierarchy) : QStringList{};
}

std::optional<Money> hierarchyUnitPrice(const Product &product, const QString &unit) {
  const std::optional<UomHierarchy> hierarchy = uomHierarchy(product);
  if (!hierarchy) return std::nullopt;
  const std::optional<QString> pack = packUomOf(*hierarchy);
  if (!pack) return std::nullopt;
  const std::optional<qint64> price =
      perUomPriceFromPack(*hierarchy, product.sellingPriceMinor.minor(), *pack, unit);
  if (!price) return std::nullopt;
  return Money(*price);
}

qint64 sellableFactor(const Product &product) {
  return sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
}

qint64 weightLineNet(qint64 qtyMilli, qint64 pricePerUomMinor) { return weightLineNetMinor(qtyMilli, pricePerUomMinor); }

LooseBlockReason looseBlockReasonFor(const Product &product, bool tenantAllowsLoose) {
  const LooseSemantics semantics = looseSemanticsForForm(product.form);
  // The physical limits are tested before the policy, so a product whose own switch allows loose
  // sale is still blocked when it is a single piece or indivisible.
  if (semantics == LooseSemantics::unit && product.packSize <= 1) return LooseBlockReason::singleUnit;
  if (semantics == LooseSemantics::indivisible) return LooseBlockReason::indivisible;
  // A switch set to false on the product wins over a tenant that allows loose sale; the tenant's
  // value counts only when the product has none.
  const bool allowed = product.allowLooseSale.value_or(tenantAllowsLoose);
  return allowed ? LooseBlockReason::none : LooseBlockReason::policy;
}

bool looseToggleAllowedFor(const Product &product, bool tenantAllowsLoose) {
  return looseBlockReasonFor(product, tenantAllowsLoose) == LooseBlockReason::none;
}

}  // namespace tavro

namespace tavro {

Batch unitBatchFor(const Product &product, const ProductUnit &unit, const QDateTime &nowUtc) {
  Batch batch;
  batch.id = QStringLiteral("unit:") + unit.id;
  batch.productId = product.id;
  batch.batchNo = unit.serialNo.value_or(unit.imei.value_or(unit.id));
  // Set together with isNoExpiry, so a plain date comparison against the present does not find the
  // batch expired either.
  batch.expiryDate = nowUtc.addDays(36500);
  batch.stockQty = 1;
  batch.isNoExpiry = true;
  return batch;
}

}  // namespace tavro
