// Renders the invoice-scan review controls and the phone hand-off panel in English and Bengali, light and
// dark, to PNG files under <build>/gallery: the pack step applied, unstated and in each conflict, the
// candidates, the carton pass open, complete and with a lot hint, the variance fields matching and flagged,
// the notice, the call to action with and without a client, and the hand-off panel idle, minting, failed
// and active with photos received and stalled. Long Bengali names and large sums throughout.
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_pack_step.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::invoice_scan_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpGate;
using test::LoopbackHttpResponse;

// Shared by the tests below so that each of them covers the same two themes.
const Brightness kScanBrightnesses[] = {Brightness::light, Brightness::dark};

// Puts the widgets under test in a column with a margin. The stretch goes in after the caller has
// filled the column, so it takes up the spare height at the bottom and the widgets stay at the top
// instead of being spread over the window.
QWidget *scanPage(QWidget *parent, const std::function<void(QWidget *, QVBoxLayout *)> &fill) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(12);
  fill(box, layout);
  layout->addStretch(1);
  return box;
}

InvoiceMatchCandidateDto galleryCandidate(const char *id, const QString &name, const QString &generic, double confidence) {
  InvoiceMatchCandidateDto candidate;
  candidate.productId = QString::fromLatin1(id);
  candidate.name = name;
  candidate.genericName = generic;
  candidate.confidence = confidence;
  return candidate;
}

// Builds the facts a pack step is shown with. The printed text follows from the count: 10 gives
// "10's", while 0 means that nothing was printed and leaves the text empty.
ScanPackBasis galleryBasis(ScanPackBasisKind kind, std::optional<ScanPackConflict> conflict, qint64 printed, std::optional<qint64> stored,
                           std::optional<qint64> offered) {
  ScanPackBasis basis;
  basis.kind = kind;
  basis.conflict = conflict;
  basis.printedCount = printed;
  basis.printedText = printed > 0 ? QStringLiteral("%1's").arg(printed) : QString();
  basis.productCount = stored;
  basis.offeredCount = offered;
  return basis;
}

