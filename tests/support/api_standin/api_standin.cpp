#include "tests/support/api_standin/api_standin.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace tavro::test {

namespace api_standin_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refusal(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string text(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

QString qtext(const Json &object, const char *key) { return QString::fromStdString(text(object, key)); }

std::optional<Json> readJsonFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

void writeJsonFile(const QString &path, const Json &value) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  const std::string bytes = value.dump();
  file.write(bytes.data(), qint64(bytes.size()));
  file.commit();
}

Json branch(const char *id, const char *name, const char *address, bool isDefault) {
  return Json{{"id", id},          {"name", name},           {"address", address},
              {"license_grade", "C"}, {"is_default", isDefault}, {"is_active", true}};
}

Json user(const char *id, const ApiStandin::DemoLogin &login, const char *name) {
  Json object{{"id", id}, {"email", login.email}, {"name", name}, {"role", login.role}};
  object["password"] = login.password;
  if (login.totp) object["totp"] = login.totp;
  return object;
}

// The user as the session read and the sign-in answer show it: no password, no second-factor secret.
Json publicUser(const Json &stored, const std::string &businessType) {
  Json shown = stored;
  shown.erase("password");
  shown.erase("totp");
  shown["business_type"] = businessType;
  shown["permissions"] = Json::array();
  return shown;
}

constexpr const char *kMedicines[] = {"Napa", "Seclo", "Ace", "Fexo", "Monas", "Losectil", "Maxpro", "Alatrol",
                                      "Zimax", "Ciprocin", "Sergel", "Tofen", "Rivotril", "Bizoran", "Osartil",
                                      "Cef-3", "Flexi", "Xeldrin", "Pantonix", "Histacin"};
constexpr const char *kStrengths[] = {"500 mg", "20 mg", "10 mg", "250 mg", "40 mg"};

void seedPharmacy(std::vector<Json> &products, std::vector<Json> &batches) {
  for (int n = 1; n <= 200; ++n) {
    Json item = CatalogServer::makeProduct(n);
    const char *brand = kMedicines[(n - 1) % std::size(kMedicines)];
    const char *strength = kStrengths[(n - 1) / int(std::size(kMedicines)) % int(std::size(kStrengths))];
    item["name"] = QStringLiteral("%1 %2 #%3").arg(QLatin1String(brand), QLatin1String(strength)).arg(n).toStdString();
    item["strength"] = strength;
    item["barcode"] = QStringLiteral("8941%1").arg(n, 9, 10, QLatin1Char('0')).toStdString();
    // A strip of ten tablets, sold whole or as loose tablets.
    item["pack_size"] = 10;
    item["base_uom"] = "tablet";
    item["uom_hierarchy_json"] =
        R"([{"uom":"tablet","factor":1},{"uom":"strip","factor":10,"loose":true},{"uom":"box","factor":100}])";
    products.push_back(std::move(item));
    for (int k = 1; k <= 2; ++k) {
      Json batch = CatalogServer::makeBatch(n, k, 40 * k);
      // The first batch runs out soon (sold first), the second a year on.
      const QDate expiry = QDate::currentDate().addMonths(k == 1 ? 2 : 14);
      batch["expiry_date"] = expiry.toString(Qt::ISODate).toStdString();
      batch["branch_id"] = "brn_dhanmondi";
      batches.push_back(std::move(batch));
    }
  }
}

void seedGadgets(std::vector<Json> &products, std::vector<Json> &units) {
  const char *phones[] = {"Galaxy A15 128GB", "Redmi Note 13 256GB", "iPhone 13 128GB", "Pixel 7a 128GB",
                          "Nokia G42 128GB", "realme C67 256GB"};
  for (int n = 1; n <= int(std::size(phones)); ++n) {
    Json item = CatalogServer::makeProduct(n);
    item["name"] = phones[n - 1];
    item["generic_name"] = "Smartphone";
    item["manufacturer"] = "";
    item["inventory_mode"] = "serialized";
    item["pack_size"] = 1;
    item["base_uom"] = "each";
    item["selling_price_minor"] = 1500000 + n * 250000;
    item["mrp_minor"] = 1500000 + n * 250000;
    item["barcode"] = QStringLiteral("6901%1").arg(n, 9, 10, QLatin1Char('0')).toStdString();
    products.push_back(std::move(item));
    for (int k = 1; k <= 5; ++k) {
      Json unit = CatalogServer::makeUnit(n, k);
      unit["selling_price_minor"] = 1500000 + n * 250000;
      units.push_back(std::move(unit));
    }
  }
}

void seedSupermarket(std::vector<Json> &products, std::vector<Json> &batches) {
  const char *goods[] = {"Miniket Rice 5kg", "Fresh Milk 1L", "Soybean Oil 2L", "Red Lentils 1kg", "Tea 400g"};
  for (int n = 1; n <= int(std::size(goods)); ++n) {
    Json item = CatalogServer::makeProduct(n);
    item["name"] = goods[n - 1];
    item["generic_name"] = "";
    item["pack_size"] = 1;
    item["base_uom"] = "each";
    item["barcode"] = QStringLiteral("8901%1").arg(n, 9, 10, QLatin1Char('0')).toStdString();
    products.push_back(std::move(item));
    batches.push_back(CatalogServer::makeBatch(n, 1, 100));
  }
  // Weighed at the scale: a label with the item code "00042" and the weight or price in its digits.
  Json tomatoes = CatalogServer::makeProduct(42);
  tomatoes["name"] = "Tomatoes (loose)";
  tomatoes["generic_name"] = "";
  tomatoes["sold_by"] = "weight";
  tomatoes["weight_uom"] = "kg";
  tomatoes["price_per_uom_minor"] = 12000;
  tomatoes["selling_price_minor"] = 12000;
  tomatoes["mrp_minor"] = 12000;
  tomatoes["pack_size"] = 1;
  tomatoes["base_uom"] = "kg";
  tomatoes["sku"] = "00042";
  tomatoes["barcode"] = "2000042000000";
  products.push_back(std::move(tomatoes));
  batches.push_back(CatalogServer::makeBatch(42, 1, 50));
}

}  // namespace api_standin_detail


