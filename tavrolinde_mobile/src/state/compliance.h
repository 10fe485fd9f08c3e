// The state behind the pharmacy's drug-compliance screen: the compliance summary, the active drug recalls
// and the three dispensing registers an inspector may ask for (prescription drugs, antibiotics, and the
// controlled drugs of NCD classes A, B and C for one calendar quarter).
//
// Signed out, each provider yields a built-in sample with the mock mark (the recalls have no mark). With a
// workspace client every failed read is the provider's error, never the sample: a signed-in pharmacy must
// not be shown invented register entries. A value of the wrong type in an entry throws WireFieldTypeError.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <utility>

namespace tavro {

enum class NcdClassValue { a, b, c };
// "A", "B", "C".
QString ncdClassLetter(NcdClassValue value);
// "A"/"a", "B"/"b", "C"/"c"; anything else none.
std::optional<NcdClassValue> parseNcdClass(const Json *value);

enum class NcdQuarter { q1, q2, q3, q4 };
NcdQuarter currentNcdQuarter(QDate date);
// The Unix seconds of Dhaka midnight on the quarter's first day, and on the next quarter's first day (the
// end is exclusive).
std::pair<qint64, qint64> ncdQuarterRange(NcdQuarter quarter, int year);

// One dispense of a prescription-only drug, or of an antibiotic.
struct RxRegisterEntry {
  QString id;
  bool hasRx = false;
  qint64 qty = 0;
  // The unit the quantity counts (the product's base unit: "tablet"); none when the register names none.
  std::optional<QString> uom;
  qint64 dispensedAt = 0;  // epoch ms
  // The brand and generic names that are not empty, joined with " • "; else the product id.
  QString drug;
  std::optional<QString> customerName;
  std::optional<QString> prescriberName;
  std::optional<QString> prescriberRegNo;  // the doctor's BMDC number
  std::optional<QString> pharmacistOnDuty;
  std::optional<QString> overrideReason;

  static RxRegisterEntry fromJson(const Json &object);
  bool operator==(const RxRegisterEntry &) const = default;
};
using AntibioticRegisterEntry = RxRegisterEntry;

// One dispense of a controlled drug.
struct NcdRegisterEntry {
  QString id;
  std::optional<NcdClassValue> ncdClass;
  qint64 qty = 0;
  std::optional<QString> uom;
  qint64 dispensedAt = 0;
  QString drug;
  std::optional<QString> customerName;
  std::optional<QString> prescriberName;
  std::optional<QString> prescriberRegNo;
  std::optional<QString> pharmacistOnDuty;

  static NcdRegisterEntry fromJson(const Json &object);
  bool operator==(const NcdRegisterEntry &) const = default;
};

struct RecallNotice {
  QString id;
  QString brandName;
  QString batchNo;
  QString manufacturer;
  QString reason;
  QString issuedBy;
  qint64 affectedQty = 0;

  static RecallNotice fromJson(const Json &object);
  bool operator==(const RecallNotice &) const = default;
};

struct LicenseAlert {
  QString id;
  QString docType;
  QString docNo;
  qint64 expiresOn = 0;  // epoch ms
  bool operator==(const LicenseAlert &) const = default;
};

struct NcdQuarterUsage {
  NcdClassValue ncdClass = NcdClassValue::a;
  qint64 dispenses = 0;
  bool operator==(const NcdQuarterUsage &) const = default;
};

struct ComplianceSummary {
  QList<LicenseAlert> licenseAlerts;
  qint64 recallBatchCount = 0;
  QList<NcdQuarterUsage> ncdQuarterUsage;
  qint64 activeBranches = 0;
  std::optional<qint64> hardBlocksToday;
  std::optional<QString> pharmacistOnDuty;
  bool isMock = false;

  qint64 ncdDispensesFor(NcdClassValue ncdClass) const;
  qint64 totalNcdDispenses() const;
  static ComplianceSummary fromJson(const Json &object, bool isMock);
  bool operator==(const ComplianceSummary &) const = default;
};

template <class Entry>
struct RegisterSnapshot {
  QList<Entry> entries;
  bool isMock = false;
  bool operator==(const RegisterSnapshot &) const = default;
};
using RxRegisterSnapshot = RegisterSnapshot<RxRegisterEntry>;
using AntibioticRegisterSnapshot = RegisterSnapshot<AntibioticRegisterEntry>;
using NcdRegisterSnapshot = RegisterSnapshot<NcdRegisterEntry>;

struct RecallsSnapshot {
  QList<RecallNotice> recalls;
  bool operator==(const RecallsSnapshot &) const = default;
};

// The entries of "items", in order (elements that are not objects skipped; no list, no entries).
QList<RxRegisterEntry> parseRxEntries(const Json &data);
QList<NcdRegisterEntry> parseNcdEntries(const Json &data);
// "recalls", or "items" when "recalls" is absent.
QList<RecallNotice> parseRecalls(const Json &data);

struct NcdRegisterFilter {
  std::optional<NcdClassValue> ncdClass;  // none: all classes
  std::optional<QString> branchId;        // none: all branches
  NcdQuarter quarter = NcdQuarter::q1;
  int year = 2000;

  // The quarter and year of the device's local date now; no class, no branch.
  static NcdRegisterFilter thisQuarter(const Clock &clock = systemClock());

  struct Changes {
    std::optional<NcdClassValue> ncdClass{};
    std::optional<QString> branchId{};
    std::optional<NcdQuarter> quarter{};
    bool clearClass = false;  // wins over a given class
    bool clearBranch = false;
  };
  // The year is always kept.
  NcdRegisterFilter copyWith(const Changes &changes) const;

  // "limit" 200, "from" and "to" of the quarter, "ncd_class" when set, "branch_id" when set and not empty.
  ApiQuery toQuery() const;

  bool operator==(const NcdRegisterFilter &) const = default;
};

inline std::size_t qHash(const NcdRegisterFilter &filter, std::size_t seed = 0) {
  return qHashMulti(seed, filter.ncdClass ? int(*filter.ncdClass) : -1, filter.branchId.value_or(QString()),
                    filter.branchId.has_value(), int(filter.quarter), filter.year);
}

class NcdRegisterFilterNotifier : public StateNotifier<NcdRegisterFilter> {
 public:
  explicit NcdRegisterFilterNotifier(const Clock &clock) : StateNotifier(NcdRegisterFilter::thisQuarter(clock)) {}
  // None: all classes.
  void setClass(std::optional<NcdClassValue> ncdClass);
  // The year stays.
  void setQuarter(NcdQuarter quarter);
  // None or an empty text: all branches.
  void setBranch(std::optional<QString> branchId);
};

// Lasts for the run of the application.
extern const StateNotifierProvider<NcdRegisterFilterNotifier> ncdRegisterFilterProvider;
// GET "/api/compliance/rx-register" with "page" 1 and "limit" 100.
extern const FutureProvider<RxRegisterSnapshot> rxRegisterProvider;
// GET "/api/compliance/antibiotic-register" with "page" 1 and "limit" 100.
extern const FutureProvider<AntibioticRegisterSnapshot> antibioticRegisterProvider;
// GET "/api/compliance/ncd-register" with the filter's query; watches the filter.
extern const FutureProvider<NcdRegisterSnapshot> ncdRegisterProvider;
// GET "/api/compliance".
extern const FutureProvider<RecallsSnapshot> recallsProvider;
// GET "/api/compliance/summary".
extern const FutureProvider<ComplianceSummary> complianceSummaryProvider;

}  // namespace tavro
