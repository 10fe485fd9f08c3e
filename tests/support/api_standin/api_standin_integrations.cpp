// The integrations pages as the stand-in keeps them: the Facebook & Instagram settings ("/api/meta-commerce",
// read and changed by an owner or admin whose own PIN hash matches), the feed preview, a new feed address,
// and the one-click connection ("connect/start" answers Facebook's sign-in address and, as if the owner then
// finished in the browser, connects the shop's catalog; "connect/sync" and "connect/disconnect"); and the
// ChatGPT apps signed in to the shop ("/api/gpt/connections", revoked one by one or all at once).
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

namespace tavro::test {

namespace api_standin_integrations_detail {

using Json = ApiStandin::Json;

// Keeps "meta_commerce" and "gpt_connections" in each workspace of state_, seeded on first access
// and then edited in place by the handlers, which save() after an edit. A settings change passes
// three gates in turn: the caller's role, the PIN proof, then the checks of the single fields. A
// new feed address, connecting and revoking ask for the role alone. Settings leave through one
// filter that takes out the preview and the token's fingerprint. Connecting, syncing and
// disconnecting share the "connect" object, and a sync is refused until a start has set its flag.
LoopbackHttpResponse integrationsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse integrationsRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key and a value that is not a string both read as "", so callers can compare or
// measure the result without a type check and without an exception.
std::string integrationsText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool integrationsManager(const Json &user) {
  const std::string role = integrationsText(user, "role");
  return role == "owner" || role == "admin";
}

// The caller's own PIN attests the change: the hash of "<user id>:<pin>" and the same user id.
bool integrationsAttested(const Json &user, const Json &body) {
  const std::string id = integrationsText(user, "id");
  // A user with no stored PIN can attest nothing. Without that test the hash of the id and a bare
  // colon would count as proof.
  if (integrationsText(body, "manager_user_id") != id || !user.contains("pin")) return false;
  // Must be built as the client builds it: id, colon, PIN, SHA-256, lower-case hex. For id "u1"
  // and PIN "1357" the hashed text is "u1:1357".
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(id + ":" + integrationsText(user, "pin")), QCryptographicHash::Sha256).toHex();
  return hash.toStdString() == integrationsText(body, "manager_pin_hash");
}

// A random 64-bit number in base 36, so the name has at most 13 digits and letters. Successive
// calls give different addresses for all practical purposes.
std::string feedPath() {
  return "/feeds/meta/" + QString::number(QRandomGenerator::global()->generate64(), 36).toStdString() + ".csv";
}

// UTC makes the text end in "Z": 86400 becomes "1970-01-02T00:00:00Z".
std::string integrationsIso(qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toStdString(); }

// The business type decides the preview figures: "virarozi" gets 64 included products and four
// reasons for dropping others, any other type 1820 and three. The preview sits inside the settings
// object, so the settings answer has to remove it.
Json seedMeta(const std::string &businessType) {
  const bool pharmacy = businessType == "virarozi";
  Json dropped = pharmacy ? Json{{"regulated_drug", 412}, {"drug_catalog", 1306}, {"not_opted_in", 88}, {"no_image", 17}}
                          : Json{{"no_image", 23}, {"no_brand_or_gtin", 9}, {"weight_priced", 41}};
  return Json{{"available", true},
              {"feed_enabled", false},
              {"data_sharing_level", "standard"},
              {"capi_configured", false},
              {"feed_path", feedPath()},
              {"connect", {{"app_configured", true}, {"connected", false}, {"health", "unknown"}}},
              {"preview", {{"included", pharmacy ? 64 : 1820}, {"dropped", dropped}, {"truncated", false}}}};
}

// The second connection has an empty label and client id, and no last activity or "vertical", so a
// client meets a sparse row as well as a full one.
Json seedConnections(qint64 now) {
  return Json::array({Json{{"id", "fam_counter"}, {"app_label", "দোকানের হিসাব সহকারী"}, {"client_id", "chatgpt-app-7f3a"}, {"connected_by", "Rahima Khatun"},
                           {"connected_at", integrationsIso(now - 12 * 86400)}, {"last_active_at", integrationsIso(now - 2 * 3600)}, {"vertical", "virarozi"}},
                      Json{{"id", "fam_evening"}, {"app_label", ""}, {"client_id", ""}, {"connected_by", "Karim Uddin (manager)"},
                           {"connected_at", integrationsIso(now - 3 * 86400)}}});
}

}  // namespace api_standin_integrations_detail