ApiStandin::ApiStandin(Options options) : stateDir_(std::move(options.stateDir)) {
  QDir().mkpath(stateDir_);
  if (QFile::exists(QDir(stateDir_).filePath(QStringLiteral("state.json")))) {
    load();
  } else {
    seed(options.generatedProducts, options.generatedBatchesEach);
  }
  routeAll();
}

void ApiStandin::seed(int generatedProducts, int generatedBatchesEach) {
  using namespace api_standin_detail;
  state_ = Json{{"workspaces", Json::object()}, {"tokens", Json::object()}, {"refresh_tokens", Json::object()}};
  const auto addWorkspace = [&](const char *slug, const char *name, const char *businessType, Json branches) {
    Json workspace{{"name", name}, {"business_type", businessType}, {"branches", std::move(branches)},
                   {"users", Json::array()}, {"applied", Json::array()}, {"shifts", Json::array()},
                   {"crash_reports", Json::array()}, {"next_sale_no", 1}};
    workspace["site_config"] = Json{{"business_name", name}, {"receipt_header", name},
                                    {"receipt_footer", "Thank you / ধন্যবাদ"}, {"vat_pct", 0}};
    int index = 1;
    for (const DemoLogin &login : kDemoLogins) {
      if (QLatin1String(login.slug) != QLatin1String(slug)) continue;
      const std::string id = std::string("usr_") + slug + "_" + std::to_string(index++);
      workspace["users"].push_back(user(id.c_str(), login, login.role));
    }
    state_["workspaces"][slug] = std::move(workspace);
  };
  addWorkspace(kPharmacy, "Shanti Pharmacy", "virarozi",
               Json::array({branch("brn_dhanmondi", "Dhanmondi", "House 12, Road 7, Dhanmondi, Dhaka", true),
                            branch("brn_mirpur", "Mirpur", "Plot 3, Section 10, Mirpur, Dhaka", false)}));
  addWorkspace(kGadgets, "Dhaka Gadget House", "gadget",
               Json::array({branch("brn_bashundhara", "Bashundhara City", "Level 5, Panthapath, Dhaka", true)}));
  addWorkspace(kSupermarket, "Nodi Super Shop", "supermarket",
               Json::array({branch("brn_uttara", "Uttara", "Sector 7, Uttara, Dhaka", true)}));

  seedPharmacy(catalogs_[QString::fromLatin1(kPharmacy)].products, catalogs_[QString::fromLatin1(kPharmacy)].batches);
  seedGadgets(catalogs_[QString::fromLatin1(kGadgets)].products, catalogs_[QString::fromLatin1(kGadgets)].units);
  seedSupermarket(catalogs_[QString::fromLatin1(kSupermarket)].products,
                  catalogs_[QString::fromLatin1(kSupermarket)].batches);
  if (generatedProducts > 0) {
    addWorkspace(kBulk, "Bulk Test Pharmacy", "virarozi",
                 Json::array({branch("brn_bulk", "Main", "Test Road 1, Dhaka", true)}));
    CatalogServer generator;
    generator.generate(generatedProducts, generatedBatchesEach);
    for (Json &batch : generator.batches) batch["branch_id"] = "brn_bulk";
    catalogs_[QString::fromLatin1(kBulk)].products = std::move(generator.products);
    catalogs_[QString::fromLatin1(kBulk)].batches = std::move(generator.batches);
  }
  for (const auto &[slug, catalog] : catalogs_) saveCatalog(slug);
  save();
}

