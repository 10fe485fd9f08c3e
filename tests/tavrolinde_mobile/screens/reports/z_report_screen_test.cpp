// The Z report page against a loopback server: when it generates by itself, the window and picked date,
// the counted cash and where it is kept, the copy, print and export actions, and the failure titles.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"
#include "tests/tavrolinde_mobile/screens/reports/z_report_fixtures.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/support/rfc4180_reader.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace z_report_screen_test {

// Drives the whole Z report page through ReportsRig: a loopback server answers the requests,
// clicks and typing go to widgets found by object name, and results are read back from the
// container, the store, the clipboard and the file dialogs. Most tests call start(), adjust the
// clock or the routes, open the page and wait in ready() for the card. Saving a count changes the
// controller's adjustment and the stored entry, and the card, copy and export take it from there.
// Two free helpers turn card texts and CSV records back into paisa, so that the two can be
// compared.
class ZReportScreenTest : public ::testing::Test {
 protected:
  // Puts up a new rig whose server writes the asked date into the answer, so the report has the
  // date the page asked for and not the fixture's own. The answer is captured by value: changing
  // the caller's Json afterwards has no effect. The route has to stand before the page opens,
  // since opening can generate at once.
  void start(RigOptions options = {}, Json answer = fullZReportJson()) {
    rig = std::make_unique<ReportsRig>(options);
    rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), [answer](const LoopbackHttpRequest &request) {
      Json shown = answer;
      shown["date"] = request.query.queryItemValue(QStringLiteral("date")).toStdString();
      return okData(shown);
    });
  }
  // Keeps repeats, so the size of the list is the number of times the report was asked for.
  QStringList askedDates() const {
    QStringList dates;
    for (const LoopbackHttpRequest &request : rig->requests("GET", "/api/sales/z-report")) {
      dates.append(request.query.queryItemValue(QStringLiteral("date")));
    }
    return dates;
  }
  ZReportState state() const { return rig->container->read(zReportControllerProvider); }
  // True once a report card shows, whichever request it came from; a test about a second request
  // therefore counts askedDates() as well.
  bool ready() { return rig->settleUntil([&] { return rig->shows(QStringLiteral("z-report-card")); }); }
  // Types a count and presses Save but checks nothing, so it serves refused input too. The callers
  // look at the state, the snack or the card.
  void saveCount(const QString &typed) {
    rig->retype(QStringLiteral("z-report-counted-field"), typed);
    rig->click(QStringLiteral("z-report-save-count"));
    rig->settle(60);
  }

  // Assigning a new rig builds it before the old one is destroyed, so for a moment both exist. A
  // test that needs the old one gone first has to reset the pointer itself.
  std::unique_ptr<ReportsRig> rig;
};

