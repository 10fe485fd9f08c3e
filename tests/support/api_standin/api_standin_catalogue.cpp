// The shared medicine catalogue and the service pages outside the workspace's API, as the stand-in serves
// them: the unauthenticated health check the catalogue bootstrap starts with (also the API's clock check),
// the manufacturers list and the paged catalogue dump it then walks, the brand search of the product forms,
// and the public status page.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::test {

namespace api_standin_catalogue_detail {

using Json = ApiStandin::Json;

struct Medicine {
  const char *brand;
  const char *generic;
  bool antibiotic;
};

// The brands the demo pharmacy sells, with the generic each is made of.
constexpr Medicine kMedicines[] = {
    {"Napa", "Paracetamol", false},          {"Seclo", "Omeprazole", false},      {"Ace", "Paracetamol", false},
    {"Fexo", "Fexofenadine", false},         {"Monas", "Montelukast", false},     {"Losectil", "Omeprazole", false},
    {"Maxpro", "Esomeprazole", false},       {"Alatrol", "Cetirizine", false},    {"Zimax", "Azithromycin", true},
    {"Ciprocin", "Ciprofloxacin", true},     {"Sergel", "Esomeprazole", false},   {"Tofen", "Ketotifen", false},
    {"Rivotril", "Clonazepam", false},       {"Bizoran", "Amlodipine", false},    {"Osartil", "Losartan", false},
    {"Cef-3", "Cefixime", true},             {"Flexi", "Aceclofenac", false},     {"Xeldrin", "Omeprazole", false},
    {"Pantonix", "Pantoprazole", false},     {"Histacin", "Chlorpheniramine", false}};
constexpr const char *kStrengths[] = {"500 mg", "20 mg", "10 mg", "250 mg", "40 mg"};
constexpr const char *kMakers[] = {"Meghna Pharma", "Padma Laboratories", "Jamuna Drugs", "Karnaphuli Healthcare",
                                   "Surma Life Sciences"};
// Bumped whenever the catalogue below changes, so that devices download it again.
constexpr int kCatalogueVersion = 1;
constexpr int kMaxPageSize = 500;

QString makerId(int index) { return QStringLiteral("mfr_%1").arg(index + 1, 2, 10, QLatin1Char('0')); }

// Every brand in every strength: "cat_000001" is Napa 500 mg, "cat_000021" Napa 20 mg.
std::vector<Json> catalogueProducts() {
  std::vector<Json> products;
  int n = 0;
  for (const char *strength : kStrengths) {
    for (const Medicine &medicine : kMedicines) {
      ++n;
      const int maker = (n - 1) % int(std::size(kMakers));
      products.push_back(Json{{"id", QStringLiteral("cat_%1").arg(n, 6, 10, QLatin1Char('0')).toStdString()},
                              {"brand_name", medicine.brand},
                              {"generic_name", medicine.generic},
                              {"strength", strength},
                              {"dosage_form", "tablet"},
                              {"manufacturer_id", makerId(maker).toStdString()},
                              {"base_uom", "tablet"},
                              {"mrp_minor", 200 + 50 * (n % 17)},
                              {"prescription_required", medicine.antibiotic},
                              {"antibiotic", medicine.antibiotic},
                              {"status", "active"},
                              {"updated_at", "2026-01-15T06:00:00.000Z"}});
    }
  }
  return products;
}

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The page size asked for, within what the server allows.
int pageSize(const LoopbackHttpRequest &request) {
  bool ok = false;
  const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
  return ok && limit > 0 ? std::min(limit, kMaxPageSize) : kMaxPageSize;
}

// One page of `all` from the position the cursor names (a plain offset here), with the cursor of the next.
Json page(const std::vector<Json> &all, const LoopbackHttpRequest &request) {
  bool ok = false;
  const int from = std::max(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt(&ok));
  const int start = ok ? std::min(from, int(all.size())) : 0;
  const int end = std::min(start + pageSize(request), int(all.size()));
  Json items = Json::array();
  for (int i = start; i < end; ++i) items.push_back(all[std::size_t(i)]);
  const bool more = end < int(all.size());
  return Json{{"items", items}, {"has_more", more}, {"next_cursor", more ? Json(std::to_string(end)) : Json()}};
}

}  // namespace api_standin_catalogue_detail

std::optional<ApiStandin::Json> ApiStandin::catalogueProduct(const std::string &id) {
  using namespace api_standin_catalogue_detail;
  for (Json product : catalogueProducts()) {
    if (product.value("id", std::string()) != id) continue;
    const int maker = QString::fromStdString(product.value("manufacturer_id", std::string())).mid(4).toInt() - 1;
    if (maker >= 0 && maker < int(std::size(kMakers))) product["manufacturer_name"] = kMakers[maker];
    return product;
  }
  return std::nullopt;
}

int ApiStandin::catalogueProductCount() { return int(api_standin_catalogue_detail::catalogueProducts().size()); }

void ApiStandin::routeCatalogue() {
  using namespace api_standin_catalogue_detail;
  const auto open = [this](const QString &path, std::function<LoopbackHttpResponse(const LoopbackHttpRequest &)> handler) {
    http().route(QStringLiteral("GET"), path, [this, handler = std::move(handler)](const LoopbackHttpRequest &request) {
      if (away_) return LoopbackHttpResponse::connectionReset();
      return handler(request);
    });
  };
  // The API's health (its clock check reads "time") and the catalogue's (the bootstrap reads the version).
  open(QStringLiteral("/api/health"), [](const LoopbackHttpRequest &) {
    return okData(Json{{"status", "ok"},
                       {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
                       {"latest_version", kCatalogueVersion},
                       {"total_products", catalogueProducts().size()},
                       {"db_ready", true}});
  });
  open(QStringLiteral("/status.json"), [](const LoopbackHttpRequest &) {
    return LoopbackHttpResponse::json(
        200, Json{{"overall", "up"},
                  {"lastCheckedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/catalog/manufacturers"),
                [](const Caller &, const LoopbackHttpRequest &request) {
                  std::vector<Json> makers;
                  for (int i = 0; i < int(std::size(kMakers)); ++i) {
                    makers.push_back(Json{{"id", makerId(i).toStdString()}, {"name", kMakers[i]}});
                  }
                  return okData(page(makers, request));
                });
  // The brand search of the product forms: entries whose brand or generic holds the words, at most "limit".
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
                [](const Caller &, const LoopbackHttpRequest &request) {
                  const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed().toLower();
                  const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 50);
                  Json items = Json::array();
                  for (const Json &product : catalogueProducts()) {
                    if (int(items.size()) >= limit || q.isEmpty()) break;
                    const QString brand = QString::fromStdString(product.value("brand_name", std::string()));
                    const QString generic = QString::fromStdString(product.value("generic_name", std::string()));
                    if (!brand.toLower().contains(q) && !generic.toLower().contains(q)) continue;
                    Json item = product;
                    const int maker = QString::fromStdString(product.value("manufacturer_id", std::string())).mid(4).toInt() - 1;
                    if (maker >= 0 && maker < int(std::size(kMakers))) item["manufacturer_name"] = kMakers[maker];
                    items.push_back(std::move(item));
                  }
                  return okData(Json{{"items", items}});
                });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/catalog/full"),
                [](const Caller &, const LoopbackHttpRequest &request) {
                  return okData(page(catalogueProducts(), request));
                });
}

}  // namespace tavro::test
