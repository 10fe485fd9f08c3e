// The catalog mirror's reading of one server item: the typed field readers, the row each table's statement
// takes, and the coercions the offline product rows share. Calls into no other file of the mirror.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tavrolinde_mobile/src/db/catalog_mirror_p.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>

#include <cmath>

namespace tavro {

namespace catalog_mirror_detail {

const Json *fieldOf(const Json &item, const char *key) { return findField(item, key); }

bool isAbsentOrNull(const Json *value) { return !value || value->is_null(); }

// Text or null; any other JSON type makes the item malformed.
std::optional<QString> textOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_string()) throw MalformedCatalogItem{};
  return qStringFromUtf8(value->get_ref<const std::string &>());
}

// Blank text counts as no text, so "" and "  " are stored as null just like an absent key. A value
// of another type still throws, because the read goes through textOf.
std::optional<QString> trimmedTextOf(const Json &item, const char *key) {
  const std::optional<QString> text = textOf(item, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Refuses nothing: true, a non-zero number such as 0.5, and the exact texts "true" and "1" count
// as set. "TRUE", " 1", null, arrays and objects count as not set, as does a number that readReal
// cannot give.
bool flagValue(const Json *value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return readReal(*value).value_or(0.0) != 0.0;
  if (value->is_string()) {
    const std::string &text = value->get_ref<const std::string &>();
    return text == "true" || text == "1";
  }
  return false;
}

qint64 flagOf(const Json &item, const char *key) { return flagValue(fieldOf(item, key)) ? 1 : 0; }

qint64 flagDefaultOnOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  // Only an absent key means on. An explicit null goes on to flagValue and gives 0, so this test
  // must not become isAbsentOrNull.
  if (!value) return 1;
  return flagValue(value) ? 1 : 0;
}

std::optional<qint64> nullableBoolIntOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  // Arrays and objects stay null here, where flagValue alone would turn them into 0. Any text
  // counts as an answer, though, so "no" gives 0 and not null.
  if (!value->is_boolean() && !value->is_number() && !value->is_string()) return std::nullopt;
  return flagValue(value) ? 1 : 0;
}

// A number truncated to an integer, or null; any other type makes the item malformed.
std::optional<qint64> truncatedNumberOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_number()) throw MalformedCatalogItem{};
  const std::optional<qint64> whole = readWholeNumber(*value);
  if (!whole) throw MalformedCatalogItem{};
  return whole;
}

std::optional<qint64> catalogIntOf(const Json &item, const char *key) { return readCatalogInt(fieldOf(item, key)); }

// A lot of a trillion base units (thousandths of a kilogram included): the lots of one product cannot add up
// past 64 bits.
constexpr qint64 kMaxCatalogQuantity = 1'000'000'000'000;

// catalogIntOf, with a number that does not fit 64 bits, or whose size passes `bound`, refusing the item.
std::optional<qint64> boundedIntOf(const Json &item, const char *key, qint64 bound) {
  const Json *value = fieldOf(item, key);
  const std::optional<qint64> whole = readCatalogInt(value);
  // A null from readCatalogInt has more than one cause, and this test separates them. A JSON
  // number without a usable whole value refuses the item, while unreadable text such as "abc" is
  // passed on as null and lets the caller use its fallback.
  if (!whole && value && value->is_number()) throw OutOfRangeCatalogItem{key};
  // The bound itself is allowed on both sides: with kMaxCatalogQuantity, 1000000000000 and
  // -1000000000000 pass and 1000000000001 throws. Numbers that arrived as text are held to the
  // same range.
  if (whole && (*whole > bound || *whole < -bound)) throw OutOfRangeCatalogItem{key};
  return whole;
}
std::optional<qint64> moneyOf(const Json &item, const char *key) { return boundedIntOf(item, key, kTakaAmountCapPaisa); }

// Epoch seconds (a number) as ISO text; non-empty text unchanged; anything else null.
std::optional<QString> unitTimestampOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (value->is_string()) {
    QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    if (text.isEmpty()) return std::nullopt;
    return text;
  }
  if (value->is_number()) {
    const std::optional<double> seconds = readReal(*value);
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    // Seconds become whole milliseconds, with the rest cut towards zero: 1700000000.5 gives
    // 1700000000500.
    const double millis = std::trunc(*seconds * 1000.0);
    // Values up to 9.0e15 are below 2^53, about 9.007e15, so the double holds them exactly and the
    // cast to qint64 is well defined. The test also catches a finite number of seconds that became
    // infinite when multiplied.
    if (std::fabs(millis) > 9.0e15) return std::nullopt;
    const QString iso = isoUtcTimestamp(QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC));
    if (iso.isEmpty()) return std::nullopt;
    return iso;
  }
  return std::nullopt;
}

