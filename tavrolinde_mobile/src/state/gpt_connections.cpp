/*
 * Reads the shop's assistant connections from the server and revokes one or all of them. The list
 * comes from a provider that parses leniently, dropping unusable elements instead of failing as a
 * whole. Both revokes differ only in their body and share one request path, which sorts a failure
 * into no workspace, a refusal by the server, or offline. A successful revoke invalidates the list
 * provider, so the list is read again instead of being edited in place.
 */
#include "tavrolinde_mobile/src/state/gpt_connections.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <exception>

namespace tavro {

namespace gpt_connections_detail {

QString trimmedText(const Json &object, const char *key) {
  return trimText(readString(object, key).value_or(QString()));
}

std::optional<QDateTime> dateOrNone(const Json &object, const char *key) {
  const QString text = trimmedText(object, key);
  if (text.isEmpty()) return std::nullopt;
  return parseDateTimeText(text);
}

GptConnectionsError errorOf(GptConnectionsErrorKind kind, QString message, QString code = {}) {
  return GptConnectionsError{kind, std::move(message), std::move(code)};
}

// A refusal body: its code and message, "not_found" and "family_not_found" telling a connection the server
// no longer knows.
GptConnectionsError refusalOf(const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  // A refusal without a message shows its code instead.
  const QString message = refusal.message.value_or(refusal.code);
  if (refusal.code == QLatin1String("not_found") || refusal.code == QLatin1String("family_not_found")) {
    return errorOf(GptConnectionsErrorKind::notFound, message, refusal.code);
  }
  return errorOf(GptConnectionsErrorKind::rejected, message, refusal.code);
}

// Takes the Ref by value, so that the coroutine's own frame keeps it across the wait for the
// answer.
QCoro::Task<GptConnectionsView> loadConnections(Ref ref) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return GptConnectionsView{};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/gpt/connections"));
  // Thrown instead of answered with an empty view, so that a failed read cannot be taken for a
  // shop without connections.
  if (answer.isErr()) throw GptConnectionsLoadException(answer.error().message());
  co_return GptConnectionsView::fromJson(answer.value());
}

}  // namespace gpt_connections_detail

namespace gcd = gpt_connections_detail;

GptConnection GptConnection::fromJson(const Json &object) {
  GptConnection connection;
  connection.id = gcd::trimmedText(object, "id");
  connection.appLabel = gcd::trimmedText(object, "app_label");
  connection.clientId = gcd::trimmedText(object, "client_id");
  connection.connectedBy = gcd::trimmedText(object, "connected_by");
  connection.connectedAt = gcd::dateOrNone(object, "connected_at");
  connection.lastActiveAt = gcd::dateOrNone(object, "last_active_at");
  return connection;
}

GptConnectionsView GptConnectionsView::fromJson(const Json &data) {
  GptConnectionsView view;
  if (const Json *items = asArray(data, "connections")) {
    for (const Json &item : *items) {
      if (!item.is_object()) continue;
      GptConnection connection = GptConnection::fromJson(item);
      // The id is what a single revoke sends as family_id, so an element without one could not be
      // revoked from the list.
      if (!connection.id.isEmpty()) view.connections.append(std::move(connection));
    }
  }
  view.liveShopAccessTokens = readWholeNumber(data, "shop_access_tokens_live");
  return view;
}

QString GptConnectionsError::typeName() const {
  switch (kind) {
    case GptConnectionsErrorKind::notFound: return QStringLiteral("GptConnectionsNotFound");
    case GptConnectionsErrorKind::rejected: return QStringLiteral("GptConnectionsRejected");
    case GptConnectionsErrorKind::noWorkspace: return QStringLiteral("GptConnectionsNoWorkspace");
    // Leaves the switch for the return below it, which also gives a value outside the enum a name.
    case GptConnectionsErrorKind::offline: break;
  }
  return QStringLiteral("GptConnectionsOffline");
}

const FutureProvider<GptConnectionsView> gptConnectionsProvider{
    QStringLiteral("gptConnectionsProvider"), [](Ref ref) { return gcd::loadConnections(std::move(ref)); },
    Lifetime::autoDispose};

// The id is taken by value because a reference could dangle once the coroutine is suspended.
QCoro::Task<GptRevokeResult> GptConnectionsController::revokeOne(QString connectionId) {
  Json body = Json::object();
  body["family_id"] = jsonText(connectionId);
  co_return co_await revoke(std::move(body));
}

QCoro::Task<GptRevokeResult> GptConnectionsController::revokeAll() {
  Json body = Json::object();
  body["all"] = true;
  co_return co_await revoke(std::move(body));
}

QCoro::Task<GptRevokeResult> GptConnectionsController::revoke(Json body) {
  ProviderContainer *container = container_.get();
  // Read at the time of the call and not watched: the controller outlives a change of workspace
  // and uses the client that is current when a revoke starts. A container already gone is answered
  // like a missing workspace.
  const std::shared_ptr<ApiClient> api = container ? container->read(apiClientProvider) : nullptr;
  if (!api) co_return Err(gcd::errorOf(GptConnectionsErrorKind::noWorkspace, QStringLiteral("No active workspace")));
  try {
    ApiRequest request = products_client_detail::jsonRequest("POST", QStringLiteral("/api/gpt/connections/revoke"), body);
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return Err(gcd::errorOf(GptConnectionsErrorKind::offline,
                                 message.isEmpty() ? QStringLiteral("Worker unreachable") : message));
    }
    const HttpResponse &response = result.value();
    const std::optional<Json> answer = jsonObjectBody(response);
    if (!isSuccessStatus(response.status)) {
      // A failure status with a JSON object is the server's own refusal: the code family_not_found
      // gives notFound, another code gives rejected. Without such a body, as with a gateway's HTML
      // error page, it counts as offline.
      if (answer) co_return Err(gcd::refusalOf(*answer));
      co_return Err(gcd::errorOf(GptConnectionsErrorKind::offline, rawFailureText(result)));
    }
    // A success status can still carry a refusal. The comparison holds only for an explicit false,
    // so an answer without "ok" counts as success.
    if (answer && readBool(*answer, "ok") == false) co_return Err(gcd::refusalOf(*answer));
    GptRevokeOutcome outcome;
    // Compared with false in the same way: a missing or non-boolean "instant" leaves the outcome
    // instant, as does a success without a readable body.
    if (answer) outcome.instant = readBool(rawAnswerData(*answer), "instant") != false;
    // The handle is asked again because the container may have gone during the wait; the revoke
    // still counts as done then, and there is no list left to refresh.
    if (ProviderContainer *live = container_.get()) live->invalidate(gptConnectionsProvider);
    co_return Ok(outcome);
  } catch (...) {
    // Anything thrown on the way becomes an offline error, so callers have just the result to
    // handle. It does not prove the revoke failed, since the request may already have been sent.
    co_return Err(gcd::errorOf(GptConnectionsErrorKind::offline,
                               QStringLiteral("Request failed: ") + describeException(std::current_exception())));
  }
}

// Hands over a handle rather than the container itself, which lets the controller notice when the
// container is gone.
const Provider<std::shared_ptr<GptConnectionsController>> gptConnectionsControllerProvider{
    QStringLiteral("gptConnectionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<GptConnectionsController>(ref.container().handle()); }};

}  // namespace tavro
