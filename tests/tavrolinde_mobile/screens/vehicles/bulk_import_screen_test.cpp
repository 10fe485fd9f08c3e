// The bulk import page driven through its controls: picking files (and cancelling), the preview and its
// results, the summary's tone, the import's failures, importing again, the template and the two panels
// that replace the page.
#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen_p.h"
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace bulk_import_screen_test {

// Drives one bulk import page per rig through ImportPage, which picks a file, presses submit and
// reads labels by object name. stockCsv supplies the files and rowResult the per-row answers that
// a loopback route returns. A test sets its route before importing, then waits for the control
// that shows the outcome, because the click returns before the answer is on the page. Row indexes
// in the answers count from 0, while the row names on the page count from 1.
const QString kImport = QStringLiteral("/api/vehicles/bulk-import");

// Odd rows carry typed names and even rows the product prd_7 with the name cells empty. The row
// number ends the VIN, so row 2 reads br_main,prd_7,,,,car,VIN2 and so on.
QByteArray stockCsv(int rows) {
  QByteArray text = "branch_id,product_id,make,model,trim,vehicle_class,vin_chassis,reg_status,year_mfg,condition_grade,price_paisa\n";
  for (int i = 1; i <= rows; ++i) {
    text += i % 2 ? "br_main,,Toyota,Axio,G,car,VIN" : "br_main,prd_7,,,,car,VIN";
    text += QByteArray::number(i) + ",registered,2018,good,185000000\n";
  }
  return text;
}

// The error and message keys are left out altogether when not given, rather than sent as null, so
// a test can check what the page falls back to.
Json rowResult(int index, bool ok, bool duplicate = false, const char *error = nullptr, const char *message = nullptr) {
  Json row{{"index", index}, {"ok", ok}, {"duplicate", duplicate}};
  if (error) row["error"] = error;
  if (message) row["message"] = message;
  return row;
}

// Holds the rig by reference, so the rig must be declared first and outlive it. The screen pointer
// stays null until show() has run.
struct ImportPage {
  VehicleRig &rig;
  VehicleBulkImportScreen *screen = nullptr;
  void show() {
    screen = rig.show([this](QWidget *parent) { return new VehicleBulkImportScreen(*rig.container, rig.router.get(), parent); });
  }
  // Returns without waiting for the preview, so callers wait for the label they expect. A failed
  // ASSERT here leaves only this helper; the test itself goes on.
  void pick(const QString &name, const QByteArray &bytes) {
    rig.dialogs->queuePick(name, bytes);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-pick")) != nullptr; }));
    rig.click(QStringLiteral("vehicle-bulk-import-pick"));
  }
  // Looked up afresh on each call, and null while no such button is visible, as on the panels that
  // replace the page.
  QPushButton *submit() const { return rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-submit")); }
  // Waits a limited time for the label and ignores the outcome of the wait. A label that never
  // comes therefore shows up as a failed comparison in the caller.
  QString text(const QString &name) const {
    rig.settleUntil([&] { return rig.visible(name) != nullptr; }, 1000);
    return rig.labelText(name);
  }
  void importNow() {
    // A disabled button would swallow the click and the test would only fail later, at some wait,
    // so this is checked first.
    ASSERT_TRUE(submit() && submit()->isEnabled());
    QTest::mouseClick(submit(), Qt::LeftButton);
  }
};

TEST(VehicleBulkImportScreen, FortyRowsPreviewFifteenAndTheResultsMarkThemAfterTheImport) {
  VehicleRig rig;
  // The three failures differ in what they explain: index 2 has a code and a message, index 3 only
  // a code, index 4 neither. The chips checked below show the message first, then the code, then
  // plain Failed.
  Json results = Json::array({rowResult(0, true, false), rowResult(1, true, true), rowResult(2, false, false, "invalid_year", "Year out of range"),
                              rowResult(3, false, false, "vin_bad"), rowResult(4, false)});
  // Indexes 5 to 39 are 35 added rows, which with index 0 give the 36 created. One duplicate and
  // three failures bring the total to 40.
  for (int i = 5; i < 40; ++i) results.push_back(rowResult(i, true));
  rig.server.route(QStringLiteral("POST"), kImport, dataAnswer(Json{{"created", 36}, {"duplicates", 1}, {"failed", 3}, {"results", results}}));
  ImportPage page{rig};
  page.show();
  page.pick(QStringLiteral("lot.csv"), stockCsv(40));
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-count")), "40 rows ready");
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-row-1-text")), "1. Toyota Axio G · VIN1");
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-row-2-text")), "2. prd_7 · VIN2");
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-bulk-import-row-15")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-bulk-import-row-16")));
  // 40 rows less the 15 shown leaves 25.
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-more")), "+ 25 more rows");
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-pick"))->text(), "lot.csv");

  page.importNow();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-summary")) != nullptr; }));
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-summary-text")), "36 added, 1 already imported, 3 failed");
  // Three failed rows are enough for the warning tone, although 36 were added.
  EXPECT_EQ(rig.visible(QStringLiteral("vehicle-bulk-import-summary"))->property("tone").toString(), "warning");
  const struct {
    int row;
    const char *chip;
  } chips[] = {{1, "Added"}, {2, "Already imported"}, {3, "Year out of range"}, {4, "vin_bad"}, {5, "Failed"}, {15, "Added"}};
  for (const auto &c : chips) EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-row-%1-chip-text").arg(c.row)), c.chip) << c.row;
  const Json sent = rig.lastRequest(QStringLiteral("POST"), kImport).bodyJson();
  // The whole file is sent, not just the 15 rows on show.
  ASSERT_EQ(sent["rows"].size(), 40);
  EXPECT_EQ(sent["rows"][0]["make"], "Toyota");
  // stockCsv has no acquired_via column, so this value is filled in on the way from the file to
  // the request.
  EXPECT_EQ(sent["rows"][0]["acquired_via"], "existing_stock");
  EXPECT_EQ(sent["rows"][1]["product_id"], "prd_7");

  // The rows stay: Import again sends them again.
  page.importNow();
  // The count includes the first import, so 2 means exactly one more request went out.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("POST"), kImport) == 2; }));
}

