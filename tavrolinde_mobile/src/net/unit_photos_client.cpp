/*
 * Uploads a unit's photos one at a time and then writes their keys into the unit's record.
 * uploadAndStampPhotos runs the whole sequence: upload, read the record, merge the keys, patch.
 * The patch carries the complete key list, so the record must be read successfully before it is
 * sent. Failed requests are not returned as errors; they show up as photos missing from the result
 * or as a stamp that did not happen.
 */
#include "tavrolinde_mobile/src/net/unit_photos_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

namespace unit_photos_client_detail {

// All or nothing: one element without a readable string voids the list, since a shortened list
// would later be patched back and lose keys. Empty strings are only skipped, so ["a","","b"] gives
// a and b.
std::optional<QStringList> keysOfArray(const Json &array) {
  if (!array.is_array()) return std::nullopt;
  QStringList keys;
  for (const Json &element : array) {
    const std::optional<QString> key = readString(element);
    if (!key) return std::nullopt;
    if (!key->isEmpty()) keys.append(*key);
  }
  return keys;
}

}  // namespace unit_photos_client_detail

QStringList UnitPhotoStampResult::keys() const {
  QStringList out;
  for (const UploadedUnitPhoto &photo : uploaded) out.append(photo.key);
  return out;
}

// None means the keys could not be read, while an empty list means the unit has no photos; the
// caller stops on the first and goes on with the second. A null "photos_r2_keys" counts as absent
// and falls through to "photos_r2_keys_json", a string that itself holds an encoded JSON array.
std::optional<QStringList> unitPhotoKeysOf(const Json &unitRecord) {
  if (!unitRecord.is_object()) return std::nullopt;
  if (const Json *keys = findField(unitRecord, "photos_r2_keys"); keys && !keys->is_null()) {
    return unit_photos_client_detail::keysOfArray(*keys);
  }
  if (const Json *text = findField(unitRecord, "photos_r2_keys_json"); text && !text->is_null()) {
    const std::optional<QString> encoded = readString(*text);
    if (!encoded) return std::nullopt;
    if (encoded->trimmed().isEmpty()) return QStringList{};
    const std::optional<Json> parsed = parseJson(*encoded);
    if (!parsed) return std::nullopt;
    return unit_photos_client_detail::keysOfArray(*parsed);
  }
  return QStringList{};
}

ProductUnitsClient::ProductUnitsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

// Sends one photo and returns its stored key, or none for a failed send, a refusal or an answer
// without a key. The caller cannot tell these apart.
QCoro::Task<std::optional<QString>> ProductUnitsClient::putPhoto(const UnitPhotoUpload &photo, const QString &path) {
  MultipartUpload upload;
  upload.path = path;
  upload.form.addFile(QStringLiteral("file"), photo.filename, photo.contentType, photo.bytes);
  upload.sendTimeout = kPhotoTimeout;
  upload.receiveTimeout = kPhotoTimeout;
  const std::optional<Json> answer = co_await sendMultipart(*api_, std::move(upload));
  if (!answer) co_return std::nullopt;
  // Only an explicit false is a refusal; an answer without "ok" goes on to the key check.
  if (readBool(*answer, "ok") == false) co_return std::nullopt;
  const Json *data = asObject(*answer, "data");
  // The key is read from "data" when that object is present, otherwise from the top level of the
  // answer.
  std::optional<QString> key = readString(data ? *data : *answer, "key");
  if (!key || key->isEmpty()) co_return std::nullopt;
  co_return key;
}

