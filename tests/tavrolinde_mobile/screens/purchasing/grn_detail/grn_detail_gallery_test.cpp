// Renders the stock receipt detail in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the page while it loads, a draft with its bar, a finalized receipt with charges, notes and
// landed costs, a cancelled one, the variance gate with figures, loading and unavailable, the accepted-variance
// panel, the attachments empty, full, uploading and failed, the hand-off panel idle and live, and a serial
// label page.
#include "tavrolinde_mobile/src/hardware/printer/serial_labels_doc.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/grn_detail/grn_detail_rig.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::grn_detail_gallery {

using namespace grn_detail_test;

// One receipt built to fill the page: long mixed-script names, large amounts and lines that each
// show a different case. The status is the main thing a caller varies, and a caller may still
// change fields on the returned value before routing it.
Json galleryReceipt(const char *status) {
  Json receipt{{"id", "grn_7"}, {"grn_no", "GRN-2026-000781"}, {"supplier_id", "sup_square"},
               {"supplier_name", "স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড (Square Pharmaceuticals Ltd.)"}, {"branch_id", "brn_gulshan"},
               {"po_id", "po_1"}, {"status", status}, {"total_minor", 1'250'000'00}, {"shipping_cost_minor", 25'000}, {"vat_minor", 187'500},
               {"discount_minor", 12'500}, {"supplier_invoice_no", "SQ/CH/2026/11-4471"}, {"received_at", 1'797'000'000},
               {"notes", "দুটি কার্টন চালানের সাথে মিলিয়ে দেখা হয়েছে; একটি স্ট্রিপ ভাঙা ছিল, সরবরাহকারীকে জানানো হয়েছে।"},
               {"review_fingerprint", "rfp_1"}};
  // Compared as a string because comparing two char pointers would compare addresses. The
  // finalized time is 3,600 seconds after the received time, and the other statuses have no such
  // key.
  if (std::string(status) == "finalized") receipt["finalized_at"] = 1'797'003'600;
  // Against the order routed below, l1 brings 12,000 where 10,000 were ordered and l2 brings 70
  // where 60 were left. Line l3 names no order line. The batch cost of l1 is 1,910 against a typed
  // 1,850, so its landed cost differs from what was entered.
  receipt["lines"] = Json::array(
      {Json{{"id", "l1"}, {"product_id", "p1"}, {"product_name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)"}, {"variant_label", "Strip of 10"},
            {"product_sku", "NAPA-EXT-665"}, {"po_line_id", "pol_1"}, {"batch_no", "NX-2611"}, {"expiry_date", 1'830'000'000},
            {"qty_received", 12'000}, {"unit_cost_minor", 1'850}, {"vat_minor", 0}, {"discount_minor", 25'000}, {"batch_id", "bat_771"},
            {"batch_stock_qty", 15'240}, {"batch_cost_minor", 1'910}},
       Json{{"id", "l2"}, {"product_id", "p2"}, {"product_name", "Seclo 20 mg capsule"}, {"po_line_id", "pol_2"}, {"batch_no", "SC-2702"},
            {"expiry_date", 1'840'000'000}, {"qty_received", 70}, {"unit_cost_minor", 650}, {"vat_minor", 11'310}},
       Json{{"id", "l3"}, {"product_id", "p3"}, {"product_name", "এইস প্লাস"}, {"batch_no", "AP-1"}, {"qty_received", 24}, {"unit_cost_minor", 200}},
       // A lot still at the typed cost, and handsets costed unit by unit.
       Json{{"id", "l4"}, {"product_id", "p4"}, {"product_name", "Maxpro 20 mg tablet"}, {"batch_no", "MX-88"}, {"qty_received", 300},
            {"unit_cost_minor", 720}, {"batch_id", "bat_772"}, {"batch_stock_qty", 300}, {"batch_cost_minor", 720}},
       Json{{"id", "l5"}, {"product_id", "p5"}, {"product_name", "Walton Primo S8 (৮/১২৮ জিবি)"}, {"qty_received", 2},
            {"unit_cost_minor", 1'450'000}, {"inventory_mode", "serialized"}}});
  // An empty list stands for no accepted variance; the picture of that panel fills it in.
  receipt["po_variance"] = Json::array();
  return receipt;
}

// Answers the three reads behind the page. It has to run before the page is shown, and a caller
// can route one of the paths again afterwards to replace its answer.
void routeGallery(GrnDetailRig &rig, const Json &receipt, const Json &attachments) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_7"), dataAnswer(receipt));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_7/attachments"), dataAnswer(Json{{"items", attachments}}));
  // The order's received figures leave this receipt out: pol_2 has 40 of 100 in, so the 70 on the
  // receipt make 110, which is 10 over.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"),
                   dataAnswer(Json{{"id", "po_1"}, {"lines", Json::array({Json{{"id", "pol_1"}, {"qty_ordered", 10'000}, {"qty_received", 0}},
                                                                        Json{{"id", "pol_2"}, {"qty_ordered", 100}, {"qty_received", 40}}})}}));
}

// Takes 0 to 5, as there are five names to index; the same five are also a full receipt.
Json galleryAttachments(int n) {
  Json items = Json::array();
  const char *names[] = {"challan-square-2026-11-4471-page-1-of-2.jpg", "চালান-পাতা-২.png", "vat-mushak-6.3.pdf", "receipt.webp", "gate-pass.pdf"};
  for (int i = 0; i < n; ++i) {
    // The type goes by position and not by the name's ending: the third and fifth rows are PDFs
    // and the others are sent as JPEG, so the list shows both icons. Sizes shrink by whole-number
    // division, from 1,572,864 (1.5 MB) to 786,432 (768.0 KB) and on down, which brings both units
    // into the picture. Each row is a minute later than the one before.
    items.push_back(Json{{"id", "gra_" + std::to_string(i)}, {"filename", names[i]}, {"content_type", i == 2 || i == 4 ? "application/pdf" : "image/jpeg"},
                         {"size_bytes", 1'572'864 / (i + 1)}, {"created_at", 1'797'000'000 + i * 60}});
  }
  return items;
}

// Opens the page and returns once its body is there, so it suits answers that arrive; a receipt
// that never loads needs its own wait.
GrnDetailScreen *showDetail(GrnDetailRig &rig, bool bn, Brightness brightness, QSize size = {900, 1500}) {
  // The list is visited first and the receipt pushed on top, so the router has a page to go back
  // to, as it would in real use.
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/receipts/grn_7"));
  auto *screen = rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_7"), parent); },
                          size, bn, brightness);
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-body")) != nullptr; });
  // The body shows once the receipt is in; the longer settle lets the attachments and the order
  // catch up before the picture.
  rig.settle(120);
  return screen;
}

// A phone photo whose upload never answers: the section stays busy for the picture.
QCoro::Task<void> uploadWhileShot(GrnAttachmentsSection *section) {
  // The coroutine owns the capture and hands it on by move, so no caller has to keep the bytes
  // alive. The section is a plain pointer and must outlive the wait.
  ReceiptHandoffCapture capture{QByteArray("jpg"), QStringLiteral("receipt-1.jpg"), QStringLiteral("image/jpeg")};
  co_await section->onHandoffPhoto(std::move(capture));
}

// Brings the rig to the state in which the variance gate appears: a finalize is queued on the
// device, then sent and turned down. It expects a fresh rig and runs before the page opens, so the
// page finds the refusal already stored.
void refuse(GrnDetailRig &rig) {
  EXPECT_TRUE(rig.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QStringLiteral("grn_7"), false, QStringLiteral("9999")).isOk());
  // The reject is keyed by the local id, which exists just after the finalize has written its row.
  // The query has no filter because that row is the one expected in a fresh outbox.
  rig.pushServer.reject(rig.db().queryOne(QStringLiteral("SELECT local_id FROM outbox"))->at(0).asText(), Json{{"reason", "po_receipt_variance"}});
  // Sends the queue, so the refusal set up above comes back and is recorded.
  rig.drain();
}

// Each picture gets a rig of its own, so a refused finalize or a changed route cannot leak into
// the next one. A failed assert ends the whole run and not just that picture.
TEST(GrnDetailGallery, RendersTheStockReceiptDetail) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const char *status : {"draft", "finalized", "cancelled"}) {
        GrnDetailRig rig;
        routeGallery(rig, galleryReceipt(status), galleryAttachments(2));
        showDetail(rig, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-detail-") + QString::fromLatin1(status), bn, brightness));
      }
      {
        GrnDetailRig rig;
        refuse(rig);
        routeGallery(rig, galleryReceipt("draft"), Json::array());
        showDetail(rig, bn, brightness);
        // The figures need the order as well as the receipt, so the wait is for the pol_2 line
        // that is worked out from both.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-po-variance-over-pol_2")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-detail-gate-figures"), bn, brightness));
      }
      // The gate without its figures, in two forms: the order read that has not answered yet, and
      // the one that failed.
      for (const bool loading : {true, false}) {
        GrnDetailRig rig;
        refuse(rig);
        routeGallery(rig, galleryReceipt("draft"), Json::array());
        // A 500, not an outage: an outage's read is asked again after a back-off on the rig's fake timers,
        // which would hold the gate at its loading line.
        LoopbackHttpResponse order = loading ? LoopbackHttpResponse::stalled() : refusedAnswer(500, "server_error", "Down");
        // Comes after routeGallery on purpose: the later route for the same path takes the place
        // of the order with figures.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), order);
        showDetail(rig, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] {
          return rig.visible(loading ? QStringLiteral("grn-po-variance-figures-loading") : QStringLiteral("grn-po-variance-figures-unavailable")) != nullptr;
        }));
        ASSERT_TRUE(rig.shoot(loading ? QStringLiteral("grn-detail-gate-loading") : QStringLiteral("grn-detail-gate-unavailable"), bn, brightness));
      }
      {
        GrnDetailRig rig;
        Json receipt = galleryReceipt("finalized");
        // The stored figures agree with the lines: 40 received before plus 70 now is 110 against
        // 100 ordered, so 10 over. Line l3 is off the order and so carries no ordered or earlier
        // quantities.
        receipt["po_variance"] = Json::array({Json{{"kind", "over_receipt"}, {"grn_line_id", "l2"}, {"product_id", "p2"}, {"qty_received", 70},
                                                   {"qty_ordered", 100}, {"qty_previously_received", 40}, {"over_by", 10}},
                                              Json{{"kind", "off_po"}, {"grn_line_id", "l3"}, {"product_id", "p3"}, {"qty_received", 24}}});
        routeGallery(rig, receipt, Json::array());
        // No refusal is set up here: the receipt is already finalized, and the panel is drawn from
        // its own variance list.
        showDetail(rig, bn, brightness, {900, 700});
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-detail-accepted-variance"), bn, brightness));
      }
      {
        GrnDetailRig rig;
        // The receipt never answers, so the page stays at its loading state for as long as the
        // picture needs. That is also why showDetail is not used: it waits for a body that would
        // not come.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_7"), LoopbackHttpResponse::stalled());
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.router->push(QStringLiteral("/home/purchasing/receipts/grn_7"));
        rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_7"), parent); },
                 {900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-detail-loading"), bn, brightness));
      }
    }
  }
}

