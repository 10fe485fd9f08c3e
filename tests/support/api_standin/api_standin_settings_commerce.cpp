// The instalment, loyalty, courier, delivery and storefront contact settings as the stand-in keeps them:
// the site configuration keys "emi", the delivery fees and zones and "location" (checked here, stored by the
// site configuration's own write), the loyalty rules ("/api/loyalty/program", bounded as a server would),
// and one configuration per courier ("/api/courier/config/<courier>") whose credentials are answered only
// masked. The demo shops start with a location, two delivery zones, and the gadget shop with instalments.
#include "tests/support/api_standin/api_standin.h"

#include <algorithm>

namespace tavro::test {

namespace api_standin_commerce_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse commerceOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse commerceRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// find() gives end() when the role is missing, so a user without one is refused. The comparison is
// exact, including case.
bool commerceManager(const Json &user) {
  const auto role = user.find("role");
  return role != user.end() && role->is_string() && (*role == "owner" || *role == "admin");
}

// The type is tested before the value is read, so a missing field passed in as null is refused,
// and so is 60.0, which JSON parsing keeps as a floating-point number.
bool wholeAtLeastZero(const Json &value) { return value.is_number_integer() && value.get<long long>() >= 0; }

// The object test has to come first, since value() throws on anything else. A missing id, label or
// fee becomes null and fails its type test; label_bn may be absent but must be text when present.
bool zoneAccepted(const Json &zone) {
  if (!zone.is_object() || !zone.value("id", Json()).is_string() || !zone.value("label", Json()).is_string()) return false;
  if (zone["id"].get<std::string>().empty() || zone["label"].get<std::string>().empty()) return false;
  if (zone.contains("label_bn") && !zone["label_bn"].is_string()) return false;
  return wholeAtLeastZero(zone.value("fee_minor", Json()));
}

bool coordinateAccepted(const Json &value, double limit) {
  return value.is_null() || (value.is_number() && value.get<double>() >= -limit && value.get<double>() <= limit);
}

// Needs an object, as value() throws otherwise. A missing or non-numeric field gives the low
// bound, and a fraction is cut off before clamping: with bounds 0 and 1000, 2.9 gives 2, 5000
// gives 1000 and -5 gives 0.
long long bounded(const Json &body, const char *key, long long low, long long high) {
  const Json value = body.value(key, Json());
  const long long number = value.is_number() ? value.get<long long>() : low;
  return std::clamp(number, low, high);
}

// "••••" and the last four characters; the whole value when it is that short.
std::string masked(const std::string &value) {
  // A value this short is answered as the dots alone, since its last four characters would be all
  // of it. "abcd1234" becomes "••••1234"; the number of dots is fixed and does not show the
  // length.
  if (value.size() <= 4) return "••••";
  return "••••" + value.substr(value.size() - 4);
}

// Each name serves as both the last path segment and the storage key under courier_config. Adding
// one here registers its read and write routes; renaming one leaves its stored configuration under
// the old key.
const char *const kCouriers[] = {"pathao", "steadfast", "redx"};

}  // namespace api_standin_commerce_detail

// False means either an unknown key or a known key with a bad value. The site configuration route
// relies on this to try several checks in turn and refuse a key only when none accepts it. Nothing
// is stored here.
bool ApiStandin::commerceSiteConfigKeyAccepted(const std::string &key, const Json &value) {
  using namespace api_standin_commerce_detail;
  if (key == "emi") {
    // The null defaults make enabled and months mandatory, because a missing one fails its type
    // test. Later lines may then index value["months"] directly.
    if (!value.is_object() || !value.value("enabled", Json()).is_boolean() || !value.value("months", Json()).is_array()) return false;
    for (const Json &months : value["months"]) {
      if (!months.is_number_integer()) return false;
    }
    if (value.contains("provider_note") && !value["provider_note"].is_string()) return false;
    return wholeAtLeastZero(value.value("min_minor", Json()));
  }
  if (key == "delivery_fee_minor" || key == "free_shipping_threshold_minor") return wholeAtLeastZero(value);
  if (key == "same_day_delivery_enabled") return value.is_boolean();
  if (key == "delivery_zones") {
    // An empty list passes, since all_of is true for no elements, so a shop can clear its zones.
    // One bad zone refuses the whole list.
    if (!value.is_array() || value.size() > 40) return false;
    return std::all_of(value.begin(), value.end(), zoneAccepted);
  }
  if (key == "location") {
    if (!value.is_object() || !value.value("address", Json()).is_string()) return false;
    for (const char *part : {"area", "city"}) {
      if (value.contains(part) && !value[part].is_string()) return false;
    }
    // A missing lat or lng turns into null, which coordinateAccepted takes, so an address alone is
    // enough.
    return coordinateAccepted(value.value("lat", Json()), 90) && coordinateAccepted(value.value("lng", Json()), 180);
  }
  return false;
}

