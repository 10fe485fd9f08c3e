// The shop's website as the stand-in keeps it: the custom hostnames ("/api/tenants/me/hostnames": the list,
// adding one, checking one, removing one) and the website theme that a queued "theme.apply" sets under the
// applying manager's own PIN. The pharmacy starts with one live hostname and one waiting for its DNS; the
// first check of a waiting hostname answers that the ownership record is not visible yet, the next one finds
// it and makes the hostname live.
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace tavro::test {

namespace api_standin_website_detail {

using Json = ApiStandin::Json;

constexpr int kHostnameLimit = 2;

LoopbackHttpResponse websiteOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// "details" is added only when given, so an error without them has no such key at all, not a null
// one.
LoopbackHttpResponse websiteRefused(int status, const char *code, const char *message, const Json &details = Json()) {
  Json error{{"code", code}, {"message", message}};
  if (!details.is_null()) error["details"] = details;
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", error}});
}

// A value that is no object, a missing key and a non-string value all read as empty text, so
// request bodies of any shape can be passed in without an exception.
std::string websiteText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The same seed gives the same 32 hex characters, half of a SHA-256, so a hostname's made-up ids
// and proofs stay the same across runs.
std::string websiteToken(const std::string &seed) {
  return QCryptographicHash::hash(QByteArray::fromStdString(seed), QCryptographicHash::Sha256).toHex().left(32).toStdString();
}

// The proof value is seeded with slug and host together, so two workspaces adding one host get
// different proofs. "expires_at" is in epoch seconds, 6 * 86400 = 518,400 after now, whereas
// "created_at" is ISO text in UTC.
Json pendingHostname(const std::string &host, const std::string &slug, qint64 now) {
  return Json{{"hostname", host},
              {"ssl_status", "pending_validation"},
              {"cf_hostname_id", "cf_" + websiteToken(host).substr(0, 12)},
              {"expires_at", now + 6 * 86400},
              {"ownership_txt", {{"name", "_cf-custom-hostname." + host}, {"value", websiteToken(slug + host)}}},
              {"created_at", QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate).toStdString()}};
}

Json seedHostnames(const std::string &slug, qint64 now) {
  Json hosts = Json::array();
  if (slug != ApiStandin::kPharmacy) return hosts;
  hosts.push_back(Json{{"hostname", "www.shantipharmacy.com"}, {"ssl_status", "active"}, {"cf_hostname_id", "cf_7a1f03c2d9e4"}});
  hosts.push_back(pendingHostname("shop.shantipharmacy.com.bd", slug, now));
  return hosts;
}

// Wants at least two dot-separated labels of 1 to 63 characters, 253 in all, with lower-case
// letters, digits and inner hyphens only. "shop.example.com" passes; "localhost",
// "Shop.example.com" and "-a.com" do not. Nothing is lower-cased beforehand.
bool hostnameAccepted(const std::string &host) {
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral(R"((?=.{1,253}$)([a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)(\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)+)")));
  return pattern.match(QString::fromStdString(host)).hasMatch();
}

bool websiteManager(const Json &user) {
  const std::string role = websiteText(user, "role");
  return role == "owner" || role == "admin";
}

}  // namespace api_standin_website_detail

// Seeds only when the key is absent. A list emptied by removals still has its key and stays empty,
// so removed demo hostnames do not come back. The seeded list is saved at once, which means even a
// first GET writes state.
ApiStandin::Json &ApiStandin::hostnamesOf(const QString &slug) {
  using namespace api_standin_website_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("hostnames")) {
    workspace["hostnames"] = seedHostnames(slug.toStdString(), QDateTime::currentSecsSinceEpoch());
    save();
  }
  return workspace["hostnames"];
}

void ApiStandin::routeWebsite() {
  using namespace api_standin_website_detail;
  // Any signed-in user may read the list; the owner or admin role is asked for only when it is
  // changed.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/tenants/me/hostnames"),
                [this](const Caller &caller, const LoopbackHttpRequest &) { return websiteOk(Json{{"items", hostnamesOf(caller.slug)}}); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/tenants/me/hostnames"), [this](const Caller &caller,
                                                                                           const LoopbackHttpRequest &request) {
    if (!websiteManager(caller.user)) return websiteRefused(403, "forbidden", "Only an owner or admin can manage custom domains");
    const std::string host = websiteText(request.bodyJson(), "hostname");
    if (!hostnameAccepted(host)) return websiteRefused(422, "invalid_hostname", "Invalid hostname");
    Json &hosts = hostnamesOf(caller.slug);
    int counted = 0;
    // Goes through the whole list before the limit is looked at, so adding a hostname already held
    // answers "hostname_taken" even when the workspace is full.
    for (const Json &known : hosts) {
      if (websiteText(known, "hostname") == host) return websiteRefused(409, "hostname_taken", "That hostname is already registered");
      const std::string status = websiteText(known, "ssl_status");
      // Displaced hostnames take no place, nor do failed ones without a "cf_hostname_id". The
      // pharmacy's active and pending entries both count, 2 >= 2, so a third is refused until one
      // is removed.
      if (status != "displaced" && !(status == "failed" && !known.contains("cf_hostname_id"))) ++counted;
    }
    if (counted >= kHostnameLimit) return websiteRefused(409, "domain_limit_reached", "Custom domain limit reached", Json{{"max", kHostnameLimit}});
    hosts.push_back(pendingHostname(host, caller.slug.toStdString(), QDateTime::currentSecsSinceEpoch()));
    save();
    return websiteOk(hosts.back());
  });
}