TEST_F(ZReportScreenTest, TheFirstOpenGeneratesTodayOnceWhenSignedIn) {
  start();
  // 23:30 UTC on the 4th is 05:30 on the 5th in Dhaka, so the day asked for must be the 5th; the
  // UTC date would give the 4th.
  rig->clock.setNow(QDateTime(QDate(2026, 1, 4), QTime(23, 30), Qt::UTC));
  rig->openZReport();
  ASSERT_TRUE(ready());
  EXPECT_EQ(askedDates(), QStringList{QStringLiteral("2026-01-05")});
  EXPECT_EQ(rig->visible<QAbstractButton>(QStringLiteral("z-report-generate"))->text(), QStringLiteral("Refresh"));
  // The report outlives the page: opening it again shows it and asks nothing.
  rig->closeWindow();
  rig->openZReport();
  ASSERT_TRUE(ready());
  // This wait is expected to run out. It gives a late second request time to arrive, where an
  // immediate count would pass too early.
  EXPECT_FALSE(rig->settleUntil([&] { return askedDates().size() > 1; }, 100)) << "opening it again asked again";
  EXPECT_EQ(askedDates().size(), 1);

  // Another window drops the report until Generate is pressed; the same business day is asked.
  rig->click(QStringLiteral("z-report-period-today"));
  ASSERT_TRUE(rig->emptyState(QStringLiteral("z-report-idle")));
  EXPECT_EQ(rig->emptyState(QStringLiteral("z-report-idle"))->setup().title, QStringLiteral("Generate a report"));
  rig->click(QStringLiteral("z-report-generate"));
  ASSERT_TRUE(ready());
  EXPECT_EQ(askedDates(), (QStringList{QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05")}));

  // A new rig brings a new server, so the earlier requests are not in its count. requestCount() is
  // not limited to the report's path, which makes this a check for no traffic rather than for no
  // report.
  RigOptions signedOut;
  signedOut.signedIn = false;
  start(signedOut);
  rig->openZReport();
  rig->settleUntil([&] { return rig->emptyState(QStringLiteral("z-report-idle")) != nullptr; });
  EXPECT_TRUE(rig->emptyState(QStringLiteral("z-report-idle")));
  EXPECT_FALSE(rig->settleUntil([&] { return rig->server.requestCount() > 0; }, 150)) << "a request made signed out";
  EXPECT_EQ(rig->server.requestCount(), 0);
}

TEST_F(ZReportScreenTest, APickedDateIsShownAndAsked) {
  start();
  rig->openZReport();
  ASSERT_TRUE(ready());
  rig->click(QStringLiteral("z-report-period-custom"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
  EXPECT_EQ(rig->textOf(QStringLiteral("date-filter-help")), QStringLiteral("Pick a date"));
  rig->visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"))->setSelectedDate(QDate(2026, 1, 3));
  rig->click(QStringLiteral("date-filter-ok"));
  // Accepting the date drops the report on show and leaves the page idle. The picked day is asked
  // for once Generate is pressed.
  ASSERT_TRUE(rig->emptyState(QStringLiteral("z-report-idle")));
  EXPECT_EQ(rig->textOf(QStringLiteral("z-report-window")), QStringLiteral("Window: Picked date · Jan 3, 2026"));
  rig->click(QStringLiteral("z-report-generate"));
  ASSERT_TRUE(ready());
  EXPECT_EQ(askedDates().last(), QStringLiteral("2026-01-03"));
}

// The last day offered is tomorrow on the shop's calendar: at 23:30 UTC it is already the 5th in Dhaka.
TEST_F(ZReportScreenTest, ThePickerEndsTomorrowInDhakaWhateverTheMachinesZone) {
  start();
  rig->clock.setNow(QDateTime(QDate(2026, 1, 4), QTime(23, 30), Qt::UTC));
  rig->openZReport();
  ASSERT_TRUE(ready());
  rig->click(QStringLiteral("z-report-period-custom"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->visible<QCalendarWidget>(QStringLiteral("date-filter-calendar")) != nullptr; }));
  const QCalendarWidget *calendar = rig->visible<QCalendarWidget>(QStringLiteral("date-filter-calendar"));
  // The 5th in Dhaka plus one day is the 6th; reckoned from the UTC date the limit would be the
  // 5th.
  EXPECT_EQ(calendar->maximumDate(), QDate(2026, 1, 6));
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 1, 5));
}

// Sales still on the device are not in the server's figures: the page says how many of the day's wait,
// and asks again once the last of them is sent.
TEST_F(ZReportScreenTest, TheDaysUnsentSalesAreCountedAndTheReportIsAskedAgainWhenTheyAreSent) {
  start();
  const std::shared_ptr<OutboxWriter> writer = rig->container->read(outboxWriterProvider);
  // The first two kinds make up the 2 in the notice. The sale_lines entry waits in the same outbox
  // but is not a sale, refund or void, so it is not counted.
  for (const char *kind : {"sales", "sale.refund", "sale_lines"}) {
    writer->enqueue(QString::fromLatin1(kind), Json{{"total_minor", 7133}}, QStringLiteral("shop"));
  }
  // A sale of yesterday that waits too is not this day's.
  rig->database->connection().execute(QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, attempt_count, "
                                                     "status, created_at, updated_at) VALUES ('shop', 'old', 'sales', '{}', 0, "
                                                     "'pending', '2026-01-04T17:59:59.000Z', '2026-01-04T17:59:59.000Z')"));
  // The row above went in by plain SQL, past the writer, so the counter is told to read the outbox
  // again.
  rig->container->notifier(outboxCounterProvider).refresh();
  rig->openZReport();
  ASSERT_TRUE(ready());
  ASSERT_TRUE(rig->settleUntil([&] { return rig->shows(QStringLiteral("z-report-unsent")); }));
  EXPECT_EQ(rig->textOf(QStringLiteral("z-report-unsent")),
            QStringLiteral("2 sales, refunds or voids of this day are still waiting on this device to be sent: the figures below "
                           "leave them out until they arrive."));
  EXPECT_EQ(askedDates().size(), 1);

  // The drain sends them: the notice goes and the report is asked for again.
  rig->database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE created_at >= '2026-01-04T18:00:00.000Z'"));
  // The plain UPDATE tells the app nothing; raising this value is the signal on which the page
  // looks at the outbox again.
  rig->container->update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  ASSERT_TRUE(rig->settleUntil([&] { return askedDates().size() == 2; }));
  ASSERT_TRUE(ready());
  EXPECT_FALSE(rig->shows(QStringLiteral("z-report-unsent")));
  EXPECT_EQ(askedDates().last(), QStringLiteral("2026-01-05"));
}

TEST_F(ZReportScreenTest, TheCountIsReadExactlyAndKeptUnderTheShopAndDate) {
  start();
  rig->openZReport();
  ASSERT_TRUE(ready());
  // Commas are taken as grouping, and a minus is accepted. 0.285 taka is 28.5 paisa and rounds up
  // to 29; multiplied as a double it would be 28.499999999999996 and round to 28. Bangla digits,
  // words and the exponent form are refused.
  const struct {
    const char *typed;
    std::optional<qint64> saved;
  } cases[] = {{"1,234.5", 123450}, {"-5", -500}, {"0.285", 29}, {"১২৩", std::nullopt}, {"abc", std::nullopt}, {"1e30", std::nullopt}};
  for (const auto &c : cases) {
    // Taken before typing, because a refused entry must leave the last good count in place: for
    // the last three cases that is still the 29 from 0.285.
    const std::optional<ZReportCashAdjustment> before = state().adjustment;
    saveCount(QString::fromUtf8(c.typed));
    if (c.saved) {
      ASSERT_TRUE(state().adjustment) << c.typed;
      EXPECT_EQ(state().adjustment->countedCashMinor, *c.saved) << c.typed;
      EXPECT_EQ(rig->snackText(), QStringLiteral("Drawer count saved")) << c.typed;
    } else {
      EXPECT_EQ(state().adjustment, before) << c.typed;
      EXPECT_EQ(rig->snackText(), QStringLiteral("Invalid cash amount")) << c.typed;
    }
  }
  // An empty field does nothing at all.
  const std::optional<ZReportCashAdjustment> kept = state().adjustment;
  saveCount(QString());
  EXPECT_EQ(state().adjustment, kept);

  rig->visible<QPlainTextEdit>(QStringLiteral("z-report-notes-field"))->setPlainText(QStringLiteral("  Two notes torn "));
  // 812.5 taka is 81250 paisa. The store key ends in the workspace and the report's date, so a
  // count belongs to one shop and one day. The note loses its outer spaces before it is stored.
  saveCount(QStringLiteral("812.5"));
  const std::optional<QString> stored = test::awaitTask(rig->store->read(QStringLiteral("zreport.cash_adj.shop.2026-01-05")));
  ASSERT_TRUE(stored);
  EXPECT_EQ(parseJson(stored->toUtf8()), std::optional<Json>(Json{{"counted_cash_minor", 81250}, {"notes", "Two notes torn"}}));
  // A second controller on the same store shows that the count comes from storage and not from the
  // first one's memory. It gets no client, so loadAdjustment() has to manage without the network.
  auto fresh = std::make_shared<ZReportController>(nullptr, QStringLiteral("shop"), rig->store, rig->clock);
  test::awaitTask(fresh->loadAdjustment());
  EXPECT_EQ(fresh->state().adjustment, (std::optional<ZReportCashAdjustment>(ZReportCashAdjustment{81250, QStringLiteral("Two notes torn")})));
  // The fields start empty on a new page, never refilled from the saved count.
  rig->closeWindow();
  rig->openZReport();
  ASSERT_TRUE(ready());
  EXPECT_TRUE(rig->visible<QLineEdit>(QStringLiteral("z-report-counted-field"))->text().isEmpty());
  // The saved count still reaches the card, over the shifts' Tk 82,950, although the field above
  // it is empty.
  EXPECT_EQ(rig->visible<QLabel>(QStringLiteral("z-card-counted"))->text(), QStringLiteral("Tk 812.50"));
}

// While the branch's shift is open the day's drawer may be counted here; once the shift is closed (none open)
// the close counted it: the Z reads only and shows the close's count, not the one typed here before.
TEST_F(ZReportScreenTest, ADayCountedAtTheCloseReadsOnly) {
  start();
  // Shared with the route's handler by pointer, so changing it later changes the next answer; a
  // bool captured by value would stay true. Json() is null, which is how the answer says that no
  // shift is open.
  auto shiftOpen = std::make_shared<bool>(true);
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), [shiftOpen](const LoopbackHttpRequest &) {
    const Json open{{"id", "shf_1"}, {"branch_id", "brn_1"}, {"opened_at", 1767585900}, {"opening_float_minor", 150000}, {"status", "open"}};
    return okData(Json{{"shift", *shiftOpen ? open : Json()}});
  });
  rig->openZReport();
  ASSERT_TRUE(ready());
  // Whether the day may be counted here depends on the shift, which loads apart from the report. A
  // card on show is therefore not enough to go on with the checks.
  ASSERT_TRUE(rig->settleUntil([&] { return rig->container->read(shiftLifecycleControllerProvider).kind == ShiftLifecycleKind::ready; }));
  rig->settle();
  ASSERT_TRUE(rig->shows(QStringLiteral("z-report-counted-field")));
  EXPECT_FALSE(rig->shows(QStringLiteral("z-report-counted-at-close")));
  const auto counted = [&] {
    // A redrawn card can leave the old one waiting for its deferred deletion. Clearing those first
    // keeps the lookup from finding the old label with the old amount.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *label = rig->visible<QLabel>(QStringLiteral("z-card-counted"));
    return label ? label->text() : QStringLiteral("<none>");
  };
  saveCount(QStringLiteral("812.5"));
  EXPECT_EQ(counted(), QStringLiteral("Tk 812.50"));

  *shiftOpen = false;
  // Changing the flag alters just the server's answer; the app learns of the closed shift when the
  // controller loads again.
  test::awaitTask(rig->container->notifier(shiftLifecycleControllerProvider).load());
  ASSERT_TRUE(rig->settleUntil([&] { return rig->shows(QStringLiteral("z-report-counted-at-close")); }));
  rig->settle();
  for (const char *gone : {"z-report-counted-field", "z-report-notes-field", "z-report-save-count"}) {
    EXPECT_FALSE(rig->shows(QString::fromLatin1(gone))) << gone;
  }
  // The two closed shifts' count, as the reconciliation below it has it.
  EXPECT_EQ(counted(), QStringLiteral("Tk 82,950"));
  EXPECT_TRUE(rig->shows(QStringLiteral("z-report-print")));
  rig->click(QStringLiteral("z-report-copy"));
  const QString copied = QGuiApplication::clipboard()->text();
  // The colon matters: "Counted: " heads the line of a count typed here and "Counted cash: " that
  // of the shifts' count, and the first text is not contained in the second.
  EXPECT_FALSE(copied.contains(QStringLiteral("Counted: "))) << copied.toStdString();
  EXPECT_TRUE(copied.contains(QStringLiteral("Counted cash: Tk 82,950"))) << copied.toStdString();
}