// Takes six pictures for each language and theme, five pack steps and one page of candidates, so
// 24 in all. One rig serves all six, and each show puts up the next page.
TEST(InvoiceScanGallery, RendersThePackStepAndTheCandidates) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kScanBrightnesses) {
      ReceivingRig rig;
      struct Step {
        const char *name;
        InvoiceScanPackStepInputs inputs;
      };
      InvoiceScanPackStepInputs applied;
      applied.rowKey = QStringLiteral("row-1");
      applied.applied = AppliedPackConversion{125, 5'400'000, std::nullopt, 10, QStringLiteral("10x10's")};
      applied.quantity = 1250;
      applied.unitCostMinor = 54'000;
      applied.dosageForm = QStringLiteral("tablet");
      // Each later step starts as a copy of an earlier one and sets only what differs, so a change
      // to an earlier step carries over into those copied from it.
      InvoiceScanPackStepInputs unstated = applied;
      // The copy brings the applied conversion along, and it has to be cleared for the step to
      // count as unstated.
      unstated.applied.reset();
      // A printed count of 0 means no pack text, while the product still has a stored count of 10.
      unstated.basis = galleryBasis(ScanPackBasisKind::unstated, std::nullopt, 0, 10, std::nullopt);
      unstated.quantity = 125;
      unstated.unitCostMinor = 12'345'650;
      InvoiceScanPackStepInputs disagree = unstated;
      // The paper says 10 and the product says 12; the stored 12 is the count on offer.
      disagree.basis = galleryBasis(ScanPackBasisKind::conflict, ScanPackConflict::disagree, 10, 12, 12);
      disagree.quantity = 5;
      InvoiceScanPackStepInputs measure = disagree;
      // Neither a stored nor an offered count exists here, so the step has only the printed 100 to
      // show.
      measure.basis = galleryBasis(ScanPackBasisKind::conflict, ScanPackConflict::measure, 100, std::nullopt, std::nullopt);
      measure.dosageForm = QStringLiteral("syrup");
      // The only step shown as already acknowledged; the one below is copied from the
      // disagreement, so it keeps the tablet form and stays unacknowledged.
      measure.acknowledged = true;
      InvoiceScanPackStepInputs noFactor = disagree;
      // 15 is printed and offered, but the product has no stored count to hold it against.
      noFactor.basis = galleryBasis(ScanPackBasisKind::conflict, ScanPackConflict::noFactor, 15, std::nullopt, 15);
      noFactor.quantity = 8;
      for (const Step &step : {Step{"applied", applied}, Step{"unstated", unstated}, Step{"disagree", disagree}, Step{"measure", measure},
                               Step{"nofactor", noFactor}}) {
        rig.show([&](QWidget *parent) {
          return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
            layout->addWidget(new InvoiceScanPackStep(step.inputs, {}, box));
          });
        }, {560, 520}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-scan-pack-step-") + QLatin1String(step.name), bn, brightness));
      }
      // The first picker is an open choice among three candidates, with a long Bengali name to
      // test wrapping and one candidate without a generic name.
      InvoiceScanCandidatePickerInputs picker;
      picker.rowKey = QStringLiteral("row-1");
      picker.candidates = {galleryCandidate("p1", QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট (বেক্সিমকো ফার্মাসিউটিক্যালস)"),
                                            QStringLiteral("Paracetamol + Caffeine"), 0.62),
                           galleryCandidate("p2", QStringLiteral("Napa Extend 665 mg Tablet"), QString(), 0.495),
                           galleryCandidate("p3", QStringLiteral("Ace Plus"), QStringLiteral("Paracetamol"), 0.31)};
      picker.selectedProductId = QStringLiteral("p1");
      // The gap between the two best candidates: 0.62 - 0.495 = 0.125. It is set by hand, so it
      // has to be changed along with the confidences.
      picker.lead = 0.125;
      rig.show([&](QWidget *parent) {
        return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
          layout->addWidget(new InvoiceScanCandidatePicker(picker, {}, box));
          // The second picker is a copy with a single candidate, matched automatically and
          // disabled. It gets its own row key because both pickers stand on the same page.
          InvoiceScanCandidatePickerInputs auto_ = picker;
          auto_.rowKey = QStringLiteral("row-2");
          auto_.candidates = {picker.candidates[1]};
          // Has to name the one candidate kept above, which is the second of the three.
          auto_.selectedProductId = QStringLiteral("p2");
          auto_.autoMatched = true;
          auto_.lead = 0.4;
          auto_.enabled = false;
          layout->addWidget(new InvoiceScanCandidatePicker(auto_, {}, box));
        });
      }, {560, 460}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-scan-candidates"), bn, brightness));
    }
  }
}

// The number gives both keys, so 1 becomes "row-1" and "p1". The extracted name is the product's
// name in capitals, which makes the two differ for Latin names; Bengali has no capitals and stays
// as it is.
InvoiceScanGridRow galleryRow(int n, const QString &name, QString batch, std::optional<QDate> expiry, bool unverified) {
  InvoiceScanGridRow row;
  row.rowKey = QStringLiteral("row-%1").arg(n);
  row.extractedName = name.toUpper();
  row.productId = QStringLiteral("p%1").arg(n);
  row.productName = name;
  row.batchText = std::move(batch);
  row.expiry = expiry;
  row.expiryUnverified = unverified;
  return row;
}

