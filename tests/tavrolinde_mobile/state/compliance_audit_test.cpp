// The compliance audits' state: the CSV texts' header lines and rows, the filter's reset, and errors (not
// clean empty audits) while signed in.
#include "tavrolinde_mobile/src/state/compliance_audit.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace {

// Gives provider tests a container with the fixture's fake clock and timers. The container holds
// plain pointers to them, so it must be gone before the fixture is.
class ComplianceAuditTest : public ApiClientFixture {
 protected:
  // The client decides the session: null means signed out, and one from makeClient() means signed
  // in.
  std::unique_ptr<ProviderContainer> auditContainer(std::shared_ptr<ApiClient> api) {
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::move(api)), overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  }
};

TEST(ComplianceAuditCsv, HeaderLinesAndRows) {
  // An empty audit still gives its header line, ended by a newline, so an export without rows
  // keeps its columns.
  EXPECT_EQ(antibioticAuditCsv({}),
            QStringLiteral("sale_no,branch_id,customer_id,prescriber_name,product_id,brand_name,qty,has_rx,override_reason,created_at\n"));
  EXPECT_EQ(licenseGradeAuditCsv({}),
            QStringLiteral("sale_no,branch_id,branch_license_grade,product_id,brand_name,product_min_license_grade,qty,created_at\n"));
  EXPECT_EQ(expiredAuditCsv({}),
            QStringLiteral("sale_no,branch_id,product_id,brand_name,batch_no,expiry_date,is_recalled,is_sample,qty,created_at\n"));
  EXPECT_EQ(mrpAuditCsv({}), QStringLiteral("sale_no,branch_id,product_id,brand_name,qty,unit_price_minor,mrp_minor,overage_minor,created_at\n"));
  // Of the five texts this is the one that starts with a byte-order mark; the antibiotic text is
  // checked below for not having one.
  EXPECT_EQ(ncdRegisterCsv({}),
            QChar(0xFEFF) + QStringLiteral("dispensed_at,drug,ncd_class,qty,customer_name,prescriber_name,prescriber_bmdc,pharmacist_on_duty\n"));

  AntibioticAuditRow abx;
  abx.branchId = QStringLiteral("br-1");
  // Each value tests a different rule. The comma forces quotes around the brand, the negative
  // quantity stays a bare number, and the reason starting with "=" gets an apostrophe in front so
  // that a spreadsheet shows it as text. Its inner quotes are doubled, which in turn needs the
  // outer ones.
  abx.brandName = QStringLiteral("Zimax, 500");
  abx.qty = -2;
  abx.hasRx = true;
  abx.overrideReason = QStringLiteral("=HYPERLINK(\"x\")");
  abx.createdAt = 1;
  const QString abxCsv = antibioticAuditCsv({abx, AntibioticAuditRow{}});
  // Section 0 is the header, so section 1 is the first row.
  EXPECT_EQ(abxCsv.section(u'\n', 1, 1),
            QStringLiteral(",br-1,,,,\"Zimax, 500\",-2,true,\"'=HYPERLINK(\"\"x\"\")\",1970-01-01T00:00:00.001Z"));
  EXPECT_EQ(abxCsv.section(u'\n', 2, 2), QStringLiteral(",,,,,,0,false,,")) << "no sale number, no time: empty cells";
  EXPECT_TRUE(abxCsv.endsWith(u'\n'));
  EXPECT_FALSE(abxCsv.startsWith(QChar(0xFEFF)));

  MrpAuditRow mrp;
  mrp.saleNo = QStringLiteral("S-1");
  mrp.unitPriceMinor = 100;
  mrp.mrpMinor = 150;
  // A price below the MRP gives a negative overage, 100 - 150 = -50, written as a plain number
  // without quotes or apostrophe.
  mrp.overageMinor = -50;
  EXPECT_EQ(mrpAuditCsv({mrp}).section(u'\n', 1, 1), QStringLiteral("S-1,,,,0,100,150,-50,"));

  ExpiredAuditRow expired;
  expired.batchNo = QStringLiteral("B-7");
  expired.expiryDate = QDateTime(QDate(2026, 5, 31), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
  expired.isSample = true;
  EXPECT_EQ(expiredAuditCsv({expired}).section(u'\n', 1, 1), QStringLiteral(",,,,B-7,2026-05-31T00:00:00.000Z,false,true,0,"));

  LicenseGradeAuditRow grade;
  grade.branchLicenseGrade = QStringLiteral("C");
  grade.productMinLicenseGrade = QStringLiteral("A");
  EXPECT_EQ(licenseGradeAuditCsv({grade}).section(u'\n', 1, 1), QStringLiteral(",,C,,,A,0,"));

  NcdRegisterEntry ncd;
  ncd.drug = QStringLiteral("Rivotril • Clonazepam");
  ncd.qty = 15;
  ncd.pharmacistOnDuty = QStringLiteral("Sabina");
  EXPECT_EQ(ncdRegisterCsv({ncd}), QChar(0xFEFF) + QStringLiteral("dispensed_at,drug,ncd_class,qty,customer_name,prescriber_name,prescriber_bmdc,"
                                                  "pharmacist_on_duty\n,Rivotril • Clonazepam,,15,,,,Sabina\n"));
  // The class is written as the capital letter; while it was unset, the cell above was empty.
  ncd.ncdClass = NcdClassValue::a;
  EXPECT_TRUE(ncdRegisterCsv({ncd}).contains(QStringLiteral(",A,15,")));
  // The register's times are Dhaka's: 20:30 UTC on the 31st is 02:30 on the 1st there.
  const struct {
    // The first time crosses day, month and year when six hours are added, and its 5 milliseconds
    // must be padded to "005". The second stays on its day, so a shift of the date alone would be
    // noticed.
    QDateTime utc;
    const char *cell;
  } times[] = {{QDateTime(QDate(2026, 12, 31), QTime(20, 30, 0, 5), QTimeZone::utc()), "2027-01-01T02:30:00.005+06:00"},
               {QDateTime(QDate(2026, 6, 1), QTime(3, 0), QTimeZone::utc()), "2026-06-01T09:00:00.000+06:00"}};
  for (const auto &t : times) {
    ncd.dispensedAt = t.utc.toMSecsSinceEpoch();
    EXPECT_TRUE(ncdRegisterCsv({ncd}).section(u'\n', 1, 1).startsWith(QString::fromLatin1(t.cell) + u',')) << t.cell;
  }
  const QByteArray bytes = ncdRegisterCsv({ncd}).toUtf8();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
}

// Each text is compared with what Qt writes for the same instant, so the expected values do not
// depend on the calendar arithmetic being tested.
TEST(ComplianceAuditCsv, TimeCellsAreWrittenAsQtWritesThemInUtc) {
  const auto utcMs = [](int y, int mo, int d, int h, int mi, int s, int ms) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc()).toMSecsSinceEpoch();
  };
  // Chosen where date arithmetic tends to slip. The first day ends at 24 * 60 * 60 * 1000 - 1 =
  // 86,399,999 ms, 2000 is a leap year although divisible by 100, and the year gets a fifth digit
  // after the last instant of 9999.
  const qint64 instants[] = {
      1,
      86'399'999,                                // the last millisecond of the first day
      utcMs(2024, 2, 29, 23, 59, 59, 999),        // a leap day
      utcMs(2025, 3, 1, 0, 0, 0, 0),              // the day after February
      utcMs(2000, 12, 31, 12, 5, 9, 70),          // the end of a leap century year
      1'740'000'000'000,
      utcMs(9999, 12, 31, 23, 59, 59, 999),       // the last instant of four-digit years
      utcMs(9999, 12, 31, 23, 59, 59, 999) + 1,   // Qt's own text from here on
  };
  for (const qint64 ms : instants) {
    SCOPED_TRACE(ms);
    AntibioticAuditRow row;
    row.createdAt = ms;
    const QString line = antibioticAuditCsv({row}).section(u'\n', 1, 1);
    // `created_at` is the last column and its text has no comma, so the last section is the whole
    // cell.
    EXPECT_EQ(line.section(u',', -1), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs));
  }
  AntibioticAuditRow before;
  before.createdAt = -1;
  EXPECT_TRUE(antibioticAuditCsv({before}).endsWith(QStringLiteral(",\n"))) << "no time before the epoch";
}

