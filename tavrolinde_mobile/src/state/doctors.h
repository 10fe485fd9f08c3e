// What the doctor screens read and write: the register's list for a status and a search, one doctor for the
// edit form, the sales-by-doctor report, and the controller of the online-only writes. A successful write
// shows at once through an overlay of the doctors saved here, merged over every list, and a counter that
// makes the open lists and details read again. The overlay belongs to one workspace: it starts empty again
// on sign-out and whenever the active workspace's API client changes.
//
// Without an API client (nobody signed in) the lists show three built-in sample doctors flagged as such;
// with one, a failed read is the provider's error, never the samples, whose ids the server does not know.
#pragma once

#include "tavrolinde_mobile/src/net/doctors_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct DoctorsQuery {
  DoctorStatusFilter filter = DoctorStatusFilter::active;
  QString search;  // trimmed by the screen
  int limit = 50;

  // The same list whatever the page size.
  bool operator==(const DoctorsQuery &other) const { return filter == other.filter && search == other.search; }
};

inline std::size_t qHash(const DoctorsQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, int(query.filter), query.search);
}

struct DoctorsSnapshot {
  QList<Doctor> items;  // the overlay merged in
  bool isMock = false;  // the built-in sample doctors

  bool operator==(const DoctorsSnapshot &) const = default;
};

struct DoctorDetailSnapshot {
  Doctor doctor;
  bool operator==(const DoctorDetailSnapshot &) const = default;
};

struct DoctorReportQuery {
  std::optional<qint64> from;  // Unix seconds, inclusive
  std::optional<qint64> to;    // Unix seconds, exclusive
  std::optional<QString> branchId;

  bool operator==(const DoctorReportQuery &) const = default;
};

inline std::size_t qHash(const DoctorReportQuery &query, std::size_t seed = 0) noexcept {
  return qHashMulti(seed, query.from.value_or(-1), query.from.has_value(), query.to.value_or(-1), query.to.has_value(),
                    query.branchId.value_or(QString()), query.branchId.has_value());
}

struct DoctorActionResult {
  bool bmdcDuplicate = false;  // after a create: the server knew the registration number already
};

enum class DoctorActionErrorKind { noWorkspace, phoneTaken, notFound, failed };

struct DoctorActionError {
  DoctorActionErrorKind kind = DoctorActionErrorKind::failed;
  QString message;

  // "DoctorActionNoWorkspace", "DoctorActionPhoneTaken", "DoctorActionNotFound", "DoctorActionFailed".
  QString typeName() const;
};

using DoctorActionOutcome = Result<DoctorActionResult, DoctorActionError>;

// What a failed report fails its provider with: the client's error.
class DoctorReportFailure : public std::runtime_error {
 public:
  explicit DoctorReportFailure(DoctorsError error)
      : std::runtime_error(error.message.toStdString()), error_(std::move(error)) {}
  const DoctorsError &error() const { return error_; }

 private:
  DoctorsError error_;
};

// The doctors saved here, by id, in the order they were first put.
class DoctorOverlay {
 public:
  const QList<Doctor> &entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  const Doctor *find(const QString &id) const;
  // Replaces the entry of the doctor's id in its place, or adds it at the end.
  void put(const Doctor &doctor);
  void remove(const QString &id);

  bool operator==(const DoctorOverlay &) const = default;

 private:
  QList<Doctor> entries_;
};

// Changed only through mutateDoctorCache.
extern const StateProvider<DoctorOverlay> doctorsOptimisticCacheProvider;
// Raised by one after every change of the overlay.
extern const StateProvider<int> doctorsCacheBumpProvider;

// Applies `change` to a copy of the overlay, stores the copy and raises the counter.
void mutateDoctorCache(ProviderContainer &container, const std::function<void(DoctorOverlay &)> &change);

// The overlay's doctors that the list did not hold first (in the overlay's order), then the list with the
// overlay's copies in their places; both kept to the query's status. The search is not applied to the
// overlay's doctors: one saved here shows under any search.
QList<Doctor> applyDoctorOverlay(const QList<Doctor> &loaded, const DoctorOverlay &overlay, const DoctorsQuery &query);

// The three sample doctors ("doc_mock_1", "doc_mock_2" and the archived "doc_mock_archived") kept to the
// query's status and search (name, specialty and registration number in any case, the phone as typed).
QList<Doctor> sampleDoctors(const DoctorsQuery &query);
std::optional<Doctor> sampleDoctorById(const QString &id);

// Disposed when nothing watches them.
extern const FutureProviderFamily<DoctorsSnapshot, DoctorsQuery> doctorsListProvider;
// The server's doctor; when it says "not found" or fails, the overlay's copy, else the error "Doctor <id>
// not found". Without a client the overlay's copy or the sample of that id, else "No api client and no mock
// for doctor <id>".
extern const FutureProviderFamily<DoctorDetailSnapshot, QString> doctorDetailProvider;
// The rows in server order; none without a client; a failed request fails with DoctorReportFailure.
extern const FutureProviderFamily<QList<DoctorSalesRow>, DoctorReportQuery> doctorSalesReportProvider;

// The writes. None throws: a malformed answer is a DoctorActionFailed with its description.
class DoctorActionsController {
 public:
  explicit DoctorActionsController(ProviderContainer &container) : container_(container) {}

  QCoro::Task<DoctorActionOutcome> create(DoctorInput input);
  // An edit that changes nothing sends nothing and succeeds.
  QCoro::Task<DoctorActionOutcome> update(QString id, DoctorInput input, std::optional<Doctor> existing);
  QCoro::Task<DoctorActionOutcome> setArchived(QString id, bool archived);

 private:
  ProviderContainer &container_;
};

extern const Provider<std::shared_ptr<DoctorActionsController>> doctorActionsControllerProvider;

}  // namespace tavro
