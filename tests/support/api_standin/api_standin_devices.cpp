// The counters a shop pairs, as the server keeps them: a pairing token made by whoever may manage devices
// (for one branch and one kind of device, good for its minutes and spent once), the device's registration
// with that token (a device token back, whose sign-ins go as the one who made the token), the renewal of a
// device token (refused once the device is revoked, and sent back to pairing when its fingerprint is not
// the one it registered with) and the revocation of a device, which ends its tokens. The devices list shows
// the registered devices beside the demo shop's own.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include <set>
#include <vector>

namespace tavro::test {

namespace api_standin_devices_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse deviceOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse deviceRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Gives an empty string for a missing key, a value of another type or a body that is not an
// object, so the handlers can treat all three as "not given".
std::string deviceText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// "PAIR-XXXX-XXXX-XXXX-XXXX" in upper-case hexadecimal, as the pairing screen's field accepts.
std::string pairingToken() {
  QString token = QStringLiteral("PAIR");
  for (int group = 0; group < 4; ++group) {
    // bounded(0x10000) gives 0 to 65535, and the padding keeps four digits in each group: 31
    // becomes "-001F". The numbers come from the system's random source, so tokens do not follow
    // from one another.
    token += QStringLiteral("-%1").arg(QRandomGenerator::system()->bounded(0x10000), 4, 16, QLatin1Char('0')).toUpper();
  }
  return token.toStdString();
}

// Built once, on first use. Kinds are checked when a pairing token is made; registration then only
// has to compare with the kind stored in that token.
const std::set<std::string> &deviceKinds() {
  static const std::set<std::string> kinds{"desktop_pos", "mobile_owner", "mobile_pos", "mobile_pharmacist", "web_pos", "tablet_pos"};
  return kinds;
}

bool managesDevices(const Json &user) { return ApiStandin::holds(user, "devices.manage"); }

}  // namespace api_standin_devices_detail

// A device token shaped as the server's: a JWT naming the device, its kind and its expiry, known here by its
// whole text like the sign-in tokens.
std::string ApiStandin::issueDeviceToken(const std::string &slug, const std::string &userId, const Json &device) {
  const qint64 issuedAt = QDateTime::currentSecsSinceEpoch();
  // Base64 in its URL form without padding, as JWT parts are written, so the token fits in a
  // header and its dots can only be separators.
  const auto encoded = [](const Json &part) {
    return QByteArray::fromStdString(part.dump()).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
  };
  // The expiry is 30 days after issue. The fresh jti makes each token's text unique; without it,
  // two issued for one device in the same second would be the same key in the token table.
  const Json claims{{"sub", api_standin_devices_detail::deviceText(device, "id")}, {"virarozi_id", slug},
                    {"kind", api_standin_devices_detail::deviceText(device, "kind")}, {"iat", issuedAt},
                    {"exp", issuedAt + 30 * 86400}, {"jti", QUuid::createUuid().toString(QUuid::Id128).toStdString()}};
  const std::string token = encoded(Json{{"alg", "HS256"}, {"typ", "JWT"}}) + "." + encoded(claims) + ".standin";
  // This entry is what makes the token known, since the last part of its text is fixed. user_id
  // says whom the device acts for, and device_id marks it as a device's token: renewal demands it,
  // and revocation searches by it.
  state_["tokens"][token] = Json{{"slug", slug}, {"user_id", userId}, {"device_id", device["id"]}, {"iat", issuedAt}};
  save();
  return token;
}

