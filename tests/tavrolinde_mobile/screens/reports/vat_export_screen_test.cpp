// The Mushak and NBR export pages over a loopback server: the months and fiscal quarters offered, Generate
// and its request, the summary card, the saved files and the notice naming them, sharing, a picker change
// clearing the result, a late answer and a reopened page naming the period the files hold, signed out, a
// folder that cannot be written, and a share that fails.
#include "tavrolinde_mobile/src/screens/reports/vat_export_screen_p.h"

#include "tavrolinde_mobile/src/screens/reports/export_result_parts.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace vat_export_screen_test {

// Drives the two VAT export pages through a ReportsAreaRig, which holds the server, the clock, the
// export folder and the share dialogs. A page test fixes the day with on(), sets a route answered
// by vatAnswer(), opens the page, clicks Generate and waits for the result or error panel before
// it reads any text, because the answer comes in later. The answer carries both files as base64
// and no month or quarter, so a period in a title or file name has to come from the request. The
// period and time rules are called directly, without a page.
const QByteArray kCsv = QByteArrayLiteral("\xEF\xBB\xBFinvoice,vat\r\nS-1,150\r\n");
// Both samples are compared byte for byte with what was saved or shared. The byte order mark and
// CRLF line ends of the CSV and the bare LF line ends here would show up any text conversion on
// the way.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n% Mushak 6.3\n%%EOF\n");

// Builds one successful export answer. The keys of summaryExtra are laid over the base summary, so
// a test can add a field such as branch_id or replace one that is already there.
Json vatAnswer(Json summaryExtra = Json::object()) {
  // The VAT is 15% of the revenue: 1,234,567,800 x 0.15 = 185,185,170 paisa.
  Json summary = Json{{"sales_count", 1240}, {"total_revenue_paisa", 1'234'567'800}, {"total_vat_paisa", 185'185'170},
                      {"generated_at_iso", "2026-01-05T09:04:00Z"}};
  for (auto it = summaryExtra.begin(); it != summaryExtra.end(); ++it) summary[it.key()] = it.value();
  return Json{{"csv_b64", base64Of(kCsv)}, {"pdf_b64", base64Of(kPdf)}, {"summary", summary}};
}

// Noon UTC is 18:00 in Dhaka, so the day given is the same date on both clocks and the month or
// quarter picked cannot depend on which one is read.
AreaOptions on(QDate day, bool signedIn = true) {
  AreaOptions options;
  options.now = QDateTime(day, QTime(12, 0), QTimeZone::utc());
  options.signedIn = signedIn;
  return options;
}

// A file that cannot be opened gives a marker instead of empty bytes, so a failed comparison tells
// a missing file from an empty one.
QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ReportsIcons, TheIconsTheShiftAndZReportPagesAskForAreBundled) {
  // "unlock" on the shift page's Open shift button, "save" on the Z report's Save count: a missing one showed
  // nothing and logged a warning each time the page was drawn.
  for (const char *name : {"unlock", "save"}) EXPECT_TRUE(hasBundledIcon(QString::fromLatin1(name))) << name;
}

TEST(VatExportPeriods, MonthsAndFiscalQuartersNewestFirst) {
  // Twelve months counting the current one: January 2026 back eleven steps is February 2025, with
  // the year changing after the first step.
  const QStringList months = vatMonthOptions(QDate(2026, 1, 15));
  ASSERT_EQ(months.size(), 12);
  EXPECT_EQ(months.first(), QStringLiteral("2026-01"));
  EXPECT_EQ(months.at(1), QStringLiteral("2025-12"));
  EXPECT_EQ(months.last(), QStringLiteral("2025-02"));
  // March 31 is the hard case. Thirty days back is March 1, which would offer March twice, and
  // February has no 31st to land on.
  EXPECT_EQ(vatMonthOptions(QDate(2026, 3, 31)).at(1), QStringLiteral("2026-02")) << "the 31st steps back a whole month";

  // The fiscal year runs from July to June and is named by the year it starts in. June 30, 2026 is
  // therefore still 2025-Q4 and the next day is 2026-Q1, while March 2027 belongs to 2026-Q3. The
  // days sit on or near the quarter boundaries.
  const struct {
    QDate day;
    const char *quarter;
  } quarters[] = {{QDate(2026, 7, 1), "2026-Q1"},  {QDate(2026, 6, 30), "2025-Q4"}, {QDate(2026, 10, 10), "2026-Q2"},
                  {QDate(2027, 3, 5), "2026-Q3"},  {QDate(2026, 1, 1), "2025-Q3"},  {QDate(2026, 9, 30), "2026-Q1"},
                  {QDate(2026, 12, 31), "2026-Q2"}, {QDate(2026, 4, 1), "2025-Q4"}};
  for (const auto &c : quarters) EXPECT_EQ(vatQuarterText(c.day), QString::fromLatin1(c.quarter)) << c.day.toString().toStdString();
  // Eight quarters counting the current one. February 2026 lies in 2025-Q3, and the step back from
  // a Q1 goes to Q4 of the year before.
  EXPECT_EQ(vatQuarterOptions(QDate(2026, 2, 10)),
            (QStringList{"2025-Q3", "2025-Q2", "2025-Q1", "2024-Q4", "2024-Q3", "2024-Q2", "2024-Q1", "2023-Q4"}));
  // On the first day of a fiscal year its Q1 is offered already, though it has only begun.
  const QStringList fromJuly = vatQuarterOptions(QDate(2026, 7, 1));
  EXPECT_EQ(fromJuly.mid(0, 2), (QStringList{"2026-Q1", "2025-Q4"}));
}