TEST_F(ComplianceAuditTest, TheFilterResetsToTheLastThirtyDaysAndDropsTheBranch) {
  clock.setNow(QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc()));
  ComplianceAuditFilterNotifier filter(clock);
  // The range is in seconds, unlike the milliseconds of the audit rows: thirty days are 30 *
  // 86,400 = 2,592,000.
  EXPECT_EQ(filter.state(), (ComplianceAuditFilter{1'800'000'000 - 2'592'000, 1'800'000'000, std::nullopt}));
  filter.setRange(10, 20);
  filter.setBranch(QStringLiteral("br-1"));
  EXPECT_EQ(filter.state(), (ComplianceAuditFilter{10, 20, QStringLiteral("br-1")}));
  // An empty branch means no branch filter and is stored as nullopt, so it equals a filter that
  // had none set.
  filter.setBranch(QString());
  EXPECT_EQ(filter.state().branchId, std::nullopt);
  filter.setBranch(QStringLiteral("br-2"));
  clock.advance(std::chrono::seconds(3600));
  // The reset reads the clock again rather than returning to the first range, so `until` moves on
  // by the 3600 seconds that passed.
  filter.reset();
  EXPECT_EQ(filter.state(), ComplianceAuditFilter::lastThirtyDays(clock));
  EXPECT_EQ(filter.state().until, 1'800'003'600);
  EXPECT_EQ(filter.state().branchId, std::nullopt);
  const ComplianceAuditFilter base{1, 2, std::nullopt};
  // When both are given, clearing wins over the new branch. The hash line below checks that
  // filters equal in value hash alike, however they were made.
  EXPECT_EQ(base.copyWith({.branchId = QStringLiteral("b"), .clearBranch = true}), base);
  EXPECT_EQ(qHash(base.copyWith({.since = 5})), qHash(ComplianceAuditFilter{5, 2, std::nullopt}));
}