void ApiStandin::load() {
  using namespace api_standin_detail;
  const QDir dir(stateDir_);
  state_ = readJsonFile(dir.filePath(QStringLiteral("state.json"))).value_or(Json::object());
  if (!state_.contains("workspaces")) state_["workspaces"] = Json::object();
  for (const char *key : {"tokens", "refresh_tokens"}) {
    if (!state_.contains(key)) state_[key] = Json::object();
  }
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
    const QString slug = QString::fromStdString(it.key());
    const Json stored =
        readJsonFile(dir.filePath(QStringLiteral("catalog-%1.json").arg(slug))).value_or(Json::object());
    Catalog &catalog = catalogs_[slug];
    for (const auto &[key, list] : {std::pair{"products", &catalog.products}, std::pair{"batches", &catalog.batches},
                                    std::pair{"units", &catalog.units}}) {
      if (const auto found = stored.find(key); found != stored.end() && found->is_array()) {
        list->assign(found->begin(), found->end());
      }
    }
  }
}

void ApiStandin::save() const {
  api_standin_detail::writeJsonFile(QDir(stateDir_).filePath(QStringLiteral("state.json")), state_);
}

void ApiStandin::saveCatalog(const QString &slug) const {
  const Catalog &catalog = catalogs_.at(slug);
  Json stored = Json::object();
  stored["products"] = catalog.products;
  stored["batches"] = catalog.batches;
  stored["units"] = catalog.units;
  api_standin_detail::writeJsonFile(QDir(stateDir_).filePath(QStringLiteral("catalog-%1.json").arg(slug)), stored);
}

void ApiStandin::failNext(const QString &method, const QString &path, int status, const QString &code, int times) {
  const std::string codeText = code.toStdString();
  for (int i = 0; i < times; ++i) {
    http().enqueue(method, path,
                   LoopbackHttpResponse::json(status, Json{{"ok", false},
                                                           {"error", {{"code", codeText}, {"message", codeText}}}}));
  }
}

void ApiStandin::stallNext(const QString &method, const QString &path) {
  http().enqueue(method, path, LoopbackHttpResponse::stalled());
}

int ApiStandin::applyCount(const QString &slug, const QString &localId) const {
  int count = 0;
  for (const Json &record : appliedRecords(slug)) count += api_standin_detail::qtext(record, "local_id") == localId;
  return count;
}

