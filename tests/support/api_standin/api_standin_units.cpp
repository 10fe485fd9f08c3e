// The stand-in's serialized units one by one: a unit's dossier, its edit, removal and purge, the bulk
// actions of the used-stock register and the photo upload, over the gadget shop's units; and the used
// devices the gadget shop starts with.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

namespace tavro::test {

namespace api_standin_units_detail {

using Json = nlohmann::ordered_json;

LoopbackHttpResponse unitsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse unitsRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string unitsText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Asks only that both the hash and the user are present as non-empty text; the hash is not
// compared with a stored one.
bool unitsPinGiven(const Json &body) { return !unitsText(body, "manager_pin_hash").empty() && !unitsText(body, "manager_user_id").empty(); }

std::string unitsNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString(); }

}  // namespace api_standin_units_detail

// Changes the given units in place, and only those it picks by the last digit of their id.
void ApiStandin::seedUsedDevices(std::vector<Json> &units) {
  // The last two units of each phone came in at the counter's trade-in, graded and priced one by one.
  const char *colours[] = {"Midnight Black", "Starlight", "Sierra Blue", "Lavender"};
  // Counts the picked units only, so the cycles of grade, battery, colour and draft below run on
  // without gaps.
  int n = 0;
  for (Json &unit : units) {
    const std::string id = unit.value("id", std::string());
    // The length is tested first, because back() must not be called on an empty id.
    if (id.size() < 2 || (id.back() != '4' && id.back() != '5')) continue;
    unit["is_used"] = true;
    unit["condition_grade"] = n % 3 == 0 ? "like_new" : (n % 3 == 1 ? "grade_a" : "grade_b");
    // Stays between 78 and 97: the first four units get 78, 85, 92 and 79.
    unit["battery_health_pct"] = 78 + (n * 7) % 20;
    unit["color"] = colours[n % 4];
    unit["storage"] = "128GB";
    // Multiplied before dividing, since 7 / 10 alone is 0 in whole numbers. A price of 2500000
    // becomes 1750000.
    unit["selling_price_minor"] = unit.value("selling_price_minor", qint64(2500000)) * 7 / 10;
    // Must follow the line above, as it reads the reduced price: 1750000 gives a cost of 1400000,
    // below the selling price.
    unit["cost_minor"] = unit.value("selling_price_minor", qint64(1750000)) * 8 / 10;
    unit["warranty_days"] = 30;
    // The second picked unit and every fourth after it is a draft; the others get no such key.
    if (n % 4 == 1) unit["is_draft"] = true;
    ++n;
  }
}

