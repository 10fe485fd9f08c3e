/*
 * Reads the product catalog: a health check sent straight to the catalog origin, and paged dumps,
 * manufacturer names, search and product detail that go through the signed-in API client. Every
 * failure is folded into a CatalogError of the network or server kind, with a status and sometimes
 * limit details for the caller to act on. The signed-in reads are sent once each, so repeating
 * them is up to the caller. Rows that lack a required field are dropped one by one, while an
 * answer without its list fails as a whole. Each coroutine copies what it needs from the client
 * before it waits.
 */
#include "tavrolinde_mobile/src/net/catalog_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

CatalogError CatalogError::network(QString message) { return CatalogError(true, std::move(message)); }

// Leaves the limit fields (retryAfterSeconds, cap, scope, scopeLabel) unset; mapAuthErrorToCatalog
// fills them in afterwards for the codes that carry them.
CatalogError CatalogError::server(QString message, int status, std::optional<QString> code) {
  CatalogError e(false, std::move(message));
  e.status_ = status;
  e.code_ = std::move(code);
  return e;
}

QString CatalogError::typeName() const {
  return network_ ? QStringLiteral("CatalogNetworkError") : QStringLiteral("CatalogServerError");
}

// Gives API errors the same shape as those of the direct health call. A validation error gets its
// status from its code: "rate_limited" with "retry_after_seconds" 30 becomes status 429 and
// retryAfterSeconds 30, and a code not named here stays at 400. A revoked session or token becomes
// 401, so the caller sees it as it sees an unauthorized answer.
CatalogError mapAuthErrorToCatalog(const AuthApiError &error) {
  if (error.isTimeout()) return CatalogError::network(QStringLiteral("catalog request timed out"));
  if (error.isNetwork()) return CatalogError::network(error.message());
  if (error.isUnauthorized()) return CatalogError::server(error.message(), 401);
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    int status = 400;
    if (code == QLatin1String("rate_limited")) {
      status = 429;
    } else if (code == QLatin1String("not_found")) {
      status = 404;
    } else if (code == QLatin1String("session_revoked") || code == QLatin1String("token_revoked")) {
      status = 401;
    }
    CatalogError mapped = CatalogError::server(error.message(), status, code);
    // An empty object stands in for absent details, so the reads below find nothing and leave
    // their fields unset instead of needing a check each.
    const Json details = error.details().value_or(Json::object());
    if (code == QLatin1String("rate_limited")) {
      mapped.retryAfterSeconds = readWholeNumber(details, "retry_after_seconds");
    } else if (code == QLatin1String("catalog_daily_browse_limit")) {
      mapped.cap = readWholeNumber(details, "cap");
      mapped.scope = readString(details, "scope");
      mapped.scopeLabel = readString(details, "scope_label");
    }
    return mapped;
  }
  return CatalogError::server(error.message(), error.status(), error.code());
}

// One trailing slash is dropped, so an origin with or without it gives the same URL. The key is
// appended as it stands, with no percent-encoding.
QString catalogImageUrl(const QString &catalogOrigin, const QString &key) {
  QString origin = catalogOrigin;
  if (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  return origin + QStringLiteral("/api/catalog/image/") + key;
}

namespace catalog_client_detail {

// Uses 401 so that a missing workspace reaches the caller with the same status as an unauthorized
// answer from the server.
CatalogError withoutWorkspace(const char *what) {
  return CatalogError::server(QString::fromLatin1(what), 401);
}

// Every getJson call in this client goes through these options. A failed page is thus reported at
// once instead of being asked for again, and the two paged reads pass a longer-lived receive
// timeout of their own.
ApiCallOptions singleAttempt(ApiQuery query = {}, std::optional<std::chrono::milliseconds> receive = std::nullopt) {
  ApiCallOptions options;
  options.query = std::move(query);
  options.retry = false;
  options.receiveTimeout = receive;
  return options;
}

CatalogResult<Json> unwrapHealth(const HttpResponse &response) {
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) return Err(CatalogError::server(QStringLiteral("non-JSON response"), 500));
  // Only an explicit false is a failure; a missing "ok" compares unequal and passes. Since health
  // has already turned away statuses outside 200 to 299, an "ok" of false in a 200 answer gives a
  // server error with status 200, so the status alone does not tell success from failure.
  if (readBool(*body, "ok") == false) {
    const QString message = readString(*body, "error").value_or(QStringLiteral("catalog error"));
    return Err(CatalogError::server(message, response.status > 0 ? response.status : 500));
  }
  // Accepts the fields either inside "data" or at the top level: {"data": {"latest_version": 7}}
  // and {"latest_version": 7} both hand on an object with version 7.
  const Json *data = findField(*body, "data");
  return Ok(data && data->is_object() ? *data : *body);
}

}  // namespace catalog_client_detail

