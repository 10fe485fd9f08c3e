// The custom sales report page over a loopback server: its first choices on a Dhaka day, the dates that
// move each other and clear the result, the picker's bounds, the bodies the server received for detailed
// and grouped reports, columns and watermark, the buttons by the files the answer holds, an answer missing
// a file, the saved path against the shared name, a shared PDF read back, and a branch that left the list.
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"

#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace sales_report_export_screen_test {

// The text opens with the UTF-8 byte order mark and ends its rows with CRLF. The share test
// compares the saved bytes with this whole value, so dropping either on the way would show. The
// last hex escape ends where it does only because "s" is no hex digit; a header starting with a to
// f would be read into it.
const QByteArray kCsv = QByteArrayLiteral("\xEF\xBB\xBFsale_no,total\r\nS-1,1500\r\n");

// A real document of `pages` pages, each saying its number.
QByteArray pdfOf(int pages) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  for (int page = 1; page <= pages; ++page) {
    // A new QPdfWriter already stands on its first page, so a break is needed only from the second
    // on: pdfOf(3) breaks twice and holds three pages.
    if (page > 1) writer.newPage();
    painter.drawText(QPointF(200, 400), QStringLiteral("Sales report page %1").arg(page));
  }
  // Ending the painter finishes the document into the buffer. It has to come before the return, or
  // the bytes handed back would be an incomplete PDF.
  painter.end();
  return bytes;
}

Json salesAnswer(const std::optional<QByteArray> &csv, const std::optional<QByteArray> &pdf, const char *from = "2026-03-13",
                 const char *to = "2026-03-20") {
  // The amounts agree with each other: 98,765,400 less the discount of 1,200,000 is the net
  // 97,565,400, and the VAT of 4,500,000 on top gives the gross 102,065,400. Keep that when
  // changing one. The from and to are those passed in, whatever range the page asked for.
  Json data = Json{{"summary", Json{{"sales_count", 812}, {"voided_count", 4}, {"refunded_count", 2}, {"subtotal_paisa", 98'765'400},
                                    {"discount_paisa", 1'200'000}, {"vat_paisa", 4'500'000}, {"net_total_paisa", 97'565'400},
                                    {"gross_total_paisa", 102'065'400}, {"from", from}, {"to", to}, {"generated_at", "2026-03-20 14:05"}}}};
  // A file that is not given leaves its key out altogether instead of sending null; the "missing
  // pdf_b64" cases are built this way.
  if (csv) data["csv_b64"] = base64Of(*csv);
  if (pdf) data["pdf_b64"] = base64Of(*pdf);
  return data;
}

Json branchItem(const char *id, const char *name) { return Json{{"id", id}, {"name", name}, {"is_default", false}, {"is_active", true}}; }

AreaOptions onMarch20() {
  AreaOptions options;
  options.now = QDateTime(QDate(2026, 3, 20), QTime(6, 0), QTimeZone::utc());  // noon in Dhaka
  return options;
}

class SalesExportPage : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = std::make_unique<ReportsAreaRig>(onMarch20());
    rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                      okData(Json{{"items", Json::array({branchItem("brn_1", "Dhanmondi"), branchItem("brn_2", "Mirpur DOHS")})}}));
    // The standing answer holds both files. A test that needs another one calls serve again before
    // it presses Generate.
    serve(okData(salesAnswer(kCsv, pdfOf(2))));
  }
  void serve(const LoopbackHttpResponse &answer) {
    rig->server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), answer);
  }
  SalesReportExportScreen *open(bool bn = false) { return rig->open<SalesReportExportScreen>(bn); }
  // Presses Generate and waits for the page to settle on its result or error; the body the server got.
  Json generate() {
    // Counted before the click, because a result from an earlier run may still be on screen.
    // Without the count the wait below could end on that old result before the new request had
    // arrived.
    const qsizetype before = rig->requests("POST", "/api/reports/sales-export").size();
    rig->click(QStringLiteral("sales-export-generate"));
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void and this one returns the body.
    EXPECT_TRUE(rig->settleUntil([&] {
      return rig->requests("POST", "/api/reports/sales-export").size() > before &&
             (rig->shows(QStringLiteral("sales-export-result")) || rig->shows(QStringLiteral("sales-export-error")));
    }));
    const QList<LoopbackHttpRequest> sent = rig->requests("POST", "/api/reports/sales-export");
    // With no request at all this is a null Json, which callers can still subscript, so the test
    // goes on to report its failures instead of reading past an empty list.
    return sent.isEmpty() ? Json() : sent.last().bodyJson();
  }
  QCheckBox *column(const char *key) const { return rig->visible<QCheckBox>(QStringLiteral("sales-export-column-") + QString::fromLatin1(key)); }

  std::unique_ptr<ReportsAreaRig> rig;
};

