// The state behind the inventory home's product list: the query the search field, chips and filter sheet
// build, the selected chip, the first page (from the server, or from the device's own products while the
// server cannot be reached, or demo data without a workspace), and the paged list that appends further
// pages without listing a product twice.
//
// The inventory list's Product and Manufacturer are records of their own (the counter has its own Product);
// they are read from the server's lists and the local tables and never written anywhere.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/field_value.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

class SqliteDatabase;

namespace inventory {

enum class NcdClass { A, B, C };

// "A", "B" or "C" exactly; anything else is none.
std::optional<NcdClass> ncdClassFromText(const QString &text);
QString ncdClassText(NcdClass ncdClass);

struct Product {
  QString id{};
  QString name{};
  QString genericName{};
  QString strength{};
  QString manufacturer{};
  qint64 pricePaisa = 0;
  qint64 mrpPaisa = 0;
  std::optional<NcdClass> ncdClass{};
  bool isAntibiotic = false;
  bool rxRequired = false;
  qint64 stockOnHand = 0;
  std::optional<QString> imageUrl{};
  std::optional<qint64> reorderLevel{};
  std::optional<QString> therapeuticClass{};
  std::optional<QString> catalogProductId{};
  std::optional<QString> supershopDepartment{};
  std::optional<QString> supershopCategory{};
  bool hiddenOnline = false;
  bool looseOnly = false;
  bool listed = true;
  bool recallFlag = false;
  std::optional<QString> nameBn{};
  std::optional<QString> variantGroupId{};
  std::optional<QString> inventoryMode{};
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose stock is thousandths of the kilogram
  // or litre it is priced per; none for one counted in whole units.
  std::optional<QString> weighedUnit{};
  // The unit its counted stock is in ("tablet", "strip", "each"); none when the server did not say.
  std::optional<QString> baseUom{};
  bool stockTracked = true;
  std::optional<qint64> promoPriceMinor;
  std::optional<QString> promoName{};

  // The price a customer pays today: the promotional price when it is below a regular price above 0.
  qint64 effectivePricePaisa() const;
  // A server list item ("brand_name" is the name).
  static Product fromJson(const Json &object);
  bool operator==(const Product &) const = default;
};

enum class ManufacturerStatus { functional, suspended };

struct Manufacturer {
  QString id;
  QString name;
  QString licenseGrade;
  ManufacturerStatus status = ManufacturerStatus::functional;

  static Manufacturer fromJson(const Json &object);
  // The manufacturer of a bare name: "mfr_" and the name in lower case with every run of other characters
  // than a-z and 0-9 as one "_", grade "A", functional.
  static Manufacturer derived(const QString &name);
  bool operator==(const Manufacturer &) const = default;
};

// The five built-in manufacturers, in their fixed order.
QList<Manufacturer> builtInManufacturers();
// The built-in manufacturers and one derived for each other name, sorted by name (a built-in one wins over a
// derived one of the same name).
QList<Manufacturer> mergeManufacturers(const QStringList &names);
// The seven sample medicines shown without a workspace.
QList<Product> demoProducts();

}  // namespace inventory

enum class InventoryStatusScope { active, archived, all };

// The quick-filter chip of the inventory home; only stored here.
enum class InventoryFilter { all, inStock, lowStock, outOfStock, expiringSoon, expired, recalled, duplicates };

// Each field that may be changed by InventoryQuery::copyWith. A FieldValue left out keeps the value, given as
// none clears it; a plain optional left out (or none) keeps the value.
struct InventoryQueryChange {
  FieldValue<QString> q{};
  std::optional<int> page{};
  FieldValue<QString> cursor{};
  std::optional<InventoryStatusScope> statusScope{};
  std::optional<bool> inStock{};
  std::optional<bool> lowStock{};
  FieldValue<bool> hasImage{};
  std::optional<bool> duplicates{};
  std::optional<bool> hiddenOnline{};
  FieldValue<QString> category{};
  FieldValue<QString> productType{};
  FieldValue<QString> catalogSource{};
  FieldValue<QString> deviceCategory{};
  std::optional<bool> uncategorized{};
  FieldValue<QString> manufacturer{};
  FieldValue<qint64> priceMinPaisa{};
  FieldValue<qint64> priceMaxPaisa{};
  FieldValue<QString> branchId{};
  std::optional<bool> rxRequired{};
  std::optional<bool> isAntibiotic{};
  FieldValue<inventory::NcdClass> ncdClass{};
  std::optional<bool> recalled{};
  FieldValue<QString> dosageFormGroup{};
};

// The list's query. It has no value equality: every query made (default or by copyWith) is a new one, so
// storing it reruns the first page even when every field equals the stored query's.
class InventoryQuery {
 public:
  static constexpr int kLimit = 50;

  InventoryQuery();