TEST(GrnDetailGallery, RendersTheAttachmentsAndTheHandoffPanel) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Shows the section over one list answer and takes its picture. It returns the widget so
      // that a caller can go on to a second state in the same rig, which must therefore still be
      // alive.
      const auto section = [&](GrnDetailRig &rig, const LoopbackHttpResponse &list, const QString &name) {
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_7/attachments"), list);
        auto *shown = rig.show([&](QWidget *parent) { return new GrnAttachmentsSection(*rig.container, QStringLiteral("grn_7"), parent); },
                               {640, 560}, bn, brightness);
        // The loading mark goes away on failure too, so the same wait serves the refused list.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-attachments-loading")) == nullptr; });
        rig.settle(60);
        EXPECT_TRUE(rig.shoot(name, bn, brightness));
        return shown;
      };
      {
        GrnDetailRig rig;
        section(rig, dataAnswer(Json{{"items", Json::array()}}), QStringLiteral("grn-attachments-empty"));
      }
      {
        GrnDetailRig rig;
        // Five rows are the limit, so this picture has the add button disabled and no hand-off
        // panel.
        section(rig, dataAnswer(Json{{"items", galleryAttachments(5)}}), QStringLiteral("grn-attachments-full"));
      }
      {
        GrnDetailRig rig;
        section(rig, refusedAnswer(500, "server_error", "The attachment store is not answering right now"), QStringLiteral("grn-attachments-failed"));
      }
      {
        GrnDetailRig rig;
        // The upload is stalled before the section opens; the list itself is still answered, so
        // the idle picture can be taken first.
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_7/attachments"), LoopbackHttpResponse::stalled());
        GrnAttachmentsSection *shown = section(rig, dataAnswer(Json{{"items", galleryAttachments(1)}}), QStringLiteral("grn-attachments-idle"));
        // Awaiting this here would hang, as the stalled answer does not come. It is started and
        // left running so that the section is still busy when the picture is taken.
        fireAndForget(uploadWhileShot(shown), QStringLiteral("gallery-upload"));
        rig.settle(60);
        EXPECT_TRUE(rig.shoot(QStringLiteral("grn-attachments-busy"), bn, brightness));
      }
      {
        GrnDetailRig rig;
        // 9 x 60 + 41 is 581 seconds, which the countdown shows as 09:41 at the moment of minting;
        // using the rig's clock keeps that the same from run to run.
        const qint64 expires = rig.clock.nowMicros() / 1'000'000 + 9 * 60 + 41;
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                         dataAnswer(Json{{"token", "tok"}, {"capture_url", "https://capture.example/r"}, {"expires_at", expires}}));
        ReceiptPhoneHandoffPanel::Config config;
        config.draftId = QStringLiteral("rcpt_gallery");
        config.idleHint = bn ? QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালান/রসিদের ছবি সরাসরি এখানে আসবে।")
                             : QStringLiteral("Scan a QR with any phone — challan and receipt photos land here live.");
        // The panel sits in a column with a stretch under it, so it keeps its natural height;
        // shown directly it would be pulled to fill the picture.
        auto *panel = rig.show([&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          column->addWidget(new ReceiptPhoneHandoffPanel(*rig.container, config, page));
          column->addStretch(1);
          return page;
        }, {560, 260}, bn, brightness);
        (void)panel;
        // Taken before the press, since minting replaces the idle hint with the QR.
        EXPECT_TRUE(rig.shoot(QStringLiteral("receipt-handoff-idle"), bn, brightness));
        rig.click(QStringLiteral("receipt-phone-handoff-mint"));
        // The QR needs the minted link, so the live picture waits for it to be on show.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("receipt-phone-handoff-qr")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("receipt-handoff-live"), bn, brightness));
      }
    }
  }
}

