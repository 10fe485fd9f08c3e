/*
 * Runs the desktop side of the photo handoff over the workspace's API client. Mint opens a session
 * whose link and token become the QR text; readback lists the staged photos, whose ids then serve
 * to download and clear them one by one; revoke ends the session. The calls share no state but the
 * API client, and the draft id ties them together. Error results and standard exceptions from the
 * exchanges end as an empty result, or as nothing at all for clear and revoke.
 */
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <exception>

namespace tavro {

namespace {

Json handoffDraftBody(const QString &draftId) {
  Json body = Json::object();
  body["draft_id"] = utf8FromQString(draftId);
  return body;
}

// Mint, readback and revoke share these options, so a failed exchange comes straight back and the
// caller decides when to ask again.
ApiCallOptions handoffOneAttempt() {
  ApiCallOptions options;
  options.retry = false;
  return options;
}

// Tests the JSON kind without converting: 5 passes, while 5.0, "5", null and a missing key do not.
bool isIntegerField(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  return value && value->is_number_integer();
}

}  // namespace

QString ReceiptHandoffSession::qrPayload() const { return buildHandoffCaptureUrl(captureUrl, token); }

std::optional<ReceiptHandoffSession> ReceiptHandoffSession::fromJson(const Json &data) {
  if (!data.is_object()) return std::nullopt;
  const Json *token = findField(data, "token");
  const Json *url = findField(data, "capture_url");
  const Json *expires = findField(data, "expires_at");
  if (!token || !token->is_string() || !url || !url->is_string() || !expires || !expires->is_number_integer()) {
    return std::nullopt;
  }
  // The kind check above does not replace this one: readInt answers an optional, and an expiry it
  // cannot give means no session.
  const std::optional<qint64> expiry = readInt(*expires);
  if (!expiry) return std::nullopt;
  ReceiptHandoffSession session;
  session.token = qStringFromUtf8(token->get<std::string>());
  session.captureUrl = qStringFromUtf8(url->get<std::string>());
  session.expiresAt = *expiry;
  // The photo limit is optional. When it is missing or no integer, the session is still accepted
  // and keeps its default of 5.
  if (isIntegerField(data, "max_photos")) session.maxPhotos = readInt(data, "max_photos").value_or(5);
  return session;
}

// The comparison is exact, so "image/webp" with id "a1" gives "receipt-a1.webp", but "image/WEBP"
// gives "receipt-a1.jpg".
QString StagedReceiptPhoto::filename() const {
  QString extension = QStringLiteral("jpg");
  if (contentType == QLatin1String("image/png")) {
    extension = QStringLiteral("png");
  } else if (contentType == QLatin1String("image/webp")) {
    extension = QStringLiteral("webp");
  } else if (contentType == QLatin1String("image/avif")) {
    extension = QStringLiteral("avif");
  }
  return QStringLiteral("receipt-") + id + QLatin1Char('.') + extension;
}

std::optional<StagedReceiptPhoto> StagedReceiptPhoto::fromJson(const Json &entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::optional<QString> id = readString(entry, "id");
  const std::optional<QString> type = readString(entry, "content_type");
  // The size and upload time must be present as integers, yet they serve as a check on the entry
  // and are not kept.
  if (!id || !type || !isIntegerField(entry, "bytes") || !isIntegerField(entry, "uploaded_at")) return std::nullopt;
  return StagedReceiptPhoto{*id, *type};
}

// Always gives a readback. A malformed photo entry is left out without losing the others, and data
// that is no object reads as no photos, not live and no expiry.
ReceiptHandoffReadback ReceiptHandoffReadback::fromJson(const Json &data) {
  ReceiptHandoffReadback readback;
  if (const Json *photos = data.is_object() ? asArray(data, "photos") : nullptr) {
    for (const Json &entry : *photos) {
      if (std::optional<StagedReceiptPhoto> photo = StagedReceiptPhoto::fromJson(entry)) readback.photos.append(*photo);
    }
  }
  // The live flag and the expiry are read independently, so a session without a usable expiry can
  // still be live.
  if (const Json *session = data.is_object() ? findField(data, "session") : nullptr; session && session->is_object()) {
    const Json *live = findField(*session, "live");
    readback.live = live && live->is_boolean() && live->get<bool>();
    if (isIntegerField(*session, "expires_at")) readback.expiresAt = readInt(*session, "expires_at");
  }
  return readback;
}

QString buildHandoffCaptureUrl(const QString &captureUrl, const QString &token) {
  const QUrl url(captureUrl, QUrl::StrictMode);
  // A relative address such as "/c" can be a valid QUrl, so the scheme is tested as well before
  // the query is rebuilt.
  if (url.isValid() && !url.scheme().isEmpty()) {
    QUrlQuery query(url);
    // The address's own parameters keep their encoding as the server wrote it; the token is percent-encoded
    // whole, since a query leaves "+" as it is and the page the phone opens reads a bare "+" as a space.
    QStringList pairs;
    QStringList seen;
    // An old "t" is dropped so that the new token is the single one. With the query
    // "a=1&a=2&t=old" and the token "x+y" the new query is "a=1&t=x%2By", since queryItemValue
    // gives the first value of a repeated name.
    for (const auto &[name, value] : query.queryItems(QUrl::FullyEncoded)) {
      if (name == QLatin1String("t") || seen.contains(name)) continue;  // one value per name
      seen.append(name);
      pairs.append(name + QLatin1Char('=') + query.queryItemValue(name, QUrl::FullyEncoded));
    }
    pairs.append(QStringLiteral("t=") + QString::fromLatin1(QUrl::toPercentEncoding(token)));
    QUrl out(url);
    out.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return out.toString(QUrl::FullyEncoded);
  }
  // "/c" with the token "k" becomes "/c?t=k", and "/c?a=1" becomes "/c?a=1&t=k".
  return captureUrl + (captureUrl.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
         QStringLiteral("t=") + token;
}

QCoro::Task<std::optional<ReceiptHandoffSession>> ReceiptHandoffClient::mint(QString draftId) {
  // The coroutine holds its own reference, so the API client stays alive across the suspension
  // even if this object goes away meanwhile. The other calls do the same and do not touch api_
  // after it.
  const std::shared_ptr<ApiClient> api = api_;
  if (!api) co_return std::nullopt;
  try {
    const ApiResult answer = co_await api->postJson(QStringLiteral("/api/receipt-handoff/mint"), handoffDraftBody(draftId),
                                                    handoffOneAttempt());
    if (answer.isErr()) co_return std::nullopt;
    co_return ReceiptHandoffSession::fromJson(answer.value());
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<ReceiptHandoffReadback>> ReceiptHandoffClient::readback(QString draftId) {
  const std::shared_ptr<ApiClient> api = api_;
  if (!api) co_return std::nullopt;
  const WorkerPath path = WorkerPaths::receiptHandoffPhotos(draftId);
  // Ids that give no path end the call before a request is sent.
  if (path.isErr()) co_return std::nullopt;
  try {
    const ApiResult answer = co_await api->getJson(path.value(), handoffOneAttempt());
    if (answer.isErr()) co_return std::nullopt;
    co_return ReceiptHandoffReadback::fromJson(answer.value());
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<QByteArray>> ReceiptHandoffClient::downloadStagedPhoto(QString draftId, QString photoId) {
  const std::shared_ptr<ApiClient> api = api_;
  if (!api) co_return std::nullopt;
  const WorkerPath path = WorkerPaths::receiptHandoffPhotoObject(draftId, photoId);
  if (path.isErr()) co_return std::nullopt;
  try {
    ApiRequest request;
    request.path = path.value();
    request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    request.receiveTimeout = std::chrono::seconds(120);
    const HttpResult result = co_await api->send(std::move(request));
    // Only status 200 counts, so a partial answer (206) is not handed on as a whole photo.
    if (result.isErr() || result.value().status != 200 || result.value().body.isEmpty()) co_return std::nullopt;
    co_return result.value().body;
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<void> ReceiptHandoffClient::clearStagedPhoto(QString draftId, QString photoId) {
  const std::shared_ptr<ApiClient> api = api_;
  if (!api) co_return;
  const WorkerPath path = WorkerPaths::receiptHandoffPhoto(draftId, photoId);
  if (path.isErr()) co_return;
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("DELETE");
    request.path = path.value();
    // The result is dropped, so a refused delete ends as quietly as a thrown failure.
    co_await api->send(std::move(request));
  } catch (const std::exception &) {
    // A photo left in staging is offered again and recognised as already taken.
  }
}

QCoro::Task<void> ReceiptHandoffClient::revoke(QString draftId) {
  const std::shared_ptr<ApiClient> api = api_;
  if (!api) co_return;
  try {
    // An error result is ignored here too; the caller cannot tell whether the session was ended.
    co_await api->postJson(QStringLiteral("/api/receipt-handoff/revoke"), handoffDraftBody(draftId), handoffOneAttempt());
  } catch (const std::exception &) {
    // The session lapses at its expiry.
  }
}

const Provider<std::shared_ptr<ReceiptHandoffClient>> receiptHandoffClientProvider{
    QStringLiteral("receiptHandoffClientProvider"), [](Ref &ref) -> std::shared_ptr<ReceiptHandoffClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<ReceiptHandoffClient>(std::move(api));
    }};

}  // namespace tavro