// An empty result means the request is not for this handler; once path and method fit, it always
// answers, if only with a refusal.
std::optional<LoopbackHttpResponse> ApiStandin::answerHostnamePath(const LoopbackHttpRequest &request) {
  using namespace api_standin_website_detail;
  // "", "api", "tenants", "me", "hostnames", host[, "verify"]
  const QStringList segments = request.path.split(QLatin1Char('/'));
  // The leading slash makes segment 0 empty, so "/api/tenants/me/hostnames/a.example.com/verify"
  // gives seven segments with the host at index 5, and a removal gives six.
  if (segments.size() < 6 || segments.size() > 7 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("tenants") ||
      segments.at(3) != QLatin1String("me") || segments.at(4) != QLatin1String("hostnames")) {
    return std::nullopt;
  }
  const bool verify = segments.size() == 7 && segments.at(6) == QLatin1String("verify") && request.method == QLatin1String("POST");
  const bool remove = segments.size() == 6 && request.method == QLatin1String("DELETE");
  // Decided before the session is looked at, so an unsupported method is passed on and not
  // answered with 401.
  if (!verify && !remove) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return websiteRefused(401, "unauthenticated", "Session expired");
  if (!websiteManager(caller->user)) return websiteRefused(403, "forbidden", "Only an owner or admin can manage custom domains");
  // Decoded after the split, so an escaped slash in the name cannot add a segment.
  const std::string host = QUrl::fromPercentEncoding(segments.at(5).toUtf8()).toStdString();
  Json &hosts = hostnamesOf(caller->slug);
  for (auto it = hosts.begin(); it != hosts.end(); ++it) {
    if (websiteText(*it, "hostname") != host) continue;
    if (remove) {
      // Erasing invalidates the iterator, so the loop must be left right after it.
      hosts.erase(it);
      save();
      return websiteOk(Json{{"removed", true}});
    }
    Json &record = *it;
    const Json ownership{{"name", record["ownership_txt"].value("name", "")}, {"value", record["ownership_txt"].value("value", "")}};
    // The counter lives in the saved record. The first check makes it 1 and the hostname stays
    // pending; the second makes it 2, which sets it active and drops the expiry.
    const int checks = record.value("checks", 0) + 1;
    record["checks"] = checks;
    if (websiteText(record, "ssl_status") != "active" && checks >= 2) {
      record["ssl_status"] = "active";
      record.erase("expires_at");
    }
    save();
    // Read after the possible change, so the check that makes the hostname live already reports
    // "active" and leaves out the ownership record.
    const bool live = websiteText(record, "ssl_status") == "active";
    Json validation{{"stub_mode", false}};
    if (!live) validation["ownership_verification"] = ownership;
    return websiteOk(Json{{"ssl_status", live ? "active" : "pending_validation"},
                          {"proof_pending", !live},
                          {"displaced_claims", 0},
                          {"validation", validation}});
  }
  return websiteRefused(404, "hostname_not_found", "That hostname is no longer registered");
}

// Has no result to give back: an unknown user, a role other than owner or admin, or a wrong PIN
// leaves the theme as it was, and a caller learns of it only by reading the theme.
void ApiStandin::applyThemeApply(const QString &slug, const Json &payload) {
  using namespace api_standin_website_detail;
  // Taken only under the applying manager's own PIN ("<user id>:<pin>"), as the server checks it.
  Json &workspace = state_["workspaces"][slug.toStdString()];
  const std::string userId = websiteText(payload, "manager_user_id");
  for (const Json &user : workspace["users"]) {
    if (websiteText(user, "id") != userId || !user.contains("pin") || !websiteManager(user)) continue;
    // The user id is part of the hashed text, so the same PIN gives another hash for another
    // manager, and a hash made for one cannot be used under the other's id.
    const std::string expected =
        QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + websiteText(user, "pin")), QCryptographicHash::Sha256).toHex().toStdString();
    if (expected != websiteText(payload, "manager_pin_hash")) return;
    workspace["tenant_settings"]["theme_id"] = websiteText(payload, "theme_id");
    save();
  }
}

}  // namespace tavro::test
