// The shop's access tokens as the stand-in keeps them: "/api/gpt/access-tokens" pages the list by
// "limit" and "offset" and mints a token (the owner alone; 20 active tokens at most, a lifetime beyond a year
// shortened to one), and "/api/gpt/access-tokens/<id>/revoke" cancels one. Every demo shop starts with a
// few tokens of its own: one in use, one never used, one cancelled and one that ran out.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace tavro::test {

namespace api_standin_access_tokens_detail {

using Json = ApiStandin::Json;

// This counts tokens whose status is "active"; expired and revoked ones stay in the list without
// using up a place.
constexpr int kActiveLimit = 20;

LoopbackHttpResponse tokensOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse tokensRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key and a value that is not a string both read as empty text, so callers test for
// emptiness alone.
std::string tokensText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The time is written in UTC to the second: isoAt(0) gives "1970-01-01T00:00:00Z".
std::string isoAt(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toStdString();
}

// The dates are offsets from the moment of seeding, so the list looks current whenever a shop is
// first asked for its tokens. The status is stored beside the date and not worked out from it, so
// the two must be kept in agreement here.
Json seedTokens(qint64 now) {
  constexpr qint64 day = 86400;
  Json tokens = Json::array();
  tokens.push_back(Json{{"id", "tok_till"}, {"name", "Till bot"}, {"prefix", "tvl_7Hq2"}, {"scopes", "mcp.read mcp.write"},
                        {"permissions", {"pos.operate", "sales.view", "inventory.view", "customers.view", "customers.manage"}},
                        {"allow_consequential", true}, {"expires_at", isoAt(now + 61 * day)}, {"last_used_at", isoAt(now - 3 * 3600)},
                        {"status", "active"}});
  // A token that was never used has no "last_used_at" key at all, rather than an empty or null
  // one.
  tokens.push_back(Json{{"id", "tok_stock"}, {"name", "স্টক হিসাব সহকারী (রাতের পালা)"}, {"prefix", "tvl_Kp9x"}, {"scopes", "mcp.read"},
                        {"permissions", {"inventory.view", "sales.view", "reports.view"}}, {"allow_consequential", false},
                        {"expires_at", isoAt(now + 170 * day)}, {"status", "active"}});
  tokens.push_back(Json{{"id", "tok_old"}, {"name", "Spreadsheet sync"}, {"prefix", "tvl_a31Z"}, {"scopes", "mcp.read"},
                        {"permissions", {"inventory.view"}}, {"allow_consequential", false}, {"expires_at", isoAt(now - 20 * day)},
                        {"last_used_at", isoAt(now - 25 * day)}, {"status", "expired"}});
  // Its date is still 30 days ahead: cancelling a token changes the status and leaves the expiry
  // as it was.
  tokens.push_back(Json{{"id", "tok_gone"}, {"name", "Supplier order helper"}, {"prefix", "tvl_Qw0e"}, {"scopes", "mcp.read mcp.write"},
                        {"permissions", {"inventory.view", "inventory.manage", "purchasing.view", "purchasing.manage"}},
                        {"allow_consequential", false}, {"expires_at", isoAt(now + 30 * day)}, {"status", "revoked"}});
  return tokens;
}

QString secretText() {
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  QString secret = QStringLiteral("tvl_");
  // The size of the array includes the closing null character, hence the minus one; bounded()
  // leaves out its upper limit. With the four characters of the "tvl_" start, a secret is 44
  // characters long.
  for (int i = 0; i < 40; ++i) secret += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
  return secret;
}

}  // namespace api_standin_access_tokens_detail

// The reference points into the stored state, so whoever changes a token through it must call
// save() afterwards. Seeding depends on the key being absent, not on the list being empty, so it
// happens once per shop.
ApiStandin::Json &ApiStandin::accessTokensOf(const QString &slug) {
  using namespace api_standin_access_tokens_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("access_tokens")) {
    workspace["access_tokens"] = seedTokens(QDateTime::currentSecsSinceEpoch());
    // New ids are built as "tok_new_" and this number, which keeps them apart from the seeded ids.
    workspace["next_access_token"] = 1;
    save();
  }
  return workspace["access_tokens"];
}