// An empty page is acceptable when signed out, where it is marked as mock. Signed in, a refusal
// has to come out as an error, because an empty audit would read as having found nothing wrong.
TEST_F(ComplianceAuditTest, SignedOutEmptyMarkedPagesSignedInErrors) {
  auto signedOut = auditContainer(nullptr);
  const AuditSnapshot<MrpAuditRow> mock = awaitTask(signedOut->future(mrpAuditProvider));
  EXPECT_TRUE(mock.isMock);
  EXPECT_TRUE(mock.page.rows.isEmpty());

  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/antibiotic-register"), errorCode(403, "forbidden", "No access"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/expired-audit"),
               okData(Json::object({{"items", Json::array({Json::object({{"batch_no", "B-1"}})})}})));
  auto signedIn = auditContainer(makeClient());
  // Set before the audits are read, so that their requests carry the branch.
  signedIn->notifier(complianceAuditFilterProvider).setBranch(QStringLiteral("br-9"));
  try {
    run(signedIn->future(antibioticAuditProvider));
    // Records a failure without throwing, so it cannot be mistaken for the expected error in the
    // catch below.
    ADD_FAILURE() << "a refused audit read as clean";
  } catch (const ErrorValue &error) {
    EXPECT_EQ(error.typeName(), QStringLiteral("ComplianceAuditValidationError"));
  }
  const AuditSnapshot<ExpiredAuditRow> expired = run(signedIn->future(expiredAuditProvider));
  EXPECT_FALSE(expired.isMock);
  ASSERT_EQ(expired.page.rows.size(), 1);
  // The last request is the expired audit's, the second of the two reads, and it has to carry the
  // filter's branch.
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("branch_id")), QStringLiteral("br-9"));
}

}  // namespace
}  // namespace tavro::test::api_client_support
