/*
 * Lists, creates and revokes a workspace's access tokens over the worker API and turns each answer
 * into typed results. Reading runs through accessTokensProvider, which pages the list and throws
 * on failure, while the controller's mint and revoke report failure as an Err value instead. Both
 * of those pass a failed exchange to failureOf and a success answer to decodeError before they
 * trust it, and on success they invalidate accessTokensProvider so that the list is fetched again.
 * The permission keys, groups and presets are fixed tables built on first use and handed out by
 * reference.
 */
#include "tavrolinde_mobile/src/state/access_tokens.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace tavro {

namespace access_tokens_detail {

constexpr int kPageSize = 100;
// Bounds one load at 10 pages of 100, so at most 1000 list entries are read however long the
// server keeps answering has_more.
constexpr int kMaxPages = 10;
const QString kPath = QStringLiteral("/api/gpt/access-tokens");

struct PermissionGroup {
  const char *name;
  QStringList keys;
};

// These groups hold the same nine keys as accessTokenGrantKeys. A new key belongs in both: left
// out there, buildAccessTokenGrant drops it; left out here, permissionGroupsOf reports no group
// for it. The order of the entries is the order in which group names come out.
const QList<PermissionGroup> &groups() {
  static const QList<PermissionGroup> all{
      {"pos", {QStringLiteral("pos.operate")}},
      {"sales", {QStringLiteral("sales.view")}},
      {"inventory", {QStringLiteral("inventory.view"), QStringLiteral("inventory.manage")}},
      {"purchasing", {QStringLiteral("purchasing.view"), QStringLiteral("purchasing.manage")}},
      {"customers", {QStringLiteral("customers.view"), QStringLiteral("customers.manage")}},
      {"reports", {QStringLiteral("reports.view")}},
  };
  return all;
}

// Entries that are not objects, or whose id is missing or blank, are skipped rather than failing
// the page, so the result can be shorter than what the server sent. An answer without the array
// gives an empty list.
QList<AccessToken> parseTokens(const Json &answer) {
  QList<AccessToken> tokens;
  const Json *array = asArray(answer, "access_tokens");
  if (!array) return tokens;
  for (const Json &element : *array) {
    if (!element.is_object()) continue;
    AccessToken token = AccessToken::fromJson(element);
    if (!token.id.isEmpty()) tokens.append(std::move(token));
  }
  return tokens;
}

// A string field that is not blank; none otherwise.
std::optional<QString> nonBlank(const Json &object, std::string_view key) {
  const std::optional<QString> value = readString(object, key);
  if (!value || trimText(*value).isEmpty()) return std::nullopt;
  return value;
}

// Accepts both error shapes: an object with code and message, or a bare string that is itself the
// code. The text falls back from the error's message to the body's top-level message to the code.
// For example, {"error":"token_limit_reached","message":"Too many"} becomes limitReached with the
// text "Too many", while {"error":{"code":"not_found"}} becomes notFound with the text
// "not_found".
AccessTokensError errorFor(const Json &body, std::optional<int> status) {
  QString code = QStringLiteral("unknown");
  std::optional<QString> message;
  const Json *error = findField(body, "error");
  if (error && error->is_object()) {
    if (const std::optional<QString> c = nonBlank(*error, "code")) code = *c;
    message = nonBlank(*error, "message");
  } else if (error && error->is_string()) {
    code = qStringFromUtf8(error->get_ref<const std::string &>());
  }
  if (!message) message = nonBlank(body, "message");
  const QString text = message.value_or(code);
  if (code == QLatin1String("not_found")) return {AccessTokensErrorKind::notFound, text, code};
  if (code == QLatin1String("token_limit_reached")) return {AccessTokensErrorKind::limitReached, text, code};
  // Tested after the two codes, so a 429 that carries token_limit_reached is still limitReached.
  // An empty status never equals 429, which is why decodeError can pass none.
  if (status == 429) return {AccessTokensErrorKind::rateLimited, text, code};
  return {AccessTokensErrorKind::rejected, text, code};
}

// The refusal a success answer carries ("ok": false); none otherwise.
std::optional<AccessTokensError> decodeError(const HttpResponse &response) {
  // A body that is not a JSON object counts as no refusal, as does a missing or non-boolean "ok".
  // Revoke therefore succeeds on a bare 2xx, whereas mint goes on to parseMint, which demands a
  // body.
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) return std::nullopt;
  const Json *ok = findField(*body, "ok");
  if (ok && ok->is_boolean() && !ok->get<bool>()) return errorFor(*body, std::nullopt);
  return std::nullopt;
}