// The text of a key compared with a fixed word; text or null, else the item is malformed.
bool textIs(const Json &item, const char *key, const char *word) {
  const std::optional<QString> text = textOf(item, key);
  return text && *text == QLatin1String(word);
}

// "sold_by" and "catalog_source" may hold any type; only the expected words count.
bool anyIsWord(const Json &item, const char *key, const char *word) {
  const Json *value = fieldOf(item, key);
  return value && value->is_string() && value->get_ref<const std::string &>() == word;
}

// A required text: present, text, non-empty.
std::optional<QString> requiredIdOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (!value || !value->is_string()) return std::nullopt;
  QString text = qStringFromUtf8(value->get_ref<const std::string &>());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The product's name: "name", else "brand_name" when "name" is null or absent. Empty when missing or not text.
QString productNameOf(const Json &item) {
  const Json *name = fieldOf(item, "name");
  // Only null or absent leads to brand_name. A "name" that is empty or a number is still the
  // chosen one and gives an empty result, even if brand_name holds text.
  const Json *chosen = isAbsentOrNull(name) ? fieldOf(item, "brand_name") : name;
  if (!chosen || !chosen->is_string()) return {};
  return qStringFromUtf8(chosen->get_ref<const std::string &>());
}

qint64 serverChangeSecondOf(const Json &item) { return readCatalogInt(fieldOf(item, "updated_at")).value_or(0); }

// ---- products ----

std::array<SqlValue, 45> productRowOf(const Json &item, const QString &id, const QString &name, const QString &now) {
  const std::optional<QString> sku = textOf(item, "sku");
  // The argument of value_or is evaluated before the call, so "mrp_paisa" is read even when
  // "mrp_minor" has a value, and an out-of-range amount there refuses the item. The selling price
  // below reads its second key only when the first gave null. A zero counts as a value and stops
  // the fallback.
  const qint64 mrp = moneyOf(item, "mrp_minor").value_or(moneyOf(item, "mrp_paisa").value_or(0));
  std::optional<qint64> selling = moneyOf(item, "selling_price_minor");
  if (!selling) selling = moneyOf(item, "price_paisa");
  std::optional<QString> uom = textOf(item, "base_uom");
  if (!uom) uom = textOf(item, "uom");
  std::optional<QString> barcode = textOf(item, "barcode");
  if (barcode) barcode = normalizeBarcode(*barcode);
  // The per-unit and compare-at prices are read without a bound: a number that does not fit 64
  // bits becomes null here, where moneyOf would refuse the item.
  std::optional<qint64> pricePerUom = catalogIntOf(item, "price_per_uom_minor");
  if (!pricePerUom) pricePerUom = catalogIntOf(item, "price_per_uom_paisa");
  std::optional<qint64> compareAt = catalogIntOf(item, "compare_at_price_minor");
  if (!compareAt) compareAt = catalogIntOf(item, "compare_at_price_paisa");

  // A missing, mistyped or unknown "sold_by" leaves "each", which keeps the product out of
  // findWeightProductByPlu, since that selects only 'weight' and 'volume'. Both tests look at one
  // value, so at most one can match.
  QString soldBy = QStringLiteral("each");
  if (anyIsWord(item, "sold_by", "weight")) soldBy = QStringLiteral("weight");
  if (anyIsWord(item, "sold_by", "volume")) soldBy = QStringLiteral("volume");
  std::optional<QString> catalogSource;
  if (anyIsWord(item, "catalog_source", "surgical")) catalogSource = QStringLiteral("surgical");
  if (anyIsWord(item, "catalog_source", "supershop")) catalogSource = QStringLiteral("supershop");

  // The values are positional and have to stay in the order of the statement's parameters. The
  // array size catches one entry too many at compile time, but not two entries that trade places.
  // Fallbacks chain: an item with "mrp_minor" 12000 and no sku, selling price, pack size or unit
  // gets its id as sku, 12000 as selling price, 1 and "unit".
  return {
      SqlValue(id),
      SqlValue(sku.value_or(id)),
      SqlValue(name),
      SqlValue(textOf(item, "name_bn")),
      SqlValue(textOf(item, "generic_name")),
      SqlValue(textOf(item, "strength")),
      SqlValue(textOf(item, "form")),
      SqlValue(textOf(item, "manufacturer")),
      SqlValue(mrp),
      SqlValue(selling.value_or(mrp)),
      SqlValue(catalogIntOf(item, "pack_size").value_or(1)),
      SqlValue(uom.value_or(QStringLiteral("unit"))),
      SqlValue(trimmedTextOf(item, "uom_hierarchy_json")),
      SqlValue(textOf(item, "ncd_class")),
      SqlValue(flagOf(item, "is_antibiotic")),
      SqlValue(flagOf(item, "rx_required")),
      SqlValue(textOf(item, "min_license_grade")),
      SqlValue(textOf(item, "image_url")),
      SqlValue(encodeCatalogImageUrls(fieldOf(item, "image_urls"))),
      SqlValue(now),
      SqlValue(flagOf(item, "recall_flag")),
      SqlValue(trimmedTextOf(item, "storage_location")),
      SqlValue(barcode),
      SqlValue(nullableBoolIntOf(item, "allow_loose_sale")),
      SqlValue(flagDefaultOnOf(item, "is_local")),
      SqlValue(textIs(item, "mrp_source", "catalog") ? "catalog" : "tenant"),
      SqlValue(truncatedNumberOf(item, "warranty_days")),
      SqlValue(flagDefaultOnOf(item, "listed")),
      SqlValue(textIs(item, "status", "archived") ? "archived" : "active"),
      SqlValue(soldBy),
      SqlValue(pricePerUom),
      SqlValue(textOf(item, "weight_uom")),
      SqlValue(catalogSource),
      SqlValue(trimmedTextOf(item, "catalog_product_id")),
      SqlValue(trimmedTextOf(item, "brand")),
      SqlValue(trimmedTextOf(item, "therapeutic_class")),
      SqlValue(compareAt),
      SqlValue(trimmedTextOf(item, "variant_group_id")),
      SqlValue(trimmedTextOf(item, "variant_label")),
      SqlValue(textIs(item, "inventory_mode", "serialized") ? "serialized" : "pooled"),
      SqlValue(textIs(item, "listing_class", "used") ? "used" : "new"),
      SqlValue(trimmedTextOf(item, "supershop_department")),
      SqlValue(trimmedTextOf(item, "supershop_category")),
      SqlValue(flagDefaultOnOf(item, "stock_tracked")),
      SqlValue(truncatedNumberOf(item, "service_vat_rate_bps")),
  };
}

