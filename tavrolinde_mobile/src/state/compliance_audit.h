// The compliance audit pages' state: the period and branch filter, one provider per audit module, and the
// CSV texts of each module and of the NCD register.
//
// The CSV texts carry no byte-order mark and end every line, the header and the last included, with a line
// feed. Text cells go through neutralizeCsvFormula and then csvEscape (none is the empty text); integers are
// plain decimals (a negative keeps its minus, never neutralised); booleans "true"/"false"; times above 0 are
// UTC "yyyy-MM-ddTHH:mm:ss.zzzZ", others empty.
//
// Signed out, every module is an empty page with the mock mark; with a client a failed read is the
// provider's error (the screen's error view with Retry), never an empty audit that looks clean.
#pragma once

#include "tavrolinde_mobile/src/net/compliance_audit_client.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace tavro {

struct ComplianceAuditFilter {
  qint64 since = 0;  // Unix seconds
  qint64 until = 0;
  std::optional<QString> branchId;  // none: all branches

  // Until now (whole seconds), since thirty days (2,592,000 s) before; no branch.
  static ComplianceAuditFilter lastThirtyDays(const Clock &clock = systemClock());

  struct Changes {
    std::optional<qint64> since{};
    std::optional<qint64> until{};
    std::optional<QString> branchId{};
    bool clearBranch = false;  // wins over a given branch
  };
  ComplianceAuditFilter copyWith(const Changes &changes) const;

  bool operator==(const ComplianceAuditFilter &) const = default;
};

inline std::size_t qHash(const ComplianceAuditFilter &filter, std::size_t seed = 0) {
  return qHashMulti(seed, filter.since, filter.until, filter.branchId.value_or(QString()), filter.branchId.has_value());
}

class ComplianceAuditFilterNotifier : public StateNotifier<ComplianceAuditFilter> {
 public:
  explicit ComplianceAuditFilterNotifier(const Clock &clock)
      : StateNotifier(ComplianceAuditFilter::lastThirtyDays(clock)), clock_(&clock) {}
  // The last thirty days up to now, no branch.
  void reset();
  // An empty text clears the branch.
  void setBranch(const QString &branchId);
  // The branch stays.
  void setRange(qint64 since, qint64 until);

 private:
  const Clock *clock_;
};

template <class Row>
struct AuditSnapshot {
  ComplianceAuditPage<Row> page;
  bool isMock = false;  // not read: the page is empty
  bool operator==(const AuditSnapshot &) const = default;
};

// Lasts for the run of the application.
extern const StateNotifierProvider<ComplianceAuditFilterNotifier> complianceAuditFilterProvider;
extern const FutureProvider<AuditSnapshot<AntibioticAuditRow>> antibioticAuditProvider;
extern const FutureProvider<AuditSnapshot<LicenseGradeAuditRow>> licenseGradeAuditProvider;
extern const FutureProvider<AuditSnapshot<ExpiredAuditRow>> expiredAuditProvider;
extern const FutureProvider<AuditSnapshot<MrpAuditRow>> mrpAuditProvider;

QString antibioticAuditCsv(const QList<AntibioticAuditRow> &rows);
QString licenseGradeAuditCsv(const QList<LicenseGradeAuditRow> &rows);
QString expiredAuditCsv(const QList<ExpiredAuditRow> &rows);
QString mrpAuditCsv(const QList<MrpAuditRow> &rows);
QString ncdRegisterCsv(const QList<NcdRegisterEntry> &entries);

}  // namespace tavro