namespace ccd = catalog_client_detail;

// Id, brand name, manufacturer id, base unit and update time must be there as texts, or the row
// yields nothing. The rest is optional, and an absent flag reads as false.
std::optional<CatalogProduct> CatalogProduct::fromJson(const Json &object, const QDateTime &now) {
  const std::optional<QString> id = readString(object, "id");
  const std::optional<QString> brand = readString(object, "brand_name");
  const std::optional<QString> manufacturer = readString(object, "manufacturer_id");
  const std::optional<QString> uom = readString(object, "base_uom");
  const std::optional<QString> updated = readString(object, "updated_at");
  if (!id || !brand || !manufacturer || !uom || !updated) return std::nullopt;
  CatalogProduct product;
  product.id = *id;
  product.brandName = *brand;
  product.manufacturerId = *manufacturer;
  product.baseUom = *uom;
  const QDateTime parsed = QDateTime::fromString(*updated, Qt::ISODateWithMs);
  // A time that cannot be parsed does not cost the product; it takes the caller's time instead.
  // The text itself must still be present, as checked above.
  product.updatedAt = parsed.isValid() ? parsed : now;
  product.dosageForm = readString(object, "dosage_form");
  product.prescriptionRequired = readBool(object, "prescription_required").value_or(false);
  product.antibiotic = readBool(object, "antibiotic").value_or(false);
  product.ncdClass = readString(object, "ncd_class");
  product.minLicenseGrade = readString(object, "min_license_grade");
  product.mrpMinor = readWholeNumber(object, "mrp_minor");
  product.darNo = readString(object, "dar_no");
  // An absent or empty status keeps the default that CatalogProduct starts with.
  if (const std::optional<QString> status = readString(object, "status"); status && !status->isEmpty()) {
    product.status = *status;
  }
  product.defaultImageR2Key = readString(object, "default_image_r2_key");
  product.genericName = trimmedNonBlank(readString(object, "generic_name"));
  product.strength = trimmedNonBlank(readString(object, "strength"));
  return product;
}

// Only the id and brand name are required, fewer than for a dump row, so a search can show a
// product that the dump would skip.
std::optional<CatalogSearchItem> CatalogSearchItem::fromJson(const Json &object, const QString &catalogOrigin) {
  const std::optional<QString> id = readString(object, "id");
  const std::optional<QString> brand = readString(object, "brand_name");
  if (!id || !brand) return std::nullopt;
  CatalogSearchItem item;
  item.id = *id;
  item.brandName = *brand;
  item.brandNameBn = readString(object, "brand_name_bn");
  item.genericName = readString(object, "generic_name");
  item.manufacturerName = readString(object, "manufacturer_name");
  item.manufacturerCompany = readString(object, "manufacturer_company");
  item.strength = readString(object, "strength");
  item.dosageForm = readString(object, "dosage_form");
  item.ncdClass = readString(object, "ncd_class");
  item.imageR2Key = readString(object, "image_r2_key");
  item.mrpMinor = readWholeNumber(object, "mrp_minor");
  // The URL is built only from a non-empty key. Otherwise it would point at the image route with
  // no image named.
  if (item.imageR2Key && !item.imageR2Key->isEmpty()) item.imageUrl = catalogImageUrl(catalogOrigin, *item.imageR2Key);
  return item;
}

std::optional<CatalogProductDetail> CatalogProductDetail::fromJson(const Json &data) {
  const std::optional<QString> id = readString(data, "id");
  const std::optional<QString> brand = readString(data, "brand_name");
  if (!id || !brand) return std::nullopt;
  CatalogProductDetail detail;
  detail.id = *id;
  detail.brandName = *brand;
  detail.brandNameBn = readString(data, "brand_name_bn");
  detail.genericName = readString(data, "generic_name");
  detail.manufacturerName = readString(data, "manufacturer_name");
  detail.manufacturerCompany = readString(data, "manufacturer_company");
  detail.strength = readString(data, "strength");
  detail.dosageForm = readString(data, "dosage_form");
  detail.mrpMinor = readWholeNumber(data, "mrp_minor");
  detail.packSize = readWholeNumber(data, "pack_size");
  detail.baseUom = readString(data, "base_uom");
  detail.ncdClass = readString(data, "ncd_class");
  detail.isAntibiotic = readBool(data, "is_antibiotic").value_or(false);
  detail.rxRequired = readBool(data, "rx_required").value_or(false);
  detail.minLicenseGrade = readString(data, "min_license_grade");
  // The detail answer brings a ready URL, so no origin is needed here, unlike for a search item.
  if (const std::optional<QString> url = readString(data, "image_url"); url && !url->isEmpty()) detail.imageUrl = *url;
  return detail;
}