  std::optional<QString> q;
  int page = 1;
  std::optional<QString> cursor;  // wins over the page
  int limit = kLimit;
  InventoryStatusScope statusScope = InventoryStatusScope::active;
  bool inStock = false;
  bool lowStock = false;
  std::optional<bool> hasImage;
  bool duplicates = false;
  bool hiddenOnline = false;
  std::optional<QString> category;
  std::optional<QString> productType;
  std::optional<QString> catalogSource;
  std::optional<QString> deviceCategory;
  bool uncategorized = false;
  std::optional<QString> manufacturer;
  std::optional<qint64> priceMinPaisa;
  std::optional<qint64> priceMaxPaisa;
  std::optional<QString> branchId;
  bool rxRequired = false;
  bool isAntibiotic = false;
  std::optional<inventory::NcdClass> ncdClass;
  bool recalled = false;
  std::optional<QString> dosageFormGroup;

  // A given page without a cursor leaves cursor paging; the limit is always 50.
  InventoryQuery copyWith(const InventoryQueryChange &change) const;
  // The query of GET "/api/products". Texts are trimmed and sent only when not blank; the pharmacy keys only
  // for a pharmacy, "uncategorized" only with a storefront category axis.
  ApiQuery toQuery(bool hasStorefrontCategoryAxis, bool isVirarozi) const;
  // Any criterion besides the search text and paging (texts untrimmed: spaces count).
  bool hasActiveFilters() const;
  int viraroziFilterCount() const;

  bool operator==(const InventoryQuery &other) const { return stamp_ == other.stamp_; }

 private:
  qint64 stamp_;
};

// The query of the next page; none when there is none.
std::optional<InventoryQuery> nextInventoryQuery(const InventoryQuery &query, bool hasMore,
                                                 const std::optional<QString> &nextCursor);

struct InventorySnapshot {
  QList<inventory::Product> products;
  QList<inventory::Manufacturer> manufacturers;
  std::optional<qint64> total;
  std::optional<QString> nextCursor;
  bool hasMore = false;
  bool isMock = false;    // demo data: no workspace
  bool isCached = false;  // the device's own products: the server could not be reached

  static InventorySnapshot fromJson(const Json &data);
  static InventorySnapshot demo();
  bool operator==(const InventorySnapshot &) const = default;
};

// A page the server refused or could not give.
class InventoryFetchError : public std::runtime_error {
 public:
  explicit InventoryFetchError(AuthApiError error);
  const AuthApiError &error() const { return error_; }

 private:
  AuthApiError error_;
};

// One page from the server; throws InventoryFetchError for any failure. Without `retry`, one attempt.
QCoro::Task<InventorySnapshot> fetchInventoryPage(std::shared_ptr<ApiClient> api, InventoryQuery query,
                                                  bool hasStorefrontCategoryAxis, bool isVirarozi, bool retry = true);

// The first page from the device's own products (not the catalogue's reference rows), by name, at most 50,
// stock summed over every batch; only the trimmed search text narrows it (full-text match). Flagged cached.
// `branchId`, when it names a real branch, counts only the stock held there (and what belongs to no branch).
InventorySnapshot cachedInventoryPage(SqliteDatabase &db, const std::optional<QString> &search,
                                      const std::optional<QString> &branchId = std::nullopt);

// The current products followed by the new ones not listed yet (a product without an id is always added).
QList<inventory::Product> appendInventoryPage(const QList<inventory::Product> &current,
                                              const QList<inventory::Product> &more);

extern const StateProvider<InventoryQuery> inventoryQueryProvider;
extern const StateProvider<InventoryFilter> inventoryFilterProvider;

// The first page for the current query. Without a workspace the demo page; offline the cached page; any
// other failure is the provider's error. Once a first page has fallen back to the device, the next ones ask
// the server once, without the client's retry waits, until it answers again.
extern const FutureProvider<InventorySnapshot> inventoryProvider;

struct InventoryListState {
  QList<inventory::Product> products;
  QList<inventory::Manufacturer> manufacturers;
  bool isMock = false;
  bool isCached = false;
  bool hasLoaded = false;
  std::optional<QString> nextCursor;
  bool hasMore = false;
  bool isLoading = true;
  bool isLoadingMore = false;
  std::optional<qint64> total;
  // The message of the last failed page.
  std::optional<QString> error;

  bool operator==(const InventoryListState &) const = default;
};

class InventoryListController : public StateNotifier<InventoryListState> {
 public:
  explicit InventoryListController(Ref ref);

  // Appends the next page; does nothing while loading, without more pages, offline or on demo data.
  QCoro::Task<void> loadMore();

 private:
  void onFirstPage(const AsyncValue<InventorySnapshot> &value);

  Ref ref_;
  qint64 generation_ = 0;
};

extern const StateNotifierProvider<InventoryListController> inventoryListControllerProvider;

}  // namespace tavro
