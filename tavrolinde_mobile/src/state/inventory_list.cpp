/*
 * Loads the product list page by page and keeps it for the screen. inventoryProvider gets page one
 * for the current query: demo products without a client, the server's page when it answers, and
 * the device's own database when the server cannot be reached. InventoryListController listens to
 * that provider, replaces its state with each first page and fetches later server pages itself in
 * loadMore. Both routes put the device's branch on the query and let the device's count of
 * serialized units replace the server's. A generation counter drops a next page whose first page
 * has since been replaced.
 */
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/fts_query.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>

namespace tavro {

namespace inventory_list_detail {

std::optional<QString> trimmedText(const Json &object, const char *key) {
  return trimmedNonBlank(readString(object, key));
}

std::optional<QString> trimmedColumn(const SqlValue &value) {
  if (value.isNull()) return std::nullopt;
  return trimmedNonBlank(value.asText());
}

// The value itself when its trimmed form is not blank.
std::optional<QString> untrimmedImage(const std::optional<QString> &text) {
  if (!text || trimText(*text).isEmpty()) return std::nullopt;
  return text;
}

bool nonEmpty(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// The atomic increment hands a different number to each caller, even on two threads at once; the
// first stamp is 1.
qint64 nextQueryStamp() {
  static std::atomic<qint64> counter{0};
  return ++counter;
}

// What toQuery must know about the vertical: which of the filters held in a query may be sent to
// the server at all.
struct VerticalAxes {
  bool hasStorefrontCategoryAxis = false;
  bool isVirarozi = false;
};

VerticalAxes axesOf(BusinessVertical vertical) {
  return {vertical == BusinessVertical::gadget || vertical == BusinessVertical::supermarket,
          vertical == BusinessVertical::virarozi};
}

// Rethrows the stored exception to find its type, so the pointer must not be null.
// InventoryFetchError has to be caught before std::exception, from which it also derives, or its
// own message would never be reached.
QString messageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const InventoryFetchError &fetch) {
    return fetch.error().message();
  } catch (const std::exception &other) {
    return QString::fromUtf8(other.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace inventory_list_detail

namespace ild = inventory_list_detail;

namespace inventory {

// Matches the exact capital letter: "a", " A" and an empty text all give none.
std::optional<NcdClass> ncdClassFromText(const QString &text) {
  if (text == QLatin1String("A")) return NcdClass::A;
  if (text == QLatin1String("B")) return NcdClass::B;
  if (text == QLatin1String("C")) return NcdClass::C;
  return std::nullopt;
}

QString ncdClassText(NcdClass ncdClass) {
  switch (ncdClass) {
    case NcdClass::A: return QStringLiteral("A");
    case NcdClass::B: return QStringLiteral("B");
    case NcdClass::C: return QStringLiteral("C");
  }
  return {};
}

// The promotion counts only when it undercuts a positive price. With a price of 1000, a promotion
// at 800 gives 800 and one at 1200 gives 1000; with a price of 0 the result stays 0 whatever the
// promotion says.
qint64 Product::effectivePricePaisa() const {
  if (!promoPriceMinor) return pricePaisa;
  if (pricePaisa > 0 && *promoPriceMinor < pricePaisa) return *promoPriceMinor;
  return pricePaisa;
}

// Reads a server product field by field and never rejects one: absent texts become empty, absent
// amounts 0, and optional fields stay unset so that "not given" can be told from a value. The name
// comes from brand_name.
Product Product::fromJson(const Json &object) {
  Product p;
  p.id = readString(object, "id").value_or(QString());
  p.name = readString(object, "brand_name").value_or(QString());
  p.genericName = readString(object, "generic_name").value_or(QString());
  p.strength = readString(object, "strength").value_or(QString());
  p.manufacturer = readString(object, "manufacturer").value_or(QString());
  p.pricePaisa = readWholeNumber(object, "price_paisa").value_or(0);
  p.mrpPaisa = readWholeNumber(object, "mrp_paisa").value_or(0);
  p.ncdClass = ncdClassFromText(readString(object, "ncd_class").value_or(QString()));
  p.isAntibiotic = readBool(object, "is_antibiotic").value_or(false);
  p.rxRequired = readBool(object, "rx_required").value_or(false);
  p.stockOnHand = readWholeNumber(object, "stock_on_hand").value_or(0);
  // Kept exactly as sent, unlike the trimmed texts below; only a blank address counts as no image.
  p.imageUrl = ild::untrimmedImage(readString(object, "image_url"));
  p.reorderLevel = readWholeNumber(object, "reorder_level");
  p.therapeuticClass = ild::trimmedText(object, "therapeutic_class");
  p.catalogProductId = ild::trimmedText(object, "catalog_product_id");
  p.supershopDepartment = ild::trimmedText(object, "supershop_department");
  p.supershopCategory = ild::trimmedText(object, "supershop_category");
  p.hiddenOnline = readBool(object, "hidden_online").value_or(false);
  p.looseOnly = readBool(object, "loose_only").value_or(false);
  // This flag and stock_tracked default to true, the other flags to false: a server answer that
  // omits them describes an ordinary listed product with tracked stock.
  p.listed = readBool(object, "listed").value_or(true);
  p.recallFlag = readBool(object, "recall_flag").value_or(false);
  p.nameBn = ild::trimmedText(object, "name_bn");
  p.variantGroupId = ild::trimmedText(object, "variant_group_id");
  p.inventoryMode = ild::trimmedText(object, "inventory_mode");
  p.weighedUnit = weighedUnitFor(readString(object, "sold_by"), readString(object, "weight_uom"));
  p.baseUom = ild::trimmedText(object, "base_uom");
  p.stockTracked = readBool(object, "stock_tracked").value_or(true);
  p.promoPriceMinor = readWholeNumber(object, "promo_price_minor");
  p.promoName = ild::trimmedText(object, "promo_name");
  return p;
}

Manufacturer Manufacturer::fromJson(const Json &object) {
  Manufacturer m;
  m.id = readString(object, "id").value_or(QString());
  m.name = readString(object, "name").value_or(QString());
  m.licenseGrade = readString(object, "license_grade").value_or(QStringLiteral("?"));
  // An absent status compares unequal to the text, so everything except exactly "suspended" is
  // functional.
  m.status = readString(object, "status") == QStringLiteral("suspended") ? ManufacturerStatus::suspended
                                                                           : ManufacturerStatus::functional;
  return m;
}

// Makes an entry for a manufacturer known only by its name. Each run of characters other than a-z
// and 0-9 becomes one underscore after lowering, so "Beta Pharma Ltd." gets the id
// "mfr_beta_pharma_ltd_". Grade A and functional are assumed values here, not data from the
// server.
Manufacturer Manufacturer::derived(const QString &name) {
  static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
  return Manufacturer{QStringLiteral("mfr_") + name.toLower().replace(others, QStringLiteral("_")), name,
                      QStringLiteral("A"), ManufacturerStatus::functional};
}

// The JSON is parsed once, on the first call, and each call builds a new list from it, so callers
// can change theirs freely.
QList<Manufacturer> builtInManufacturers() {
  static const Json list = Json::parse(R"([
    {"id": "mfr_meghna", "name": "Meghna Pharmaceuticals", "license_grade": "A", "status": "functional"},
    {"id": "mfr_padma", "name": "Padma Laboratories", "license_grade": "A", "status": "functional"},
    {"id": "mfr_jamuna", "name": "Jamuna Healthcare", "license_grade": "A", "status": "functional"},
    {"id": "mfr_karnaphuli", "name": "Karnaphuli Drugs", "license_grade": "A", "status": "functional"},
    {"id": "mfr_surma", "name": "Surma Remedies", "license_grade": "B", "status": "suspended"}
  ])");
  QList<Manufacturer> out;
  for (const Json &item : list) out.append(Manufacturer::fromJson(item));
  return out;
}

// Joins the built-in manufacturers with the names found on products, one entry per exact name,
// sorted.
QList<Manufacturer> mergeManufacturers(const QStringList &names) {
  QMap<QString, Manufacturer> byName;  // ordered by name in code-unit order
  for (const Manufacturer &builtIn : builtInManufacturers()) byName.insert(builtIn.name, builtIn);
  for (const QString &name : names) {
    // A built-in entry wins over a derived one: "Surma Remedies" on a product keeps grade B and
    // its suspended status instead of becoming grade A and functional.
    if (!byName.contains(name)) byName.insert(name, Manufacturer::derived(name));
  }
  return byName.values();
}

// Goes through Product::fromJson like a server page, so the keys must be the server's. The
// manufacturers named here are all in builtInManufacturers, which InventorySnapshot::demo relies
// on when it lists only those.
QList<Product> demoProducts() {
  static const Json items = Json::parse(R"([
    {"id": "prd_demo_napa", "brand_name": "Napa Extend", "generic_name": "Paracetamol", "strength": "665 mg",
     "form": "Tablet", "manufacturer": "Meghna Pharmaceuticals", "price_paisa": 250, "mrp_paisa": 250,
     "ncd_class": "C", "is_antibiotic": false, "rx_required": false, "stock_on_hand": 240},
    {"id": "prd_demo_seclo", "brand_name": "Seclo", "generic_name": "Omeprazole", "strength": "20 mg",
     "form": "Capsule", "manufacturer": "Padma Laboratories", "price_paisa": 600, "mrp_paisa": 600,
     "ncd_class": "B", "is_antibiotic": false, "rx_required": false, "stock_on_hand": 180},
    {"id": "prd_demo_azith", "brand_name": "Azicin", "generic_name": "Azithromycin", "strength": "500 mg",
     "form": "Tablet", "manufacturer": "Jamuna Healthcare", "price_paisa": 3500, "mrp_paisa": 3500,
     "ncd_class": "A", "is_antibiotic": true, "rx_required": true, "stock_on_hand": 60},
    {"id": "prd_demo_montel", "brand_name": "Montelo", "generic_name": "Montelukast", "strength": "10 mg",
     "form": "Tablet", "manufacturer": "Karnaphuli Drugs", "price_paisa": 1600, "mrp_paisa": 1600,
     "ncd_class": "B", "is_antibiotic": false, "rx_required": true, "stock_on_hand": 90},
    {"id": "prd_demo_fexo", "brand_name": "Fexofast", "generic_name": "Fexofenadine", "strength": "120 mg",
     "form": "Tablet", "manufacturer": "Meghna Pharmaceuticals", "price_paisa": 900, "mrp_paisa": 900,
     "ncd_class": "C", "is_antibiotic": false, "rx_required": false, "stock_on_hand": 0},
    {"id": "prd_demo_metfor", "brand_name": "Metforal", "generic_name": "Metformin", "strength": "500 mg",
     "form": "Tablet", "manufacturer": "Surma Remedies", "price_paisa": 400, "mrp_paisa": 400,
     "ncd_class": "B", "is_antibiotic": false, "rx_required": true, "stock_on_hand": 300},
    {"id": "prd_demo_ors", "brand_name": "Saline Plus", "generic_name": "Oral rehydration salts", "strength": "10.25 g",
     "form": "Powder", "manufacturer": "Padma Laboratories", "price_paisa": 600, "mrp_paisa": 600,
     "ncd_class": "C", "is_antibiotic": false, "rx_required": false, "stock_on_hand": 500}
  ])");
  QList<Product> out;
  for (const Json &item : items) out.append(Product::fromJson(item));
  return out;
}

}  // namespace inventory

// --- Query ------------------------------------------------------------------------------------------------

InventoryQuery::InventoryQuery() : stamp_(ild::nextQueryStamp()) {}

// Returns a changed copy with a stamp of its own, even when the change is empty. Plain optional
// changes can only set a value; the fields that go through applyTo can be cleared as well.
InventoryQuery InventoryQuery::copyWith(const InventoryQueryChange &c) const {
  InventoryQuery next;  // a new stamp
  const qint64 stamp = next.stamp_;
  // The assignment overwrites the new stamp with the old one, which is why it was saved first and
  // is put back on the next line.
  next = *this;
  next.stamp_ = stamp;
  next.q = c.q.applyTo(q);
  if (c.page) next.page = *c.page;
  // A cursor change wins over a page change. A page alone drops the old cursor, because toQuery
  // prefers a cursor and would otherwise ignore the new page number. With neither, both stay as
  // they are.
  if (c.cursor.isPresent()) {
    next.cursor = c.cursor.value();
  } else if (c.page) {
    next.cursor.reset();  // a new page leaves cursor paging
  }
  next.limit = kLimit;
  if (c.statusScope) next.statusScope = *c.statusScope;
  if (c.inStock) next.inStock = *c.inStock;
  if (c.lowStock) next.lowStock = *c.lowStock;
  next.hasImage = c.hasImage.applyTo(hasImage);
  if (c.duplicates) next.duplicates = *c.duplicates;
  if (c.hiddenOnline) next.hiddenOnline = *c.hiddenOnline;
  next.category = c.category.applyTo(category);
  next.productType = c.productType.applyTo(productType);
  next.catalogSource = c.catalogSource.applyTo(catalogSource);
  next.deviceCategory = c.deviceCategory.applyTo(deviceCategory);
  if (c.uncategorized) next.uncategorized = *c.uncategorized;
  next.manufacturer = c.manufacturer.applyTo(manufacturer);
  next.priceMinPaisa = c.priceMinPaisa.applyTo(priceMinPaisa);
  next.priceMaxPaisa = c.priceMaxPaisa.applyTo(priceMaxPaisa);
  next.branchId = c.branchId.applyTo(branchId);
  if (c.rxRequired) next.rxRequired = *c.rxRequired;
  if (c.isAntibiotic) next.isAntibiotic = *c.isAntibiotic;
  next.ncdClass = c.ncdClass.applyTo(ncdClass);
  if (c.recalled) next.recalled = *c.recalled;
  next.dosageFormGroup = c.dosageFormGroup.applyTo(dosageFormGroup);
  return next;
}

// Builds the request parameters from the filters that are set; filters at their defaults are left
// out. Texts are sent trimmed, and blank ones count as unset. The two flags come from axesOf and
// hold back filters that the vertical does not have.
ApiQuery InventoryQuery::toQuery(bool hasStorefrontCategoryAxis, bool isVirarozi) const {
  ApiQuery out;
  const QString yes = QStringLiteral("true");
  const auto text = [&out](const char *key, const std::optional<QString> &value) {
    if (const std::optional<QString> sent = trimmedNonBlank(value)) out.append({QString::fromLatin1(key), *sent});
  };
  const auto flag = [&out, &yes](const char *key, bool on) {
    if (on) out.append({QString::fromLatin1(key), yes});
  };
  // Either the cursor or the page number is sent, never both.
  if (const std::optional<QString> sentCursor = trimmedNonBlank(cursor)) {
    out.append({QStringLiteral("cursor"), *sentCursor});
  } else {
    out.append({QStringLiteral("page"), QString::number(page)});
  }
  out.append({QStringLiteral("limit"), QString::number(kLimit)});
  text("q", q);
  // The active scope sends no status parameter; only the other two scopes are named.
  if (statusScope == InventoryStatusScope::archived) out.append({QStringLiteral("status"), QStringLiteral("archived")});
  if (statusScope == InventoryStatusScope::all) out.append({QStringLiteral("status"), QStringLiteral("all")});
  flag("in_stock", inStock);
  flag("low_stock", lowStock);
  // Three states: unset sends nothing, while true and false are both real filters and are both
  // sent.
  if (hasImage) out.append({QStringLiteral("has_image"), *hasImage ? yes : QStringLiteral("false")});
  flag("duplicates", duplicates);
  flag("hidden_online", hiddenOnline);
  text("category", category);
  text("product_type", productType);
  text("catalog_source", catalogSource);
  text("device_category", deviceCategory);
  // The filter may still be set in a query while the vertical has no storefront categories; it is
  // then kept in the query but not sent.
  flag("uncategorized", uncategorized && hasStorefrontCategoryAxis);
  text("manufacturer", manufacturer);
  // Tests whether a bound is set, not its value, so a minimum of 0 is sent as "0".
  if (priceMinPaisa) out.append({QStringLiteral("price_min"), QString::number(*priceMinPaisa)});
  if (priceMaxPaisa) out.append({QStringLiteral("price_max"), QString::number(*priceMaxPaisa)});
  text("branch_id", branchId);
  if (isVirarozi) {
    flag("rx_required", rxRequired);
    flag("is_antibiotic", isAntibiotic);
    if (ncdClass) out.append({QStringLiteral("ncd_class"), inventory::ncdClassText(*ncdClass)});
    flag("recalled", recalled);
    // Only a group that isDosageFormGroup knows is sent; an unknown text is dropped, and the list
    // then comes back without this filter.
    if (const std::optional<QString> group = trimmedNonBlank(dosageFormGroup); group && isDosageFormGroup(*group)) {
      out.append({QStringLiteral("dosage_form_group"), *group});
    }
  }
  return out;
}

// The search text, page and cursor do not count as filters. The optional fields are tested for
// being set, so hasImage set to false or a minimum price of 0 is an active filter.
bool InventoryQuery::hasActiveFilters() const {
  return statusScope != InventoryStatusScope::active || inStock || lowStock || duplicates || hiddenOnline ||
         uncategorized || rxRequired || isAntibiotic || recalled || hasImage || priceMinPaisa || priceMaxPaisa ||
         ncdClass || ild::nonEmpty(category) || ild::nonEmpty(productType) || ild::nonEmpty(catalogSource) ||
         ild::nonEmpty(deviceCategory) || ild::nonEmpty(manufacturer) || ild::nonEmpty(branchId) ||
         ild::nonEmpty(dosageFormGroup);
}

// Counts set filters, not their values, from 0 to 5: prescription required together with class B
// gives 2.
int InventoryQuery::viraroziFilterCount() const {
  return int(rxRequired) + int(ncdClass.has_value()) + int(isAntibiotic) + int(recalled) +
         int(ild::nonEmpty(dosageFormGroup));
}

// The query for the page after this one, or none at the end. A non-blank cursor is followed even
// if hasMore is false; without one, hasMore decides and the page number moves up, so page 1
// becomes page 2. The filters and the search carry over unchanged through copyWith.
std::optional<InventoryQuery> nextInventoryQuery(const InventoryQuery &query, bool hasMore,
                                                 const std::optional<QString> &nextCursor) {
  if (const std::optional<QString> cursor = trimmedNonBlank(nextCursor)) {
    InventoryQueryChange change;
    change.cursor = *cursor;
    return query.copyWith(change);
  }
  if (!hasMore) return std::nullopt;
  InventoryQueryChange change;
  change.page = query.page + 1;
  change.cursor = fieldClear;
  return query.copyWith(change);
}

// --- Pages ------------------------------------------------------------------------------------------------

InventorySnapshot InventorySnapshot::fromJson(const Json &data) {
  // Tolerates a partial answer: without an items array the page is empty, without has_more it is
  // the last one, and without a total the total stays unset rather than 0.
  InventorySnapshot snapshot;
  QStringList names;
  if (const Json *items = asArray(data, "items"); items && items->is_array()) {
    for (const Json &item : *items) {
      // Elements that are not objects are skipped, so one bad element does not fail the page.
      if (!item.is_object()) continue;
      snapshot.products.append(inventory::Product::fromJson(item));
      const QString name = readString(item, "manufacturer").value_or(QString());
      // Empty names are left out, since mergeManufacturers would derive an entry for them too.
      if (!name.isEmpty() && !names.contains(name)) names.append(name);
    }
  }
  snapshot.manufacturers = inventory::mergeManufacturers(names);
  snapshot.nextCursor = trimmedNonBlank(readString(data, "next_cursor"));
  snapshot.hasMore = readBool(data, "has_more").value_or(false);
  snapshot.total = readWholeNumber(data, "total");
  return snapshot;
}

// isMock marks the page as not the shop's own: the list controller takes no cursor from it and
// loadMore refuses to go on after it.
InventorySnapshot InventorySnapshot::demo() {
  InventorySnapshot snapshot;
  snapshot.products = inventory::demoProducts();
  snapshot.manufacturers = inventory::builtInManufacturers();
  snapshot.isMock = true;
  return snapshot;
}

// The base class is initialised before error_, so the message is read while error is still whole;
// only then is it moved into the member.
InventoryFetchError::InventoryFetchError(AuthApiError error)
    : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}

// Asks the server for one page and throws InventoryFetchError on any error answer, leaving the
// caller to decide between the device's list and a message. The client and query are taken by
// value because the coroutine outlives the call that starts it.
QCoro::Task<InventorySnapshot> fetchInventoryPage(std::shared_ptr<ApiClient> api, InventoryQuery query,
                                                  bool hasStorefrontCategoryAxis, bool isVirarozi, bool retry) {
  ApiCallOptions options;
  options.query = query.toQuery(hasStorefrontCategoryAxis, isVirarozi);
  options.retry = retry;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products"), std::move(options));
  if (answer.isErr()) throw InventoryFetchError(answer.error());
  co_return InventorySnapshot::fromJson(answer.value());
}

namespace inventory_list_detail {

// The list counts the stock of the branch the device works at, as its counter does, unless a branch was
// picked in the filters: another branch's figures beside the counter's "Out of stock" would mislead.
InventoryQuery atDeviceBranch(InventoryQuery query, const std::optional<BranchContext> &branch) {
  if (!nonEmpty(query.branchId) && isRealBranch(branch)) query.branchId = branch->branchId;
  return query;
}

// A serialized product's figure on the list is the device's own count of its units on hand, as on every other
// screen: the server counts its own units, which a pull or a push on its way may not have brought in line yet.
// Products the device does not hold as serialized keep the server's figure.
void countDeviceUnitsOnHand(SqliteDatabase &db, QList<inventory::Product> &products) {
  // The condition on inventory_mode yields a row only for products the device itself holds as
  // serialized. When there is one, its count replaces the server's figure even if it is 0.
  static const QString kOnHand = QStringLiteral("SELECT %1 FROM products p WHERE p.id = ? AND p.inventory_mode = 'serialized'")
                                     .arg(serializedOnHandSql(QStringLiteral("p.id")));
  try {
    for (inventory::Product &product : products) {
      if (product.id.isEmpty()) continue;
      if (const std::optional<SqlRow> row = db.queryOne(kOnHand, product.id)) product.stockOnHand = row->at(0).asInt();
    }
  } catch (const std::exception &) {
    // A database that cannot answer now leaves the server's figures; the next page asks it again.
  }
}

}  // namespace inventory_list_detail

// Builds page one from the device's database, in name order and at most InventoryQuery::kLimit
// rows. Only the search and the branch shape it; the other filters of a query are not passed in.
// The inner query picks the rows, and SQLite's CROSS JOIN keeps that small set as the outer loop,
// so the stock subqueries run for those rows alone.
InventorySnapshot cachedInventoryPage(SqliteDatabase &db, const std::optional<QString> &search,
                                     const std::optional<QString> &branchId) {
  // The page is chosen on the products alone and only its own rows have their stock summed: summed in the
  // selection, the stock was worked out for every match before the sort kept the first page (thousands of
  // matches for a short prefix such as "napa 1").
  static const QString kPage = QStringLiteral(
      "WITH page AS MATERIALIZED (SELECT p.rowid AS rid, p.name AS name FROM products p"
      " WHERE p.status <> 'archived' AND p.is_catalog_ref = 0%1 ORDER BY p.name LIMIT ?)"
      " SELECT p.id, p.name, p.name_bn, p.generic_name, p.strength, p.manufacturer, p.selling_price_minor, p.mrp_minor,"
      " p.ncd_class, p.is_antibiotic, p.rx_required, p.image_url, p.is_recalled, p.supershop_department,"
      " p.supershop_category, p.variant_group_id, p.inventory_mode,"
      " CASE WHEN p.inventory_mode = 'serialized' THEN %2"
      " ELSE (SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b WHERE b.product_id = p.id%3) END AS stock_on_hand,"
      " p.sold_by, p.weight_uom, p.uom"
      " FROM page CROSS JOIN products p ON p.rowid = page.rid ORDER BY page.name");
  // Takes the place of %1 in the inner query, so the search narrows the products before the limit
  // cuts the page; applied later, it would search only the first names of the catalogue.
  static const QString kMatch = QStringLiteral(" AND p.rowid IN (SELECT rowid FROM products_fts WHERE products_fts MATCH ?)");
  // The three texts fill %1, %2 and %3: the search condition, the count for serialized products
  // and the branch condition on batches. Each of the four variants is put together once and
  // reused.
  static const QString kAll = kPage.arg(QString(), serializedOnHandSql(QStringLiteral("p.id")), QString());
  static const QString kMatching = kPage.arg(kMatch, serializedOnHandSql(QStringLiteral("p.id")), QString());
  // At a real branch the list counts what that branch holds (and what belongs to no branch), as its counter does.
  static const QString kBranchUnits = QStringLiteral(
      "(SELECT COUNT(*) FROM product_units su WHERE su.product_id = p.id AND su.status = 'in_stock' AND su.is_draft = 0"
      " AND (su.branch_id = ? OR su.branch_id IS NULL))");
  static const QString kBranchLots = QStringLiteral(" AND (b.branch_id = ? OR b.branch_id IS NULL)");
  static const QString kAllAtBranch = kPage.arg(QString(), kBranchUnits, kBranchLots);
  static const QString kMatchingAtBranch = kPage.arg(kMatch, kBranchUnits, kBranchLots);
  // Decides between the two pairs of statements. Without a scope the stock of all branches is
  // summed and no branch id is bound.
  const StockBranchScope scope = StockBranchScope::forBranchId(branchId);
  // No search, or one from which no match expression can be built, lists the products in name
  // order without narrowing them.
  const std::optional<QString> match = search ? buildFtsMatchExpression(trimText(*search)) : std::nullopt;
  // The values must be added in the order in which the question marks stand in the statement:
  // match text, limit, then the branch id twice, once for the serialized units and once for the
  // batches.
  QList<SqlValue> args;
  if (match) args.append(SqlValue(*match));
  args.append(SqlValue(qint64(InventoryQuery::kLimit)));
  if (scope.isScoped()) args << SqlValue(*scope.branchId()) << SqlValue(*scope.branchId());
  // Must agree with the arguments above: the same two tests, match and scope, decide which values
  // were added and which statement is run.
  const QString &sql = scope.isScoped() ? (match ? kMatchingAtBranch : kAllAtBranch) : (match ? kMatching : kAll);
  const QList<SqlRow> rows = queryWithArgs(db, sql, args);
  InventorySnapshot snapshot;
  QStringList names;
  for (const SqlRow &row : rows) {
    // The numbers below are positions in the SELECT list, so a column added in its middle shifts
    // every later read. Columns that may be null are tested before they are read and fall back to
    // the same empty values as in Product::fromJson.
    inventory::Product p;
    p.id = row.at(0).asText();
    p.name = row.at(1).isNull() ? QString() : row.at(1).asText();
    p.nameBn = ild::trimmedColumn(row.at(2));
    p.genericName = row.at(3).isNull() ? QString() : row.at(3).asText();
    p.strength = row.at(4).isNull() ? QString() : row.at(4).asText();
    p.manufacturer = row.at(5).isNull() ? QString() : row.at(5).asText();
    p.pricePaisa = row.at(6).isNull() ? 0 : row.at(6).asInt();
    p.mrpPaisa = row.at(7).isNull() ? 0 : row.at(7).asInt();
    p.ncdClass = row.at(8).isNull() ? std::nullopt : inventory::ncdClassFromText(row.at(8).asText());
    p.isAntibiotic = !row.at(9).isNull() && row.at(9).asInt() != 0;
    p.rxRequired = !row.at(10).isNull() && row.at(10).asInt() != 0;
    p.imageUrl = row.at(11).isNull() ? std::nullopt : ild::untrimmedImage(row.at(11).asText());
    p.recallFlag = !row.at(12).isNull() && row.at(12).asInt() != 0;
    p.supershopDepartment = ild::trimmedColumn(row.at(13));
    p.supershopCategory = ild::trimmedColumn(row.at(14));
    p.variantGroupId = ild::trimmedColumn(row.at(15));
    p.inventoryMode = ild::trimmedColumn(row.at(16));
    // Read without a null test: the batch sum is coalesced, so a product without batches gives 0.
    p.stockOnHand = row.at(17).asInt();
    p.weighedUnit = weighedUnitFor(row.at(18).asOptionalText(), row.at(19).asOptionalText());
    p.baseUom = ild::trimmedColumn(row.at(20));
    if (!p.manufacturer.isEmpty() && !names.contains(p.manufacturer)) names.append(p.manufacturer);
    snapshot.products.append(std::move(p));
  }
  snapshot.manufacturers = inventory::mergeManufacturers(names);
  // Tells the list controller that these rows came from the device, so it offers no further pages.
  snapshot.isCached = true;
  return snapshot;
}

// Adds a page behind the loaded products without repeating one, since rows can move between pages
// while the user scrolls. [a, b] followed by [b, c, c] gives [a, b, c]; the copy loaded first
// stays, in its place and with its values.
QList<inventory::Product> appendInventoryPage(const QList<inventory::Product> &current,
                                              const QList<inventory::Product> &more) {
  QList<inventory::Product> out = current;
  QSet<QString> seen;
  seen.reserve(current.size() + more.size());
  for (const inventory::Product &product : current) seen.insert(product.id);
  for (const inventory::Product &product : more) {
    // Products without an id cannot be compared, so they are all kept; treated as equal, only the
    // first of them would survive.
    if (product.id.isEmpty()) {
      out.append(product);
    } else if (!seen.contains(product.id)) {
      seen.insert(product.id);
      out.append(product);
    }
  }
  return out;
}

// --- Providers ---------------------------------------------------------------------------------------------

const StateProvider<InventoryQuery> inventoryQueryProvider{QStringLiteral("inventoryQueryProvider"),
                                                           [](Ref &) { return InventoryQuery(); }};

const StateProvider<InventoryFilter> inventoryFilterProvider{QStringLiteral("inventoryFilterProvider"),
                                                             [](Ref &) { return InventoryFilter::all; }};

namespace inventory_list_detail {

// Whether the last first page of the workspace's client came from the device because the server could not be
// reached. While it did, each new search asks the server once: waiting through the client's retries first
// would hold the shop's own list back by half a second a keystroke pause. Made anew with a new client.
struct InventoryReach {
  bool offline = false;
};

const Provider<std::shared_ptr<InventoryReach>> inventoryReachProvider{
    QStringLiteral("inventoryReachProvider"), [](Ref &ref) -> std::shared_ptr<InventoryReach> {
      // Watched only for the dependency, its value is not used: a new client rebuilds this
      // provider, and the new object starts with offline false.
      ref.watch(apiClientProvider);
      return std::make_shared<InventoryReach>();
    }};

}  // namespace inventory_list_detail

const FutureProvider<InventorySnapshot> inventoryProvider{
    QStringLiteral("inventoryProvider"),
    [](Ref ref) -> QCoro::Task<InventorySnapshot> {
      // The client, vertical, query and branch are watched before the first wait, so a change in
      // any of them loads page one again. The reach and the database are only read, and do not
      // cause a reload.
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return InventorySnapshot::demo();
      const ild::VerticalAxes axes = ild::axesOf(ref.watch(businessTypeProvider));
      const InventoryQuery query = ild::atDeviceBranch(ref.watch(inventoryQueryProvider), ref.watch(branchContextProvider));
      const std::shared_ptr<ild::InventoryReach> reach = ref.read(ild::inventoryReachProvider);
      try {
        // Retries are left out while the last attempt ended offline. One success turns them on
        // again for the next load.
        InventorySnapshot page = co_await fetchInventoryPage(api, query, axes.hasStorefrontCategoryAxis, axes.isVirarozi, !reach->offline);
        reach->offline = false;
        // Uses the database only if it is already open; the server's page is not held back for it
        // and otherwise keeps the server's counts.
        if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider))) {
          ild::countDeviceUnitsOnHand(database->connection(), page.products);
        }
        co_return page;
      } catch (const InventoryFetchError &failure) {
        // Only a server that could not be reached leads to the device's list. Other errors, such
        // as a refused request, are thrown on and end up as the list's error message instead of
        // being hidden behind local rows.
        if (!isOfflineError(failure.error())) throw;
        reach->offline = true;
      }
      // A database that cannot be opened fails the page: showing demo products to a signed-in shop would
      // look like its own stock.
      const std::shared_ptr<AppDatabase> database = co_await readFuture(ref, appDatabaseProvider);
      // The query already carries the device's branch from atDeviceBranch, so the stock counted
      // here follows the same branch as the server's page would.
      co_return cachedInventoryPage(database->connection(), query.q, query.branchId);
    },
    Lifetime::autoDispose};

