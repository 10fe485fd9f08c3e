// The shared catalogues searched and read one item at a time, as the catalogue service answers them: the
// grocery catalogue's packaged goods (the ones the supermarket's quick-add finds by barcode) searched by name
// or brand, the medicine catalogue's products one by one (with no spec sheet: medicines carry none), and the
// surgical catalogue, which holds nothing in the demo: its search finds nothing and an item is not found.
// A picture the catalogues name is not kept here: it is not found.
#include "tests/support/api_standin/api_standin.h"

#include <QUrlQuery>

#include <algorithm>

namespace tavro::test {

namespace api_standin_catalogue_items_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse itemOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse itemNotFound(const char *message) {
  return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", message}}}});
}

QString itemText(const Json &item, const char *key) {
  const auto found = item.find(key);
  return found != item.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace api_standin_catalogue_items_detail

void ApiStandin::routeCatalogueItems() {
  using namespace api_standin_catalogue_items_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/search"), [](const Caller &, const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed().toLower();
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 50);
    Json items = Json::array();
    for (const Json &item : groceryCatalogueItems()) {
      if (q.isEmpty() || int(items.size()) >= limit) break;
      if (itemText(item, "name").toLower().contains(q) || itemText(item, "name_bn").contains(q) ||
          itemText(item, "brand_name").toLower().contains(q) || itemText(item, "barcode") == q) {
        items.push_back(item);
      }
    }
    return itemOk(Json{{"items", items}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/surgical-catalog/search"), [](const Caller &, const LoopbackHttpRequest &) {
    return itemOk(Json{{"items", Json::array()}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerCatalogueItemPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_catalogue_items_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", catalogue, kind, id
  if (request.method != QLatin1String("GET") || segments.size() != 5) return std::nullopt;
  const QString catalogue = segments.at(2), kind = segments.at(3);
  const std::string id = segments.at(4).toStdString();
  const bool medicine = catalogue == QLatin1String("catalog") &&
                        (kind == QLatin1String("product") || kind == QLatin1String("specs") || kind == QLatin1String("image"));
  const bool grocery = catalogue == QLatin1String("grocery-catalog") && kind == QLatin1String("product");
  const bool surgical = catalogue == QLatin1String("surgical-catalog") && kind == QLatin1String("product");
  if (!medicine && !grocery && !surgical) return std::nullopt;
  if (!callerOf(request)) {
    return LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "Session expired"}}}});
  }
  if (grocery) {
    for (const Json &item : groceryCatalogueItems()) {
      if (item.value("id", std::string()) == id) return itemOk(Json{{"product", item}});
    }
    return itemNotFound("No catalogue item has this id");
  }
  if (surgical) return itemNotFound("No catalogue item has this id");
  if (kind == QLatin1String("image")) return itemNotFound("No picture is kept under this key");
  const std::optional<Json> product = catalogueProduct(id);
  if (!product) return itemNotFound("No catalogue item has this id");
  return itemOk(kind == QLatin1String("specs") ? Json{{"product", *product}} : *product);
}

}  // namespace tavro::test
