// The stand-in's conversion of pooled phones and laptops to unit-by-unit tracking: each such product
// without stock is switched to "serialized"; those still holding stock are reported with their quantity.
#include "tests/support/api_standin/api_standin.h"

#include <QRegularExpression>

namespace tavro::test {

void ApiStandin::routeSerialized() {
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-serialize"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    static const QRegularExpression deviceClass(QStringLiteral("phone|mobile|handset|laptop|notebook|tablet"),
                                                QRegularExpression::CaseInsensitiveOption);
    std::vector<Json> &products = productsOf(caller.slug);
    std::vector<const Json *> candidates;
    for (const Json &product : products) {
      if (product.value("inventory_mode", std::string("pooled")) == "serialized") continue;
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
      const qint64 qty = stock == onHand.end() ? 0 : stock->second;
      if (qty > 0) {
        skipped.push_back(Json{{"id", id}, {"name", candidate->value("name", std::string())}, {"on_hand", qty}});
        continue;
      }
      for (Json &product : products) {
        if (product.value("id", std::string()) == id) product["inventory_mode"] = "serialized";
      }
      serialized.push_back(id);
    }
    save();
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"serialized", serialized}, {"skipped_with_stock", skipped}}}});
  });
}

}  // namespace tavro::test
