/*
 * Loads the notification list page by page, shows read marks ahead of the server's answer, and
 * gets the bell's count by asking the server again instead of deriving it from the list. Each
 * controller coroutine checks mounted() after its request before it touches the state. An accepted
 * mark invalidates the count directly, while the minute timer, a resumed window and the closing
 * panel go through rereadUnreadNotifications(), which leaves a running read alone. A shared pulse
 * object carries the last count read's offline verdict to the timer.
 */
#include "tavrolinde_mobile/src/state/notifications.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/app_lifecycle.h"

#include <QTimer>

#include <algorithm>

namespace tavro {

NotificationsState NotificationsState::copyWith(Changes changes) const {
  NotificationsState next = *this;
  if (changes.items) next.items = std::move(*changes.items);
  if (changes.started) next.started = *changes.started;
  if (changes.hasMore) next.hasMore = *changes.hasMore;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.cursor) next.cursor = std::move(changes.cursor);
  if (changes.error) next.error = std::move(changes.error);
  // An absent cursor or error means "leave as it is", so emptying one needs a flag of its own; the
  // flags are applied last so that they win over a value given in the same call.
  if (changes.clearCursor) next.cursor.reset();
  if (changes.clearError) next.error.reset();
  return next;
}

bool NotificationsState::hasUnread() const {
  return std::any_of(items.cbegin(), items.cend(), [](const AppNotification &n) { return !n.read; });
}

bool NotificationsState::hasRead() const {
  return std::any_of(items.cbegin(), items.cend(), [](const AppNotification &n) { return n.read; });
}

std::shared_ptr<NotificationsClient> NotificationsController::client() { return ref_.read(notificationsClientProvider); }

QCoro::Task<void> NotificationsController::refresh() {
  // This check and the isLoading flag set below both come before the first co_await, so a second
  // call made during the request finds the flag and returns.
  if (state().isLoading) co_return;
  // The panel may close during the request and its provider drop the controller; `alive` is held
  // to the end of the coroutine so that mounted() can still be asked afterwards.
  const auto alive = keepAlive();
  setState(state().copyWith({.isLoading = true, .clearError = true}));
  const std::shared_ptr<NotificationsClient> api = client();
  if (!api) {
    // Without a client the list counts as loaded and empty; hasMore = false also makes later
    // loadMore() calls return at their first check.
    NotificationsState empty;
    empty.started = true;
    empty.hasMore = false;
    setState(std::move(empty));
    co_return;
  }
  const NotificationsResult<NotificationsPage> answer = co_await api->fetchPage();
  if (!mounted()) co_return;
  if (answer.isErr()) {
    // A failed load keeps the items already shown and leaves `started` as it was, so after a
    // failed first load loadMore() asks for the first page again.
    setState(state().copyWith({.isLoading = false, .error = answer.error()}));
    co_return;
  }
  const NotificationsPage &page = answer.value();
  // Built from a fresh state, not a copy, so both loading flags and the error return to their
  // defaults together with the new list.
  NotificationsState next;
  next.items = page.items;
  next.started = true;
  next.hasMore = page.hasMore;
  next.cursor = page.nextCursor;
  setState(std::move(next));
}

