/*
 * Loads the activity log page by page, names the actors and keeps the people met for the filter's
 * picker. A refresh replaces the list and loadMore appends to it; both go through fetch, which
 * completes the names before a page reaches the state. Each refresh raises a generation number,
 * and a load whose number is outdated when its answer arrives leaves the state alone. A change of
 * the filter provider starts a refresh by itself.
 */
#include "tavrolinde_mobile/src/state/activity_log.h"

#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <algorithm>
#include <memory>

namespace tavro {

// An unset field in `changes` means "keep", so it cannot also mean "none"; the clear flags do
// that. With severity set and an empty Changes the severity stays; with clearSeverity it goes,
// even if a new one is given too.
ActivityLogFilter ActivityLogFilter::copyWith(const Changes &changes) const {
  ActivityLogFilter next = *this;
  if (changes.clearSeverity) {
    next.severity.reset();
  } else if (changes.severity) {
    next.severity = changes.severity;
  }
  if (changes.clearActionType) {
    next.actionType.reset();
  } else if (changes.actionType) {
    next.actionType = changes.actionType;
  }
  if (changes.clearUserId) {
    next.userId.reset();
  } else if (changes.userId) {
    next.userId = changes.userId;
  }
  if (changes.clearSince) {
    next.since.reset();
  } else if (changes.since) {
    next.since = changes.since;
  }
  if (changes.clearUntil) {
    next.until.reset();
  } else if (changes.until) {
    next.until = changes.until;
  }
  return next;
}

AuditLogQuery ActivityLogFilter::query(const QString &cursor) const {
  AuditLogQuery query;
  query.kind = actionType.value_or(QString());
  query.cursor = cursor;
  query.severity = severity;
  query.since = since;
  query.until = until;
  query.actorUserId = userId.value_or(QString());
  return query;
}

ActivityLogState ActivityLogState::copyWith(const Changes &changes) const {
  ActivityLogState next = *this;
  if (changes.entries) next.entries = *changes.entries;
  if (changes.clearNextCursor) {
    next.nextCursor.reset();
  } else if (changes.nextCursor) {
    next.nextCursor = changes.nextCursor;
  }
  if (changes.hasMore) next.hasMore = *changes.hasMore;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.isMock) next.isMock = *changes.isMock;
  // A text given alone has no failure behind it.
  if (changes.clearError || changes.error) next.failure.reset();
  if (changes.clearError) {
    next.error.reset();
  } else if (changes.error) {
    next.error = changes.error;
  }
  return next;
}

QCoro::Task<Result<AuditLogPage, AuditLogError>> ActivityLogController::fetch(ActivityLogFilter filter, QString cursor) {
  const std::shared_ptr<AuditLogClient> client = ref_.read(auditLogClientProvider);
  // Signed out the screen shows what the log looks like; a first page only, never more.
  if (!client) co_return Ok(mockAuditLogPage(filter.query(cursor)));
  const Result<AuditLogPage, AuditLogError> page = co_await client->fetchAuditLog(filter.query(cursor));
  if (page.isErr()) co_return Err(page.error());
  // The result is const, so the page is copied before nameActors fills in names in place.
  AuditLogPage named = page.value();
  co_await nameActors(named.entries);
  co_return Ok(std::move(named));
}

// Goes from the cheapest source to the dearest: the signed-in user, the staff names already read,
// then one request for the staff. Each pass fills only entries that are still nameless, so a name
// the server sent is never replaced.
QCoro::Task<void> ActivityLogController::nameActors(QList<AuditLogEntry> &entries) {
  // Nameless means an actor id is present but the name is missing or blank; system entries are
  // left out, as no staff member stands behind them.
  const auto nameless = [](const AuditLogEntry &entry) {
    return entry.actorUserId && !entry.actorUserId->isEmpty() && (!entry.actorName || entry.actorName->trimmed().isEmpty()) &&
           entry.actorRole.value_or(QString()) != QLatin1String("system");
  };
  const auto fill = [&](const QHash<QString, QString> &names) {
    for (AuditLogEntry &entry : entries) {
      if (nameless(entry) && names.contains(*entry.actorUserId)) entry.actorName = names.value(*entry.actorUserId);
    }
  };
  QHash<QString, QString> known;
  if (const std::optional<AuthUser> me = ref_.read(currentUserProvider); me && !me->id.isEmpty()) {
    known.insert(me->id, me->displayName());
  }
  fill(known);
  if (staffNames_) fill(*staffNames_);
  // Once the staff has been read it is not asked for again, even if some ids remain unknown.
  if (staffNames_ || std::none_of(entries.begin(), entries.end(), nameless)) co_return;
  const std::shared_ptr<UsersClient> users = ref_.read(usersClientProvider);
  if (!users) co_return;
  const auto alive = keepAlive();
  const Result<UsersPage, UsersError> staff = co_await users->listUsers(200);
  // Without the right to read the staff, or offline, the entries keep what they had; the list is asked again
  // with the next page.
  if (staff.isErr()) co_return;
  QHash<QString, QString> names;
  for (const User &user : staff.value().users) names.insert(user.id, user.displayName());
  // Kept only after a success, which is what lets a failed read be tried again.
  staffNames_ = names;
  fill(names);
}

