/*
 * Answers the catalog's GET requests from plain JSON vectors, cutting the page out of them anew
 * for each request. A request goes through answer(), which works out its page number, runs the
 * hook and reads the vectors only after that, so a change made by the hook shows in the very page
 * being asked for. Full product pages and deltas have functions of their own, while batches and
 * units are filtered and paged in answer() itself. A delta run spans several requests:
 * answerDelta() records the cursors it hands out, and answer() looks up "after" among them to tell
 * a continued run from a new one.
 */
#include "tests/support/catalog_server.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tavro::test {

namespace catalog_server_detail {

// Zero padding makes text order follow number order, which the delta's tie-break on ids relies on:
// 9 and 10 become prd_000009 and prd_000010, where bare numbers would put 10 first. A number past
// six digits is written in full, not cut.
QString paddedId(const char *prefix, int n) {
  return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(n, 6, 10, QLatin1Char('0'));
}

// A missing or unreadable number gives the fallback, but zero and negatives pass through, so
// callers clamp the result before computing a position from it.
int queryInt(const LoopbackHttpRequest &request, const char *key, int fallback) {
  bool ok = false;
  const int value = request.query.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
  return ok ? value : fallback;
}

std::string queryText(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
}

// Tells presence, not content: "updated_since=" with no value still makes a products request a
// delta, which then starts from second 0.
bool hasQuery(const LoopbackHttpRequest &request, const char *key) {
  return request.query.hasQueryItem(QString::fromLatin1(key));
}

// An item without a whole-number "updated_at" counts as changed at second 0, so a delta with a
// positive "updated_since" leaves it out.
qint64 changeSecondOf(const CatalogServer::Json &item) {
  const auto found = item.find("updated_at");
  return found != item.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

std::string idOf(const CatalogServer::Json &item) {
  const auto found = item.find("id");
  return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The Luhn check digit that completes the first fourteen digits of an IMEI.
QChar imeiCheckDigit(const QString &body) {
  // Walks from the right and doubles every other digit, beginning with the last one, since the
  // check digit will stand to its right. For makeUnit(1, 1) the body is 35000000010001: the two
  // ones give 2 each, the 5 gives 10 - 9 = 1 and the 3 stays, a sum of 8, so the check digit is 2.
  int sum = 0;
  for (qsizetype i = 0; i < body.size(); ++i) {
    int digit = body.at(body.size() - 1 - i).digitValue();
    if (i % 2 == 0) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
  }
  // The outer remainder is for a sum that is a multiple of 10: 10 - 0 would be no single digit and
  // becomes 0.
  return QChar(u'0' + (10 - sum % 10) % 10);
}

}  // namespace catalog_server_detail

CatalogServer::CatalogServer() {
  // The handlers capture this, so the object has to stay at its address while http_ can answer.
  // Deltas share their path with full product pages and are told apart by the query alone.
  http_.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [this](const LoopbackHttpRequest &request) {
    return answer(catalog_server_detail::hasQuery(request, "updated_since") ? List::productsDelta : List::products,
                  request);
  });
  http_.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
              [this](const LoopbackHttpRequest &request) { return answer(List::batches, request); });
  http_.route(QStringLiteral("GET"), QStringLiteral("/api/product-units"),
              [this](const LoopbackHttpRequest &request) { return answer(List::units, request); });
}

CatalogServer::Json CatalogServer::makeProduct(int n, qint64 updatedAt) {
  using namespace catalog_server_detail;
  Json item = Json::object();
  item["id"] = paddedId("prd", n).toStdString();
  item["sku"] = QStringLiteral("SKU-%1").arg(n).toStdString();
  item["name"] = QStringLiteral("Product %1").arg(n).toStdString();
  // Several fields follow from n so that a test can predict them: product 3 is "Paracetamol", has
  // prices 1003 and 953, and sets rx_required.
  item["generic_name"] = (n % 2 ? "Paracetamol" : "Omeprazole");
  item["manufacturer"] = "Square Pharmaceuticals";
  item["mrp_minor"] = 1000 + n;
  item["selling_price_minor"] = 950 + n;
  item["pack_size"] = 10;
  item["base_uom"] = "tablet";
  item["barcode"] = QStringLiteral("BC%1").arg(n, 8, 10, QLatin1Char('0')).toStdString();
  item["is_antibiotic"] = false;
  item["rx_required"] = n % 3 == 0;
  item["status"] = "active";
  item["inventory_mode"] = "pooled";
  item["updated_at"] = updatedAt;
  return item;
}

CatalogServer::Json CatalogServer::makeBatch(int n, int k, qint64 stock) {
  using namespace catalog_server_detail;
  Json item = Json::object();
  item["id"] = QStringLiteral("bat_%1_%2").arg(n, 6, 10, QLatin1Char('0')).arg(k).toStdString();
  item["product_id"] = paddedId("prd", n).toStdString();
  item["batch_no"] = QStringLiteral("B%1-%2").arg(n).arg(k).toStdString();
  item["expiry_date"] = "2027-06-30";
  item["stock_qty"] = stock;
  item["cost_minor"] = 700;
  return item;
}