// Returns the stored object by reference, so a handler's edits land in state_ and last once it
// calls save(). Seeding happens once; the feed address drawn then stays until a new one is asked
// for.
ApiStandin::Json &ApiStandin::metaCommerceOf(const QString &slug) {
  using namespace api_standin_integrations_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("meta_commerce")) {
    workspace["meta_commerce"] = seedMeta(workspace.value("business_type", std::string()));
    save();
  }
  return workspace["meta_commerce"];
}

// Both the key and the type must fit: "meta_pixel_id" with the string "12345" is accepted, with
// the number 12345 it is not.
bool ApiStandin::metaSiteConfigKeyAccepted(const std::string &key, const Json &value) {
  return (key == "meta_pixel_id" || key == "meta_domain_verification") && value.is_string();
}

void ApiStandin::routeIntegrations() {
  using namespace api_standin_integrations_detail;
  // Edits a copy, so the stored settings keep both fields. "capi_configured" stays in, which is
  // how a client learns that a token is set. Handlers capture this lambda by value, since they run
  // after this function has returned.
  const auto config = [](const Json &meta) {
    Json shown = meta;
    shown.erase("preview");
    shown.erase("capi_token");
    return shown;
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce"), [this, config](const Caller &caller, const LoopbackHttpRequest &) {
    return integrationsOk(config(metaCommerceOf(caller.slug)));
  });
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/meta-commerce"), [this, config](const Caller &caller, const LoopbackHttpRequest &request) {
    // The role comes first, so staff get "forbidden" whatever PIN proof they send.
    if (!integrationsManager(caller.user)) return integrationsRefused(403, "forbidden", "Only an owner or admin can change the Facebook settings.");
    const Json body = request.bodyJson();
    if (!body.is_object() || !integrationsAttested(caller.user, body)) return integrationsRefused(422, "pin_invalid", "The manager PIN is not right.");
    Json &meta = metaCommerceOf(caller.slug);
    // A missing flag, or one that is not a boolean, leaves the stored value alone and is not
    // refused.
    if (body.contains("feed_enabled") && body["feed_enabled"].is_boolean()) meta["feed_enabled"] = body["feed_enabled"];
    // A missing level keeps the old one. A level that is not a string reads as "" and is refused
    // like an unknown word.
    if (body.contains("data_sharing_level")) {
      const std::string level = integrationsText(body, "data_sharing_level");
      if (level != "standard" && level != "enhanced" && level != "maximum") return integrationsRefused(422, "invalid_level", "Unknown data-sharing level.");
      meta["data_sharing_level"] = level;
    }
    if (body.contains("capi_token")) {
      // Three cases differ: no "capi_token" keeps the stored one, null removes it, and a string
      // replaces it. The flag is set along with the token in both branches, as it is all the
      // client sees.
      if (body["capi_token"].is_null()) {
        meta.erase("capi_token");
        meta["capi_configured"] = false;
      } else if (integrationsText(body, "capi_token").size() < 16) {
        // A number or an object reads as "" and so has length 0, which ends here too. Fifteen
        // bytes are refused, sixteen accepted.
        return integrationsRefused(422, "invalid_token", "The token must be at least 16 characters.");
      } else {
        // Kept only as a fingerprint: the token itself is never answered back.
        meta["capi_token"] = QCryptographicHash::hash(QByteArray::fromStdString(integrationsText(body, "capi_token")), QCryptographicHash::Sha256).toHex().toStdString();
        meta["capi_configured"] = true;
      }
    }
    save();
    return integrationsOk(config(meta));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    return integrationsOk(metaCommerceOf(caller.slug)["preview"]);
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/regenerate-feed-token"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    if (!integrationsManager(caller.user)) return integrationsRefused(403, "forbidden", "Only an owner or admin can change the Facebook settings.");
    Json &meta = metaCommerceOf(caller.slug);
    // Overwrites the old address, which is kept nowhere else in the settings.
    meta["feed_path"] = feedPath();
    save();
    return integrationsOk(Json{{"feed_path", meta["feed_path"]}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/start"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    if (!integrationsManager(caller.user)) return integrationsRefused(403, "forbidden", "Only an owner or admin can connect Facebook.");
    Json &meta = metaCommerceOf(caller.slug);
    // Connected at once, so the next read of the settings shows it. Fields not set here, such as
    // "app_configured", keep their values.
    meta["connect"]["connected"] = true;
    // bounded leaves out its upper limit, so the middle part always has six digits and the id a
    // constant length. A repeated start draws new ids.
    meta["connect"]["catalog_id"] = "1187" + std::to_string(QRandomGenerator::global()->bounded(100000, 999999)) + "4402";
    meta["connect"]["business_manager_id"] = "20948" + std::to_string(QRandomGenerator::global()->bounded(1000, 9999)) + "117";
    meta["connect"]["health"] = "ok";
    save();
    return integrationsOk(Json{{"dialog_url", "https://www.facebook.com/v19.0/dialog/oauth?client_id=tavrolinde-demo&state=" + caller.slug.toStdString()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/sync"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json &meta = metaCommerceOf(caller.slug);
    if (!meta["connect"].value("connected", false)) return integrationsRefused(409, "not_connected", "Facebook is not connected.");
    // Seconds since 1970 as a number, unlike the ISO texts in the app connections.
    meta["connect"]["last_synced_at"] = QDateTime::currentSecsSinceEpoch();
    save();
    const Json &preview = meta["preview"];
    // "pushed" repeats the preview's included count, 64 or 1820, so the sync result agrees with
    // what the preview page showed.
    return integrationsOk(Json{{"ok", true}, {"pushed", preview.value("included", 0)}, {"deleted", 2}, {"unchanged", 0},
                               {"dropped", preview["dropped"]}, {"truncated", false}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/disconnect"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json &meta = metaCommerceOf(caller.slug);
    // Read before the object is replaced, or the answer would be false every time. Disconnecting a
    // shop that is not connected still succeeds, with "disconnected" false.
    const bool was = meta["connect"].value("connected", false);
    // Replaces the whole object, which also drops the catalog id, the business manager id and the
    // last sync time.
    meta["connect"] = Json{{"app_configured", true}, {"connected", false}, {"health", "unknown"}};
    save();
    return integrationsOk(Json{{"disconnected", was}});
  });
  // The explicit Json & matters: a lambda without it would return a copy, and the revocations
  // below would be lost.
  const auto connectionsOf = [this](const QString &slug) -> Json & {
    Json &workspace = state_["workspaces"][slug.toStdString()];
    // Tests for the key, not for an empty list. After everything has been revoked the empty array
    // stays, and the seeded apps do not come back.
    if (!workspace.contains("gpt_connections")) {
      workspace["gpt_connections"] = seedConnections(QDateTime::currentSecsSinceEpoch());
      save();
    }
    return workspace["gpt_connections"];
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gpt/connections"), [this, connectionsOf](const Caller &caller, const LoopbackHttpRequest &) {
    qint64 live = 0;
    // Counts the shop's own access tokens, which are stored apart from the app connections;
    // revoking an app here does not touch them.
    for (const Json &token : accessTokensOf(caller.slug)) live += integrationsText(token, "status") == "active" ? 1 : 0;
    return integrationsOk(Json{{"connections", connectionsOf(caller.slug)}, {"shop_access_tokens_live", live}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/gpt/connections/revoke"), [this, connectionsOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!integrationsManager(caller.user)) return integrationsRefused(403, "forbidden", "Only an owner or admin can disconnect apps.");
    const Json body = request.bodyJson();
    Json &connections = connectionsOf(caller.slug);
    // "all" wins over a "family_id" in the same body. The size is taken before the list is
    // emptied, since the answer reports it.
    if (body.is_object() && body.value("all", false) == true) {
      const size_t revoked = connections.size();
      connections = Json::array();
      save();
      return integrationsOk(Json{{"revoked", revoked}, {"instant", true}});
    }
    // Without an id the search is for "", which none of the seeded connections has, so the request
    // ends in the 404 below.
    const std::string id = body.is_object() ? integrationsText(body, "family_id") : std::string();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
      if (integrationsText(*it, "id") != id) continue;
      // Erasing invalidates the iterator, so the handler has to return from here and not go on
      // with the loop.
      connections.erase(it);
      save();
      return integrationsOk(Json{{"revoked", 1}, {"instant", true}});
    }
    return integrationsRefused(404, "family_not_found", "That connection no longer exists.");
  });
}

}  // namespace tavro::test
