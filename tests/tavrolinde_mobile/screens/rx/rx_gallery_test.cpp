// Renders the prescription screens in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the log (filled, empty) and its edit dialog, the reading sheet (picker, result, errors),
// the review queue (live, samples, loading, empty, failed), the review page (loading, pending with the NCD banner, validated) and the
// order sheet (before its first line and with lines).
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet_p.h"
#include "tavrolinde_mobile/src/auth/pending_result.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavro::rx_test {
namespace rx_gallery_test {

// Every test here loops over both languages and, inside that, over these two themes, so one shoot
// call yields four pictures: English light, English dark, Bengali light, Bengali dark. Language
// and theme go into shoot along with the picture's name, so the same name can be used in each
// round. A third entry here would lengthen every test by half.
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Puts three prescriptions in the rig's database for shop 'shop'. The rows differ on purpose: a
// long Latin doctor name and a Bengali one, a patient with and without notes, no patient at all,
// and two statuses. The ids are fixed, and the tests find cards by them ("rx-card-rx-3", the menu
// of "rx-1"), so renaming one here breaks those lookups.
void seedLog(RxRig &rig) {
  const struct {
    const char *id;
    const char *doctor;
    const char *reg;
    const char *patient;
    const char *notes;
    const char *status;
    // Age counted back from the rig's clock rather than a fixed date, so the ages hold whatever
    // time that clock shows. The last row's 60 * 26 is 1560 minutes, or 26 hours, which puts it on
    // an earlier day than the clock's.
    int minutesAgo;
  } rows[] = {
      {"rx-1", "Dr. Farhana Rahman Chowdhury (Cardiology, Popular Diagnostic)", "A-12345", "রহিম উদ্দিন আহমেদ চৌধুরী",
       "Twice daily after meals. Patient asked for generic brands where possible; follow-up in two weeks.", "attached", 12},
      {"rx-2", "ডা. শিরিন আক্তার বেগম", "A-67890", nullptr, nullptr, "attached", 95},
      {"rx-3", "Dr. Kamal Hossain", "B-54321", "Nusrat Jahan", nullptr, "dispensed", 60 * 26},
  };
  // The workspace is written into the SQL and the eight placeholders are bound by position, so the
  // arguments must keep the column order from local_id to status. Doctor, patient and notes go
  // through fromUtf8 because fromLatin1 would garble the Bengali; ids, registration numbers and
  // statuses are plain ASCII. A nullptr patient or note is bound as nullopt, not as an empty
  // string. For 95 minutes, created_at is the clock's time less 5700 seconds, in ISO form with
  // milliseconds.
  for (const auto &row : rows) {
    rig.db().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, image_path, doctor_name, doctor_reg_no,"
                                    " patient_name, notes, created_at, status) VALUES ('shop', ?, ?, ?, ?, ?, ?, ?, ?)"),
                     QString::fromLatin1(row.id),
                     QStringLiteral("/home/cashier/Documents/tavrolinde/prescriptions/2025-01-15/") + QString::fromLatin1(row.id) +
                         QStringLiteral("-scan-front-page.jpg"),
                     QString::fromUtf8(row.doctor), QString::fromLatin1(row.reg),
                     row.patient ? std::optional<QString>(QString::fromUtf8(row.patient)) : std::nullopt,
                     row.notes ? std::optional<QString>(QString::fromUtf8(row.notes)) : std::nullopt,
                     rig.clock.nowUtc().addSecs(-60 * row.minutesAgo).toString(Qt::ISODateWithMs), QString::fromLatin1(row.status));
  }
}

// Uses one rig for the filled log and its edit dialog, since the dialog is reached from a card's
// menu, and a second rig for the empty log. Each picture waits for a named widget first; a failed
// ASSERT leaves the test at once, so the remaining languages and themes are then not drawn.
TEST(RxGallery, RendersTheLogAndItsEditDialog) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        RxRig rig;
        seedLog(rig);
        rig.openLog({900, 760}, bn, brightness);
        // Waits for the card of the oldest seeded row before the picture is taken, because the
        // cards appear only after the page has read the database.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-card-rx-3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-log"), bn, brightness));
        rig.pickMenu(QStringLiteral("rx-1"), QStringLiteral("rx-menu-edit"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-edit-dialog")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-edit-dialog"), bn, brightness));
      }
      {
        RxRig rig;
        // The database is asked for but seedLog is not called, so the log has no rows to list and
        // settles on its empty state.
        rig.db();
        rig.openLog({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("rx-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-log-empty"), bn, brightness));
      }
    }
  }
}

