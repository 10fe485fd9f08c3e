/*
 * Turns a batch of outbox rows into the single JSON POST that pushes them, with the records in the
 * order of the list. One set of credentials covers the whole batch, so rows that need different
 * credentials must go in separate calls.
 */
#include "tavrolinde_mobile/src/sync/push_request.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"

namespace tavro {

Json pushedRecordOf(const OutboxRecord &row) {
  Json record = Json::object();
  record["local_id"] = utf8FromQString(row.localId);
  record["kind"] = utf8FromQString(row.kind);
  std::optional<Json> payload = parseJson(row.payloadJson);
  // The parse result is tested before is_object(), so a failed parse is never dereferenced. Text
  // such as [1] or null does parse, but is replaced by {} all the same.
  record["payload"] = payload && payload->is_object() ? std::move(*payload) : Json::object();
  record["created_at_device"] = utf8FromQString(isoUtcTimestamp(row.createdAt));
  // With no user on the row the field is left out, not sent as empty text.
  if (!row.madeBy.isEmpty()) record["made_by_user_id"] = utf8FromQString(row.madeBy);
  return record;
}

HttpRequest buildPushRequest(const QString &workerUrl, const QList<OutboxRecord> &rows, const PushCredentials &credentials) {
  Json records = Json::array();
  for (const OutboxRecord &row : rows) records.push_back(pushedRecordOf(row));
  Json body = Json::object();
  body["device_id"] = utf8FromQString(credentials.deviceId);
  body["records"] = std::move(records);

  HttpRequest request;
  request.method = QByteArrayLiteral("POST");
  request.url = resolveApiUrl(workerUrl, QStringLiteral("/api/sync/push"));
  request.headers.add(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + credentials.token.toUtf8());
  request.headers.add(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
  request.headers.add(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
  if (credentials.deviceMode()) {
    request.headers.add(QByteArrayLiteral("X-Device-Fingerprint"), credentials.fingerprint.toUtf8());
  }
  request.body = dumpJsonBytes(body);
  request.resendable = false;
  return request;
}

}  // namespace tavro
