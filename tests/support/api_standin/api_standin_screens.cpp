// What the built screens read from the stand-in beyond the sale's road: the product list in the server's
// product shape, the role permissions of the demo users, and the lists and pages of the inventory,
// receiving and back-office screens, each in the shape its client reads.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace tavro::test {

namespace api_standin_screens_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// A page built for its answer goes into the envelope as it is, not copied: a catalogue page holds a hundred
// whole products.
LoopbackHttpResponse okData(Json &&data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", std::move(data)}});
}

// The text of a copy of `stored` with `fields` set on it, appended to `out` without making the copy: the
// stored object's own text with the fields after its keys, as the copy would print them. False, with
// nothing appended, for what only the copy prints right (not an object, no keys, or a key of `fields`
// already there, which the copy would set in its place).
bool appendWithFields(std::string &out, const Json &stored, std::initializer_list<std::pair<const char *, Json>> fields) {
  if (!stored.is_object() || stored.empty()) return false;
  for (const auto &[key, value] : fields) {
    if (stored.contains(key)) return false;
  }
  out += stored.dump();
  out.pop_back();  // the closing brace: the fields go before it
  for (const auto &[key, value] : fields) {
    out += ',';
    out += Json(key).dump();
    out += ':';
    out += value.dump();
  }
  out += '}';
  return true;
}

// The envelope of a list page written as text: `items` the items' texts joined by commas, `after` the
// page's other fields, printed after "items" as the page object would print them.
LoopbackHttpResponse okItemsText(const std::string &items, const Json &after) {
  std::string body = R"({"ok":true,"data":{"items":[)";
  body += items;
  body += ']';
  const std::string rest = after.dump();  // "{...}", or "{}" with no fields
  if (rest.size() > 2) {
    body += ',';
    body.append(rest, 1, std::string::npos);
  } else {
    body += '}';
  }
  body += '}';
  return LoopbackHttpResponse::json(200, QByteArray::fromStdString(body));
}

std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 integerOf(const Json &object, const char *key, qint64 fallback = 0) {
  if (!object.is_object()) return fallback;
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : fallback;
}

bool flagOf(const Json &object, const char *key) {
  if (!object.is_object()) return false;
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

bool queryFlag(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QLatin1String(key)) == QLatin1String("true");
}

QString queryText(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
}

int queryInt(const LoopbackHttpRequest &request, const char *key, int fallback) {
  bool ok = false;
  const int value = request.query.queryItemValue(QLatin1String(key)).toInt(&ok);
  return ok ? value : fallback;
}

// The permissions of the system roles, by base role: the owner and admins hold every key; the others what
// their work needs, leaving out every key whose role floor excludes them (inventory.manage's floor covers
// only bulk price editing, so a pharmacist and a supervisor keep the rest of it).
const std::map<std::string, std::vector<std::string>> &systemRoles() {
  static const std::map<std::string, std::vector<std::string>> roles = [] {
    std::vector<std::string> every;
    for (const PermissionLabelRow &row : kPermissionLabels) every.emplace_back(row.key);
    std::map<std::string, std::vector<std::string>> byRole;
    byRole["owner"] = every;
    byRole["admin"] = every;
    byRole["regional_manager"] = {"pos.operate",      "sales.view",      "sales.void",        "inventory.view",
                                  "inventory.manage", "purchasing.view", "purchasing.manage", "purchasing.approve",
                                  "customers.view",   "customers.manage", "prescriptions.view", "imei.check",
                                  "reports.view",     "staff.view",      "devices.manage"};
    byRole["pharmacist"] = {"pos.operate",      "sales.view",      "sales.void",        "sales.refund",
                            "inventory.view",   "inventory.manage", "purchasing.view",  "purchasing.manage",
                            "customers.view",   "customers.manage", "prescriptions.view", "prescriptions.manage",
                            "compliance.view",  "reports.view"};
    byRole["supervisor"] = {"pos.operate",     "sales.view",       "sales.void",      "sales.refund",
                            "inventory.view",  "inventory.manage", "purchasing.view", "purchasing.manage",
                            "customers.view",  "customers.manage", "prescriptions.view", "imei.check",
                            "reports.view",    "staff.view"};
    // A shop's manager (the demo pharmacy's second person for drops and approvals) does a supervisor's work
    // and approves the orders others submit, as a regional manager does.
    byRole["manager"] = byRole["supervisor"];
    byRole["manager"].push_back("purchasing.approve");
    // The counter, the day's sales and the customers it serves; refunds and stock changes need a supervisor.
    byRole["cashier"] = {"pos.operate",        "sales.view", "inventory.view", "customers.view", "customers.manage",
                         "prescriptions.view", "imei.check"};
    byRole["viewer"] = {"sales.view", "inventory.view", "customers.view", "reports.view"};
    return byRole;
  }();
  return roles;
}

}  // namespace api_standin_screens_detail