// Overwrites these keys in every workspace without looking at what is there, so running it on a
// changed state resets them. Other site_config keys are kept.
void ApiStandin::seedCommerceSettings() {
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
    Json &config = (*it)["site_config"];
    config["location"] = Json{{"address", "House 12, Road 7, Dhanmondi"}, {"area", "Dhanmondi"}, {"city", "Dhaka"},
                              {"lat", 23.7461}, {"lng", 90.3742}};
    // The seeded values meet the rules of commerceSiteConfigKeyAccepted, so a client can send them
    // back unchanged. Keep that true when changing one.
    config["delivery_fee_minor"] = 6000;
    config["free_shipping_threshold_minor"] = 200000;
    config["same_day_delivery_enabled"] = false;
    config["delivery_zones"] = Json::array({Json{{"id", "zone_inside_dhaka"}, {"label", "Inside Dhaka"}, {"label_bn", "ঢাকার ভেতরে"}, {"fee_minor", 6000}},
                                            Json{{"id", "zone_outside_dhaka"}, {"label", "Outside Dhaka"}, {"label_bn", "ঢাকার বাইরে"}, {"fee_minor", 12000}}});
    if ((*it).value("business_type", Json()) == "gadget") {
      config["emi"] = Json{{"enabled", true}, {"months", Json::array({3, 6, 12})}, {"min_minor", 1000000}, {"provider_note", "0% on EBL/City cards"}};
    }
  }
}

void ApiStandin::routeCommerceSettings() {
  using namespace api_standin_commerce_detail;
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/loyalty/program"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!commerceManager(caller.user)) return commerceRefused(403, "forbidden", "Only an owner or admin can change the loyalty program.");
    const Json body = request.bodyJson();
    // The switch is the only field that can get the program refused; the numbers are brought into
    // range instead.
    if (!body.is_object() || !body.value("enabled", Json()).is_boolean()) return commerceRefused(422, "invalid_program", "The program needs an on or off switch.");
    // Built afresh, not merged: unknown fields are dropped and a missing number falls to its low
    // bound, not to the stored value. Sending enabled true and earn_points_per_100 5000 stores
    // 1000, 1 and 1. The answer carries these adjusted values.
    Json program{{"enabled", body["enabled"]},
                 {"earn_points_per_100", bounded(body, "earn_points_per_100", 0, 1000)},
                 {"redeem_paisa_per_point", bounded(body, "redeem_paisa_per_point", 1, 100000)},
                 {"min_redeem_points", bounded(body, "min_redeem_points", 1, 1000000)}};
    state_["workspaces"][caller.slug.toStdString()]["loyalty"] = program;
    save();
    return commerceOk(program);
  });
  for (const char *courier : kCouriers) {
    const QString path = QStringLiteral("/api/courier/config/") + QString::fromLatin1(courier);
    // An owned copy that both handlers capture by value, because they run long after this loop has
    // ended.
    const std::string key = courier;
    // Both the read and the write answer through this, so a credential just sent comes back masked
    // as well. "configured" depends on the stored text credentials and not on the switch: a
    // courier can be configured and off.
    const auto answerOf = [](const Json &stored) {
      Json shown = Json::object();
      const Json credentials = stored.value("credentials", Json::object());
      for (auto it = credentials.begin(); it != credentials.end(); ++it) {
        if (it.value().is_string()) shown[it.key()] = masked(it.value().get<std::string>());
      }
      return Json{{"enabled", stored.value("enabled", false)}, {"configured", !shown.empty()}, {"credentials", shown}};
    };
    routeSignedIn(QStringLiteral("GET"), path, [this, key, answerOf](const Caller &caller, const LoopbackHttpRequest &) {
      if (!commerceManager(caller.user)) return commerceRefused(403, "forbidden", "Only an owner or admin can see courier settings.");
      // Indexing creates a null courier_config when the shop has none, hence the object test. A
      // courier never set up answers as off, not configured and with no credentials.
      const Json &configs = state_["workspaces"][caller.slug.toStdString()]["courier_config"];
      return commerceOk(answerOf(configs.is_object() ? configs.value(key, Json::object()) : Json::object()));
    });
    routeSignedIn(QStringLiteral("PUT"), path, [this, key, answerOf](const Caller &caller, const LoopbackHttpRequest &request) {
      if (!commerceManager(caller.user)) return commerceRefused(403, "forbidden", "Only an owner or admin can change courier settings.");
      const Json body = request.bodyJson();
      // The credentials object is required even when only the switch changes; an empty one does
      // that and keeps what is stored.
      if (!body.is_object() || !body.value("enabled", Json()).is_boolean() || !body.value("credentials", Json()).is_object()) {
        return commerceRefused(422, "invalid_config", "The courier settings need a switch and a credentials object.");
      }
      Json &stored = state_["workspaces"][caller.slug.toStdString()]["courier_config"][key];
      // A first write finds null here. Giving it an object shape lets the merge below index it and
      // answerOf call value() on it.
      if (!stored.is_object()) stored = Json{{"credentials", Json::object()}};
      // A credential left out keeps the stored one.
      for (auto it = body["credentials"].begin(); it != body["credentials"].end(); ++it) {
        if (!it.value().is_string()) return commerceRefused(422, "invalid_credential", "A credential must be text.");
        stored["credentials"][it.key()] = it.value();
      }
      stored["enabled"] = body["enabled"];
      save();
      return commerceOk(answerOf(stored));
    });
  }
}

}  // namespace tavro::test