// The API client may be null. Health still works then, because it uses the transport made here,
// while the signed-in reads answer with a 401 error.
CatalogClient::CatalogClient(QString catalogOrigin, std::shared_ptr<ApiClient> api, TimerFactory &timers,
                             const Clock &clock)
    : origin_(std::move(catalogOrigin)),
      api_(std::move(api)),
      transport_(std::make_shared<HttpTransport>(timers)),
      clock_(clock) {}

CatalogClient::~CatalogClient() = default;

QCoro::Task<CatalogResult<CatalogHealth>> CatalogClient::health() {
  HttpRequest request;
  request.url = resolveApiUrl(origin_, QStringLiteral("/api/health"));
  request.headers.add("Accept", "application/json");
  request.maxBodyBytes = HttpBodyCaps::kSmallAnswer;
  // This local copy keeps the transport alive if the client is destroyed during the wait. Nothing
  // after the co_await touches a member, and that has to stay so.
  const std::shared_ptr<HttpTransport> transport = transport_;
  const HttpResult result = co_await transport->send(std::move(request));
  if (result.isErr()) {
    const HttpFailure &failure = result.error();
    if (failure.kind == HttpFailureKind::timeout) {
      co_return Err(CatalogError::network(QStringLiteral("catalog request timed out")));
    }
    co_return Err(CatalogError::network(failure.message.isEmpty() ? QStringLiteral("network error") : failure.message));
  }
  const HttpResponse &response = result.value();
  // Checked before the body is read, so an error page gives its HTTP status and not "non-JSON
  // response".
  if (response.status < 200 || response.status > 299) {
    co_return Err(CatalogError::server(QStringLiteral("HTTP ") + QString::number(response.status), response.status));
  }
  const CatalogResult<Json> payload = ccd::unwrapHealth(response);
  if (payload.isErr()) co_return Err(payload.error());
  const std::optional<qint64> version = readWholeNumber(payload.value(), "latest_version");
  const std::optional<qint64> total = readWholeNumber(payload.value(), "total_products");
  // Both numbers must be present for the payload to count as well formed, though only the version
  // is handed on.
  if (!version || !total) co_return Err(CatalogError::server(QStringLiteral("health payload malformed"), 500));
  co_return Ok(CatalogHealth{*version});
}

QCoro::Task<CatalogResult<CatalogPage>> CatalogClient::fetchFull(std::optional<QString> cursor) {
  if (!api_) co_return Err(ccd::withoutWorkspace("catalog dump requires a signed-in workspace"));
  ApiQuery query = {{QStringLiteral("limit"), QString::number(kPageLimit)}};
  if (cursor) query.append({QStringLiteral("cursor"), *cursor});
  const std::shared_ptr<ApiClient> api = api_;
  // Taken before the wait because clock_ is a member and the client may be gone afterwards. All
  // products of the page with an unreadable update time share this one value.
  const QDateTime now = clock_.nowUtc().toLocalTime();
  const ApiResult answer =
      co_await api->getJson(QStringLiteral("/api/catalog/full"), ccd::singleAttempt(std::move(query), kDumpTimeout));
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  const Json *items = findField(answer.value(), "items");
  if (!items || !items->is_array()) co_return Err(CatalogError::server(QStringLiteral("items not a list"), 500));
  CatalogPage page;
  for (const Json &item : *items) {
    // A malformed row is skipped without an error, so a page can hold fewer products than the
    // server sent, even none, while hasMore is still true. Use hasMore and nextCursor to decide on
    // the next page, not the number of products.
    if (std::optional<CatalogProduct> product = CatalogProduct::fromJson(item, now)) page.products.append(*product);
  }
  page.nextCursor = readString(answer.value(), "next_cursor");
  page.hasMore = readBool(answer.value(), "has_more").value_or(false);
  co_return Ok(std::move(page));
}