// The log while the device's database is still opening; once it fails to open, the page says so.
TEST(RxGallery, RendersTheLogWhileTheDatabaseOpens) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      // Holds the database open until the test completes it. The provider below captures a copy
      // while the test calls complete on this one, so the test depends on copies sharing a single
      // result.
      const PendingResult<bool> held;
      // Replaces the app's database provider with a coroutine that waits on held and then throws,
      // so the page shows loading first and the failure afterwards. A coroutine lambda keeps its
      // captures in the lambda object, not in the coroutine's frame, so the override has to stay
      // alive while the open is waiting.
      RxRig rig(RxRig::Options{.extra = {overrideWith(appDatabaseProvider, [held](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
                                 co_await held;
                                 throw std::runtime_error("the database file is locked");
                               })}});
      rig.openLog({900, 760}, bn, brightness);
      // The loading state cannot pass by before the picture is taken, because nothing has
      // completed held yet.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-db-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("rx-db-loading"), bn, brightness));
      // Answered before the rig goes, so the open ends with it.
      held.complete(true);
      // No picture follows, so this is an EXPECT: a missing error page is reported and the other
      // languages and themes are still rendered. The value given to complete plays no part, as the
      // provider ignores it and throws either way.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-db-error")) != nullptr; }));
    }
  }
}

// The server's list for the picker, with fields left out row by row: the first has customer and
// doctor, the second no doctor, the third no customer, reading status or date. The first id is
// repeated in the reading route and in the row's widget name in RendersTheReadingSheet, so all of
// them have to change together.
Json pickerList() {
  return Json{{"items", Json::array({Json{{"id", "rx_shop_01JH8X2K9QWERTY"}, {"status", "pending_review"}, {"ocr_status", "succeeded"},
                                          {"customer_name", "রহিম উদ্দিন আহমেদ চৌধুরী"}, {"doctor_name", "Farhana Rahman"}, {"created_at", 1736920800}},
                                     Json{{"id", "rx_shop_01JH8X2K9ASDFGH"}, {"status", "validated"}, {"ocr_status", "pending"},
                                          {"customer_name", "Nusrat Jahan"}, {"created_at", 1736834400}},
                                     Json{{"id", "rx_shop_01JH8X2K9ZXCVBN"}, {"status", "expired"}, {"doctor_name", "Kamal Hossain"}}})}};
}

// An answer from the reading endpoint that shows both extremes of a detected line. The first
// carries every field and three candidates, the last of them without a price; the second has only
// its raw text and a guessed name. The result panel therefore has to draw with the optional parts
// missing.
Json readingResult() {
  return Json{{"id", "rx_1"},
              {"doctor_name", "Dr. Farhana Rahman"},
              {"doctor_phone", "+8801711000101"},
              {"lines", Json::array({Json{{"raw_text", "Tab. Napa Extend 665 mg 1+0+1 (7 days)"}, {"name_guess", "Napa Extend 665"},
                                          {"strength", "665 mg"}, {"form", "tablet"}, {"qty_guess", 14}, {"dosage_instruction", "সকালে ও রাতে খাবারের পরে"},
                                          {"candidates", Json::array({Json{{"name", "Napa Extend 665 mg (Beximco)"}, {"mrp_minor", 250}},
                                                                      Json{{"name", "Ace XR 665 mg (Square)"}, {"mrp_minor", 240}},
                                                                      Json{{"name", "Fast XR 665"}}})}},
                                     Json{{"raw_text", "Cap. Seclo 20 mg 1+0+0 before breakfast"}, {"name_guess", "Seclo 20"}}})}};
}