TEST_F(ZReportScreenTest, TheCopyIsEnglishPlainTextAgainstTheCashPayments) {
  start();
  rig->openZReport(true);
  ASSERT_TRUE(ready());
  // 80500 taka is 8050000 paisa. The copy sets it against the cash payments, 8050000 - 8000000 =
  // 50000, thus Tk 500 over. The card sets it against the drawer figure, 8050000 - 8100000 =
  // -50000, thus 500 short.
  saveCount(QStringLiteral("80500"));
  rig->click(QStringLiteral("z-report-copy"));
  EXPECT_EQ(rig->snackText(), QStringLiteral("কপি করা হয়েছে"));
  // The snack is in Bangla, yet the copied text stays in English and names the payments by their
  // raw provider keys. The whole text is compared, so the order of lines counts, and so does the
  // minus after Tk in the last one, which the card puts before it.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("Z-Report 2026-01-05 (Asia/Dhaka)\n"
                           "Sales: 184\n"
                           "Gross: Tk 125,500.50\n"
                           "Refunds: 3 / Tk 4,500\n"
                           "Voids: 2\n"
                           "Net: Tk 121,000.50\n"
                           "cash x120: Tk 80,000\n"
                           "bkash x40: Tk 30,000.50\n"
                           "card x20: Tk 11,000\n"
                           "bank x4: Tk 4,500\n"
                           "Counted: Tk 80,500\n"
                           "Variance: Tk 500\n"
                           "Shifts closed: 2\n"
                           "Expected cash: Tk 83,000\n"
                           "Counted cash: Tk 82,950\n"
                           "Over/short: Tk -50"));
  // The card's variance is against the drawer figure instead.
  EXPECT_EQ(rig->visible<QLabel>(QStringLiteral("z-card-variance"))->text(), QStringLiteral("-৳৫০০"));
}