TEST_F(SalesExportPage, OpensOnTheLastEightDhakaDaysWithTheDetailedDefaults) {
  SalesReportExportScreen *screen = open();
  // Both ends count: the 13th to the 20th is eight days, with the fake today as the last.
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-from-text")), QStringLiteral("2026-03-13"));
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-to-text")), QStringLiteral("2026-03-20"));
  EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("sales-export-format"))->currentText(), QStringLiteral("CSV + PDF"));
  EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("sales-export-group-by"))->currentText(), QStringLiteral("No grouping (detail)"));
  EXPECT_EQ(screen->columns(), salesReportDefaultColumns());
  // Counts the boxes over all the column keys, so that a box ticked without being in columns() is
  // noticed too.
  int ticked = 0;
  for (const QString &key : salesExportColumnKeys()) ticked += column(key.toLatin1().constData())->isChecked() ? 1 : 0;
  EXPECT_EQ(ticked, 7);
  EXPECT_FALSE(rig->visible<QCheckBox>(QStringLiteral("sales-export-watermark-toggle"))->isChecked());
  EXPECT_FALSE(rig->shows(QStringLiteral("sales-export-watermark-text")));
  // The branches arrive by request after the page is open, hence the wait. Three entries are "All
  // branches" and the two served in SetUp.
  ASSERT_TRUE(rig->settleUntil([&] { return rig->visible<QComboBox>(QStringLiteral("sales-export-branch"))->count() == 3; }));
  EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("sales-export-branch"))->itemText(0), QStringLiteral("All branches"));
}

TEST_F(SalesExportPage, DatesMoveEachOtherAndClearTheResultWithinThePickersBounds) {
  SalesReportExportScreen *screen = open();
  generate();
  ASSERT_TRUE(rig->shows(QStringLiteral("sales-export-result")));
  // True sets the from date, false the to date. The 25th lies after the current to date, the 20th,
  // so the to date is carried along to the 25th.
  screen->applyDate(true, QDate(2026, 3, 25));
  EXPECT_EQ(screen->toDate(), QDate(2026, 3, 25)) << "from never lies after to";
  EXPECT_FALSE(rig->shows(QStringLiteral("sales-export-result")));
  // The other direction: the 1st lies before the from date of the 25th, so from drops to the 1st
  // as well.
  screen->applyDate(false, QDate(2026, 3, 1));
  EXPECT_EQ(screen->fromDate(), QDate(2026, 3, 1));
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-from-text")), QStringLiteral("2026-03-01"));

  QDate first, last, initial;
  // Stands in for the calendar dialog. It notes what the page passes in and returns a date without
  // awaiting anything, so the checks can follow directly after the click.
  screen->setDatePicker([&](QWidget *, QDate shown, QDate low, QDate high) -> QCoro::Task<std::optional<QDate>> {
    initial = shown;
    first = low;
    last = high;
    co_return std::optional<QDate>(QDate(2026, 2, 14));
  });
  rig->click(QStringLiteral("sales-export-to"));
  EXPECT_EQ(first, QDate(2020, 1, 1));
  EXPECT_EQ(last, QDate(2026, 3, 21)) << "tomorrow";
  // The picker opened for the to date starts on the value that applyDate gave it above.
  EXPECT_EQ(initial, QDate(2026, 3, 1));
  EXPECT_EQ(screen->toDate(), QDate(2026, 2, 14));
  // A picked date follows the same rule as applyDate: 14 February is before the from date of 1
  // March, so both ends land on it.
  EXPECT_EQ(screen->fromDate(), QDate(2026, 2, 14));
}