// ---- batches ----

std::array<SqlValue, 13> batchRowOf(const Json &item, const QString &id, const QString &productId,
                                    const QString &batchNo, const QString &expiry, const QString &now) {
  std::optional<qint64> cost = moneyOf(item, "cost_minor");
  if (!cost) cost = moneyOf(item, "cost_paisa");
  std::optional<QString> branchId;
  // Read by hand instead of through trimmedTextOf, so a branch_id of another type gives null
  // rather than a refused item. unitRowOf is stricter with the same key.
  if (const Json *branch = fieldOf(item, "branch_id"); branch && branch->is_string()) {
    QString trimmed = trimText(qStringFromUtf8(branch->get_ref<const std::string &>()));
    if (!trimmed.isEmpty()) branchId = trimmed;
  }
  // The quantity bound matters to alternativesFor, which adds up lots in SQL: nine million lots at
  // the limit make 9.0e18, still under the 64-bit maximum of about 9.22e18. Like the product row,
  // this one is positional.
  return {
      SqlValue(id),
      SqlValue(productId),
      SqlValue(batchNo),
      SqlValue(expiry),
      SqlValue(boundedIntOf(item, "stock_qty", kMaxCatalogQuantity).value_or(0)),
      SqlValue(cost.value_or(0)),
      SqlValue(flagOf(item, "is_recalled")),
      SqlValue(flagOf(item, "is_sample")),
      SqlValue(flagOf(item, "is_cold_chain_broken")),
      SqlValue(flagOf(item, "is_no_expiry")),
      SqlValue(branchId),
      SqlValue(unitTimestampOf(item, "received_at")),
      SqlValue(now),
  };
}

// ---- product units ----

qint64 strictTrueOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  // Only a JSON true counts. 1 and "true", which flagOf accepts, give 0 here.
  return value && value->is_boolean() && value->get<bool>() ? 1 : 0;
}

