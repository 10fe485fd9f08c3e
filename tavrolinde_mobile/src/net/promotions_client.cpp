/*
 * Reads and manages promotions over the API for two users: the counter, which needs the rules in
 * force, and the back office, which lists, creates, changes and ends them. Both turn JSON entries
 * into typed values, skip entries that are not objects and give up the whole list on a wrongly
 * typed key. They differ in how they fail: the counter's read answers none, the management calls
 * throw PromotionsApiException, and the product and category look-ups answer an empty list. The
 * client providers build on the watched API client and give null without one, which the list and
 * facet providers turn into an empty list.
 */
#include "tavrolinde_mobile/src/net/promotions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// The two-argument arg fills both places in one pass, so a "%2" inside the key stays plain text.
// toStdString gives UTF-8 and fetchActive reads what() back with fromUtf8; the two conversions
// must stay a pair.
PromotionTypeError::PromotionTypeError(const PosJsonError &error)
    : std::runtime_error(QStringLiteral("promotion key \"%1\" should hold %2").arg(error.key, error.expected).toStdString()) {}

// Converts the entries in order and throws at the first bad one, dropping the rules gathered so
// far: with [5, good, bad] the 5 is skipped, the second entry is read and the third throws. A
// direct caller has to catch PromotionTypeError itself, as fetchActive does.
QList<PromotionRule> PromotionsClient::parse(const Json &data) {
  QList<PromotionRule> rules;
  const Json *entries = asArray(data, "promotions");
  // Without a list the result is empty rather than an error, so fetchActive hands it on as a
  // successful read with no rules.
  if (!entries) return rules;
  for (const Json &entry : *entries) {
    if (!entry.is_object()) continue;
    Result<PromotionRule, PosJsonError> rule = PromotionRule::fromJson(entry);
    if (rule.isErr()) throw PromotionTypeError(rule.error());
    rules.append(rule.value());
  }
  return rules;
}

QCoro::Task<std::optional<QList<PromotionRule>>> PromotionsClient::fetchActive() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/promotions/active"));
  // None and an empty list mean different things to the caller: "could not read" against "no
  // promotions now".
  if (answer.isErr()) co_return std::nullopt;
  // An entry with a key of the wrong kind makes the whole answer unreadable: it counts as a failed read, so
  // that the till keeps the last good rules rather than pricing by half a list.
  try {
    co_return parse(answer.value());
  } catch (const PromotionTypeError &bad) {
    reportError(QString::fromUtf8(bad.what()), QString(), QStringLiteral("promotions.active"));
  }
  co_return std::nullopt;
}

const Provider<std::shared_ptr<PromotionsClient>> promotionsClientProvider{
    QStringLiteral("promotionsClientProvider"), [](Ref &ref) -> std::shared_ptr<PromotionsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<PromotionsClient>(std::move(api));
    }};

namespace promotions_client_detail {

// The message a refusal body names: its error's message or code, the error text, or the body's message.
std::optional<QString> namedMessage(const Json &body) {
  // An error object settles the matter: if it holds neither message nor code the result is none,
  // and the body's own message is not consulted. So {"error":{"code":"X1"},"message":"Busy"} gives
  // "X1", not "Busy".
  if (const Json *error = asObject(body, "error")) {
    if (std::optional<QString> message = readString(*error, "message")) return message;
    return readString(*error, "code");
  }
  if (std::optional<QString> error = readString(body, "error")) return error;
  return readString(body, "message");
}

QString unexpectedPromotion(const PosJsonError &error) {
  return QStringLiteral("Unexpected answer: ") + error.message();
}

}  // namespace promotions_client_detail

// Reads through two tables of key and target, texts before numbers, and returns at the first key
// that fails. The half-filled promotion is then dropped, so a caller gets a complete value or an
// error.
Result<PromotionAdmin, PosJsonError> PromotionAdmin::fromJson(const Json &object) {
  using promotions_detail::promoNumber;
  using promotions_detail::promoText;
  if (!object.is_object()) return Err(PosJsonError::wrongType({}, QStringLiteral("an object")));
  PromotionAdmin promotion;
  struct TextKey {
    std::string_view key;
    std::optional<QString> *target;
  };
  // These five pass through locals because their fields are plain texts that cannot hold none.
  // Further down, value_or gives an empty id or name, but keeps the struct's defaults for the
  // others: a status read as none stays "active". The three optional texts are written straight
  // into the promotion.
  std::optional<QString> id, name, scopeType, discountType, status;
  const TextKey texts[] = {{"id", &id},
                           {"name", &name},
                           {"scope_type", &scopeType},
                           {"scope_value", &promotion.scopeValue},
                           {"scope_display_name", &promotion.scopeDisplayName},
                           {"discount_type", &discountType},
                           {"branch_id", &promotion.branchId},
                           {"status", &status}};
  for (const TextKey &text : texts) {
    auto read = promoText(object, text.key);
    if (read.isErr()) return Err(read.error());
    *text.target = read.value();
  }
  struct NumberKey {
    std::string_view key;
    qint64 *target;
  };
  const NumberKey numbers[] = {{"discount_value", &promotion.discountValue},
                               {"starts_at", &promotion.startsAt},
                               {"ends_at", &promotion.endsAt},
                               {"priority", &promotion.priority}};
  for (const NumberKey &number : numbers) {
    auto read = promoNumber(object, number.key);
    if (read.isErr()) return Err(read.error());
    *number.target = read.value();
  }
  promotion.id = id.value_or(QString());
  promotion.name = name.value_or(QString());
  promotion.scopeType = scopeType.value_or(promotion.scopeType);
  promotion.discountType = discountType.value_or(promotion.discountType);
  promotion.status = status.value_or(promotion.status);
  return Ok(std::move(promotion));
}