TEST_F(SalesExportPage, TheBodiesFollowTheGroupingColumnsAndWatermark) {
  SalesReportExportScreen *screen = open();
  Json body = generate();
  EXPECT_EQ(body["from"], "2026-03-13");
  EXPECT_EQ(body["to"], "2026-03-20");
  EXPECT_TRUE(body["branch_id"].is_null());
  EXPECT_EQ(body["format"], "both");
  EXPECT_EQ(body["group_by"], "none");
  Json defaults = Json::array();
  for (const QString &key : salesReportDefaultColumns()) defaults.push_back(key.toStdString());
  EXPECT_EQ(body["columns"], defaults);
  // Subscripting a Json that is not const gives null for a missing key too, so absence has to be
  // asked with contains.
  EXPECT_FALSE(body.contains("watermark"));

  // Ticking "vat" then "date" appends them, in that order; ticking a column leaves the result in place.
  rig->click(QStringLiteral("sales-export-column-vat"));
  rig->click(QStringLiteral("sales-export-column-date"));
  EXPECT_TRUE(rig->shows(QStringLiteral("sales-export-result")));
  Json appended = defaults;
  appended.push_back("vat");
  appended.push_back("date");
  EXPECT_EQ(generate()["columns"], appended);

  // Every column unticked sends the seven defaults.
  for (const QString &key : QStringList(screen->columns())) rig->click(QStringLiteral("sales-export-column-") + key);
  EXPECT_TRUE(screen->columns().isEmpty());
  // The defaults go out in the body only; the boxes stay unticked, which the check on "total"
  // further down relies on.
  EXPECT_EQ(generate()["columns"], defaults);

  // Grouped: no columns, the hint instead of the picker; back to detail shows them as they were.
  rig->chooseIndex(QStringLiteral("sales-export-group-by"), 1);
  EXPECT_FALSE(rig->shows(QStringLiteral("sales-export-result"))) << "a grouping change clears the result";
  EXPECT_TRUE(rig->shows(QStringLiteral("sales-export-group-hint")));
  EXPECT_FALSE(rig->shows(QStringLiteral("sales-export-columns")));
  Json grouped = generate();
  EXPECT_EQ(grouped["group_by"], "day");
  EXPECT_FALSE(grouped.contains("columns"));
  rig->chooseIndex(QStringLiteral("sales-export-group-by"), 0);
  EXPECT_TRUE(rig->shows(QStringLiteral("sales-export-columns")));
  // "total" was unticked with the others above. Going to a grouping and back must keep that empty
  // choice and not bring the defaults back.
  EXPECT_FALSE(column("total")->isChecked());

  // A watermark of spaces only is the watermark alone; the 41st character is refused.
  rig->click(QStringLiteral("sales-export-watermark-toggle"));
  ASSERT_TRUE(rig->shows(QStringLiteral("sales-export-watermark-text")));
  rig->type(QStringLiteral("sales-export-watermark-text"), QStringLiteral("    "));
  // The whole object is compared, so a "text" key holding spaces or an empty string would fail.
  // The extra parentheses keep the macro from splitting the braces at a comma.
  EXPECT_EQ(generate()["watermark"], (Json{{"enabled", true}}));
  auto *text = rig->visible<QLineEdit>(QStringLiteral("sales-export-watermark-text"));
  // The four spaces must go first: typed after them, only 36 of the letters would fit within the
  // limit of 40.
  text->clear();
  rig->type(QStringLiteral("sales-export-watermark-text"), QString(41, QLatin1Char('W')));
  EXPECT_EQ(text->text().size(), 40);
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-watermark-counter")), QStringLiteral("40/40"));
  EXPECT_EQ(generate()["watermark"], (Json{{"enabled", true}, {"text", std::string(40, 'W')}}));
}