QCoro::Task<CatalogResult<QHash<QString, QString>>> CatalogClient::fetchManufacturers() {
  if (!api_) co_return Err(ccd::withoutWorkspace("catalog manufacturers require a signed-in workspace"));
  const std::shared_ptr<ApiClient> api = api_;
  QHash<QString, QString> names;
  std::optional<QString> cursor;
  // Follows the cursor from page to page and gathers all names into one hash. The bound stops a
  // server that keeps reporting more pages from holding the loop forever.
  for (int request = 1; request <= kMaxManufacturerPages; ++request) {
    ApiQuery query = {{QStringLiteral("limit"), QString::number(kPageLimit)}};
    if (cursor) query.append({QStringLiteral("cursor"), *cursor});
    const ApiResult answer = co_await api->getJson(QStringLiteral("/api/catalog/manufacturers"),
                                                   ccd::singleAttempt(std::move(query), kDumpTimeout));
    if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
    const Json *items = findField(answer.value(), "items");
    if (!items || !items->is_array()) {
      co_return Err(CatalogError::server(QStringLiteral("manufacturers items not a list"), 500));
    }
    for (const Json &item : *items) {
      const std::optional<QString> id = readString(item, "id");
      const std::optional<QString> name = readString(item, "name");
      // Entries without a usable name are passed over. When an id comes twice, the later name
      // replaces the earlier one.
      if (id && name && !name->isEmpty()) names.insert(*id, *name);
    }
    cursor = readString(answer.value(), "next_cursor");
    // Ends on anything but an explicit true, and also when the cursor is missing: without that
    // second test the next request would carry no cursor and ask for the first page again.
    if (readBool(answer.value(), "has_more") != true || !cursor) co_return Ok(std::move(names));
  }
  // Too many pages is an error, and the names gathered so far are dropped, so the caller never
  // takes a partial list for a complete one. An error on any single page has the same effect.
  co_return Err(CatalogError::server(QStringLiteral("manufacturers paginated > 50 pages"), 500));
}

QCoro::Task<CatalogResult<QList<CatalogSearchItem>>> CatalogClient::search(QString query) {
  QList<CatalogSearchItem> hits;
  const QString text = trimText(query);
  // A blank query is answered with an empty list before the workspace check, so clearing the
  // search box gives no error even when signed out.
  if (text.isEmpty()) co_return Ok(std::move(hits));
  if (!api_) co_return Err(ccd::withoutWorkspace("catalog search requires a signed-in workspace"));
  const std::shared_ptr<ApiClient> api = api_;
  const QString origin = origin_;  // the client may be replaced while the answer is awaited
  const ApiQuery params = {{QStringLiteral("q"), text},
                           {QStringLiteral("type"), QStringLiteral("brand")},
                           {QStringLiteral("limit"), QStringLiteral("12")}};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/catalog/search"), ccd::singleAttempt(params));
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  const Json *items = findField(answer.value(), "items");
  if (!items || !items->is_array()) co_return Err(CatalogError::server(QStringLiteral("search items not a list"), 500));
  for (const Json &item : *items) {
    if (std::optional<CatalogSearchItem> hit = CatalogSearchItem::fromJson(item, origin)) hits.append(*hit);
  }
  co_return Ok(std::move(hits));
}

QCoro::Task<CatalogResult<CatalogProductDetail>> CatalogClient::fetchProduct(QString catalogProductId) {
  if (!api_) co_return Err(ccd::withoutWorkspace("catalog detail requires a signed-in workspace"));
  // The id is turned into a path first, and a refused id returns as a mapped error without a
  // request.
  const WorkerPath path = WorkerPaths::catalogProduct(catalogProductId);
  if (path.isErr()) co_return Err(mapAuthErrorToCatalog(path.error()));
  const std::shared_ptr<ApiClient> api = api_;
  const ApiResult answer = co_await api->getJson(path.value(), ccd::singleAttempt());
  if (answer.isErr()) co_return Err(mapAuthErrorToCatalog(answer.error()));
  std::optional<CatalogProductDetail> detail = CatalogProductDetail::fromJson(answer.value());
  // A detail without an id or brand name is an error here, not a skipped row, since there is no
  // other result to return.
  if (!detail) co_return Err(CatalogError::server(QStringLiteral("product detail malformed"), 500));
  co_return Ok(std::move(*detail));
}

const Provider<QString> catalogOriginProvider{QStringLiteral("catalogOriginProvider"),
                                              [](Ref &) { return catalogOrigin(); }};

const Provider<QString> surgicalCatalogImageOriginProvider{
    QStringLiteral("surgicalCatalogImageOriginProvider"),
    [](Ref &) { return surgicalCatalogImageOrigin(); }};

const Provider<std::shared_ptr<CatalogClient>> catalogClientProvider{
    QStringLiteral("catalogClientProvider"), [](Ref &ref) -> std::shared_ptr<CatalogClient> {
      // The client is built even when the API client is null, unlike the drops and receipts
      // clients, so the health check stays available without a workspace. The timer factory and
      // clock are dereferenced at once, so their providers must not give null.
      auto client = std::make_shared<CatalogClient>(ref.watch(catalogOriginProvider), ref.watch(apiClientProvider),
                                                    *ref.watch(timerFactoryProvider), *ref.watch(clockProvider));
      // The constructor does not take this origin, so it is set before the client is handed out.
      client->setSurgicalImageOrigin(ref.watch(surgicalCatalogImageOriginProvider));
      return client;
    }};

}  // namespace tavro
