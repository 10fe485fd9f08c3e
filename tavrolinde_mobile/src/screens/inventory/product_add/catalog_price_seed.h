// The price and pack an adopted catalog entry seeds into the add-product form. The drug catalog prices one
// piece, the retail catalogs (surgical, grocery, gadget, laptop) one pack; the form's price field always
// holds the price of one piece, and the pack field the pack as staff type it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace tavro {

enum class CatalogRefUnit { piece, pack };

// How the reference under the price field is worded: as the MRP printed on the pack, or as the catalog's
// price.
enum class PackReferenceKind { packPrint, catalog };

// Minor units as taka with exactly two decimals and no grouping: 1250 gives "12.50". The price field's text
// when a reference is applied.
QString takaTwoDecimalsText(qint64 minor);

// (pack MRP unchanged, per-piece price text with two decimals): the pack MRP divided by the factor (below 1
// counts as 1) without remainder; none for a pack MRP below 1. 1000 at factor 3 gives "3.33".
std::optional<std::pair<qint64, QString>> retailCatalogSeed(qint64 packMrpMinor, qint64 factor);

// The per-piece reference shown under the price field: a piece MRP above 0 as the printed MRP (it wins);
// else a pack MRP of 1 or more as the catalog's price of one piece (divided by the factor, no remainder);
// else none.
std::optional<std::pair<PackReferenceKind, qint64>> catalogPriceReference(qint64 factor,
                                                                          std::optional<qint64> packMrpMinor,
                                                                          std::optional<qint64> pieceMrpMinor);

// A retail catalog entry's pack quantity as pack text, "1" below 1.
QString retailCatalogPackSeed(qint64 packQuantity);

// A drug catalog entry's pack as pack text: "30" for a strip form counted in pieces, "100ml" for a
// measure, "1" otherwise; the size is held to 1..10000.
QString drugCatalogPackSeed(const std::optional<QString> &baseUom, const std::optional<QString> &dosageForm,
                            qint64 packSize);

// A rate in paisa as taka text with at least one decimal place and no more than it needs: 12000 gives
// "120.0", 12550 "125.5", 8575 "85.75".
QString catalogRateTakaText(qint64 paisa);

// A catalog price: always 1 or more.
class CatalogPriceRef {
 public:
  static std::optional<CatalogPriceRef> perPiece(std::optional<qint64> mrpMinor);
  static std::optional<CatalogPriceRef> perPack(std::optional<qint64> mrpMinor);

  qint64 mrpMinor() const { return mrp_; }
  CatalogRefUnit unit() const { return unit_; }

  // The price-field text for a pack reference at `factor`; none for a piece reference (a drug catalog
  // price never writes the price field).
  std::optional<QString> seedText(qint64 factor) const;
  // The reference shown under the price field at `factor`.
  std::pair<PackReferenceKind, qint64> resolve(qint64 factor) const;

  bool operator==(const CatalogPriceRef &other) const = default;

 private:
  CatalogPriceRef(qint64 mrp, CatalogRefUnit unit) : mrp_(mrp), unit_(unit) {}

  qint64 mrp_;
  CatalogRefUnit unit_;
};

// The price memory of one add-product screen. Once the user has typed a price or applied the reference
// (touched), catalog seeding no longer writes the price field.
struct CatalogPriceSeed {
  std::optional<CatalogPriceRef> reference;
  bool touched = false;

  // None while touched or without a reference, else the reference's seed text.
  std::optional<QString> textFor(qint64 factor) const;
  void clear() {
    reference.reset();
    touched = false;
  }
};

}  // namespace tavro