// --- Paged list --------------------------------------------------------------------------------------------

InventoryListController::InventoryListController(Ref ref) : StateNotifier(InventoryListState()), ref_(std::move(ref)) {
  // The controller does not fetch page one itself. It follows inventoryProvider, so a changed
  // query or workspace reaches the list through onFirstPage.
  ref_.listen(
      inventoryProvider,
      [this](const std::optional<AsyncValue<InventorySnapshot>> &, const AsyncValue<InventorySnapshot> &next) {
        onFirstPage(next);
      },
      true);
}

void InventoryListController::onFirstPage(const AsyncValue<InventorySnapshot> &value) {
  if (!mounted()) return;
  // Built from the current state, so the products already loaded stay in place while the new page
  // is on its way; only the flags and the old error change.
  if (value.isLoading()) {
    InventoryListState next = state();
    next.isLoading = true;
    next.isLoadingMore = false;
    next.error.reset();
    setState(std::move(next));
    return;
  }
  // The products stay here as well, now with a message beside them. hasLoaded is left as it was,
  // so loadMore still does nothing if no first page has ever arrived.
  if (value.hasError()) {
    InventoryListState next = state();
    next.isLoading = false;
    next.isLoadingMore = false;
    next.error = ild::messageOf(value.error());
    setState(std::move(next));
    return;
  }
  const InventorySnapshot &page = value.value();
  // Makes out of date any next page still being fetched: loadMore compares this number after its
  // wait and drops its answer.
  ++generation_;
  // Starts from an empty state, not from the current one, so products, cursor and error of the
  // previous query cannot leak into the new list.
  InventoryListState next;
  next.products = page.products;
  next.manufacturers = page.manufacturers;
  next.isMock = page.isMock;
  next.isCached = page.isCached;
  next.total = page.total;
  next.hasLoaded = true;
  next.isLoading = false;
  next.isLoadingMore = false;
  // The cursor and hasMore are taken over only from a server page; a device or demo page has no
  // next page to ask for.
  if (!page.isCached && !page.isMock) {
    next.nextCursor = page.nextCursor;
    next.hasMore = page.hasMore;
  }
  setState(std::move(next));
}