// Opens the sheet the way staff do, from the options of a card in the log, which is why the log is
// seeded first. Routes must be set before this call, because the sheet asks for the server's list
// as soon as it opens. The last wait's outcome is not returned; a sheet that did not open shows up
// in the caller's next ASSERT.
void openReadingSheet(RxRig &rig, bool bn, Brightness brightness) {
  seedLog(rig);
  rig.openLog({900, 760}, bn, brightness);
  rig.pickMenu(QStringLiteral("rx-1"), QStringLiteral("rx-menu-read-ai"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-sheet")) != nullptr; });
}

TEST(RxGallery, RendersTheReadingSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        RxRig rig;
        // Both routes are set up front: the GET fills the picker, and the POST answers the reading
        // that clicking the first row starts.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(pickerList()));
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_shop_01JH8X2K9QWERTY/ocr"), okData(readingResult()));
        openReadingSheet(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-row-rx_shop_01JH8X2K9QWERTY")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-ocr-picker"), bn, brightness));
        // One click on a row starts the reading; no id is typed and the run button is not pressed.
        rig.click(QStringLiteral("rx-ocr-picker-row-rx_shop_01JH8X2K9QWERTY"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-result")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-ocr-result"), bn, brightness));
      }
      {
        RxRig rig;
        // Both the list and the reading are refused, so one picture holds two errors together: the
        // picker's own and the panel for a reading service that is off.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), refusal(500, "internal", "Database unavailable"));
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_9/ocr"), refusal(503, "ai_unavailable", "Off"));
        openReadingSheet(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-error")) != nullptr; }));
        // With the list refused there is no row to click, so the reading is started by typing an
        // id, which must match the route for rx_9 above.
        rig.type(QStringLiteral("rx-ocr-id-field"), QStringLiteral("rx_9"));
        rig.click(QStringLiteral("rx-ocr-run-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-ai-unavailable")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-ocr-errors"), bn, brightness));
      }
      {
        // The picker while the server's list is held, then a shop with no prescription on the server yet.
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), LoopbackHttpResponse::stalled());
        openReadingSheet(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-ocr-picker-loading"), bn, brightness));
      }
      {
        RxRig rig;
        // Json::array() sends an explicit empty list. An empty pair of braces in its place would
        // make a null, which is a different answer from a shop with nothing on the server.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json{{"items", Json::array()}}));
        openReadingSheet(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-ocr-picker-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-ocr-picker-empty"), bn, brightness));
      }
    }
  }
}

// Takes the queue through its five states, each with its own rig because each needs a different
// answer from the same GET route. The routes are set before openQueue so that the page's first
// request already meets the intended answer.
TEST(RxGallery, RendersTheQueue) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        RxRig rig;
        // Four rows with four different statuses: an overlong doctor name, a Bengali one, a row
        // with no doctor and a row with no date. Dates are ISO text here, whereas pickerList sends
        // created_at as a number.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                         okData(Json{{"items", Json::array({Json{{"id", "rx_a"}, {"doctor_name", "Dr. Farhana Rahman Chowdhury, FCPS (Medicine), Popular Diagnostic Centre"},
                                                                 {"status", "pending_review"}, {"created_at", "2025-01-15T05:10:00Z"}},
                                                            Json{{"id", "rx_b"}, {"doctor_name", "ডা. শিরিন আক্তার বেগম"}, {"status", "validated"},
                                                                 {"created_at", "2025-01-14T12:00:00Z"}},
                                                            Json{{"id", "rx_c"}, {"status", "voided"}, {"created_at", "2025-01-10T08:00:00Z"}},
                                                            Json{{"id", "rx_d"}, {"doctor_name", "Dr. Kamal Hossain"}, {"status", "expired"}}})}}));
        rig.openQueue({900, 760}, bn, brightness);
        // rx_d is the last item in the answer, so its row is the one waited for before the
        // picture.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-row-rx_d")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-queue"), bn, brightness));
      }
      {
        // Under these same options the reading sheet reports "No active workspace". The queue does
        // not fail there: it shows sample rows under a banner, so no route is needed.
        RxRig rig(RxRig::Options{false, true});
        rig.openQueue({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-mock-banner")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-queue-mock"), bn, brightness));
      }
      {
        RxRig rig;
        // A stalled answer keeps the request open, so the loading state lasts until the picture is
        // taken.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), LoopbackHttpResponse::stalled());
        rig.openQueue({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-queue-loading"), bn, brightness));
      }
      {
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json{{"items", Json::array()}}));
        rig.openQueue({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-queue-empty"), bn, brightness));
      }
      {
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), refusal(500, "internal", "Database unavailable"));
        rig.openQueue({900, 760}, bn, brightness);
        // A refused list must end in the error state, not in the empty one, which would tell staff
        // there was nothing to review.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("rx-queue-error")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-queue-error"), bn, brightness));
      }
    }
  }
}

