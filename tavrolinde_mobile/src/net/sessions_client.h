// The signed-in operator's sessions: where they are signed in, ending one, ending all but this one.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct OperatorSession {
  qint64 iat = 0;  // issue time in seconds; identifies the session
  std::optional<QString> ip;
  std::optional<QString> userAgent;
  std::optional<QDateTime> createdAt;  // "created_at", else the issue time
  std::optional<QDateTime> refreshedAt;
  bool current = false;

  // Throws WireFieldTypeError for a field of the wrong kind.
  static OperatorSession fromJson(const Json &object);
  bool operator==(const OperatorSession &) const = default;
};

struct SessionRevokeOutcome {
  bool current = false;  // the revoked session was this one
  bool operator==(const SessionRevokeOutcome &) const = default;
};

enum class SessionsErrorKind { validation, server, unauthorized, network };

struct SessionsError {
  SessionsErrorKind kind = SessionsErrorKind::network;
  QString message;
  QString code;  // validation errors

  QString typeName() const;
  bool operator==(const SessionsError &) const = default;
};

template <class T>
using SessionsResult = Result<T, SessionsError>;

class SessionsClient {
 public:
  explicit SessionsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SessionsResult<QList<OperatorSession>>> listSessions();
  QCoro::Task<SessionsResult<SessionRevokeOutcome>> revokeSession(qint64 iat);
  // How many sessions were ended.
  QCoro::Task<SessionsResult<qint64>> revokeOtherSessions();

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<SessionsClient>> sessionsClientProvider;

}  // namespace tavro