// The same walk as PromotionsClient::parse, but a bad entry throws PromotionsApiException
// directly, so callers of list have one exception type to catch for request and content failures
// alike.
QList<PromotionAdmin> PromotionsManagementClient::parseList(const Json &data) {
  QList<PromotionAdmin> promotions;
  const Json *entries = asArray(data, "promotions");
  if (!entries) return promotions;
  for (const Json &entry : *entries) {
    if (!entry.is_object()) continue;
    Result<PromotionAdmin, PosJsonError> promotion = PromotionAdmin::fromJson(entry);
    if (promotion.isErr()) throw PromotionsApiException(promotions_client_detail::unexpectedPromotion(promotion.error()));
    promotions.append(std::move(promotion.value()));
  }
  return promotions;
}

// An item without a usable id or shown name is dropped. {"id":"7","name":null,"brand_name":"B"}
// becomes the hit 7/B, while the same item with "name":"" is left out, since the empty name does
// not fall back to the brand.
QList<PromotionProductHit> PromotionsManagementClient::parseProductHits(const Json &data) {
  QList<PromotionProductHit> hits;
  const Json *items = asArray(data, "items");
  if (!items) return hits;
  for (const Json &item : *items) {
    const std::optional<QString> id = readString(item, "id");
    const JsonField<QString> name = readNullableString(item, "name");
    // Only a name that is absent or null gives way to the brand; an empty one stays empty.
    const std::optional<QString> shown =
        name.isAbsent() || name.isNull() ? readString(item, "brand_name") : name.asOptional();
    if (id && !id->isEmpty() && shown && !shown->isEmpty()) hits.append(PromotionProductHit{*id, *shown});
  }
  return hits;
}

QStringList PromotionsManagementClient::parseFacets(const Json &data) {
  QStringList facets;
  // The order of the keys fixes the order of the result. A missing list moves on to the next key,
  // so brands still arrive without therapeutic classes.
  for (const std::string_view key : {std::string_view("therapeutic_classes"), std::string_view("brands")}) {
    const Json *entries = asArray(data, key);
    if (!entries) continue;
    for (const Json &entry : *entries) {
      const std::optional<QString> text = readString(entry);
      if (!text) continue;
      QString trimmed = trimText(*text);
      if (!trimmed.isEmpty()) facets.append(std::move(trimmed));
    }
  }
  return facets;
}

// The test for "ok" comes first, so an explicit refusal throws even when no fallback is given.
// Without one, a null body passes; with one, a null body or a JSON array throws it.
void PromotionsManagementClient::throwIfNotOk(const Json *body, const std::optional<QString> &fallback) {
  const bool isObject = body && body->is_object();
  if (isObject && readBool(*body, "ok") == false) {
    throw PromotionsApiException(promotions_client_detail::namedMessage(*body).value_or(QStringLiteral("failed")));
  }
  if (isObject || !fallback) return;
  throw PromotionsApiException(*fallback);
}

