/*
 * Runs the crash log store against a real database on a clock the test sets, and checks what a
 * crash becomes on its way in, waiting, and after upload. A crash goes in through record, which
 * scrubs its texts and trims the table; unsent hands out the waiting rows for one workspace, and
 * markUploaded stamps them so that they are not handed out again. The last tests leave the fixture
 * aside: they check the version label as a plain function, and the process-wide sink that holds a
 * crash until the database provider attaches a store to it. The store and the tests read the same
 * clock, so the time has to be set before the call whose stamp is checked.
 */
#include "tests/tavrolinde_mobile/services/crash_log_test_support.h"

#include "tavrolinde_mobile/src/state/app_info.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>

#include <chrono>

namespace tavro::test {
namespace {

using namespace std::chrono_literals;

class CrashLogStore : public CrashLogFixture {
 protected:
  // Writes one fatal, manual crash at the clock's present time, without library, route or stack
  // trace, and passes on what record answers: the new row's id, or none when the write failed. The
  // crumbs come last here but first in record.
  std::optional<qint64> put(const QString &message, const QString &workspace = QStringLiteral("shop-a"),
                            const QStringList &crumbs = {}) {
    return store->record(crumbs, message, std::nullopt, clock.nowUtc(), std::nullopt, CrashSeverity::fatal,
                         CrashSource::manual, QString(), workspace);
  }
};

TEST_F(CrashLogStore, WritesEveryColumnScrubbed) {
  store->setAppVersion(QStringLiteral("1.4.2+57"));
  // The 250 milliseconds show that the stored time keeps its fraction.
  clock.setNow(QDateTime(QDate(2025, 6, 1), QTime(10, 0, 0, 250), Qt::UTC));
  // Each text argument carries its own kind of private text, so a column that skipped scrubbing
  // would fail its own check below: a customer id in the crumb, a phone number in the message, an
  // e-mail address in the library, a sale id in the route and a bearer token in the stack trace.
  const auto id = store->record({QStringLiteral("10:00:00Z nav /customers/cus_ABCDEF12")},
                                QStringLiteral("failed for 01712345678"), QStringLiteral("lib a@b.co"),
                                clock.nowUtc(), QStringLiteral("/sales/sal_XYZ12345"), CrashSeverity::nonfatal,
                                CrashSource::platformDispatcher, QStringLiteral("Bearer abc"), QString());
  ASSERT_TRUE(id);
  const auto row = db().queryOne(QStringLiteral("SELECT * FROM crash_logs WHERE id = ?"), *id);
  ASSERT_TRUE(row);
  // A crash recorded with an empty workspace is stored under this marker rather than as empty
  // text; unsent later offers such rows to whichever workspace asks.
  EXPECT_EQ(row->value("workspace_id").asText(), QStringLiteral("__unknown__"));
  EXPECT_EQ(row->value("ts").asText(), QStringLiteral("2025-06-01T10:00:00.250Z"));
  EXPECT_EQ(row->value("source").asText(), QStringLiteral("platform_dispatcher"));
  EXPECT_EQ(row->value("severity").asText(), QStringLiteral("nonfatal"));
  EXPECT_EQ(row->value("message").asText(), QStringLiteral("failed for [REDACTED_PHONE]"));
  EXPECT_EQ(row->value("stacktrace").asText(), QStringLiteral("Bearer [REDACTED_TOKEN]"));
  EXPECT_EQ(row->value("library").asOptionalText(), QStringLiteral("lib [REDACTED_EMAIL]"));
  EXPECT_EQ(row->value("route").asOptionalText(), QStringLiteral("/sales/sal_[REDACTED_ID]"));
  // Scrubbing keeps the id's prefix and the text around it, so the crumb still tells which kind of
  // page was open, and the column stays valid JSON.
  EXPECT_EQ(row->value("breadcrumbs_json").asOptionalText(),
            QStringLiteral(R"(["10:00:00Z nav /customers/cus_[REDACTED_ID]"])"));
  EXPECT_EQ(row->value("app_version").asText(), QStringLiteral("1.4.2+57"));
  EXPECT_EQ(row->value("platform").asText(), QStringLiteral("windows"));
  EXPECT_TRUE(row->value("uploaded_at").isNull());
}

TEST_F(CrashLogStore, EmptyOptionalTextsAndNoBreadcrumbsStoreNull) {
  // Library and route are given here as empty texts, not as none. Both must end up NULL, while the
  // stack trace, which is not optional, keeps its empty text.
  const auto id = store->record({}, QStringLiteral("boom"), QString(), clock.nowUtc(), QString(),
                                CrashSeverity::fatal, CrashSource::zone, QString(), QStringLiteral("shop-a"));
  ASSERT_TRUE(id);
  const auto row = db().queryOne(QStringLiteral("SELECT library, route, breadcrumbs_json, stacktrace FROM crash_logs"));
  EXPECT_TRUE(row->value("library").isNull());
  EXPECT_TRUE(row->value("route").isNull());
  EXPECT_TRUE(row->value("breadcrumbs_json").isNull());
  EXPECT_EQ(row->value("stacktrace").asText(), QString());
  const auto unsent = store->unsent(25, QStringLiteral("shop-a"));
  ASSERT_EQ(unsent.size(), 1u);
  // A NULL column comes back as an empty list, so an uploader needs no case of its own for a crash
  // without breadcrumbs.
  EXPECT_TRUE(unsent[0].breadcrumbs.isEmpty());
}

TEST_F(CrashLogStore, TheHundredAndFirstInsertRemovesTheOldestEvenUnsent) {
  std::vector<qint64> ids;
  // The table holds 100 rows. Insert 101 pushes out ids[0], although nothing has been uploaded:
  // the cap comes before delivery.
  for (int i = 0; i < 101; ++i) ids.push_back(put(QStringLiteral("crash %1").arg(i)).value());
  EXPECT_EQ(rowCount(), 100);
  const auto oldest = db().queryOne(QStringLiteral("SELECT MIN(id) AS lo, MAX(id) AS hi FROM crash_logs"));
  // Both ends are checked because the count alone would also be 100 if the newest insert had been
  // dropped instead of the oldest.
  EXPECT_EQ(oldest->value("lo").asInt(), ids[1]);
  EXPECT_EQ(oldest->value("hi").asInt(), ids[100]);
}

TEST_F(CrashLogStore, AnUploadRowCarriesAtMostFifteenBreadcrumbs) {
  QStringList crumbs;
  // Of 30 crumbs the first 15 stay, "crumb 1" to "crumb 15", so the order in which a caller passes
  // them decides what is lost.
  for (int i = 1; i <= 30; ++i) crumbs << QStringLiteral("crumb %1").arg(i);
  put(QStringLiteral("boom"), QStringLiteral("shop-a"), crumbs);
  const auto rows = store->unsent(25, QStringLiteral("shop-a"));
  ASSERT_EQ(rows.size(), 1u);
  // The cap has to hold in the JSON text as well as in the decoded list, since the row carries
  // both.
  EXPECT_EQ(decodeCrashBreadcrumbs(rows[0].breadcrumbsJson).size(), 15);
  ASSERT_EQ(rows[0].breadcrumbs.size(), 15);
  EXPECT_EQ(rows[0].breadcrumbs.front(), QStringLiteral("crumb 1"));
  EXPECT_EQ(rows[0].breadcrumbs.back(), QStringLiteral("crumb 15"));
}

TEST(CrashBreadcrumbDecoding, KeepsTextEntriesAndGivesNothingForAnythingElse) {
  EXPECT_TRUE(decodeCrashBreadcrumbs(std::nullopt).isEmpty());
  EXPECT_TRUE(decodeCrashBreadcrumbs(QString()).isEmpty());
  EXPECT_TRUE(decodeCrashBreadcrumbs(QStringLiteral("not json")).isEmpty());
  // Valid JSON is not enough: an object at the top gives nothing, and inside an array the 3 and
  // the null are dropped rather than turned into text.
  EXPECT_TRUE(decodeCrashBreadcrumbs(QStringLiteral(R"({"a":"b"})")).isEmpty());
  EXPECT_EQ(decodeCrashBreadcrumbs(QStringLiteral(R"(["a", 3, null, "b"])")), (QStringList{"a", "b"}));
}

TEST_F(CrashLogStore, UnsentRowsAreTheWorkspacesOwnAndThoseOfNobodyOldestFirst) {
  const qint64 a1 = put(QStringLiteral("a1")).value();
  // The empty workspace makes this a row of nobody, placed between rows of shop-a so that the
  // order by age shows in the result.
  const qint64 nobody = put(QStringLiteral("nobody"), QString()).value();
  const qint64 b1 = put(QStringLiteral("b1"), QStringLiteral("shop-b")).value();
  const qint64 a2 = put(QStringLiteral("a2")).value();

  auto idsOf = [](const std::vector<UnsentCrashRow> &rows) {
    std::vector<qint64> ids;
    for (const auto &row : rows) ids.push_back(row.id);
    return ids;
  };
  EXPECT_EQ(idsOf(store->unsent(25, QStringLiteral("shop-a"))), (std::vector<qint64>{a1, nobody, a2}));
  // The limit applies after rows of other workspaces are left out and counts from the oldest, so 2
  // gives a1 and nobody.
  EXPECT_EQ(idsOf(store->unsent(2, QStringLiteral("shop-a"))), (std::vector<qint64>{a1, nobody}));
  // An empty workspace lifts the filter, which is why b1 appears here and nowhere above.
  EXPECT_EQ(idsOf(store->unsent(25, QString())), (std::vector<qint64>{a1, nobody, b1, a2}));

  store->markUploaded({a1, nobody});
  EXPECT_EQ(idsOf(store->unsent(25, QStringLiteral("shop-a"))), (std::vector<qint64>{a2}));
}

TEST_F(CrashLogStore, MarkingUploadsStampsOnlyTheGivenRowsInOneStatement) {
  const qint64 a = put(QStringLiteral("a")).value();
  const qint64 b = put(QStringLiteral("b")).value();
  const qint64 c = put(QStringLiteral("c")).value();
  const qint64 d = put(QStringLiteral("d")).value();

  // The four inserts above ran statements too, so the count starts afresh here. An empty list of
  // ids must not reach the database at all.
  db().resetStatementCount();
  store->markUploaded({});
  EXPECT_EQ(db().statementCount(), 0);

  // Moving the clock after the inserts proves that the stamp is the time of marking and not the
  // time of the crash.
  clock.setNow(QDateTime(QDate(2025, 7, 1), QTime(8, 30), Qt::UTC));
  // The ids leave out b, which lies between a and c, so an update over a range of ids would be
  // caught at rows[1].
  store->markUploaded({a, c, d});
  EXPECT_EQ(db().statementCount(), 1);
  const auto rows = db().query(QStringLiteral("SELECT id, uploaded_at FROM crash_logs ORDER BY id"));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0]["uploaded_at"].asOptionalText(), QStringLiteral("2025-07-01T08:30:00.000Z"));
  EXPECT_TRUE(rows[1]["uploaded_at"].isNull());
  EXPECT_EQ(rows[1]["id"].asInt(), b);
  EXPECT_EQ(rows[3]["uploaded_at"].asOptionalText(), QStringLiteral("2025-07-01T08:30:00.000Z"));
}

