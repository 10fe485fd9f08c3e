// The motors dealer's paths, with demo data for "demo-motors": the unit list with its filters, paged by an
// offset cursor; the pipeline's badge counts; the dealer verification (its status, the paper uploads and the
// submission, which puts it under review); and the queued unit writes (create, edit, listing switch)
// applied to the stored units. Other shops have no units and nothing submitted.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_vehicle_intake.h"
#include "tests/support/multipart_parts.h"

#include <QDateTime>

#include <string>

namespace tavro::test {

namespace api_standin_vehicles_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string isoDaysAgo(int days, int hours = 0) {
  return QDateTime::currentDateTimeUtc().addDays(-days).addSecs(-3600LL * hours).toString(Qt::ISODateWithMs).toStdString();
}

Json demoUnit(const char *id, const char *productId, const char *vehicleClass, const char *vin, int year, qint64 mileage,
              qint64 pricePaisa, const char *status, bool listed, int daysInStock) {
  return Json{{"id", id},           {"product_id", productId},   {"branch_id", "brn_tejgaon"}, {"vehicle_class", vehicleClass},
              {"vin_chassis", vin}, {"reg_status", "registered"}, {"year_mfg", year},          {"mileage_km", mileage},
              {"condition_grade", "good"}, {"price_paisa", pricePaisa}, {"negotiable", true},  {"floor_price_paisa", pricePaisa * 9 / 10},
              {"acquisition_cost_paisa", pricePaisa * 8 / 10}, {"status", status}, {"listed", listed},
              {"emi_override", "inherit"}, {"acquired_via", "purchase"}, {"created_at", isoDaysAgo(daysInStock)},
              {"updated_at", isoDaysAgo(0)}};
}

// The showroom's stock: cars and motorbikes in every status, some listed, one featured.
Json demoUnits() {
  Json units = Json::array({
      demoUnit("veh_demo_axio", "prd_000001", "car", "NZE161-3012345", 2018, 42000, 185000000, "available", true, 3),
      demoUnit("veh_demo_premio", "prd_000002", "car", "NZT260-7012211", 2017, 61000, 245000000, "booked", true, 19),
      demoUnit("veh_demo_xcorolla", "prd_000003", "car", "ZRE212-1088321", 2020, 18000, 325000000, "available", false, 47),
      demoUnit("veh_demo_fz", "prd_000004", "motorbike", "ME1RG0749K0012345", 2022, 9000, 28500000, "available", true, 8),
      demoUnit("veh_demo_pulsar", "prd_000005", "motorbike", "MD2A11CZ5KCA12345", 2021, 15500, 21000000, "sold", false, 95),
      demoUnit("veh_demo_harrier", "prd_000006", "car", "ZSU60-0023456", 2019, 38000, 695000000, "available", false, 121),
      demoUnit("veh_demo_unknown", "", "car", "", 2016, 88000, 99000000, "returned", false, 30),
  });
  units[0]["featured_until"] = QDateTime::currentDateTimeUtc().addDays(10).toString(Qt::ISODateWithMs).toStdString();
  units[6].erase("product_id");
  units[6].erase("vin_chassis");
  return units;
}

}  // namespace api_standin_vehicles_detail

void ApiStandin::seedMotors() {
  using namespace api_standin_vehicles_detail;
  const char *models[] = {"Toyota Axio X 2018", "Toyota Premio F EX 2017", "Toyota Corolla Cross Hybrid Z 2020",
                          "Yamaha FZS V3 ABS 2022", "Bajaj Pulsar N160 2021", "Toyota Harrier Premium 2019"};
  std::vector<Json> &products = catalogs_[QString::fromLatin1(kMotors)].products;
  for (int n = 1; n <= int(std::size(models)); ++n) {
    Json item = CatalogServer::makeProduct(n);
    item["name"] = models[n - 1];
    item["generic_name"] = "";
    item["manufacturer"] = "";
    item["inventory_mode"] = "serialized";
    item["pack_size"] = 1;
    item["base_uom"] = "each";
    products.push_back(std::move(item));
  }
  Json &workspace = state_["workspaces"][kMotors];
  workspace["vehicle_units"] = demoUnits();
  // The marketplace is on and the last submission was sent back, so the banner and the form both show.
  workspace["vehicle_verification"] = Json{{"status", "rejected"}, {"reason", "Trade licence photo is blurry"}};
  workspace["vehicle_alerts"] = Json{{"new_leads", 7},           {"new_leads_is_floor", true}, {"pending_bookings", 2},
                                     {"pending_bookings_is_floor", false}, {"requested_test_drives", 150},
                                     {"requested_test_drives_is_floor", false}};
  workspace["tenant_settings"] = Json{{"slug", kMotors},
                                      {"daily_digest_enabled", false},
                                      {"marketplace_enabled", true},
                                      {"public_listing_opt_in", true},
                                      {"allow_loose_sale", true},
                                      {"pharmacist_on_duty", false},
                                      {"gpt_writes_enabled", true},
                                      {"external_ai_extraction_enabled", false},
                                      {"trade_in_kyc_strict", false},
                                      {"financing_available", false}};
}