QList<ActivityPerson> ActivityLogController::meetPeople(const QList<AuditLogEntry> &entries) {
  const std::shared_ptr<AuditLogClient> client = ref_.read(auditLogClientProvider);
  // Clients are compared by identity. The weak pointer does not keep an old client alive, and once
  // that client is gone lock() gives null, which differs from any new client, so the people start
  // over.
  if (peopleOf_.lock() != client) {
    people_.clear();
    peopleOf_ = client;
  }
  for (const AuditLogEntry &entry : entries) {
    if (!entry.actorUserId || entry.actorUserId->isEmpty() || entry.actorRole.value_or(QString()) == QLatin1String("system")) continue;
    const QString name = entry.actorName ? entry.actorName->trimmed() : QString();
    // A later page's name for the same id replaces the earlier one.
    if (!name.isEmpty()) people_.insert(*entry.actorUserId, name);
  }
  QList<ActivityPerson> people;
  people.reserve(people_.size());
  for (auto it = people_.cbegin(); it != people_.cend(); ++it) people.append(ActivityPerson{it.key(), it.value()});
  // The hash has no fixed order, so equal names are ordered by id: two people named "Anna" with
  // ids "u2" and "u5" always come out as u2, u5.
  std::sort(people.begin(), people.end(), [](const ActivityPerson &a, const ActivityPerson &b) {
    const int byName = QString::localeAwareCompare(a.name, b.name);
    return byName != 0 ? byName < 0 : a.id < b.id;
  });
  return people;
}

QCoro::Task<void> ActivityLogController::refresh() {
  const auto alive = keepAlive();
  const ActivityLogFilter filter = ref_.read(activityLogFilterProvider);
  // Only a load of the same filter makes this call needless. If the filter goes from A to B and
  // back to A during the loads, loadingFilter_ holds B, so A is requested again and the first two
  // answers are dropped.
  if (state().isLoading && loadingFilter_ == filter) co_return;
  const quint64 generation = ++generation_;
  loadingFilter_ = filter;
  ActivityLogState loading = state();
  loading.isLoading = true;
  loading.isLoadingMore = false;  // a further page still running belongs to the list this load replaces
  loading.error.reset();
  loading.failure.reset();
  setState(std::move(loading));
  const Result<AuditLogPage, AuditLogError> outcome = co_await fetch(filter, QString());
  // An outdated load returns before resetting loadingFilter_, which by now describes the newer
  // load.
  if (!mounted() || generation != generation_) co_return;
  loadingFilter_.reset();
  if (outcome.isErr()) {
    // Starting from the current state keeps the entries, cursor and people of the last success on
    // screen.
    ActivityLogState failed = state();
    failed.isLoading = false;
    failed.error = outcome.error().message;
    failed.failure = outcome.error().cause;
    setState(std::move(failed));
    co_return;
  }
  const AuditLogPage &page = outcome.value();
  // Starts from a default state, so the old entries, cursor, error and loading flags all go at
  // once.
  ActivityLogState loaded;
  loaded.entries = page.entries;
  loaded.hasLoaded = true;
  loaded.nextCursor = page.nextCursor;
  loaded.hasMore = page.hasMore;
  loaded.isMock = page.isMock;
  loaded.people = meetPeople(page.entries);
  setState(std::move(loaded));
}

QCoro::Task<void> ActivityLogController::loadMore() {
  const auto alive = keepAlive();
  ActivityLogState next = state();
  if (next.isLoading || next.isLoadingMore || !next.hasMore) co_return;
  if (!next.hasLoaded) {
    co_await refresh();
    co_return;
  }
  // Without a cursor there is no next page to ask for: an empty one requests the first page, whose
  // entries would be appended a second time. hasMore is turned off instead.
  if (!next.nextCursor || next.nextCursor->isEmpty()) {
    next.hasMore = false;
    setState(std::move(next));
    co_return;
  }
  // Remembered but not raised: a further page supersedes nothing, while a refresh started during
  // the wait makes this number outdated.
  const quint64 generation = generation_;
  const ActivityLogFilter filter = ref_.read(activityLogFilterProvider);
  // Copied out before `next` is moved into the state below.
  const QString cursor = *next.nextCursor;
  next.isLoadingMore = true;
  next.error.reset();
  next.failure.reset();
  setState(std::move(next));
  const Result<AuditLogPage, AuditLogError> outcome = co_await fetch(filter, cursor);
  // A refresh began meanwhile: this page continues a list that is no longer shown.
  if (!mounted() || generation != generation_) co_return;
  ActivityLogState grown = state();
  grown.isLoadingMore = false;
  // On failure nextCursor and hasMore stay as they were, so the next call repeats the same page.
  if (outcome.isErr()) {
    grown.error = outcome.error().message;
    grown.failure = outcome.error().cause;
    setState(std::move(grown));
    co_return;
  }
  const AuditLogPage &page = outcome.value();
  grown.entries.append(page.entries);
  grown.nextCursor = page.nextCursor;
  grown.hasMore = page.hasMore;
  grown.isMock = page.isMock;
  grown.people = meetPeople(page.entries);
  setState(std::move(grown));
}

const StateProvider<ActivityLogFilter> activityLogFilterProvider{QStringLiteral("activityLogFilterProvider"),
                                                                 [](Ref &) { return ActivityLogFilter{}; }};

const StateNotifierProvider<ActivityLogController> activityLogControllerProvider{
    QStringLiteral("activityLogControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<ActivityLogController>(ref);
      const std::weak_ptr<ActivityLogController> weak = controller;
      // Listening, unlike watching, does not rebuild the controller when the filter changes, so
      // its entries, staff names and people survive. The callback holds it weakly and so does not
      // prolong its life.
      ref.listen(activityLogFilterProvider,
                 [weak](const std::optional<ActivityLogFilter> &previous, const ActivityLogFilter &next) {
                   // Equality leaves out `limit`, so a change of that alone loads nothing.
                   if (previous && *previous == next) return;
                   if (const auto live = weak.lock(); live && live->mounted()) {
                     fireAndForget(live->refresh(), QStringLiteral("activity_log.filter"));
                   }
                 });
      return controller;
    }};

}  // namespace tavro