TEST_F(SalesExportPage, ButtonsFollowTheFilesTheAnswerHolds) {
  // The first row asks for PDF only but receives both files, and both pairs of buttons appear: the
  // answer decides, not the format. In the last row both were asked for and the PDF is missing, so
  // an error is shown and even the CSV that did arrive gets no buttons.
  const struct {
    int format;  // index in the dropdown: 0 PDF only, 1 CSV only, 2 both
    std::optional<QByteArray> csv, pdf;
    bool csvButtons, pdfButtons;
    const char *error;
  } cases[] = {{0, kCsv, pdfOf(1), true, true, nullptr},
               {1, kCsv, std::nullopt, true, false, nullptr},
               {2, kCsv, std::nullopt, false, false, "Export envelope missing pdf_b64"}};
  for (const auto &c : cases) {
    serve(okData(salesAnswer(c.csv, c.pdf)));
    rig->closeWindow();
    open();
    rig->chooseIndex(QStringLiteral("sales-export-format"), c.format);
    generate();
    EXPECT_EQ(rig->shows(QStringLiteral("sales-export-download-csv")), c.csvButtons) << c.format;
    EXPECT_EQ(rig->shows(QStringLiteral("sales-export-share-csv")), c.csvButtons) << c.format;
    EXPECT_EQ(rig->shows(QStringLiteral("sales-export-download-pdf")), c.pdfButtons) << c.format;
    EXPECT_EQ(rig->shows(QStringLiteral("sales-export-share-pdf")), c.pdfButtons) << c.format;
    if (c.error) { EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-error-text")), QString::fromLatin1(c.error)); }
  }
}

TEST_F(SalesExportPage, DownloadTellsTheSavedPathWhileShareNamesTheResultsRange) {
  const QByteArray pdf = pdfOf(3);
  serve(okData(salesAnswer(kCsv, pdf)));
  SalesReportExportScreen *screen = open();
  generate();
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-summary-title")), QStringLiteral("2026-03-13 to 2026-03-20"));
  rig->click(QStringLiteral("sales-export-download-csv"));
  EXPECT_EQ(rig->snackText(), QStringLiteral("Saved csv to: ") + rig->exportFolder + QStringLiteral("/tavrolinde_sales_report.csv"));
  EXPECT_EQ(rig->snackMs(), 6000);
  rig->click(QStringLiteral("sales-export-share-csv"));
  // The names offered add up over the whole test, because the dialogs belong to the rig and
  // outlive each window. That is why the later waits look for 2 and then 3.
  ASSERT_TRUE(rig->settleUntil([&] { return rig->dialogs->offeredNames.size() == 1; }));
  EXPECT_EQ(rig->dialogs->lastOfferedName(), QStringLiteral("sales-report-2026-03-13_2026-03-20.csv"));
  EXPECT_EQ(rig->dialogs->savedBytes(), kCsv);

  rig->click(QStringLiteral("sales-export-share-pdf"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->dialogs->offeredNames.size() == 2; }));
  const test::ReadPdf read = test::readPdf(rig->dialogs->savedBytes());
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  EXPECT_EQ(read.pageCount(), 3);
  // Page indexes count from zero, so the second page is 1.
  EXPECT_EQ(read.pageHolding(QStringLiteral("Sales report page 2")), 1);

  // A report of other days, then the page reopened on its first dates: the shared file names the days it
  // holds, not the dates on screen.
  rig->closeWindow();
  // Closing the window ends the old page, so the pointer has to be taken again from each open().
  screen = open();
  screen->applyDate(true, QDate(2026, 3, 19));
  serve(okData(salesAnswer(kCsv, pdf, "2026-03-19", "2026-03-20")));
  generate();
  rig->closeWindow();
  screen = open();
  EXPECT_EQ(screen->fromDate(), QDate(2026, 3, 13));
  // The share button is there without pressing Generate on this page: the result outlives the page
  // that asked for it.
  ASSERT_TRUE(rig->waitFor(QStringLiteral("sales-export-share-csv")));
  rig->click(QStringLiteral("sales-export-share-csv"));
  ASSERT_TRUE(rig->settleUntil([&] { return rig->dialogs->offeredNames.size() == 3; }));
  // Built from the dates on screen, the name would start at 2026-03-13; the 19th comes from the
  // summary in the answer.
  EXPECT_EQ(rig->dialogs->lastOfferedName(), QStringLiteral("sales-report-2026-03-19_2026-03-20.csv"));
}