void ApiStandin::applyVehicleUnitChange(const QString &slug, const std::string &kind, const Json &payload) {
  using namespace api_standin_vehicles_detail;
  Json &units = state_["workspaces"][slug.toStdString()]["vehicle_units"];
  if (!units.is_array()) units = Json::array();
  const std::string id = textOf(payload, "vehicle_unit_id");
  const Json fields = payload.value("fields", Json::object());
  if (id.empty() || !fields.is_object()) return;
  if (kind == "vehicle_unit.create") {
    Json unit = fields;
    unit["id"] = id;
    unit["status"] = "available";
    unit["listed"] = false;
    unit["created_at"] = isoDaysAgo(0);
    units.push_back(std::move(unit));
    return;
  }
  for (Json &unit : units) {
    if (textOf(unit, "id") != id) continue;
    for (auto it = fields.begin(); it != fields.end(); ++it) unit[it.key()] = it.value();
    unit["updated_at"] = isoDaysAgo(0);
  }
}

void ApiStandin::routeVehicles() {
  using namespace api_standin_vehicles_detail;
  const auto vehiclesOf = [this](const QString &slug, const char *key, const Json &empty) -> Json & {
    Json &workspace = state_["workspaces"][slug.toStdString()];
    if (!workspace.contains(key)) workspace[key] = empty;
    return workspace[key];
  };
  // Newest first, 30 a page unless asked for fewer; the cursor is the offset of the next page.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"), [vehiclesOf](const Caller &caller,
                                                                                         const LoopbackHttpRequest &request) {
    const QUrlQuery &query = request.query;
    const std::string status = query.queryItemValue(QStringLiteral("status")).toStdString();
    const std::string vehicleClass = query.queryItemValue(QStringLiteral("vehicle_class")).toStdString();
    const QString listed = query.queryItemValue(QStringLiteral("listed"));
    const int offset = qMax(0, query.queryItemValue(QStringLiteral("cursor")).toInt());
    const int limit = query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, query.queryItemValue(QStringLiteral("limit")).toInt(), 30) : 30;
    std::vector<Json> matching;
    for (const Json &unit : vehiclesOf(caller.slug, "vehicle_units", Json::array())) {
      if (!status.empty() && textOf(unit, "status") != status) continue;
      if (!vehicleClass.empty() && textOf(unit, "vehicle_class") != vehicleClass) continue;
      if (!listed.isEmpty() && unit.value("listed", false) != (listed == QLatin1String("true"))) continue;
      matching.push_back(unit);
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "created_at") > textOf(b, "created_at"); });
    Json items = Json::array();
    for (int i = offset; i < int(matching.size()) && int(items.size()) < limit; ++i) items.push_back(matching[size_t(i)]);
    Json data{{"items", items}};
    if (offset + int(items.size()) < int(matching.size())) data["next_cursor"] = std::to_string(offset + int(items.size()));
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"), [vehiclesOf](const Caller &caller, const LoopbackHttpRequest &) {
    return okData(vehiclesOf(caller.slug, "vehicle_alerts", Json::object()));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/verification"), [vehiclesOf](const Caller &caller,
                                                                                                const LoopbackHttpRequest &) {
    const Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    Json shown{{"status", verification.value("status", "none")}};
    if (verification.contains("reason")) shown["reason"] = verification["reason"];
    return okData(shown);
  });
  // Each uploaded paper gets a key of its kind; the bytes are not kept.
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/vehicles/verification/upload"), [this, vehiclesOf](const Caller &caller,
                                                                                                             const LoopbackHttpRequest &request) {
    QString kind;
    bool hasFile = false;
    for (const FormPart &part : formParts(request)) {
      if (part.name == QLatin1String("kind")) kind = QString::fromUtf8(part.data);
      if (part.name == QLatin1String("file")) hasFile = !part.data.isEmpty();
    }
    if (!hasFile || (kind != QLatin1String("trade_license") && kind != QLatin1String("owner_nid") && kind != QLatin1String("showroom_photo"))) {
      return refused(422, "bad_upload", "A file and its kind are needed");
    }
    Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    const int n = verification.value("uploads", 0) + 1;
    verification["uploads"] = n;
    save();
    return okData(Json{{"key", QStringLiteral("verification/%1/%2/%3").arg(caller.slug, kind).arg(n).toStdString()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/verification"), [this, vehiclesOf](const Caller &caller,
                                                                                                       const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const Json photos = body.is_object() ? body.value("showroom_photo_r2_keys", Json::array()) : Json::array();
    if (!body.is_object() || textOf(body, "trade_license_r2_key").empty() || textOf(body, "owner_nid_r2_key").empty() ||
        !photos.is_array() || photos.empty()) {
      return refused(422, "missing_documents", "The trade licence, owner NID and a showroom photo are needed");
    }
    Json &verification = vehiclesOf(caller.slug, "vehicle_verification", Json{{"status", "none"}});
    verification["status"] = "pending";
    verification.erase("reason");
    verification["submitted"] = body;
    save();
    return okData(Json{{"status", "pending"}});
  });
  // Taking vehicles into stock: the intake wizard's and the bulk import's paths.
  VehicleIntakeStandin intake;
  intake.routeSignedIn = [this](const QString &method, const QString &path, VehicleIntakeStandin::Handler handler) {
    routeSignedIn(method, path, [handler](const Caller &caller, const LoopbackHttpRequest &request) { return handler(caller.slug, request); });
  };
  intake.workspace = [this](const QString &slug) -> Json & { return state_["workspaces"][slug.toStdString()]; };
  intake.save = [this] { save(); };
  routeVehicleIntake(intake);
}

}  // namespace tavro::test
