#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_rights.h"
#include "tests/support/api_standin/api_standin_vehicle_bookings.h"
#include "tests/support/api_standin/api_standin_vehicle_leads.h"

#include <algorithm>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QTcpSocket>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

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
  if (login.pin) object["pin"] = login.pin;
  return object;
}

Json demoCustomer(const char *id, const char *name, const char *nameBn, const char *phone, qint64 balance, qint64 limit,
                  qint64 points) {
  return Json{{"id", id}, {"name", name}, {"name_bn", nameBn}, {"phone", phone}, {"on_account_balance_minor", balance},
              {"on_account_limit_minor", limit}, {"status", "active"}, {"points_balance", points}};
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
    // Of the prescription-only strengths, Rivotril is a controlled drug (an NCD register entry for each sale)
    // and Zimax, Ciprocin and Cef-3 are antibiotics (an antibiotic register entry), each with its own generic.
    if (item.value("rx_required", false)) {
      const std::string name = brand;
      if (name == "Rivotril") {
        item["ncd_class"] = "A";
        item["generic_name"] = "Clonazepam";
      }
      for (const auto &[antibiotic, generic] : {std::pair{"Zimax", "Azithromycin"}, std::pair{"Ciprocin", "Ciprofloxacin"},
                                               std::pair{"Cef-3", "Cefixime"}}) {
        if (name != antibiotic) continue;
        item["is_antibiotic"] = true;
        item["generic_name"] = generic;
      }
    }
    products.push_back(std::move(item));
    for (int k = 1; k <= 2; ++k) {
      Json batch = CatalogServer::makeBatch(n, k, 40 * k);
      // The first batch runs out soon (sold first), the second a year on.
      const QDate expiry = QDate::currentDate().addMonths(k == 1 ? 2 : 14);
      batch["expiry_date"] = expiry.toString(Qt::ISODate).toStdString();
      batch["branch_id"] = "brn_dhanmondi";
      // A lot's cost is of its base unit: 70 paisa a tablet, a strip of ten bought for 7 taka and sold for
      // about 9.50.
      batch["cost_minor"] = 70;
      // One lot is under a DGDA recall: the catalogue's alert, the compliance recalls and the counter all
      // read it from this batch.
      if (n == 2 && k == 1) {
        batch["is_recalled"] = true;
        batch["recall_reason"] = "Dissolution test failed";
        batch["recall_issued_by"] = "DGDA";
        batch["recall_circular_no"] = "DGDA/REC/2026/114";
        batch["recalled_at"] = QDateTime::currentSecsSinceEpoch() - 3600;
      }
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
  // One model in three variants, for receiving and stocking a whole variant group at once.
  products.front()["variant_group_id"] = "vg_galaxy_a15";
  products.front()["variant_label"] = "128GB Light Blue";
  const char *variants[][2] = {{"Galaxy A15 128GB Black", "128GB Black"}, {"Galaxy A15 256GB Yellow", "256GB Yellow"}};
  for (int v = 0; v < int(std::size(variants)); ++v) {
    Json item = CatalogServer::makeProduct(int(std::size(phones)) + 1 + v);
    item["name"] = variants[v][0];
    item["variant_label"] = variants[v][1];
    item["variant_group_id"] = "vg_galaxy_a15";
    item["generic_name"] = "Smartphone";
    item["manufacturer"] = "";
    item["inventory_mode"] = "serialized";
    item["pack_size"] = 1;
    item["base_uom"] = "each";
    item["selling_price_minor"] = 1750000 + v * 300000;
    item["mrp_minor"] = 1750000 + v * 300000;
    products.push_back(std::move(item));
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
  // 50 kg, in the grams a weighed product's stock is kept in.
  batches.push_back(CatalogServer::makeBatch(42, 1, 50000));
}

// The business day of a device time ("2026-03-01T18:30:00.000Z") on the Dhaka calendar (UTC+6).
QString dhakaDate(const std::string &isoUtc) {
  const QDateTime at = QDateTime::fromString(QString::fromStdString(isoUtc), Qt::ISODateWithMs);
  if (!at.isValid()) return {};
  return at.toUTC().addSecs(6 * 3600).date().toString(Qt::ISODate);
}

QString dhakaDateOfSecs(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).addSecs(6 * 3600).date().toString(Qt::ISODate);
}

qint64 integer(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// A payment kind as the reports name it ("cash", "bkash", ...).
std::string tenderKind(const Json &tender) {
  const std::string kind = text(tender, "kind");
  return kind.empty() ? text(tender, "method") : kind;
}

std::string sha256Hex(const std::string &value) {
  return QCryptographicHash::hash(QByteArray::fromStdString(value), QCryptographicHash::Sha256).toHex().toStdString();
}

// Why an approval of what `requesterId` asked for is refused, or none: the approver must be another user, an
// owner or manager, whose own PIN makes the hash of "<user id>:<pin>" (and is not locked by wrong tries).
std::optional<LoopbackHttpResponse> approvalRefusal(Json &workspace, const Json &body, const std::string &requesterId) {
  return standin_rights::approvalRefusal(workspace, body, requesterId);
}

// A device names the batch it made for a lot it received before a pull gave it the server's:
// "brl_<product>_<batch number>", then "@<branch>" and maybe "#<tag>". Every such "batch_id" of a pushed
// payload (at any depth) that is no batch of the server's is read as the server's batch of that product,
// number and branch, so that a sale, a transfer or a count of a freshly received lot lands where the
// receipt (or the transfer's receive) before it put the goods.
void foldDeviceBatchIds(Json &value, const std::vector<Json> &batches) {
  if (value.is_array()) {
    for (Json &element : value) foldDeviceBatchIds(element, batches);
    return;
  }
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() != "batch_id" || !it.value().is_string()) {
      foldDeviceBatchIds(it.value(), batches);
      continue;
    }
    const std::string local = it.value().get<std::string>();
    if (local.rfind("brl_", 0) != 0) continue;
    const auto known = std::find_if(batches.begin(), batches.end(), [&](const Json &batch) { return text(batch, "id") == local; });
    if (known != batches.end()) continue;
    for (const Json &batch : batches) {
      const std::string prefix = "brl_" + text(batch, "product_id") + "_" + text(batch, "batch_no");
      if (local.rfind(prefix, 0) != 0 || text(batch, "id").rfind("brl_", 0) == 0) continue;
      std::string rest = local.substr(prefix.size());
      if (!rest.empty() && rest[0] == '#') rest.clear();  // the earlier form, of no branch
      if (!rest.empty() && (rest[0] != '@' || rest.substr(1, rest.find('#') - 1) != text(batch, "branch_id"))) continue;
      it.value() = text(batch, "id");
      break;
    }
  }
}

}  // namespace api_standin_detail


ApiStandin::ApiStandin(Options options)
    : stateDir_(std::move(options.stateDir)),
      unknownRouteFails_(options.unknownRouteFails),
      saveTimer_(std::make_unique<QTimer>()),
      live_(std::make_unique<QWebSocketServer>(QStringLiteral("Tavrolinde API stand-in"), QWebSocketServer::NonSecureMode)) {
  QObject::connect(live_.get(), &QWebSocketServer::newConnection, live_.get(), [this] { liveConnected(); });
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(50);
  QObject::connect(saveTimer_.get(), &QTimer::timeout, saveTimer_.get(), [this] { writeState(); });
  QDir().mkpath(stateDir_);
  if (QFile::exists(QDir(stateDir_).filePath(QStringLiteral("state.json")))) {
    load();
  } else {
    seed(options.generatedProducts);
  }
  routeAll();
}

ApiStandin::~ApiStandin() {
  if (saveTimer_->isActive()) writeState();
  for (const LiveSocket &live : liveSockets_) {
    live.socket->disconnect();
    live.socket->abort();
  }
}

void ApiStandin::setAway(bool away) {
  away_ = away;
  if (!away) return;
  // Gone: the live sockets drop as the connections would (each drop takes itself off the list).
  const std::vector<LiveSocket> dropped = liveSockets_;
  for (const LiveSocket &live : dropped) live.socket->abort();
}

void ApiStandin::acceptLive(QTcpSocket *socket, const QByteArray &received, const LoopbackHttpRequest &request) {
  const std::optional<Caller> caller = callerOf(request);
  if (away_ || request.decodedPath() != QLatin1String("/api/live") || !caller) {
    if (!away_) socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    away_ ? socket->abort() : socket->disconnectFromHost();
    socket->deleteLater();
    return;
  }
  liveHandshakes_[socket->peerPort()] = caller->slug;
  // The websocket server reads the upgrade request itself: the bytes go back in front of the socket's buffer.
  for (qsizetype i = received.size() - 1; i >= 0; --i) socket->ungetChar(received.at(i));
  live_->handleConnection(socket);
}

