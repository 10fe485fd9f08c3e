// How the workspace's operational alerts reach the owner through the Telegram messenger
// ("/api/notifications/telegram"): the link status, the channel of each alert kind, the delivery mode,
// quiet hours, a test message, unlinking and the one-time link that connects a chat. The four changes go
// over the raw exchange, read their own answers and are never retried.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct AlertPref {
  QString kind;
  QString defaultChannel = QStringLiteral("off");
  std::optional<QString> channel{};  // none when the server gives none

  AlertPref withChannel(std::optional<QString> next) const;
  // None without a kind (or an empty one).
  static std::optional<AlertPref> fromJson(const Json &object);
  bool operator==(const AlertPref &) const = default;
};

struct TelegramAlertsStatus {
  bool configured = false;  // Telegram alerts are enabled on the server
  bool connected = false;   // a chat is linked
  std::optional<QString> telegramUsername;
  std::optional<QString> mode;
  std::optional<qint64> connectedAt;
  QList<AlertPref> alerts;
  std::optional<qint64> quietStartMin;  // minutes after midnight
  std::optional<qint64> quietEndMin;

  static TelegramAlertsStatus fromJson(const Json &object);
  bool operator==(const TelegramAlertsStatus &) const = default;
};

struct AlertTestResult {
  bool sent = false;
  QString text;
  bool operator==(const AlertTestResult &) const = default;
};

// The link that opens the messenger's bot with a one-time connection code, as the server built it.
struct TelegramConnectToken {
  QString deepLink;
  bool operator==(const TelegramConnectToken &) const = default;
};

enum class AlertPrefsErrorKind { unauthorized, request };

struct AlertPrefsError {
  AlertPrefsErrorKind kind = AlertPrefsErrorKind::request;
  QString message;

  // "AlertPrefsUnauthorizedError", "AlertPrefsRequestError".
  QString typeName() const;
  bool operator==(const AlertPrefsError &) const = default;
};

class AlertPrefsFailure : public std::runtime_error {
 public:
  explicit AlertPrefsFailure(AlertPrefsError error)
      : std::runtime_error(error.message.toStdString()), error_(std::move(error)) {}
  const AlertPrefsError &error() const { return error_; }

 private:
  AlertPrefsError error_;
};

template <class T>
using AlertPrefsResult = Result<T, AlertPrefsError>;

class AlertPrefsClient {
 public:
  explicit AlertPrefsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<AlertPrefsResult<TelegramAlertsStatus>> fetchStatus();
  // PATCH ".../prefs" {"kind", "channel"}.
  QCoro::Task<AlertPrefsResult<void>> updatePref(QString kind, QString channel);
  // PATCH "/api/notifications/telegram" {"mode"}.
  QCoro::Task<AlertPrefsResult<void>> updateMode(QString mode);
  // PATCH ".../settings" {"quiet_start_min", "quiet_end_min"}, none as null.
  QCoro::Task<AlertPrefsResult<void>> updateQuietHours(std::optional<int> startMin, std::optional<int> endMin);
  // POST ".../test" {"kind"}.
  QCoro::Task<AlertPrefsResult<AlertTestResult>> sendTest(QString kind);
  // DELETE "/api/notifications/telegram".
  QCoro::Task<AlertPrefsResult<void>> disconnect();
  // POST ".../connect-token" without a body; fails unless the answer holds a "deep_link".
  QCoro::Task<AlertPrefsResult<TelegramConnectToken>> createConnectToken();

 private:
  QCoro::Task<AlertPrefsResult<void>> change(const char *method, QString path, std::optional<Json> body);

  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<AlertPrefsClient>> alertPrefsClientProvider;
// The current settings, kept while the container lives; fails with an AlertPrefsFailure ("No active
// workspace" without a client). Invalidate it to load again.
extern const FutureProvider<TelegramAlertsStatus> telegramAlertsStatusProvider;

}  // namespace tavro