// An empty optional leaves the request to other handlers. Otherwise the checks run in order:
// session, the actions without a single unit, the unit itself, then what the action demands.
std::optional<LoopbackHttpResponse> ApiStandin::answerUnitPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_units_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "product-units", id[, tail]
  if (segments.size() < 4 || segments.at(2) != QLatin1String("product-units")) return std::nullopt;
  const QString &method = request.method;
  const QString tail = segments.size() == 5 ? segments.at(4) : QString();
  // "bulk" and "photo-upload-url" stand where an id would and count as actions only with POST. A
  // GET on the same path is treated as a dossier request for a unit of that name.
  const bool bulk = segments.size() == 4 && segments.at(3) == QLatin1String("bulk") && method == QLatin1String("POST");
  const bool announce = segments.size() == 4 && segments.at(3) == QLatin1String("photo-upload-url") && method == QLatin1String("POST");
  const bool dossier = segments.size() == 4 && method == QLatin1String("GET");
  const bool edit = segments.size() == 4 && method == QLatin1String("PATCH");
  const bool remove = segments.size() == 4 && method == QLatin1String("DELETE");
  const bool purge = tail == QLatin1String("purge") && method == QLatin1String("DELETE");
  const bool photo = tail == QLatin1String("photo") && method == QLatin1String("PUT");
  if (!bulk && !announce && !dossier && !edit && !remove && !purge && !photo) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return unitsRefused(401, "unauthenticated", "Session expired");
  // A reference to the workspace's own list: the edits below take effect at once, and save()
  // follows each of them.
  std::vector<Json> &units = unitsOf(caller->slug);
  const Json body = request.bodyJson();
  if (announce) return unitsOk(Json::object());
  if (bulk) {
    const std::string action = body.is_object() ? unitsText(body, "action") : std::string();
    // Only writing off needs the manager's PIN; the draft actions go through without it.
    if (action == "write_off" && !unitsPinGiven(body)) return unitsRefused(422, "manager_pin_required", "Manager PIN required");
    qint64 affected = 0;
    qint64 skipped = 0;
    for (const Json &wanted : body.value("ids", Json::array())) {
      bool found = false;
      for (Json &unit : units) {
        if (!wanted.is_string() || unit.value("id", std::string()) != wanted.get<std::string>()) continue;
        // A unit that is no longer in stock is skipped just like an unknown id. An id listed twice
        // for write_off is therefore counted once as affected and once as skipped.
        found = unit.value("status", std::string("in_stock")) == "in_stock";
        if (!found) break;
        // Every action other than write_off ends in the draft flag: set_draft turns it on, any
        // other turns it off.
        if (action == "write_off") unit["status"] = "written_off";
        else unit["is_draft"] = action == "set_draft";
        unit["updated_at"] = unitsNow();
      }
      found ? ++affected : ++skipped;
    }
    save();
    return unitsOk(Json{{"affected", affected}, {"skipped", skipped}});
  }
  const std::string id = segments.at(3).toStdString();
  // Points into the vector, so it is valid only until the vector changes; the purge at the end is
  // the one place that does so.
  Json *unit = nullptr;
  for (Json &candidate : units) {
    if (candidate.value("id", std::string()) == id) unit = &candidate;
  }
  if (!unit) return unitsRefused(404, "unit_not_found", "Unit not found");
  // A unit without a status counts as in stock, here as in the bulk actions.
  const bool inStock = unit->value("status", std::string("in_stock")) == "in_stock";
  if (photo) {
    // The time in milliseconds tells a unit's uploads apart. The unit is not changed here; a key
    // reaches it through an edit with photos_r2_keys.
    return unitsOk(Json{{"key", "units/" + id + "/" + QString::number(QDateTime::currentMSecsSinceEpoch()).toStdString() + ".jpg"}});
  }
  if (dossier) {
    // Being used decides both the provenance shown and whether a purge is offered, by the same
    // test the purge itself applies below.
    const bool used = unit->value("is_used", false) == true;
    Json data{{"unit", *unit},
              {"location", {{"branch_name", "Bashundhara City"}}},
              {"provenance", used ? Json{{"source", "buyback"}, {"buyback", {{"seller_name", "Walk-in seller"}}}}
                                  : Json{{"source", "grn"}, {"supplier_name", "Smart Technologies (BD) Ltd."}, {"receipt_no", "GRN-1001"}}},
              {"warranty", {{"days", unit->value("warranty_days", qint64(0))}}},
              {"hold", {{"held", false}}},
              {"can_view_cost", true},
              {"purge", used ? Json{{"allowed", true}} : Json{{"allowed", false}, {"blocker", "unit_from_goods_receipt"}, {"detail", "GRN-1001"}}}};
    return unitsOk(data);
  }
  if (edit) {
    if (!inStock) return unitsRefused(422, "unit_not_editable", "Only in-stock units can be edited");
    // Only these keys are copied and only when sent; anything else in the body is ignored, and
    // fields not sent keep their value.
    for (const char *key : {"selling_price_minor", "condition_grade", "color", "storage", "battery_health_pct", "warranty_days",
                            "cosmetic_notes"}) {
      if (body.contains(key)) (*unit)[key] = body[key];
    }
    // Sent as JSON but stored as its text, under another name.
    if (body.contains("photos_r2_keys")) (*unit)["photos_r2_keys_json"] = body["photos_r2_keys"].dump();
    if (body.contains("region")) {
      // The attributes are JSON kept as text. They are parsed without exceptions, and text that is
      // broken or not an object is replaced by an empty object; otherwise the other attributes
      // survive a change of region.
      Json attrs = Json::parse(unit->value("attrs_json", std::string("{}")), nullptr, false);
      if (!attrs.is_object()) attrs = Json::object();
      attrs["region"] = body["region"];
      (*unit)["attrs_json"] = attrs.dump();
    }
    (*unit)["updated_at"] = unitsNow();
    save();
    return unitsOk(Json{{"id", id}});
  }
  // Only removal and purge get this far, and both need the manager's PIN.
  if (!body.is_object() || !unitsPinGiven(body)) return unitsRefused(422, "manager_pin_invalid", "Manager PIN required or incorrect");
  if (remove) {
    // Removal keeps the record and marks it written_off; only the purge below takes it out of the
    // list.
    if (!inStock) return unitsRefused(422, "unit_not_deletable", "Only in-stock units can be removed");
    (*unit)["status"] = "written_off";
    (*unit)["updated_at"] = unitsNow();
    save();
    return unitsOk(Json{{"id", id}});
  }
  if (unit->value("is_used", false) != true) {
    return unitsRefused(409, "unit_from_goods_receipt", "Received on a goods receipt: correct it on the purchasing side");
  }
  // The pointer's distance from the start of the data is the index to erase. After this line the
  // pointer must not be used, which is why the answer takes the id copied earlier.
  units.erase(units.begin() + (unit - units.data()));
  save();
  return unitsOk(Json{{"id", id}});
}

}  // namespace tavro::test
