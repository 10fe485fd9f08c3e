/*
 * Reads four compliance audits for one shared period and branch, and turns audit rows and NCD
 * register entries into CSV text. The period and branch live in one filter provider; each audit
 * provider runs readAudit, which takes the current client and filter, fetches through the lambda
 * the provider hands it, and yields the page, an empty mock page or a thrown error. The CSV
 * functions do not touch the providers: they take a list of rows and pass it to csvText, which
 * opens one CsvLine per row and lets a lambda append the cells in the header's order.
 */
#include "tavrolinde_mobile/src/state/compliance_audit.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/util/csv.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>

namespace tavro {

namespace compliance_audit_state_detail {

// In seconds, like the filter's bounds, while the constants in appendIsoUtcMs are in milliseconds.
constexpr qint64 kThirtyDays = 2'592'000;

// "yyyy-MM-ddTHH:mm:ss.zzzZ" of an instant in the years 1970 to 9999, as Qt writes it with Qt::UTC,
// written straight into `out`: a QDateTime and its formatting per cell were most of an audit's export.
// Other instants are left to Qt.
void appendIsoUtcMs(QString &out, qint64 epochMs) {
  constexpr qint64 kDayMs = 86'400'000;
  constexpr qint64 kYear10000Ms = 253'402'300'800'000;  // 10000-01-01T00:00:00Z
  // Below 0 the remainder of the day would be negative and digits() would write characters that
  // are not digits; from the year 10000 the year needs five places and the fixed layout has four.
  if (epochMs < 0 || epochMs >= kYear10000Ms) {
    out += QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC).toString(Qt::ISODateWithMs);
    return;
  }
  const QDate date = QDate(1970, 1, 1).addDays(epochMs / kDayMs);
  // For 90,123,004 the day count is 1 and this remainder is 3,723,004, which the divisions below
  // split into hour 1, minute 2, second 3 and 4 ms: "1970-01-02T01:02:03.004Z".
  const qint64 ofDay = epochMs % kDayMs;
  char16_t text[24];
  // Fills a field from its last place to its first, so a short value gets leading zeros: 4 in
  // width 3 becomes "004". Digits beyond the width would be dropped without notice, so the width
  // must fit the largest value.
  const auto digits = [&text](int at, qint64 value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      text[at + i] = char16_t(u'0' + value % 10);
      value /= 10;
    }
  };
  digits(0, date.year(), 4);
  text[4] = u'-';
  digits(5, date.month(), 2);
  text[7] = u'-';
  digits(8, date.day(), 2);
  text[10] = u'T';
  digits(11, ofDay / 3'600'000, 2);
  text[13] = u':';
  digits(14, ofDay / 60'000 % 60, 2);
  text[16] = u':';
  digits(17, ofDay / 1000 % 60, 2);
  text[19] = u'.';
  digits(20, ofDay % 1000, 3);
  text[23] = u'Z';
  // The array has no terminating null, so the length is given; all 24 places must have been
  // written by now.
  out.append(QStringView(text, 24));
}

// One line of the audit texts, written into the whole text as it goes: cells joined by commas, a line
// feed after.
class CsvLine {
 public:
  // Keeps a reference to the whole text, which must outlive the line. Each line needs a new
  // object, because first_ is not set back by end().
  explicit CsvLine(QString &out) : out_(out) {}
  // A missing value still goes through next(), so its empty cell keeps the later cells under their
  // headings. Escaping comes last, so that it quotes the text as neutralised.
  CsvLine &text(const std::optional<QString> &value) {
    next();
    out_ += csvEscape(neutralizeCsvFormula(value.value_or(QString())));
    return *this;
  }
  CsvLine &number(qint64 value) {
    next();
    out_ += QString::number(value);
    return *this;
  }
  CsvLine &flag(bool value) {
    next();
    out_ += value ? QLatin1String("true") : QLatin1String("false");
    return *this;
  }
  CsvLine &time(qint64 epochMs) {
    next();
    if (epochMs > 0) appendIsoUtcMs(out_, epochMs);
    return *this;
  }
  // The Dhaka wall clock with its offset, "2026-12-29T20:05:00.000+06:00": the time a register's reader
  // keeps, which a spreadsheet shows as it stands.
  CsvLine &dhakaTime(qint64 epochMs) {
    next();
    if (epochMs <= 0) return *this;
    QString utc;
    // Shifting the instant by six hours makes the UTC formatter print Dhaka's clock digits: 14:05
    // UTC comes out as 20:05. The "Z" would then be false, so it is cut and the real offset put in
    // its place.
    appendIsoUtcMs(utc, epochMs + 6 * 3'600'000);
    if (utc.endsWith(u'Z')) utc.chop(1);
    out_ += utc + QStringLiteral("+06:00");
    return *this;
  }
  void end() { out_ += u'\n'; }