TEST_F(CrashLogStore, RecentListsEveryWorkspaceNewestFirstAndClearRemovesAll) {
  put(QStringLiteral("old"), QStringLiteral("shop-a"));
  const qint64 newer = put(QStringLiteral("new"), QStringLiteral("shop-b")).value();
  // The store writes readable times itself, so a broken one has to be put in with SQL. The same
  // statement marks the row as uploaded, which recent must still list.
  db().execute(QStringLiteral("UPDATE crash_logs SET ts = 'garbage', uploaded_at = '2025-01-01T00:00:00.000Z' "
                              "WHERE id = ?"),
               newer);
  // The clock moves on before listing, so the fallback time for the broken row cannot be mistaken
  // for the time at which it was written.
  clock.setNow(QDateTime(QDate(2025, 9, 9), QTime(9, 9, 9), Qt::UTC));
  const auto entries = store->recent();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, newer);
  EXPECT_EQ(entries[0].workspaceId, QStringLiteral("shop-b"));
  EXPECT_EQ(entries[0].ts, clock.nowUtc());  // an unreadable time shows the time of listing
  EXPECT_TRUE(entries[0].isUploaded());
  EXPECT_FALSE(entries[1].isUploaded());
  EXPECT_EQ(entries[1].ts, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));

  store->clear();
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(CrashLogStore, AWriteOnAClosedDatabaseAnswersNone) {
  database->close();
  // A failed write is answered with none, while a failed read throws, so code that calls unsent
  // has to expect an exception.
  EXPECT_FALSE(put(QStringLiteral("boom")).has_value());
  EXPECT_ANY_THROW(store->unsent(25, QString()));
}

