// Renders the invoice scan screen in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the upload step empty, with one sheet and with eight and the note; the reading; the
// review matched, with a pack question, invalid, in manual mode, after a short read, one sheet of several,
// without branches and with its branches still loading; the carton pass with a lot hint; the step between
// sheets; the full-size sheet.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_staging.h"

#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_review_gallery_test {

using receiving_test::ReceivingRig;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Each state pairs a set of server answers with a short drive of the real screen, and the test
// photographs the result in both languages and both brightnesses. The answers come from a loopback
// server and time from a fake clock, so a state is reached by waiting for requests and phases, not
// by fixed delays. A prepare step changes the answers before the screen is built, and a drive step
// then acts on the screen. The pictures are for looking at; apart from the loading ring's
// contrast, the code checks only that each state was reached and its picture taken.
LoopbackHttpResponse galleryOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Draws a page at run time, so the test needs no image file and the screen gets bytes it can
// really decode.
QByteArray galleryInvoicePng() {
  QImage image(420, 600, QImage::Format_RGB32);
  image.fill(QColor(250, 247, 238));
  QPainter painter(&image);
  painter.setPen(QColor(60, 60, 60));
  for (int y = 60; y < 560; y += 28) painter.drawLine(30, y, 390, y);
  painter.drawText(30, 40, QStringLiteral("SQUARE PHARMACEUTICALS — CHALLAN"));
  // The painter is ended before the image is encoded, so all drawing is finished when the bytes
  // are made.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

Json galleryCandidate(const char *id, const char *name, double confidence, int pack) {
  return Json{{"product_id", id}, {"name", name}, {"confidence", confidence}, {"pack_size", pack}, {"dosage_form", "tablet"}};
}

// The first line is always there and at most one flag is set by the states below, so the extra
// line is always the second, and the drives can look for row 2.
Json galleryLines(bool withQuestion, bool invalid) {
  Json lines = Json::array();
  const Json napa = galleryCandidate("prd_napa", "Napa Extra 500mg + Caffeine 65mg Tablet", 0.94, 10);
  // The printed pack, 10's, agrees with the candidate's pack size of 10, so this line can be
  // converted without asking. 12550 is 125.50 per pack in minor units.
  lines.push_back(Json{{"name", "NAPA EXTRA 500MG TAB"}, {"pack", "10's"}, {"qty", 125}, {"unit_price_minor", 12550}, {"bonus_qty", 5},
                       {"batch_no", "NX-22918"}, {"expiry", "2027-06-30"}, {"expiry_printed", true}, {"line_vat_minor", 15000},
                       {"match", {{"best", napa}, {"candidates", Json::array({napa})}, {"preselect", true}, {"margin", 0.41}}}});
  if (withQuestion) {
    // This candidate has a pack size of 14 but the line prints no pack, so whether 3 means packs
    // or pieces is left open. That is what brings up the pack question.
    const Json seclo = galleryCandidate("prd_seclo", "Seclo 20mg Capsule", 0.81, 14);
    lines.push_back(Json{{"name", "SECLO 20 CAP"}, {"qty", 3}, {"unit_price_minor", 84000},
                         {"match", {{"best", seclo}, {"candidates", Json::array({seclo})}, {"preselect", true}, {"margin", 0.3}}}});
  }
  if (invalid) {
    // No match and a price of zero make the line invalid. The long Bengali name and a VAT of
    // 12,345.67 also show how the card copes with wide content.
    lines.push_back(Json{{"name", "হাতে লেখা আইটেম — ব্যান্ডেজ রোল বড়"}, {"qty", 2}, {"unit_price_minor", 0}, {"line_vat_minor", 1234567}});
  }
  return lines;
}

// Either function may be null, and the loop skips it. The name becomes the name of the picture, so
// it must be unique within the list.
struct GalleryState {
  const char *name;
  std::function<void(ReceivingRig &, Json &)> prepare;  // server answers
  std::function<void(ReceivingRig &, InvoiceScanReviewScreen *)> drive;
};

// Takes the screen from the upload step to the end of the reading. States that need a review call
// this first, or use it as their whole drive.
void galleryScan(ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
  screen->stageSheets({StagedInvoiceSheet{QStringLiteral("g1"), galleryInvoicePng(), QStringLiteral("page-1.png"), QStringLiteral("image/png")}});
  rig.click(QStringLiteral("invoice-scan-start"));
  // Fake time moves only once the upload is answered: its time limit runs on the same clock.
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract")) > 0; });
  // The server counts a request when it arrives, not when its answer has been handled. This short
  // real wait lets the screen take in the answer before fake time jumps.
  rig.settle(50);
  // Moves the fake clock far enough for the screen to ask for the finished reading, without three
  // seconds of real waiting.
  rig.timers.advance(std::chrono::seconds(3));
  // Waits only for the extracting phase to end, not for the review, because a failed reading ends
  // in manual mode and uses this same path.
  rig.settleUntil([&] { return screen->phase() != InvoiceScanPhase::extracting; });
}

TEST(InvoiceScanReviewGallery, RendersEveryStep) {
  const QList<StagedInvoiceSheet> none;
  const std::vector<GalleryState> states = {
      {"invoice-scan-upload-empty", nullptr, nullptr},
      {"invoice-scan-upload-one", nullptr,
       [](ReceivingRig &, InvoiceScanReviewScreen *screen) {
         screen->setSupplier(QStringLiteral("sup"), QStringLiteral("Square Pharmaceuticals Ltd. (Dhaka Depot)"));
         screen->stageSheets({StagedInvoiceSheet{QStringLiteral("g1"), galleryInvoicePng(), QStringLiteral("p.png"), QStringLiteral("image/png")}});
       }},
      {"invoice-scan-upload-eight", nullptr,
       [](ReceivingRig &, InvoiceScanReviewScreen *screen) {
         QList<StagedInvoiceSheet> sheets;
         // Ten sheets are offered. The one at index 3 does not decode and the last is a single
         // byte over the size limit, which leaves eight good ones.
         for (int i = 0; i < 9; ++i) sheets.append({QStringLiteral("g%1").arg(i), i == 3 ? QByteArray("broken") : galleryInvoicePng(), QStringLiteral("p.png"), {}});
         sheets.append({QStringLiteral("big"), QByteArray(qsizetype(kInvoiceSheetMaxBytes + 1), 'x'), QStringLiteral("big.png"), {}});
         screen->stageSheets(sheets);
       }},
      {"invoice-scan-extracting", [](ReceivingRig &, Json &reading) { reading = Json{{"id", "isc_1"}, {"status", "extracting"}}; },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         // The reading stays at extracting and fake time is never moved, so the screen is still
         // waiting when the picture is taken.
         screen->stageSheets({StagedInvoiceSheet{QStringLiteral("g1"), galleryInvoicePng(), QStringLiteral("p.png"), {}}});
         rig.click(QStringLiteral("invoice-scan-start"));
         rig.settle(100);
       }},
      {"invoice-scan-review-matched", [](ReceivingRig &, Json &reading) { reading["lines"] = galleryLines(false, false); },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         screen->setSupplier(QStringLiteral("sup"), QStringLiteral("Square Pharmaceuticals Ltd."));
         galleryScan(rig, screen);
       }},
      {"invoice-scan-review-pack-question", [](ReceivingRig &, Json &reading) { reading["lines"] = galleryLines(true, false); },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         galleryScan(rig, screen);
         // The card may lie below the fold, and the picture shows only what is scrolled into view.
         if (QWidget *card = rig.find(QStringLiteral("invoice-scan-line-row-2"))) unawaitedEnsureVisible(card, 0);
       }},
      {"invoice-scan-review-invalid", [](ReceivingRig &, Json &reading) { reading["lines"] = galleryLines(false, true); },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         galleryScan(rig, screen);
         if (QWidget *card = rig.find(QStringLiteral("invoice-scan-line-row-2"))) unawaitedEnsureVisible(card, 0);
       }},
      {"invoice-scan-review-manual", [](ReceivingRig &, Json &reading) { reading = Json{{"id", "isc_1"}, {"status", "failed"}}; }, galleryScan},
      {"invoice-scan-review-short-read",
       [](ReceivingRig &, Json &reading) {
         reading["lines"] = galleryLines(false, false);
         // The three fields together make two notices in one picture: a reading cut short, and
         // sheet 2 of 3.
         reading["partial"] = true;
         reading["page_no"] = 2;
         reading["page_count"] = 3;
       },
       galleryScan},
      {"invoice-scan-review-no-branches",
       [](ReceivingRig &rig, Json &reading) {
         reading["lines"] = galleryLines(false, false);
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), galleryOk(Json{{"items", Json::array()}, {"has_more", false}}));
       },
       galleryScan},
      {"invoice-scan-review-branches-loading",
       [](ReceivingRig &rig, Json &reading) {
         reading["lines"] = galleryLines(false, false);
         // The request is received but never answered, so the branches stay loading for the whole
         // state. The loop waits for the request and not for the answer, so it does not hang here.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::stalled());
       },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         galleryScan(rig, screen);
         // The ring stands out from the page it turns on: drawn in the colour meant for a filled button's
         // text it was all but white on the light page.
         QWidget *ring = rig.visible(QStringLiteral("invoice-scan-branch-loading"));
         // An assertion inside a lambda returns from the lambda only. The test is marked as
         // failed, but the loop still takes this picture and goes on.
         ASSERT_NE(ring, nullptr);
         // Grabs the ring's area from the window and not from the ring itself, so the page behind
         // it is in the picture to compare with.
         const QImage shot = ring->window()->grab(QRect(ring->mapTo(ring->window(), QPoint()), ring->size())).toImage();
         const QColor ground = shot.pixelColor(0, 0);  // the ring's square corner shows the page under it
         int strongest = 0;
         for (int y = 0; y < shot.height(); ++y) {
           for (int x = 0; x < shot.width(); ++x) {
             const QColor c = shot.pixelColor(x, y);
             // Adds up the differences in red, green and blue. On a ground of 250, 250, 250 a
             // pixel of 200, 200, 200 scores 150 and passes the limit of 120, while one of 230,
             // 230, 230 scores only 60.
             strongest = std::max(strongest, std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()));
           }
         }
         EXPECT_GT(strongest, 120);
       }},
      {"invoice-scan-cartons-hint",
       [](ReceivingRig &rig, Json &reading) {
         reading["lines"] = galleryLines(false, false);
         // Replaces the default confirm answer with a refusal. Line index 0 is the Napa line,
         // whose invoice gives 2027-06-30, while 1801353600 is 2027-01-31 in seconds, the day
         // named in the message.
         rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"),
                          LoopbackHttpResponse::json(409, Json{{"ok", false},
                                                               {"error", {{"code", "batch_expiry_mismatch"}, {"message", "Batch NX-22918 is already in stock with expiry 2027-01-31"}}},
                                                               {"details", {{"line_index", 0}, {"batch_no", "NX-22918"}, {"existing_expiry_date", 1801353600}}}}));
       },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         screen->setSupplier(QStringLiteral("sup"), QStringLiteral("Square"));
         galleryScan(rig, screen);
         ASSERT_TRUE(screen->canConfirm()) << screen->error().value_or(QString()).toStdString();
         rig.click(QStringLiteral("invoice-scan-confirm"));
         rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::cartons; });
       }},
      {"invoice-scan-next-sheet", [](ReceivingRig &, Json &reading) { reading["lines"] = galleryLines(false, false); },
       [](ReceivingRig &rig, InvoiceScanReviewScreen *screen) {
         screen->setSupplier(QStringLiteral("sup"), QStringLiteral("Square"));
         // These two sheets are staged before the helper adds a third. Without sheets left over, a
         // successful confirm would have no next sheet to offer.
         screen->stageSheets({StagedInvoiceSheet{QStringLiteral("g9"), galleryInvoicePng(), QStringLiteral("p.png"), {}},
                              StagedInvoiceSheet{QStringLiteral("g8"), galleryInvoicePng(), QStringLiteral("p.png"), {}}});
         galleryScan(rig, screen);
         ASSERT_TRUE(screen->canConfirm()) << screen->error().value_or(QString()).toStdString();
         rig.click(QStringLiteral("invoice-scan-confirm"));
         rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::nextSheet; });
       }},
  };
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const GalleryState &state : states) {
        // A new rig for each picture gives it its own server, routes and request counts. With a
        // shared one, the waits on request counts would be met by an earlier state.
        ReceivingRig rig;
        Json reading{{"id", "isc_1"}, {"status", "extracted"}, {"invoice_no", "SQ-2291"}, {"lines", Json::array()},
                     {"header", {{"net_payable_minor", 1'587'000}}}};
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                         galleryOk(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "Dhanmondi — প্রধান শাখা"}, {"is_default", true}}})},
                                        {"has_more", false}}));
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), galleryOk(Json{{"id", "isc_1"}}));
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"), galleryOk(Json{{"goods_receipt_id", "grn_1"}}));
        // The order of the routes counts. Prepare runs after the defaults for branches and
        // confirm, so its answers take their place, and before the reading is routed, since it may
        // still change that reading.
        if (state.prepare) state.prepare(rig, reading);
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract"), galleryOk(Json{{"id", "isc_1"}, {"status", "extracting"}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"), galleryOk(reading));
        InvoiceScanReviewScreen *screen = rig.show(
            [&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {}, bn, brightness);
        // Waits until the branches were asked for, so each drive starts from a screen that has
        // begun loading.
        rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/branches")) > 0; });
        rig.settle();
        if (state.drive) state.drive(rig, screen);
        // An expectation and not an assertion, so one picture that fails does not cost the ones
        // after it. Thirteen states and two sheet views, taken four times, come to sixty.
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(state.name), bn, brightness, 250)) << state.name;
      }
      // The sheet views need no server answers, so one rig serves both, and the second show takes
      // the place of the first.
      ReceivingRig rig;
      const StagedInvoiceSheet sheet{QStringLiteral("g1"), galleryInvoicePng(), QStringLiteral("p.png"), {}};
      rig.show([&](QWidget *parent) { return invoiceScanSheetFullView(sheet, bn, {}, parent); }, {}, bn, brightness);
      EXPECT_TRUE(rig.shoot(QStringLiteral("invoice-scan-sheet-full"), bn, brightness));
      // Bytes that are no image stand for a damaged photo, and the view must show that it cannot
      // be read. The small window suits a page with only a message on it.
      const StagedInvoiceSheet broken{QStringLiteral("g2"), QByteArray("broken"), QStringLiteral("p.png"), {}};
      rig.show([&](QWidget *parent) { return invoiceScanSheetFullView(broken, bn, {}, parent); }, QSize(600, 300), bn, brightness);
      EXPECT_TRUE(rig.shoot(QStringLiteral("invoice-scan-sheet-full-unreadable"), bn, brightness));
    }
  }
}

}  // namespace tavro::invoice_scan_review_gallery_test