// Registers the three steps of a device's life: a signed-in user makes a pairing token, the device
// trades it for a device token, and the device later swaps that for a new one. The last two bypass
// routeSignedIn because a device has no user session, so they check away_ and their tokens
// themselves.
void ApiStandin::routeDevices() {
  using namespace api_standin_devices_detail;
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/devices/pair-token"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!managesDevices(caller.user)) return deviceRefused(403, "forbidden", "Pairing a device needs the right to manage devices");
    const Json body = request.bodyJson();
    const std::string kind = deviceText(body, "kind");
    const std::string branchId = deviceText(body, "branch_id");
    if (!deviceKinds().count(kind)) return deviceRefused(422, "validation_failed", "Unknown kind of device");
    bool knownBranch = false;
    // The branch has to belong to the caller's own shop; a branch id of another shop is refused
    // like an unknown one.
    for (const Json &branch : state_["workspaces"][caller.slug.toStdString()]["branches"]) knownBranch = knownBranch || deviceText(branch, "id") == branchId;
    if (!knownBranch) return deviceRefused(422, "pair_token_branch_invalid", "No such branch");
    // Without a value the token lasts 15 minutes, so expires_in_seconds is 900. Both 1 and 60 are
    // accepted.
    const qint64 minutes = body.value("expires_in_minutes", qint64(15));
    if (minutes < 1 || minutes > 60) return deviceRefused(422, "validation_failed", "A pairing token lasts 1 to 60 minutes");
    const std::string token = pairingToken();
    const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + minutes * 60;
    // Keeps all that registration needs, the shop and the user included, since the device that
    // brings the token has no session to take them from.
    state_["pair_tokens"][token] = Json{{"slug", caller.slug.toStdString()}, {"user_id", deviceText(caller.user, "id")},
                                        {"branch_id", branchId}, {"kind", kind}, {"expires_at", expiresAt}, {"used", false}};
    save();
    return deviceOk(Json{{"token", token}, {"branch_id", branchId}, {"kind", kind}, {"slug", caller.slug.toStdString()},
                         {"base_url", origin().toStdString()}, {"expires_at", expiresAt}, {"expires_in_seconds", minutes * 60}});
  });
  http().route(QStringLiteral("POST"), QStringLiteral("/api/devices/register"), [this](const LoopbackHttpRequest &request) {
    // While away_ is set the connection is dropped instead of answered, so the device meets a
    // network failure and not an error reply.
    if (away_) return LoopbackHttpResponse::connectionReset();
    const Json body = request.bodyJson();
    const std::string token = deviceText(body, "device_token");
    Json &tokens = state_["pair_tokens"];
    const auto found = tokens.find(token);
    // The checks run from the token itself to its details, each with its own code, so the device
    // can tell an unknown token from a used, expired or mismatched one.
    if (token.empty() || found == tokens.end()) return deviceRefused(400, "pair_token_invalid", "This pairing code is not known");
    if (found->value("used", false)) return deviceRefused(409, "pair_token_used", "This pairing code was used already");
    // A token still works in the very second it expires and is refused from the next one on.
    if (found->value("expires_at", qint64(0)) < QDateTime::currentSecsSinceEpoch()) {
      return deviceRefused(410, "pair_token_expired", "This pairing code has expired: make a new one");
    }
    if (deviceText(body, "kind") != deviceText(*found, "kind")) {
      return deviceRefused(422, "pair_token_kind_mismatch", "This pairing code is for another kind of device");
    }
    // Naming a branch is optional, but one that is named must be the token's. The device always
    // gets the branch stored with the token.
    if (const std::string branch = deviceText(body, "branch_id"); !branch.empty() && branch != deviceText(*found, "branch_id")) {
      return deviceRefused(422, "pair_token_branch_invalid", "This pairing code is for another branch");
    }
    // The last check before the token is marked as used, so a registration refused for any reason
    // leaves it unspent and the device can try again in time.
    if (deviceText(body, "fingerprint").empty()) return deviceRefused(422, "validation_failed", "fingerprint missing");
    (*found)["used"] = true;
    const std::string slug = deviceText(*found, "slug");
    // Kind and branch come from the pairing token; name and fingerprint come from the device, with
    // "Counter" standing in for an empty name. The fingerprint kept here is what each renewal is
    // compared with.
    Json device{{"id", "dev_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString()},
                {"name", deviceText(body, "device_name").empty() ? std::string("Counter") : deviceText(body, "device_name")},
                {"kind", (*found)["kind"]}, {"branch_id", (*found)["branch_id"]}, {"status", "active"},
                {"fingerprint", deviceText(body, "fingerprint")}, {"last_seen_at", QDateTime::currentMSecsSinceEpoch()}};
    if (body.contains("os")) device["os"] = body["os"];
    if (body.contains("app_version")) device["app_version"] = body["app_version"];
    state_["workspaces"][slug]["devices"].push_back(device);
    // Comes after the token is marked and the device is added, because the save() inside
    // issueDeviceToken is the one that keeps those two changes as well.
    const std::string deviceToken = issueDeviceToken(slug, deviceText(*found, "user_id"), device);
    Json shown = device;
    // The fingerprint stays on the server side; the reply shows the device without it.
    shown.erase("fingerprint");
    return deviceOk(Json{{"token", deviceToken}, {"device", shown}, {"slug", slug}});
  });
  http().route(QStringLiteral("POST"), QStringLiteral("/api/devices/renew"), [this](const LoopbackHttpRequest &request) {
    if (away_) return LoopbackHttpResponse::connectionReset();
    // Skips the seven characters of "Bearer "; that the header really starts with them is tested
    // further down.
    const std::string token = request.header("Authorization").mid(7).trimmed().toStdString();
    // Has to come before the lookup in tokens: revocation takes the token out of that table, so
    // the device would otherwise hear "unauthenticated" and not that it was removed.
    if (state_.contains("revoked_device_tokens") && state_["revoked_device_tokens"].contains(token)) {
      return deviceRefused(401, "device_revoked", "This device was removed from the shop");
    }
    const Json &tokens = state_["tokens"];
    const auto found = tokens.find(token);
    // A user's sign-in token without a device_id is refused here too; only a device's token can be
    // renewed.
    if (!request.header("Authorization").startsWith("Bearer ") || found == tokens.end() || !found->contains("device_id")) {
      return deviceRefused(401, "unauthenticated", "This device is not signed in");
    }
    // Copied out because the entry they come from is erased before the new token is issued.
    const std::string slug = deviceText(*found, "slug");
    const std::string userId = deviceText(*found, "user_id");
    for (Json &device : state_["workspaces"][slug]["devices"]) {
      if (device["id"] != (*found)["device_id"]) continue;
      if (deviceText(device, "status") == "revoked") return deviceRefused(401, "device_revoked", "This device was removed from the shop");
      // Another fingerprint means the token is being used from a different installation than the
      // one registered. The old token is left in place, and the device is told to pair again.
      if (request.header("X-Device-Fingerprint").toStdString() != deviceText(device, "fingerprint")) {
        return deviceRefused(409, "device_repair_required", "This device must be paired again");
      }
      device["last_seen_at"] = QDateTime::currentMSecsSinceEpoch();
      const Json kept = device;
      // The old token ends with the renewal, so a device that renews holds one working token in
      // its place. The save() in issueDeviceToken keeps the removal and the new last_seen_at
      // together.
      state_["tokens"].erase(token);
      return deviceOk(Json{{"token", issueDeviceToken(slug, userId, kept)}});
    }
    // Reached when the token is known but its device is no longer in the shop's list; the device
    // gets the same answer as after a revocation.
    return deviceRefused(401, "device_revoked", "This device was removed from the shop");
  });
}