TEST_F(ZReportScreenTest, FailuresAreTitledByTheirClass) {
  // The first case is a refused session. The second is a successful reply with a text where the
  // sales object belongs, which cannot be read as a report; it must be told as a server problem
  // and not shown as an empty report.
  const struct {
    LoopbackHttpResponse response;
    const char *title;
    const char *message;
  } cases[] = {{refusal(401, "unauthenticated", "Session expired"), "Session expired", "Your session expired — please sign in again."},
               {okData(Json{{"sales", "lots"}}), "Could not load report", "Server problem — please try again shortly."}};
  for (const auto &c : cases) {
    rig = std::make_unique<ReportsRig>();
    rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), c.response);
    // The refresh is refused too, so the 401 stands as the final result and a renewed session
    // cannot get round it.
    rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"), refusal(401, "unauthenticated", "no"));
    rig->openZReport();
    ASSERT_TRUE(rig->settleUntil([&] { return rig->emptyState(QStringLiteral("z-report-failed")) != nullptr; })) << c.title;
    EmptyState *failed = rig->emptyState(QStringLiteral("z-report-failed"));
    EXPECT_EQ(failed->setup().title, QString::fromUtf8(c.title));
    EXPECT_EQ(failed->setup().message, std::optional<QString>(QString::fromUtf8(c.message)));
    // There is no report to export after a failure, so the button must not be offered.
    EXPECT_FALSE(rig->shows(QStringLiteral("z-report-export-csv")));
  }
}

