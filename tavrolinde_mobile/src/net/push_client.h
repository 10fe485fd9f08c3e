// Removing this device's push-notification registration from the signed-in workspace.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

enum class PushClientErrorKind { unauthorized, request };

struct PushClientError {
  PushClientErrorKind kind = PushClientErrorKind::request;
  QString message;

  // "PushUnauthorizedError" or "PushRequestError".
  QString typeName() const;
  bool operator==(const PushClientError &) const = default;
};

class PushClient {
 public:
  explicit PushClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // DELETE "/api/notifications/push/register" with "token". The number of registrations removed: "removed"
  // as a number cut to an integer or a text of digits, else 0.
  QCoro::Task<Result<qint64, PushClientError>> unregister(QString pushToken) const;

 private:
  std::shared_ptr<ApiClient> api_;
};

// The active workspace's client, or none without an API client.
extern const Provider<std::shared_ptr<PushClient>> pushClientProvider;

}  // namespace tavro
