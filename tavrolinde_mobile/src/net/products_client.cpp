/*
 * Turns operations on the shop's products into requests and their answers into a value or a
 * ProductsError. Create, product delete and image upload take the raw HttpResult and read it with
 * readCreateAnswer or readRawAnswer; the other calls take an ApiResult, whose error passes through
 * mapAuthErrorToProducts or is dropped by the list lookups. An id that goes into a path passes
 * WorkerPaths first, so a refused id ends the call before a request is made. The client keeps no
 * product data between calls, just the API client and the pending intents that createProduct uses
 * to recognise a repeated form.
 */
#include "tavrolinde_mobile/src/net/products_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <cmath>

namespace tavro {

// --- ProductsError --------------------------------------------------------------------------------------

ProductsError ProductsError::network(QString message, bool failedBeforeSend) {
  ProductsError e(ProductsErrorKind::network, std::move(message));
  // Held beside the kind because a network error alone leaves open whether the server acted.
  // readCreateAnswer passes true for a failed connection or a time-out while connecting.
  e.failedBeforeSend_ = failedBeforeSend;
  return e;
}
ProductsError ProductsError::server(QString message, int status) {
  ProductsError e(ProductsErrorKind::server, std::move(message));
  // Not always the status on the wire: the answer readers pass 500 for a 2xx answer that holds no
  // JSON object.
  e.status_ = status;
  return e;
}
ProductsError ProductsError::validation(QString code, QString message, std::optional<Json> details) {
  ProductsError e(ProductsErrorKind::validation, std::move(message));
  e.code_ = std::move(code);
  e.details_ = std::move(details);
  return e;
}
ProductsError ProductsError::unauthorized(QString message) {
  return ProductsError(ProductsErrorKind::unauthorized, std::move(message));
}
ProductsError ProductsError::duplicate(QString message, QString reason, QString existingProductId,
                                       QString existingProductName) {
  ProductsError e(ProductsErrorKind::duplicate, std::move(message));
  e.reason_ = std::move(reason);
  e.existingProductId_ = std::move(existingProductId);
  e.existingProductName_ = std::move(existingProductName);
  return e;
}
ProductsError ProductsError::offlineSave(QString message) {
  return ProductsError(ProductsErrorKind::offlineSave, std::move(message));
}
ProductsError ProductsError::missingWorkspace() {
  return ProductsError(ProductsErrorKind::missingWorkspace, QStringLiteral("No active workspace"));
}

QString ProductsError::typeName() const {
  // There is no default label, so a compiler with switch warnings on can point out a kind added
  // later; the return after the switch serves a value outside the list.
  switch (kind_) {
    case ProductsErrorKind::network: return QStringLiteral("ProductsNetworkError");
    case ProductsErrorKind::server: return QStringLiteral("ProductsServerError");
    case ProductsErrorKind::validation: return QStringLiteral("ProductsValidationError");
    case ProductsErrorKind::unauthorized: return QStringLiteral("ProductsUnauthorizedError");
    case ProductsErrorKind::duplicate: return QStringLiteral("ProductsDuplicateError");
    case ProductsErrorKind::offlineSave: return QStringLiteral("ProductsOfflineSaveError");
    case ProductsErrorKind::missingWorkspace: return QStringLiteral("ProductsMissingWorkspaceError");
  }
  return QStringLiteral("ProductsError");
}

std::optional<qint64> ProductsError::detailInt(const char *key) const {
  // None therefore means either that the refusal had no details or that this key gave no whole
  // number.
  if (!details_) return std::nullopt;
  return readWholeNumber(*details_, key);
}

ProductsError mapAuthErrorToProducts(const AuthApiError &error) {
  if (error.isValidation()) return ProductsError::validation(error.code().value_or(QString()), error.message());
  if (error.isServer()) return ProductsError::server(error.message(), error.status());
  if (error.isUnauthorized()) return ProductsError::unauthorized(error.message());
  // Whatever is left becomes a network error, and false leaves it open whether the request
  // arrived: a caller must not take it as proof that nothing changed.
  return ProductsError::network(error.message(), false);
}

ProductsError decodeProductsEnvelopeError(const Json &body) {
  const BodyRefusal refused = readBodyRefusal(body);
  const Json *error = findField(body, "error");
  std::optional<Json> details;
  // The body's own "details" win, but only as an object. With {"details": "x", "error":
  // {"details": {"n": 1}}} the first test fails on the text and the result is {"n": 1}.
  if (const Json *top = findField(body, "details"); top && top->is_object()) {
    details = *top;
  } else if (const Json *inner = error ? findField(*error, "details") : nullptr; inner && inner->is_object()) {
    details = *inner;
  }
  // `refused` is const, so its code is copied into both arguments and their order of evaluation
  // does not matter.
  return ProductsError::validation(refused.code, refused.message.value_or(refused.code), std::move(details));
}

namespace products_client_detail {

QString failureText(const HttpFailure &failure) {
  // The transport's text wins over the kind; the switch only fills in for an empty one, and
  // `other` falls out of it to the general text.
  if (!failure.message.isEmpty()) return failure.message;
  switch (failure.kind) {
    case HttpFailureKind::timeout: return QStringLiteral("the request timed out");
    case HttpFailureKind::connectionFailed: return QStringLiteral("the connection failed");
    case HttpFailureKind::resetAfterSending: return QStringLiteral("the connection dropped");
    case HttpFailureKind::cancelled: return QStringLiteral("the request was cancelled");
    case HttpFailureKind::tooLarge: return QStringLiteral("the answer was too large");
    case HttpFailureKind::other: break;
  }
  return QStringLiteral("network error");
}

QString statusText(int status) { return QStringLiteral("HTTP ") + QString::number(status); }

// A redirect or a 304 is no success here, so the readers below treat it like any other error
// status.
bool isSuccess(int status) { return status >= 200 && status <= 299; }

ApiRequest jsonRequest(const char *method, QString path, const std::optional<Json> &body) {
  ApiRequest request;
  request.method = QByteArray(method);
  request.path = std::move(path);
  // Without a body the Content-Type header is left out too. An empty JSON object still counts as a
  // body and is sent as {}.
  if (body) {
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(*body);
  }
  return request;
}

ProductsResult<Json> readRawAnswer(const HttpResult &result, const QString &timeoutPrefix, const QString &failPrefix,
                                   bool errorPageIsServers) {
  if (result.isErr()) {
    const HttpFailure &failure = result.error();
    // Only a time-out gets its own prefix. A connection that failed and one that dropped after
    // sending differ in their description alone, unlike in readCreateAnswer, which marks the
    // failures before sending.
    const QString &prefix = failure.kind == HttpFailureKind::timeout ? timeoutPrefix : failPrefix;
    return Err(ProductsError::network(prefix + failureText(failure)));
  }
  const HttpResponse &response = result.value();
  // Decoded before the status is looked at, because both the refusal and the success need to know
  // whether the body is a JSON object.
  const std::optional<Json> body = decodeResponseJson(response);
  const bool isObject = body && body->is_object();
  if (!isSuccess(response.status)) {
    // An error status is a refusal whenever it carries a JSON object, "ok" false or not: reading such an
    // answer as a success would report a failed change as done.
    if (isObject) return Err(decodeProductsEnvelopeError(*body));
    // For a 502 with an HTML page, deleteProduct (true) gets a server error with status 500, while
    // uploadProductImage (false) gets the network error "Image upload failed: HTTP 502".
    if (errorPageIsServers) return Err(ProductsError::server(QStringLiteral("Response was not JSON"), 500));
    return Err(ProductsError::network(failPrefix + statusText(response.status)));
  }
  if (!isObject) return Err(ProductsError::server(QStringLiteral("Response was not JSON"), 500));
  // The comparison is with an optional: only an explicit false refuses. A body without "ok"
  // compares unequal to false and passes as a success.
  if (readBool(*body, "ok") == false) return Err(decodeProductsEnvelopeError(*body));
  return Ok(*body);
}

const Json &payloadOf(const Json &body) {
  // The result refers into `body` and copies nothing, so the caller must keep the body alive while
  // it reads from it.
  const Json *data = asObject(body, "data");
  return data ? *data : body;
}

std::optional<QString> trimmedOrNone(const Json &object, const char *key) {
  return trimmedNonBlank(readString(object, key));
}

Json textArray(const QStringList &texts) {
  // Order and repeats are kept, and an empty list gives an empty array, not null.
  Json out = Json::array();
  for (const QString &text : texts) out.push_back(utf8FromQString(text));
  return out;
}

}  // namespace products_client_detail

namespace prodc = products_client_detail;

namespace products_client_detail {

std::optional<ProductsError> decodeProductDuplicate(const Json &body) {
  const Json *error = findField(body, "error");
  std::optional<QString> code;
  // "error" comes in two shapes: an object with a "code", or the code itself as text, as in
  // {"error": "duplicate_product"}.
  if (error && error->is_object()) {
    code = readString(*error, "code");
  } else if (error) {
    code = readString(*error);
  }
  // An absent code compares unequal too, so a body without one is no duplicate and the caller goes
  // on to the general reading.
  if (code != QStringLiteral("duplicate_product")) return std::nullopt;
  const Json *details = asObject(body, "details");
  // Looks for a field in the body first, then in its "details" object, then takes the fallback. So
  // {"details": {"existing_product_id": "p7"}} gives the id "p7" and the reason "name".
  const auto field = [&](const char *key, const QString &fallback) {
    if (std::optional<QString> top = readString(body, key)) return *top;
    if (details) {
      if (std::optional<QString> inner = readString(*details, key)) return *inner;
    }
    return fallback;
  };
  // The text shape of "error" has no room for a message, so it gets the default sentence below.
  std::optional<QString> message = error && error->is_object() ? readString(*error, "message") : std::nullopt;
  return ProductsError::duplicate(message.value_or(QStringLiteral("A matching product already exists")),
                                  field("reason", QStringLiteral("name")), field("existing_product_id", QString()),
                                  field("existing_product_name", QString()));
}

ProductsResult<CreatedProduct> readCreateAnswer(const HttpResult &result) {
  if (result.isErr()) {
    const HttpFailure &failure = result.error();
    // Only these two failures show that the request never went out, so only they carry
    // failedBeforeSend. A time-out in a later phase is left out because the server may already
    // have created the product.
    const bool beforeSend = failure.kind == HttpFailureKind::connectionFailed ||
                            (failure.kind == HttpFailureKind::timeout && failure.phase == HttpTimeoutPhase::connect);
    if (beforeSend) return Err(ProductsError::network(QStringLiteral("create failed before send: ") + failureText(failure), true));
    // From here on the product may exist. The wording "not confirmed" keeps that apart from the
    // "failed before send" case.
    if (failure.kind == HttpFailureKind::timeout) {
      return Err(ProductsError::network(QStringLiteral("create not confirmed (timeout): ") + failureText(failure)));
    }
    return Err(ProductsError::network(QStringLiteral("create not confirmed: ") + failureText(failure)));
  }
  const HttpResponse &response = result.value();
  const std::optional<Json> body = decodeResponseJson(response);
  const bool isObject = body && body->is_object();
  if (!isSuccess(response.status)) {
    const int status = response.status;
    if (isObject) {
      // Must come before the general reading, which would turn the same body into a plain
      // validation error and lose the id and name of the existing product.
      if (std::optional<ProductsError> duplicate = decodeProductDuplicate(*body)) return Err(*duplicate);
      if (status >= 500) {
        const ProductsError envelope = decodeProductsEnvelopeError(*body);
        // A gateway status says little about what happened behind it, so it becomes a network
        // error even with a JSON body. The exception is the code "tenant_suspended": a 503 with it
        // stays a server error with status 503, a 503 with another code becomes a network error,
        // and a 500 is a server error either way.
        const bool gateway = status == 502 || status == 503 || status == 504;
        if (gateway && envelope.code() != QStringLiteral("tenant_suspended")) {
          return Err(ProductsError::network(envelope.message(), false));
        }
        return Err(ProductsError::server(envelope.message(), status));
      }
      // This covers every error status below 500 that has a JSON object, 401 included: such a 401
      // is a validation error with the server's code, and only a 401 without an object reaches the
      // unauthorized case below.
      return Err(decodeProductsEnvelopeError(*body));
    }
    if (status == 401) return Err(ProductsError::unauthorized(QStringLiteral("Unauthorized")));
    // Without a JSON object a 4xx is still a definite no from the server, so a 413 page becomes a
    // server error "HTTP 413" and not an unconfirmed create.
    if (status >= 400 && status <= 499) return Err(ProductsError::server(statusText(status), status));
    // What remains is a 5xx page or a status outside 2xx, 4xx and 5xx, none of which tells whether
    // the product was made.
    return Err(ProductsError::network(QStringLiteral("create not confirmed: ") + statusText(status)));
  }
  if (!isObject) return Err(ProductsError::server(QStringLiteral("Response was not JSON"), 500));
  if (readBool(*body, "ok") == false) return Err(decodeProductsEnvelopeError(*body));
  // The product is looked for in three places, in this order: "product", "data"."product" or
  // "data" itself, and last the whole body. {"data": {"id": "p7"}} is thus read from "data".
  const Json *product = asObject(*body, "product");
  if (!product) {
    if (const Json *data = asObject(*body, "data")) {
      const Json *inner = asObject(*data, "product");
      product = inner ? inner : data;
    }
  }
  // `product` now points into the local `body`, as it does in the other cases, so its fields have
  // to be copied out before this function returns.
  if (!product) product = &*body;
  const std::optional<QString> id = readString(*product, "id");
  // The id is the one field a created product cannot do without. A missing name or inventory mode
  // only becomes an empty text.
  if (!id || id->isEmpty()) return Err(ProductsError::server(QStringLiteral("create response malformed"), 500));
  CreatedProduct created;
  created.id = *id;
  created.name = readString(*product, "name").value_or(QString());
  created.inventoryMode = readString(*product, "inventory_mode").value_or(QString());
  return Ok(std::move(created));
}

}  // namespace products_client_detail

// --- Values -----------------------------------------------------------------------------------------------

std::optional<ExistingProductMatch> ExistingProductMatch::fromJson(const Json &object) {
  const std::optional<QString> id = readString(object, "id");
  const std::optional<QString> name = readString(object, "name");
  // An item without an id or a name gives no match, and searchExisting leaves it out while keeping
  // the rest. The fields below are optional.
  if (!id || !name) return std::nullopt;
  ExistingProductMatch match;
  match.id = *id;
  match.name = *name;
  match.strength = prodc::trimmedOrNone(object, "strength");
  match.form = prodc::trimmedOrNone(object, "form");
  match.catalogProductId = readString(object, "catalog_product_id");
  return match;
}

QString normalizeProductName(const QString &name) {
  // Static, so the pattern is built once, on the first call. Trimming comes before the
  // replacement, so no space is left at either end: "  Blue   Case " becomes "blue case".
  static const QRegularExpression spaces(QString::fromLatin1(kUnicodeWhiteSpaceClass) + QLatin1Char('+'));
  return trimText(name).toLower().replace(spaces, QStringLiteral(" "));
}

Json ProductVariantLink::toJson() const {
  Json body = Json::object();
  // This key is written in every case, as an explicit null for a link without a group. The other
  // fields are left out when they have no value.
  body["variant_group_id"] = variantGroupId ? Json(utf8FromQString(*variantGroupId)) : Json(nullptr);
  if (variantAttrsJson) body["variant_attrs_json"] = utf8FromQString(*variantAttrsJson);
  if (variantLabel) body["variant_label"] = utf8FromQString(*variantLabel);
  // A blank value is treated like a missing one, so "  " adds no key. The attributes and the label
  // above are sent just as they are.
  const auto trimmed = [&body](const char *key, const std::optional<QString> &value) {
    if (!value) return;
    const QString text = trimText(*value);
    if (!text.isEmpty()) body[key] = utf8FromQString(text);
  };
  trimmed("catalog_variant_id", catalogVariantId);
  trimmed("catalog_image_r2_key", catalogImageR2Key);
  return body;
}

QList<ProductGalleryImage> readGalleryImages(const Json *images) {
  QList<ProductGalleryImage> out;
  // Takes the pointer findField gives, null for an absent field. An empty result can thus mean no
  // images, no such field or a field that is no array.
  if (!images || !images->is_array()) return out;
  for (const Json &image : *images) {
    const QString key = readString(image, "key").value_or(QString());
    const QString url = readString(image, "url").value_or(QString());
    // Both parts are required: an entry with a URL but no key is skipped, and the order of the
    // others is kept.
    if (!key.isEmpty() && !url.isEmpty()) out.append(ProductGalleryImage{key, url});
  }
  return out;
}

ProductGallery ProductGallery::fromJson(const Json &data) {
  ProductGallery gallery;
  gallery.images = readGalleryImages(findField(data, "images"));
  if (const Json *catalog = asArray(data, "catalog_images")) {
    for (const Json &image : *catalog) {
      const QString url = readString(image, "url").value_or(QString());
      // Catalogue images are kept as bare URLs, so unlike the gallery's own images they need no
      // key.
      if (!url.isEmpty()) gallery.catalogImageUrls.append(url);
    }
  }
  gallery.imageUrl = prodc::trimmedOrNone(data, "image_url");
  return gallery;
}

std::optional<VariantSiblingSummary> VariantSiblingSummary::fromJson(const Json &object) {
  const QString id = readString(object, "id").value_or(QString());
  if (id.isEmpty()) return std::nullopt;
  VariantSiblingSummary sibling;
  sibling.id = id;
  sibling.variantLabel = trimText(readString(object, "variant_label").value_or(QString()));
  sibling.stockOnHand = readWholeNumber(object, "stock_on_hand").value_or(0);
  std::optional<qint64> price = readWholeNumber(object, "selling_price_minor");
  // The second field is read only when the first gives no number at all. A selling_price_minor of
  // 0 is a value and wins over a price_paisa of 500.
  if (!price) price = readWholeNumber(object, "price_paisa");
  sibling.sellingPriceMinor = price.value_or(0);
  // A product counts as listed unless the server says otherwise.
  sibling.listed = readBool(object, "listed").value_or(true);
  sibling.imageUrl = prodc::trimmedOrNone(object, "image_url");
  // Any other mode, an absent one included, leaves the default of VariantSiblingSummary in place;
  // the status below works the same way.
  if (trimText(readString(object, "inventory_mode").value_or(QString())) == QLatin1String("serialized")) {
    sibling.inventoryMode = QStringLiteral("serialized");
  }
  if (std::optional<QString> status = prodc::trimmedOrNone(object, "status")) sibling.status = *status;
  return sibling;
}

// --- Client -----------------------------------------------------------------------------------------------

ProductsClient::ProductsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

QCoro::Task<ProductsResult<CreatedProduct>> ProductsClient::createProduct(CreateProductInput input,
                                                                          bool allowDuplicate) {
  Json body = input.toJson();
  // The field is added only when duplicates are allowed; otherwise the body does not mention it,
  // not even as false.
  if (allowDuplicate) body["allow_duplicate"] = true;
  ApiRequest request = prodc::jsonRequest("POST", QStringLiteral("/api/products"), body);
  // The form saved again as it was after a lost answer is the same product, answered from the server's record.
  const std::shared_ptr<PendingIntents> intents = intents_;
  // Taken before the request is moved away, and kept because keyFor and settle must be given the
  // same content to speak of the same write.
  const QByteArray content = PendingIntents::contentOf(request);
  const HttpResult result = co_await api_->sendBooking(std::move(request), intents->keyFor(content));
  // Runs before the answer is read, so that every outcome is settled, failures too. `intents` is
  // this call's own share of the object, which keeps it alive across the wait even if the client
  // is released meanwhile.
  intents->settle(content, PendingIntents::answered(result));
  co_return prodc::readCreateAnswer(result);
}

QCoro::Task<QList<ExistingProductMatch>> ProductsClient::searchExisting(QString query) {
  QList<ExistingProductMatch> matches;
  const QString text = trimText(query);
  // Counted after trimming, in UTF-16 units: "a " is one and sends nothing, "ab" is two and is
  // searched.
  if (text.size() < 2) co_return matches;
  ApiCallOptions options;
  options.query = {{QStringLiteral("q"), text}, {QStringLiteral("limit"), QStringLiteral("10")}};
  // The probe gets a single attempt.
  options.retry = false;
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/products"), std::move(options));
  // A failure looks like a search without matches, so an empty list is no proof that the product
  // is new.
  if (answer.isErr()) co_return matches;
  const Json *items = asArray(answer.value(), "items");
  if (!items) co_return matches;
  for (const Json &item : *items) {
    if (std::optional<ExistingProductMatch> match = ExistingProductMatch::fromJson(item)) matches.append(*match);
  }
  co_return matches;
}

QCoro::Task<ProductsResult<void>> ProductsClient::updateProduct(QString productId, ProductVariantLink link) {
  const WorkerPath path = WorkerPaths::segment(productId, QStringLiteral("product id"));
  // A refused id comes back in the same error family as a server's refusal, so callers have one
  // kind of result to handle.
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  const ApiResult answer = co_await api_->patchJson(QStringLiteral("/api/products/") + path.value(), link.toJson());
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  co_return Ok();
}

QCoro::Task<ProductsResult<QString>> ProductsClient::deleteProduct(QString productId, QString managerPinHash,
                                                                   QString managerUserId) {
  const WorkerPath path = WorkerPaths::segment(productId, QStringLiteral("product id"));
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  Json body = Json::object();
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  ApiRequest request = prodc::jsonRequest("DELETE", QStringLiteral("/api/products/") + path.value(), body);
  // Each call gets a new key, unlike createProduct, which asks the pending intents for one:
  // calling delete again is a new request to the server.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  // A time-out of a delete is no different to the user from any other failure: the product may be gone. An
  // answer the server gave, of any status, is read as an answer.
  const ProductsResult<Json> answer = prodc::readRawAnswer(result, QStringLiteral("DELETE failed: "),
                                                           QStringLiteral("DELETE failed: "), /*errorPageIsServers=*/true);
  if (answer.isErr()) co_return Err(answer.error());
  // The id is the one passed in; nothing is read from the answer beyond its success.
  co_return Ok(productId);
}

QCoro::Task<ProductsResult<qint64>> ProductsClient::bulkSetStatus(QStringList productIds) {
  Json body = Json::object();
  body["ids"] = prodc::textArray(productIds);
  // The status is fixed: whatever the method's name suggests, archiving is the only change it can
  // make.
  body["status"] = "archived";
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/products/bulk-status"), body);
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  // A success without a readable "updated" also gives 0, so 0 does not prove that nothing was
  // archived.
  co_return Ok(readWholeNumber(answer.value(), "updated").value_or(0));
}

QCoro::Task<ProductsResult<ProductGallery>> ProductsClient::fetchProductGallery(QString productId) {
  const WorkerPath path = WorkerPaths::productDetail(productId);
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  const ApiResult answer = co_await api_->getJson(path.value());
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  co_return Ok(ProductGallery::fromJson(answer.value()));
}

QCoro::Task<ProductsResult<QList<ProductGalleryImage>>> ProductsClient::uploadProductImage(CapturedPhoto photo,
                                                                                           QString productId) {
  const WorkerPath path = WorkerPaths::productImage(productId);
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  MultipartForm form;
  // Adding the file can throw on a malformed media type. Catching it here turns it into a
  // validation error before anything is sent, so the caller need not handle an exception from the
  // awaited task.
  try {
    form.addFile(QStringLiteral("file"), photo.filename, photo.contentType, photo.bytes);
  } catch (const MalformedMediaType &bad) {
    co_return Err(ProductsError::validation(QStringLiteral("invalid_media_type"), QString::fromUtf8(bad.what())));
  }
  ApiRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = path.value();
  // The header has to come from the same form as the body, because it names the boundary that
  // separates the body's parts.
  request.headers.add("Content-Type", form.contentTypeHeader());
  request.body = form.body();
  // Both directions get the photo time-out, which is shared with the client of the unit photos.
  request.sendTimeout = ProductUnitsClient::kPhotoTimeout;
  request.receiveTimeout = ProductUnitsClient::kPhotoTimeout;
  const HttpResult result = co_await api_->send(std::move(request));
  const ProductsResult<Json> answer =
      prodc::readRawAnswer(result, QStringLiteral("Image upload timed out: "), QStringLiteral("Image upload failed: "));
  if (answer.isErr()) co_return Err(answer.error());
  // The raw body may still have its "data" wrapper, hence payloadOf. `answer` outlives the
  // reference it returns.
  co_return Ok(readGalleryImages(findField(prodc::payloadOf(answer.value()), "images")));
}

QCoro::Task<ProductsResult<QList<ProductGalleryImage>>> ProductsClient::setProductGallery(QStringList keys,
                                                                                          QString productId) {
  const WorkerPath path = WorkerPaths::productImages(productId);
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  Json body = Json::object();
  // The keys go out in the order given, and an empty list is sent as an empty array.
  body["keys"] = prodc::textArray(keys);
  const ApiResult answer = co_await api_->patchJson(path.value(), body);
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  co_return Ok(readGalleryImages(findField(answer.value(), "images")));
}

QCoro::Task<QList<VariantSiblingSummary>> ProductsClient::listByVariantGroup(QString variantGroupId, VariantGroupsOnDevice onDevice) {
  QList<VariantSiblingSummary> siblings;
  const QString group = trimText(variantGroupId);
  // A blank group would match nothing sensible, and the comparisons below rely on `group` not
  // being empty: a product that names no group must never equal it.
  if (group.isEmpty()) co_return siblings;
  ApiCallOptions options;
  options.query = {{QStringLiteral("variant_group_id"), group}, {QStringLiteral("limit"), QStringLiteral("100")}};
  options.retry = false;
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/products"), std::move(options));
  if (answer.isErr()) co_return siblings;
  const Json *items = asArray(answer.value(), "items");
  if (!items) co_return siblings;
  // A server that ignored the filter answers with other models too: each item is checked against the group
  // it names, else against the group this device holds it in.
  QStringList unnamed;
  QList<std::pair<VariantSiblingSummary, std::optional<QString>>> read;
  for (const Json &item : *items) {
    std::optional<VariantSiblingSummary> sibling = VariantSiblingSummary::fromJson(item);
    if (!sibling) continue;
    std::optional<QString> named;
    // Three cases are kept apart: a key with a group, a key that is null or blank (read as an
    // empty text, so in no group), and no key at all, which leaves `named` without a value and
    // sends the id to the device lookup.
    if (item.is_object() && item.contains("variant_group_id")) {
      named = trimText(readString(item, "variant_group_id").value_or(QString()));
    } else {
      unnamed.append(sibling->id);
    }
    // The id was copied into `unnamed` above, before the sibling is moved away here.
    read.append({std::move(*sibling), std::move(named)});
  }
  // Asked once for all the unnamed products together, and only when a lookup was given, since
  // calling an empty std::function throws.
  const QHash<QString, QString> held = onDevice && !unnamed.isEmpty() ? onDevice(unnamed) : QHash<QString, QString>{};
  for (auto &[sibling, named] : read) {
    // For the group "g1": an item naming "g1" stays, one naming "g2" or an empty text goes. An
    // item naming nothing goes if the device holds it in "g2" or in no group, and stays if the
    // device does not hold it.
    if (named ? *named != group : (held.contains(sibling.id) && trimText(held.value(sibling.id)) != group)) continue;
    siblings.append(std::move(sibling));
  }
  co_return siblings;
}

QCoro::Task<ProductsResult<qint64>> ProductsClient::repriceUnits(QString productId) {
  const WorkerPath path = WorkerPaths::segment(productId, QStringLiteral("product id"));
  if (path.isErr()) co_return Err(mapAuthErrorToProducts(path.error()));
  const ApiResult answer =
      co_await api_->postKept(QStringLiteral("/api/products/") + path.value() + QStringLiteral("/reprice-units"),
                              std::nullopt);
  if (answer.isErr()) co_return Err(mapAuthErrorToProducts(answer.error()));
  // As with archiving, 0 can also mean that the answer had no readable count.
  co_return Ok(readWholeNumber(answer.value(), "repriced").value_or(0));
}

const Provider<std::shared_ptr<ProductsClient>> productsClientProvider{
    QStringLiteral("productsClientProvider"), [](Ref &ref) -> std::shared_ptr<ProductsClient> {
      // Watched, not just read, so a change of API client builds a new products client. That one
      // starts with its own empty pending intents: a form resent after the change is not matched
      // to the earlier attempt.
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Users of the provider must be ready for a null client.
      if (!api) return nullptr;
      return std::make_shared<ProductsClient>(std::move(api));
    }};

}  // namespace tavro