// The draft's cancel question, asked over the receipt as a manager asks it from its bar.
TEST(GrnDetailGallery, RendersTheCancelQuestionOverTheReceipt) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      GrnDetailRig rig;
      routeGallery(rig, galleryReceipt("draft"), Json::array());
      // A wide, low window, unlike the tall page of the other pictures, so the question is seen
      // over a receipt that does not fit whole.
      showDetail(rig, bn, brightness, {1280, 720});
      rig.click(QStringLiteral("grn-detail-cancel"));
      // The question opens after the press and not within it, so its confirm button is waited for
      // before the picture.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-cancel-confirm")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("grn-cancel-question-open"), bn, brightness));
    }
  }
}

TEST(GrnDetailGallery, RendersASerialLabelPage) {
  // A single unit with a long model name and variant, and one optional field left unset, so the
  // label is drawn with that detail missing.
  const QList<SerialLabelUnit> units{SerialLabelUnit{QStringLiteral("iPhone 15 Pro Max"), QStringLiteral("356789012345678"), std::nullopt,
                                                     QStringLiteral("Natural Titanium / 256 GB"), QStringLiteral("New")}};
  // The two paper widths in millimetres. The same unit has to fit on one page at both, as text
  // that wraps on the narrow roll must not spill onto a second label.
  for (const int width : {58, 80}) {
    // The PDF is read back as well as written to the gallery, so the page count comes from the
    // finished document and not from the builder. The width in the name keeps the two files apart.
    const test::ReadPdf pdf = test::readPdfIntoGallery(
        buildSerialLabelsPdf(true, SerialLabelShop{QStringLiteral("গ্যাজেট কর্নার, ধানমন্ডি")}, units, width),
        QStringLiteral("serial-label-%1mm").arg(width));
    EXPECT_EQ(pdf.pageCount(), 1);
  }
}

}  // namespace tavro::grn_detail_gallery
