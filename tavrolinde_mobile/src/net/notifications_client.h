// The signed-in user's notification centre on the server ("/api/notifications"): pages with a cursor, the
// unread count for the bell, marking read and deleting the read ones. The server makes the notifications;
// this client never creates them, keeps no state and has no sample data.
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

namespace tavro {

struct UnreadCount {
  int count = 0;
  bool capped = false;  // the server stopped counting: the count is a floor

  bool operator==(const UnreadCount &) const = default;
};

enum class NotificationSeverity { info, warning, critical };
// "NotificationSeverity.info".
QString toString(NotificationSeverity severity);

struct AppNotification {
  QString id;
  QString kind;  // a dotted event key
  NotificationSeverity severity = NotificationSeverity::info;
  qint64 createdAt = 0;  // whole seconds; a text of digits is read, any other text is 0
  bool read = false;
  std::optional<QString> branchId;
  Json payload = Json::object();  // the kind's details; {} when not an object

  // A copy with the read flag set, to show a notification as read at once.
  AppNotification copyWith(bool isRead) const;
  // None without an "id" or a "kind".
  static std::optional<AppNotification> fromJson(const Json &object);
  bool operator==(const AppNotification &) const = default;
};

struct NotificationsPage {
  QList<AppNotification> items;
  bool hasMore = false;
  std::optional<QString> nextCursor;  // none on the last page

  bool operator==(const NotificationsPage &) const = default;
};

enum class NotificationsErrorKind { unauthorized, request };

struct NotificationsError {
  NotificationsErrorKind kind = NotificationsErrorKind::request;
  QString message;
  // The server could not be reached (no network, a time-out): the device is offline for now.
  bool unreachable = false;

  // "NotificationsUnauthorizedError", "NotificationsRequestError".
  QString typeName() const;
  bool operator==(const NotificationsError &) const = default;
};

template <class T>
using NotificationsResult = Result<T, NotificationsError>;

class NotificationsClient {
 public:
  explicit NotificationsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/notifications" with "limit" 20 and "cursor" when not empty.
  QCoro::Task<NotificationsResult<NotificationsPage>> fetchPage(std::optional<QString> cursor = std::nullopt);
  // GET "/api/notifications/unread-count".
  QCoro::Task<NotificationsResult<UnreadCount>> fetchUnreadCount();
  // POST "/api/notifications/<id>/read" without a body.
  QCoro::Task<NotificationsResult<void>> markRead(QString id);
  // POST "/api/notifications/read-all": how many were marked.
  QCoro::Task<NotificationsResult<qint64>> markAllRead();
  // DELETE "/api/notifications/cleanup?mode=read": how many were removed.
  QCoro::Task<NotificationsResult<qint64>> clearRead();

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<NotificationsClient>> notificationsClientProvider;

}  // namespace tavro
