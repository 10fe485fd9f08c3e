// Renders, in English and Bengali, light and dark, to PNG files under <build>/gallery: the list of invoice
// scans loading, failed, empty and filled; the duplicate question of an adoption; the adopt sheet alone and
// inside the walk; and the review with both draft notes and the resolve button.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen_p.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::invoice_scan_assist_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

LoopbackHttpResponse assistGalleryOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Reads what is there and refuses every write, as a device whose key store is locked would.
class RefusingWrites final : public SecureStore {
 public:
  using SecureStore::SecureStore;
  // The unreachable co_return makes this function a coroutine. The exception is therefore kept in
  // the task and thrown where the task is awaited, as a real failed write would be; without it the
  // throw would leave the call itself. Reading is inherited unchanged.
  QCoro::Task<void> write(QString, QString) override {
    throw std::runtime_error("the device refused the write");
    co_return;
  }
};

// Puts the given store in place of the container's own, so a test can pass a plain store or one
// that refuses writes and keep the rest of the rig the same.
RigOptions assistGalleryOptions(std::shared_ptr<SecureStore> store) {
  RigOptions options;
  options.extra.push_back(overrideWithValue(secureStoreProvider, std::move(store)));
  return options;
}

// Three lines for three looks: one with a preselected match whose best is also its sole candidate,
// and two without a match. Order matters, since the gallery opens the adopt sheet and types a
// batch number on index 1, and the saved draft below repeats the name, quantity and price of index
// 2.
Json assistGalleryLines() {
  const Json napa{{"product_id", "prd_napa"}, {"name", "Napa Extra 500mg + Caffeine 65mg Tablet"}, {"confidence", 0.94}, {"pack_size", 10},
                  {"dosage_form", "tablet"}};
  return Json::array({Json{{"name", "NAPA EXTRA 500MG TAB"}, {"pack", "10's"}, {"qty", 12}, {"unit_price_minor", 12550}, {"batch_no", "NX-22918"},
                           {"match", {{"best", napa}, {"candidates", Json::array({napa})}, {"preselect", true}, {"margin", 0.41}}}},
                      Json{{"name", "ব্যান্ডেজ রোল বড় (হাতে লেখা)"}, {"qty", 2}, {"unit_price_minor", 25000}},
                      Json{{"name", "SURGICAL GLOVES 7.5 STERILE PAIR"}, {"qty", 50}, {"unit_price_minor", 1800}}});
}

// Has to run before the review opens, as the screen loads from these routes. An empty products
// array makes each product search come back with nothing.
void routeAssistGallery(ReceivingRig &rig, const Json &products) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   assistGalleryOk(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "Dhanmondi — প্রধান শাখা"}, {"is_default", true}}})},
                                        {"has_more", false}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"),
                   assistGalleryOk(Json{{"id", "isc_1"}, {"status", "extracted"}, {"invoice_no", "SQ-2291"}, {"lines", assistGalleryLines()}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), assistGalleryOk(Json{{"items", products}}));
}

// Waits for the review phase before handing the screen back, because callers go on to read rows()
// and click buttons that belong to single rows.
InvoiceScanReviewScreen *openAssistReview(ReceivingRig &rig, bool bn, Brightness brightness) {
  auto *screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), QStringLiteral("isc_1"), parent); },
                          QSize(900, 1000), bn, brightness);
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::review; });
  rig.settle();
  return screen;
}

