// The machine-reading sheet against a loopback server: the picker's rows and states, readings started from a
// row or the id field, the error panels, the copy buttons, and what happens without a workspace.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/screens/rx/rx_ocr_sheet_p.h"
#include "tests/support/await_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::rx_test {
namespace rx_ocr_sheet_test {

// One entry of the server's list. A customer or doctor passed as nullptr is left out of the object
// altogether rather than sent as null, so tests can cover rows without a name. The reading status
// and date are the same for each entry.
Json summary(const char *id, const char *status, const char *customer = nullptr, const char *doctor = nullptr) {
  Json item{{"id", id}, {"status", status}, {"ocr_status", "succeeded"}, {"created_at", 1736920800}};
  if (customer) item["customer_name"] = customer;
  if (doctor) item["doctor_name"] = doctor;
  return item;
}

// A reading of three lines that the tests count on. The first is complete, the second has an empty
// raw text, the third has no guessed name. The heading counts all three, while copying everything
// takes only the two with raw text, so a change here affects both tests.
Json reading() {
  return Json{{"id", "rx_1"},
              {"doctor_name", "Dr. Farhana Rahman"},
              {"doctor_phone", "+8801711000101"},
              {"lines", Json::array({Json{{"raw_text", "Tab. Napa 500 mg 1+1+1"}, {"name_guess", "Napa 500"}, {"strength", "500 mg"},
                                          {"form", "tablet"}, {"qty_guess", 15},
                                          {"candidates", Json::array({Json{{"name", "Napa 500 mg"}, {"mrp_minor", 120}}})}},
                                     Json{{"raw_text", ""}, {"name_guess", "Unclear"}},
                                     Json{{"raw_text", "Cap. Seclo 20 mg"}, {"dosage_instruction", "Before breakfast"}}})}};
}

// The log with one card, and its reading sheet opened from the card's options.
void openSheet(RxRig &rig, bool bengali = false) {
  // A single card is enough, since its options menu is the way to the sheet. The row's id has to
  // match the one given to pickMenu.
  rig.db().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, doctor_name, doctor_reg_no, created_at)"
                                  " VALUES ('shop', 'rx-local', 'Dr. A', 'A-1', '2025-01-14T00:00:00.000Z')"));
  rig.openLog({900, 760}, bengali);
  rig.pickMenu(QStringLiteral("rx-local"), QStringLiteral("rx-menu-read-ai"));
  // Throws instead of using ASSERT, which would leave only this helper and let the test go on
  // without a sheet. An exception ends the test itself. As in the gallery, routes have to be set
  // before this helper is called, because opening the sheet requests the list.
  if (!rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-sheet")) != nullptr; })) throw std::runtime_error("no sheet");
}

TEST(RxOcrSheetTest, PickerRowsShowTheShortIdAndReadWithoutFillingTheField) {
  RxRig rig;
  // The list mixes ids of different shapes, a status of "mystery" and an entry that is not an
  // object at all. The rows around them must still appear.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                   okData(Json{{"items", Json::array({summary("rx_shop_abcdefghijk", "validated", "রহিম উদ্দিন", "Kamal"),
                                                      summary("plain", "voided"), summary("rx_", "mystery"), "junk"})}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/plain/ocr"), okData(reading()));
  openSheet(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-row-plain")) != nullptr; }));
  // Each row uses the same inner label names, so the title has to be looked up inside its own row.
  // The row must already be on screen, as the lookup result is used without a null check.
  const auto titleOf = [&](const char *id) {
    return rig.visible(QStringLiteral("rx-ocr-picker-row-") + QString::fromLatin1(id))->findChild<QLabel *>(QStringLiteral("rx-ocr-picker-row-title"))->text();
  };
  // After the last underscore come the eleven letters "abcdefghijk"; the last eight of them are
  // "defghijk", so "abc" is dropped.
  EXPECT_EQ(titleOf("rx_shop_abcdefghijk"), QStringLiteral("#defghijk")) << "after the last underscore, its last 8";
  // An id with no underscore is taken whole, and at five letters it is too short to be cut.
  EXPECT_EQ(titleOf("plain"), QStringLiteral("#plain"));
  EXPECT_EQ(titleOf("rx_"), QStringLiteral("#rx_")) << "nothing after the underscore keeps the whole id";
  // The title "Dr" is put in front by the sheet, as the server's answer holds just "Kamal".
  EXPECT_EQ(rig.visible(QStringLiteral("rx-ocr-picker-row-rx_shop_abcdefghijk"))
                ->findChild<QLabel *>(QStringLiteral("rx-ocr-picker-row-subtitle"))->text(),
            QString::fromUtf8("রহিম উদ্দিন · Dr Kamal"));

  // A Bengali sheet names the doctor the Bengali way.
  {
    RxRig bengali;
    bengali.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                         okData(Json{{"items", Json::array({summary("rx_shop_abcdefghijk", "validated", "রহিম উদ্দিন", "Kamal")})}}));
    openSheet(bengali, true);
    ASSERT_TRUE(bengali.settleUntil([&] { return bengali.visible(QStringLiteral("rx-ocr-picker-row-rx_shop_abcdefghijk")) != nullptr; }));
    EXPECT_EQ(bengali.visible(QStringLiteral("rx-ocr-picker-row-rx_shop_abcdefghijk"))
                  ->findChild<QLabel *>(QStringLiteral("rx-ocr-picker-row-subtitle"))->text(),
              QString::fromUtf8("রহিম উদ্দিন · ডা. Kamal"));
  }

  // Back to the first rig, whose sheet is still open with its rows.
  rig.click(QStringLiteral("rx-ocr-picker-row-plain"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-result")) != nullptr; }));
  // Exactly one request shows that a single click starts a single reading, for the id of the row
  // that was clicked.
  EXPECT_EQ(rig.requests("POST", "/api/prescriptions/plain/ocr").size(), 1);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("rx-ocr-id-field"))->text(), QString()) << "picking does not fill the field";
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-doctor")), QStringLiteral("Doctor (detected): Dr. Farhana Rahman · +8801711000101"));
  // The count includes the line whose raw text is empty.
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-lines-heading")), QStringLiteral("Detected lines (3)"));
}