// Takes eight pictures for each language and theme: three carton passes, two variances, the notice
// and two calls to action, 32 in all.
TEST(InvoiceScanGallery, RendersTheCartonPassVarianceNoticeAndCallToAction) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kScanBrightnesses) {
      ReceivingRig rig;
      // Three degrees of readiness: the first row lacks batch and expiry, the second has both but
      // its expiry is unverified, and the third needs nothing more.
      const QList<InvoiceScanGridRow> open = {
          galleryRow(0, QStringLiteral("সেকলো ২০ মি.গ্রা. ক্যাপসুল (স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড)"), QString(), std::nullopt, false),
          galleryRow(1, QStringLiteral("Napa Extra 500 mg Tablet"), QStringLiteral("NX-2291"), QDate(2027, 6, 30), true),
          galleryRow(2, QStringLiteral("Fexo 120 mg Tablet"), QStringLiteral("FX-01"), QDate(2028, 3, 31), false)};
      // Fills exactly the gaps of the open list, the first row's batch and expiry and the second
      // row's check, so a new gap above has to be closed here too.
      QList<InvoiceScanGridRow> complete = open;
      complete[0].batchText = QStringLiteral("SC-7781");
      complete[0].expiry = QDate(2027, 11, 30);
      complete[1].expiryUnverified = false;
      QList<InvoiceScanGridRow> hinted = open;
      // The printed text agrees with this row's expiry of June 2027, while the hint below proposes
      // the end of January 2028. The hint finds its row by the key "row-1", which the row's number
      // 1 produced.
      hinted[1].printedExpiry = QStringLiteral("Exp: 06/27");
      struct Pass {
        const char *name;
        QList<InvoiceScanGridRow> rows;
        std::optional<InvoiceScanLotHint> hint;
      };
      for (const Pass &pass : {Pass{"open", open, std::nullopt}, Pass{"complete", complete, std::nullopt},
                               Pass{"lot-hint", hinted, InvoiceScanLotHint{QStringLiteral("row-1"), QDate(2028, 1, 31)}}}) {
        rig.show([&](QWidget *parent) {
          return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
            layout->addWidget(new InvoiceScanCartonPass({pass.rows, true, true, {QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নং")},
                                                         pass.hint, false},
                                                        {}, box));
          });
        }, {600, 980}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-scan-carton-pass-") + QLatin1String(pass.name), bn, brightness));
      }

      // Sums are whole numbers whose last two digits are the fraction, so 98'765'432'10 is
      // 98765432.10. The text repeats the stated sum as it would be typed and has to be kept equal
      // to it by hand.
      struct Variance {
        const char *name;
        qint64 sum, stated;
        const char *text;
      };
      // The flagged case differs by 9,876,543,210 - 9,800,000,000 = 76,543,210, which is
      // 765,432.10; the first case differs by nothing.
      for (const Variance &v : {Variance{"matches", 98'765'432'10, 98'765'432'10, "98765432.10"},
                                Variance{"flagged", 98'765'432'10, 98'000'000'00, "98000000.00"}}) {
        rig.show([&](QWidget *parent) {
          return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
            layout->addWidget(new InvoiceScanVarianceFields({QString::fromLatin1(v.text), scanVariance(v.sum, v.stated), false, true}, {}, box));
          });
        }, {560, 360}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-scan-variance-") + QLatin1String(v.name), bn, brightness));
      }

      rig.show([&](QWidget *parent) {
        return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
          layout->addWidget(new InvoiceScanNotice(QStringLiteral("exclamation-triangle"),
                                                  QStringLiteral("This photo is sheet 1 of 3 — photograph the other sheets too, so no line is missed."),
                                                  QStringLiteral("এই ছবিটি ৩ পাতার চালানের ১ম পাতা — বাকি পাতাগুলোর ছবিও তুলুন।"), box));
        });
      }, {520, 200}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-scan-notice"), bn, brightness));

      // Uses the rig's usual container, where the scan client is left as the rig sets it up.
      rig.show([&](QWidget *parent) {
        return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
          layout->addWidget(new ScanInvoiceCta(*rig.container, rig.router.get(), QStringLiteral("/home/purchasing/invoice-scans/new"), box));
        });
      }, {520, 220}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("scan-invoice-cta-online"), bn, brightness));

      RigOptions offline;
      // A null client is what makes the call to action show its offline form.
      offline.extra.push_back(overrideWithValue(invoiceScansClientProvider, std::shared_ptr<InvoiceScansClient>()));
      // Overrides are handed over when a rig is built, so the offline picture needs a second rig
      // of its own.
      ReceivingRig offlineRig(std::move(offline));
      offlineRig.show([&](QWidget *parent) {
        return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
          layout->addWidget(new ScanInvoiceCta(*offlineRig.container, offlineRig.router.get(), QStringLiteral("/home/purchasing/invoice-scans/new"), box));
        });
      }, {520, 220}, bn, brightness);
      ASSERT_TRUE(offlineRig.shoot(QStringLiteral("scan-invoice-cta-offline"), bn, brightness));
    }
  }
}