 private:
  // Must run once before each cell, empty ones included. The comma goes in front of every cell but
  // the first, so a line has no trailing comma.
  void next() {
    if (!first_) out_ += u',';
    first_ = false;
  }
  QString &out_;
  bool first_ = true;
};

// Without rows the result is the header line alone. `write` must add exactly one cell per header
// column, in the same order, as nothing here compares the two.
template <class Row, class Write>
QString csvText(const char *header, const QList<Row> &rows, Write write) {
  QString out = QLatin1String(header) + u'\n';
  // 128 characters a row is only a guess that saves regrowing the text; longer rows still fit.
  out.reserve(out.size() + rows.size() * 128);
  for (const Row &row : rows) {
    CsvLine line(out);
    write(line, row);
    line.end();
  }
  return out;
}

// Signed out: an empty page with the mark; a failed read: the provider's error.
template <class Row, class Fetch>
QCoro::Task<AuditSnapshot<Row>> readAudit(Ref &ref, Fetch fetch) {
  // The local shared_ptr keeps the client alive while the fetch is suspended, since `fetch` gets
  // only a reference to it. Both providers are watched before the signed-out return, so that case
  // depends on the filter too.
  const std::shared_ptr<ComplianceAuditClient> client = ref.watch(complianceAuditClientProvider);
  const ComplianceAuditFilter filter = ref.watch(complianceAuditFilterProvider);
  if (!client) co_return AuditSnapshot<Row>{ComplianceAuditPage<Row>::emptyOf(), true};
  // The order is branch, since, until. The two bounds have the same type, so swapping them would
  // still compile.
  ComplianceAuditResult<Row> page = co_await fetch(*client, filter.branchId, filter.since, filter.until);
  // Turns the returned error into an exception, which is how it becomes the provider's error;
  // value() below is reached only for a good result.
  if (page.isErr()) throw ErrorValue(page.error());
  co_return AuditSnapshot<Row>{std::move(page.value()), false};
}

}  // namespace compliance_audit_state_detail

namespace cas = compliance_audit_state_detail;

ComplianceAuditFilter ComplianceAuditFilter::lastThirtyDays(const Clock &clock) {
  // The clock is read once, so the period is exactly thirty days long: 1,700,000,000 gives a start
  // of 1,697,408,000.
  const qint64 now = clock.nowUtc().toSecsSinceEpoch();
  return ComplianceAuditFilter{now - cas::kThirtyDays, now, std::nullopt};
}

ComplianceAuditFilter ComplianceAuditFilter::copyWith(const Changes &changes) const {
  // An empty optional in `changes` means "keep", so it cannot also mean "no branch"; clearBranch
  // exists for that.
  ComplianceAuditFilter next = *this;
  if (changes.since) next.since = *changes.since;
  if (changes.until) next.until = *changes.until;
  if (changes.clearBranch) {
    next.branchId.reset();
  } else if (changes.branchId) {
    next.branchId = changes.branchId;
  }
  return next;
}

// Reads the clock again, so the period ends at the time of the reset, not at the time the notifier
// was made.
void ComplianceAuditFilterNotifier::reset() { setState(ComplianceAuditFilter::lastThirtyDays(*clock_)); }

void ComplianceAuditFilterNotifier::setBranch(const QString &branchId) {
  // For an empty text both fields are set, and copyWith tests clearBranch first, so the filter
  // never stores an empty branch id from here.
  setState(state().copyWith({.branchId = branchId, .clearBranch = branchId.isEmpty()}));
}

void ComplianceAuditFilterNotifier::setRange(qint64 since, qint64 until) {
  // Both bounds change in one state, so a watcher never sees a new start with an old end.
  setState(state().copyWith({.since = since, .until = until}));
}

// The notifier keeps the address of this clock for reset(), so the clock must live at least as
// long as the notifier.
const StateNotifierProvider<ComplianceAuditFilterNotifier> complianceAuditFilterProvider{
    QStringLiteral("complianceAuditFilterProvider"),
    [](Ref &ref) { return std::make_shared<ComplianceAuditFilterNotifier>(*ref.read(clockProvider)); }};

const FutureProvider<AuditSnapshot<AntibioticAuditRow>> antibioticAuditProvider{
    QStringLiteral("antibioticAuditProvider"),
    [](Ref ref) -> QCoro::Task<AuditSnapshot<AntibioticAuditRow>> {
      // `ref` is a by-value parameter of this coroutine and so lives in its frame; readAudit takes
      // it by reference and depends on that until the await ends. The row type is spelled out
      // because it cannot be deduced from the lambda.
      co_return co_await cas::readAudit<AntibioticAuditRow>(ref, [](ComplianceAuditClient &c, auto... a) {
        return c.fetchAntibioticRegister(a...);
      });
    },
    Lifetime::autoDispose};