QCoro::Task<void> NotificationsController::loadMore() {
  if (state().isLoading || state().isLoadingMore || !state().hasMore) co_return;
  const auto alive = keepAlive();
  if (!state().started) {
    co_await refresh();
    co_return;
  }
  // refresh() takes over hasMore and the cursor as they come, so a page can promise more without
  // naming a cursor. There is then nothing to ask for, and the list is closed here.
  if (!state().cursor) {
    setState(state().copyWith({.hasMore = false}));
    co_return;
  }
  const QString cursor = *state().cursor;
  setState(state().copyWith({.isLoadingMore = true, .clearError = true}));
  const std::shared_ptr<NotificationsClient> api = client();
  if (!api) {
    setState(state().copyWith({.hasMore = false, .isLoadingMore = false}));
    co_return;
  }
  const NotificationsResult<NotificationsPage> answer = co_await api->fetchPage(cursor);
  if (!mounted()) co_return;
  if (answer.isErr()) {
    setState(state().copyWith({.isLoadingMore = false, .error = answer.error()}));
    co_return;
  }
  const NotificationsPage &page = answer.value();
  // Read from the state after the await, so marks made while the page was loading are kept.
  QList<AppNotification> items = state().items;
  items.append(page.items);
  // Going on needs both the server's word and a cursor: hasMore = true without a cursor is stored
  // as false. clearCursor then drops the used cursor, which an absent cursor alone would leave in
  // place.
  setState(state().copyWith({.items = std::move(items),
                             .hasMore = page.hasMore && page.nextCursor.has_value(),
                             .isLoadingMore = false,
                             .cursor = page.nextCursor,
                             .clearCursor = !page.nextCursor.has_value()}));
}

QCoro::Task<void> NotificationsController::markRead(QString id) {
  const QList<AppNotification> before = state().items;
  const auto found = std::find_if(before.cbegin(), before.cend(), [&](const AppNotification &n) { return n.id == id; });
  // An id that is not loaded, or is read already, sends no request and leaves the count alone.
  if (found == before.cend() || found->read) co_return;
  const auto alive = keepAlive();
  QList<AppNotification> shown = before;
  // `shown` has the same order as `before`, so the offset of `found` fits both. Writing to it
  // detaches it from `before`, which stays unchanged for the rollback.
  shown[found - before.cbegin()] = found->copyWith(true);
  setState(state().copyWith({.items = std::move(shown)}));
  // Stays false without a client too: the mark then remains in the list and the count is still
  // invalidated.
  bool refused = false;
  if (const std::shared_ptr<NotificationsClient> api = client()) {
    const NotificationsResult<void> answer = co_await api->markRead(id);
    refused = answer.isErr();
  }
  if (!mounted()) co_return;
  if (refused) {
    setState(state().copyWith({.items = before}));
  } else {
    ref_.invalidate(unreadNotificationsProvider);
  }
}

QCoro::Task<void> NotificationsController::markAllRead() {
  const auto alive = keepAlive();
  const QList<AppNotification> before = state().items;
  QList<AppNotification> shown;
  shown.reserve(before.size());
  for (const AppNotification &n : before) shown.append(n.read ? n : n.copyWith(true));
  setState(state().copyWith({.items = std::move(shown)}));
  bool refused = false;
  if (const std::shared_ptr<NotificationsClient> api = client()) {
    const NotificationsResult<qint64> answer = co_await api->markAllRead();
    refused = answer.isErr();
  }
  if (!mounted()) co_return;
  if (refused) {
    setState(state().copyWith({.items = before}));
  } else {
    ref_.invalidate(unreadNotificationsProvider);
  }
}

QCoro::Task<void> NotificationsController::clearRead() {
  const auto alive = keepAlive();
  // Unlike the marks, the list stays as shown until the server has answered, so a refusal needs no
  // rollback. Only read entries are dropped, so the unread count is not invalidated.
  const QList<AppNotification> before = state().items;
  bool refused = false;
  if (const std::shared_ptr<NotificationsClient> api = client()) {
    const NotificationsResult<qint64> answer = co_await api->clearRead();
    refused = answer.isErr();
  }
  if (!mounted() || refused) co_return;
  // The ones read when the call went out; one marked read meanwhile stays until the next clear.
  QList<AppNotification> unread;
  for (const AppNotification &n : before) {
    if (!n.read) unread.append(n);
  }
  setState(state().copyWith({.items = std::move(unread)}));
}

namespace notifications_detail {

// What the count's reads leave for the refresher: whether the last one could not reach the server.
struct UnreadCountPulse {
  bool offline = false;
};

// Kept beside the count because its value cannot tell the two cases apart: an unreachable server
// and an empty inbox both read 0.
const Provider<std::shared_ptr<UnreadCountPulse>> unreadCountPulseProvider{
    QStringLiteral("unreadCountPulseProvider"), [](Ref &) { return std::make_shared<UnreadCountPulse>(); }};

}  // namespace notifications_detail