TEST(InvoiceScanAssistGallery, RendersTheListTheAdoptionAndTheDraftNotes) {
  // Four passes of language and brightness with eight pictures each: four lists, one question, two
  // sheets and one review, so 32 in all.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // The list, in its four states.
      const Json filled = Json::array({Json{{"id", "isc_8f3a21c9d4e7b6a5f0e1d2c3b4a59687"}, {"status", "extracted"}, {"created_at", 1797210000}},
                                       Json{{"id", "isc_2"}, {"status", "confirmed"}, {"goods_receipt_id", "grn_1"}, {"created_at", 1797123600}},
                                       Json{{"id", "isc_3"}, {"status", "extracting"}, {"created_at", 1797037200}},
                                       Json{{"id", "isc_4"}, {"status", "failed"}, {"created_at", 1796950800}},
                                       Json{{"id", "isc_5"}, {"status", "discarded"}, {"created_at", 0}}});
      // Each answer is paired with the name of its picture. The filled list has five different
      // statuses; its first four rows are a day (86400 seconds) apart, newest first, and the last
      // has a created_at of 0 to show a row without a real time.
      const QList<std::pair<const char *, LoopbackHttpResponse>> lists = {
          {"invoice-scans-loading", LoopbackHttpResponse::stalled()},
          {"invoice-scans-failed", LoopbackHttpResponse::json(503, Json{{"ok", false}, {"error", {{"code", "down"}, {"message", "down"}}}})},
          {"invoice-scans-empty", assistGalleryOk(Json{{"items", Json::array()}})},
          {"invoice-scans-filled", assistGalleryOk(Json{{"items", filled}})},
      };
      for (const auto &[name, answer] : lists) {
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans"), answer);
        rig.show([&](QWidget *parent) { return new InvoiceScansScreen(*rig.container, rig.router.get(), parent); }, QSize(760, 720), bn, brightness);
        // A 503 is tried three times, 150 and 300 ms apart.
        for (int i = 0; i < 4; ++i) {
          // Settling comes first so that the answer under way can arrive and start the next wait;
          // the 400 ms step then outlasts either wait. Two steps cover the two retries, and the
          // other rounds leave room to spare.
          rig.settle(60);
          rig.timers.advance(std::chrono::milliseconds(400));
        }
        rig.settle();
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(name), bn, brightness, 250)) << name;
      }

      // The duplicate question.
      {
        ReceivingRig rig;
        rig.show([](QWidget *parent) { return new QWidget(parent); }, QSize(900, 640), bn, brightness);
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine's frame. The lambda object itself is gone after this statement while the
        // dialog is still awaited, so captures would dangle.
        fireAndForget([](QWidget *context, bool bengali) -> QCoro::Task<void> {
          co_await showInvoiceScanAdoptDuplicateDialog(context, bengali, QStringLiteral("Napa Extra 500mg + Caffeine 65mg Tablet (Beximco)"));
        }(rig.window()->centralWidget(), bn),
                      QStringLiteral("gallery"));
        rig.settle();
        EXPECT_TRUE(rig.shoot(QStringLiteral("invoice-scan-adopt-duplicate"), bn, brightness, 250));
      }

      // The adopt sheet from a card, then inside the walk.
      for (const bool walk : {false, true}) {
        // A new folder for each sheet keeps drafts of one pass out of the next. It is declared
        // before the rig and so outlives the store that uses it.
        QTemporaryDir folder;
        ReceivingRig rig(assistGalleryOptions(std::make_shared<SecureStore>(folder.path())));
        routeAssistGallery(rig, Json::array());
        InvoiceScanReviewScreen *screen = openAssistReview(rig, bn, brightness);
        // The walk starts from the button for all rows; the other way in is the button of the
        // second row, which has no match.
        rig.click(walk ? QStringLiteral("invoice-scan-resolve-all") : QStringLiteral("invoice-scan-adopt-") + screen->rows().at(1).grid.rowKey);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-sheet")) != nullptr; });
        rig.settle(300);
        EXPECT_TRUE(rig.shoot(walk ? QStringLiteral("invoice-scan-adopt-sheet-walk") : QStringLiteral("invoice-scan-adopt-sheet"), bn, brightness, 250));
      }

      // The review with both draft notes and the resolve button: a draft comes back, the next save fails.
      {
        QTemporaryDir folder;
        {
          // The draft is written through a plain store, since the refusing one would throw. The
          // inner block ends this store before the next one opens on the same folder.
          SecureStore writer(folder.path());
          test::FakeClock clock;
          clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
          InvoiceScanDraftRow typed;
          // Counted from zero, so this is the third scanned line, the gloves. The batch number and
          // the retail price are the values the scan did not supply.
          typed.index = 2;
          typed.extractedName = QStringLiteral("SURGICAL GLOVES 7.5 STERILE PAIR");
          typed.batchNo = QStringLiteral("SG-7781");
          typed.qty = 50;
          typed.unitCostMinor = 1800;
          typed.mrpTaka = QStringLiteral("45");
          const QString text = InvoiceScanDraftStore(nullptr, &clock).encode({typed});
          // Awaited to the end so the draft is in the folder before the screen looks for it. The
          // key is built from the same scan id the review is opened with.
          test::awaitTask(writer.write(invoiceScanDraftKey(QStringLiteral("isc_1")), text));
        }
        ReceivingRig rig(assistGalleryOptions(std::make_shared<RefusingWrites>(folder.path())));
        routeAssistGallery(rig, Json::array());
        InvoiceScanReviewScreen *screen = openAssistReview(rig, bn, brightness);
        // Typing starts only after the draft is back, so the restored note is already set when the
        // failing save follows.
        rig.settleUntil([&] { return screen->draftRestored(); });
        auto *batch = rig.visible<QLineEdit>(QStringLiteral("invoice-scan-batch-") + screen->rows().at(1).grid.rowKey);
        if (batch) {
          batch->setFocus();
          QTest::keyClicks(batch, QStringLiteral("BR-1"));
        }
        // The save set off by typing waits on the rig's timers, so they are moved on by 500 ms to
        // let it run into the refusing store.
        rig.timers.advance(std::chrono::milliseconds(500));
        rig.settleUntil([&] { return screen->draftSaveFailed(); });
        rig.settle();
        // The waits above drop their results, so a timeout would pass unseen without this check.
        // Both flags have to hold together, as one picture shows both notes.
        EXPECT_TRUE(screen->draftRestored() && screen->draftSaveFailed());
        EXPECT_TRUE(rig.shoot(QStringLiteral("invoice-scan-review-draft-notes"), bn, brightness, 250));
      }
    }
  }
}

}  // namespace tavro::invoice_scan_assist_gallery_test