void ApiStandin::routeAccessTokens() {
  using namespace api_standin_access_tokens_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &tokens = accessTokensOf(caller.slug);
    // A missing or unreadable "limit" becomes 0 and is then raised to 1, so such a request gets a
    // single token; 500 is lowered to 100.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
    const int offset = std::max(0, request.query.queryItemValue(QStringLiteral("offset")).toInt());
    Json page = Json::array();
    // With 4 tokens and a limit of 3, offset 0 gives 3 tokens and "has_more" true (3 < 4); offset
    // 3 gives the last one and false (3 + 1 = 4). An offset past the end gives an empty page and
    // false.
    for (size_t i = size_t(offset); i < tokens.size() && int(page.size()) < limit; ++i) page.push_back(tokens[i]);
    return tokensOk(Json{{"access_tokens", page}, {"has_more", size_t(offset) + page.size() < tokens.size()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (tokensText(caller.user, "role") != "owner") return tokensRefused(403, "forbidden", "Only the shop owner can create tokens");
    const Json body = request.bodyJson();
    const QString name = QString::fromStdString(tokensText(body, "name")).trimmed();
    if (name.isEmpty() || name.size() > 64) return tokensRefused(422, "invalid_name", "Give the token a name of 1 to 64 characters");
    const std::string scopes = tokensText(body, "scopes");
    // The text is compared whole, so write access alone, or the two scopes in the other order, is
    // refused.
    if (scopes != "mcp.read" && scopes != "mcp.read mcp.write") return tokensRefused(422, "invalid_scopes", "Unknown scopes");
    if (!body.contains("permissions") || !body["permissions"].is_array() || body["permissions"].empty()) {
      return tokensRefused(422, "invalid_permissions", "Choose at least one permission");
    }
    Json &tokens = accessTokensOf(caller.slug);
    const std::string replaces = tokensText(body, "replaces");
    // This points into the token array, so it must be used before the new record is inserted: the
    // insertion moves the elements.
    Json *replaced = nullptr;
    if (!replaces.empty()) {
      for (Json &token : tokens) {
        // An expired or cancelled token cannot be replaced; it is answered like an unknown id.
        if (tokensText(token, "id") == replaces && tokensText(token, "status") == "active") replaced = &token;
      }
      if (!replaced) return tokensRefused(404, "not_found", "That token is no longer there");
    }
    const auto active = std::count_if(tokens.begin(), tokens.end(), [](const Json &t) { return tokensText(t, "status") == "active"; });
    // A replacement cancels one active token as it adds another, so the count stays the same and a
    // shop already at 20 may still do it.
    if (!replaced && active >= kActiveLimit) {
      // The status is 200 here, so a client has to read "ok" to notice this refusal.
      return LoopbackHttpResponse::json(
          200, Json{{"ok", false},
                    {"error", {{"code", "token_limit_reached"}, {"message", "This shop already has 20 tokens. Cancel one you no longer use first."}}}});
    }
    // Without "ttl_days" a token lasts 90 days. Asking for 400 gives 365 and "ttl_clamped" true;
    // asking for 0 gives 1 day, but the flag stays false because it reports the upper bound alone.
    const qint64 requested = body.value("ttl_days", 90);
    const bool clamped = requested > 365;
    const qint64 days = std::clamp<qint64>(requested, 1, 365);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // The number is taken after the last refusal, so a refused request does not use one up.
    const qint64 serial = workspace.value("next_access_token", 1);
    workspace["next_access_token"] = serial + 1;
    const QString secret = secretText();
    // The record keeps the first 8 characters, "tvl_" and four more. The whole secret goes into
    // the answer and is not stored, so the list cannot show it again.
    Json record{{"id", "tok_new_" + std::to_string(serial)}, {"name", name.toStdString()}, {"prefix", secret.left(8).toStdString()},
                {"scopes", scopes}, {"permissions", body["permissions"]}, {"allow_consequential", body.value("allow_consequential", false) == true},
                {"expires_at", isoAt(QDateTime::currentSecsSinceEpoch() + days * 86400)}, {"status", "active"}};
    Json answer{{"token", secret.toStdString()}, {"access_token", record}, {"mcp_endpoint", origin().toStdString() + "/mcp"},
                {"ttl_clamped", clamped}};
    if (replaced) {
      (*replaced)["status"] = "revoked";
      answer["replaced_token_id"] = replaces;
    }
    // The newest token goes to the front, so it is on the first page, and each older one moves up
    // by one offset.
    tokens.insert(tokens.begin(), record);
    save();
    return tokensOk(answer);
  });
}

// An empty result means that the path or method is not this one's, which differs from a 404 for an
// id the shop does not have.
std::optional<LoopbackHttpResponse> ApiStandin::answerAccessTokenPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_access_tokens_detail;
  // "", "api", "gpt", "access-tokens", id, "revoke"
  const QStringList segments = request.path.split(QLatin1Char('/'));
  if (segments.size() != 6 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("gpt") ||
      segments.at(3) != QLatin1String("access-tokens") || segments.at(5) != QLatin1String("revoke") ||
      request.method != QLatin1String("POST")) {
    return std::nullopt;
  }
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return tokensRefused(401, "unauthenticated", "Session expired");
  // The path is split before the id is decoded, so an encoded slash inside an id does not add a
  // segment.
  const std::string id = QUrl::fromPercentEncoding(segments.at(4).toUtf8()).toStdString();
  for (Json &token : accessTokensOf(caller->slug)) {
    if (tokensText(token, "id") != id) continue;
    // The status is overwritten whatever it was, so cancelling twice succeeds both times. The
    // record stays in the list.
    token["status"] = "revoked";
    save();
    return tokensOk(Json{{"revoked", true}});
  }
  return tokensRefused(404, "not_found", "That token is no longer there");
}

}  // namespace tavro::test