TEST_F(ZReportScreenTest, PrintingWithoutAPrinterSaysSo) {
  start();
  rig->openZReport();
  ASSERT_TRUE(ready());
  rig->click(QStringLiteral("z-report-print"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); }));
  EXPECT_EQ(rig->snackText(), QStringLiteral("No printer connected"));
  // The button has to be usable again after the failure, or the cashier could not try once more
  // after connecting a printer.
  EXPECT_TRUE(rig->enabled(QStringLiteral("z-report-print")));
}

// The network printer of the device's preferences: a loopback raw-TCP printer takes the report's bytes, and a
// port where nobody listens is told as the failure it is, with the button given back.
TEST_F(ZReportScreenTest, PrintingThroughTheNetworkPrinterSaysPrintedOrWhyItFailed) {
  // Lives outside the loop, so its list of connections spans both passes.
  test::LoopbackRawPrinter printer;
  ASSERT_TRUE(printer.isListening());
  for (const bool listening : {true, false}) {
    start();
    const quint16 port = listening ? printer.port() : test::LoopbackRawPrinter::refusingPort();
    // The network printer comes from the device's store, so the entry has to be there before Print
    // is pressed.
    test::awaitTask(rig->store->write(QString::fromLatin1(kPrinterNetworkKey),
                                QStringLiteral(R"({"enabled": true, "host": "127.0.0.1", "port": %1})").arg(port)));
    rig->openZReport();
    ASSERT_TRUE(ready()) << listening;
    rig->click(QStringLiteral("z-report-print"));
    ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); })) << listening;
    EXPECT_TRUE(rig->enabled(QStringLiteral("z-report-print"))) << listening;
    if (listening) {
      EXPECT_EQ(rig->snackText(), QStringLiteral("Printed"));
      // The snack tells that the app has finished, not that the printer has read everything.
      // Waiting for the connection to close makes sure the whole job is in before the bytes are
      // examined.
      ASSERT_TRUE(printer.waitForClosed(1));
      const QByteArray bytes = printer.connections().value(0);
      EXPECT_TRUE(bytes.contains("Z-REPORT"));
      // Finding the title in the bytes does not prove a well-formed receipt. The decoder reads the
      // job through at the paper width the app itself has set.
      const test::DecodedReceipt paper = test::decodeEscPos(bytes, rig->container->read(paperWidthProvider));
      EXPECT_TRUE(paper.ok()) << paper.error.toStdString();
    } else {
      const QString shown = rig->snackText();
      EXPECT_TRUE(shown.startsWith(QStringLiteral("Print failed: "))) << shown.toStdString();
      EXPECT_GT(shown.size(), QStringLiteral("Print failed: ").size()) << "the reason is told";
      // The one connection is that of the first pass; a second would mean the job went to the old
      // port and not to the refusing one.
      EXPECT_EQ(printer.connections().size(), 1) << "nothing reached the listening printer";
    }
    // Takes this pass's window and server down before start() builds the next rig.
    rig.reset();
  }
}

