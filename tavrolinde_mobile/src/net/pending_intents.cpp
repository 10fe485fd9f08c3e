/*
 * Files each write's key under the SHA-256 digest of its content. A sender takes a key from
 * keyFor, judges the result with answered and hands that verdict to settle with the same bytes,
 * since other bytes would miss the stored entry.
 */
#include "tavrolinde_mobile/src/net/pending_intents.h"

#include <QCryptographicHash>

namespace tavro {

QByteArray PendingIntents::digestOf(const QByteArray &content) {
  return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

IntentKey PendingIntents::keyFor(const QByteArray &content) { return keyFor(content, IntentKey::fresh()); }

IntentKey PendingIntents::keyFor(const QByteArray &content, const IntentKey &fresh) {
  const QByteArray digest = digestOf(content);
  const auto kept = keys_.constFind(digest);
  if (kept != keys_.constEnd()) return *kept;
  keys_.insert(digest, fresh);
  return fresh;
}

void PendingIntents::settle(const QByteArray &content, bool answered) {
  if (answered) keys_.remove(digestOf(content));
}

bool PendingIntents::isPending(const QByteArray &content) const { return keys_.contains(digestOf(content)); }

QByteArray PendingIntents::contentOf(const ApiRequest &request) {
  QByteArray content = request.method;
  content += '\n';
  content += request.path.toUtf8();
  content += '\n';
  // An absent body and an empty one give the same content, hence the same key.
  if (request.body) content += *request.body;
  return content;
}

bool PendingIntents::answered(const HttpResult &result) { return result.isOk() && result.value().status < 500; }

bool PendingIntents::answered(const ApiResult &result) {
  if (result.isOk()) return true;
  const AuthApiError &error = result.error();
  if (error.isTimeout() || error.isNetwork()) return false;
  // A server error of 503 keeps the key for the next press; a 422 ends the intent.
  return !(error.isServer() && error.status() >= 500);
}

}  // namespace tavro