// Fetches the next server page and appends it. It does nothing before the first page, while either
// kind of load runs, at the end of the list, or on a device or demo page, so the screen may call
// it on every scroll.
QCoro::Task<void> InventoryListController::loadMore() {
  const auto alive = keepAlive();
  // This refers to the live state, so it is used only before the first setState; after that the
  // code takes fresh copies.
  const InventoryListState &now = state();
  if (!now.hasLoaded || now.isLoading || now.isLoadingMore || !now.hasMore || now.isCached || now.isMock) co_return;
  const std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
  if (!api) co_return;
  const std::optional<InventoryQuery> query =
      nextInventoryQuery(ref_.read(inventoryQueryProvider), now.hasMore, now.nextCursor);
  if (!query) {
    InventoryListState next = state();
    next.hasMore = false;
    setState(std::move(next));
    co_return;
  }
  const ild::VerticalAxes axes = ild::axesOf(ref_.read(businessTypeProvider));
  // Remembered before the wait, to be compared with generation_ when the answer is there.
  const qint64 generation = generation_;
  InventoryListState loading = state();
  // Published before the request goes out, so a second scroll event meanwhile is stopped by the
  // test at the top.
  loading.isLoadingMore = true;
  loading.error.reset();
  setState(std::move(loading));

  // The outcome is only collected inside the try block. The state is changed further down, after
  // the check that the answer is still wanted.
  std::optional<InventorySnapshot> page;
  std::optional<QString> failure;
  try {
    page = co_await fetchInventoryPage(api, ild::atDeviceBranch(*query, ref_.read(branchContextProvider)),
                                       axes.hasStorefrontCategoryAxis, axes.isVirarozi);
  } catch (const InventoryFetchError &error) {
    failure = error.error().message();
  }
  if (!mounted() || generation_ != generation) co_return;  // page one was loaded again meanwhile
  // Copied again instead of reusing the copy made before the wait, because the state may have
  // changed in between.
  InventoryListState next = state();
  next.isLoadingMore = false;
  if (failure) {
    // The products stay and so does hasMore: the next scroll tries again.
    next.error = failure;
  } else {
    // Done before appending, so only the rows of the new page are looked up in the database, not
    // the whole list again.
    if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref_.read(appDatabaseProvider))) {
      ild::countDeviceUnitsOnHand(database->connection(), page->products);
    }
    // The cursor and hasMore come from the new page even if all its products were already in the
    // list, so paging still moves on.
    next.products = appendInventoryPage(next.products, page->products);
    next.nextCursor = page->nextCursor;
    next.hasMore = page->hasMore;
  }
  setState(std::move(next));
}

const StateNotifierProvider<InventoryListController> inventoryListControllerProvider{
    QStringLiteral("inventoryListControllerProvider"),
    [](Ref &ref) { return std::make_shared<InventoryListController>(ref); }, Lifetime::autoDispose};

}  // namespace tavro