// A failed exchange or a status outside 2xx: the server's refusal when it sent a JSON object, else offline.
AccessTokensError failureOf(const HttpResult &result) {
  if (result.isOk()) {
    if (const std::optional<Json> body = jsonObjectBody(result.value())) return errorFor(*body, result.value().status);
  }
  QString message = rawFailureText(result);
  if (message.isEmpty()) message = QStringLiteral("Worker unreachable");
  return {AccessTokensErrorKind::offline, message, QString()};
}

// Only the token text and its record are required; without either the answer is rejected as
// malformed_response. The rest has defaults: an empty endpoint, ttlClamped false and no replaced
// id.
AccessTokensResult<MintedAccessToken> parseMint(const HttpResponse &response) {
  const AccessTokensError malformed{AccessTokensErrorKind::rejected, QStringLiteral("The server did not return a token"),
                                    QStringLiteral("malformed_response")};
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) return Err(malformed);
  const Json &data = rawAnswerData(*body);
  const std::optional<QString> token = readString(data, "token");
  const Json *record = asObject(data, "access_token");
  if (!token || token->isEmpty() || !record) return Err(malformed);
  MintedAccessToken minted;
  minted.token = *token;
  minted.mcpEndpoint = readString(data, "mcp_endpoint").value_or(QString());
  const Json *clamped = findField(data, "ttl_clamped");
  // The type is checked first because get<bool> throws on a JSON value that is not a boolean.
  minted.ttlClamped = clamped && clamped->is_boolean() && clamped->get<bool>();
  minted.accessToken = AccessToken::fromJson(*record);
  minted.replacedTokenId = readString(data, "replaced_token_id");
  return Ok(std::move(minted));
}

AccessTokensError noWorkspace() {
  return {AccessTokensErrorKind::noWorkspace, QStringLiteral("No active workspace"), QString()};
}

// Reports any exception raised while sending or while reading the answer as offline, so this kind
// alone does not prove that the server never received the request.
AccessTokensError requestFailed(std::exception_ptr fault) {
  return {AccessTokensErrorKind::offline, QStringLiteral("Request failed: ") + describeException(fault), QString()};
}

}  // namespace access_tokens_detail

namespace atd = access_tokens_detail;

// A missing field, a value of another type and blank text all come back as an empty string, so
// callers need a single isEmpty test.
QString AccessToken::str(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || !value->is_string()) return QString();
  return trimText(qStringFromUtf8(value->get_ref<const std::string &>()));
}

std::optional<QDateTime> AccessToken::dateOrNull(const Json &object, std::string_view key) {
  const QString text = str(object, key);
  if (text.isEmpty()) return std::nullopt;
  return parseDateTimeText(text);
}

// Never refuses a record: absent fields are left empty, and it is parseTokens that discards one
// without an id. Permissions that are not strings are skipped.
AccessToken AccessToken::fromJson(const Json &object) {
  AccessToken token;
  token.id = str(object, "id");
  token.name = str(object, "name");
  token.prefix = str(object, "prefix");
  token.scopes = str(object, "scopes");
  if (const Json *list = asArray(object, "permissions")) {
    for (const Json &element : *list) {
      if (element.is_string()) token.permissions.append(qStringFromUtf8(element.get_ref<const std::string &>()));
    }
  }
  const Json *consequential = findField(object, "allow_consequential");
  token.allowConsequential = consequential && consequential->is_boolean() && consequential->get<bool>();
  token.expiresAt = dateOrNull(object, "expires_at");
  token.lastUsedAt = dateOrNull(object, "last_used_at");
  const QString status = str(object, "status");
  // A record without a status is taken as active.
  token.status = status.isEmpty() ? QStringLiteral("active") : status;
  return token;
}

bool AccessToken::canWrite() const {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  // Splits on whitespace and compares whole words, so "mcp.read mcp.write" matches but a longer
  // scope that merely contains "mcp.write" does not.
  return scopes.split(space, Qt::SkipEmptyParts).contains(QStringLiteral("mcp.write"));
}