// DELETE "/api/devices/<id>": the device is revoked and its tokens end; a renewal with one of them is told so.
std::optional<LoopbackHttpResponse> ApiStandin::answerDevicePath(const LoopbackHttpRequest &request) {
  using namespace api_standin_devices_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "devices", id
  // Anything but a DELETE with exactly one id after "devices" gives an empty result, meaning the
  // request is not answered here.
  if (request.method != QLatin1String("DELETE") || segments.size() != 4 || segments.at(2) != QLatin1String("devices")) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return deviceRefused(401, "unauthenticated", "Session expired");
  if (!managesDevices(caller->user)) return deviceRefused(403, "forbidden", "Removing a device needs the right to manage devices");
  const std::string id = segments.at(3).toStdString();
  std::optional<Json> shown;
  // The search stays within the caller's shop, so another shop's device ends in the 404. The
  // device is marked and not removed from the list, so deleting it twice succeeds both times.
  for (Json &device : state_["workspaces"][caller->slug.toStdString()]["devices"]) {
    if (deviceText(device, "id") != id) continue;
    device["status"] = "revoked";
    shown = device;
    shown->erase("fingerprint");
    break;
  }
  if (shown) {
    // Its tokens sign nothing in any more; a renewal with one is told the device was removed.
    std::vector<std::string> ended;
    // The tokens are collected first and erased afterwards, because erasing an entry while walking
    // the table would invalidate the iterator in use.
    for (auto it = state_["tokens"].begin(); it != state_["tokens"].end(); ++it) {
      if (deviceText(*it, "device_id") == id) ended.push_back(it.key());
    }
    for (const std::string &token : ended) {
      state_["tokens"].erase(token);
      // Remembers the ended token with its device id, which is what lets a later renewal answer
      // "device_revoked".
      state_["revoked_device_tokens"][token] = id;
    }
    save();
    return deviceOk(Json{{"device", *shown}, {"revoked", true}});
  }
  return deviceRefused(404, "not_found", "No such device");
}

}  // namespace tavro::test