qint64 ApiStandin::lowStockLevel(const Json &product) {
  const auto text = [&](const char *key) {
    const auto found = product.find(key);
    return found != product.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  const auto level = product.find("reorder_level");
  const qint64 kept = level != product.end() && level->is_number() && level->get<double>() > 0 ? level->get<qint64>() : 10;
  const QString soldBy = text("sold_by"), unit = text("weight_uom").trimmed();
  const bool thousandths = (soldBy == u"weight" || soldBy == u"volume") && unit != u"g" && unit != u"ml";
  return thousandths ? kept * 1000 : kept;
}

ApiStandin::Json ApiStandin::rolePermissions(const std::string &role) {
  const auto &roles = api_standin_screens_detail::systemRoles();
  Json keys = Json::array();
  if (const auto found = roles.find(role); found != roles.end()) {
    for (const std::string &key : found->second) keys.push_back(key);
  }
  return keys;
}

void ApiStandin::noteUnanswered(const LoopbackHttpRequest &request) {
  const QString line = request.method + QLatin1Char(' ') + request.decodedPath();
  unanswered_.append(line);
  if (unknownRouteFails_ && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
    ADD_FAILURE() << "the API stand-in has no route for " << line.toStdString()
                  << ": teach it the path as the server answers it";
  }
  QFile log(QDir(stateDir_).filePath(QStringLiteral("unanswered.log")));
  if (log.open(QIODevice::WriteOnly | QIODevice::Append)) log.write(line.toUtf8() + '\n');
}

std::vector<ApiStandin::Json> &ApiStandin::productsOf(const QString &slug) {
  return slug == loadedCatalog_ ? catalog_.products : catalogs_[slug].products;
}

std::vector<ApiStandin::Json> &ApiStandin::unitsOf(const QString &slug) {
  return slug == loadedCatalog_ ? catalog_.units : catalogs_[slug].units;
}

namespace api_standin_screens_detail {

// Where each product's rows sit in a list of batches or units, so that a page of products reads its own rows
// instead of walking the whole list (the bulk workspace has 100,000 of each, and a pull asks for a thousand
// pages). Kept while the list keeps its storage, its length and its last row (a row taken out and another
// added moves the last one); a position that no longer names its product has the positions found again.
struct RowPositions {
  const ApiStandin::Json *data = nullptr;
  std::size_t size = 0;
  std::string lastId;
  std::unordered_map<std::string, std::vector<std::size_t>> of;
};

const std::vector<std::size_t> &rowPositionsOf(const std::vector<ApiStandin::Json> &rows, const std::string &product) {
  static std::unordered_map<const void *, RowPositions> kept;
  RowPositions &positions = kept[&rows];
  const auto build = [&] {
    positions.of.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) positions.of[textOf(rows[i], "product_id")].push_back(i);
    positions.data = rows.data();
    positions.size = rows.size();
    positions.lastId = rows.empty() ? std::string() : textOf(rows.back(), "id");
  };
  if (positions.data != rows.data() || positions.size != rows.size() ||
      (!rows.empty() && textOf(rows.back(), "id") != positions.lastId)) {
    build();
  }
  static const std::vector<std::size_t> none;
  auto found = positions.of.find(product);
  if (found == positions.of.end()) return none;
  for (const std::size_t at : found->second) {
    if (textOf(rows[at], "product_id") == product) continue;
    build();
    found = positions.of.find(product);
    return found == positions.of.end() ? none : found->second;
  }
  return found->second;
}

}  // namespace api_standin_screens_detail

std::unordered_map<std::string, qint64> ApiStandin::onHandOf(const QString &slug, const std::vector<const Json *> &products,
                                                            const QString &branchId) {
  using namespace api_standin_screens_detail;
  std::unordered_map<std::string, qint64> onHand;
  const std::string branch = branchId.toStdString();
  const auto atBranch = [&](const Json &row) {
    return branchId.isEmpty() || !row.contains("branch_id") || textOf(row, "branch_id") == branch;
  };
  const std::vector<Json> &units = unitsOf(slug);
  const std::vector<Json> &batches = batchesOf(slug);
  for (const Json *product : products) {
    const std::string id = textOf(*product, "id");
    qint64 &count = onHand[id];
    count = 0;
    if (textOf(*product, "inventory_mode") == "serialized") {
      for (const std::size_t at : rowPositionsOf(units, id)) {
        const Json &unit = units[at];
        // A unit held back as a draft (received, not released) is not on hand: it cannot be sold.
        if (textOf(unit, "status") == "in_stock" && !flagOf(unit, "is_draft") && atBranch(unit)) ++count;
      }
    } else {
      for (const std::size_t at : rowPositionsOf(batches, id)) {
        const Json &batch = batches[at];
        if (atBranch(batch)) count += integerOf(batch, "stock_qty");
      }
    }
  }
  return onHand;
}