// Each key here also appears in accessTokenGrantKeys, but not always in the same order: restock
// ends with sales.view, which a built grant puts ahead of the inventory keys. Compare a preset
// with a grant as sets, not as lists.
const QList<AccessTokenPreset> &accessTokenPresets() {
  static const QList<AccessTokenPreset> presets{
      {QStringLiteral("stock"), {QStringLiteral("inventory.view")}, false},
      {QStringLiteral("stockSales"), {QStringLiteral("inventory.view"), QStringLiteral("sales.view")}, false},
      {QStringLiteral("restock"),
       {QStringLiteral("inventory.view"), QStringLiteral("inventory.manage"), QStringLiteral("purchasing.view"),
        QStringLiteral("purchasing.manage"), QStringLiteral("sales.view")},
       true},
      {QStringLiteral("counter"),
       {QStringLiteral("pos.operate"), QStringLiteral("inventory.view"), QStringLiteral("sales.view"),
        QStringLiteral("customers.view"), QStringLiteral("customers.manage")},
       true},
  };
  return presets;
}

QString AccessTokensError::typeName() const {
  // There is no default branch, so compilers that check enum switches can point out a kind that
  // was added but not named here. The return after the switch covers a value outside the
  // enumerators.
  switch (kind) {
    case AccessTokensErrorKind::rejected: return QStringLiteral("AccessTokensRejected");
    case AccessTokensErrorKind::rateLimited: return QStringLiteral("AccessTokensRateLimited");
    case AccessTokensErrorKind::limitReached: return QStringLiteral("AccessTokensLimitReached");
    case AccessTokensErrorKind::notFound: return QStringLiteral("AccessTokensNotFound");
    case AccessTokensErrorKind::offline: return QStringLiteral("AccessTokensOffline");
    case AccessTokensErrorKind::noWorkspace: return QStringLiteral("AccessTokensNoWorkspace");
  }
  return QStringLiteral("AccessTokensRejected");
}

// The message is read from error_, since the parameter has been moved from by then. Members are
// initialised in declaration order, so error_ must stay declared before what_.
AccessTokensLoadException::AccessTokensLoadException(AuthApiError error)
    : error_(std::move(error)), what_(error_.message().toUtf8()) {}

const QStringList &accessTokenGrantKeys() {
  static const QStringList keys{QStringLiteral("pos.operate"),       QStringLiteral("sales.view"),
                                QStringLiteral("inventory.view"),    QStringLiteral("inventory.manage"),
                                QStringLiteral("purchasing.view"),   QStringLiteral("purchasing.manage"),
                                QStringLiteral("customers.view"),    QStringLiteral("customers.manage"),
                                QStringLiteral("reports.view")};
  return keys;
}

const QStringList &accessTokenPermissionGroups() {
  static const QStringList names = [] {
    QStringList out;
    for (const atd::PermissionGroup &group : atd::groups()) out.append(QString::fromLatin1(group.name));
    return out;
  }();
  return names;
}

QStringList buildAccessTokenGrant(const QStringList &selected, bool seesCostPrices) {
  QSet<QString> chosen(selected.begin(), selected.end());
  if (seesCostPrices) chosen.insert(QString::fromLatin1(kCostPricePermission));
  QStringList grant;
  for (const QString &key : accessTokenGrantKeys()) {
    if (chosen.contains(key)) grant.append(key);
  }
  return grant;
}

QStringList permissionGroupsOf(const QStringList &permissions) {
  QStringList names;
  for (const atd::PermissionGroup &group : atd::groups()) {
    for (const QString &key : group.keys) {
      if (permissions.contains(key)) {
        names.append(QString::fromLatin1(group.name));
        // One key is enough to name the group, and stopping here keeps the name single:
        // inventory.view with inventory.manage yields "inventory" once.
        break;
      }
    }
  }
  return names;
}