// Each entry records the photo's position in the input, so the caller can work out which ones
// failed: if the second of three fails, the entries carry indexes 0 and 2.
QCoro::Task<QList<UploadedUnitPhoto>> ProductUnitsClient::uploadPhotos(QList<UnitPhotoUpload> photos,
                                                                       QString unitId) {
  QList<UploadedUnitPhoto> uploaded;
  if (photos.isEmpty()) co_return uploaded;
  const WorkerPath path = WorkerPaths::productUnitPhoto(unitId);
  if (path.isErr()) co_return uploaded;

  Json announce = Json::object();
  announce["unit_id"] = utf8FromQString(unitId);
  announce["count"] = qint64(photos.size());
  // This request must succeed before any photo is sent. Its answer body is not used; the upload
  // path comes from WorkerPaths.
  const ApiResult granted = co_await api_->postJson(QStringLiteral("/api/product-units/photo-upload-url"), announce);
  if (granted.isErr()) co_return uploaded;

  for (qsizetype index = 0; index < photos.size(); ++index) {
    std::optional<QString> key;
    try {
      key = co_await putPhoto(photos.at(index), path.value());
    } catch (const MalformedMediaType &) {
      // A photo queued with a broken content type can never go; the others still may.
      key.reset();
    }
    if (key) uploaded.append(UploadedUnitPhoto{index, *key});
  }
  co_return uploaded;
}

// Goes through send, so the status range, the body and the "ok" flag are all checked here. Every
// failure gives none.
QCoro::Task<std::optional<Json>> ProductUnitsClient::fetchDossier(QString unitId) {
  const WorkerPath path = WorkerPaths::productUnit(unitId);
  if (path.isErr()) co_return std::nullopt;
  ApiRequest request;
  request.path = path.value();
  const HttpResult result = co_await api_->send(std::move(request));
  if (result.isErr()) co_return std::nullopt;
  const HttpResponse &response = result.value();
  if (response.status < 200 || response.status > 299) co_return std::nullopt;
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object() || readBool(*body, "ok") == false) co_return std::nullopt;
  // Only the record itself: a "data" of another shape is no dossier.
  const Json *data = asObject(*body, "data");
  if (!data || !data->is_object()) co_return std::nullopt;
  co_return *data;
}

QCoro::Task<UnitPhotoStampResult> ProductUnitsClient::uploadAndStampPhotos(QList<UnitPhotoUpload> photos,
                                                                           QString unitId) {
  UnitPhotoStampResult result;
  result.uploaded = co_await uploadPhotos(std::move(photos), unitId);
  // With nothing uploaded there is nothing to add, so the record is neither read nor patched.
  if (result.uploaded.isEmpty()) co_return result;

  // The unit may already hold photos (an earlier partial upload, a photo added on another device): the
  // change lists the whole set, so the current keys are read first and kept.
  const std::optional<Json> dossier = co_await fetchDossier(unitId);
  // Stopping here leaves the record as it is; a patch without the current keys would drop them.
  // The uploaded entries are still returned.
  if (!dossier) co_return result;
  const std::optional<QStringList> current = unitPhotoKeysOf(*dossier);
  if (!current) co_return result;
  QStringList merged = *current;
  for (const UploadedUnitPhoto &photo : result.uploaded) {
    // Existing keys keep their order and none is added twice: a, b merged with uploaded b, c gives
    // a, b, c.
    if (!merged.contains(photo.key)) merged.append(photo.key);
  }

  Json keys = Json::array();
  for (const QString &key : merged) keys.push_back(utf8FromQString(key));
  Json body = Json::object();
  body["photos_r2_keys"] = std::move(keys);
  const WorkerPath path = WorkerPaths::productUnit(unitId);
  // The path is used unchecked because fetchDossier returns a record only after the same call for
  // the same unitId succeeded.
  const ApiResult patched = co_await api_->patchJson(path.value(), std::move(body));
  result.stamped = patched.isOk();
  co_return result;
}

const Provider<std::shared_ptr<ProductUnitsClient>> productUnitsClientProvider{
    QStringLiteral("productUnitsClientProvider"), [](Ref &ref) -> std::shared_ptr<ProductUnitsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The upload and record calls dereference api_ unchecked, so without an API client the
      // provider gives null.
      if (!api) return nullptr;
      return std::make_shared<ProductUnitsClient>(std::move(api));
    }};

}  // namespace tavro
