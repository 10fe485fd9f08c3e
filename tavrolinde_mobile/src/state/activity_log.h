// The activity log screen's state: its filter and the entries loaded page by page with the server's cursor.
//
// Signed out, the built-in sample entries that pass the filter, flagged as mock. Signed in, a failed load is
// the state's error and the entries already shown stay; the samples never stand in for the shop's log.
// A change of the filter supersedes a load still running, and a further page that arrives after a refresh
// began is dropped: one filter's entries never show under another's.
#pragma once

#include "tavrolinde_mobile/src/net/audit_log_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct ActivityLogFilter {
  std::optional<AuditSeverity> severity;
  std::optional<QString> actionType;  // a prefix of action keys ("sale"); none or empty: all
  std::optional<QString> userId;      // none or empty: everyone
  std::optional<qint64> since;        // whole seconds since the epoch, both bounds included
  std::optional<qint64> until;
  int limit = 50;  // the page size; never compared

  struct Changes {
    std::optional<AuditSeverity> severity{};
    std::optional<QString> actionType{};
    std::optional<QString> userId{};
    std::optional<qint64> since{};
    std::optional<qint64> until{};
    // Each wins over a value given beside it.
    bool clearSeverity = false;
    bool clearActionType = false;
    bool clearUserId = false;
    bool clearSince = false;
    bool clearUntil = false;
  };
  ActivityLogFilter copyWith(const Changes &changes) const;

  // The client's query for a page after `cursor` (empty: the first page).
  AuditLogQuery query(const QString &cursor = QString()) const;

  bool operator==(const ActivityLogFilter &other) const {
    return severity == other.severity && actionType == other.actionType && userId == other.userId && since == other.since &&
           until == other.until;
  }
};

// A person the log names: whom the filter's picker offers by name.
struct ActivityPerson {
  QString id;
  QString name;
  bool operator==(const ActivityPerson &) const = default;
};

struct ActivityLogState {
  QList<AuditLogEntry> entries;  // in page order
  bool hasLoaded = false;        // a first page has arrived since the controller was made
  std::optional<QString> nextCursor;
  bool hasMore = true;
  bool isLoading = false;      // a first page is loading
  bool isLoadingMore = false;  // a further page is loading
  bool isMock = false;         // the sample entries
  std::optional<QString> error;  // the last failed load's message
  std::optional<AuthApiError> failure;  // what that load met, when the API client said: worded in the reader's language
  // Everyone the pages loaded since the controller was made named by name, by name: a filter narrowing the
  // list keeps the others to pick.
  QList<ActivityPerson> people;

  struct Changes {
    std::optional<QList<AuditLogEntry>> entries{};
    std::optional<QString> nextCursor{};
    std::optional<bool> hasMore{};
    std::optional<bool> isLoading{};
    std::optional<bool> isLoadingMore{};
    std::optional<bool> isMock{};
    std::optional<QString> error{};
    bool clearNextCursor = false;  // wins over nextCursor
    bool clearError = false;       // wins over error
  };
  // Everything but hasLoaded can change here.
  ActivityLogState copyWith(const Changes &changes) const;

  bool operator==(const ActivityLogState &) const = default;
};

class ActivityLogController : public StateNotifier<ActivityLogState> {
 public:
  explicit ActivityLogController(Ref ref) : StateNotifier(ActivityLogState{}), ref_(std::move(ref)) {}

  // The first page of the current filter. While a first page of this same filter loads, nothing; a load of
  // another filter is superseded.
  QCoro::Task<void> refresh();
  // The next page, only while nothing loads and more pages exist; a refresh when no first page has arrived.
  // A failed page keeps the entries and is asked for again by the next call.
  QCoro::Task<void> loadMore();

 private:
  QCoro::Task<Result<AuditLogPage, AuditLogError>> fetch(ActivityLogFilter filter, QString cursor);
  // Entries that name their actor only by id take the name from the staff the device knows: the person signed
  // in, then the shop's staff list (asked once, when an entry needs it and the person may read it).
  QCoro::Task<void> nameActors(QList<AuditLogEntry> &entries);
  // Adds the named actors of `entries` to those already met; everyone met, by name.
  QList<ActivityPerson> meetPeople(const QList<AuditLogEntry> &entries);

  Ref ref_;
  std::optional<QHash<QString, QString>> staffNames_;  // user id → name, once read
  QHash<QString, QString> people_;                     // user id → name of every named actor met
  std::weak_ptr<AuditLogClient> peopleOf_;             // whose log they were met in: another shop's start over
  quint64 generation_ = 0;
  std::optional<ActivityLogFilter> loadingFilter_;  // the filter of the first page in flight
};

// Kept alive, so the filter survives leaving the screen; starts with no filter.
extern const StateProvider<ActivityLogFilter> activityLogFilterProvider;
// Kept alive; a change of the filter (by value) refreshes it.
extern const StateNotifierProvider<ActivityLogController> activityLogControllerProvider;

}  // namespace tavro