TEST_F(SalesExportPage, ABranchThatLeftTheListIsSentAsAllBranches) {
  SalesReportExportScreen *screen = open();
  auto *branch = rig->visible<QComboBox>(QStringLiteral("sales-export-branch"));
  ASSERT_TRUE(rig->settleUntil([&] { return branch->count() == 3; }));
  // Index 0 is "All branches" and 1 is Dhanmondi, so 2 is brn_2.
  rig->chooseIndex(QStringLiteral("sales-export-branch"), 2);
  EXPECT_EQ(screen->branchId(), QStringLiteral("brn_2"));
  EXPECT_EQ(generate()["branch_id"], "brn_2");

  // Mirpur DOHS is closed elsewhere; the list read again no longer holds it.
  rig->server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json{{"items", Json::array({branchItem("brn_1", "Dhanmondi")})}}));
  // Changing this value makes the page read the branches again. The shorter list has to be routed
  // before it, or the old one would be fetched once more.
  rig->container->set(branchesCacheBumpProvider, 1);
  ASSERT_TRUE(rig->settleUntil([&] { return branch->count() == 2; }));
  EXPECT_EQ(branch->currentText(), QStringLiteral("All branches"));
  EXPECT_EQ(screen->shownBranchId(), std::nullopt);
  EXPECT_TRUE(generate()["branch_id"].is_null()) << "what is shown is what is sent";
}

TEST_F(SalesExportPage, BengaliLabelsWithEnglishWhereTheServerSpeaks) {
  serve(okData(salesAnswer(kCsv, std::nullopt)));
  open(true);
  rig->chooseIndex(QStringLiteral("sales-export-format"), 2);
  generate();
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-error-text")), QStringLiteral("Export envelope missing pdf_b64"));
  serve(okData(salesAnswer(kCsv, pdfOf(1))));
  generate();
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-summary-title")), QStringLiteral("2026-03-13 থেকে 2026-03-20"));
  EXPECT_EQ(rig->visible<QComboBox>(QStringLiteral("sales-export-format"))->itemText(2), QStringLiteral("CSV + PDF"));
  EXPECT_EQ(rig->textOf(QStringLiteral("sales-export-from-text")), QStringLiteral("2026-03-13")) << "ASCII digits";
  rig->click(QStringLiteral("sales-export-download-pdf"));
  EXPECT_TRUE(rig->snackText().startsWith(QStringLiteral("Saved pdf to: "))) << "where it was saved, in English as its path";
  // Looked up with find and not visible, since the watermark is off by default and its field is
  // hidden until the box is ticked.
  auto *watermark = rig->find<QLineEdit>(QStringLiteral("sales-export-watermark-text"));
  ASSERT_NE(watermark, nullptr);
  EXPECT_EQ(watermark->placeholderText(), QStringLiteral("COPY"));
}

}  // namespace sales_report_export_screen_test
}  // namespace tavro::reports_test