TEST_F(ZReportScreenTest, TheExportHandsTheBridgeTheCsvBytes) {
  // A slash cannot stand in a file name, so the branch a/b becomes a_b in the offered one. The
  // gadget business type hides the drug registers on the card and in the CSV, although the fixture
  // carries figures for both.
  Json answer = fullZReportJson();
  answer["branch_id"] = "a/b";
  answer["business_type"] = "gadget";
  start({}, answer);
  rig->openZReport();
  ASSERT_TRUE(ready());
  EXPECT_FALSE(rig->shows(QStringLiteral("z-card-compliance")));
  rig->click(QStringLiteral("z-report-export-csv"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->dialogs->offeredNames.size() == 1; }));
  // The result of this wait is left unchecked because the next line makes the same comparison and
  // prints the actual name when it fails.
  rig->settleUntil([&] { return rig->dialogs->lastOfferedName() == QStringLiteral("z-report-2026-01-05-a_b.csv"); });
  EXPECT_EQ(rig->dialogs->lastOfferedName(), QStringLiteral("z-report-2026-01-05-a_b.csv"));
  EXPECT_EQ(rig->dialogs->lastOfferedSubject(), std::optional<QString>(QStringLiteral("Z-Report 2026-01-05")));
  const QByteArray bytes = rig->dialogs->savedBytes();
  // The escape \xBF ends at the Z because Z is not a hex digit. A text beginning with a digit or A
  // to F would be drawn into the escape, and the literal would have to be split.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFZ-Report,2026-01-05\r\nBusiness,Shapla Pharmacy\r\n"));
  EXPECT_FALSE(bytes.contains("NCD"));
  // A finished export shows no snack, so the two messages below can come from their own attempts
  // alone.
  EXPECT_TRUE(rig->snackText().isEmpty());

  // With no folder the export ends as a cancelled share. The folder that does not exist, set
  // further down, makes the saving itself fail, which has a message of its own.
  rig->dialogs->saveFolder.reset();
  rig->click(QStringLiteral("z-report-export-csv"));
  ASSERT_TRUE(rig->settleUntil([&] { return !rig->snackText().isEmpty(); }));
  EXPECT_EQ(rig->snackText(), QStringLiteral("Share cancelled"));

  rig->dialogs->saveFolder = rig->folder.filePath(QStringLiteral("missing"));
  // Lets the cancel message go before the next press, so the two attempts do not share a snack.
  rig->settleUntil([&] { return rig->snackText().isEmpty(); });
  rig->click(QStringLiteral("z-report-export-csv"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->snackText() == QStringLiteral("Could not export CSV"); }));
}

// An amount as the card shows it ("Tk 1,234.50", "Tk 80,000", "-Tk 50"), in paisa; none when it holds none.
std::optional<qint64> shownPaisa(const QString &text) {
  // Reads ASCII digits alone, so the card has to be shown in English: ৳১,০০০ gives none. The
  // fraction is optional and is read to two digits at most.
  static const QRegularExpression amount(QStringLiteral("([0-9][0-9,]*)(?:\\.([0-9]{1,2}))?"));
  const QRegularExpressionMatch found = amount.match(text);
  if (!found.hasMatch()) return std::nullopt;
  const qint64 taka = QString(found.captured(1)).remove(QLatin1Char(',')).toLongLong();
  // Padded on the right, so .5 is 50 paisa and not 5, and a missing fraction is 00. With the sign,
  // "-Tk 1,234.5" becomes -(1234 * 100 + 50) = -123450.
  const qint64 paisa = found.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
  // The card writes both the hyphen and U+2212, so either makes the amount negative. The whole
  // text is searched because the sign stands before the currency, outside the match.
  const bool negative = text.contains(QLatin1Char('-')) || text.contains(QChar(0x2212));
  return (negative ? -1 : 1) * (taka * 100 + paisa);
}

// Gives the value of the first record with this section and metric. The result is none when there
// is no such row and also when its value is not a whole number, as '-500 with an apostrophe would
// be.
std::optional<qint64> csvMetric(const QList<QStringList> &records, const char *section, const char *metric) {
  for (const QStringList &record : records) {
    // Blank lines and short records can come out of the reader too, so the size has to be checked
    // before the indexing.
    if (record.size() < 3 || record[0] != QLatin1String(section) || record[1] != QLatin1String(metric)) continue;
    bool ok = false;
    const qint64 value = record[2].toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
  }
  return std::nullopt;
}