TEST(VatExportParts, GenerationTimeOnDhakasClock) {
  // Dhaka is six hours ahead of UTC, so 09:04 becomes 15:04, shown as 3:04 PM.
  EXPECT_EQ(exportGeneratedTime(QStringLiteral("2026-01-05T09:04:00Z"), false), QStringLiteral("Jan 5, 2026 3:04 PM"));
  // 21:30 plus six hours passes midnight, so the date moves to January 6 as well. The input also
  // has fractions of a second and a written offset in place of the Z.
  EXPECT_EQ(exportGeneratedTime(QStringLiteral("2026-01-05T21:30:00.250+00:00"), false), QStringLiteral("Jan 6, 2026 3:30 AM"));
  // A time that cannot be parsed is shown as it came, and an empty one stays empty, so the card
  // never invents a date.
  EXPECT_EQ(exportGeneratedTime(QStringLiteral("yesterday at noon"), false), QStringLiteral("yesterday at noon"));
  EXPECT_EQ(exportGeneratedTime(QString(), false), QString());
  const QString bengali = exportGeneratedTime(QStringLiteral("2026-01-05T09:04:00Z"), true);
  EXPECT_TRUE(bengali.contains(QStringLiteral("২০২৬"))) << bengali.toStdString();
}

TEST(VatExportScreens, GenerateShowsTheCardSavesBothFilesAndNamesThem) {
  ReportsAreaRig rig(on(QDate(2026, 1, 15)));
  auto gate = LoopbackHttpGate::create();
  // The branch is in the answer on purpose: the subtitle check below could not show that Mushak
  // leaves it out if it were never sent.
  LoopbackHttpResponse answer = okData(vatAnswer(Json{{"fiscal_year", "2025-26"}, {"branch_id", "brn_7"}}));
  // The answer waits at the gate, which gives the test time to look at the page while the export
  // is running. After the release the same route also serves the second Generate.
  answer.heldBy(gate);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), answer);
  auto *screen = rig.open<MushakExportScreen>();
  EXPECT_EQ(screen->selectedPeriod(), QStringLiteral("2026-01"));
  EXPECT_EQ(screen->options().size(), 12);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("mushak-month-picker"))->currentText(), QStringLiteral("2026-01"));

  rig.click(QStringLiteral("mushak-generate"));
  // Once the server has the request and the gate is shut, the export is certainly under way, so
  // the disabled button can be checked without a race.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", "/api/exports/mushak").size() == 1; }));
  EXPECT_FALSE(rig.enabled(QStringLiteral("mushak-generate"))) << "disabled while the export runs";
  // The whole body is compared, so an extra field would fail too. The outer parentheses keep the
  // macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(rig.requests("POST", "/api/exports/mushak").at(0).bodyJson(), (Json{{"month", "2026-01"}}));
  gate->release();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-result")));
  EXPECT_TRUE(rig.enabled(QStringLiteral("mushak-generate")));
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-title")), QStringLiteral("Mushak 2026-01"));
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-subtitle")), QStringLiteral("Fiscal year 2025-26")) << "never the branch on Mushak";
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-sales-value")), QStringLiteral("1240"));
  // The expected text comes from reportsMoney, so this checks that the right amount reaches the
  // card and leaves the money format to that function.
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-revenue-value")), reportsMoney(1'234'567'800, false, false));
  // The answer has no vat_reconciliation_paisa, and a missing figure means no row. A figure of
  // zero does get one, as the NBR test shows.
  EXPECT_FALSE(rig.shows(QStringLiteral("export-summary-reconciliation")));
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-generated")), QStringLiteral("Generated Jan 5, 2026 3:04 PM"));

  const QString csvPath = rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01.csv");
  // No download button has been pressed yet: Generate itself writes both files, and the buttons
  // below are checked for the notice that names the path.
  EXPECT_EQ(fileBytes(csvPath), kCsv);
  EXPECT_EQ(fileBytes(rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01.pdf")), kPdf);
  rig.click(QStringLiteral("mushak-download-csv"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved csv to: ") + csvPath);
  EXPECT_EQ(rig.snackMs(), 6000);
  rig.click(QStringLiteral("mushak-download-pdf"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved pdf to: ") + rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01.pdf"));

  // The same month again keeps the return saved before and tells where the new one is.
  rig.click(QStringLiteral("mushak-generate"));
  // The new file is awaited before the panel, because a result was already on the page from the
  // first run and its panel alone would not prove that the second answer had come.
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01 (2).csv")); }));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-result")));
  // Both answers hold the same bytes, so the separate (2) file is what shows that a new name was
  // taken, and this shows that the first file is still whole.
  EXPECT_EQ(fileBytes(csvPath), kCsv);
  rig.click(QStringLiteral("mushak-download-csv"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved csv to: ") + rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01 (2).csv"));

  rig.click(QStringLiteral("mushak-share-pdf"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->offeredNames.size() == 1; }));
  // The share offers the plain name of the period, without the (2) that this run's CSV got in the
  // export folder.
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("tavrolinde_mushak_2026-01.pdf"));
  EXPECT_EQ(rig.dialogs->savedBytes(), kPdf);

  // Another month clears the result at once, without a request.
  rig.chooseIndex(QStringLiteral("mushak-month-picker"), 1);
  EXPECT_EQ(screen->selectedPeriod(), QStringLiteral("2025-12"));
  EXPECT_FALSE(rig.shows(QStringLiteral("mushak-result")));
  // The two requests are the two Generate clicks above. Choosing a month added none.
  EXPECT_EQ(rig.requests("POST", "/api/exports/mushak").size(), 2);
}