ApiStandin::Json ApiStandin::productItem(const Json &stored, qint64 onHand) {
  using namespace api_standin_screens_detail;
  // The catalogue pull reads "name", "selling_price_minor" and "mrp_minor"; the product lists read the
  // brand name, the price and MRP in paisa and the stock on hand: the server sends both.
  Json item = stored;
  item["brand_name"] = stored.value("name", Json());
  item["price_paisa"] = integerOf(stored, "selling_price_minor", integerOf(stored, "mrp_minor"));
  item["mrp_paisa"] = integerOf(stored, "mrp_minor");
  item["stock_on_hand"] = onHand;
  if (!item.contains("listed")) item["listed"] = true;
  return item;
}

ApiStandin::Json ApiStandin::productItem(const QString &slug, const Json &stored, const QString &branchId) {
  using namespace api_standin_screens_detail;
  return productItem(stored, onHandOf(slug, {&stored}, branchId)[textOf(stored, "id")]);
}

// Filters: "q" (a part of the name, generic name, SKU or barcode, any letter case), "status" ("active" by
// default, "archived", "all"), "in_stock", "low_stock" (at or below the reorder level, else 10),
// "manufacturer", "rx_required", "is_antibiotic", "hidden_online", "variant_group_id" and "branch_id" (whose
// stock counts); paged by "page" and "limit", with "total" and "has_more".
LoopbackHttpResponse ApiStandin::productList(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_screens_detail;
  const std::vector<Json> &stored = productsOf(caller.slug);
  const QString q = queryText(request, "q").toLower();
  const QString status = queryText(request, "status");
  const QString maker = queryText(request, "manufacturer").toLower();
  const QString branchId = queryText(request, "branch_id");
  const bool inStock = queryFlag(request, "in_stock"), lowStock = queryFlag(request, "low_stock");
  const bool rx = queryFlag(request, "rx_required"), antibiotic = queryFlag(request, "is_antibiotic");
  const bool hiddenOnline = queryFlag(request, "hidden_online");
  // A fetch by id (the invoice scan binds the product its form just made): "ids" holds them, comma-separated.
  const QStringList ids = queryText(request, "ids").split(QLatin1Char(','), Qt::SkipEmptyParts);
  // The variants of one model, as the variant group's page asks for them.
  const std::string variantGroup = queryText(request, "variant_group_id").toStdString();
  const int limit = std::clamp(queryInt(request, "limit", 50), 1, 500);
  const int page = std::max(1, queryInt(request, "page", 1));
  const std::size_t start = std::size_t(page - 1) * std::size_t(limit);
  const bool stockFilter = inStock || lowStock;

  std::size_t total = 0;
  Json items = Json::array();
  const auto take = [&](const Json &product, std::optional<Json> item) {
    if (total >= start && total < start + std::size_t(limit)) {
      items.push_back(item ? std::move(*item) : productItem(caller.slug, product, branchId));
    }
    ++total;
  };
  if (status == QLatin1String("all") && q.isEmpty() && ids.isEmpty() && maker.isEmpty() && !stockFilter && !rx && !antibiotic &&
      !hiddenOnline && variantGroup.empty()) {
    // The catalogue pull: every product in server order (100,000 of them in the bulk workspace), written
    // as text: each product is printed once, not copied to be printed.
    total = stored.size();
    std::vector<const Json *> onPage;
    for (std::size_t i = start; i < stored.size() && i < start + std::size_t(limit); ++i) onPage.push_back(&stored[i]);
    std::unordered_map<std::string, qint64> onHand = onHandOf(caller.slug, onPage, branchId);
    std::string text;
    for (const Json *product : onPage) {
      if (!text.empty()) text += ',';
      const qint64 held = onHand[textOf(*product, "id")];
      const bool printed = appendWithFields(
          text, *product,
          {{"brand_name", product->value("name", Json())},
           {"price_paisa", integerOf(*product, "selling_price_minor", integerOf(*product, "mrp_minor"))},
           {"mrp_paisa", integerOf(*product, "mrp_minor")},
           {"stock_on_hand", held},
           {"listed", true}});
      if (!printed) text += productItem(*product, held).dump();
    }
    return okItemsText(text, Json{{"page", page},
                                  {"limit", limit},
                                  {"total", total},
                                  {"has_more", start + std::size_t(limit) < total}});
  } else {
    for (const Json &product : stored) {
      const bool archived = textOf(product, "status") == "archived";
      if (status != QLatin1String("all") && archived != (status == QLatin1String("archived"))) continue;
      if (!ids.isEmpty() && !ids.contains(QString::fromStdString(textOf(product, "id")))) continue;
      if (!variantGroup.empty() && textOf(product, "variant_group_id") != variantGroup) continue;
      if (!q.isEmpty()) {
        bool hit = false;
        for (const char *key : {"name", "generic_name", "sku", "barcode"}) {
          hit = hit || QString::fromStdString(textOf(product, key)).toLower().contains(q);
        }
        if (!hit) continue;
      }
      if (!maker.isEmpty() && QString::fromStdString(textOf(product, "manufacturer")).toLower() != maker) continue;
      if ((rx && !flagOf(product, "rx_required")) || (antibiotic && !flagOf(product, "is_antibiotic"))) continue;
      if (hiddenOnline && !flagOf(product, "hidden_online")) continue;
      std::optional<Json> item;
      if (stockFilter) {
        item = productItem(caller.slug, product, branchId);
        const qint64 onHand = integerOf(*item, "stock_on_hand");
        if (inStock && onHand <= 0) continue;
        if (lowStock && onHand > lowStockLevel(product)) continue;
      }
      take(product, std::move(item));
    }
  }
  return okData(Json{{"items", std::move(items)},
                     {"page", page},
                     {"limit", limit},
                     {"total", total},
                     {"has_more", start + std::size_t(limit) < total}});
}