// The exported file read back by a plain RFC 4180 reader, as a spreadsheet would: every amount is a number
// (a shortfall's negative one too) and each equals the figure the card shows, the payments summed.
TEST_F(ZReportScreenTest, TheExportedCsvReadsBackToTheFiguresTheCardShows) {
  start();
  rig->openZReport();
  ASSERT_TRUE(ready());
  // 8095025 paisa less 8100000 is -4975, thus -Tk 49.75 on the card: the comparison covers a
  // fraction and a minus sign at once.
  saveCount(QStringLiteral("80950.25"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->shows(QStringLiteral("z-card-variance")); }));
  rig->click(QStringLiteral("z-report-export-csv"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->dialogs->offeredNames.size() == 1; }));
  rig->settle(50);
  const QList<QStringList> csv = test::readRfc4180(QString::fromUtf8(rig->dialogs->savedBytes()));
  ASSERT_FALSE(csv.isEmpty());

  // Dereferences the label without a check, so the name has to be that of a label visible at that
  // moment.
  const auto shown = [&](const char *name) { return shownPaisa(rig->visible<QLabel>(QString::fromLatin1(name))->text()); };
  EXPECT_EQ(csvMetric(csv, "Totals", "Net revenue (paisa)"), shown("z-card-net"));
  EXPECT_EQ(csvMetric(csv, "Drawer", "Expected cash (paisa)"), shown("z-card-expected"));
  EXPECT_EQ(csvMetric(csv, "Totals", "Cash to count (paisa)"), shown("z-card-expected"));
  EXPECT_EQ(csvMetric(csv, "Drawer", "Counted cash (paisa)"), shown("z-card-counted"));
  EXPECT_EQ(csvMetric(csv, "Drawer", "Variance (paisa)"), shown("z-card-variance"));
  EXPECT_EQ(csvMetric(csv, "Reconciliation", "Over/short (paisa)"), shown("z-card-over-short"));
  EXPECT_LT(*csvMetric(csv, "Reconciliation", "Over/short (paisa)"), 0) << "the fixture's shifts closed short";

  // The payments: each row a number, their sum the sum of the card's payment lines.
  qint64 csvPayments = 0;
  for (const QStringList &record : csv) {
    // The header line shares the section word and the four columns with the payment rows, and is
    // told apart by Provider in its second column.
    if (record.size() != 4 || record[0] != QLatin1String("Payment") || record[1] == QLatin1String("Provider")) continue;
    bool ok = false;
    csvPayments += record[3].toLongLong(&ok);
    EXPECT_TRUE(ok) << record.join(u',').toStdString();
  }
  qint64 cardPayments = 0;
  QWidget *payments = rig->visible(QStringLiteral("z-card-payments"));
  ASSERT_NE(payments, nullptr);
  int lines = 0;
  for (QLabel *label : payments->findChildren<QLabel *>(QStringLiteral("z-card-value"))) {
    // A label without an amount in it adds neither to the sum nor to the number of lines.
    if (const std::optional<qint64> paisa = shownPaisa(label->text())) {
      cardPayments += *paisa;
      ++lines;
    }
  }
  // The fixture has four payments. Without this check, labels that were not found would leave a
  // sum of 0 with no word about the cause.
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(csvPayments, cardPayments);
}

