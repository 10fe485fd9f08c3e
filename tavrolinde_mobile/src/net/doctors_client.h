// The workspace's register of prescribing doctors on the server ("/api/doctors"): a filtered, searchable
// first page, one doctor, create, partial update, archive and restore, and the sales-by-doctor report. The
// client keeps nothing between calls and never throws for a failed request; an answer whose fields have the
// wrong JSON type is a fault of the answer and throws WireFieldTypeError out of the call.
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

struct Doctor {
  QString id;
  QString name;
  std::optional<QString> phone;
  std::optional<QString> bmdcRegNo;  // the doctor's medical council registration number
  std::optional<QString> specialty;
  std::optional<QString> chamber;    // the chamber's address
  std::optional<QString> notes;
  bool isArchived = false;
  // The server already knew this registration number for another doctor.
  bool bmdcDuplicate = false;

  // Archived when "status" is "archived" or "archived_at" holds a time (a number of seconds, or of
  // milliseconds from 100,000,000,000 on, 0 meaning none; or an ISO-8601 text that parses).
  static Doctor fromJson(const Json &object);
  bool operator==(const Doctor &) const = default;
};

// What the doctor form submits.
struct DoctorInput {
  QString name;
  std::optional<QString> phone{};
  std::optional<QString> bmdcRegNo{};
  std::optional<QString> specialty{};
  std::optional<QString> chamber{};
  std::optional<QString> notes{};

  // "name" trimmed, then each other field trimmed, only when it is not blank.
  Json toCreateJson() const;
  // The fields that differ from `existing` (stored values as they are, the new ones trimmed, null counting
  // as ""); a field emptied in the form is sent as JSON null. Without `existing`, all six keys.
  Json toPatchJson(const std::optional<Doctor> &existing) const;
};

enum class DoctorStatusFilter { active, archived, all };
QString doctorStatusWireName(DoctorStatusFilter filter);

struct DoctorsPage {
  QList<Doctor> items;  // in server order
};

struct DoctorSalesRow {
  QString doctorId;
  QString doctorName;
  std::optional<QString> specialty;
  qint64 saleCount = 0;
  qint64 revenuePaisa = 0;

  static DoctorSalesRow fromJson(const Json &object);
  bool operator==(const DoctorSalesRow &) const = default;
};

enum class DoctorsErrorKind { unauthorized, notFound, phoneTaken, validation, server, network };

struct DoctorsError {
  DoctorsErrorKind kind = DoctorsErrorKind::network;
  QString message;
  QString code;    // validation errors: the wire code
  int status = 0;  // server errors: the HTTP status

  // "DoctorsUnauthorizedError", "DoctorsNotFoundError", "DoctorsPhoneTakenError", "DoctorsValidationError",
  // "DoctorsServerError", "DoctorsNetworkError".
  QString typeName() const;
};

template <class T>
using DoctorsResult = Result<T, DoctorsError>;

class DoctorsClient {
 public:
  explicit DoctorsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/doctors" with "status", "page" 1, "limit" 50 and "q" (the trimmed search, when not blank).
  QCoro::Task<DoctorsResult<DoctorsPage>> listDoctors(QString search, DoctorStatusFilter filter);
  QCoro::Task<DoctorsResult<Doctor>> getDoctor(QString id);
  QCoro::Task<DoctorsResult<Doctor>> createDoctor(DoctorInput input);
  // PATCH with input.toPatchJson(existing), sent as it is (nulls included) and not retried.
  QCoro::Task<DoctorsResult<Doctor>> updateDoctor(QString id, DoctorInput input, std::optional<Doctor> existing);
  // PATCH {"status": "archived"} or {"status": "active"}.
  QCoro::Task<DoctorsResult<Doctor>> setArchived(QString id, bool archived);
  // GET "/api/doctors/sales-report" with "limit" 100, "from" and "to" (Unix seconds) when given and
  // "branch_id" when given and not empty; the rows in server order.
  QCoro::Task<DoctorsResult<QList<DoctorSalesRow>>> salesReport(std::optional<QString> branchId,
                                                              std::optional<qint64> from, std::optional<qint64> to);

 private:
  QCoro::Task<DoctorsResult<Doctor>> patch(QString id, Json body);

  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one (signed out).
extern const Provider<std::shared_ptr<DoctorsClient>> doctorsClientProvider;

}  // namespace tavro