namespace api_standin_screens_detail {

qint64 nowSecs() { return QDateTime::currentSecsSinceEpoch(); }

// A list answer of the generic server lists: the items of that page, with "has_more".
LoopbackHttpResponse listPage(const Json &all, const LoopbackHttpRequest &request) {
  const int limit = std::clamp(queryInt(request, "limit", 50), 1, 500);
  const std::size_t start = std::size_t(std::max(1, queryInt(request, "page", 1)) - 1) * std::size_t(limit);
  Json items = Json::array();
  for (std::size_t i = start; i < all.size() && i < start + std::size_t(limit); ++i) items.push_back(all[i]);
  return okData(Json{{"items", std::move(items)}, {"has_more", start + std::size_t(limit) < all.size()}});
}

// Only the items whose "status" is the asked one, when a status is asked.
Json withStatus(const Json &all, const LoopbackHttpRequest &request) {
  const std::string status = queryText(request, "status").toStdString();
  const std::string supplier = queryText(request, "supplier_id").toStdString();
  Json kept = Json::array();
  for (const Json &item : all) {
    if (!status.empty() && textOf(item, "status") != status) continue;
    if (!supplier.empty() && textOf(item, "supplier_id") != supplier) continue;
    kept.push_back(item);
  }
  return kept;
}

// Seconds since 1970 of a batch's "expiry_date" (a day, read at Dhaka midnight).
qint64 expirySecs(const Json &batch) {
  const QDate day = QDate::fromString(QString::fromStdString(textOf(batch, "expiry_date")).left(10), Qt::ISODate);
  return day.isValid() ? QDateTime(day, QTime(0, 0), Qt::OffsetFromUTC, 6 * 3600).toSecsSinceEpoch() : 0;
}

}  // namespace api_standin_screens_detail

