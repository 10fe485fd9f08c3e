/*
 * Turns the server's answers about the feed, the pixel and the connection into typed values and
 * sends the shop's changes back. The three read providers share one loader, which fetches, throws
 * on failure and parses with the type's fromJson. The controller takes the current client from the
 * container on each call, sends one request and maps a failure to MetaCommerceError. Where a
 * change affects what a provider loaded, it invalidates that provider so that a watching page
 * reads again. Parsing is lenient: a missing field falls back to a default and does not fail the
 * whole answer.
 */
#include "tavrolinde_mobile/src/state/meta_commerce.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <cmath>
#include <exception>

namespace tavro {

namespace meta_commerce_detail {

// Blank text counts as absent, so callers need to test only the optional: "  abc " gives "abc" and
// "   " gives none.
std::optional<QString> trimmedOrNone(const Json &object, const char *key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Seconds since the epoch above 0, fractions allowed, to the nearest millisecond.
std::optional<QDateTime> epochSecondsOrNone(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  const std::optional<double> seconds = readReal(*value);
  // The upper bound keeps the next line inside 64 bits: 9.0e15 seconds are 9.0e18 milliseconds,
  // just under the limit of about 9.22e18. The finite check comes first because NaN would pass
  // both comparisons.
  if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 9.0e15) return std::nullopt;
  // Rounded, not cut off: 1.2346 seconds become 1235 ms.
  return QDateTime::fromMSecsSinceEpoch(std::llround(*seconds * 1000.0), Qt::UTC);
}

// Without a "dropped" object the list is empty. Entries that do not fit are skipped one by one:
// {"no_price": 3, "no_image": 0, "drug_like": "2"} leaves only no_price with 3, as 0 is not above
// 0 and "2" is text.
MetaDroppedCounts droppedOf(const Json &data) {
  MetaDroppedCounts counts;
  const Json *dropped = asObject(data, "dropped");
  if (!dropped || !dropped->is_object()) return counts;
  for (auto entry = dropped->begin(); entry != dropped->end(); ++entry) {
    if (!entry.value().is_number()) continue;
    const std::optional<qint64> count = readWholeNumber(entry.value());
    if (count && *count > 0) counts.append({qStringFromUtf8(entry.key()), *count});
  }
  return counts;
}

MetaCommerceError errorOf(MetaCommerceErrorKind kind, QString message, QString code = {}) {
  return MetaCommerceError{kind, std::move(message), std::move(code)};
}

MetaCommerceError noWorkspace() { return errorOf(MetaCommerceErrorKind::noWorkspace, QStringLiteral("No active workspace")); }

// A refusal without a message shows its code as the text, so the page still has something to
// display.
MetaCommerceError rejectionOf(const Json &body) {
  const BodyRefusal refusal = readBodyRefusal(body);
  return errorOf(MetaCommerceErrorKind::rejected, refusal.message.value_or(refusal.code), refusal.code);
}

// The JSON methods' failures: refusals keep the server's code, the rest means the server was not reached.
MetaCommerceError fromApiError(const AuthApiError &error) {
  // Validation and server errors are both rejections because the server did answer. Without a code
  // the first keeps an empty one, while the second gets "server_error".
  if (error.isValidation()) return errorOf(MetaCommerceErrorKind::rejected, error.message(), error.code().value_or(QString()));
  if (error.isServer()) {
    return errorOf(MetaCommerceErrorKind::rejected, error.message(), error.code().value_or(QStringLiteral("server_error")));
  }
  return errorOf(MetaCommerceErrorKind::offline, error.message());
}

// A handle without a container gives no client, which the controller reports as noWorkspace, the
// same as when no workspace is active.
std::shared_ptr<ApiClient> apiOf(const ProviderContainerHandle &handle) {
  ProviderContainer *container = handle.get();
  return container ? container->read(apiClientProvider) : nullptr;
}

// The handle is asked again here because the container may have gone while the request was
// waiting; then there is nothing left to reload.
void invalidate(const ProviderContainerHandle &handle, const ProviderBase &provider) {
  if (ProviderContainer *container = handle.get()) container->invalidate(provider);
}

// POST through the JSON method: the answer's data, or the mapped failure.
QCoro::Task<MetaCommerceResult<Json>> post(std::shared_ptr<ApiClient> api, QString path, std::optional<Json> body) {
  const ApiResult answer = co_await api->postJson(std::move(path), std::move(body));
  if (answer.isErr()) co_return Err(fromApiError(answer.error()));
  co_return Ok(answer.value());
}

// T needs a static fromJson that takes the answer's data. Having no client is an empty value and
// not an error, so a page can tell "no workspace" from a failed request, which throws.
template <class T>
QCoro::Task<std::optional<T>> load(Ref ref, const char *path) {
  // Watching ties the provider to this client: when another one takes its place, the data is
  // loaded again.
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return std::nullopt;
  const ApiResult answer = co_await api->getJson(QString::fromLatin1(path));
  if (answer.isErr()) throw MetaCommerceLoadException(answer.error().message());
  co_return T::fromJson(answer.value());
}

}  // namespace meta_commerce_detail

namespace mcd = meta_commerce_detail;

MetaConnectStatus MetaConnectStatus::fromJson(const Json &value) {
  MetaConnectStatus status;
  if (!value.is_object()) return status;
  // Comparing the optional with true makes an absent flag count as false.
  status.appConfigured = readBool(value, "app_configured") == true;
  status.connected = readBool(value, "connected") == true;
  status.catalogId = mcd::trimmedOrNone(value, "catalog_id");
  status.businessManagerId = mcd::trimmedOrNone(value, "business_manager_id");
  status.lastSyncedAt = mcd::epochSecondsOrNone(value, "last_synced_at");
  // A blank or absent health keeps the member's default, "unknown".
  status.health = mcd::trimmedOrNone(value, "health").value_or(status.health);
  return status;
}

MetaCommerceConfig MetaCommerceConfig::fromJson(const Json &data) {
  MetaCommerceConfig config;
  // The test is the other way round from the flags below: an absent "available" is not equal to
  // false, so it counts as available.
  config.available = readBool(data, "available") != false;
  config.feedEnabled = readBool(data, "feed_enabled") == true;
  const std::optional<QString> level = readString(data, "data_sharing_level");
  // Only these two exact spellings replace the default; "Enhanced" or a level not known here stays
  // "standard".
  if (level == QLatin1String("enhanced") || level == QLatin1String("maximum")) config.dataSharingLevel = *level;
  config.capiConfigured = readBool(data, "capi_configured") == true;
  config.feedPath = mcd::trimmedOrNone(data, "feed_path");
  const Json *connect = findField(data, "connect");
  if (connect) config.connect = MetaConnectStatus::fromJson(*connect);
  return config;
}

MetaPixelSettings MetaPixelSettings::fromJson(const Json &data) {
  // Filled by position, so the order must follow the struct's members. Both are QString, and a
  // swap would still compile.
  return MetaPixelSettings{trimText(readString(data, "meta_pixel_id").value_or(QString())),
                           trimText(readString(data, "meta_domain_verification").value_or(QString()))};
}

MetaFeedPreview MetaFeedPreview::fromJson(const Json &data) {
  MetaFeedPreview preview;
  preview.included = readWholeNumber(data, "included").value_or(0);
  preview.dropped = mcd::droppedOf(data);
  preview.truncated = readBool(data, "truncated") == true;
  return preview;
}

MetaSyncSummary MetaSyncSummary::fromJson(const Json &data) {
  MetaSyncSummary summary;
  // An answer without "ok" counts as not finished, so an empty object never reads as a successful
  // sync.
  summary.ok = readBool(data, "ok") == true;
  summary.pushed = readWholeNumber(data, "pushed").value_or(0);
  summary.deleted = readWholeNumber(data, "deleted").value_or(0);
  summary.unchanged = readWholeNumber(data, "unchanged").value_or(0);
  summary.dropped = mcd::droppedOf(data);
  summary.truncated = readBool(data, "truncated") == true;
  summary.error = mcd::trimmedOrNone(data, "error");
  return summary;
}

QString metaDropReasonLabel(const QString &code, bool bengali) {
  struct Label {
    const char *code;
    const char *en;
    const char *bn;
  };
  static const Label labels[] = {
      {"channel_excluded", "Excluded from Facebook by you", "আপনি ফেসবুক থেকে বাদ দিয়েছেন"},
      {"regulated_drug", "Regulated drug", "নিয়ন্ত্রিত ওষুধ"},
      {"drug_catalog", "Drug-catalog item", "ওষুধ ক্যাটালগের পণ্য"},
      {"drug_like", "Looks like a medicine", "ওষুধসদৃশ পণ্য"},
      {"medical_device", "Medical device", "মেডিকেল ডিভাইস"},
      {"denylisted_term", "Restricted term in name", "নামে সীমাবদ্ধ শব্দ রয়েছে"},
      {"not_opted_in", "Not opted in", "অপ্ট-ইন করা হয়নি"},
      {"no_image", "No product image", "পণ্যের ছবি নেই"},
      {"no_brand_or_gtin", "No brand or barcode (GTIN)", "ব্র্যান্ড বা বারকোড (GTIN) নেই"},
      {"weight_priced", "Sold by weight/volume", "ওজন/আয়তনে বিক্রি হয়"},
      {"no_price", "No price set", "দাম সেট করা নেই"},
  };
  for (const Label &label : labels) {
    // The match is exact, including case. The labels are UTF-8 bytes, so fromUtf8 is needed for
    // the Bengali text, which Latin-1 cannot hold.
    if (code == QLatin1String(label.code)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  return code;
}

QString metaHealthLabel(const QString &health, bool bengali) {
  if (health == QLatin1String("ok")) return bengali ? QStringLiteral("সচল") : QStringLiteral("Healthy");
  if (health == QLatin1String("token_invalid")) return bengali ? QStringLiteral("টোকেন অকার্যকর") : QStringLiteral("Token invalid");
  if (health == QLatin1String("error")) return bengali ? QStringLiteral("ত্রুটি") : QStringLiteral("Error");
  return bengali ? QStringLiteral("অজানা") : QStringLiteral("Unknown");
}

QString MetaCommerceError::typeName() const {
  switch (kind) {
    case MetaCommerceErrorKind::rejected: return QStringLiteral("MetaCommerceRejected");
    case MetaCommerceErrorKind::invalidPin: return QStringLiteral("MetaCommerceInvalidPin");
    case MetaCommerceErrorKind::noWorkspace: return QStringLiteral("MetaCommerceNoWorkspace");
    // Leaves the switch for the return below it, so a value outside the enum gets this name as
    // well. With no default case, a compiler that checks switches can point out a kind added
    // later.
    case MetaCommerceErrorKind::offline: break;
  }
  return QStringLiteral("MetaCommerceOffline");
}

const FutureProvider<std::optional<MetaCommerceConfig>> metaCommerceProvider{
    QStringLiteral("metaCommerceProvider"),
    [](Ref ref) { return mcd::load<MetaCommerceConfig>(std::move(ref), "/api/meta-commerce"); }, Lifetime::autoDispose};

const FutureProvider<std::optional<MetaPixelSettings>> metaPixelSettingsProvider{
    QStringLiteral("metaPixelSettingsProvider"),
    [](Ref ref) { return mcd::load<MetaPixelSettings>(std::move(ref), "/api/site-config"); }, Lifetime::autoDispose};

const FutureProvider<std::optional<MetaFeedPreview>> metaFeedPreviewProvider{
    QStringLiteral("metaFeedPreviewProvider"),
    [](Ref ref) { return mcd::load<MetaFeedPreview>(std::move(ref), "/api/meta-commerce/preview"); }, Lifetime::autoDispose};

// Uses the raw send, so it sorts the answer itself. A JSON object with "ok" false is a rejection
// whatever the status. A transport failure, an answer that is not a JSON object, or a failure
// status without that flag is offline. Any other answer counts as saved.
QCoro::Task<MetaCommerceResult<void>> MetaCommerceController::save(MetaCommerceSave change) {
  // Blankness is judged on trimmed text, but the values are sent as they were given.
  if (trimText(change.managerPinHash).isEmpty() || trimText(change.managerUserId).isEmpty()) {
    co_return Err(mcd::errorOf(MetaCommerceErrorKind::invalidPin, QStringLiteral("Manager PIN is required")));
  }
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  Json body = Json::object();
  if (change.feedEnabled) body["feed_enabled"] = *change.feedEnabled;
  if (change.dataSharingLevel) body["data_sharing_level"] = jsonText(*change.dataSharingLevel);
  // A new token wins over the clear flag: with both set, the token is sent. Null and a missing key
  // are different requests, so the key is left out when neither is set.
  if (change.capiToken) {
    body["capi_token"] = jsonText(*change.capiToken);
  } else if (change.clearCapiToken) {
    body["capi_token"] = nullptr;
  }
  body["manager_pin_hash"] = jsonText(change.managerPinHash);
  body["manager_user_id"] = jsonText(change.managerUserId);
  // The body may hold the Conversions API token: it goes on the wire only, never into a log or a message.
  try {
    ApiRequest request = products_client_detail::jsonRequest("PUT", QStringLiteral("/api/meta-commerce"), body);
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return Err(mcd::errorOf(MetaCommerceErrorKind::offline, message.isEmpty() ? QStringLiteral("Worker unreachable") : message));
    }
    const HttpResponse &response = result.value();
    const std::optional<Json> answer = jsonObjectBody(response);
    // For example, a 403 with {"ok": false} goes back as rejected with the server's code, while a
    // 502 with an HTML page goes back as offline with the raw failure text.
    if (!isSuccessStatus(response.status)) {
      if (!answer) co_return Err(mcd::errorOf(MetaCommerceErrorKind::offline, rawFailureText(result)));
      if (readBool(*answer, "ok") == false) co_return Err(mcd::rejectionOf(*answer));
      co_return Err(mcd::errorOf(MetaCommerceErrorKind::offline, QStringLiteral("Request failed")));
    }
    if (!answer) co_return Err(mcd::errorOf(MetaCommerceErrorKind::offline, QStringLiteral("Response was not JSON")));
    // A refusal can also come with a success status, so the flag is checked here too.
    if (readBool(*answer, "ok") == false) co_return Err(mcd::rejectionOf(*answer));
    // Reached only after a successful save; on a failure the page keeps the configuration it
    // already has.
    mcd::invalidate(container_, metaCommerceProvider);
    co_return Ok();
  } catch (...) {
    // Whatever the block above throws becomes an ordinary error result. C++ does not allow
    // co_await inside a handler, so nothing here may wait.
    co_return Err(mcd::errorOf(MetaCommerceErrorKind::offline,
                               QStringLiteral("Request failed: ") + describeException(std::current_exception())));
  }
}

// Both keys go out on every call, so a caller that changes one also passes the other's present
// value. A blank one is sent as empty text.
QCoro::Task<MetaCommerceResult<void>> MetaCommerceController::savePixel(QString pixelId, QString domainVerification) {
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  Json body = Json::object();
  body["meta_pixel_id"] = jsonText(trimText(pixelId));
  body["meta_domain_verification"] = jsonText(trimText(domainVerification));
  const MetaCommerceResult<Json> answer = co_await mcd::post(api, QStringLiteral("/api/site-config"), std::move(body));
  if (answer.isErr()) co_return Err(answer.error());
  // The pixel settings come from their own endpoint, so the commerce configuration need not
  // reload.
  mcd::invalidate(container_, metaPixelSettingsProvider);
  co_return Ok();
}

QCoro::Task<MetaCommerceResult<void>> MetaCommerceController::regenerateFeedToken() {
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  const MetaCommerceResult<Json> answer =
      co_await mcd::post(api, QStringLiteral("/api/meta-commerce/regenerate-feed-token"), std::nullopt);
  if (answer.isErr()) co_return Err(answer.error());
  // The feed path is part of the configuration, so it has to be read again to show the new URL.
  mcd::invalidate(container_, metaCommerceProvider);
  co_return Ok();
}

QCoro::Task<MetaCommerceResult<QString>> MetaCommerceController::connectStart() {
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  const MetaCommerceResult<Json> answer = co_await mcd::post(api, QStringLiteral("/api/meta-commerce/connect/start"), std::nullopt);
  if (answer.isErr()) co_return Err(answer.error());
  const std::optional<QString> url = mcd::trimmedOrNone(answer.value(), "dialog_url");
  // A successful answer without a usable URL is turned into a failure, as the page would have
  // nothing to open. The code "bad_dialog_url" is set here and does not come from the server.
  if (!url) {
    co_return Err(mcd::errorOf(MetaCommerceErrorKind::rejected, QStringLiteral("The server did not return a connect URL"),
                               QStringLiteral("bad_dialog_url")));
  }
  co_return Ok(*url);
}

QCoro::Task<MetaCommerceResult<bool>> MetaCommerceController::disconnect() {
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  const MetaCommerceResult<Json> answer =
      co_await mcd::post(api, QStringLiteral("/api/meta-commerce/connect/disconnect"), std::nullopt);
  if (answer.isErr()) co_return Err(answer.error());
  mcd::invalidate(container_, metaCommerceProvider);
  // Ok(false) means that the server answered without confirming the disconnection, so callers
  // check the value as well as the Result. The configuration reloads in both cases.
  co_return Ok(readBool(answer.value(), "disconnected") == true);
}

QCoro::Task<MetaCommerceResult<MetaSyncSummary>> MetaCommerceController::syncNow() {
  const std::shared_ptr<ApiClient> api = mcd::apiOf(container_);
  if (!api) co_return Err(mcd::noWorkspace());
  const MetaCommerceResult<Json> answer = co_await mcd::post(api, QStringLiteral("/api/meta-commerce/connect/sync"), std::nullopt);
  // Stands before the error check on purpose: moved below it, a failed sync would leave the old
  // health and sync time on the page.
  mcd::invalidate(container_, metaCommerceProvider);
  if (answer.isErr()) co_return Err(answer.error());
  // Ok here only says that the request was answered; whether the sync itself finished is in the
  // summary's `ok` and `error`.
  co_return Ok(MetaSyncSummary::fromJson(answer.value()));
}

// The controller gets the container's handle, not a client, so it stays usable when the workspace
// changes: each call looks up the client of that moment.
const Provider<std::shared_ptr<MetaCommerceController>> metaCommerceControllerProvider{
    QStringLiteral("metaCommerceControllerProvider"),
    [](Ref &ref) { return std::make_shared<MetaCommerceController>(ref.container().handle()); }};

// Read once and not watched, so a caller has to ask again after the workspace changes.
QString metaFeedOrigin(ProviderContainer &container) {
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  return client ? client->workerUrl() : QString();
}

// Meant for comparing only. The pointer does not keep the client alive, so it must not be
// dereferenced.
const void *metaCommerceClientIdentity(ProviderContainer &container) { return container.read(apiClientProvider).get(); }

}  // namespace tavro