TEST(VehicleBulkImportScreen, AllAddedIsTheSuccessToneAndACancelledPickClearsEverything) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kImport,
                   dataAnswer(Json{{"created", 2}, {"duplicates", 0}, {"failed", 0}, {"results", Json::array({rowResult(0, true), rowResult(1, true)})}}));
  ImportPage page{rig};
  page.show();
  page.pick(QStringLiteral("lot.csv"), stockCsv(2));
  page.importNow();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-summary")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("vehicle-bulk-import-summary"))->property("tone").toString(), "success");
  // Cancelling does not keep the earlier file: the summary, the count, the file name on the button
  // and the loaded rows are all expected to go.
  rig.dialogs->queueCancel();
  rig.click(QStringLiteral("vehicle-bulk-import-pick"));
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.visible(QStringLiteral("vehicle-bulk-import-summary")) && !rig.visible(QStringLiteral("vehicle-bulk-import-count")); }));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-pick"))->text(), "Choose file");
  EXPECT_FALSE(page.submit()->isEnabled());
  EXPECT_TRUE(page.screen->rows().isEmpty());
}

TEST(VehicleBulkImportScreen, AFileThatDoesNotReadShowsWhyAndLoadsNothing) {
  VehicleRig rig;
  ImportPage page{rig};
  page.show();
  // A good file goes in first, so the checks below also prove that a later bad file drops the rows
  // already loaded.
  page.pick(QStringLiteral("lot.csv"), stockCsv(2));
  page.pick(QStringLiteral("lot.csv"), "Branch_id,vehicle_class\nx,car\n");
  // The header of the second file says Branch_id with a capital, which does not count as
  // branch_id: column names are matched by case.
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-parse-error")), "Missing required column: branch_id");
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-bulk-import-count")));
  EXPECT_FALSE(page.submit()->isEnabled());
}

TEST(VehicleBulkImportScreen, ImportFailuresShowTheClientsMessage) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    bool timeOut;
    // The stalled answer never completes, so this case ends only when the client gives up after
    // the clock is moved on.
    const char *text;
  } cases[] = {
      {"stalled", LoopbackHttpResponse::stalled(), true, "Import failed: Request timed out"},
      {"refused", LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", "invalid_rows"}, {"message", "Send between 1 and 100 rows"}}), false,
       "Import failed: Send between 1 and 100 rows"},
  };
  for (const auto &c : cases) {
    VehicleRig rig;
    rig.server.route(QStringLiteral("POST"), kImport, c.answer);
    ImportPage page{rig};
    page.show();
    page.pick(QStringLiteral("lot.csv"), stockCsv(3));
    page.importNow();
    EXPECT_TRUE(rig.settleUntil([&] { return page.screen->isImporting(); })) << c.name;
    // While an import runs, the file cannot be swapped under it.
    EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("vehicle-bulk-import-pick"))->isEnabled()) << c.name;
    if (c.timeOut) {
      // The clock may move only once the request has reached the server; advanced earlier, the 31
      // seconds could pass before the request's timeout has started.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(QStringLiteral("POST"), kImport) == 1; })) << c.name;
      rig.timers.advance(std::chrono::seconds(31));
    }
    EXPECT_TRUE(rig.settleUntil([&] { return rig.labelText(QStringLiteral("vehicle-bulk-import-error")) == QString::fromUtf8(c.text); }))
        << c.name << ": " << rig.labelText(QStringLiteral("vehicle-bulk-import-error")).toStdString();
    // The rows survive a failure, so the dealer can try again without picking the file anew.
    EXPECT_TRUE(page.submit()->isEnabled()) << c.name;
  }
}