CatalogServer::Json CatalogServer::makeUnit(int n, int k) {
  using namespace catalog_server_detail;
  Json item = Json::object();
  item["id"] = QStringLiteral("unit_%1_%2").arg(n, 6, 10, QLatin1Char('0')).arg(k).toStdString();
  item["product_id"] = paddedId("prd", n).toStdString();
  item["status"] = "in_stock";
  // A real handset's number: its last digit checks the others, as every IMEI checker asks.
  const QString body = QStringLiteral("35%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(k, 4, 10, QLatin1Char('0'));
  item["imei"] = (body + imeiCheckDigit(body)).toStdString();
  item["selling_price_minor"] = 2500000;
  return item;
}

void CatalogServer::generate(int count, int batchesPerProduct, int unitsPerProduct) {
  // Items added by hand are dropped too, while the hook, the request log and the issued cursors
  // stay as they were.
  products.clear();
  batches.clear();
  units.clear();
  products.reserve(std::size_t(count));
  for (int n = 1; n <= count; ++n) {
    // Each product gets a second of its own, so a delta can be aimed at the tail: with a count of
    // 10, "updated_since" 1700000008 lists products 8, 9 and 10.
    products.push_back(makeProduct(n, 1'700'000'000 + n));
    for (int k = 1; k <= batchesPerProduct; ++k) batches.push_back(makeBatch(n, k));
    for (int k = 1; k <= unitsPerProduct; ++k) units.push_back(makeUnit(n, k));
  }
}

QList<LoopbackHttpRequest> CatalogServer::requestsTo(List list) const {
  QList<LoopbackHttpRequest> matching;
  for (const LoopbackHttpRequest &request : http_.requests()) {
    // Repeats the path and query test of the constructor's routes; change both together, or the
    // counts drift from what was served.
    const bool delta = catalog_server_detail::hasQuery(request, "updated_since");
    const bool match = (list == List::products && request.path == QLatin1String("/api/products") && !delta) ||
                       (list == List::productsDelta && request.path == QLatin1String("/api/products") && delta) ||
                       (list == List::batches && request.path == QLatin1String("/api/batches")) ||
                       (list == List::units && request.path == QLatin1String("/api/product-units"));
    if (match) matching.append(request);
  }
  return matching;
}

LoopbackHttpResponse CatalogServer::envelope(const Json &data) {
  Json body = Json::object();
  body["ok"] = true;
  body["data"] = data;
  return LoopbackHttpResponse::json(200, body);
}

LoopbackHttpResponse CatalogServer::answer(List list, const LoopbackHttpRequest &request) {
  using namespace catalog_server_detail;
  PageRequest page{list, 0, &request};
  if (list == List::productsDelta) {
    // A request that follows a "next_cursor" this server gave continues a run; any other starts one.
    const QString after = request.query.queryItemValue(QStringLiteral("after"), QUrl::FullyDecoded);
    // The empty "after" of a first request is never in the set, so it gives 1; sending back the
    // cursor from that answer gives 2. The same cursor sent again, as in a retry, counts on to 3.
    // There is one counter for the whole server, so two interleaved runs share it.
    deltaSequence_ = issuedCursors_.contains(after) ? deltaSequence_ + 1 : 1;
    page.page = deltaSequence_;
  } else {
    page.page = queryInt(request, "page", 1);
  }
  if (hook_) {
    // Has to come before the code below collects pointers into the vectors: a hook that adds or
    // removes items would leave them dangling.
    if (std::optional<LoopbackHttpResponse> replaced = hook_(page)) return *replaced;
  }
  if (list == List::products) return answerProducts(request);
  if (list == List::productsDelta) return answerDelta(request);

  const std::vector<Json> &source = list == List::batches ? batches : units;
  const std::string productId = queryText(request, "product_id");
  const std::string branchId = queryText(request, "branch_id");
  std::vector<const Json *> matching;
  for (const Json &item : source) {
    if (!productId.empty() && (!item.is_object() || item.value("product_id", Json()) != Json(productId))) continue;
    // An item that names no branch belongs to any branch asked for. The contains() test must come
    // first, because operator[] on a const object requires the key to exist.
    if (!branchId.empty() && item.is_object() && item.contains("branch_id") && item["branch_id"] != Json(branchId)) {
      continue;
    }
    matching.push_back(&item);
  }
  if (list == List::batches) {
    // The Batches tab's search: "q" in the lot's number or its product's names, any case.
    const QString search = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed().toLower();
    if (!search.isEmpty()) {
      // Built afresh for each search, so product names changed between two requests are found.
      // When two products share an id, the first one counts.
      std::map<std::string, const Json *> byId;
      for (const Json &product : products) {
        if (product.is_object() && product.value("id", Json()).is_string()) byId.emplace(product["id"].get<std::string>(), &product);
      }
      const auto has = [&search](const Json &object, const char *key) {
        const Json value = object.value(key, Json());
        return value.is_string() && QString::fromStdString(value.get<std::string>()).toLower().contains(search);
      };
      std::vector<const Json *> found;
      for (const Json *item : matching) {
        const Json productKey = item->value("product_id", Json());
        // A batch whose product is not in the catalog can still be found by its own texts.
        const auto product = productKey.is_string() ? byId.find(productKey.get<std::string>()) : byId.end();
        if (has(*item, "batch_no") || has(*item, "brand_name") ||
            (product != byId.end() && (has(*product->second, "name") || has(*product->second, "generic_name")))) {
          found.push_back(item);
        }
      }
      matching = std::move(found);
    }
    // Soonest expiry first when asked; the stored expiry texts are days.
    if (queryText(request, "sort") == "expiry_date") {
      // Year-first dates sort correctly as text. A batch without the field dumps as two quotes and
      // comes first; a null one dumps as null and comes last. The stable sort keeps equal dates in
      // server order, so page borders do not shift between requests.
      std::stable_sort(matching.begin(), matching.end(), [](const Json *a, const Json *b) {
        return a->value("expiry_date", Json("")).dump() < b->value("expiry_date", Json("")).dump();
      });
    }
  }
  const int limit = std::max(1, queryInt(request, "limit", 100));
  // Page 3 with a limit of 100 starts at index 200. The limit is at least 1, as a limit of 0 would
  // report more items forever without sending one.
  const std::size_t start = std::size_t(std::max(0, page.page - 1)) * std::size_t(limit);
  Json items = Json::array();
  for (std::size_t i = start; i < matching.size() && i < start + std::size_t(limit); ++i) items.push_back(*matching[i]);
  Json data = Json::object();
  data["items"] = std::move(items);
  data["has_more"] = start + std::size_t(limit) < matching.size();
  return envelope(data);
}

LoopbackHttpResponse CatalogServer::answerProducts(const LoopbackHttpRequest &request) {
  using namespace catalog_server_detail;
  const int limit = std::max(1, queryInt(request, "limit", 100));
  const int page = std::max(1, queryInt(request, "page", 1));
  // The window is a plain index into the current vector: if a product of page 1 is removed before
  // page 2 is asked for, the items behind it move up and one is skipped.
  const std::size_t start = std::size_t(page - 1) * std::size_t(limit);
  Json items = Json::array();
  for (std::size_t i = start; i < products.size() && i < start + std::size_t(limit); ++i) items.push_back(products[i]);
  Json data = Json::object();
  data["items"] = std::move(items);
  data["has_more"] = start + std::size_t(limit) < products.size();
  return envelope(data);
}

// Changed since "updated_since" (that second included), after the ("updated_at", "id") position "after"
// names; "next_cursor" is the position of the page's last item while more follow.
LoopbackHttpResponse CatalogServer::answerDelta(const LoopbackHttpRequest &request) {
  using namespace catalog_server_detail;
  const qint64 since = request.query.queryItemValue(QStringLiteral("updated_since")).toLongLong();
  const int limit = std::max(1, queryInt(request, "limit", 100));
  std::optional<std::pair<qint64, std::string>> after;
  const QString afterText = request.query.queryItemValue(QStringLiteral("after"), QUrl::FullyDecoded);
  if (!afterText.isEmpty()) {
    // Cuts at the first underscore because ids contain underscores themselves:
    // "1700000100_prd_000100" is second 1700000100 and id "prd_000100".
    const qsizetype cut = afterText.indexOf(QLatin1Char('_'));
    after = std::make_pair(afterText.left(cut).toLongLong(), afterText.mid(cut + 1).toStdString());
  }
  std::vector<const Json *> ordered;
  for (const Json &item : products) {
    if (!item.is_object() || changeSecondOf(item) < since) continue;
    // Pairs compare by second, then id, so products sharing the cursor's second are neither
    // repeated nor lost across a page border. A product changed after it was sent gets a later
    // position and comes again.
    if (after && std::make_pair(changeSecondOf(item), idOf(item)) <= *after) continue;
    ordered.push_back(&item);
  }
  std::sort(ordered.begin(), ordered.end(), [](const Json *a, const Json *b) {
    return std::make_pair(changeSecondOf(*a), idOf(*a)) < std::make_pair(changeSecondOf(*b), idOf(*b));
  });
  Json items = Json::array();
  for (std::size_t i = 0; i < ordered.size() && i < std::size_t(limit); ++i) items.push_back(*ordered[i]);
  Json data = Json::object();
  data["items"] = items;
  // The list no longer holds what earlier pages sent, so its size alone tells whether more follow:
  // 250 changes with a limit of 100 leave 250, 150 and then 50, and the third answer ends the run.
  if (ordered.size() > std::size_t(limit)) {
    const Json &last = *ordered[std::size_t(limit) - 1];
    data["next_cursor"] = std::to_string(changeSecondOf(last)) + "_" + idOf(last);
    issuedCursors_.insert(QString::fromStdString(data["next_cursor"].get<std::string>()));
  } else {
    data["next_cursor"] = "";
  }
  return envelope(data);
}

}  // namespace tavro::test
