/*
 * Loads the list of exportable tables and downloads one of them as CSV text held in memory. The
 * manifest provider turns the server's answer into ExportEntity rows; one of these goes to
 * downloadCsv, which takes the current client and the size cap and leaves the request to download.
 * Bodies with a status outside 2xx are turned into an error by dataExportDecodeBody. A manifest
 * failure is thrown, while a failed download request comes back as a DataExportError value.
 */
#include "tavrolinde_mobile/src/state/data_export.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <algorithm>

namespace tavro {

namespace data_export_detail {

// Text of nothing but spaces gives an empty string, which the '{' test in dataExportTryJson then
// turns down.
QString leftTrimmed(const QString &text) {
  qsizetype start = 0;
  while (start < text.size() && text.at(start).isSpace()) ++start;
  return text.mid(start);
}

// "code" or "message" of an error object: absent, or text; anything else is a fault of the answer.
std::optional<QString> refusalText(const Json &error, const char *key) {
  const auto found = error.find(key);
  if (found == error.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw WireFieldTypeError(std::string("\"error.") + key + "\" is not text");
  return QString::fromStdString(found->get<std::string>());
}

// No client gives nullopt, which differs from a manifest without entities: that one means the
// server answered. The client is watched, so a change of client loads the manifest again.
QCoro::Task<std::optional<ExportManifest>> loadExportManifest(Ref ref) {
  const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
  if (!api) co_return std::nullopt;
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/exports/data/manifest"));
  if (answer.isErr()) throw ExportManifestLoadException(answer.error().message().toStdString());
  co_return parseExportManifest(answer.value());
}

QCoro::Task<DataExportResult> download(std::shared_ptr<ApiClient> api, ExportEntity entity, qint64 cap) {
  ApiRequest request;
  request.path = entity.downloadUrl;
  request.maxBodyBytes = cap;
  const HttpResult result = co_await api->send(std::move(request));
  // Tested before the general failure below, which would otherwise report an oversized table as
  // offline.
  if (result.isErr() && result.error().kind == HttpFailureKind::tooLarge) co_return Err(DataExportError::tooLarge(cap));
  if (result.isErr()) {
    const QString message = result.error().message;
    co_return Err(DataExportError::offline(message.isEmpty() ? QStringLiteral("Worker unreachable") : message));
  }
  const HttpResponse &response = result.value();
  if (response.status < 200 || response.status > 299) co_return Err(dataExportDecodeBody(response.body, response.status));
  // These two statuses lie within 2xx and carry no body by definition, so they would pass the test
  // above and yield an empty file.
  if (response.status == 204 || response.status == 205) co_return Err(DataExportError::offline(QStringLiteral("Empty response body")));
  co_return Ok(DownloadedCsv{response.body, entity.entity + QStringLiteral(".csv")});
}

}  // namespace data_export_detail

ExportEntity ExportEntity::fromJson(const Json &object) {
  ExportEntity entity;
  entity.entity = wireText(object, "entity").value_or(QString());
  entity.rowCount = looseWireInteger(object, "row_count").value_or(0);
  entity.downloadUrl = wireText(object, "download_url").value_or(QString());
  return entity;
}

// Lenient about shape: an answer that is no object, or has no "entities" array, gives an empty
// manifest, and array elements that are not objects are skipped.
ExportManifest parseExportManifest(const Json &data) {
  ExportManifest manifest;
  if (!data.is_object()) return manifest;
  (void)wireText(data, "note");  // accepted and not kept; only its kind is checked
  const auto entities = data.find("entities");
  if (entities == data.end() || !entities->is_array()) return manifest;
  for (const Json &element : *entities) {
    if (element.is_object()) manifest.entities.append(ExportEntity::fromJson(element));
  }
  return manifest;
}

QString DataExportError::typeName() const {
  switch (kind_) {
    case DataExportErrorKind::noWorkspace: return QStringLiteral("DataExportNoWorkspace");
    case DataExportErrorKind::offline: return QStringLiteral("DataExportOffline");
    case DataExportErrorKind::rejected: return QStringLiteral("DataExportRejected");
    case DataExportErrorKind::tooLarge: return QStringLiteral("DataExportTooLarge");
  }
  // Reached only by a value that has no case above.
  return QStringLiteral("DataExportError");
}

std::optional<Json> dataExportTryJson(const QByteArray &body) {
  if (body.isEmpty()) return std::nullopt;
  const QString text = data_export_detail::leftTrimmed(QString::fromUtf8(body));
  // Spares the parser bodies that cannot be an object, such as an HTML error page; a JSON array is
  // turned down here too.
  if (!text.startsWith(QLatin1Char('{'))) return std::nullopt;
  std::optional<Json> parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// Accepts "error" as an object with "code" and "message", or as a bare string taken as the code.
// Whatever is missing is filled from the status: {"error":"forbidden"} with 403 gives code
// "forbidden" and message "Export failed (HTTP 403)", while an unreadable body with 503 gives
// "http_503" and "Export failed (HTTP 503)".
DataExportError dataExportDecodeBody(const QByteArray &body, int status) {
  std::optional<QString> code;
  std::optional<QString> message;
  try {
    if (const std::optional<Json> object = dataExportTryJson(body)) {
      const auto error = object->find("error");
      if (error != object->end()) {
        if (error->is_object()) {
          code = data_export_detail::refusalText(*error, "code");
          message = data_export_detail::refusalText(*error, "message");
        } else if (error->is_string()) {
          code = QString::fromStdString(error->get<std::string>());
        }
      }
    }
  } catch (const std::exception &failure) {
    // A code or message of the wrong type, such as "code": 42, ends here: the result is then
    // offline rather than rejected, and the status is not passed on.
    return DataExportError::offline(QStringLiteral("Download failed: ") + QString::fromUtf8(failure.what()));
  }
  const QString statusText = QString::number(status);
  return DataExportError::rejected(message.value_or(QStringLiteral("Export failed (HTTP ") + statusText + QLatin1Char(')')),
                                   code.value_or(QStringLiteral("http_") + statusText));
}

// The client is read anew on each call, so a controller kept for long still uses the current one.
// A client provider that throws is treated like having no workspace.
QCoro::Task<DataExportResult> DataExportController::downloadCsv(ExportEntity entity) {
  std::shared_ptr<ApiClient> api;
  try {
    api = ref_.read(apiClientProvider);
  } catch (const std::exception &) {
    api = nullptr;
  }
  if (!api) co_return Err(DataExportError::noWorkspace());
  const qint64 cap = ref_.read(dataExportCsvCapProvider);
  std::optional<QString> failure;
  try {
    // Awaited inside the try so that exceptions thrown while the download runs are caught here;
    // returning the task unawaited would let them escape to the caller.
    co_return co_await data_export_detail::download(std::move(api), std::move(entity), cap);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  co_return Err(DataExportError::offline(QStringLiteral("Download failed: ") + *failure));
}

const FutureProvider<std::optional<ExportManifest>> exportManifestProvider{
    QStringLiteral("exportManifestProvider"), [](Ref ref) { return data_export_detail::loadExportManifest(std::move(ref)); },
    Lifetime::autoDispose};

const Provider<qint64> dataExportCsvCapProvider{QStringLiteral("dataExportCsvCapProvider"),
                                                [](Ref &) { return kMaxExportCsvBytes; }};

QString dataExportTooLargeText(qint64 capBytes, bool bengali) {
  // Whole mebibytes, rounded down but never below 1: 52428800 bytes show as 50, 1572864 as 1, and
  // 500000 also as 1 instead of 0.
  const QString megabytes = QString::number(std::max<qint64>(1, capBytes / (1024 * 1024)));
  if (bengali) {
    return QStringLiteral("এই টেবিলটি একবারে ডাউনলোডের সীমা (%1 MB) ছাড়িয়ে গেছে। কিছুই সংরক্ষণ হয়নি; সহায়তার সাথে যোগাযোগ করুন।")
        .arg(megabytes);
  }
  return QStringLiteral("This table is larger than one download can hold (%1 MB). Nothing was saved; contact support for a full export.")
      .arg(megabytes);
}

const Provider<std::shared_ptr<DataExportController>> dataExportControllerProvider{
    QStringLiteral("dataExportControllerProvider"), [](Ref &ref) { return std::make_shared<DataExportController>(ref); }};

}  // namespace tavro
