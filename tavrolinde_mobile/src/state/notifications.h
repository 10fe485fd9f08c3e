// The notification centre's state: the list behind the notification panel, paged with the server's cursor,
// its read state, and the unread count behind the bell. Marking read shows at once and is taken back when
// the server refuses; nothing is stored on the device.
#pragma once

#include "tavrolinde_mobile/src/net/notifications_client.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct NotificationsState {
  QList<AppNotification> items;  // in the order the server sent them
  bool started = false;          // a first load has finished (or there was no workspace)
  bool hasMore = true;
  bool isLoading = false;      // a first-page load runs
  bool isLoadingMore = false;  // a next-page load runs
  std::optional<QString> cursor;
  std::optional<NotificationsError> error;

  // Each given field replaces its own; `clearCursor` and `clearError` empty theirs whatever is given.
  struct Changes {
    std::optional<QList<AppNotification>> items = std::nullopt;
    std::optional<bool> started = std::nullopt;
    std::optional<bool> hasMore = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<bool> isLoadingMore = std::nullopt;
    std::optional<QString> cursor = std::nullopt;
    std::optional<NotificationsError> error = std::nullopt;
    bool clearCursor = false;
    bool clearError = false;
  };
  NotificationsState copyWith(Changes changes) const;

  bool hasUnread() const;
  bool hasRead() const;
  bool operator==(const NotificationsState &) const = default;
};

class NotificationsController : public StateNotifier<NotificationsState> {
 public:
  explicit NotificationsController(Ref ref) : StateNotifier(NotificationsState{}), ref_(std::move(ref)) {}

  // The first page, replacing the list; nothing while a first-page load runs.
  QCoro::Task<void> refresh();
  // The page after the cursor, appended; the first page when nothing has loaded yet. Nothing while a load
  // runs or when no more pages exist.
  QCoro::Task<void> loadMore();
  // Shows the loaded, unread notification `id` as read and tells the server; taken back on a refusal.
  QCoro::Task<void> markRead(QString id);
  // Shows every loaded notification as read and tells the server; taken back on a refusal.
  QCoro::Task<void> markAllRead();
  // Removes the read notifications on the server, then from the list.
  QCoro::Task<void> clearRead();

 private:
  std::shared_ptr<NotificationsClient> client();

  Ref ref_;
};

// Keeps the bell's count current on the desktop, which has no push: the count is read again on the minute
// while the bell shows (not while the device is offline: the last read could not reach the server), when the
// window comes back to the front, when the live channel says something changed (rereadUnreadNotifications)
// and after the panel closes. However these fall together, one read goes out at a time.
class UnreadCountRefresher {
 public:
  static constexpr std::chrono::seconds kInterval{60};

  UnreadCountRefresher(ProviderContainer &container, TimerFactory &timers);
  ~UnreadCountRefresher();
  UnreadCountRefresher(const UnreadCountRefresher &) = delete;
  UnreadCountRefresher &operator=(const UnreadCountRefresher &) = delete;

 private:
  void onMinute();

  ProviderContainer &container_;
  std::unique_ptr<Timer> minute_;
};

// While the bell watches it, the refresher of the count on the container's timers.
extern const Provider<std::shared_ptr<UnreadCountRefresher>> unreadCountRefresherProvider;

// Reads the bell's count again, unless a read is under way (its answer is as new) or nothing shows the count.
void rereadUnreadNotifications(ProviderContainer &container);

// Whether the last read of the count could not reach the server; a later read that does clears it.
bool unreadCountOffline(ProviderContainer &container);

// One controller while the panel watches it; each opening starts from the empty state; when it goes (the
// panel closed) the count is read again.
extern const StateNotifierProvider<NotificationsController> notificationsControllerProvider;
// The bell's count while watched: 0, not capped, without a client or when the request fails (it never fails).
extern const FutureProvider<UnreadCount> unreadNotificationsProvider;

}  // namespace tavro
