#include "tests/tavrolinde_mobile/services/crash_log_test_support.h"

#include <QStringList>

#include <chrono>

namespace tavro::test {
namespace {

using namespace std::chrono_literals;

// --- scrubbing ---

struct CrashScrubCase {
  const char *name;
  QString input;
  QString expected;
};

class CrashScrub : public ::testing::TestWithParam<CrashScrubCase> {};

TEST_P(CrashScrub, ReplacesWhatTheScrubbersName) { EXPECT_EQ(scrubPii(GetParam().input), GetParam().expected); }

const QString kJwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c3IxIn0.c2lnbmF0dXJlX3g");

INSTANTIATE_TEST_SUITE_P(
    Table, CrashScrub,
    ::testing::Values(
        CrashScrubCase{"jwt", QStringLiteral("token ") + kJwt + QStringLiteral(" end"),
                       QStringLiteral("token [REDACTED_JWT] end")},
        // The token scrubber runs first, so the header keeps the JWT marker, not the bearer one.
        CrashScrubCase{"bearer_jwt", QStringLiteral("Authorization: Bearer ") + kJwt,
                       QStringLiteral("Authorization: Bearer [REDACTED_JWT]")},
        CrashScrubCase{"bearer_opaque", QStringLiteral("authorization: bearer abc.DEF-123="),
                       QStringLiteral("authorization: Bearer [REDACTED_TOKEN]")},
        CrashScrubCase{"phone_local", QStringLiteral("call 01712345678 now"),
                       QStringLiteral("call [REDACTED_PHONE] now")},
        CrashScrubCase{"phone_intl", QStringLiteral("+8801912345678"), QStringLiteral("[REDACTED_PHONE]")},
        CrashScrubCase{"phone_glued_to_word", QStringLiteral("x01712345678"), QStringLiteral("x01712345678")},
        CrashScrubCase{"phone_bengali_digits_are_not_digits", QStringLiteral("০১৭১২৩৪৫৬৭৮"),
                       QStringLiteral("০১৭১২৩৪৫৬৭৮")},
        CrashScrubCase{"pin_json", QStringLiteral(R"({"manager_pin": "1234", "x": 1})"),
                       QStringLiteral(R"({"manager_pin": "[REDACTED_PIN]", "x": 1})")},
        CrashScrubCase{"pin_hash_form", QStringLiteral("PIN_HASH=abcdef99 ok"),
                       QStringLiteral("PIN_HASH=[REDACTED_PIN] ok")},
        CrashScrubCase{"assistant_token", QStringLiteral("key tvl_pat_ABCdef12345 used"),
                       QStringLiteral("key tvl_pat_[REDACTED_TOKEN] used")},
        CrashScrubCase{"secret_double_quoted", QStringLiteral(R"({"password":"hunter 2"})"),
                       QStringLiteral(R"({"password":"[REDACTED_SECRET]"})")},
        CrashScrubCase{"secret_single_quoted", QStringLiteral("{'api_key': 'k-1'}"),
                       QStringLiteral("{'api_key': '[REDACTED_SECRET]'}")},
        CrashScrubCase{"secret_bare", QStringLiteral("refresh_token=r4nd0m, next"),
                       QStringLiteral("refresh_token=[REDACTED_SECRET], next")},
        CrashScrubCase{"secret_jwt_key", QStringLiteral("DEVICE_JWT_main: abc"),
                       QStringLiteral("DEVICE_JWT_main: [REDACTED_SECRET]")},
        CrashScrubCase{"email", QStringLiteral("mail rahim.uddin+pos@shop.com.bd ok"),
                       QStringLiteral("mail [REDACTED_EMAIL] ok")},
        CrashScrubCase{"phone_field", QStringLiteral(R"({"customer_phone": "+1 555 0100"})"),
                       QStringLiteral(R"({"customer_phone": "[REDACTED_PHONE]"})")},
        CrashScrubCase{"sale_id_with_uuid", QStringLiteral("sale sal_3f2b8c1e-1234-4abc-8def-0123456789ab failed"),
                       QStringLiteral("sale sal_[REDACTED_ID] failed")},
        CrashScrubCase{"product_id_short", QStringLiteral("prd_ABC123x"), QStringLiteral("prd_[REDACTED_ID]")},
        CrashScrubCase{"unknown_prefix_keeps_id", QStringLiteral("zzz_ABC123x"), QStringLiteral("zzz_ABC123x")},
        CrashScrubCase{"uuid_v4_any_case", QStringLiteral("id 3F2B8C1E-1234-4ABC-9DEF-0123456789AB."),
                       QStringLiteral("id [REDACTED_UUID].")},
        CrashScrubCase{"uuid_v1_stays", QStringLiteral("3f2b8c1e-1234-1abc-8def-0123456789ab"),
                       QStringLiteral("3f2b8c1e-1234-1abc-8def-0123456789ab")},
        CrashScrubCase{"dollar_in_text_is_not_a_template", QStringLiteral("price $1 pin=5678"),
                       QStringLiteral("price $1 pin=[REDACTED_PIN]")}),
    [](const ::testing::TestParamInfo<CrashScrubCase> &info) { return std::string(info.param.name); });

// --- fingerprints and classifiers ---

TEST(CrashFingerprint, DigitsAndLaterLinesDoNotMatterButTextDoes) {
  const auto base = crashDedupFingerprint(QStringLiteral("sale 12 failed\nmore"), QStringLiteral("at x.cpp:10\n#1"));
  EXPECT_EQ(base, crashDedupFingerprint(QStringLiteral("sale 9981 failed\nother"), QStringLiteral(" at x.cpp:77 ")));
  EXPECT_NE(base, crashDedupFingerprint(QStringLiteral("sale 12 refused"), QStringLiteral("at x.cpp:10")));
  EXPECT_NE(base, crashDedupFingerprint(QStringLiteral("sale 12 failed"), QStringLiteral("at y.cpp:10")));
}

TEST(CrashClassifiers, OnlyTheirOwnLibraryMakesThemHarmless) {
  const QString overflow = QStringLiteral("A RenderFlex overflowed by 12 pixels on the right.");
  EXPECT_TRUE(isCosmeticRenderOverflow(QStringLiteral("rendering library"), overflow));
  EXPECT_FALSE(isCosmeticRenderOverflow(QStringLiteral("widgets library"), overflow));
  const QString key = QStringLiteral("'hardware_keyboard.cpp': Failed assertion: the physical key is already pressed");
  EXPECT_TRUE(isBenignFrameworkKeyboardAssertion(QStringLiteral("services library"), key));
  EXPECT_FALSE(isBenignFrameworkKeyboardAssertion(QStringLiteral("rendering library"), key));
  EXPECT_FALSE(isBenignFrameworkKeyboardAssertion(QStringLiteral("services library"),
                                                  QStringLiteral("the physical key is already pressed")));
}

// --- breadcrumbs ---

class BreadcrumbRing : public CrashLogFixture {};

TEST_F(BreadcrumbRing, EntriesCarryTheUtcTimeAndAreCutToTwoHundredUnits) {
  clock.setNow(QDateTime(QDate(2025, 3, 4), QTime(9, 5, 3), Qt::UTC));
  Breadcrumbs::add(QStringLiteral("nav"), QStringLiteral("/pos"));
  // Each emoji is two UTF-16 units: the cut counts units, not characters.
  QString emoji;
  for (int i = 0; i < 300; ++i) emoji += QString::fromUtf8("😀");
  Breadcrumbs::add(QStringLiteral("sync"), emoji);
  const QStringList crumbs = Breadcrumbs::snapshot();
  ASSERT_EQ(crumbs.size(), 2);
  EXPECT_EQ(crumbs[0], QStringLiteral("09:05:03Z nav /pos"));
  EXPECT_EQ(crumbs[1].size(), 200);
  EXPECT_TRUE(crumbs[1].startsWith(QStringLiteral("09:05:03Z sync ")));
}

TEST_F(BreadcrumbRing, TheThirtyFirstEntryPushesOutTheFirst) {
  for (int i = 1; i <= 31; ++i) Breadcrumbs::add(QStringLiteral("nav"), QStringLiteral("/page/%1").arg(i));
  const QStringList crumbs = Breadcrumbs::snapshot();
  ASSERT_EQ(crumbs.size(), 30);
  EXPECT_TRUE(crumbs.front().endsWith(QStringLiteral(" nav /page/2")));
  EXPECT_TRUE(crumbs.back().endsWith(QStringLiteral(" nav /page/31")));
}

// --- the sink ---

class CrashSink : public CrashLogFixture {};

TEST_F(CrashSink, TheSameErrorIsRefusedUntilThreeHundredSecondsHavePassed) {
  sink->attach(store);
  EXPECT_TRUE(sink->record(QStringLiteral("sale 12 failed"), CrashSource::manual));
  clock.advance(299s);
  EXPECT_FALSE(sink->record(QStringLiteral("sale 13 failed"), CrashSource::manual));  // only digits differ
  EXPECT_TRUE(sink->record(QStringLiteral("stock read failed"), CrashSource::manual));  // another error
  clock.advance(1s);
  EXPECT_TRUE(sink->record(QStringLiteral("sale 14 failed"), CrashSource::manual));
  EXPECT_EQ(rowCount(), 3);
}

TEST_F(CrashSink, TheFortyFirstDistinctErrorOfAProcessIsRefused) {
  sink->attach(store);
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(sink->record(QStringLiteral("error ") + QString(i + 1, QLatin1Char('x')), CrashSource::zone)) << i;
  }
  EXPECT_FALSE(sink->record(QStringLiteral("yet another error"), CrashSource::zone));
  EXPECT_EQ(sink->recordedCount(), 40);
  EXPECT_EQ(rowCount(), 40);
}

TEST_F(CrashSink, ACrashBeforeTheStoreAttachesKeepsTheWorkspaceOfItsCaptureTime) {
  int recorded = 0;
  sink->setOnRecorded([&] { ++recorded; });
  sink->setWorkspace(QStringLiteral("shop-a"));
  sink->setCurrentRoute(QStringLiteral("/pos"));
  Breadcrumbs::add(QStringLiteral("nav"), QStringLiteral("/pos"));
  EXPECT_TRUE(sink->record(QStringLiteral("early crash"), CrashSource::zone, QStringLiteral("frame 1")));
  EXPECT_TRUE(sink->record(QStringLiteral("second early crash"), CrashSource::manual, QString(),
                           CrashRecordOptions{std::nullopt, QStringLiteral("/settings"), CrashSeverity::nonfatal}));
  EXPECT_EQ(sink->pendingCount(), 2);
  EXPECT_EQ(rowCount(), 0);

  sink->setWorkspace(QStringLiteral("shop-b"));
  sink->attach(store);
  EXPECT_EQ(sink->pendingCount(), 0);
  EXPECT_EQ(recorded, 1);  // once for the whole replay

  EXPECT_TRUE(sink->record(QStringLiteral("later crash"), CrashSource::zone));
  EXPECT_EQ(recorded, 2);
  const auto rows = db().query(QStringLiteral(
      "SELECT workspace_id, source, severity, message, stacktrace, route, breadcrumbs_json FROM crash_logs ORDER BY id"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0]["workspace_id"].asText(), QStringLiteral("shop-a"));
  EXPECT_EQ(rows[0]["source"].asText(), QStringLiteral("zone"));
  EXPECT_EQ(rows[0]["severity"].asText(), QStringLiteral("fatal"));
  EXPECT_EQ(rows[0]["stacktrace"].asText(), QStringLiteral("frame 1"));
  EXPECT_EQ(rows[0]["route"].asOptionalText(), QStringLiteral("/pos"));
  // The crumbs of the capture: the sign-in change to shop-b came later.
  EXPECT_EQ(decodeCrashBreadcrumbs(rows[0]["breadcrumbs_json"].asOptionalText()).size(), 2);
  EXPECT_EQ(rows[1]["severity"].asText(), QStringLiteral("nonfatal"));
  EXPECT_EQ(rows[1]["route"].asOptionalText(), QStringLiteral("/settings"));
  EXPECT_EQ(rows[2]["workspace_id"].asText(), QStringLiteral("shop-b"));
}

TEST_F(CrashSink, AFailedWriteGoesToThePersistFailureCallbackScrubbedAndStillCounts) {
  struct Failure {
    QString message, route, stack;
  };
  std::vector<Failure> failures;
  int recorded = 0;
  sink->setOnRecorded([&] { ++recorded; });
  sink->setOnPersistFailure([&](const QString &message, const QString &route, const QString &stack) {
    failures.push_back({message, route, stack});
  });
  sink->attach(store);
  database->close();

  EXPECT_TRUE(sink->record(QStringLiteral("login for a@b.co failed"), CrashSource::manual,
                           QStringLiteral("at pin=1234"),
                           CrashRecordOptions{std::nullopt, QStringLiteral("/customers/cus_ABCDEF12"), CrashSeverity::fatal}));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, QStringLiteral("login for [REDACTED_EMAIL] failed"));
  EXPECT_EQ(failures[0].route, QStringLiteral("/customers/cus_[REDACTED_ID]"));
  EXPECT_EQ(failures[0].stack, QStringLiteral("at pin=[REDACTED_PIN]"));
  EXPECT_EQ(recorded, 0);
  EXPECT_EQ(sink->recordedCount(), 1);
  EXPECT_FALSE(sink->record(QStringLiteral("login for a@b.co failed"), CrashSource::manual,
                            QStringLiteral("at pin=1234")));  // a repeat, even though nothing was stored
}

