/*
 * Turns catalog prices in minor units into the price text and the reference of one piece. The
 * factories of CatalogPriceRef admit only amounts of 1 or more, and its other methods rely on
 * that. seedText and resolve both divide a pack price by the factor and drop the remainder, so the
 * text and the reference agree. CatalogPriceSeed decides whether the text may still be written.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <algorithm>

namespace tavro {

QString takaTwoDecimalsText(qint64 minor) {
  const QString sign = minor < 0 ? QStringLiteral("-") : QString();
  // The sign is taken off before dividing because -5 / 100 is 0 and would lose it; this way -5
  // gives "-0.05".
  const qint64 magnitude = minor < 0 ? -minor : minor;
  // The remainder is padded to two digits: 1205 gives "12.05", not "12.5".
  return sign + QString::number(magnitude / 100) + QLatin1Char('.') +
         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<std::pair<qint64, QString>> retailCatalogSeed(qint64 packMrpMinor, qint64 factor) {
  if (packMrpMinor < 1) return std::nullopt;
  // Raising the factor to at least 1 also rules out a division by zero.
  const qint64 pieces = std::max<qint64>(factor, 1);
  return std::pair{packMrpMinor, takaTwoDecimalsText(packMrpMinor / pieces)};
}

std::optional<std::pair<PackReferenceKind, qint64>> catalogPriceReference(qint64 factor,
                                                                          std::optional<qint64> packMrpMinor,
                                                                          std::optional<qint64> pieceMrpMinor) {
  // A piece price is returned undivided: 500 stays 500 at factor 10.
  if (pieceMrpMinor && *pieceMrpMinor > 0) return std::pair{PackReferenceKind::packPrint, *pieceMrpMinor};
  if (!packMrpMinor || *packMrpMinor < 1) return std::nullopt;
  return std::pair{PackReferenceKind::catalog, *packMrpMinor / std::max<qint64>(factor, 1)};
}

QString retailCatalogPackSeed(qint64 packQuantity) { return QString::number(std::max<qint64>(packQuantity, 1)); }

QString drugCatalogPackSeed(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                            qint64 packSize) {
  return catalogPackNotation(baseUom, packSize, looseSemanticsName(looseSemanticsForForm(dosageForm)));
}

QString catalogRateTakaText(qint64 paisa) {
  QString text = takaTwoDecimalsText(paisa);
  // At most one zero goes, and the text always has two decimals, so one is left after the point.
  if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text;
}

std::optional<CatalogPriceRef> CatalogPriceRef::perPiece(std::optional<qint64> mrpMinor) {
  if (!mrpMinor || *mrpMinor < 1) return std::nullopt;
  return CatalogPriceRef(*mrpMinor, CatalogRefUnit::piece);
}

std::optional<CatalogPriceRef> CatalogPriceRef::perPack(std::optional<qint64> mrpMinor) {
  if (!mrpMinor || *mrpMinor < 1) return std::nullopt;
  return CatalogPriceRef(*mrpMinor, CatalogRefUnit::pack);
}

std::optional<QString> CatalogPriceRef::seedText(qint64 factor) const {
  if (unit_ == CatalogRefUnit::piece) return std::nullopt;
  // The seed's first half, the unchanged pack MRP, is not needed here; only the per-piece text is
  // passed on.
  if (auto seed = retailCatalogSeed(mrp_, factor)) return seed->second;
  return std::nullopt;
}

std::pair<PackReferenceKind, qint64> CatalogPriceRef::resolve(qint64 factor) const {
  // The unit decides which argument carries the price, and the other stays empty. At factor 10, a
  // pack price of 1200 resolves to `catalog` with 120, a piece price of 1200 to `packPrint` with
  // 1200.
  const bool piece = unit_ == CatalogRefUnit::piece;
  // The MRP is at least 1, so the reference always resolves.
  return *catalogPriceReference(factor, piece ? std::nullopt : std::optional<qint64>(mrp_),
                                piece ? std::optional<qint64>(mrp_) : std::nullopt);
}

std::optional<QString> CatalogPriceSeed::textFor(qint64 factor) const {
  // `touched` holds back only the text; the reference stays set and can still be resolved.
  if (touched || !reference) return std::nullopt;
  return reference->seedText(factor);
}

}  // namespace tavro