QByteArray galleryScan() {
  QImage image(480, 600, QImage::Format_RGB32);
  image.fill(QColor(0xfb, 0xf8, 0xf0));
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, 480, 70), QColor(0x1f, 0x6f, 0x8b));
  painter.setPen(QPen(QColor(0x2a, 0x3a, 0x8c), 3));
  // Strokes start at x 40, sit 50 apart and end at 400, 350 or 300 in turn, like uneven
  // handwriting. Row 4, for example, lies at y 330 and ends at 350, since 4 % 3 is 1. The last row
  // is at y 480, well inside the page.
  for (int row = 0; row < 8; ++row) painter.drawLine(40, 130 + row * 50, 400 - (row % 3) * 50, 130 + row * 50);
  // Painting has to be finished before the image is read back for saving.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The image can be saved only to an open, writable device. The buffer writes straight into
  // bytes, and the format is named in the save call because a buffer has no file suffix to take it
  // from.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The server's full record for rx_1, used by the review page and, through RxDetail, by the order
// sheet. Items thin out from i1, which has every field, to i3, which has only its generic text.
// The warnings refer to items by id: i1 is class B, i2 an antibiotic, i3 class C, so an item id
// changed here must change in both lists. Only "validated" names a validating user; with another
// status that field is null. The status is wrapped in std::string because comparing two char
// pointers would compare addresses.
Json galleryDetail(const char *status) {
  return Json{{"id", "rx_1"},
              {"customer_name", "রহিম উদ্দিন আহমেদ চৌধুরী"},
              {"customer_phone", "+8801711223344"},
              {"delivery_address", "বাড়ি ১২, রোড ৫, ধানমন্ডি, ঢাকা"},
              {"doctor_name", "Dr. Farhana Rahman"},
              {"doctor_phone", "+8801711000101"},
              {"status", status},
              {"ocr_status", "completed"},
              {"validated_by_user_id", std::string(status) == "validated" ? Json("usr_owner_pharmacy") : Json()},
              {"notes", "Patient asked for home delivery in the evening."},
              {"image_r2_keys", Json::array({"rx/1/a.jpg"})},
              {"image_tokens", Json::array({"tok-1"})},
              {"items", Json::array({Json{{"id", "i1"}, {"generic_text", "Clonazepam 0.5 mg"}, {"dosage_text", "1 tablet"}, {"qty_text", "10"},
                                          {"instructions", "At bedtime"}},
                                     Json{{"id", "i2"}, {"generic_text", "Azithromycin 500 mg"}, {"qty_text", "3"}},
                                     Json{{"id", "i3"}, {"generic_text", "Metformin 500 mg"}}})},
              {"ncd_warnings", Json::array({Json{{"prescription_item_id", "i1"}, {"ncd_class", "B"}},
                                            Json{{"prescription_item_id", "i2"}, {"is_antibiotic", true}},
                                            Json{{"prescription_item_id", "i3"}, {"ncd_class", "C"}}})}};
}

// Shows the order sheet for a validated prescription without going through the review page. The
// detail is a local of this coroutine, so it stays in place for as long as showRxCreateOrderSheet
// is being awaited. The widget and the container are only referred to, and the caller must keep
// both alive that long.
QCoro::Task<void> openOrderSheet(QWidget *context, ProviderContainer &container) {
  RxDetail detail = RxDetail::fromJson(galleryDetail("validated"));
  co_await showRxCreateOrderSheet(context, container, detail);
}