// Sent too often: the rate-limit notice tells the dealer how long to wait, and no import error is shown.
TEST(VehicleBulkImportScreen, ARateLimitedImportShowsOnlyTheRateLimitNotice) {
  VehicleRig rig;
  rig.server.route(QStringLiteral("POST"), kImport,
                   LoopbackHttpResponse::json(429, Json{{"ok", false}, {"error", "rate_limited"}, {"message", "Too many requests"}}));
  ImportPage page{rig};
  page.show();
  page.pick(QStringLiteral("lot.csv"), stockCsv(3));
  page.importNow();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rate-limited-snackbar")) != nullptr; }));
  // The notice has its own wording, not the message field of the answer.
  EXPECT_EQ(rig.labelText(QStringLiteral("app-snack-bar-text")), QStringLiteral("Too many requests — please slow down and try again shortly."));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-bulk-import-error")));
  EXPECT_TRUE(page.submit()->isEnabled()) << "the same rows can go once the wait is over";
  // The client does not repeat the refused request by itself.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("POST"), kImport), 1);
}

TEST(VehicleBulkImportScreen, WithoutAConnectionNothingIsSent) {
  VehicleRigOptions options;
  // Submit stays enabled without a client, since importNow asserts it. The page refuses only after
  // the press, and with a message.
  options.withoutApiClient = true;
  VehicleRig rig(options);
  ImportPage page{rig};
  page.show();
  page.pick(QStringLiteral("lot.csv"), stockCsv(1));
  page.importNow();
  EXPECT_EQ(page.text(QStringLiteral("vehicle-bulk-import-error")), "Import failed: Offline — import needs a connection");
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), kImport), 0);
  // Switched to Bengali, the page tells it again in Bengali.
  struct RestoreLocale {
    // Reads the default locale when restore is created, which is before the switch below. The
    // destructor puts it back however the test ends, so later tests do not run in Bengali.
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_TRUE(rig.settleUntil([&] { return page.text(QStringLiteral("vehicle-bulk-import-error")) == QStringLiteral("আমদানি ব্যর্থ: অফলাইন — আমদানি অনলাইনে প্রয়োজন"); }))
      << page.text(QStringLiteral("vehicle-bulk-import-error")).toStdString();
}

TEST(VehicleBulkImportScreen, TheTemplateIsSavedUnderItsName) {
  VehicleRig rig;
  QTemporaryDir saved;
  rig.dialogs->saveFolder = saved.path();
  ImportPage page{rig};
  page.show();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-bulk-import-template")) != nullptr; }));
  rig.click(QStringLiteral("vehicle-bulk-import-template"));
  // Making the QFile neither opens nor creates anything, so it can be set up before the template
  // has been written.
  QFile file(QDir(saved.path()).filePath(QStringLiteral("vehicle-bulk-import-template.csv")));
  ASSERT_TRUE(rig.settleUntil([&] { return file.exists(); }));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("branch_id,product_id,make,model,trim,vehicle_class,"));
  // Three line ends: the header's and two more.
  EXPECT_EQ(bytes.count('\n'), 3);
  // Comparing the whole list also proves that the save dialog was offered just once.
  EXPECT_EQ(rig.dialogs->offeredNames, QStringList{QStringLiteral("vehicle-bulk-import-template.csv")});
}

TEST(VehicleBulkImportScreen, OtherShopsAndUsersWithoutTheRightSeeAPanelInstead) {
  VehicleRigOptions notMotors;
  notMotors.vertical = BusinessVertical::supermarket;
  VehicleRigOptions cashier;
  cashier.role = QStringLiteral("cashier");
  // The cashier keeps the rig's default vertical and lacks only the right, so each case has a
  // single reason for its panel.
  cashier.permissions = QStringList{QStringLiteral("sales.create")};
  const struct {
    VehicleRigOptions options;
    const char *panel;
    const char *title;
  } cases[] = {{notMotors, "vehicle-bulk-import-not-motors", "Motors-vertical feature"}, {cashier, "vehicle-bulk-import-not-allowed", "Not allowed"}};
  for (const auto &c : cases) {
    VehicleRig rig(c.options);
    ImportPage page{rig};
    page.show();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.panel)) != nullptr; })) << c.panel;
    EXPECT_EQ(rig.visible(QString::fromLatin1(c.panel))->findChild<EmptyState *>()->setup().title, c.title);
    // The panel stands in place of the form, so there is no submit button to press.
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-bulk-import-submit")));
  }
}

}  // namespace bulk_import_screen_test
}  // namespace tavro::vehicles_test