const StateNotifierProvider<NotificationsController> notificationsControllerProvider{
    QStringLiteral("notificationsControllerProvider"),
    [](Ref &ref) {
      // The panel may have shown new ones unread, or marked some read: the bell reads its count again once
      // the panel has gone (not inside the disposal).
      const ProviderContainerHandle handle = ref.container().handle();
      ref.onDispose([handle] {
        // The timer gets the handle, not a reference: the container may be gone when it fires, and
        // get() then gives null.
        QTimer::singleShot(0, [handle] {
          if (ProviderContainer *container = handle.get()) rereadUnreadNotifications(*container);
        });
      });
      return std::make_shared<NotificationsController>(ref);
    },
    Lifetime::autoDispose};

const FutureProvider<UnreadCount> unreadNotificationsProvider{
    QStringLiteral("unreadNotificationsProvider"),
    [](Ref ref) -> QCoro::Task<UnreadCount> {
      const std::shared_ptr<NotificationsClient> client = ref.watch(notificationsClientProvider);
      if (!client) co_return UnreadCount{};
      // Taken before the co_await, so `ref` is not needed once the request is out.
      const std::shared_ptr<notifications_detail::UnreadCountPulse> pulse = ref.read(notifications_detail::unreadCountPulseProvider);
      const NotificationsResult<UnreadCount> answer = co_await client->fetchUnreadCount();
      // An error from a server that was reached leaves this false, so the minute timer goes on
      // asking; a successful read also sets it back to false.
      pulse->offline = answer.isErr() && answer.error().unreachable;
      co_return answer.isOk() ? answer.value() : UnreadCount{};
    },
    Lifetime::autoDispose};

void rereadUnreadNotifications(ProviderContainer &container) {
  // Asked before read(), which would otherwise build the provider and send a request for a count
  // nobody shows.
  if (!container.exists(unreadNotificationsProvider)) return;  // no bell shows the count
  if (container.read(unreadNotificationsProvider).isLoading()) return;  // the read under way answers as new
  container.invalidate(unreadNotificationsProvider);
}

bool unreadCountOffline(ProviderContainer &container) {
  return container.read(notifications_detail::unreadCountPulseProvider)->offline;
}

UnreadCountRefresher::UnreadCountRefresher(ProviderContainer &container, TimerFactory &timers) : container_(container) {
  // The callback captures `this`; the refresher owns the timer, so the timer does not outlive it.
  minute_ = timers.createTimer(TimerKind::Repeating, [this] { onMinute(); });
  minute_->start(std::chrono::duration_cast<std::chrono::milliseconds>(kInterval));
}

UnreadCountRefresher::~UnreadCountRefresher() = default;

void UnreadCountRefresher::onMinute() {
  // Offline the minute asks nothing; the front, the live channel coming back or the panel read it again.
  if (unreadCountOffline(container_)) return;
  rereadUnreadNotifications(container_);
}

const Provider<std::shared_ptr<UnreadCountRefresher>> unreadCountRefresherProvider{
    QStringLiteral("unreadCountRefresherProvider"),
    [](Ref &ref) {
      TimerFactory *timers = ref.watch(timerFactoryProvider);
      ProviderContainer *container = &ref.container();
      // The window back at the front: what came meanwhile shows on the bell.
      ref.listen(appLifecycleProvider, [container](const auto &, const AppLifecycleState &state) {
        // The offline verdict is not consulted here, so coming back to the front is one way out of
        // the silence onMinute() keeps while offline.
        if (state == AppLifecycleState::resumed) rereadUnreadNotifications(*container);
      });
      return std::make_shared<UnreadCountRefresher>(*container, *timers);
    },
    Lifetime::autoDispose};

}  // namespace tavro