struct CrashVersionCase {
  QString version, build, expected;
};

// The label is cut to 32 characters after joining. The last case has a version of 28 characters;
// with the plus sign 29 are used, which leaves room for "424" out of "4242". A version of 40 nines
// fills the label by itself and its build disappears.
TEST(CrashVersionLabel, JoinsVersionAndBuildOnlyWhenBothAreKnown) {
  const QString longVersion(40, QLatin1Char('9'));
  for (const CrashVersionCase &c : std::vector<CrashVersionCase>{
           {"1.4.2", "57", "1.4.2+57"},
           {"1.4.2", "", "1.4.2"},
           {"1.4.2", "unknown", "1.4.2"},
           {"unknown", "57", "unknown"},
           {longVersion, "1", QString(32, QLatin1Char('9'))},
           {"1.0.0-beta.12345678901234567", "4242", "1.0.0-beta.12345678901234567+424"},
       }) {
    EXPECT_EQ(crashAppVersionLabel(c.version, c.build), c.expected) << c.version.toStdString();
  }
  // The label lives in the repository object and needs no database, so a null one is enough here.
  // An empty label turns into "unknown".
  CrashLogRepository repository(nullptr);
  repository.setAppVersion(QString());
  EXPECT_EQ(repository.appVersion(), QStringLiteral("unknown"));
}