TEST_F(CrashSink, AFailedReplayIsNotPassedOn) {
  int failures = 0;
  sink->setOnPersistFailure([&](const QString &, const QString &, const QString &) { ++failures; });
  EXPECT_TRUE(sink->record(QStringLiteral("early"), CrashSource::zone));
  database->close();
  sink->attach(store);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(sink->pendingCount(), 0);
}

TEST_F(CrashSink, CallbacksThatThrowAreSwallowed) {
  sink->setOnRecorded([] { throw std::runtime_error("uploader broke"); });
  sink->attach(store);
  EXPECT_TRUE(sink->record(QStringLiteral("boom"), CrashSource::zone));
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(CrashSink, UnderTheTestHarnessNothingIsRecorded) {
  sink->attach(store);
  setTelemetryTestEnvironment(true);
  EXPECT_FALSE(sink->record(QStringLiteral("boom"), CrashSource::zone));
  setTelemetryTestEnvironment(false);
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(sink->recordedCount(), 0);
}

TEST_F(CrashSink, WorkspaceChangesLeaveSessionBreadcrumbs) {
  sink->setWorkspace(QString());  // already "__unknown__": no change
  EXPECT_TRUE(Breadcrumbs::snapshot().isEmpty());
  sink->setWorkspace(QStringLiteral("shop-a"));
  sink->setWorkspace(QStringLiteral("shop-a"));
  sink->setWorkspaceId(std::nullopt);
  const QStringList crumbs = Breadcrumbs::snapshot();
  ASSERT_EQ(crumbs.size(), 2);
  EXPECT_TRUE(crumbs[0].endsWith(QStringLiteral(" session signed_in")));
  EXPECT_TRUE(crumbs[1].endsWith(QStringLiteral(" session signed_out")));
  EXPECT_EQ(sink->workspaceId(), QStringLiteral("__unknown__"));
}

TEST_F(CrashSink, ExceptionsAreRecordedByTheirText) {
  sink->attach(store);
  EXPECT_TRUE(sink->record(std::make_exception_ptr(std::runtime_error("disk full")), CrashSource::isolateError));
  const auto row = db().queryOne(QStringLiteral("SELECT message, source FROM crash_logs"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("message").asText(), QStringLiteral("disk full"));
  EXPECT_EQ(row->value("source").asText(), QStringLiteral("isolate"));
}

TEST(CrashSettingsFailure, LeavesABreadcrumbWithTheSettingAndTheErrorType) {
  Breadcrumbs::clear();
  recordSettingsFailure(QStringLiteral("receipt_footer"), QStringLiteral("SqliteError"));
  const QStringList crumbs = Breadcrumbs::snapshot();
  ASSERT_EQ(crumbs.size(), 1);
  EXPECT_TRUE(crumbs[0].endsWith(QStringLiteral("Z settings.fail receipt_footer SqliteError")));
  Breadcrumbs::clear();
}

}  // namespace
}  // namespace tavro::test