// Tries both ways of starting a reading, the button and the Return key, with only spaces in the
// field.
TEST(RxOcrSheetTest, ABlankIdReadsNothing) {
  RxRig rig;
  // The list is answered as empty and waited for first, so the one request counted below is known
  // to be this one.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json{{"items", Json::array()}}));
  openSheet(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-empty")) != nullptr; }));
  rig.visible<QLineEdit>(QStringLiteral("rx-ocr-id-field"))->setText(QStringLiteral("   "));
  rig.click(QStringLiteral("rx-ocr-run-button"));
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("rx-ocr-id-field")), Qt::Key_Return);
  // Here the wait is meant to run out: it gives a wrongly started reading up to the limit of 100
  // to reach the server or raise an error. Checking the count straight after the key press could
  // pass before such a request arrived.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > 1 || rig.visible(QStringLiteral("rx-ocr-error")) != nullptr; }, 100)) << "a blank id was read";
  EXPECT_EQ(rig.server.requestCount(), 1) << "only the list";
  EXPECT_EQ(rig.visible(QStringLiteral("rx-ocr-error")), nullptr);
}

// Each case gives the server's error code, the widget name of the panel expected for it, the
// panel's title and text, and whether Retry is offered.
TEST(RxOcrSheetTest, EachReadingFailureHasItsPanelAndOnlyTheLastRetries) {
  const struct {
    const char *code;
    const char *key;
    const char *title;
    const char *text;
    bool retry;
  } cases[] = {
      {"ai_unavailable", "rx-ocr-ai-unavailable", "AI not available",
       "AI reading is not enabled on this deployment. Review the prescription manually.", false},
      {"no_image", "rx-ocr-error", "No readable image", "This prescription has no readable image — or the ID is wrong.", false},
      {"image_too_large", "rx-ocr-error", "Image too large", "The image exceeds the AI read size limit.", false},
      {"ai_error", "rx-ocr-error", "Could not read", "The reader crashed", true},
  };
  for (const auto &c : cases) {
    // All cases fail on the same lines, so the code is added to each failure message to tell them
    // apart.
    SCOPED_TRACE(c.code);
    RxRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json{{"items", Json::array()}}));
    // Status and message are the same for every case, so only the code can decide the panel. The
    // first three show wording of the sheet's own; ai_error passes on the server's message, which
    // is why "The reader crashed" is expected there alone.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_9/ocr"), refusal(422, c.code, "The reader crashed"));
    openSheet(rig);
    // The spaces around the id have to be trimmed, since only the path with plain rx_9 has a
    // route.
    rig.type(QStringLiteral("rx-ocr-id-field"), QStringLiteral(" rx_9 "));
    rig.click(QStringLiteral("rx-ocr-run-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.key)) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-error-title")), QString::fromUtf8(c.title));
    EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-error-text")), QString::fromUtf8(c.text));
    EXPECT_EQ(rig.visible(QStringLiteral("rx-ocr-retry-button")) != nullptr, c.retry);
    if (c.retry) {
      // Emptying the field first proves that Retry does not take its id from there. If it did, the
      // blank id would read nothing and the count would stay at 1.
      rig.visible<QLineEdit>(QStringLiteral("rx-ocr-id-field"))->clear();
      rig.click(QStringLiteral("rx-ocr-retry-button"));
      EXPECT_TRUE(rig.settleUntil([&] { return rig.requests("POST", "/api/prescriptions/rx_9/ocr").size() == 2; }))
          << "Retry reads the id of the reading that failed, whatever the field holds now";
    }
  }
}

