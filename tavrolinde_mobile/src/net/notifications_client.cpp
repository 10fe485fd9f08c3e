/*
 * Turns the notification calls into requests on the shared ApiClient and the answers into values.
 * The five coroutines each await a single call, map its failure through errorFrom and read what
 * they need from the answer, where a missing or odd field becomes a default instead of an error.
 * The three that change something send a fresh IntentKey with retry switched off. Nothing is kept
 * between calls, so a caller pages by handing the nextCursor of one page to the next fetchPage.
 */
#include "tavrolinde_mobile/src/net/notifications_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <algorithm>
#include <climits>

namespace tavro {

namespace {
// True for true, the number 1 and the texts "1" and "true", as the alert answers read flags.
bool notificationFlag(const Json &object, const char *key) { return alertFlag(findField(object, key)); }
}  // namespace

namespace notifications_client_detail {

// Only the unauthorized kind is kept apart. A time-out and a server refusal both become the
// request kind, and the unreachable flag is what tells them apart: true for the time-out, false
// for the refusal.
NotificationsError errorFrom(const AuthApiError &error) {
  return NotificationsError{error.isUnauthorized() ? NotificationsErrorKind::unauthorized : NotificationsErrorKind::request,
                            error.message(), error.isNetwork() || error.isTimeout()};
}

}  // namespace notifications_client_detail

namespace notcd = notifications_client_detail;

// The switch has no default, and critical shares the final return, so the function has an answer
// on each path.
QString toString(NotificationSeverity severity) {
  switch (severity) {
    case NotificationSeverity::info: return QStringLiteral("NotificationSeverity.info");
    case NotificationSeverity::warning: return QStringLiteral("NotificationSeverity.warning");
    case NotificationSeverity::critical: break;
  }
  return QStringLiteral("NotificationSeverity.critical");
}

// Changes the local copy only; the original stays as it was and the server learns of it through
// markRead.
AppNotification AppNotification::copyWith(bool isRead) const {
  AppNotification copy = *this;
  copy.read = isRead;
  return copy;
}

std::optional<AppNotification> AppNotification::fromJson(const Json &object) {
  std::optional<QString> id = readString(object, "id");
  std::optional<QString> kind = readString(object, "kind");
  // The test is for presence, not content. These two are the only fields that can reject a
  // notification; the ones below fall back to defaults.
  if (!id || !kind) return std::nullopt;
  AppNotification notification;
  notification.id = std::move(*id);
  notification.kind = std::move(*kind);
  const std::optional<QString> severity = readString(object, "severity");
  // The comparison is exact, and an empty optional equals neither text, so a missing severity, an
  // unknown one and "Critical" with a capital all become info.
  notification.severity = severity == QLatin1String("warning")    ? NotificationSeverity::warning
                          : severity == QLatin1String("critical") ? NotificationSeverity::critical
                                                                  : NotificationSeverity::info;
  notification.createdAt = toEpochOrZero(object, "created_at");
  notification.read = notificationFlag(object, "read");
  notification.branchId = readString(object, "branch_id");
  // A payload of another type leaves the default empty object in place, so readers can look up
  // keys without testing the type first.
  if (const Json *payload = findField(object, "payload"); payload && payload->is_object()) notification.payload = *payload;
  return notification;
}

QString NotificationsError::typeName() const {
  return kind == NotificationsErrorKind::unauthorized ? QStringLiteral("NotificationsUnauthorizedError")
                                                      : QStringLiteral("NotificationsRequestError");
}

QCoro::Task<NotificationsResult<NotificationsPage>> NotificationsClient::fetchPage(std::optional<QString> cursor) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("20")}};
  // An empty cursor counts as none, so passing one asks for the first page.
  if (cursor && !cursor->isEmpty()) options.query.append({QStringLiteral("cursor"), *cursor});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/notifications"), std::move(options));
  if (answer.isErr()) co_return Err(notcd::errorFrom(answer.error()));
  const Json &data = answer.value();
  NotificationsPage page;
  // An answer without an "items" list is still a success and gives an empty page.
  if (const Json *items = asArray(data, "items")) {
    for (const Json &item : *items) {
      if (!item.is_object()) continue;
      // An unreadable item is dropped without failing the page: 20 items of which one has no "id"
      // give 19. The size of the list therefore does not tell whether more follow.
      if (std::optional<AppNotification> notification = AppNotification::fromJson(item)) page.items.append(std::move(*notification));
    }
  }
  // The flag and the cursor are read independently. Continuing needs a cursor, since fetchPage
  // without one starts again at the first page.
  page.hasMore = notificationFlag(data, "has_more");
  if (const std::optional<QString> next = readString(data, "next_cursor"); next && !next->isEmpty()) page.nextCursor = next;
  co_return Ok(std::move(page));
}

QCoro::Task<NotificationsResult<UnreadCount>> NotificationsClient::fetchUnreadCount() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/notifications/unread-count"));
  if (answer.isErr()) co_return Err(notcd::errorFrom(answer.error()));
  const qint64 count = toEpochOrZero(answer.value(), "count");
  // The clamp comes before the narrowing to int, so a count of 3000000000 shows as 2147483647 and
  // does not wrap to a negative number.
  co_return Ok(UnreadCount{int(std::clamp<qint64>(count, INT_MIN, INT_MAX)), notificationFlag(answer.value(), "capped")});
}

QCoro::Task<NotificationsResult<void>> NotificationsClient::markRead(QString id) {
  // The id becomes part of the path, so it is checked first; a rejected id returns here and no
  // request is sent.
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("notification id"));
  if (segment.isErr()) co_return Err(notcd::errorFrom(segment.error()));
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/notifications/") + segment.value() + QStringLiteral("/read"),
                                                      std::nullopt, IntentKey::fresh(), sentOnce);
  if (answer.isErr()) co_return Err(notcd::errorFrom(answer.error()));
  co_return Ok();
}

QCoro::Task<NotificationsResult<qint64>> NotificationsClient::markAllRead() {
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/notifications/read-all"),
                                                      std::nullopt, IntentKey::fresh(), sentOnce);
  if (answer.isErr()) co_return Err(notcd::errorFrom(answer.error()));
  // A missing or unreadable "marked" also reads as 0, so 0 with a success does not prove that
  // nothing was marked.
  co_return Ok(toEpochOrZero(answer.value(), "marked"));
}

QCoro::Task<NotificationsResult<qint64>> NotificationsClient::clearRead() {
  // The mode belongs to the path as written, query and all.
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->deleteBooking(QStringLiteral("/api/notifications/cleanup?mode=read"),
                                                        std::nullopt, IntentKey::fresh(), sentOnce);
  if (answer.isErr()) co_return Err(notcd::errorFrom(answer.error()));
  co_return Ok(toEpochOrZero(answer.value(), "removed"));
}

const Provider<std::shared_ptr<NotificationsClient>> notificationsClientProvider{
    QStringLiteral("notificationsClientProvider"), [](Ref &ref) -> std::shared_ptr<NotificationsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an ApiClient the provider yields a null pointer, which its users must test before
      // calling.
      if (!api) return nullptr;
      return std::make_shared<NotificationsClient>(std::move(api));
    }};

}  // namespace tavro