// Wraps the data in the envelope that the API's successful answers have here: an "ok" flag beside
// "data".
LoopbackHttpResponse galleryData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Leads one panel through idle, minting and active, then a second one into failure, shooting each
// state: 16 pictures over both languages and themes. The server's gate and the rig's timers decide
// when the panel may move on, so each state holds still for its shot.
TEST(InvoiceScanGallery, RendersThePhoneHandoffPanel) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kScanBrightnesses) {
      ReceivingRig rig;
      // Microseconds are turned into seconds, and 1785 more puts the end 29 minutes 45 seconds
      // ahead. Taken from the rig's clock, the time left is the same in each run.
      const qint64 expires = rig.clock.nowMicros() / 1'000'000 + 1785;
      const Json session{{"token", "tok-gallery"}, {"capture_url", "https://capture.example/c"}, {"expires_at", expires}};
      const auto gate = LoopbackHttpGate::create();
      // The answer is held until the gate is released, which keeps the panel minting for as long
      // as the shot needs.
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"), galleryData(session).heldBy(gate));
      const Json photo1{{"id", "ph1"}, {"content_type", "image/jpeg"}, {"bytes", 4}, {"uploaded_at", 1}};
      const Json photo2{{"id", "ph2"}, {"content_type", "image/png"}, {"bytes", 4}, {"uploaded_at", 2}};
      // The address contains the draft id, so it has to match the one set in the panel's config
      // below. The same two photos are listed at each poll.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/receipt-handoff/staging/rcpt_g/photos"),
                       galleryData(Json{{"photos", Json::array({photo1, photo2})}, {"session", {{"live", true}, {"expires_at", expires}}}}));
      // Answers whatever has no route of its own, so the addresses of the photos themselves need
      // not be spelled out.
      rig.server.setDefaultHandler([](const test::LoopbackHttpRequest &) { return LoopbackHttpResponse::text(200, "IMG", "image/jpeg"); });
      ReceiptPhoneHandoffPanel *panel = nullptr;
      // The photo the page refuses (the PNG) is offered once a poll; a poll ends as soon as it is refused.
      int refusedOffers = 0;
      // Builds a new panel and points the shared pointer at it, so the checks after a second call
      // look at the new panel and not the old one.
      const auto show = [&] {
        ReceiptPhoneHandoffPanel::Config config;
        config.draftId = QStringLiteral("rcpt_g");
        config.idleHint = bn ? QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালানের প্রতিটি পাতার ছবি এখানে জমা হবে।")
                             : QStringLiteral("Scan a QR with any phone — every sheet you photograph stacks up here.");
        // The answer tells the panel whether the page took the photo; here only a name ending in
        // ".jpg" is taken. The capture comes by value, so the coroutine owns it for as long as it
        // runs.
        config.onCapture = [&refusedOffers](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
          const bool taken = capture.fileName.endsWith(QStringLiteral(".jpg"));
          if (!taken) ++refusedOffers;
          co_return taken;
        };
        rig.show([&](QWidget *parent) {
          return scanPage(parent, [&](QWidget *box, QVBoxLayout *layout) {
            panel = new ReceiptPhoneHandoffPanel(*rig.container, config, box);
            layout->addWidget(panel);
          });
        }, {600, 300}, bn, brightness);
      };
      show();
      ASSERT_TRUE(rig.shoot(QStringLiteral("receipt-phone-handoff-idle"), bn, brightness));
      rig.click(QStringLiteral("receipt-phone-handoff-mint"));
      // The first request to arrive is the mint, still held by the gate, so the panel is certain
      // to be waiting when the picture is taken.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount() == 1; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("receipt-phone-handoff-minting"), bn, brightness));
      gate->release();
      ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
      // One poll at a time: a poll still reading its answers when the next one is due is skipped, so each tick
      // waits for the one before it to have offered the refused photo.
      for (int poll = 1; poll <= 3; ++poll) {
        // Moves the rig's timers four seconds on, which makes the next poll due without any real
        // waiting.
        rig.timers.advance(std::chrono::seconds(4));
        ASSERT_TRUE(rig.settleUntil([&] { return refusedOffers >= poll; }));
      }
      // The JPEG counts as received once although three polls listed it, and the PNG, refused
      // three times, counts as one stalled photo.
      ASSERT_TRUE(rig.settleUntil([&] { return panel->stalledCount() == 1 && panel->received() == 1; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("receipt-phone-handoff-active"), bn, brightness));

      // Replaces the mint route, this time without a gate, before the new panel is built, so its
      // click gets the 503 at once.
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"), LoopbackHttpResponse::text(503, "down"));
      show();
      rig.click(QStringLiteral("receipt-phone-handoff-mint"));
      // The pointer now leads to the second panel; when it is no longer minting, the failure has
      // come back and can be shot.
      ASSERT_TRUE(rig.settleUntil([&] { return !panel->isMinting(); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("receipt-phone-handoff-failed"), bn, brightness));
    }
  }
}

}  // namespace tavro::invoice_scan_gallery_test