const FutureProvider<AccessTokenPage> accessTokensProvider{
    QStringLiteral("accessTokensProvider"),
    [](Ref ref) -> QCoro::Task<AccessTokenPage> {
      // Watching the client, rather than reading it once, makes the list reload when the client
      // changes. Without a client the page is empty, not an error.
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      AccessTokenPage page;
      if (!api) co_return page;
      for (int n = 0; n < atd::kMaxPages; ++n) {
        ApiCallOptions options;
        // The offset advances by the page size, not by the number of tokens kept, because
        // parseTokens may drop some. With 250 tokens the offsets are 0, 100 and 200, and the third
        // answer ends the loop.
        options.query = {{QStringLiteral("limit"), QString::number(atd::kPageSize)},
                         {QStringLiteral("offset"), QString::number(n * atd::kPageSize)}};
        const ApiResult answer = co_await api->getJson(atd::kPath, std::move(options));
        // A failure on any page discards the pages already gathered, so a partial list is never
        // shown as complete.
        if (answer.isErr()) throw AccessTokensLoadException(answer.error());
        page.tokens.append(atd::parseTokens(answer.value()));
        const Json *more = findField(answer.value(), "has_more");
        if (!more || !more->is_boolean() || !more->get<bool>()) {
          page.hasMore = false;
          co_return page;
        }
      }
      // Reached only when the tenth page still announced more, which tells the caller that the
      // list was cut off.
      page.hasMore = true;
      co_return page;
    },
    Lifetime::autoDispose};

// The parameters are taken by value so that they live in the coroutine frame across the
// suspension. Keys are sent as given; ordering and filtering them is the work of
// buildAccessTokenGrant, which is not called here.
QCoro::Task<AccessTokensResult<MintedAccessToken>> AccessTokensController::mint(QString name, bool write, QStringList permissions,
                                                                                bool allowConsequential, int ttlDays,
                                                                                std::optional<QString> replaces) {
  ProviderContainer *container = container_.get();
  const std::shared_ptr<ApiClient> api = container ? container->read(apiClientProvider) : nullptr;
  if (!api) co_return Err(atd::noWorkspace());
  Json body = Json::object();
  body["name"] = utf8FromQString(trimText(name));
  body["scopes"] = write ? "mcp.read mcp.write" : "mcp.read";
  Json keys = Json::array();
  for (const QString &key : permissions) keys.push_back(utf8FromQString(key));
  body["permissions"] = std::move(keys);
  body["allow_consequential"] = allowConsequential;
  body["ttl_days"] = ttlDays;
  if (replaces) body["replaces"] = utf8FromQString(*replaces);
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = atd::kPath;
    request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.body = dumpJsonBytes(body);
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr() || !isSuccessStatus(result.value().status)) co_return Err(atd::failureOf(result));
    if (std::optional<AccessTokensError> refused = atd::decodeError(result.value())) co_return Err(std::move(*refused));
    AccessTokensResult<MintedAccessToken> minted = atd::parseMint(result.value());
    if (minted.isOk()) {
      // The container is fetched again because it may have gone away while the request was
      // pending; the pointer taken before the co_await must not be used here. The minted token is
      // returned either way.
      if (ProviderContainer *alive = container_.get()) alive->invalidate(accessTokensProvider);
    }
    co_return minted;
  } catch (...) {
    co_return Err(atd::requestFailed(std::current_exception()));
  }
}

QCoro::Task<AccessTokensResult<bool>> AccessTokensController::revoke(QString id) {
  ProviderContainer *container = container_.get();
  const std::shared_ptr<ApiClient> api = container ? container->read(apiClientProvider) : nullptr;
  if (!api) co_return Err(atd::noWorkspace());
  // The id becomes part of the path, so it is checked before anything is sent. A refused id ends
  // as rejected, with the check's own code or "invalid_id".
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("token id"));
  if (segment.isErr()) {
    co_return Err(AccessTokensError{AccessTokensErrorKind::rejected, segment.error().message(),
                                    segment.error().code().value_or(QStringLiteral("invalid_id"))});
  }
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = atd::kPath + QLatin1Char('/') + segment.value() + QStringLiteral("/revoke");
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr() || !isSuccessStatus(result.value().status)) co_return Err(atd::failureOf(result));
    if (std::optional<AccessTokensError> refused = atd::decodeError(result.value())) co_return Err(std::move(*refused));
    if (ProviderContainer *alive = container_.get()) alive->invalidate(accessTokensProvider);
    co_return Ok(true);
  } catch (...) {
    co_return Err(atd::requestFailed(std::current_exception()));
  }
}

// The controller gets the container's handle rather than a pointer, which is what lets mint and
// revoke find out that the container is gone.
const Provider<std::shared_ptr<AccessTokensController>> accessTokensControllerProvider{
    QStringLiteral("accessTokensControllerProvider"),
    [](Ref &ref) { return std::make_shared<AccessTokensController>(ref.container().handle()); }};

}  // namespace tavro