// Covers the review page while loading, in two statuses and with the reject dialog open, then the
// order sheet on its own. The first rigs sit in inner scopes; the order sheet's rig belongs to the
// loop body and lasts to the end of the round.
TEST(RxGallery, RendersTheReviewPageAndTheOrderSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), LoopbackHttpResponse::stalled());
        rig.openDetail(QStringLiteral("rx_1"), {900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-detail-loading"), bn, brightness));
      }
      // The same record is drawn twice, differing only in its status and in the validating user
      // that galleryDetail adds for "validated".
      for (const char *status : {"pending_review", "validated"}) {
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(galleryDetail(status)));
        // The scan comes from a request of its own, answered with the PNG drawn by galleryScan.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/public/prescriptions/image"),
                         LoopbackHttpResponse::text(200, galleryScan(), QByteArrayLiteral("image/png")));
        rig.openDetail(QStringLiteral("rx_1"), {900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-content")) != nullptr; }));
        // The content widget can be visible before the scan has arrived, and the wait above does
        // not look for the scan. This extra settling gives it time to be drawn.
        rig.settle(300);
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(std::string(status) == "validated" ? "rx-detail-validated" : "rx-detail-pending"), bn,
                              brightness));
      }
      {
        // A rejection asks for its reason, over the review page at the size staff see it.
        RxRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(galleryDetail("pending_review")));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/public/prescriptions/image"),
                         LoopbackHttpResponse::text(200, galleryScan(), QByteArrayLiteral("image/png")));
        rig.openDetail(QStringLiteral("rx_1"), {1280, 720}, bn, brightness);
        // The button exists only after the record has loaded, so the click waits for it.
        rig.clickWhenShown(QStringLiteral("rx-detail-reject"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-reject-reason")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("rx-detail-reject-dialog-open"), bn, brightness));
      }
      RxRig rig;
      // The route matches on the path, so whatever text is searched brings back the same two
      // products. The first is priced by selling_price_minor, the second only by mrp_minor.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                       okData(Json{{"items", Json::array({Json{{"id", "p1"}, {"name", "Napa Extend 665 mg Tablet (Beximco Pharmaceuticals)"},
                                                               {"generic_name", "Paracetamol"}, {"selling_price_minor", 250}},
                                                          Json{{"id", "p2"}, {"name", "Seclo 20 mg"}, {"mrp_minor", 700}}})}}));
      // The sheet needs just a window to open over, so an empty widget takes the place of a page.
      rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 900}, bn, brightness);
      // The coroutine may stay suspended while the sheet is open, so waiting for it here could
      // keep the test from ever reaching the sheet. It is started and left to run while the test
      // drives the widgets.
      fireAndForget(openOrderSheet(rig.window(), *rig.container), QStringLiteral("gallery-order"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-sheet")) != nullptr; }));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-lines-empty")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("rx-order-sheet-no-lines"), bn, brightness));
      // Picks p1 twice and then p2, so the picture also covers a product chosen again after it is
      // already in the order.
      for (const char *id : {"p1", "p1", "p2"}) {
        rig.visible<QLineEdit>(QStringLiteral("rx-order-search"))->setText(QStringLiteral("a"));
        // The search starts only once typing has rested. Moving the rig's timers on by the sheet's
        // own constant triggers it without a real wait, and the test keeps working if that pause
        // is changed.
        rig.timers.advance(std::chrono::milliseconds(RxCreateOrderSheet::kSearchRestMs));
        rig.clickWhenShown(QStringLiteral("rx-order-hit-") + QString::fromLatin1(id));
      }
      // One more search, left unpicked, so that the final picture has the chosen lines and the
      // open list of hits together.
      rig.visible<QLineEdit>(QStringLiteral("rx-order-search"))->setText(QStringLiteral("napa"));
      rig.timers.advance(std::chrono::milliseconds(RxCreateOrderSheet::kSearchRestMs));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-order-hit-p1")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("rx-order-sheet"), bn, brightness));
    }
  }
}

}  // namespace rx_gallery_test
}  // namespace tavro::rx_test