// The provider attaches the process's sink when the database opens: crashes captured before then are
// written with their version label.
TEST(CrashLogStoreProvider, AttachesTheSinkAndWritesWhatWaited) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The test environment is switched off just for the one record call. Its answer is asserted
  // after the switch is back on, because a failing ASSERT returns at once and would leave the
  // process in the wrong state for later tests.
  setTelemetryTestEnvironment(false);
  CrashLogSink &sink = CrashLogSink::instance();
  // The sink is shared by the whole process, so this test depends on no earlier one having left a
  // store attached.
  ASSERT_FALSE(sink.hasStore());
  const QString message = QStringLiteral("crash before the database opened");
  const bool accepted = sink.record(message, CrashSource::zone);
  setTelemetryTestEnvironment(true);
  ASSERT_TRUE(accepted);

  AppInfo info;
  info.version = QStringLiteral("2.0.1");
  info.buildNumber = QStringLiteral("88");
  {
    ProviderContainer container({
        overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3"))),
        appInfoProvider.overriddenWith([info](Ref) -> QCoro::Task<AppInfo> { co_return info; }),
    });
    // The subscription keeps the provider watched while the database opens; until then reading it
    // gives null, which the next line waits out.
    auto subscription = container.listen(crashLogRepositoryProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(processEventsUntil([&] { return container.read(crashLogRepositoryProvider) != nullptr; }));
    const auto store = container.read(crashLogRepositoryProvider);
    EXPECT_TRUE(sink.hasStore());
    EXPECT_EQ(store->appVersion(), QStringLiteral("2.0.1+88"));
    // The crash was recorded without a workspace, and the empty filter finds it whichever one it
    // was stored under.
    const auto rows = store->unsent(25, QString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].message, message);
    EXPECT_EQ(rows[0].source, QStringLiteral("zone"));
  }
  // The inner block has ended, so the container is gone, and the shared sink must not keep a store
  // whose database went with it.
  EXPECT_FALSE(sink.hasStore());  // detached with the database
}

}  // namespace
}  // namespace tavro::test