// The language switched while the page shows a report: the page and its card follow at once, with the count
// and note as typed and nothing asked again; the count saved then is the typed one, and the page follows the
// switch back.
TEST_F(ZReportScreenTest, ALiveLanguageSwitchTurnsThePageAndKeepsWhatWasTyped) {
  // The default locale belongs to the whole process. The destructor puts it back even when an
  // ASSERT leaves the test early, so the tests that run later start in the language they expect.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  start();
  rig->openZReport();
  ASSERT_TRUE(ready());
  const auto generateText = [this] { return rig->visible<QAbstractButton>(QStringLiteral("z-report-generate"))->text(); };
  ASSERT_EQ(generateText(), QStringLiteral("Refresh"));
  // Typed but not saved: at the switch the count and the note exist in the fields alone, so a
  // rebuilt page has to carry them over.
  rig->retype(QStringLiteral("z-report-counted-field"), QStringLiteral("80500"));
  rig->visible<QPlainTextEdit>(QStringLiteral("z-report-notes-field"))->setPlainText(QStringLiteral("নোট ছেঁড়া"));
  rig->visible<QPlainTextEdit>(QStringLiteral("z-report-notes-field"))->setFocus(Qt::OtherFocusReason);
  QScrollBar *bar = rig->visible<QScrollArea>(QStringLiteral("z-report-area"))->verticalScrollBar();
  // The range comes with the layout of the report just drawn, which a busy machine runs later.
  rig->settleUntil([&] { return bar->maximum() > 40; });
  ASSERT_GT(bar->maximum(), 40) << "the page scrolls";
  // Halfway down, so a jump to the top or to the end would show in the value.
  bar->setValue(bar->maximum() / 2);
  const int place = bar->value();

  setAppLocale(localeOf(AppLanguage::bn));
  // Looks the scroll area up anew at each call. The switch may replace the widget, and the bar
  // pointer taken before it would then point at nothing valid.
  const auto scrolled = [&] { return rig->visible<QScrollArea>(QStringLiteral("z-report-area"))->verticalScrollBar()->value(); };
  // Waits for the title and the scroll position together, as they need not settle at the same
  // moment. The result is unchecked; the expectations after it name what did not follow.
  rig->settleUntil([&] {
    return rig->textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("জেড-রিপোর্ট") && scrolled() == place;
  });
  EXPECT_EQ(QApplication::focusWidget(), rig->visible<QPlainTextEdit>(QStringLiteral("z-report-notes-field"))) << "the focus stays on the note";
  EXPECT_EQ(scrolled(), place) << "the page stays where it was";
  EXPECT_FALSE(rig->settleUntil([&] { return askedDates().size() > 1; }, 60)) << "the switch asked again";
  EXPECT_EQ(rig->textOf(QStringLiteral("business-page-header-title")), QStringLiteral("জেড-রিপোর্ট"));
  EXPECT_EQ(generateText(), QStringLiteral("রিফ্রেশ"));
  EXPECT_TRUE(rig->textOf(QStringLiteral("z-report-window")).startsWith(QStringLiteral("সময়সীমা: বর্তমান শিফট · ")))
      << rig->textOf(QStringLiteral("z-report-window")).toStdString();
  EXPECT_EQ(rig->textOf(QStringLiteral("z-card-expected")), reportsMoney(8100000, true, false));
  // The 80500 in the field does not count until it is saved, so the card still has the 8295000 of
  // the closed shifts.
  EXPECT_EQ(rig->textOf(QStringLiteral("z-card-counted")), reportsMoney(8295000, true, false)) << "the shifts' count";
  EXPECT_EQ(rig->visible<QAbstractButton>(QStringLiteral("z-report-print"))->text(), QStringLiteral("মুদ্রণ"));
  // The typed text keeps its Latin digits; turning the page to Bangla must not rewrite what the
  // cashier entered.
  EXPECT_EQ(rig->visible<QLineEdit>(QStringLiteral("z-report-counted-field"))->text(), QStringLiteral("80500"));
  EXPECT_EQ(rig->visible<QPlainTextEdit>(QStringLiteral("z-report-notes-field"))->toPlainText(), QStringLiteral("নোট ছেঁড়া"));
  // The note's counter counts in the page's digits, as every figure on it does.
  EXPECT_EQ(rig->textOf(QStringLiteral("z-report-notes-counter")), QStringLiteral("১০/৫১২"));
  EXPECT_EQ(askedDates().size(), 1) << "nothing is asked again";

  // Pressed without typing again, so it proves that the fields and the button still work on the
  // controller after the switch: 80500 is saved as 8050000 and replaces the shifts' count on the
  // card.
  rig->click(QStringLiteral("z-report-save-count"));
  EXPECT_TRUE(rig->settleUntil([&] { return rig->snackText() == QStringLiteral("ড্রয়ার গণনা সংরক্ষিত"); })) << rig->snackText().toStdString();
  ASSERT_TRUE(state().adjustment);
  EXPECT_EQ(*state().adjustment, (ZReportCashAdjustment{8050000, QStringLiteral("নোট ছেঁড়া")}));
  EXPECT_EQ(rig->textOf(QStringLiteral("z-card-counted")), reportsMoney(8050000, true, false));

  setAppLocale(localeOf(AppLanguage::en));
  // The saved count turns with the language too: the same 8050000 paisa has to come back as Tk
  // 80,500 without another save.
  rig->settleUntil([&] {
    return rig->textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("Z-Report") && generateText() == QStringLiteral("Refresh") &&
           rig->textOf(QStringLiteral("z-card-counted")) == QStringLiteral("Tk 80,500");
  });
  EXPECT_EQ(rig->textOf(QStringLiteral("business-page-header-title")), QStringLiteral("Z-Report"));
  EXPECT_EQ(generateText(), QStringLiteral("Refresh"));
  EXPECT_EQ(rig->textOf(QStringLiteral("z-card-counted")), QStringLiteral("Tk 80,500"));
}

// The second argument decides while the report has no business type of its own. Once it has one,
// that type wins in both directions: gadget hides the registers although the flag is false, and
// virarozi shows them although it is true.
TEST(ZReportRulesOfThePage, DrugRegistersFollowTheReportsOwnBusinessType) {
  ZReportSummary report;
  EXPECT_FALSE(zReportHidesDrugRegisters(report, false));
  EXPECT_TRUE(zReportHidesDrugRegisters(report, true));
  report.businessType = QStringLiteral("gadget");
  EXPECT_TRUE(zReportHidesDrugRegisters(report, false));
  report.businessType = QStringLiteral("virarozi");
  EXPECT_FALSE(zReportHidesDrugRegisters(report, true));
}

}  // namespace z_report_screen_test
}  // namespace tavro::reports_test