QList<ApiStandin::Json> ApiStandin::appliedRecords(const QString &slug) const {
  QList<Json> records;
  const Json &workspaces = state_["workspaces"];
  if (const auto found = workspaces.find(slug.toStdString()); found != workspaces.end()) {
    for (const Json &record : (*found)["applied"]) records.append(record);
  }
  return records;
}

QList<ApiStandin::Json> ApiStandin::shifts(const QString &slug) const {
  QList<Json> list;
  const Json &workspaces = state_["workspaces"];
  if (const auto found = workspaces.find(slug.toStdString()); found != workspaces.end()) {
    for (const Json &shift : (*found)["shifts"]) list.append(shift);
  }
  return list;
}

QList<ApiStandin::Json> ApiStandin::crashReports(const QString &slug) const {
  QList<Json> list;
  const Json &workspaces = state_["workspaces"];
  if (const auto found = workspaces.find(slug.toStdString()); found != workspaces.end()) {
    for (const Json &report : (*found)["crash_reports"]) list.append(report);
  }
  return list;
}

int ApiStandin::productCount(const QString &slug) const {
  if (slug == loadedCatalog_) return int(catalog_.products.size());
  const auto found = catalogs_.find(slug);
  return found == catalogs_.end() ? 0 : int(found->second.products.size());
}

int ApiStandin::batchCount(const QString &slug) const {
  // The catalog server holds the lists of the workspace it last answered for.
  if (slug == loadedCatalog_) return int(catalog_.batches.size());
  const auto found = catalogs_.find(slug);
  return found == catalogs_.end() ? 0 : int(found->second.batches.size());
}

std::optional<QString> ApiStandin::slugOfToken(const QString &token) const {
  const Json &tokens = state_["tokens"];
  const auto found = tokens.find(token.toStdString());
  if (found == tokens.end()) return std::nullopt;
  return api_standin_detail::qtext(*found, "slug");
}

std::optional<ApiStandin::Caller> ApiStandin::callerOf(const LoopbackHttpRequest &request) const {
  const QByteArray authorization = request.header("Authorization");
  if (!authorization.startsWith("Bearer ")) return std::nullopt;
  const std::string token = authorization.mid(7).trimmed().toStdString();
  const Json &tokens = state_["tokens"];
  const auto found = tokens.find(token);
  if (found == tokens.end()) return std::nullopt;
  const std::string slug = api_standin_detail::text(*found, "slug");
  const std::string userId = api_standin_detail::text(*found, "user_id");
  const Json &workspaces = state_["workspaces"];
  const auto workspace = workspaces.find(slug);
  if (workspace == workspaces.end()) return std::nullopt;
  for (const Json &user : (*workspace)["users"]) {
    if (api_standin_detail::text(user, "id") == userId) return Caller{QString::fromStdString(slug), user};
  }
  return std::nullopt;
}

ApiStandin::Json ApiStandin::issueTokens(const QString &slug, const Json &user) {
  const std::string access = "at_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
  const std::string refresh = "rt_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
  const Json owner{{"slug", slug.toStdString()}, {"user_id", api_standin_detail::text(user, "id")}};
  state_["tokens"][access] = owner;
  state_["refresh_tokens"][refresh] = owner;
  save();
  return Json{{"token", access}, {"refresh_token", refresh}};
}

