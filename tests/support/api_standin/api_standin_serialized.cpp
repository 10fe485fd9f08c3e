// The stand-in's conversion of pooled phones and laptops to unit-by-unit tracking: each such product
// without stock is switched to "serialized"; those still holding stock are reported with their quantity.
// And the opening-stock import: each row with a name and a quantity is taken once; a row id seen before
// is answered as already added, as the server's dedupe does.
#include "tests/support/api_standin/api_standin.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavro::test {

// Both handlers capture this and look up the caller's shop on each request, so the object has to
// outlive the serving of these routes.
void ApiStandin::routeSerialized() {
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-serialize"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    // The pattern is unanchored and runs over category and name joined by a space, so
    // "Smartphones" matches through "phone" in either field.
    static const QRegularExpression deviceClass(QStringLiteral("phone|mobile|handset|laptop|notebook|tablet"),
                                                QRegularExpression::CaseInsensitiveOption);
    std::vector<Json> &products = productsOf(caller.slug);
    // These pointers lead into the products vector itself, so nothing may add, remove or reorder
    // products until the last loop below is done. Setting a field inside a product leaves them
    // valid.
    std::vector<const Json *> candidates;
    for (const Json &product : products) {
      if (product.value("inventory_mode", std::string("pooled")) == "serialized") continue;
      // Read as Json first, because value() with a string default throws when the stored field is
      // null or a number. Such a field counts as empty text here.
      const Json category = product.value("category", Json());
      const Json name = product.value("name", Json());
      const QString text = QString::fromStdString(category.is_string() ? category.get<std::string>() : std::string()) + QLatin1Char(' ') +
                           QString::fromStdString(name.is_string() ? name.get<std::string>() : std::string());
      if (deviceClass.match(text).hasMatch()) candidates.push_back(&product);
    }
    const std::unordered_map<std::string, qint64> onHand = onHandOf(caller.slug, candidates, QString());
    Json serialized = Json::array();
    Json skipped = Json::array();
    for (const Json *candidate : candidates) {
      const std::string id = candidate->value("id", std::string());
      const auto stock = onHand.find(id);
      // A product absent from the map has no stock. With 3 on hand it is reported with on_hand 3
      // and stays as it was; with 0 or no entry it is switched.
      const qint64 qty = stock == onHand.end() ? 0 : stock->second;
      if (qty > 0) {
        skipped.push_back(Json{{"id", id}, {"name", candidate->value("name", std::string())}, {"on_hand", qty}});
        continue;
      }
      // The candidates are const, so the writable product is found again by its id.
      for (Json &product : products) {
        if (product.value("id", std::string()) == id) product["inventory_mode"] = "serialized";
      }
      serialized.push_back(id);
    }
    save();
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"serialized", serialized}, {"skipped_with_stock", skipped}}}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object() || !body.contains("rows") || !body["rows"].is_array()) {
      return LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "validation_error"}, {"message", "No rows"}}}});
    }
    // Kept per shop, so the same row id in two shops does not collide. The first access creates a
    // null, which the next line turns into an array.
    Json &seen = state_["workspaces"][caller.slug.toStdString()]["opening_stock_row_ids"];
    if (!seen.is_array()) seen = Json::array();
    // contains() is false for a row that is not an object, so such a row gives empty text and ends
    // as invalid_row instead of throwing.
    const auto text = [](const Json &row, const char *key) {
      return row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : std::string();
    };
    Json results = Json::array();
    for (const Json &row : body["rows"]) {
      const std::string id = text(row, "client_row_id");
      Json result{{"client_row_id", id}};
      const bool named = !id.empty() && !text(row, "name").empty();
      // Only JSON integers count: 1 passes, while 0, 2.5 and "5" are refused.
      const bool counted = row.contains("qty") && row["qty"].is_number_integer() && row["qty"].get<qint64>() >= 1;
      // A refused row's id is not recorded, so the corrected row can be sent again under the same
      // id.
      if (!named || !counted) {
        result["ok"] = false;
        result["error"] = "invalid_row";
        result["message"] = "A row needs a name and a quantity of at least 1";
      } else if (std::find(seen.begin(), seen.end(), Json(id)) != seen.end()) {
        result["ok"] = true;
        result["deduped"] = true;
      } else {
        // Recorded while the loop runs, so a repeat inside one request is caught too: of two valid
        // rows with id "a", the first answers deduped false and the second true.
        seen.push_back(id);
        result["ok"] = true;
        result["deduped"] = false;
        // The loop does not stop at a match, so the last product with the row's SKU gives the
        // product_id. Without a SKU or a match the field is left out.
        for (const Json &product : productsOf(caller.slug)) {
          if (!text(row, "sku").empty() && text(product, "sku") == text(row, "sku")) result["product_id"] = text(product, "id");
        }
      }
      // One result per row, in the order sent; a bad row does not stop the others or change the
      // 200 status.
      results.push_back(std::move(result));
    }
    save();
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"results", results}}}});
  });
}

}  // namespace tavro::test
