// The paths of taking vehicles into stock, for "demo-motors" and any motors shop: the vehicle catalogue
// search (makes, models and trims of a small demo catalogue) and its candidates, the seller's phone code
// (the demo code is "123456"; "01711000000" counts as verified already), the purchase intake, which adds the
// unit to the shop's stock, and the bulk import, which adds each row unless its VIN is already in stock.
#include "tests/support/api_standin/api_standin_vehicle_intake.h"

#include <QDateTime>
#include <QUuid>

#include <string>

namespace tavro::test {

namespace api_standin_vehicle_intake_detail {

using Json = VehicleIntakeStandin::Json;

// Registers the signed-in routes that search a fixed vehicle catalogue, check a seller's phone
// code and add vehicles to a shop's stock. The handlers that write take the shop's JSON by its
// slug, check the request, change the JSON and then save. The single intake and the bulk import
// share the "vehicle_units" array, and both compare VINs with it before adding a unit. The search
// and the phone code handlers store nothing.
LoopbackHttpResponse okAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The intake and bulk import answers carry their code as a text beside "message".
LoopbackHttpResponse refusedWith(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", code}, {"message", message}});
}

// A missing key, a value that is not a text and a body that is not an object all read as empty, so
// the handlers can test required fields with empty() alone.
std::string textIn(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string nowIso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString(); }

// Id128 writes the UUID as hex digits without braces or dashes, so the id is "veh_" and 12 hex
// digits.
std::string newUnitId() { return "veh_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString(); }

// A make passes neither `make` nor `model`, a model passes its make and a trim passes both; names
// not passed are left out of the entry. The image key comes from the id, as in
// "catalog/mk_toyota.jpg".
Json catalogEntry(const char *id, const char *level, const char *name, const char *vehicleClass, const char *make = nullptr,
                  const char *model = nullptr) {
  Json hit{{"id", id}, {"level", level}, {"name", name}, {"vehicle_class", vehicleClass}};
  if (make) hit["make_name"] = make;
  if (model) hit["model_name"] = model;
  hit["image_r2_key"] = std::string("catalog/") + id + ".jpg";
  return hit;
}

// The order here is the order of the search results, and so decides which hits a small limit
// keeps. The list is built anew on each call, so no caller can change it for another.
Json demoCatalog() {
  return Json::array({
      catalogEntry("mk_toyota", "make", "Toyota", "car"),
      catalogEntry("md_axio", "model", "Axio", "car", "Toyota"),
      catalogEntry("tr_axio_g", "trim", "G", "car", "Toyota", "Axio"),
      catalogEntry("tr_axio_x", "trim", "X", "car", "Toyota", "Axio"),
      catalogEntry("md_premio", "model", "Premio", "car", "Toyota"),
      catalogEntry("tr_premio_fex", "trim", "F EX", "car", "Toyota", "Premio"),
      catalogEntry("mk_honda", "make", "Honda", "motorbike"),
      catalogEntry("md_hornet", "model", "CB Hornet", "motorbike", "Honda"),
      catalogEntry("mk_yamaha", "make", "Yamaha", "motorbike"),
      catalogEntry("tr_fzs_v3", "trim", "V3 ABS", "motorbike", "Yamaha", "FZS"),
  });
}

// An empty needle is found in every text, so a search without "q" matches every entry of the class
// asked for.
bool containsFolded(const std::string &text, const QString &needle) {
  return QString::fromStdString(text).contains(needle, Qt::CaseInsensitive);
}

}  // namespace api_standin_vehicle_intake_detail

// The handlers that write capture `workspace` and `save` by value. Though these names are
// references here, such a capture copies what they refer to, so the handlers do not depend on
// `standin` after this function returns.
void routeVehicleIntake(const VehicleIntakeStandin &standin) {
  using namespace api_standin_vehicle_intake_detail;
  const auto &routeSignedIn = standin.routeSignedIn;
  const auto &workspace = standin.workspace;
  const auto &save = standin.save;
  // Every hit whose own, make or model name holds the text, of the class asked for.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/vehicles/catalog/search"), [](const QString &, const LoopbackHttpRequest &request) {
    const QString q = request.query.queryItemValue(QStringLiteral("q")).trimmed();
    const std::string vehicleClass = request.query.queryItemValue(QStringLiteral("vehicle_class")).toStdString();
    // A missing limit reads as 0 and is raised to 1, so a caller that wants more than one result
    // has to send it.
    const int limit = qBound(1, request.query.queryItemValue(QStringLiteral("limit")).toInt(), 50);
    Json results = Json::array();
    for (const Json &hit : demoCatalog()) {
      if (!vehicleClass.empty() && textIn(hit, "vehicle_class") != vehicleClass) continue;
      // Searching "axio" gives three hits: the model by its own name, and the trims G and X by
      // their model name.
      if (!containsFolded(textIn(hit, "name"), q) && !containsFolded(textIn(hit, "make_name"), q) && !containsFolded(textIn(hit, "model_name"), q)) {
        continue;
      }
      if (int(results.size()) < limit) results.push_back(hit);
    }
    return okAnswer(Json{{"results", results}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/catalog/candidates"), [workspace, save](const QString &slug, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object() || textIn(body, "kind").empty() || textIn(body, "make_name").empty()) {
      return refusedWith(422, "validation_error", "A candidate needs its kind and make");
    }
    // A shop without candidates gets a null under this key, which is turned into an array before
    // the first one is added.
    Json &candidates = workspace(slug)["vehicle_catalog_candidates"];
    if (!candidates.is_array()) candidates = Json::array();
    candidates.push_back(body);
    save();
    // The id is the number of candidates after the push, so the first is "cand_1". It is only in
    // the answer; the stored candidate stays as it was sent.
    return okAnswer(Json{{"id", "cand_" + std::to_string(candidates.size())}, {"status", "pending"}});
  });
  // No code is created or remembered here: the answer depends only on the number sent, and
  // verifying does not need an earlier request.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/intake/phone-otp/request"), [](const QString &, const LoopbackHttpRequest &request) {
    const std::string phone = textIn(request.bodyJson(), "phone");
    if (phone.empty()) return refusedWith(422, "invalid_phone", "A phone number is needed");
    return okAnswer(Json{{"already_verified", phone == "01711000000"}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/intake/phone-otp/verify"), [](const QString &, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (textIn(body, "code") != "123456") {
      // The tries left are a fixed 2, because failed attempts are not counted.
      return LoopbackHttpResponse::json(
          400, Json{{"ok", false}, {"error", "otp_mismatch"}, {"message", "The code does not match"}, {"details", {{"tries_left", 2}}}});
    }
    return okAnswer(Json{{"verified_at", QDateTime::currentSecsSinceEpoch()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/intake"), [workspace, save](const QString &slug, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // A body that is not an object becomes null here, since value() would throw on it. The one
    // check below then answers every malformed shape with the same 422.
    const Json unit = body.is_object() ? body.value("unit", Json()) : Json();
    const Json kyc = body.is_object() ? body.value("kyc", Json()) : Json();
    if (!unit.is_object() || !kyc.is_object() || textIn(unit, "product_id").empty() || textIn(unit, "vin_chassis").empty()) {
      return refusedWith(422, "validation_error", "The unit needs a product and a VIN");
    }
    Json &units = workspace(slug)["vehicle_units"];
    if (!units.is_array()) units = Json::array();
    // VINs are compared as exact text, so a difference in upper or lower case makes another VIN.
    // The check runs before the unit is added, so a refusal leaves the stock as it was.
    for (const Json &existing : units) {
      if (textIn(existing, "vin_chassis") == textIn(unit, "vin_chassis")) return refusedWith(409, "vin_duplicate", "This VIN is already in stock");
    }
    // The unit is copied as sent and the fields set here go over it, so a sent id, status or
    // listing does not count. The "kyc" object must be present but is not stored.
    Json stored = unit;
    const std::string id = newUnitId();
    stored["id"] = id;
    stored["acquired_via"] = textIn(body, "acquired_via");
    stored["status"] = "available";
    stored["listed"] = false;
    stored["created_at"] = nowIso();
    stored["updated_at"] = nowIso();
    units.push_back(std::move(stored));
    save();
    return okAnswer(Json{{"id", id}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/vehicles/bulk-import"), [workspace, save](const QString &slug, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const Json rows = body.is_object() ? body.value("rows", Json()) : Json();
    // The size is checked before any row is read, so an empty list or one of 101 rows adds
    // nothing.
    if (!rows.is_array() || rows.empty() || rows.size() > 100) return refusedWith(422, "invalid_rows", "Send between 1 and 100 rows");
    Json &units = workspace(slug)["vehicle_units"];
    if (!units.is_array()) units = Json::array();
    Json results = Json::array();
    qint64 created = 0, duplicates = 0, failed = 0;
    // Each row gets one result with its own index, and a bad row does not stop those after it, so
    // a batch can be taken in part.
    for (size_t i = 0; i < rows.size(); ++i) {
      const Json &row = rows[i];
      const std::string vin = textIn(row, "vin_chassis");
      Json result{{"index", i}};
      // Year and price need only be present; their types and values are not looked at.
      if (vin.empty() || !row.contains("year_mfg") || !row.contains("price_paisa")) {
        result["ok"] = false;
        result["error"] = "invalid_row";
        result["message"] = "VIN, year and price are needed";
        ++failed;
      } else {
        bool known = false;
        // Units added by earlier rows are already in `units`, so a VIN sent twice in one batch is
        // created once and then counted as a duplicate.
        for (const Json &existing : units) known = known || textIn(existing, "vin_chassis") == vin;
        // A duplicate is still "ok", with its own flag and no id, so a batch can be sent again
        // without adding its units twice.
        result["ok"] = true;
        result["duplicate"] = known;
        if (known) {
          ++duplicates;
        } else {
          // The row itself becomes the stored unit, without its "make" and with the id, status,
          // listing and times set over it.
          Json unit = row;
          const std::string id = newUnitId();
          unit["id"] = id;
          if (unit.contains("make")) unit.erase("make");
          unit["status"] = "available";
          unit["listed"] = false;
          unit["created_at"] = nowIso();
          unit["updated_at"] = nowIso();
          units.push_back(std::move(unit));
          result["id"] = id;
          ++created;
        }
      }
      results.push_back(std::move(result));
    }
    // Saved once after the last row, and also when no row was added. The three counts add up to
    // the number of rows: one new VIN, the same VIN again and a row without a price give 1, 1 and
    // 1.
    save();
    return okAnswer(Json{{"created", created}, {"duplicates", duplicates}, {"failed", failed}, {"results", results}});
  });
}

}  // namespace tavro::test