// The batches list: the stored batches (of one product and one branch when asked) with their product's
// names, as the batches tab and the product page read them.
LoopbackHttpResponse ApiStandin::batchList(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_screens_detail;
  const std::string productId = queryText(request, "product_id").toStdString();
  const std::string branchId = queryText(request, "branch_id").toStdString();
  // Only the page's batches are copied and named: the bulk workspace's pull asks for 100,000 of them.
  const int limit = std::clamp(queryInt(request, "limit", 50), 1, 500);
  const std::size_t start = std::size_t(std::max(1, queryInt(request, "page", 1)) - 1) * std::size_t(limit);
  const auto textIs = [](const Json &row, const char *key, const std::string &text) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get_ref<const std::string &>() == text : text.empty();
  };
  const std::vector<Json> &batches = batchesOf(caller.slug);
  const std::vector<Json> &products = productsOf(caller.slug);
  ProductPlaces &places = productPlaces_;
  if (places.list != products.data() || places.listSize != products.size()) {
    places = ProductPlaces{products.data(), products.size(), {}};
    for (std::size_t i = 0; i < products.size(); ++i) {
      const auto id = products[i].find("id");
      if (id != products[i].end() && id->is_string()) places.byId.emplace(id->get_ref<const std::string &>(), i);
    }
  }
  // A product is looked up by its place, and the place checked: a list changed in place is walked.
  const auto productOf = [&](const std::string &id) -> const Json * {
    const auto place = places.byId.find(id);
    if (place == places.byId.end()) return nullptr;
    if (textOf(products[place->second], "id") == id) return &products[place->second];
    const auto found = std::find_if(products.begin(), products.end(), [&](const Json &p) { return textOf(p, "id") == id; });
    return found == products.end() ? nullptr : &*found;
  };
  std::vector<const Json *> page;
  bool hasMore = false;
  const QString search = queryText(request, "q").trimmed().toLower();
  if (!search.isEmpty() || queryText(request, "sort") == QLatin1String("expiry_date")) {
    // The Batches tab's pages: soonest expiry first (no expiry last), narrowed by "q" on the lot's number and
    // its product's names.
    const auto has = [&search](const std::string &text) { return QString::fromStdString(text).toLower().contains(search); };
    std::vector<const Json *> matching;
    for (const Json &batch : batches) {
      if (!productId.empty() && !textIs(batch, "product_id", productId)) continue;
      if (!branchId.empty() && batch.contains("branch_id") && !textIs(batch, "branch_id", branchId)) continue;
      if (!search.isEmpty()) {
        const Json *product = productOf(textOf(batch, "product_id"));
        if (!has(textOf(batch, "batch_no")) && !(product && (has(textOf(*product, "name")) || has(textOf(*product, "generic_name"))))) {
          continue;
        }
      }
      matching.push_back(&batch);
    }
    std::stable_sort(matching.begin(), matching.end(), [](const Json *a, const Json *b) { return expirySecs(*a) < expirySecs(*b); });
    for (std::size_t i = start; i < matching.size() && i < start + std::size_t(limit); ++i) page.push_back(matching[i]);
    hasMore = start + std::size_t(limit) < matching.size();
  } else {
    BatchPageCursor &cursor = batchCursor_;
    const bool goesOn = cursor.slug == caller.slug && cursor.list == batches.data() && cursor.listSize == batches.size() &&
                        cursor.limit == limit && cursor.productId == productId && cursor.branchId == branchId &&
                        cursor.nextStart == start;
    // The page's batches, and one more when there is one (all it needs to know there is more).
    std::size_t matched = goesOn ? start : 0;
    std::size_t position = goesOn ? cursor.position : 0;
    for (; position < batches.size() && page.size() <= std::size_t(limit); ++position) {
      const Json &batch = batches[position];
      if (!productId.empty() && !textIs(batch, "product_id", productId)) continue;
      if (!branchId.empty() && batch.contains("branch_id") && !textIs(batch, "branch_id", branchId)) continue;
      if (matched++ >= start) page.push_back(&batch);
    }
    hasMore = page.size() > std::size_t(limit);
    if (hasMore) {
      page.pop_back();
      --position;  // the next page starts at the batch that told there was more
    }
    cursor = BatchPageCursor{caller.slug, batches.data(), batches.size(), productId, branchId, limit, start + page.size(),
                             position};
  }

  // Written as text: each batch is printed once with its product's names, not copied to be printed.
  std::string text;
  for (const Json *batch : page) {
    if (!text.empty()) text += ',';
    const Json *product = productOf(textOf(*batch, "product_id"));
    if (!product) {
      text += batch->dump();
      continue;
    }
    // The product's unit too: a weighed product's stock is thousandths of its kilogram or litre.
    Json brand = product->value("name", Json()), generic = product->value("generic_name", Json()),
         maker = product->value("manufacturer", Json()), soldBy = product->value("sold_by", Json()),
         weightUom = product->value("weight_uom", Json());
    if (appendWithFields(text, *batch, {{"brand_name", brand}, {"generic_name", generic}, {"manufacturer", maker},
                                        {"sold_by", soldBy}, {"weight_uom", weightUom}})) {
      continue;
    }
    Json item = *batch;
    item["brand_name"] = std::move(brand);
    item["generic_name"] = std::move(generic);
    item["manufacturer"] = std::move(maker);
    item["sold_by"] = std::move(soldBy);
    item["weight_uom"] = std::move(weightUom);
    text += item.dump();
  }
  return okItemsText(text, Json{{"has_more", hasMore}});
}