void ApiStandin::routeSignedIn(
    const QString &method, const QString &path,
    std::function<LoopbackHttpResponse(const Caller &, const LoopbackHttpRequest &)> handler) {
  http().route(method, path, [this, handler = std::move(handler)](const LoopbackHttpRequest &request) {
    if (away_) return LoopbackHttpResponse::connectionReset();
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return api_standin_detail::refusal(401, "unauthenticated", "Session expired");
    return handler(*caller, request);
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::beforeCatalogPage(const CatalogServer::PageRequest &page) {
  if (away_) return LoopbackHttpResponse::connectionReset();
  const std::optional<Caller> caller = callerOf(*page.request);
  if (!caller) return api_standin_detail::refusal(401, "unauthenticated", "Session expired");
  if (caller->slug != loadedCatalog_) {
    // The catalog server answers from its own lists: the last caller's catalog goes back, this one's in.
    if (!loadedCatalog_.isEmpty()) {
      Catalog &previous = catalogs_[loadedCatalog_];
      previous.products.swap(catalog_.products);
      previous.batches.swap(catalog_.batches);
      previous.units.swap(catalog_.units);
    }
    Catalog &next = catalogs_[caller->slug];
    next.products.swap(catalog_.products);
    next.batches.swap(catalog_.batches);
    next.units.swap(catalog_.units);
    loadedCatalog_ = caller->slug;
  }
  return std::nullopt;
}

void ApiStandin::routeAll() {
  using namespace api_standin_detail;
  catalog_.setHook([this](const CatalogServer::PageRequest &page) { return beforeCatalogPage(page); });
  const auto open = [this](const QString &method, const QString &path,
                           std::function<LoopbackHttpResponse(const LoopbackHttpRequest &)> handler) {
    http().route(method, path, [this, handler = std::move(handler)](const LoopbackHttpRequest &request) {
      if (away_) return LoopbackHttpResponse::connectionReset();
      return handler(request);
    });
  };
  open(QStringLiteral("POST"), QStringLiteral("/api/auth/login"),
       [this](const LoopbackHttpRequest &request) { return login(request); });
  open(QStringLiteral("POST"), QStringLiteral("/api/auth/token"),
       [this](const LoopbackHttpRequest &request) { return rotate(request); });
  // Any version of the program may talk to the stand-in.
  open(QStringLiteral("GET"), QStringLiteral("/api/version-policy"), [](const LoopbackHttpRequest &) {
    return okData(Json{{"min_supported_version", "0.0.0"}, {"recommended_version", "0.0.0"}, {"hard_block_below", "0.0.0"}});
  });
  open(QStringLiteral("GET"), QStringLiteral("/api/health"),
       [](const LoopbackHttpRequest &) { return okData(Json{{"status", "ok"}}); });

  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    Json data = publicUser(caller.user, text(workspace, "business_type"));
    data["virarozi"] = Json{{"slug", caller.slug.toStdString()}, {"name", workspace["name"]},
                            {"business_type", workspace["business_type"]}};
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/branches"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(Json{{"items", state_["workspaces"][caller.slug.toStdString()]["branches"]}, {"has_more", false}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/site-config"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(state_["workspaces"][caller.slug.toStdString()]["site_config"]);
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/sync/push"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return push(caller, request); });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return currentShift(caller, request); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/shifts/open"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return openShift(caller, request); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/crash-reports"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return crashUpload(caller, request); });
  // "/api/shifts/<id>/close": the id is one path segment, so the default handler routes it.
  http().setDefaultHandler([this](const LoopbackHttpRequest &request) {
    if (away_) return LoopbackHttpResponse::connectionReset();
    const QString path = request.decodedPath();
    if (request.method == QLatin1String("POST") && path.startsWith(QLatin1String("/api/shifts/")) &&
        path.endsWith(QLatin1String("/close"))) {
      const std::optional<Caller> caller = callerOf(request);
      if (!caller) return refusal(401, "unauthenticated", "Session expired");
      return closeShift(*caller, request);
    }
    return refusal(404, "not_found", "Not found");
  });
}

LoopbackHttpResponse ApiStandin::login(const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json body = request.bodyJson();
  const std::string email = QString::fromStdString(text(body, "email")).trimmed().toLower().toStdString();
  const std::string password = text(body, "password");
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
    for (const Json &user : (*it)["users"]) {
      if (text(user, "email") != email) continue;
      if (text(user, "password") != password) return refusal(401, "invalid_credentials", "Wrong e-mail or password");
      if (user.contains("totp")) {
        const std::string totp = text(body, "totp");
        if (totp.empty()) return refusal(400, "2fa_required", "Enter the code from your authenticator app");
        if (totp != text(user, "totp")) return refusal(400, "invalid_2fa", "That code is not right");
      }
      const QString slug = QString::fromStdString(it.key());
      Json data = issueTokens(slug, user);
      if (body.value("issue_refresh_token", false) != true) data.erase("refresh_token");
      data["user"] = publicUser(user, text(*it, "business_type"));
      data["virarozi"] = Json{{"slug", it.key()}, {"name", (*it)["name"]}, {"business_type", (*it)["business_type"]}};
      return okData(data);
    }
  }
  return refusal(401, "invalid_credentials", "Wrong e-mail or password");
}

// A refresh token is good for one use: the rotation spends it and hands out a new pair.
LoopbackHttpResponse ApiStandin::rotate(const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const std::string refresh = text(request.bodyJson(), "refresh_token");
  Json &refreshTokens = state_["refresh_tokens"];
  const auto found = refreshTokens.find(refresh);
  if (refresh.empty() || found == refreshTokens.end()) {
    return refusal(401, "session_expired", "Please sign in again");
  }
  const Json owner = *found;
  refreshTokens.erase(found);
  const Json &workspace = state_["workspaces"][text(owner, "slug")];
  for (const Json &user : workspace["users"]) {
    if (text(user, "id") == text(owner, "user_id")) return okData(issueTokens(qtext(owner, "slug"), user));
  }
  save();
  return refusal(401, "session_expired", "Please sign in again");
}

LoopbackHttpResponse ApiStandin::push(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json body = request.bodyJson();
  if (!body.is_object() || !body.contains("records") || !body["records"].is_array()) {
    return refusal(400, "bad_request", "records missing");
  }
  Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  Json records = Json::array();
  Json rejected = Json::array();
  for (const Json &record : body["records"]) {
    const std::string localId = text(record, "local_id");
    const std::string kind = text(record, "kind");
    if (localId.empty() || kind.empty()) {
      rejected.push_back(Json{{"local_id", localId}, {"kind", kind}, {"reason", "invalid"},
                              {"message", "local_id and kind are required"}});
      continue;
    }
    // "local_id" is the idempotency key: a repeat is answered as the first time and applies nothing.
    const Json *first = nullptr;
    for (const Json &applied : workspace["applied"]) {
      if (text(applied, "local_id") == localId) {
        first = &applied;
        break;
      }
    }
    Json answer;
    if (first) {
      answer = (*first)["answer"];
    } else {
      const int sequence = int(workspace["applied"].size()) + 1;
      answer = Json{{"local_id", localId}, {"kind", kind},
                    {"server_id", QStringLiteral("srv_%1").arg(sequence, 6, 10, QLatin1Char('0')).toStdString()}};
      if (kind.rfind("sale.", 0) == 0) {
        const int saleNo = workspace.value("next_sale_no", 1);
        workspace["next_sale_no"] = saleNo + 1;
        answer["sale_no"] = QStringLiteral("S-%1").arg(saleNo, 6, 10, QLatin1Char('0')).toStdString();
      }
      workspace["applied"].push_back(Json{{"local_id", localId}, {"kind", kind},
                                          {"payload", record.value("payload", Json::object())}, {"answer", answer}});
    }
    records.push_back(std::move(answer));
  }
  save();
  if (dropsAfterApply_ > 0) {
    --dropsAfterApply_;
    return LoopbackHttpResponse::connectionReset();
  }
  return okData(Json{{"records", records}, {"rejected_records", rejected}});
}

LoopbackHttpResponse ApiStandin::currentShift(const Caller &caller, const LoopbackHttpRequest &request) {
  const std::string branchId = request.query.queryItemValue(QStringLiteral("branch_id")).toStdString();
  for (const Json &shift : state_["workspaces"][caller.slug.toStdString()]["shifts"]) {
    if (api_standin_detail::text(shift, "status") == "open" && api_standin_detail::text(shift, "branch_id") == branchId) {
      return api_standin_detail::okData(Json{{"shift", shift}});
    }
  }
  return api_standin_detail::okData(Json{{"shift", nullptr}});
}

LoopbackHttpResponse ApiStandin::openShift(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json body = request.bodyJson();
  const std::string branchId = text(body, "branch_id");
  if (branchId.empty()) return refusal(400, "validation_failed", "branch_id is required");
  Json &shifts = state_["workspaces"][caller.slug.toStdString()]["shifts"];
  for (const Json &shift : shifts) {
    if (text(shift, "status") == "open" && text(shift, "branch_id") == branchId) {
      return refusal(409, "shift_already_open", "A shift is already open at this branch");
    }
  }
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Json shift{{"id", QStringLiteral("shf_%1").arg(shifts.size() + 1, 6, 10, QLatin1Char('0')).toStdString()},
             {"branch_id", branchId},
             {"opened_at", body.value("opened_at_device", now)},
             {"closed_at", nullptr},
             {"opening_float_minor", body.value("opening_float_minor", qint64(0))},
             {"closing_counted_minor", nullptr},
             {"status", "open"},
             {"opened_by_user_id", caller.user["id"]}};
  shifts.push_back(shift);
  save();
  return okData(shift);
}

LoopbackHttpResponse ApiStandin::closeShift(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  const std::string shiftId = segments.size() == 5 ? segments.at(3).toStdString() : std::string();
  const Json body = request.bodyJson();
  const auto counted = body.find("closing_counted_minor");
  if (counted == body.end() || !counted->is_number_integer()) {
    return refusal(400, "validation_failed", "closing_counted_minor is required");
  }
  Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  for (Json &shift : workspace["shifts"]) {
    if (text(shift, "id") != shiftId) continue;
    if (text(shift, "status") != "open") return refusal(409, "shift_already_closed", "This shift is already closed");
    // Expected cash: the float and every cash tender of the sales pushed for this shift.
    qint64 cashSales = 0;
    for (const Json &applied : workspace["applied"]) {
      const Json &payload = applied["payload"];
      if (!payload.is_object() || payload.value("shift_id", std::string()) != shiftId) continue;
      if (const auto tenders = payload.find("tenders"); tenders != payload.end() && tenders->is_array()) {
        for (const Json &tender : *tenders) {
          if (text(tender, "method") == "cash" && tender.contains("amount_minor") && tender["amount_minor"].is_number_integer()) {
            cashSales += tender["amount_minor"].get<qint64>();
          }
        }
      }
    }
    const qint64 opening = shift.value("opening_float_minor", qint64(0));
    const qint64 countedMinor = counted->get<qint64>();
    shift["status"] = "closed";
    shift["closed_at"] = QDateTime::currentSecsSinceEpoch();
    shift["closing_counted_minor"] = countedMinor;
    shift["closed_by_user_id"] = caller.user["id"];
    save();
    return okData(Json{{"shift", shift},
                       {"opening_float_minor", opening},
                       {"cash_sales_minor", cashSales},
                       {"expected_cash_minor", opening + cashSales},
                       {"counted_cash_minor", countedMinor},
                       {"variance_minor", countedMinor - (opening + cashSales)},
                       {"cash_drop_minor", 0},
                       {"drawer_expense_minor", 0}});
  }
  return refusal(404, "not_found", "No such shift");
}

LoopbackHttpResponse ApiStandin::crashUpload(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json body = request.bodyJson();
  if (!body.is_object() || !body.contains("reports") || !body["reports"].is_array()) {
    return refusal(400, "bad_request", "reports missing");
  }
  Json &stored = state_["workspaces"][caller.slug.toStdString()]["crash_reports"];
  // Each report is kept once per "local_id"; the answer names the ids taken now and the ones seen before.
  Json accepted = Json::array();
  Json duplicates = Json::array();
  for (const Json &report : body["reports"]) {
    const Json localId = report.value("local_id", Json());
    bool seen = false;
    for (const Json &earlier : stored) seen = seen || earlier.value("local_id", Json()) == localId;
    (seen ? duplicates : accepted).push_back(localId);
    if (!seen) stored.push_back(report);
  }
  save();
  return okData(Json{{"accepted", accepted}, {"duplicates", duplicates}});
}

}  // namespace tavro::test