const FutureProvider<AuditSnapshot<LicenseGradeAuditRow>> licenseGradeAuditProvider{
    QStringLiteral("licenseGradeAuditProvider"),
    [](Ref ref) -> QCoro::Task<AuditSnapshot<LicenseGradeAuditRow>> {
      co_return co_await cas::readAudit<LicenseGradeAuditRow>(ref, [](ComplianceAuditClient &c, auto... a) {
        return c.fetchLicenseGradeAudit(a...);
      });
    },
    Lifetime::autoDispose};

const FutureProvider<AuditSnapshot<ExpiredAuditRow>> expiredAuditProvider{
    QStringLiteral("expiredAuditProvider"),
    [](Ref ref) -> QCoro::Task<AuditSnapshot<ExpiredAuditRow>> {
      co_return co_await cas::readAudit<ExpiredAuditRow>(ref, [](ComplianceAuditClient &c, auto... a) {
        return c.fetchExpiredAudit(a...);
      });
    },
    Lifetime::autoDispose};

const FutureProvider<AuditSnapshot<MrpAuditRow>> mrpAuditProvider{
    QStringLiteral("mrpAuditProvider"),
    [](Ref ref) -> QCoro::Task<AuditSnapshot<MrpAuditRow>> {
      co_return co_await cas::readAudit<MrpAuditRow>(ref, [](ComplianceAuditClient &c, auto... a) {
        return c.fetchMrpAudit(a...);
      });
    },
    Lifetime::autoDispose};

QString antibioticAuditCsv(const QList<AntibioticAuditRow> &rows) {
  // The column names and the chain of cells below are matched by position only, here and in the
  // other CSV functions: a change to one needs the same change in the other.
  return cas::csvText("sale_no,branch_id,customer_id,prescriber_name,product_id,brand_name,qty,has_rx,override_reason,created_at",
                      rows, [](cas::CsvLine &line, const AntibioticAuditRow &r) {
                        line.text(r.saleNo).text(r.branchId).text(r.customerId).text(r.prescriberName).text(r.productId)
                            .text(r.brandName).number(r.qty).flag(r.hasRx).text(r.overrideReason).time(r.createdAt);
                      });
}

QString licenseGradeAuditCsv(const QList<LicenseGradeAuditRow> &rows) {
  return cas::csvText("sale_no,branch_id,branch_license_grade,product_id,brand_name,product_min_license_grade,qty,created_at",
                      rows, [](cas::CsvLine &line, const LicenseGradeAuditRow &r) {
                        line.text(r.saleNo).text(r.branchId).text(r.branchLicenseGrade).text(r.productId).text(r.brandName)
                            .text(r.productMinLicenseGrade).number(r.qty).time(r.createdAt);
                      });
}

QString expiredAuditCsv(const QList<ExpiredAuditRow> &rows) {
  return cas::csvText("sale_no,branch_id,product_id,brand_name,batch_no,expiry_date,is_recalled,is_sample,qty,created_at",
                      rows, [](cas::CsvLine &line, const ExpiredAuditRow &r) {
                        // The expiry goes through time(), so it is a full UTC instant and not a
                        // bare date, and it is empty when it is 0 or less.
                        line.text(r.saleNo).text(r.branchId).text(r.productId).text(r.brandName).text(r.batchNo)
                            .time(r.expiryDate).flag(r.isRecalled).flag(r.isSample).number(r.qty).time(r.createdAt);
                      });
}

QString mrpAuditCsv(const QList<MrpAuditRow> &rows) {
  return cas::csvText("sale_no,branch_id,product_id,brand_name,qty,unit_price_minor,mrp_minor,overage_minor,created_at",
                      rows, [](cas::CsvLine &line, const MrpAuditRow &r) {
                        // Amounts stay whole minor units, with no division or decimal point: 1250
                        // is written as "1250". The overage is the row's own value, not worked out
                        // here from price and MRP.
                        line.text(r.saleNo).text(r.branchId).text(r.productId).text(r.brandName).number(r.qty)
                            .number(r.unitPriceMinor).number(r.mrpMinor).number(r.overageMinor).time(r.createdAt);
                      });
}

QString ncdRegisterCsv(const QList<NcdRegisterEntry> &entries) {
  // The byte-order mark makes a spreadsheet read the Bengali names as UTF-8.
  return QChar(0xFEFF) +
         cas::csvText("dispensed_at,drug,ncd_class,qty,customer_name,prescriber_name,prescriber_bmdc,pharmacist_on_duty",
                      entries, [](cas::CsvLine &line, const NcdRegisterEntry &e) {
                        // The register uses the Dhaka clock where the audits use UTC. An entry
                        // without a class gets an empty cell, not the dash of the printed rows.
                        line.dhakaTime(e.dispensedAt)
                            .text(e.drug)
                            .text(e.ncdClass ? std::optional<QString>(ncdClassLetter(*e.ncdClass)) : std::nullopt)
                            .number(e.qty)
                            .text(e.customerName)
                            .text(e.prescriberName)
                            .text(e.prescriberRegNo)
                            .text(e.pharmacistOnDuty);
                      });
}

}  // namespace tavro