TEST(VatExportScreens, ALateAnswerAndAReopenedPageNameThePeriodTheFilesHold) {
  // In March the picker holds 2026-03, 2026-02 and 2026-01 at indexes 0, 1 and 2, which the
  // choices below count on.
  ReportsAreaRig rig(on(QDate(2026, 3, 2)));
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse answer = okData(vatAnswer());
  answer.heldBy(gate);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), answer);
  rig.open<MushakExportScreen>();
  rig.chooseIndex(QStringLiteral("mushak-month-picker"), 2);  // 2026-01
  rig.click(QStringLiteral("mushak-generate"));
  // The picker may move only after January's request has reached the server. Moved earlier, the
  // change could come before the export and the late answer would not be tested.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("POST", "/api/exports/mushak").size() == 1; }));
  rig.chooseIndex(QStringLiteral("mushak-month-picker"), 1);  // 2026-02 while January runs
  gate->release();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-result")));
  // Changing the month clears a result that is already shown, but one that arrives afterwards is
  // still shown. Its title has to keep the month that was asked for, not the one now in the
  // picker.
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-title")), QStringLiteral("Mushak 2026-01"));
  rig.click(QStringLiteral("mushak-download-csv"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved csv to: ") + rig.exportFolder + QStringLiteral("/tavrolinde_mushak_2026-01.csv"));
  rig.click(QStringLiteral("mushak-share-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->offeredNames.size() == 1; }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("tavrolinde_mushak_2026-01.csv"));
  EXPECT_EQ(rig.dialogs->savedBytes(), kCsv);

  // The page reopened: the picker starts on this month, the card still tells January's files.
  rig.closeWindow();
  auto *again = rig.open<MushakExportScreen>();
  EXPECT_EQ(again->selectedPeriod(), QStringLiteral("2026-03"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-result")));
  EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-title")), QStringLiteral("Mushak 2026-01"));
  rig.click(QStringLiteral("mushak-share-pdf"));
  // The list of offered names keeps growing within a rig, so the second share makes two.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialogs->offeredNames.size() == 2; }));
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("tavrolinde_mushak_2026-01.pdf"));
}

TEST(VatExportScreens, NbrCardShowsTheBranchAndAZeroReconciliation) {
  // Zero and absent are different answers. A reconciliation of 0 is a figure and gets its row,
  // while a summary without the field gets none, and one without a branch has no subtitle.
  const struct {
    Json extra;
    const char *subtitle;
    bool reconciliation;
  } cases[] = {{Json{{"branch_id", "brn_7"}, {"fiscal_year", "2025-26"}, {"vat_reconciliation_paisa", 0}}, "Branch brn_7", true},
               {Json::object(), nullptr, false}};
  for (const auto &c : cases) {
    // A new rig for each case: the file check at the end expects the plain name, which a file left
    // by the case before would turn into a (2).
    ReportsAreaRig rig(on(QDate(2026, 2, 10)));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"), okData(vatAnswer(c.extra)));
    auto *screen = rig.open<NbrExportScreen>();
    EXPECT_EQ(screen->selectedPeriod(), QStringLiteral("2025-Q3"));
    rig.click(QStringLiteral("nbr-generate"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("nbr-result")));
    // NBR sends its quarter under "period", where Mushak sends its month under "month".
    EXPECT_EQ(rig.requests("POST", "/api/exports/nbr").at(0).bodyJson(), (Json{{"period", "2025-Q3"}}));
    EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-title")), QStringLiteral("NBR 2025-Q3"));
    EXPECT_EQ(rig.shows(QStringLiteral("export-summary-subtitle")), c.subtitle != nullptr);
    if (c.subtitle) { EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-subtitle")), QString::fromLatin1(c.subtitle)) << "never the fiscal year"; }
    EXPECT_EQ(rig.shows(QStringLiteral("export-summary-reconciliation")), c.reconciliation);
    if (c.reconciliation) { EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-reconciliation-value")), reportsMoney(0, false, false)); }
    EXPECT_EQ(fileBytes(rig.exportFolder + QStringLiteral("/tavrolinde_nbr_2025-Q3.csv")), kCsv);
  }
}

TEST(VatExportScreens, SignedOutIsNoActiveWorkspaceAtOnce) {
  ReportsAreaRig rig(on(QDate(2026, 1, 15), false));
  rig.open<MushakExportScreen>();
  bool sawLoading = false;
  // Listening starts before the click, and the flag stays set once raised, so even a loading phase
  // that is over by the time of the check is caught.
  auto held = rig.container->listen(mushakExportControllerProvider, [&](const auto &, const AsyncValue<ExportState> &next) {
    sawLoading = sawLoading || next.isLoading();
  });
  rig.click(QStringLiteral("mushak-generate"));
  // Checked straight after the click with no wait, so the error has to be on the page by the time
  // the click returns.
  ASSERT_TRUE(rig.shows(QStringLiteral("mushak-error")));
  EXPECT_FALSE(sawLoading) << "no loading phase";
  EXPECT_EQ(rig.textOf(QStringLiteral("mushak-error-text")), QStringLiteral("No active workspace"));
}

TEST(VatExportScreens, ServerRefusalsAndAnUnwritableFolderAreThePanelNeverSaved) {
  {
    ReportsAreaRig rig(on(QDate(2026, 1, 15)));
    // The panel shows the server's message, not its code or status.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), refusal(422, "no_sales", "No sales in 2026-01"));
    rig.open<MushakExportScreen>();
    rig.click(QStringLiteral("mushak-generate"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-error")));
    EXPECT_EQ(rig.textOf(QStringLiteral("mushak-error-text")), QStringLiteral("No sales in 2026-01"));
    EXPECT_TRUE(rig.enabled(QStringLiteral("mushak-generate")));
  }
  {
    ReportsAreaRig rig(on(QDate(2026, 1, 15)));
    // A plain file stands where the folder should be: nothing can be written under it, whoever runs.
    const QString blocked = QDir(rig.folder.path()).filePath(QStringLiteral("not-a-folder"));
    QFile plain(blocked);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    rig.exportFolder = blocked;
    // The server's answer is good here, so the error can come only from writing the files.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(vatAnswer()));
    rig.open<MushakExportScreen>();
    rig.click(QStringLiteral("mushak-generate"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-error")));
    EXPECT_FALSE(rig.shows(QStringLiteral("mushak-download-csv")));
    EXPECT_FALSE(rig.snackText().startsWith(QStringLiteral("Saved")));
    // The text is matched without an extension, so it holds whichever of the two files the error
    // names.
    EXPECT_TRUE(rig.textOf(QStringLiteral("mushak-error-text")).contains(QStringLiteral("tavrolinde_mushak_2026-01")));
  }
}

TEST(VatExportScreens, AFailedShareIsToldInTheLanguageOfThePage) {
  for (const bool bn : {false, true}) {
    ReportsAreaRig rig(on(QDate(2026, 1, 15)));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(vatAnswer()));
    rig.open<MushakExportScreen>(bn);
    rig.click(QStringLiteral("mushak-generate"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("mushak-result")));
    // The share folder is broken only after the result is shown, so the export succeeds and the
    // share alone fails. Nothing creates this folder.
    rig.dialogs->saveFolder = rig.folder.filePath(QStringLiteral("missing"));
    rig.click(QStringLiteral("mushak-share-csv"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
    // Only the opening words are fixed, since the reason after the colon is not part of this rule.
    EXPECT_TRUE(rig.snackText().startsWith(bn ? QStringLiteral("শেয়ার ব্যর্থ: ") : QStringLiteral("Share failed: "))) << rig.snackText().toStdString();
    EXPECT_TRUE(rig.shows(QStringLiteral("mushak-result"))) << "the result stays";
    // English stays where the return names its own fields.
    EXPECT_EQ(rig.textOf(QStringLiteral("export-summary-title")), QStringLiteral("Mushak 2026-01"));
    if (bn) { EXPECT_TRUE(rig.textOf(QStringLiteral("export-summary-revenue-value")).startsWith(QStringLiteral("৳"))); }
  }
}

// A language switched while a Mushak or NBR page is open, before and after a pack is made: no English text is
// left where the page has a Bengali one, the period chosen stays, and nothing is asked of the server again.
TEST(VatExportScreens, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The app's locale is shared by the whole process. The destructor puts it back however the test
  // ends, so later tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    bool mushak;
    bool generated;
  } cases[] = {{"Mushak, nothing made", true, false}, {"Mushak with its pack", true, true}, {"NBR with its pack", false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    const QString prefix = c.mushak ? QStringLiteral("mushak") : QStringLiteral("nbr");
    const QString path = c.mushak ? QStringLiteral("/api/exports/mushak") : QStringLiteral("/api/exports/nbr");
    // Takes one page to the state of the case and returns its texts. All three rigs go through it,
    // so the sets differ by language and not by what was done. Both fiscal year and branch are
    // sent, which gives either page its subtitle.
    const auto opened = [&](ReportsAreaRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("POST"), path, okData(vatAnswer(Json{{"fiscal_year", "2025-26"}, {"branch_id", "brn_7"}})));
      if (c.mushak) rig.open<MushakExportScreen>(bengali);
      else rig.open<NbrExportScreen>(bengali);
      if (c.generated) {
        rig.click(prefix + QStringLiteral("-generate"));
        EXPECT_TRUE(rig.waitFor(prefix + QStringLiteral("-result")));
      }
      return test::settledTextsIn(rig.window());
    };
    ReportsAreaRig english(on(QDate(2026, 1, 15)));
    // A page opened in English and one opened in Bengali are the two references. The third, opened
    // in English and then switched, is compared with them.
    const QSet<QString> englishTexts = opened(english, false);
    ReportsAreaRig bengali(on(QDate(2026, 1, 15)));
    const QSet<QString> bengaliTexts = opened(bengali, true);
    if (c.generated) {
      // Where the file went is told in English on a Bengali page too, as its name and path are.
      bengali.click(prefix + QStringLiteral("-download-pdf"));
      EXPECT_TRUE(bengali.snackText().startsWith(QStringLiteral("Saved pdf to: "))) << bengali.snackText().toStdString();
    }
    ReportsAreaRig rig(on(QDate(2026, 1, 15)));
    opened(rig, false);
    // Counted after the page has settled, so any request beyond this number would come from the
    // switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Proves that the check can fail: the English texts passed off as the switched page must be
    // reported as left over.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.shows(prefix + QStringLiteral("-result")), c.generated);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case opens its first page as the English reference, so the locale has to be back
    // before the loop goes round. RestoreLocale acts only at the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace vat_export_screen_test
}  // namespace tavro::reports_test