// The parameter is taken by value because the task may be suspended at the request; a reference to
// the caller's text could dangle by then. An empty status is treated like none and adds no filter.
QCoro::Task<QList<PromotionAdmin>> PromotionsManagementClient::list(std::optional<QString> status) {
  ApiCallOptions options;
  if (status && !status->isEmpty()) options.query.append({QStringLiteral("status"), *status});
  options.query.append({QStringLiteral("limit"), QStringLiteral("200")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/promotions"), std::move(options));
  if (answer.isErr()) throw PromotionsApiException(answer.error().message());
  co_return parseList(answer.value());
}

// Success is judged by the API client's result alone; the answer's data is not read, so the caller
// has to reload to see the new promotion.
QCoro::Task<void> PromotionsManagementClient::create(Json body) {
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/promotions"),
                                                   std::move(body));
  if (answer.isErr()) throw PromotionsApiException(answer.error().message());
}

QCoro::Task<void> PromotionsManagementClient::update(QString promotionId, Json body) {
  co_await change(QByteArrayLiteral("PATCH"), std::move(promotionId), std::move(body));
}

// Passing no body makes change leave out both the content type header and the payload.
QCoro::Task<void> PromotionsManagementClient::end(QString promotionId) {
  co_await change(QByteArrayLiteral("DELETE"), std::move(promotionId), std::nullopt);
}

// Sent as it is, without the envelope reading or the retry of the JSON calls. A status outside 2xx never
// counts as done, whatever its body: the message is the one the body names, else the fallback.
QCoro::Task<void> PromotionsManagementClient::change(QByteArray method, QString promotionId, std::optional<Json> body) {
  // The id becomes part of the path, so it is checked before the request is built; a refusal here
  // carries the segment's message without the "failed: " prefix.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(promotionId, QStringLiteral("promotion id"));
  if (segment.isErr()) throw PromotionsApiException(segment.error().message());
  // Starts the message for failures the server does not explain: a PATCH answered with 500 and no
  // named message reads "PATCH failed: HTTP 500".
  const QString fallback = QString::fromLatin1(method) + QStringLiteral(" failed: ");
  ApiRequest request;
  request.method = method;
  request.path = QStringLiteral("/api/promotions/") + segment.value();
  if (body) {
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(*body);
  }
  const HttpResult result = co_await api_->send(std::move(request));
  if (result.isErr()) throw PromotionsApiException(fallback + mapTransportFailure(result.error()).message());
  const HttpResponse &response = result.value();
  const std::optional<Json> decoded = decodeResponseJson(response);
  if (isSuccessStatus(response.status)) {
    // No fallback is passed, so a success status with an empty or unreadable body counts as done,
    // while {"ok":false} still throws despite the status.
    throwIfNotOk(decoded ? &*decoded : nullptr, std::nullopt);
    co_return;
  }
  if (decoded && decoded->is_object()) {
    if (std::optional<QString> named = promotions_client_detail::namedMessage(*decoded)) {
      throw PromotionsApiException(*named);
    }
  }
  throw PromotionsApiException(fallback + QStringLiteral("HTTP ") + QString::number(response.status));
}

// A blank query, a failed request and a search without matches all give the same empty list, so
// the caller cannot tell them apart.
QCoro::Task<QList<PromotionProductHit>> PromotionsManagementClient::searchProducts(QString query) {
  const QString trimmed = trimText(query);
  if (trimmed.isEmpty()) co_return QList<PromotionProductHit>{};
  ApiCallOptions options;
  options.query = {{QStringLiteral("q"), trimmed}, {QStringLiteral("limit"), QStringLiteral("20")}};
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/products"), std::move(options));
  if (answer.isErr()) co_return QList<PromotionProductHit>{};
  co_return parseProductHits(answer.value());
}

QCoro::Task<QStringList> PromotionsManagementClient::categoryFacets() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/products/facets"));
  if (answer.isErr()) co_return QStringList{};
  co_return parseFacets(answer.value());
}

const Provider<std::shared_ptr<PromotionsManagementClient>> promotionsManagementClientProvider{
    QStringLiteral("promotionsManagementClientProvider"), [](Ref &ref) -> std::shared_ptr<PromotionsManagementClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<PromotionsManagementClient>(std::move(api));
    }};

// The number itself carries no meaning; a change of it is what matters, which is why the list
// provider watches it and discards the value.
const StateProvider<int> promotionsRefreshProvider{QStringLiteral("promotionsRefreshProvider"),
                                                   [](Ref &) { return 0; }};

const FutureProviderFamily<QList<PromotionAdmin>, std::optional<QString>> promotionsListProvider{
    QStringLiteral("promotionsListProvider"),
    [](Ref ref, std::optional<QString> status) -> QCoro::Task<QList<PromotionAdmin>> {
      ref.watch(promotionsRefreshProvider);
      // The shared pointer is held in the coroutine's frame, so the client outlives the wait for
      // list even if its provider is rebuilt meanwhile.
      const std::shared_ptr<PromotionsManagementClient> client = ref.watch(promotionsManagementClientProvider);
      if (!client) co_return QList<PromotionAdmin>{};
      co_return co_await client->list(std::move(status));
    },
    Lifetime::autoDispose};

// Does not watch the refresh counter, so a change of promotions reloads the list but not the
// facets.
const FutureProvider<QStringList> promotionCategoryFacetsProvider{
    QStringLiteral("promotionCategoryFacetsProvider"),
    [](Ref ref) -> QCoro::Task<QStringList> {
      const std::shared_ptr<PromotionsManagementClient> client = ref.watch(promotionsManagementClientProvider);
      if (!client) co_return QStringList{};
      co_return co_await client->categoryFacets();
    },
    Lifetime::autoDispose};

}  // namespace tavro