std::array<SqlValue, 25> unitRowOf(const Json &item, const QString &workspaceId, const QString &id,
                                   const QString &productId, const QString &now, const QString *heldSince) {
  std::optional<qint64> selling = catalogIntOf(item, "selling_price_minor");
  if (!selling) selling = catalogIntOf(item, "selling_price_paisa");
  QString status = textOf(item, "status").value_or(QStringLiteral("in_stock"));
  std::optional<QString> soldAt = unitTimestampOf(item, "sold_at");
  // A non-null heldSince overrides the server's status: the unit is written as sold even if the
  // item says "in_stock". The server's own sold_at is kept when there is one; otherwise heldSince
  // supplies it, and an empty heldSince leaves the time null. With a null pointer the item's
  // values stand, and a missing status means "in_stock".
  if (heldSince) {
    status = QStringLiteral("sold");
    if (!soldAt && !heldSince->isEmpty()) soldAt = *heldSince;
  }
  return {
      SqlValue(workspaceId),
      SqlValue(id),
      SqlValue(productId),
      SqlValue(status),
      SqlValue(textOf(item, "serial_no")),
      SqlValue(textOf(item, "imei")),
      SqlValue(selling),
      SqlValue(catalogIntOf(item, "cost_minor")),
      SqlValue(textOf(item, "condition_grade")),
      SqlValue(catalogIntOf(item, "battery_health_pct")),
      SqlValue(textOf(item, "color")),
      SqlValue(textOf(item, "storage")),
      SqlValue(trimmedTextOf(item, "attrs_json")),
      SqlValue(trimmedTextOf(item, "cosmetic_notes")),
      SqlValue(trimmedTextOf(item, "variant_label")),
      SqlValue(trimmedTextOf(item, "photos_r2_keys_json")),
      SqlValue(strictTrueOf(item, "is_used")),
      SqlValue(strictTrueOf(item, "is_draft")),
      SqlValue(catalogIntOf(item, "warranty_days")),
      SqlValue(trimmedTextOf(item, "image_url")),
      SqlValue(trimmedTextOf(item, "branch_id")),
      SqlValue(unitTimestampOf(item, "received_at")),
      SqlValue(soldAt),
      SqlValue(now),
      SqlValue(textOf(item, "imei2")),
  };
}

}  // namespace catalog_mirror_detail

// --- Coercions ---

std::optional<qint64> readCatalogInt(const Json *value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) return readWholeNumber(*value);
  if (value->is_string()) {
    const QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    bool ok = false;
    // The whole text must be a base 10 integer in the 64-bit range. "250" gives 250, while "12.5",
    // "12abc" and "9223372036854775808" give null. boundedIntOf therefore sees oversized text as
    // unreadable and does not refuse it.
    const qint64 parsed = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return parsed;
  }
  return std::nullopt;
}

std::optional<QString> readCatalogIsoDate(const Json *value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) {
    const QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    if (text.isEmpty()) return std::nullopt;
    // Text without a 'T' is taken to be a plain day already and is returned unchecked. Only text
    // with a time part is parsed and turned into a day key.
    if (!text.contains(QLatin1Char('T'))) return text;
    const std::optional<QDateTime> instant = parseDateTimeText(text);
    if (!instant || !instant->isValid()) return std::nullopt;
    return dhakaExpiryDayKey(*instant);
  }
  if (value->is_number()) {
    const std::optional<double> seconds = readReal(*value);
    // Zero and negative seconds mean no date here, though unitTimestampOf accepts them. The upper
    // limit of 9.0e12 seconds is 9.0e15 milliseconds after the multiplication, which keeps the
    // cast to qint64 in range.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 9.0e12) return std::nullopt;
    return dhakaExpiryDayKey(QDateTime::fromMSecsSinceEpoch(qint64(std::trunc(*seconds * 1000.0)), Qt::UTC));
  }
  return std::nullopt;
}

std::optional<QString> encodeCatalogImageUrls(const Json *value) {
  if (!value || !value->is_array()) return std::nullopt;
  // Both element shapes are flattened to plain strings in their given order, and what has no
  // usable url is dropped: ["a", "", {"url": "b"}, 5] becomes ["a","b"]. Duplicates stay.
  Json urls = Json::array();
  for (const Json &element : *value) {
    if (element.is_string() && !element.get_ref<const std::string &>().empty()) {
      urls.push_back(element);
    } else if (element.is_object()) {
      const Json *url = findField(element, "url");
      if (url && url->is_string() && !url->get_ref<const std::string &>().empty()) urls.push_back(*url);
    }
  }
  // Null rather than "[]", so an encoded value always holds at least one url.
  if (urls.empty()) return std::nullopt;
  return dumpJson(urls);
}

}  // namespace tavro
