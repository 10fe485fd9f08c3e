// The product questions the counter answers from the local catalog mirror alone, fast and offline: which
// batch to sell from, which product a weighing-scale PLU means, the category chips of the search, the quick
// keys, the stand-ins for a product that is out of stock, the variants of one family, and the batches of a
// whole held cart in one read. They read the same product columns and map rows exactly as
// ProductRepository does, over the same tables and the same branch scope; none writes.
//
// Failures throw as the repository's reads do: a damaged row (SqlTypeError), a batch whose expiry does not
// parse (std::runtime_error) and every store error (SqliteError).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

// One product that can stand in for another: same generic name, sellable now.
struct ProductAlternative {
  Product product;
  // Sellable stock summed over the product's batches (branch-scoped).
  qint64 stockOnHand = 0;
  // The product's strength equals the asked product's (trimmed, letter case ignored).
  bool sameStrength = false;

  bool operator==(const ProductAlternative &other) const = default;
};

class CounterLookups {
 public:
  static constexpr int kBatchesPerProduct = 200;
  static constexpr int kMaxCategories = 200;
  static constexpr qsizetype kMaxQuickKeyIds = 30;
  static constexpr int kMaxMeasureQuickKeys = 60;
  static constexpr int kMaxAlternativeCandidates = 30;
  static constexpr qsizetype kMaxAlternatives = 5;
  static constexpr int kMaxSiblings = 60;

  // Statements run on `database`'s connection; every batch read is limited by `scope`. `clock` gives the
  // time that decides expiry.
  CounterLookups(std::shared_ptr<AppDatabase> database, StockBranchScope scope, const Clock &clock = systemClock());

  const StockBranchScope &scope() const { return products_.scope(); }

  // The batch to sell from: of the product's first 200 batches by expiry, the first that is not expired now
  // (a batch flagged as having no expiry never is), not recalled, not a sample and has stock. Batches of
  // the same expiry day come in the order the store gives them. None when no batch qualifies.
  std::optional<Batch> pickDefaultBatch(const QString &productId) const;

  // The product sold by weight or volume, not archived, whose SKU or barcode is the PLU of a scale label:
  // the PLU as it stands first, then without its leading zeros. A key that two such products carry is
  // ambiguous and ends the look-up with none; later keys are not tried.
  std::optional<Product> findWeightProductByPlu(const QString &plu) const;

  // The search chips: the distinct therapeutic classes, or the brand where the class is absent or empty,
  // of the shop's own products that are not archived; letter case ignored in the order; at most 200.
  QStringList distinctCategories() const;

  // The products of the quick keys. With ids: the first 30 ids, the non-archived products among them in
  // the order of the ids (an id given twice gives its product twice; ids not found leave no gap). Without
  // ids: the non-archived products sold by weight or volume by name, letter case ignored, at most 60.
  QList<Product> loadQuickKeyProducts(const QStringList &productIds) const;

  // Up to five active products with the asked product's generic name (trimmed, letter case ignored) and
  // sellable stock now, the asked one excepted: those of the same strength first, then more stock first.
  // Empty when the product is unknown or has no generic name.
  QList<ProductAlternative> alternativesFor(const QString &productId) const;

  // The non-archived products of a variant group (the asking product included), by name with letter case
  // ignored and then by id, at most 60. Empty for a group id that is blank.
  QList<Product> siblingsInVariantGroup(const QString &variantGroupId) const;

  // The batches of all the products in one statement, branch-scoped, by product id and then expiry, at most
  // 200 per id asked. Empty for no ids.
  QList<Batch> batchesForMany(const QStringList &productIds) const;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  ProductRepository products_;
  const Clock &clock_;
};

}  // namespace tavro