void ApiStandin::liveConnected() {
  while (live_->hasPendingConnections()) {
    QWebSocket *socket = live_->nextPendingConnection();
    const auto found = liveHandshakes_.find(socket->peerPort());
    const QString slug = found == liveHandshakes_.end() ? QString() : found->second;
    if (found != liveHandshakes_.end()) liveHandshakes_.erase(found);
    if (slug.isEmpty() || away_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    liveSockets_.push_back(LiveSocket{socket, slug});
    QObject::connect(socket, &QWebSocket::disconnected, live_.get(), [this, socket] {
      std::erase_if(liveSockets_, [socket](const LiveSocket &live) { return live.socket == socket; });
      socket->deleteLater();
    });
    // The client's pings need no answer.
    socket->sendTextMessage(QStringLiteral("{\"hello\":true,\"events\":[]}"));
  }
}

int ApiStandin::liveConnectionCount(const QString &slug) const {
  return int(std::count_if(liveSockets_.begin(), liveSockets_.end(), [&](const LiveSocket &live) {
    return live.slug == slug && live.socket->state() == QAbstractSocket::ConnectedState;
  }));
}

void ApiStandin::publish(const QString &slug, const QString &type, const Json &payload,
                         const std::optional<QString> &branchId) {
  const Json event{{"type", type.toStdString()},
                   {"virarozi_id", slug.toStdString()},
                   {"branch_id", branchId ? Json(branchId->toStdString()) : Json()},
                   {"ts", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
                   {"payload", payload}};
  const QString frame = QString::fromStdString(Json{{"hello", false}, {"events", Json::array({event})}}.dump());
  for (const LiveSocket &live : liveSockets_) {
    if (live.slug == slug) live.socket->sendTextMessage(frame);
  }
}

std::vector<ApiStandin::Json> &ApiStandin::batchesOf(const QString &slug) {
  return slug == loadedCatalog_ ? catalog_.batches : catalogs_[slug].batches;
}

bool ApiStandin::setBatchStock(const QString &slug, const QString &batchId, qint64 qty) {
  for (Json &batch : batchesOf(slug)) {
    if (api_standin_detail::qtext(batch, "id") != batchId) continue;
    batch["stock_qty"] = qty;
    dirtyCatalogs_.insert(slug);
    publish(slug, QStringLiteral("stock.changed"),
            Json{{"batch_id", batchId.toStdString()}, {"product_id", batch["product_id"]}, {"new_qty", qty}},
            api_standin_detail::qtext(batch, "branch_id").isEmpty()
                ? std::nullopt
                : std::optional<QString>(api_standin_detail::qtext(batch, "branch_id")));
    return true;
  }
  return false;
}

std::optional<qint64> ApiStandin::batchStock(const QString &slug, const QString &batchId) const {
  const auto found = catalogs_.find(slug);
  if (slug != loadedCatalog_ && found == catalogs_.end()) return std::nullopt;
  for (const Json &batch : slug == loadedCatalog_ ? catalog_.batches : found->second.batches) {
    if (api_standin_detail::qtext(batch, "id") == batchId) return api_standin_detail::integer(batch, "stock_qty");
  }
  return std::nullopt;
}

void ApiStandin::seed(int generatedProducts) {
  using namespace api_standin_detail;
  state_ = Json{{"workspaces", Json::object()}, {"tokens", Json::object()}, {"refresh_tokens", Json::object()}};
  const auto addWorkspace = [&](const char *slug, const char *name, const char *businessType, Json branches,
                                const char *tagline = "") {
    Json workspace{{"name", name}, {"business_type", businessType}, {"branches", std::move(branches)},
                   {"users", Json::array()}, {"applied", Json::array()}, {"shifts", Json::array()},
                   {"refunds", Json::array()},
                   {"crash_reports", Json::array()}, {"next_sale_no", 1}};
    workspace["site_config"] = Json{{"business_name", name}, {"receipt_header", tagline},
                                    {"receipt_footer", "Thank you / ধন্যবাদ"}, {"vat_pct", 0}};
    int index = 1;
    for (const DemoLogin &login : kDemoLogins) {
      if (QLatin1String(login.slug) != QLatin1String(slug)) continue;
      const std::string id = std::string("usr_") + slug + "_" + std::to_string(index++);
      workspace["users"].push_back(user(id.c_str(), login, login.name));
    }
    state_["workspaces"][slug] = std::move(workspace);
  };
  addWorkspace(kPharmacy, "Shanti Pharmacy", "virarozi",
               Json::array({branch("brn_dhanmondi", "Dhanmondi", "House 12, Road 7, Dhanmondi, Dhaka", true),
                            branch("brn_mirpur", "Mirpur", "Plot 3, Section 10, Mirpur, Dhaka", false)}),
               "Genuine medicines, fair prices");
  {
    // A regular who buys on account (owing 200 taka of a 5,000 taka limit), and one who saves points: a
    // point is worth one taka, ten at least per redemption, one point earned per 100 taka.
    Json &pharmacy = state_["workspaces"][kPharmacy];
    pharmacy["customers"] = Json::array({demoCustomer("cus_rahim", "Rahim Uddin", "রহিম উদ্দিন", "01711000001", -20000, 500000, 0),
                                         demoCustomer("cus_nasrin", "Nasrin Akter", "নাসরিন আক্তার", "01711000002", 0, 0, 5000)});
    pharmacy["loyalty"] = Json{{"enabled", true}, {"earn_points_per_100", 1}, {"redeem_paisa_per_point", 100},
                               {"min_redeem_points", 10}};
  }
  addWorkspace(kGadgets, "Dhaka Gadget House", "gadget",
               Json::array({branch("brn_bashundhara", "Bashundhara City", "Level 5, Panthapath, Dhaka", true)}),
               "Phones, tablets and accessories");
  addWorkspace(kSupermarket, "Nodi Super Shop", "supermarket",
               Json::array({branch("brn_uttara", "Uttara", "Sector 7, Uttara, Dhaka", true)}),
               "Fresh every day");
  addWorkspace(kMotors, "Tejgaon Auto Gallery", "motors",
               Json::array({branch("brn_tejgaon", "Tejgaon", "Plot 45, Tejgaon I/A, Dhaka", true)}),
               "Reconditioned cars and bikes");
  seedMotors();
  seedVehicleBookings(state_["workspaces"][kMotors]);
  seedVehicleLeads(state_["workspaces"][kMotors]);

  seedDemoCustomers();
  seedBranchLicences();
  seedPharmacy(catalogs_[QString::fromLatin1(kPharmacy)].products, catalogs_[QString::fromLatin1(kPharmacy)].batches);
  seedPurchasedLots();
  seedGadgets(catalogs_[QString::fromLatin1(kGadgets)].products, catalogs_[QString::fromLatin1(kGadgets)].units);
  seedUsedDevices(catalogs_[QString::fromLatin1(kGadgets)].units);
  seedSoldDevices();
  seedSupermarket(catalogs_[QString::fromLatin1(kSupermarket)].products,
                  catalogs_[QString::fromLatin1(kSupermarket)].batches);
  seedDemoInvoiceScans();
  // Instalments, delivery zones and the shop's location.
  seedCommerceSettings();
  seedPaymentSettings();
  if (generatedProducts > 0) {
    addWorkspace(kBulk, "Bulk Test Pharmacy", "virarozi",
                 Json::array({branch("brn_bulk", "Main", "Test Road 1, Dhaka", true)}));
    // Every product has one batch in stock at the branch, so that the counter can sell any of them.
    CatalogServer generator;
    generator.generate(generatedProducts, 1);
    for (Json &batch : generator.batches) {
      batch["branch_id"] = "brn_bulk";
      batch["stock_qty"] = 1000;
    }
    catalogs_[QString::fromLatin1(kBulk)].products = std::move(generator.products);
    catalogs_[QString::fromLatin1(kBulk)].batches = std::move(generator.batches);
  }
  placeStockInBranches();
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
  placeStockInBranches();
}

void ApiStandin::placeStockInBranches() {
  using namespace api_standin_detail;
  // Stock always lies at a branch: a batch or unit without one (as older folders hold them) is at the
  // workspace's default branch, so another branch never shows it and a transfer moves it out of there.
  for (auto &[slug, catalog] : catalogs_) {
    const Json &branches = state_["workspaces"][slug.toStdString()]["branches"];
    std::string home;
    for (const Json &branch : branches) {
      if (home.empty() || branch.value("is_default", false)) home = text(branch, "id");
      if (branch.value("is_default", false)) break;
    }
    if (home.empty()) continue;
    bool moved = false;
    for (std::vector<Json> *rows : {&catalog.batches, &catalog.units}) {
      for (Json &row : *rows) {
        if (!text(row, "branch_id").empty()) continue;
        row["branch_id"] = home;
        moved = true;
      }
    }
    if (moved) dirtyCatalogs_.insert(slug);
  }
}

void ApiStandin::save() const { saveTimer_->start(); }

void ApiStandin::writeState() const {
  saveTimer_->stop();
  // The stock lives in the catalogs: one whose stock moved is written again, so a restart keeps it.
  for (const QString &slug : std::exchange(dirtyCatalogs_, {})) saveCatalog(slug);
  api_standin_detail::writeJsonFile(QDir(stateDir_).filePath(QStringLiteral("state.json")), state_);
}

void ApiStandin::saveCatalog(const QString &slug) const {
  // The catalog server holds the lists of the workspace it last answered for.
  const bool served = slug == loadedCatalog_;
  const Catalog &catalog = catalogs_.at(slug);
  Json stored = Json::object();
  stored["products"] = served ? catalog_.products : catalog.products;
  stored["batches"] = served ? catalog_.batches : catalog.batches;
  stored["units"] = served ? catalog_.units : catalog.units;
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
  if (found == tokens.end()) {
    // A paired device may push and do nothing else under its own token.
    const Json devices = state_.value("device_tokens", Json::object());
    const auto device = devices.find(token);
    if (device == devices.end() || request.decodedPath() != QLatin1String("/api/sync/push")) return std::nullopt;
    return Caller{api_standin_detail::qtext(*device, "slug"), Json{{"id", ""}, {"device_id", (*device)["device_id"]}}};
  }
  const std::string slug = api_standin_detail::text(*found, "slug");
  const std::string userId = api_standin_detail::text(*found, "user_id");
  const Json &workspaces = state_["workspaces"];
  const auto workspace = workspaces.find(slug);
  if (workspace == workspaces.end()) return std::nullopt;
  for (const Json &user : (*workspace)["users"]) {
    if (api_standin_detail::text(user, "id") != userId) continue;
    // A suspended or archived member's sessions end with her account.
    if (!standin_rights::memberActive(user)) return std::nullopt;
    return Caller{QString::fromStdString(slug), withRights(*workspace, user)};
  }
  return std::nullopt;
}

QString ApiStandin::pairDevice(const QString &slug, const QString &deviceId) {
  const qint64 issuedAt = QDateTime::currentSecsSinceEpoch();
  const auto encoded = [](const Json &part) {
    return QByteArray::fromStdString(part.dump()).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
  };
  const Json claims{{"kind", "device"}, {"device_id", deviceId.toStdString()}, {"virarozi_id", slug.toStdString()},
                    {"iat", issuedAt}, {"exp", issuedAt + 30 * 86400}};
  const std::string token = encoded(Json{{"alg", "HS256"}, {"typ", "JWT"}}) + "." + encoded(claims) + ".standin-device";
  state_["device_tokens"][token] = Json{{"slug", slug.toStdString()}, {"device_id", deviceId.toStdString()}};
  save();
  return QString::fromStdString(token);
}

ApiStandin::Json ApiStandin::issueTokens(const QString &slug, const Json &user) {
  // A bearer token shaped as the server's: a JWT whose claims name the user, the workspace, the role and
  // the expiry, which the program reads to open its saved session when it starts without the network. The
  // signature is nobody's: the stand-in knows its tokens by their whole text.
  const qint64 issuedAt = QDateTime::currentSecsSinceEpoch();
  const auto encoded = [](const Json &part) {
    return QByteArray::fromStdString(part.dump()).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
  };
  const Json claims{{"sub", api_standin_detail::text(user, "id")}, {"virarozi_id", slug.toStdString()},
                    {"role", api_standin_detail::text(user, "role")}, {"email", api_standin_detail::text(user, "email")},
                    {"iat", issuedAt}, {"exp", issuedAt + 30 * 86400},
                    {"jti", QUuid::createUuid().toString(QUuid::Id128).toStdString()}};
  const std::string access = encoded(Json{{"alg", "HS256"}, {"typ", "JWT"}}) + "." + encoded(claims) + ".standin";
  const std::string refresh = "rt_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
  const Json owner{{"slug", slug.toStdString()}, {"user_id", api_standin_detail::text(user, "id")}};
  // A session is named by its issue time: two of one person's sessions opened in the same second are still two.
  qint64 sessionIat = issuedAt;
  for (bool taken = true; taken; ) {
    taken = false;
    for (const auto &[kept, session] : state_["tokens"].items()) {
      taken = taken || (session.value("user_id", Json()) == owner["user_id"] && session.value("slug", Json()) == owner["slug"] &&
                        session.value("iat", qint64(-1)) == sessionIat);
    }
    if (taken) ++sessionIat;
  }
  state_["tokens"][access] = owner;
  state_["tokens"][access]["iat"] = sessionIat;  // the session list shows it
  // The refresh token belongs to the session of its bearer token: ending the session ends it too.
  state_["refresh_tokens"][refresh] = owner;
  state_["refresh_tokens"][refresh]["access"] = access;
  save();
  return Json{{"token", access}, {"refresh_token", refresh}};
}

void ApiStandin::routeSignedIn(
    const QString &method, const QString &path,
    std::function<LoopbackHttpResponse(const Caller &, const LoopbackHttpRequest &)> handler) {
  http().route(method, path, [this, route = method + QLatin1Char(' ') + path, handler = std::move(handler)](const LoopbackHttpRequest &request) {
    if (away_) return LoopbackHttpResponse::connectionReset();
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return signedOutRefusal(request);
    keepPinAttemptsOf(caller->slug);
    LoopbackHttpResponse response = once(caller->slug, request, [&] { return handler(*caller, request); });
    if (const auto drop = answersToDrop_.find(route); drop != answersToDrop_.end() && drop->second > 0) {
      --drop->second;
      return LoopbackHttpResponse::connectionReset();
    }
    return response;
  });
}

LoopbackHttpResponse ApiStandin::once(const QString &slug, const LoopbackHttpRequest &request,
                                      const std::function<LoopbackHttpResponse()> &answer) {
  const QByteArray key = request.header("Idempotency-Key").trimmed();
  if (key.isEmpty() || request.method == QLatin1String("GET")) return answer();
  // A write repeated under its key gets the first answer again and books nothing. Only a write that was
  // taken is kept: a refused one (a wrong PIN) may be tried again under the same key.
  const std::string id = (request.method + QLatin1Char(' ') + request.decodedPath()).toStdString() + " " + key.toStdString();
  Json &kept = state_["workspaces"][slug.toStdString()]["idempotency"];
  if (kept.is_object() && kept.contains(id)) {
    return LoopbackHttpResponse::json(int(kept[id].value("status", 200)),
                                      QByteArray::fromStdString(kept[id].value("body", std::string())));
  }
  LoopbackHttpResponse response = answer();
  if (response.status / 100 == 2 && !response.reset && !response.stall) {
    state_["workspaces"][slug.toStdString()]["idempotency"][id] =
        Json{{"status", response.status}, {"body", response.body.toStdString()}};
    save();
  }
  return response;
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
  // The full pull and the inventory list read one product list, the pull and the batches tab one batch list.
  if (page.list == CatalogServer::List::products) return productList(*caller, *page.request);
  if (page.list == CatalogServer::List::batches) return batchList(*caller, *page.request);
  return std::nullopt;
}

void ApiStandin::routeAll() {
  using namespace api_standin_detail;
  catalog_.setHook([this](const CatalogServer::PageRequest &page) { return beforeCatalogPage(page); });
  http().setUpgradeHandler([this](QTcpSocket *socket, const QByteArray &received, const LoopbackHttpRequest &request) {
    acceptLive(socket, received, request);
  });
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
  // Signing out ends the refresh token it names (the access token runs out by itself).
  open(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), [this](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (body.is_object() && body.contains("refresh_token") && body["refresh_token"].is_string()) {
      state_["refresh_tokens"].erase(body["refresh_token"].get<std::string>());
      save();
    }
    return okData(Json::object());
  });
  // Any version of the program may talk to the stand-in.
  open(QStringLiteral("GET"), QStringLiteral("/api/version-policy"), [](const LoopbackHttpRequest &) {
    return okData(Json{{"min_supported_version", "0.0.0"}, {"recommended_version", "0.0.0"}, {"hard_block_below", "0.0.0"}});
  });
  routeCatalogue();

  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    Json data = shownUser(caller.user, text(workspace, "business_type"));
    data["two_factor_enabled"] = caller.user.contains("totp");
    data["virarozi"] = Json{{"slug", caller.slug.toStdString()}, {"name", workspace["name"]},
                            {"business_type", workspace["business_type"]}};
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/branches"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    // A person the staff page tied to a branch works there: theirs is the one branch they are given, so a
    // device they sign in to binds it. Everyone else sees every branch.
    const std::string tiedTo = text(caller.user, "branch_id");
    Json branches = Json::array();
    for (const Json &branch : state_["workspaces"][caller.slug.toStdString()]["branches"]) {
      if (!tiedTo.empty() && text(branch, "id") != tiedTo) continue;
      branches.push_back(branchWithLicences(caller.slug, branch));
    }
    return okData(Json{{"items", branches}, {"has_more", false}});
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
  // The shop's shifts, newest first, 25 a page; the cursor is the offset of the next page.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/shifts"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    using namespace api_standin_detail;
    const Json &shifts = state_["workspaces"][caller.slug.toStdString()]["shifts"];
    const int offset = qMax(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt());
    const int limit = qBound(1, request.query.queryItemValue(QStringLiteral("limit")).toInt(), 25);
    Json items = Json::array();
    for (int i = int(shifts.size()) - 1 - offset; i >= 0 && int(items.size()) < limit; --i) items.push_back(shifts[size_t(i)]);
    const bool more = offset + int(items.size()) < int(shifts.size());
    return okData(Json{{"items", items}, {"next_cursor", more ? Json(std::to_string(offset + items.size())) : Json()}});
  });
  // A cash drop approved by a manager other than the one who took the cash out (its recorder, else the
  // caller), with that manager's own PIN hash ("<user id>:<pin>").
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/cash-drops"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    using namespace api_standin_detail;
    const Json body = request.bodyJson();
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    std::string requester = text(caller.user, "id");
    if (workspace.contains("cash_drops") && workspace["cash_drops"].is_array()) {
      for (const Json &kept : workspace["cash_drops"]) {
        if (!text(body, "id").empty() && text(kept, "id") == text(body, "id") && !text(kept, "created_by").empty()) {
          requester = text(kept, "created_by");
        }
      }
    }
    if (const std::optional<LoopbackHttpResponse> refused = approvalRefusal(workspace, body, requester)) return *refused;
    Json drop = body;
    drop.erase("manager_pin_hash");
    drop["approved_at"] = QDateTime::currentSecsSinceEpoch();
    drop["approved_by_user_id"] = body.value("manager_user_id", Json());
    // The drop the counter queued is the one approved now: one drop, whichever reached the server first.
    if (!workspace.contains("cash_drops") || !workspace["cash_drops"].is_array()) workspace["cash_drops"] = Json::array();
    Json *known = nullptr;
    for (Json &kept : workspace["cash_drops"]) {
      if (!text(drop, "id").empty() && text(kept, "id") == text(drop, "id")) known = &kept;
    }
    if (known && known->contains("approved_at")) return okData(Json{{"drop", *known}});
    if (known) {
      for (auto it = drop.begin(); it != drop.end(); ++it) (*known)[it.key()] = it.value();
    } else {
      workspace["cash_drops"].push_back(drop);
    }
    save();
    return okData(Json{{"drop", known ? *known : drop}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/crash-reports"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return crashUpload(caller, request); });
  // Signing out ends the session here too: its bearer token and the refresh token it hands back stop working.
  open(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), [this](const LoopbackHttpRequest &request) {
    const QByteArray authorization = request.header("Authorization");
    if (authorization.startsWith("Bearer ")) state_["tokens"].erase(authorization.mid(7).trimmed().toStdString());
    const std::string refresh = text(request.bodyJson(), "refresh_token");
    if (!refresh.empty()) state_["refresh_tokens"].erase(refresh);
    save();
    return okData(Json{{"signed_out", true}});
  });
  // The shop's customers, found by a part of the name or the phone.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/customers"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    Json items = Json::array();
    for (const Json &known : state_["workspaces"][caller.slug.toStdString()].value("customers", Json::array())) {
      const bool match = q.isEmpty() || qtext(known, "name").contains(q, Qt::CaseInsensitive) ||
                         qtext(known, "name_bn").contains(q) || qtext(known, "phone").contains(q);
      if (!match) continue;
      Json shown = known;
      shown.erase("points_balance");
      items.push_back(std::move(shown));
    }
    return okData(Json{{"items", items}, {"has_more", false}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/loyalty/program"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(state_["workspaces"][caller.slug.toStdString()].value("loyalty", Json{{"enabled", false}}));
  });
  // Who may approve a discount or price above the cashier's limit: the workspace's owners and managers.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json managers = Json::array();
    for (const Json &known : state_["workspaces"][caller.slug.toStdString()]["users"]) {
      const std::string role = text(known, "role");
      if (role == "owner" || role == "manager") {
        managers.push_back(Json{{"id", text(known, "id")}, {"name", text(known, "name")}, {"role", role}});
      }
    }
    return okData(Json{{"managers", managers}});
  });
  // The promotions in force now, as the promotions page made them: active and within their dates.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Json running = Json::array();
    for (const Json &promotion : moneyInStateOf(caller.slug)["promotions"]) {
      if (text(promotion, "status") != "active" || integer(promotion, "starts_at") > nowMs) continue;
      if (integer(promotion, "ends_at") != 0 && integer(promotion, "ends_at") < nowMs) continue;
      Json rule = promotion;
      rule.erase("status");
      rule.erase("scope_display_name");
      running.push_back(std::move(rule));
    }
    return okData(Json{{"promotions", running}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/sales"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return salesList(caller, request); });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) { return zReport(caller, request); });
  routeScreens();
  routeDoctors();
  routePrescriptions();
  routeStock();
  routeSerialized();
  routeQuickAdd();
  routeProductImport();
  routeCompliance();
  routeCustomers();
  routeReports();
  routeStorefrontAnalytics();
  routeStaff();
  routePharmacistsOnDuty();
  routeToday();
  routePrintStation();
  routeReceipts();
  // The label templates (after the receipts, whose list they replace).
  routeLabels();
  routeLicenseDocs();
  routeSettings();
  routeStoreSettings();
  routeAccessTokens();
  // The custom hostnames of the shop's website.
  routeWebsite();
  // The Facebook & Instagram page and the connected ChatGPT apps.
  routeIntegrations();
  // The data export and the account deletion.
  routeExports();
  // Instalments, loyalty, couriers, delivery and the shop's location.
  routeCommerceSettings();
  routePaymentSettings();
  // Telegram alerts and the customer's receipt SMS.
  routeAlerts();
  routeInvoiceScans();
  routeExpenses();
  routeImeiChecker();
  routeWarranty();
  // Purchase orders, reorder suggestions and supplier invoices (after the screens, whose order list it replaces).
  routePurchasePaper();
  // Returns to suppliers.
  routeSupplierReturns();
  routeMoneyIn();
  // Online orders, couriers and notifications.
  routeOrders();
  routeTradeIn();
  routeVehicles();
  routeVehicleReports();
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/bookings"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return vehicleBookingsPage(state_["workspaces"][caller.slug.toStdString()], request);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/leads"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return vehicleLeadsPage(state_["workspaces"][caller.slug.toStdString()], request);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/test-drives"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    return vehicleTestDrivesPage(state_["workspaces"][caller.slug.toStdString()], request);
  });
  // The support desk's contact, the tickets and the help assistant.
  routeSupport();
  // Sign-up, the mails around a sign-in, the magic link, the sessions and the cold-start sample.
  routeAccounts();
  // Pairing a counter, its device token's renewal and its removal.
  routeDevices();
  // The storefront categories and the products changed one by one or in bulk.
  routeProducts();
  // The grocery and surgical catalogues' searches and the catalogues' items one by one.
  routeCatalogueItems();
  // The SMS templates and the SMS credit.
  routeSms();
  // "/api/shifts/<id>/close" and "/api/sales/<id>": the id is one path segment, so the default handler
  // routes them.
  const auto answerPath = [this](const LoopbackHttpRequest &request) {
    const QString path = request.decodedPath();
    const QStringList segments = path.split(QLatin1Char('/'));
    const bool shiftClose = request.method == QLatin1String("POST") && segments.size() == 5 &&
                            path.startsWith(QLatin1String("/api/shifts/")) && segments.at(4) == QLatin1String("close");
    const bool oneSale = request.method == QLatin1String("GET") && segments.size() == 4 &&
                         path.startsWith(QLatin1String("/api/sales/"));
    const bool shareLink = request.method == QLatin1String("GET") && segments.size() == 5 &&
                           path.startsWith(QLatin1String("/api/sales/")) && segments.at(4) == QLatin1String("share-link");
    const bool loyaltyAccount = request.method == QLatin1String("GET") && segments.size() == 5 &&
                                path.startsWith(QLatin1String("/api/loyalty/accounts/"));
    if (shiftClose || oneSale || shareLink || loyaltyAccount) {
      const std::optional<Caller> caller = callerOf(request);
      if (!caller) return signedOutRefusal(request);
      if (shiftClose) return closeShift(*caller, request);
      if (oneSale) return saleDetail(*caller, segments.at(3));
      if (loyaltyAccount) return loyaltyAccountOf(*caller, segments.at(4));
      return shareLinkOf(*caller, segments.at(3));
    }
    // The purchase orders and supplier invoices one by one (before the screens' own order detail).
    if (std::optional<LoopbackHttpResponse> answer = answerPurchasePaperPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerScreenPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerDoctorPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerStockPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerCustomerPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerStaffPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerHelpPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerPrescriptionPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerReceiptPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerLicenseDocPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerBranchPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerTradeInPath(request)) return *answer;
    const std::optional<Caller> seller = callerOf(request);
    if (std::optional<LoopbackHttpResponse> answer = answerVehicleSalePath(
            state_["workspaces"], request, seller ? std::optional<QString>(seller->slug) : std::nullopt, seller ? seller->user : Json())) {
      save();
      return *answer;
    }
    if (std::optional<LoopbackHttpResponse> answer = answerVehicleUnitPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerInvoiceScanPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerExpenseCategoryPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerMoneyInPath(request)) return *answer;
    // The label templates' own paths.
    if (std::optional<LoopbackHttpResponse> answer = answerLabelPath(request)) return *answer;
    // The units one by one.
    if (std::optional<LoopbackHttpResponse> answer = answerUnitPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerPrintJobPath(request)) return *answer;
    // Returns to suppliers.
    if (std::optional<LoopbackHttpResponse> answer = answerSupplierReturnPath(request)) return *answer;
    // One supplier's account and one supplier payment.
    if (std::optional<LoopbackHttpResponse> answer = answerSupplierAccountPath(request)) return *answer;
    // Online orders, shipments and notifications one by one.
    if (std::optional<LoopbackHttpResponse> answer = answerOrdersPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerAccessTokenPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerHostnamePath(request)) return *answer;
    // One support ticket and its replies.
    if (std::optional<LoopbackHttpResponse> answer = answerSupportPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerSmsTemplatePath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerImeiCheckerPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerWarrantyPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerDevicePath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerReceiptMailPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerProductPath(request)) return *answer;
    if (std::optional<LoopbackHttpResponse> answer = answerCatalogueItemPath(request)) return *answer;
    noteUnanswered(request);
    return refusal(404, "not_found", "Not found");
  };
  http().setDefaultHandler([this, answerPath](const LoopbackHttpRequest &request) {
    if (away_) return LoopbackHttpResponse::connectionReset();
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return answerPath(request);
    keepPinAttemptsOf(caller->slug);
    LoopbackHttpResponse response = once(caller->slug, request, [&] { return answerPath(request); });
    // A path with an id in it loses its answer as a fixed route does (dropAnswerOfNext with the whole path).
    if (const auto drop = answersToDrop_.find(request.method + QLatin1Char(' ') + request.decodedPath());
        drop != answersToDrop_.end() && drop->second > 0) {
      --drop->second;
      return LoopbackHttpResponse::connectionReset();
    }
    return response;
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::managerApprovalRefusal(const QString &slug, const Json &body,
                                                                      const std::string &requesterId) {
  return api_standin_detail::approvalRefusal(state_["workspaces"][slug.toStdString()], body, requesterId);
}

LoopbackHttpResponse ApiStandin::login(const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json body = request.bodyJson();
  const std::string email = QString::fromStdString(text(body, "email")).trimmed().toLower().toStdString();
  const std::string password = text(body, "password");
  // Every shop's staff sign in, not only the demo sign-ins.
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) staffOf(QString::fromStdString(it.key()));
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
    for (Json &user : (*it)["users"]) {
      if (text(user, "email") != email) continue;
      // No password signs in a person who has none (an invitee not set up yet): an empty one never matches.
      if (password.empty() || text(user, "password") != password) {
        return refusal(401, "invalid_credentials", "Wrong e-mail or password");
      }
      if (!standin_rights::memberActive(user)) {
        return refusal(403, "user_inactive", "This account has been suspended: ask the shop's owner");
      }
      if (user.contains("totp")) {
        const std::string totp = text(body, "totp");
        if (totp.empty()) return refusal(400, "2fa_required", "Enter the code from your authenticator app");
        if (totp != text(user, "totp")) return refusal(400, "invalid_2fa", "That code is not right");
      }
      const QString slug = QString::fromStdString(it.key());
      // The staff list shows when each person last signed in (stored with the tokens just below).
      user["last_login_at"] = QDateTime::currentSecsSinceEpoch();
      Json data = issueTokens(slug, user);
      if (body.value("issue_refresh_token", false) != true) data.erase("refresh_token");
      data["user"] = shownUser(user, text(*it, "business_type"));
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
  // A revoked session stays ended: its refresh token buys nothing.
  if (found->value("revoked", false)) return refusal(401, "session_revoked", "This session was signed out");
  const Json owner = *found;
  refreshTokens.erase(found);
  const Json &workspace = state_["workspaces"][text(owner, "slug")];
  for (const Json &user : workspace["users"]) {
    if (text(user, "id") != text(owner, "user_id")) continue;
    if (!standin_rights::memberActive(user)) {
      save();
      return refusal(401, "user_inactive", "This account has been suspended");
    }
    return okData(issueTokens(qtext(owner, "slug"), user));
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
    if (first) {
      records.push_back((*first)["answer"]);
      continue;
    }
    Json answer;
    const bool isSale = kind == "sales" || kind == "sale.create";
    const std::size_t appliedBefore = workspace["applied"].size();
    if (std::optional<Json> rejection = applyRecord(caller, workspace, record, answer)) {
      // The rows of a refused sale are refused after it; a sale taken on a later try takes them again.
      if (isSale && !rejection->value("retriable", false)) workspace["refused_sales"][localId] = *rejection;
      rejected.push_back(std::move(*rejection));
      continue;
    }
    if (isSale && workspace.contains("refused_sales")) workspace["refused_sales"].erase(localId);
    // The activity log tells which till sent it (a kind booked elsewhere adds no applied record).
    if (workspace["applied"].size() > appliedBefore) workspace["applied"].back()["device_id"] = body.value("device_id", Json());
    records.push_back(std::move(answer));
  }
  save();
  if (dropsAfterApply_ > 0) {
    --dropsAfterApply_;
    return LoopbackHttpResponse::connectionReset();
  }
  LoopbackHttpResponse answer = okData(Json{{"records", records}, {"rejected_records", rejected}});
  if (pushAnswersGate_ && !pushAnswersGate_->isReleased()) answer.heldBy(pushAnswersGate_);
  return answer;
}

ApiStandin::Caller ApiStandin::makerOf(const Caller &sender, const Json &workspace, const Json &record) const {
  using namespace api_standin_detail;
  const std::string maker = text(record, "made_by_user_id");
  if (maker.empty()) return sender;
  for (const Json &user : workspace.value("users", Json::array())) {
    if (text(user, "id") == maker) return Caller{sender.slug, withRights(workspace, user)};
  }
  return sender;
}

std::optional<ApiStandin::Json> ApiStandin::applyRecord(const Caller &sender, Json &workspace, const Json &record,
                                                        Json &answer) {
  using namespace api_standin_detail;
  // The server books a queued record to whoever made it, not to whoever's session happens to push it.
  const Caller caller = makerOf(sender, workspace, record);
  const std::string localId = text(record, "local_id");
  const std::string kind = text(record, "kind");
  Json payload = record.value("payload", Json::object());
  foldDeviceBatchIds(payload, batchesOf(caller.slug));
  const auto refuse = [&](const char *reason, const char *message) {
    return Json{{"local_id", localId}, {"kind", kind}, {"reason", reason}, {"message", message}};
  };
  const auto refuseWith = [&](const Refusal &refusal) {
    Json rejection = refuse(refusal.reason.c_str(), refusal.message.c_str());
    if (refusal.retriable) rejection["retriable"] = true;
    if (refusal.details.is_object()) rejection["details"] = refusal.details;
    return rejection;
  };
  // What the record does is done with the rights of the session that sends it; its maker is only whom it is
  // booked to.
  if (std::optional<Refusal> refused = pushRightsRefusal(sender, caller, workspace, kind, payload)) return refuseWith(*refused);
  if (kind == "sales" || kind == "sale.create") {
    if (std::optional<Refusal> refused = saleOverrideRefusal(sender, caller, workspace, payload)) return refuseWith(*refused);
  }
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const int sequence = int(workspace["applied"].size()) + 1;
  const bool isSale = kind == "sales" || kind == "sale.create";
  answer = Json{{"local_id", localId}, {"kind", kind},
                {"server_id", QStringLiteral("%1_%2")
                                  .arg(QLatin1String(isSale ? "sal" : "srv"))
                                  .arg(sequence, 6, 10, QLatin1Char('0'))
                                  .toStdString()}};
  Json applied{{"local_id", localId}, {"kind", kind}, {"payload", payload}, {"applied_at", now},
               {"booked_to_user_id", caller.user.value("id", Json(""))}};
  // A sale is rung up by the person who made it, unless it names its cashier.
  if (isSale && applied["payload"].is_object() && text(applied["payload"], "cashier_user_id").empty()) {
    applied["payload"]["cashier_user_id"] = caller.user.value("id", Json(""));
  }
  // A price given below a line's own under a manager's approval holds only with that manager's own PIN.
  if (const Json given = payload.value("price_override", Json()); kind == "sale_lines" && given.is_object() &&
                                                                 !text(given, "manager_user_id").empty()) {
    if (approvalRefusal(workspace, given, text(given, "by_user_id"))) {
      return refuse("invalid_manager_pin", "The manager PIN of the price given is not right");
    }
  }
  // A suspended customer takes no new sale on account, whatever the device let through.
  if (const Json *buyer = isSale ? customerOf(workspace, text(payload, "customer_id")) : nullptr;
      buyer && text(*buyer, "status") == "inactive") {
    for (const Json &tender : payload.value("tenders", Json::array())) {
      if (tenderKind(tender) == "on_account" && integer(tender, "amount_minor") > 0) {
        return refuse("customer_suspended", "The customer is suspended: no new on-account sales");
      }
    }
  }
  if (std::optional<Refusal> refused = applyBooking(caller, workspace, kind, payload, answer, applied)) {
    return refuseWith(*refused);
  }
  if (isSale) {
    // A due or points need a customer the server knows: a sale naming one it has never seen is refused, and
    // nothing of it is booked.
    qint64 chargedOnAccount = 0;
    for (const Json &tender : payload.value("tenders", Json::array())) {
      if (tenderKind(tender) == "on_account") chargedOnAccount += integer(tender, "amount_minor");
    }
    if ((chargedOnAccount > 0 || integer(payload, "loyalty_redeem_points") > 0) && !customerOf(workspace, text(payload, "customer_id"))) {
      return refuse("customer_not_found", "The sale names a customer the server does not know");
    }
    // What the sale put on the customer's account and the points it redeemed come off the customer's figures.
    if (Json *buyer = customerOf(workspace, text(payload, "customer_id"))) {
      qint64 onAccount = 0;
      for (const Json &tender : payload.value("tenders", Json::array())) {
        if (tenderKind(tender) == "on_account") onAccount += integer(tender, "amount_minor");
      }
      const qint64 redeemed = integer(payload, "loyalty_redeem_points");
      if (redeemed > integer(*buyer, "points_balance")) return refuse("insufficient_points", "Not enough loyalty points");
      (*buyer)["points_balance"] = integer(*buyer, "points_balance") - redeemed;
      if (onAccount > 0) {
        (*buyer)["on_account_balance_minor"] = integer(*buyer, "on_account_balance_minor") - onAccount;
        answer["on_account_balance_after_minor"] = (*buyer)["on_account_balance_minor"];
      }
    }
    // Only a sale the server takes is numbered: a refused one leaves no gap before the next.
    const int saleNo = workspace.value("next_sale_no", 1);
    workspace["next_sale_no"] = saleNo + 1;
    answer["sale_no"] = QStringLiteral("S-%1").arg(saleNo, 6, 10, QLatin1Char('0')).toStdString();
    // The sale belongs to the shift it names, else to the shift open at its branch when it arrives.
    if (!text(payload, "shift_id").empty()) applied["shift_id"] = payload["shift_id"];
    for (const Json &shift : workspace["shifts"]) {
      if (!applied.contains("shift_id") && text(shift, "status") == "open" &&
          text(shift, "branch_id") == text(payload, "branch_id")) {
        applied["shift_id"] = shift["id"];
      }
    }
  } else if (kind == "sale.refund") {
    const std::string saleId = text(payload, "sale_id");
    std::optional<Json> sale;
    for (const Json &known : sales(caller.slug)) {
      if (text(known, "server_id") == saleId) sale = known;
    }
    if (!sale) return refuse("not_found", "No such sale");
    const qint64 amount = integer(payload, "refund_amount_paisa");
    if (amount < 1 || amount > integer(*sale, "total_minor") - integer(*sale, "refunded_amount_minor")) {
      return refuse("already_refunded", "The refund is more than the sale has left");
    }
    // The refund is attested by the manager's own PIN, sent as the hash of "<user id>:<pin>".
    const standin_rights::PinCheck attested =
        standin_rights::checkPinHash(workspace, text(payload, "manager_user_id"), text(payload, "manager_pin_hash"));
    if (attested.verdict == standin_rights::PinVerdict::locked) return refuse("too_many_attempts", "Too many wrong PINs: try again later");
    if (!attested.ok()) return refuse("invalid_pin", "The manager PIN is not right");
    // A refund given at the till while the server was away is of the day and the drawer it was given in: the
    // shift last opened at the sale's branch before it (a branch has one shift open at a time), else the
    // sale's own.
    const QDateTime given = QDateTime::fromString(qtext(payload, "refunded_at"), Qt::ISODateWithMs);
    const qint64 givenAt = given.isValid() ? given.toSecsSinceEpoch() : now;
    Json shiftId = sale->value("shift_id", Json());
    qint64 latestOpen = -1;
    for (const Json &shift : workspace["shifts"]) {
      const qint64 opened = integer(shift, "opened_at");
      if (text(shift, "branch_id") != text(*sale, "branch_id") || opened > givenAt || opened < latestOpen) continue;
      latestOpen = opened;
      shiftId = shift["id"];
    }
    workspace["refunds"].push_back(Json{{"local_id", localId},
                                        {"sale_id", saleId},
                                        {"amount_minor", amount},
                                        {"method", text(payload, "refund_method")},
                                        {"lines", payload.value("lines", Json::array())},
                                        {"shift_id", shiftId},
                                        {"refunded_at", givenAt},
                                        {"refunded_by_user_id", caller.user.value("id", Json(""))},
                                        {"approved_by_user_id", payload.value("manager_user_id", Json())},
                                        {"applied_at", now}});
  }
  if (kind.rfind("user.", 0) == 0) {
    if (const auto refused = applyStaffChange(caller.slug, kind, payload, text(answer, "server_id"))) {
      return refuse(refused->first.c_str(), refused->second.c_str());
    }
  }
  if (kind.rfind("branch.", 0) == 0) {
    if (const auto refused = applyBranchChange(workspace, kind, payload, text(answer, "server_id"))) {
      return refuse(refused->first.c_str(), refused->second.c_str());
    }
  }
  if (kind.rfind("expense.", 0) == 0) {
    Json expense = payload;
    if (kind == "expense.create") expense["created_by_user_id"] = caller.user.value("id", Json(""));
    applyExpenseChange(caller.slug, kind, expense);
  }
  // A product the device made here is not in these books (its create is taken, not kept): its update is
  // taken the same way.
  if (kind == "product.update") applyProductUpdate(caller.slug, payload);
  if (kind == "theme.apply") applyThemeApply(caller.slug, payload);
  if (kind.rfind("vehicle_unit.", 0) == 0) applyVehicleUnitChange(caller.slug, kind, payload);
  if (kind.rfind("vehicle_booking.", 0) == 0) applyVehicleBookingChange(workspace, kind, payload);
  if (kind.rfind("vehicle_lead.", 0) == 0 || kind.rfind("test_drive.", 0) == 0) applyVehicleLeadChange(workspace, kind, payload);
  if (kind == "vehicle_document.upsert") applyVehicleDocumentChange(caller.slug, payload);
  bookDeferred(caller.slug, workspace, applied);
  applied.erase("sold_units");
  applied.erase("restock");
  applied["answer"] = answer;
  workspace["applied"].push_back(std::move(applied));
  if (isSale) {
    publish(caller.slug, QStringLiteral("sale.created"),
            Json{{"sale_id", answer["server_id"]}, {"sale_no", answer["sale_no"]}}, qtext(payload, "branch_id"));
  } else if (kind.rfind("customer.", 0) == 0) {
    applyCustomerChange(workspace, kind, payload, answer["server_id"]);
  }
  return std::nullopt;
}

QList<ApiStandin::Json> ApiStandin::sales(const QString &slug) const {
  using namespace api_standin_detail;
  QList<Json> list;
  const Json &workspaces = state_["workspaces"];
  const auto found = workspaces.find(slug.toStdString());
  if (found == workspaces.end()) return list;
  const Json &workspace = *found;
  for (const Json &applied : workspace["applied"]) {
    const std::string kind = text(applied, "kind");
    if (kind != "sales" && kind != "sale.create") continue;
    Json sale = applied["payload"];
    if (!sale.is_object()) sale = Json::object();
    sale["local_id"] = applied["local_id"];
    sale["server_id"] = applied["answer"]["server_id"];
    sale["sale_no"] = applied["answer"].value("sale_no", Json());
    sale["shift_id"] = applied.value("shift_id", Json());
    sale["applied_at"] = applied.value("applied_at", Json());
    if (applied.contains("voided_at")) sale["voided_at"] = applied["voided_at"];
    if (applied.contains("voided_by_user_id")) sale["voided_by_user_id"] = applied["voided_by_user_id"];
    Json lines = Json::array();
    Json payments = Json::array();
    for (const Json &child : workspace["applied"]) {
      if (text(child["payload"], "sale_local_id") != text(applied, "local_id")) continue;
      Json item = child["payload"];
      item["server_id"] = child["answer"]["server_id"];
      if (child.contains("base_qty")) item["base_qty"] = child["base_qty"];
      if (text(child, "kind") == "sale_lines") lines.push_back(std::move(item));
      if (text(child, "kind") == "payments") payments.push_back(std::move(item));
    }
    sale["lines"] = std::move(lines);
    sale["payments"] = std::move(payments);
    qint64 refunded = 0;
    for (const Json &refund : workspace.value("refunds", Json::array())) {
      if (text(refund, "sale_id") == text(sale, "server_id")) refunded += integer(refund, "amount_minor");
    }
    sale["refunded_amount_minor"] = refunded;
    list.append(std::move(sale));
  }
  return list;
}

ApiStandin::Json *ApiStandin::customerOf(Json &workspace, const std::string &customerId) {
  if (customerId.empty() || !workspace.contains("customers")) return nullptr;
  for (Json &known : workspace["customers"]) {
    if (api_standin_detail::text(known, "id") == customerId) return &known;
  }
  return nullptr;
}

std::optional<ApiStandin::Json> ApiStandin::customer(const QString &slug, const QString &customerId) const {
  const Json &workspaces = state_["workspaces"];
  const auto found = workspaces.find(slug.toStdString());
  if (found == workspaces.end()) return std::nullopt;
  for (const Json &known : found->value("customers", Json::array())) {
    if (api_standin_detail::qtext(known, "id") == customerId) return known;
  }
  return std::nullopt;
}

QList<ApiStandin::Json> ApiStandin::customersWithPhone(const QString &slug, const QString &phone) const {
  QList<Json> held;
  const Json &workspaces = state_["workspaces"];
  const auto found = workspaces.find(slug.toStdString());
  if (found == workspaces.end()) return held;
  for (const Json &known : found->value("customers", Json::array())) {
    if (api_standin_detail::qtext(known, "phone") == phone) held.append(known);
  }
  return held;
}

LoopbackHttpResponse ApiStandin::loyaltyAccountOf(const Caller &caller, const QString &customerId) {
  using namespace api_standin_detail;
  const std::optional<Json> known = customer(caller.slug, customerId);
  if (!known) return refusal(404, "not_found", "No such customer");
  return okData(Json{{"customer_id", customerId.toStdString()}, {"points_balance", integer(*known, "points_balance")},
                     {"lifetime_points", integer(*known, "points_balance")},
                     {"ledger", {{"items", known->value("loyalty_ledger", Json::array())}}}});
}

QList<ApiStandin::Json> ApiStandin::refunds(const QString &slug) const {
  QList<Json> list;
  const Json &workspaces = state_["workspaces"];
  if (const auto found = workspaces.find(slug.toStdString()); found != workspaces.end()) {
    for (const Json &refund : found->value("refunds", Json::array())) list.append(refund);
  }
  return list;
}

namespace api_standin_detail {

// When the device made the sale ("created_at_device"), else when it arrived, in seconds since 1970.
qint64 createdAtSecs(const Json &sale) {
  const QDateTime made = QDateTime::fromString(qtext(sale, "created_at_device"), Qt::ISODateWithMs);
  return made.isValid() ? made.toSecsSinceEpoch() : integer(sale, "applied_at");
}

// The unit a sale line's "qty" counts, as the sale detail names it: the device's "sold_uom", else for a whole
// line of a packed product its pack (the hierarchy's unit of that many pieces, else "pack"); none for pieces.
Json soldUnitOf(const Json &line, const std::vector<Json> &products) {
  if (line.contains("sold_uom")) return line["sold_uom"];
  if (line.value("is_loose", false) || line.contains("qty_milli")) return Json();
  for (const Json &product : products) {
    if (product.value("id", Json()) != line.value("product_id", Json())) continue;
    const qint64 pack = product.value("pack_size", qint64(1));
    if (pack <= 1) return Json();
    const Json &stored = product.value("uom_hierarchy_json", Json());
    const Json levels = stored.is_string() ? Json::parse(stored.get<std::string>(), nullptr, false) : Json::array();
    for (const Json &level : levels.is_array() ? levels : Json::array()) {
      if (level.is_object() && level.value("factor", qint64(0)) == pack) return level.value("uom", Json("pack"));
    }
    return "pack";
  }
  return Json();
}

// A pushed sale as the sales list shows it, its customer by name.
Json saleSummary(const Json &sale, const Json &users, const Json &customers) {
  const qint64 total = integer(sale, "total_minor");
  const qint64 refunded = integer(sale, "refunded_amount_minor");
  const Json &tenders = sale.contains("tenders") && sale["tenders"].is_array() ? sale["tenders"] : Json::array();
  qint64 onAccount = 0;
  for (const Json &tender : tenders) onAccount += tenderKind(tender) == "on_account" ? integer(tender, "amount_minor") : 0;
  std::string cashierName;
  for (const Json &user : users) {
    if (user["id"] == sale.value("cashier_user_id", Json())) cashierName = text(user, "name");
  }
  std::string customerName;
  for (const Json &customer : customers) {
    if (customer.value("id", Json()) == sale.value("customer_id", Json())) customerName = text(customer, "name");
  }
  return Json{{"id", sale["server_id"]},
              {"sale_no", sale["sale_no"]},
              {"customer_id", sale.value("customer_id", Json())},
              {"customer_name", customerName.empty() ? Json() : Json(customerName)},
              {"cashier_user_id", sale.value("cashier_user_id", Json())},
              {"cashier_name", cashierName.empty() ? Json() : Json(cashierName)},
              {"branch_id", sale.value("branch_id", Json())},
              {"subtotal_minor", integer(sale, "subtotal_minor")},
              {"discount_minor", integer(sale, "discount_minor")},
              {"vat_minor", integer(sale, "vat_minor")},
              {"total_minor", total},
              {"status", sale.contains("voided_at") ? "voided" : total > 0 && refunded >= total ? "refunded" : "completed"},
              // Seconds since 1970, as every list of sales reads it.
              {"created_at", createdAtSecs(sale)},
              {"voided_at", sale.value("voided_at", Json())},
              {"primary_payment_method", tenders.empty() ? Json() : Json(tenderKind(tenders.front()))},
              {"refunded_amount_minor", refunded},
              {"on_account_minor", onAccount}};
}

}  // namespace api_standin_detail

// The sales history and the reports' totals page through this list with their filters: "from" and "to"
// (seconds, "to" not included) of when the sale was made, "status" ("completed", "voided", "refunded_any"
// for any refund, "pending"), "cashier_user_id", "branch_id" and "q" (a part of the sale number, the cashier's
// name, the customer's name, any case); "limit" a page (50 unless told) and "cursor" where the last one ended.
LoopbackHttpResponse ApiStandin::salesList(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  const Json &users = workspace["users"];
  const Json customers = workspace.value("customers", Json::array());
  const auto asked = [&request](const char *key) { return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
  bool hasFrom = false, hasTo = false;
  const qint64 from = asked("from").toLongLong(&hasFrom);
  const qint64 to = asked("to").toLongLong(&hasTo);
  const std::string status = asked("status").toStdString();
  const std::string cashier = asked("cashier_user_id").toStdString();
  const std::string branch = asked("branch_id").toStdString();
  const QString q = asked("q").trimmed().toLower();
  bool limited = false;
  const qint64 limit = std::clamp<qint64>(asked("limit").toLongLong(&limited), 1, 500);
  const qint64 start = std::max<qint64>(0, asked("cursor").toLongLong());
  Json matching = Json::array();
  const QList<Json> all = sales(caller.slug);
  // Newest first, as the sales history reads them.
  for (auto it = all.crbegin(); it != all.crend(); ++it) {
    const Json summary = saleSummary(*it, users, customers);
    const qint64 at = integer(summary, "created_at");
    if ((hasFrom && at < from) || (hasTo && at >= to)) continue;
    if (status == "refunded_any" ? integer(summary, "refunded_amount_minor") <= 0 : !status.empty() && text(summary, "status") != status) continue;
    if (!cashier.empty() && text(summary, "cashier_user_id") != cashier) continue;
    if (!branch.empty() && text(summary, "branch_id") != branch) continue;
    if (!q.isEmpty()) {
      bool hit = false;
      for (const char *key : {"sale_no", "cashier_name", "customer_name"}) hit = hit || qtext(summary, key).toLower().contains(q);
      if (!hit) continue;
    }
    matching.push_back(summary);
  }
  const qint64 size = limited ? limit : 50;
  Json items = Json::array();
  for (qint64 i = start; i < qint64(matching.size()) && i < start + size; ++i) items.push_back(matching[std::size_t(i)]);
  const bool more = start + size < qint64(matching.size());
  return okData(Json{{"items", items}, {"has_more", more}, {"next_cursor", more ? Json(std::to_string(start + size)) : Json()}});
}

LoopbackHttpResponse ApiStandin::saleDetail(const Caller &caller, const QString &saleId) {
  using namespace api_standin_detail;
  const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  const Json customers = workspace.value("customers", Json::array());
  for (const Json &sale : sales(caller.slug)) {
    if (qtext(sale, "server_id") != saleId) continue;
    Json detail = saleSummary(sale, workspace["users"], customers);
    Json items = Json::array();
    for (const Json &line : sale["lines"]) {
      const qint64 qty = line.contains("qty_milli") ? integer(line, "qty_milli") : integer(line, "qty");
      const qint64 price = integer(line, "unit_price_minor");
      const qint64 gross = line.contains("line_total_minor") ? integer(line, "line_total_minor")
                           : line.contains("qty_milli")       ? (qty * price + 500) / 1000
                                                              : qty * price;
      items.push_back(Json{{"id", line["server_id"]},
                           {"name", line.value("name", Json())},
                           {"qty", line.contains("qty_milli") ? Json(double(qty) / 1000.0) : Json(qty)},
                           {"uom", line.value("uom", Json())},
                           {"sold_uom", soldUnitOf(line, productsOf(caller.slug))},
                           {"is_loose", line.value("is_loose", false)},
                           {"unit_price_minor", price},
                           {"line_total_minor", gross - integer(line, "line_discount_minor")},
                           {"product_id", line.value("product_id", Json())},
                           {"sku", line.value("sku", Json())},
                           {"batch_id", line.value("batch_id", Json())},
                           {"batch_no", line.value("batch_no", Json())},
                           {"batches", line.value("batches", Json())},
                           {"serial_no", line.value("serial_no", Json())},
                           {"imei", line.value("imei", Json())},
                           {"warranty_days", line.value("warranty_days", Json())}});
    }
    detail["items"] = std::move(items);
    Json payments = Json::array();
    for (const Json &tender : sale.value("tenders", Json::array())) {
      payments.push_back(Json{{"provider", tenderKind(tender)}, {"amount_minor", integer(tender, "amount_minor")}});
    }
    detail["payments"] = std::move(payments);
    return okData(detail);
  }
  return refusal(404, "not_found", "No such sale");
}

// The public receipt page of a pushed sale.
LoopbackHttpResponse ApiStandin::shareLinkOf(const Caller &caller, const QString &saleId) {
  using namespace api_standin_detail;
  for (const Json &sale : sales(caller.slug)) {
    if (qtext(sale, "server_id") != saleId) continue;
    return okData(Json{{"sale_no", sale["sale_no"]}, {"url", (origin() + QStringLiteral("/r/") + saleId).toStdString()}});
  }
  return refusal(404, "not_found", "No such sale");
}

// The day's figures of every sale, refund and closed shift whose business day is the asked date.
LoopbackHttpResponse ApiStandin::zReport(const Caller &caller, const LoopbackHttpRequest &request) {
  using namespace api_standin_detail;
  const QString date = request.query.queryItemValue(QStringLiteral("date"));
  if (date.isEmpty()) return refusal(400, "validation_failed", "date is required");
  const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  qint64 salesCount = 0, salesTotal = 0, first = 0, last = 0, voidsCount = 0;
  std::map<std::string, std::pair<qint64, qint64>> byProvider;
  std::vector<std::string> providerOrder;
  // The day's sales per person who rang them up, in the order each first sold.
  std::map<std::string, std::pair<qint64, qint64>> byCashier;
  std::vector<std::string> cashierOrder;
  for (const Json &sale : sales(caller.slug)) {
    if (dhakaDate(text(sale, "created_at_device")) != date) continue;
    if (sale.contains("voided_at")) {
      ++voidsCount;
      continue;
    }
    ++salesCount;
    salesTotal += integer(sale, "total_minor");
    const std::string cashier = text(sale, "cashier_user_id");
    if (!byCashier.count(cashier)) cashierOrder.push_back(cashier);
    byCashier[cashier].first += 1;
    byCashier[cashier].second += integer(sale, "total_minor");
    // The till's time of the sale: one pushed later is still of the hour it was made.
    const qint64 at = createdAtSecs(sale);
    first = first == 0 ? at : std::min(first, at);
    last = std::max(last, at);
    for (const Json &tender : sale.value("tenders", Json::array())) {
      const std::string kind = tenderKind(tender);
      if (!byProvider.count(kind)) providerOrder.push_back(kind);
      byProvider[kind].first += 1;
      byProvider[kind].second += integer(tender, "amount_minor");
    }
  }
  qint64 refundsCount = 0, refundsTotal = 0, cashRefunds = 0;
  for (const Json &refund : workspace.value("refunds", Json::array())) {
    if (dhakaDateOfSecs(refund.contains("refunded_at") ? integer(refund, "refunded_at") : integer(refund, "applied_at")) != date) continue;
    ++refundsCount;
    refundsTotal += integer(refund, "amount_minor");
    if (text(refund, "method") == "cash") cashRefunds += integer(refund, "amount_minor");
  }
  Json breakdown = Json::array();
  for (const std::string &kind : providerOrder) {
    breakdown.push_back(Json{{"provider", kind}, {"count", byProvider[kind].first}, {"total_minor", byProvider[kind].second}});
  }
  qint64 shiftCount = 0, floats = 0, expected = 0, counted = 0, floatsOpened = 0;
  // The drawers of the shifts opened that day, part by part, as each shift's close reckons them.
  Json drawer{{"opening_float_minor", 0}, {"cash_sales_minor", 0},   {"cash_refunds_minor", 0}, {"cash_dues_minor", 0},
              {"cash_receipts_minor", 0}, {"cash_drop_minor", 0},    {"drawer_expense_minor", 0}, {"expected_cash_minor", 0}};
  bool drawerShifts = false;
  for (const Json &shift : workspace["shifts"]) {
    if (dhakaDateOfSecs(integer(shift, "opened_at")) == date) {
      floatsOpened += integer(shift, "opening_float_minor");
      const Json cash = shiftCash(caller.slug, shift);
      for (auto it = drawer.begin(); it != drawer.end(); ++it) *it = it->get<qint64>() + integer(cash, it.key().c_str());
      drawerShifts = true;
    }
    if (text(shift, "status") != "closed" || dhakaDateOfSecs(integer(shift, "closed_at")) != date) continue;
    ++shiftCount;
    floats += integer(shift, "opening_float_minor");
    expected += integer(shift, "expected_cash_minor");
    counted += integer(shift, "closing_counted_minor");
  }
  Json cashierLines = Json::array();
  for (const std::string &cashier : cashierOrder) {
    Json name;
    for (const Json &user : workspace["users"]) {
      if (text(user, "id") == cashier) name = user.value("name", Json());
    }
    cashierLines.push_back(Json{{"cashier_user_id", cashier}, {"cashier_name", name}, {"count", byCashier[cashier].first},
                                {"total_minor", byCashier[cashier].second}});
  }
  Json report{{"date", date.toStdString()},
              {"branch_id", request.query.hasQueryItem(QStringLiteral("branch_id"))
                                ? Json(request.query.queryItemValue(QStringLiteral("branch_id")).toStdString())
                                : Json()},
              {"timezone", "Asia/Dhaka"},
              {"business_type", workspace["business_type"]},
              {"sales", {{"count", salesCount}, {"total_minor", salesTotal}}},
              {"refunds", {{"count", refundsCount}, {"total_minor", refundsTotal}}},
              {"voids", {{"count", voidsCount}}},
              {"payment_breakdown", breakdown},
              {"top_products", Json::array()},
              {"cashier_breakdown", cashierLines},
              {"first_sale_at", first == 0 ? Json() : Json(first)},
              {"last_sale_at", last == 0 ? Json() : Json(last)},
              {"shift_reconciliation",
               {{"shift_count", shiftCount},
                {"total_float_opened_minor", floats},
                {"total_expected_cash_minor", expected},
                {"total_counted_cash_minor", counted},
                {"total_variance_minor", counted - expected},
                {"drift_override_count", 0}}},
              // The drawer should hold what the day's shifts reckon; without a shift, the day's floats and cash
              // takings less the cash handed back.
              {"drawer_cash_minor", drawerShifts ? drawer["expected_cash_minor"].get<qint64>()
                                                 : floatsOpened + (byProvider.count("cash") ? byProvider["cash"].second : 0) - cashRefunds},
              {"net_revenue_minor", salesTotal - refundsTotal}};
  if (drawerShifts) report["cash_drawer"] = drawer;
  return okData(report);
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
    const Json cash = shiftCash(caller.slug, shift);
    const qint64 opening = cash.value("opening_float_minor", qint64(0));
    const qint64 expected = cash.value("expected_cash_minor", qint64(0));
    const qint64 countedMinor = counted->get<qint64>();
    // A count that drifts by more than 500 taka needs a manager's attestation.
    const qint64 variance = countedMinor - expected;
    if ((variance > 50000 || variance < -50000) && text(body, "manager_pin_hash").empty()) {
      // The refusal says by how much, so the one asked to approve sees the drift.
      return LoopbackHttpResponse::json(
          409, Json{{"ok", false},
                    {"error", {{"code", "cash_drift_unattested"}, {"message", "The counted cash drifts: a manager must attest it"}}},
                    {"details", {{"expected_cash_minor", expected}, {"counted_cash_minor", countedMinor}, {"variance_minor", variance}}}});
    }
    // The drift is attested by a manager other than the one closing the drawer.
    if (variance > 50000 || variance < -50000) {
      if (const std::optional<LoopbackHttpResponse> refused = approvalRefusal(workspace, body, text(caller.user, "id"))) return *refused;
    }
    shift["expected_cash_minor"] = expected;
    shift["status"] = "closed";
    shift["closed_at"] = QDateTime::currentSecsSinceEpoch();
    shift["closing_counted_minor"] = countedMinor;
    shift["closed_by_user_id"] = caller.user["id"];
    save();
    return okData(Json{{"shift", shift},
                       {"opening_float_minor", opening},
                       {"cash_sales_minor", cash["cash_sales_minor"]},
                       {"expected_cash_minor", expected},
                       {"counted_cash_minor", countedMinor},
                       {"variance_minor", variance},
                       {"cash_drop_minor", cash["cash_drop_minor"]},
                       {"drawer_expense_minor", cash["drawer_expense_minor"]},
                       {"cash_refunds_minor", cash["cash_refunds_minor"]},
                       {"cash_dues_minor", cash["cash_dues_minor"]},
                       {"cash_receipts_minor", cash["cash_receipts_minor"]}});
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
