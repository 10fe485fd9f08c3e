// The drug-law audits the server keeps over the workspace's sales, each one page (at most the first 100
// rows) of the sale lines of a time window that broke, or needed an override of, a rule: antibiotics sold,
// products sold below their licence grade, expired, recalled or sample lots sold, and prices above the MRP.
//
// Each read ends in Ok with a page or Err with a ComplianceAuditError; the client never substitutes rows.
// A row whose text key holds a non-text, or whose number key holds a non-number, is a malformed answer: the
// read ends in the server error of an unexpected answer.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The compliance time reader: epoch milliseconds, or none. A number is truncated and taken as milliseconds
// from 100,000,000,000 on, else as seconds (times 1000); a text is read as an ISO-8601 date-time (no zone:
// local time); null, absent, an unreadable text and any other kind give none.
std::optional<qint64> parseComplianceTimestamp(const Json *value);

enum class ComplianceAuditErrorKind { validation, server, unauthorized, network };

class ComplianceAuditError {
 public:
  static ComplianceAuditError fromApiError(const AuthApiError &error);

  ComplianceAuditErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Set for the validation case only.
  const std::optional<QString> &code() const { return code_; }
  // "ComplianceAuditValidationError", "ComplianceAuditServerError", "ComplianceAuditUnauthorizedError",
  // "ComplianceAuditNetworkError".
  QString typeName() const;

  bool operator==(const ComplianceAuditError &) const = default;

 private:
  ComplianceAuditError(ComplianceAuditErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  ComplianceAuditErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

// The rows of one audit answer, in the server's order.
template <class Row>
struct ComplianceAuditPage {
  QList<Row> rows;
  static ComplianceAuditPage emptyOf() { return {}; }
  bool operator==(const ComplianceAuditPage &) const = default;
};

struct AntibioticAuditRow {
  QString id;
  std::optional<QString> saleNo;
  std::optional<QString> branchId;
  std::optional<QString> customerId;
  std::optional<QString> prescriberName;
  QString productId;
  QString brandName;
  qint64 qty = 0;
  bool hasRx = false;
  std::optional<QString> overrideReason;
  qint64 createdAt = 0;  // epoch ms

  static AntibioticAuditRow fromJson(const Json &object);
  bool operator==(const AntibioticAuditRow &) const = default;
};

struct LicenseGradeAuditRow {
  QString id;  // "sale_item_id", else "id"
  std::optional<QString> saleNo;
  std::optional<QString> branchId;
  std::optional<QString> branchLicenseGrade;
  QString productId;
  QString brandName;
  std::optional<QString> productMinLicenseGrade;
  qint64 qty = 0;
  qint64 createdAt = 0;

  static LicenseGradeAuditRow fromJson(const Json &object);
  bool operator==(const LicenseGradeAuditRow &) const = default;
};

struct ExpiredAuditRow {
  QString id;  // "sale_item_id", else "id"
  std::optional<QString> saleNo;
  std::optional<QString> branchId;
  QString productId;
  QString brandName;
  QString batchNo;
  qint64 expiryDate = 0;  // epoch ms
  bool isRecalled = false;
  bool isSample = false;
  qint64 qty = 0;
  qint64 createdAt = 0;

  static ExpiredAuditRow fromJson(const Json &object);
  bool operator==(const ExpiredAuditRow &) const = default;
};

struct MrpAuditRow {
  QString id;  // "sale_item_id", else "id"
  std::optional<QString> saleNo;
  std::optional<QString> branchId;
  QString productId;
  QString brandName;
  qint64 qty = 0;
  qint64 unitPriceMinor = 0;
  qint64 mrpMinor = 0;
  qint64 overageMinor = 0;  // unit price minus MRP when the server sends none
  qint64 createdAt = 0;

  static MrpAuditRow fromJson(const Json &object);
  bool operator==(const MrpAuditRow &) const = default;
};

template <class Row>
using ComplianceAuditResult = Result<ComplianceAuditPage<Row>, ComplianceAuditError>;

class ComplianceAuditClient {
 public:
  explicit ComplianceAuditClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Each GETs its path with "limit" 100, "from" (since) and "to" (until, Unix seconds) and "branch_id" when
  // the branch id is given and not empty.
  QCoro::Task<ComplianceAuditResult<AntibioticAuditRow>> fetchAntibioticRegister(std::optional<QString> branchId,
                                                                                  qint64 since, qint64 until);
  QCoro::Task<ComplianceAuditResult<LicenseGradeAuditRow>> fetchLicenseGradeAudit(std::optional<QString> branchId,
                                                                                   qint64 since, qint64 until);
  QCoro::Task<ComplianceAuditResult<ExpiredAuditRow>> fetchExpiredAudit(std::optional<QString> branchId, qint64 since,
                                                                         qint64 until);
  QCoro::Task<ComplianceAuditResult<MrpAuditRow>> fetchMrpAudit(std::optional<QString> branchId, qint64 since,
                                                                 qint64 until);

 private:
  template <class Row>
  QCoro::Task<ComplianceAuditResult<Row>> fetch(QString path, std::optional<QString> branchId, qint64 since,
                                                qint64 until);

  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<ComplianceAuditClient>> complianceAuditClientProvider;

}  // namespace tavro