TEST(RxOcrSheetTest, ThePickerTellsSignInFromOtherFailuresAndNeverShowsStaleRows) {
  RxRig rig;
  int lists = 0;
  // The answer depends on how often the list has been asked for: first a row, then an expired
  // session, then a plain server failure.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), [&](const LoopbackHttpRequest &) {
    ++lists;
    if (lists == 1) return okData(Json{{"items", Json::array({summary("rx_1", "validated")})}});
    // The HTTP status is 200 and the failure lies in the body, so the sheet has to look at "ok"
    // and the error code and not at the status alone.
    if (lists == 2) return LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", {{"code", "session_expired"}, {"message", "Sign in again"}}}});
    return refusal(500, "internal", "Database down");
  });
  openSheet(rig);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-row-rx_1")) != nullptr; }));
  auto *sheet = rig.visible<RxOcrSheet>(QStringLiteral("rx-ocr-sheet"));
  // Calls the sheet's own load directly to get a second answer while the first one's rows are on
  // show, and runs until that load has finished.
  test::awaitTask(sheet->loadList());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-error")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-ocr-picker-row-rx_1")), nullptr) << "the error, not the stale rows";
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-picker-error-title")), QStringLiteral("Please sign in"));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-picker-error-message")), QStringLiteral("Sign in again"));
  rig.click(QStringLiteral("rx-ocr-picker-retry-button"));
  // An error panel is already up from the second answer, so waiting for its visibility would
  // succeed at once. The third request and the changed title together show that the retry was
  // answered and drawn.
  ASSERT_TRUE(rig.settleUntil([&] { return lists == 3 && rig.textOf(QStringLiteral("rx-ocr-picker-error-title")) == QStringLiteral("Could not load prescriptions"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-ocr-picker-error-message")), QStringLiteral("Database down"));

  // This rig has no active workspace, and no routes are set for it: both messages below come from
  // the app, not from a server.
  RxRig signedOut(RxRig::Options{false, true});
  openSheet(signedOut);
  ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("rx-ocr-picker-error")) != nullptr; }));
  // A missing workspace counts as an ordinary failure and does not get the "Please sign in" title,
  // which the expired session got above.
  EXPECT_EQ(signedOut.textOf(QStringLiteral("rx-ocr-picker-error-title")), QStringLiteral("Could not load prescriptions"));
  EXPECT_EQ(signedOut.textOf(QStringLiteral("rx-ocr-picker-error-message")), QStringLiteral("No active workspace"));
  // Starting a reading by hand meets the same obstacle, and reports it in the reading's own panel,
  // apart from the picker's.
  signedOut.type(QStringLiteral("rx-ocr-id-field"), QStringLiteral("rx_1"));
  signedOut.click(QStringLiteral("rx-ocr-run-button"));
  ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("rx-ocr-error")) != nullptr; }));
  EXPECT_EQ(signedOut.textOf(QStringLiteral("rx-ocr-error-title")), QStringLiteral("Could not read"));
  EXPECT_EQ(signedOut.textOf(QStringLiteral("rx-ocr-error-text")), QStringLiteral("No active workspace"));
}

TEST(RxOcrSheetTest, CopyAllTakesTheNonEmptyRawLines) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json{{"items", Json::array()}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_1/ocr"), okData(reading()));
  openSheet(rig);
  rig.type(QStringLiteral("rx-ocr-id-field"), QStringLiteral("rx_1"));
  // Return in the id field starts the reading just as the run button does.
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("rx-ocr-id-field")), Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-result")) != nullptr; }));
  rig.click(QStringLiteral("rx-ocr-copy-all-button"));
  // The second line's empty raw text is skipped before joining, so there is one line break between
  // the two texts and no blank line.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Tab. Napa 500 mg 1+1+1\nCap. Seclo 20 mg"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Copied lines to clipboard"));
  // Line numbers count from 0 over all detected lines, including the one without raw text, so 2 is
  // the Seclo line even though it came second in the copied text.
  rig.click(QStringLiteral("rx-ocr-copy-line-2"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Cap. Seclo 20 mg"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Copied line"));
  QWidget *first = rig.visible(QStringLiteral("rx-ocr-line-0"));
  ASSERT_NE(first, nullptr);
  // The details join strength, form and quantity; the guessed quantity of 15 is shown as ×15.
  EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("rx-ocr-line-details"))->text(), QString::fromUtf8("500 mg · tablet · ×15"));
}

}  // namespace rx_ocr_sheet_test
}  // namespace tavro::rx_test