void ApiStandin::routeScreens() {
  using namespace api_standin_screens_detail;
  const auto get = [this](const char *path, std::function<LoopbackHttpResponse(const Caller &, const LoopbackHttpRequest &)> handler) {
    routeSignedIn(QStringLiteral("GET"), QString::fromLatin1(path), std::move(handler));
  };

  // The filter values the inventory offers, from the catalogue itself.
  get("/api/products/facets", [this](const Caller &caller, const LoopbackHttpRequest &) {
    std::vector<std::string> classes, brands, departments, categories;
    const auto add = [](std::vector<std::string> &list, const std::string &value) {
      if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    };
    for (const Json &product : productsOf(caller.slug)) {
      add(classes, textOf(product, "therapeutic_class"));
      add(brands, textOf(product, "manufacturer"));
      add(departments, textOf(product, "supershop_department"));
      add(categories, textOf(product, "supershop_category"));
    }
    return okData(Json{{"therapeutic_classes", classes}, {"brands", brands}, {"departments", departments},
                       {"categories", categories}, {"product_types", Json::array()},
                       {"device_categories", Json::array()}, {"catalog_sources", Json::array()}});
  });
  // Notices of the master catalogue about products the pharmacy stocks.
  get("/api/catalog-alerts", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    Json alerts = Json::array();
    // The recall notice of each recalled lot on the books (the lots the compliance page lists while held).
    for (const Json &lot : recalledLots(caller.slug, false)) {
      Json alert{{"id", "calrt_" + lot.value("batch_id", std::string())}, {"kind", "recall"},
                 {"received_at", lot.value("recalled_at", nowSecs())}, {"product_id", lot["product_id"]},
                 {"product_name", lot.value("brand_name", Json(""))}, {"batch_no", lot["batch_no"]}, {"reason", lot["reason"]}};
      if (lot.contains("dgda_circular_no")) alert["dgda_circular_no"] = lot["dgda_circular_no"];
      alerts.push_back(std::move(alert));
    }
    if (caller.slug == QLatin1String(kPharmacy)) {
      const qint64 now = nowSecs();
      alerts.push_back(Json{{"id", "calrt_000001"}, {"kind", "mrp_corrected"}, {"received_at", now - 2 * 86400},
                            {"product_id", "prd_000001"}, {"product_name", "Napa 500 mg #1"},
                            {"old_mrp_minor", 950}, {"new_mrp_minor", 1001}, {"old_selling_clamped", false},
                            {"catalog_product_id", "cat_napa_500"}});
    }
    const std::string kinds = queryText(request, "kinds").toStdString();
    Json kept = Json::array();
    for (const Json &alert : alerts) {
      if (kinds.empty() || textOf(alert, "kind") == kinds) kept.push_back(alert);
    }
    return okData(Json{{"items", kept}, {"page", std::max(1, queryInt(request, "page", 1))}, {"total", kept.size()}});
  });
  // The server raises an alert for every batch in stock that expires within 90 days, until it is dismissed.
  get("/api/expiry-alerts", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &dismissed = state_["workspaces"][caller.slug.toStdString()].value("dismissed_expiry_alerts", Json::array());
    std::map<std::string, const Json *> products;
    for (const Json &product : productsOf(caller.slug)) products[textOf(product, "id")] = &product;
    const qint64 horizon = nowSecs() + 90 * 86400;
    Json alerts = Json::array();
    for (const Json &batch : batchesOf(caller.slug)) {
      const qint64 expiry = expirySecs(batch);
      const std::string id = "exp_" + textOf(batch, "id");
      if (expiry == 0 || expiry > horizon || integerOf(batch, "stock_qty") <= 0) continue;
      if (std::find(dismissed.begin(), dismissed.end(), Json(id)) != dismissed.end()) continue;
      const auto product = products.find(textOf(batch, "product_id"));
      const Json *item = product == products.end() ? nullptr : product->second;
      alerts.push_back(Json{{"id", id}, {"batch_id", batch["id"]}, {"product_id", batch["product_id"]},
                            {"branch_id", batch.value("branch_id", Json())}, {"alert_type", "expiring_soon"},
                            {"status", "pending"}, {"expiry_date", expiry},
                            {"name", item ? item->value("name", Json("")) : Json("")},
                            {"name_bn", item ? item->value("name_bn", Json("")) : Json("")},
                            {"generic_name", item ? item->value("generic_name", Json("")) : Json("")},
                            {"batch_no", batch.value("batch_no", Json(""))}, {"stock_qty", integerOf(batch, "stock_qty")},
                            {"sold_by", item ? item->value("sold_by", Json()) : Json()},
                            {"weight_uom", item ? item->value("weight_uom", Json()) : Json()}});
    }
    return listPage(alerts, request);
  });
  // Stock of each product at every branch; nothing is in transit between the demo branches.
  get("/api/inventory/network-stock", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString q = queryText(request, "q").toLower();
    const Json &branches = state_["workspaces"][caller.slug.toStdString()]["branches"];
    std::map<std::string, std::map<std::string, qint64>> stock;  // product, branch
    for (const Json &batch : batchesOf(caller.slug)) stock[textOf(batch, "product_id")][textOf(batch, "branch_id")] += integerOf(batch, "stock_qty");
    Json items = Json::array();
    for (const Json &product : productsOf(caller.slug)) {
      if (!q.isEmpty() && !QString::fromStdString(textOf(product, "name")).toLower().contains(q) &&
          !QString::fromStdString(textOf(product, "generic_name")).toLower().contains(q)) {
        continue;
      }
      const auto &byBranch = stock[textOf(product, "id")];
      Json rows = Json::array();
      qint64 total = 0;
      for (const Json &branch : branches) {
        const auto found = byBranch.find(textOf(branch, "id"));
        const qint64 qty = found == byBranch.end() ? 0 : found->second;
        total += qty;
        rows.push_back(Json{{"branch_id", branch["id"]}, {"stock_qty", qty}, {"in_transit_qty", 0}});
      }
      items.push_back(Json{{"product_id", product["id"]}, {"brand_name", product.value("name", Json(""))},
                           {"generic_name", product.value("generic_name", Json(""))},
                           {"manufacturer", product.value("manufacturer", Json(""))}, {"branches", std::move(rows)},
                           {"total_stock_qty", total}, {"total_in_transit_qty", 0}});
    }
    return listPage(items, request);
  });
  // The supplier picker searches by name ("q", any case); each supplier with its balance on the books.
  get("/api/suppliers", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString q = queryText(request, "q").toLower();
    Json kept = Json::array();
    for (const Json &supplier : withStatus(suppliers(caller.slug), request)) {
      if (q.isEmpty() || QString::fromStdString(textOf(supplier, "name")).toLower().contains(q)) kept.push_back(supplier);
    }
    return listPage(kept, request);
  });
  get("/api/goods-receipts", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return listPage(withStatus(goodsReceiptSummaries(caller.slug), request), request);
  });
  get("/api/supplier-invoices", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return listPage(withStatus(supplierInvoices(caller.slug), request), request);
  });
  get("/api/supplier-payments", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // A reversal recorded from the supplier's page stands in the list as a payment of its own, newest first.
    std::vector<Json> payments;
    const Json &workspaces = state_["workspaces"];
    const auto workspace = workspaces.find(caller.slug.toStdString());
    if (workspace != workspaces.end() && workspace->contains("supplier_payment_reversals")) {
      for (const Json &reversal : (*workspace)["supplier_payment_reversals"]) {
        Json row = reversal;
        row.erase("idempotency_key");
        payments.push_back(row);
      }
    }
    for (const Json &payment : supplierPayments(caller.slug)) payments.push_back(payment);
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Json &a, const Json &b) { return integerOf(a, "created_at") > integerOf(b, "created_at"); });
    return listPage(withStatus(Json(payments), request), request);
  });
  // The workspace's paired counters.
  get("/api/devices", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &branches = state_["workspaces"][caller.slug.toStdString()]["branches"];
    const Json branch = branches.empty() ? Json() : branches.front()["id"];
    const qint64 now = nowSecs();
    Json devices = Json::array({Json{{"id", "dev_front_counter"}, {"name", "Front counter"}, {"kind", "desktop_pos"},
                                      {"status", "active"}, {"os", "Windows 11"}, {"branch_id", branch},
                                      {"last_seen_at", (now - 3 * 3600) * 1000}},
                                 Json{{"id", "dev_owner_phone"}, {"name", "Owner's phone"}, {"kind", "mobile_owner"},
                                      {"status", "active"}, {"os", "Android 14"}, {"branch_id", branch},
                                      {"last_seen_at", (now - 2 * 86400) * 1000}}});
    // And the counters paired here, as their registration left them.
    const Json &registered = state_["workspaces"][caller.slug.toStdString()].value("devices", Json::array());
    for (Json device : registered) {
      device.erase("fingerprint");
      devices.push_back(std::move(device));
    }
    return listPage(devices, request);
  });
  // The caller's own session: the one its token was issued in.
  get("/api/auth/sessions", [this](const Caller &, const LoopbackHttpRequest &request) {
    const QByteArray token = request.header("Authorization").mid(7).trimmed();
    const Json &issued = state_["tokens"][token.toStdString()];
    const qint64 iat = integerOf(issued, "iat", nowSecs());
    const QByteArray agent = request.header("User-Agent");
    // The token in use was issued at the sign-in or the last refresh: the session was last active then.
    const std::string issuedAt = QDateTime::fromSecsSinceEpoch(iat, Qt::UTC).toString(Qt::ISODate).toStdString();
    Json session{{"iat", iat}, {"ip", "127.0.0.1"}, {"created_at", issuedAt}, {"refreshed_at", issuedAt}, {"current", true}};
    if (!agent.isEmpty()) session["user_agent"] = agent.toStdString();
    return okData(Json{{"sessions", Json::array({session})}});
  });
  // The bulk price editor's grid: 30 products a page, cursor by position, with cost and margin for those
  // who may see them; and its save, which applies each row's edits.
  get("/api/products/bulk-prices", [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString q = queryText(request, "q").toLower();
    const int limit = std::clamp(queryInt(request, "limit", 30), 1, 200);
    const std::size_t start = std::size_t(std::max(0, queryInt(request, "cursor", 0)));
    const std::string role = textOf(caller.user, "role");
    const bool seesCost = role == "owner" || role == "admin";
    std::vector<const Json *> matching;
    for (const Json &product : productsOf(caller.slug)) {
      if (q.isEmpty() || QString::fromStdString(textOf(product, "name")).toLower().contains(q) ||
          QString::fromStdString(textOf(product, "sku")).toLower().contains(q)) {
        matching.push_back(&product);
      }
    }
    Json items = Json::array();
    for (std::size_t i = start; i < matching.size() && i < start + std::size_t(limit); ++i) {
      const Json &product = *matching[i];
      const Json listed = productItem(caller.slug, product, QString());
      qint64 units = 0, cost = 0;
      for (const Json &batch : batchesOf(caller.slug)) {
        if (textOf(batch, "product_id") != textOf(product, "id")) continue;
        units += integerOf(batch, "stock_qty");
        cost += integerOf(batch, "stock_qty") * integerOf(batch, "cost_minor");
      }
      const qint64 price = integerOf(listed, "price_paisa");
      Json row{{"id", product["id"]}, {"sku", product.value("sku", Json(""))}, {"name", product.value("name", Json(""))},
               {"brand", product.value("manufacturer", Json())}, {"category", product.value("therapeutic_class", Json())},
               {"sellable_pack_factor", integerOf(product, "pack_size", 1)}, {"base_uom", product.value("base_uom", Json())},
               {"sold_by", product.value("sold_by", Json("each"))}, {"unit_price_minor", price},
               {"listed", listed.value("listed", true)}, {"status", product.value("status", Json("active"))},
               {"stock_on_hand", listed["stock_on_hand"]}};
      if (seesCost && units > 0) {
        // The lots cost by the base unit (a tablet); the price is of the unit sold (a strip of them).
        const qint64 average = cost * integerOf(product, "pack_size", 1) / units;
        row["avg_unit_cost_minor"] = average;
        if (price > 0) row["margin_bps"] = (price - average) * 10000 / price;
      }
      items.push_back(std::move(row));
    }
    Json columns = Json::array({"name", "sku", "brand", "pack_size", "unit_price", "stock", "listed", "status"});
    if (seesCost) {
      columns.push_back("cost");
      columns.push_back("margin");
    }
    const bool more = start + std::size_t(limit) < matching.size();
    return okData(Json{{"items", std::move(items)}, {"columns", std::move(columns)}, {"can_view_cost", seesCost},
                       {"has_more", more}, {"next_cursor", more ? Json(std::to_string(start + std::size_t(limit))) : Json()}});
  });
  routeSignedIn(QStringLiteral("PATCH"), QStringLiteral("/api/products/bulk-prices"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    Json results = Json::array();
    qint64 applied = 0, failed = 0;
    for (const Json &edit : body.value("rows", Json::array())) {
      const std::string id = textOf(edit, "product_id");
      Json *product = nullptr;
      for (Json &candidate : productsOf(caller.slug)) {
        if (textOf(candidate, "id") == id) product = &candidate;
      }
      if (!product) {
        ++failed;
        results.push_back(Json{{"product_id", id}, {"ok", false}, {"error", "not_found"}, {"message", "No such product"}});
        continue;
      }
      if (edit.contains("unit_price_minor")) (*product)["selling_price_minor"] = edit["unit_price_minor"];
      for (const char *key : {"compare_at_price_minor", "warranty_days", "listed", "status"}) {
        if (edit.contains(key)) (*product)[key] = edit[key];
      }
      if (edit.contains("brand")) (*product)["manufacturer"] = edit["brand"];
      (*product)["updated_at"] = nowSecs();
      ++applied;
      results.push_back(Json{{"product_id", id}, {"ok", true}, {"changed", true}});
    }
    if (applied > 0) saveCatalog(caller.slug);
    return okData(Json{{"results", std::move(results)}, {"applied", applied}, {"failed", failed}, {"rows_written", applied},
                       {"unchanged", 0}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerScreenPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_screens_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", ...
  const bool productDetail = request.method == QLatin1String("GET") && segments.size() == 5 &&
                             segments.at(2) == QLatin1String("products") && segments.at(4) == QLatin1String("detail");
  const bool dismissAlert = request.method == QLatin1String("PATCH") && segments.size() == 4 &&
                            segments.at(2) == QLatin1String("expiry-alerts");
  if (!productDetail && !dismissAlert) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "Session expired"}}}});
  const std::string id = segments.at(3).toStdString();
  if (productDetail) {
    for (const Json &product : productsOf(caller->slug)) {
      if (textOf(product, "id") != id) continue;
      Json detail = productItem(caller->slug, product, QString());
      if (!detail.contains("images")) detail["images"] = Json::array();
      return okData(detail);
    }
    return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", "No such product"}}}});
  }
  Json &dismissed = state_["workspaces"][caller->slug.toStdString()]["dismissed_expiry_alerts"];
  if (!dismissed.is_array()) dismissed = Json::array();
  dismissed.push_back(id);
  save();
  return okData(Json{{"id", id}, {"status", "dismissed"}});
}

}  // namespace tavro::test
