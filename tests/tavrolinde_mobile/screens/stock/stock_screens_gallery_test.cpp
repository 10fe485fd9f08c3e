// Renders the stock adjust and write-off sheets (pick, form with and without a recorded cost, error,
// result), the movement ledger (loading, full, filtered empty, failed, inspector), the distribution orders (list,
// loading, empty, offline) and the new distribution form (a line over its stock, the two-branch panel), in
// English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/stock/stock_correction_test_support.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_movements_screen_p.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace tavro::stock_correction_test {
namespace {

// Walks the stock screens through their states with served answers, local rows and clicks, and
// takes a picture of each state. The assertions say only that a state was reached and that the
// shot succeeded; how it looks is left to whoever opens the pictures. Each test runs four rounds,
// two languages by two brightnesses, and builds fresh rigs inside each round. Answers and local
// rows are mostly set up before the screen is shown, and each wait names a widget that marks the
// wanted state, so that the picture does not catch the one before it.
const QString kLongName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend) — Beximco");

// Gives both sheets the same three batches: a long mixed-script name with large figures, one with
// zero for both figures, and a short one. The ids b1 and b2 are what the tests pick later.
void serveLongBatches(CorrectionRig &c) {
  Json first = batchJson("b1", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)", 1240, 1250, "BX-2026-11-0042");
  c.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                     okData(Json{{"items", Json::array({first, batchJson("b2", "Seclo 20 mg Capsule", 0, 0), batchJson("b3", "Monas 10", 40, 1205)})}}));
}

TEST(StockCorrectionGallery, RendersBothSheetsThroughTheirViews) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      const QString suffix;
      {
        // The braces end this rig, with its server and window, before the write-off rig is built.
        CorrectionRig c;
        serveLongBatches(c);
        // The first argument chooses the sheet: false opens the adjustment here, true opens the
        // write-off below. The adjustment is drawn at width 1000 and the write-off at 700, so the
        // two also cover a wide and a narrow window.
        c.open(false, 1000, bn, true, brightness);
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("stock-adjust-pick"), bn, brightness));
        c.pick("b1");
        c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("physical count correction"));
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("stock-adjust-form"), bn, brightness));
        // Returns to the batch list inside the same sheet, so the next shots show b2, the batch
        // without a recorded cost. Its reason is typed anew after the pick.
        c.rig.click(QStringLiteral("stock-adjust-back"));
        c.pick("b2");
        c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
        // The refusal is set up just before the confirmation, and its path names b2, so it answers
        // only for the batch picked above.
        c.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust"), errorCode(422, "serialized_uses_units", "units"));
        ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
        ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr; }));
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("stock-adjust-error-no-cost"), bn, brightness));
        // The same path now accepts. The form is not filled in again before the second
        // confirmation, so the refusal must have left the entries in place. The figures agree with
        // the batch: 0 in stock plus 17 gives 17.
        c.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust"), okData(Json{{"id", "b2"}, {"stock_qty", 17}, {"qty_delta", 17}}));
        ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
        ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-result-qty")) != nullptr; }));
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("stock-adjust-result"), bn, brightness));
      }
      {
        CorrectionRig c;
        serveLongBatches(c);
        c.open(true, 700, bn, true, brightness);
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("write-off-pick"), bn, brightness));
        c.pick("b1");
        c.setText(QStringLiteral("write-off-note"), QStringLiteral("Box crushed in the delivery van"));
        // Write-offs go to one common path, unlike adjustments, whose path holds the batch id.
        c.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), errorCode(409, "batch_not_found", "gone"));
        ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
        ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-error")) != nullptr; }));
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("write-off-form-error"), bn, brightness));
        // Takes the place of the refusal for the second confirmation of the same form. The large
        // amount gives the result a long figure to fit into the narrow sheet.
        c.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), okData(Json{{"total_value_minor", 12'345'650}}));
        ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
        ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-result-value")) != nullptr; }));
        ASSERT_TRUE(c.rig.shoot(QStringLiteral("write-off-result"), bn, brightness));
      }
    }
  }
}

// A fuller row than the tests of behaviour need: long name, long batch number and a unit cost, so
// that the layout is strained. The kind and the delta are independent, as the caller mixes them
// freely.
Json ledgerMovement(const std::string &id, const char *kind, qint64 delta, bool withReason) {
  Json m{{"id", id}, {"product_id", "prd_0042"}, {"brand_name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)"}, {"generic_name", "Paracetamol"},
         {"batch_no", "BX-2026-11-0042"}, {"branch_id", "brn_main"}, {"kind", kind}, {"qty_delta", delta},
         {"created_at", 1'796'000'000}, {"unit_cost_minor", 125'050}};
  // The reason fields come as one group or not at all, so a row either has a complete reference to
  // a document or none.
  if (withReason) {
    m["reason_code"] = "grn";
    m["reason_ref"] = "grn_7";
    m["reason_ref_kind"] = "grn";
    m["reason_ref_label"] = "GRN-2026-0007";
    m["reason_note"] = "Delivered short by two boxes";
  }
  return m;
}

// The adjust form of a batch a refused transfer of the device still moves: the note that names it.
TEST(StockCorrectionGallery, RendersTheAdjustFormWithARefusedRowOfTheBatch) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      CorrectionRig c;
      serveLongBatches(c);
      // Written straight into the device's database before the sheet opens. The row has failed
      // status and a rejection as its last error, which makes it a refused transfer and not one
      // still waiting.
      c.rig.db().execute(QStringLiteral("INSERT INTO outbox (workspace_id, local_id, kind, payload_json, attempt_count, status, "
                                        "last_error, created_at, updated_at) VALUES ('shop', 'xfer-send-1', 'stock_transfer.send', "
                                        "'{}', 5, 'failed', 'rejected:manager_pin_invalid', '2026-01-01T00:00:00Z', "
                                        "'2026-01-01T00:00:00Z')"));
      // Two values must match for the note to appear: outbox_local_id repeats the local_id of the
      // row above, and batch_id is the b1 picked below. The delta of -3 is what the refused
      // transfer still takes from that batch.
      c.rig.db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, reason, "
                                        "created_at, outbox_local_id) VALUES ('shop', 'm1', 'b1', 'p_b1', -3, 'transfer_out', "
                                        "'2026-01-01T00:00:00Z', 'xfer-send-1')"));
      c.open(false, 1000, bn, true, brightness);
      c.pick("b1");
      ASSERT_TRUE(c.rig.shoot(QStringLiteral("stock-adjust-form-refused"), bn, brightness));
    }
  }
}

TEST(StockCorrectionGallery, RendersTheLedgerLoading) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ReceivingRig rig;
      // A stalled answer keeps the ledger in its loading state, so the shot does not race against
      // a quick reply.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/stock-movements"), test::LoopbackHttpResponse::stalled());
      rig.show([&](QWidget *parent) { return new StockMovementsScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 800}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-movements-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("stock-movements-loading"), bn, brightness));
    }
  }
}

TEST(StockCorrectionGallery, RendersTheLedgerFullFilteredFailedAndItsInspector) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ReceivingRig rig;
      // Gives brn_main a name, so the rows can show the branch's name instead of its id.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                       okData(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "ধানমন্ডি শাখা"}}})}}));
      int calls = 0;
      // One handler serves three states, chosen by the type in the query: no type gives the full
      // list, damage is refused, and any other type gives an empty list. The test moves between
      // them by clicking chips alone.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/stock-movements"), [&calls](const test::LoopbackHttpRequest &request) {
        ++calls;
        if (request.query.hasQueryItem(QStringLiteral("type"))) {
          return request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("damage") ? errorCode(422, "invalid_filter", "bad filter")
                                                                                               : okData(Json{{"items", Json::array()}});
        }
        Json items = Json::array();
        const char *kinds[] = {"in", "out", "adjust", "transfer", "wastage", "sale_void", "recount"};
        // Three cycles of different length mix the cases. The kinds repeat after 7, the deltas 12,
        // -3 and 0 after 3, and every second row has a reason. Row 0 is "in", 12, with a reason;
        // row 7 is "in" again but -3 and without one; row 13 is "recount", -3, without one.
        for (int i = 0; i < 14; ++i) items.push_back(ledgerMovement("mv_" + std::to_string(i), kinds[i % 7], i % 3 == 0 ? 12 : (i % 3 == 1 ? -3 : 0), i % 2 == 0));
        return okData(Json{{"items", items}, {"has_more", true}});
      });
      rig.show([&](QWidget *parent) { return new StockMovementsScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 800}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-movements-row-mv_0")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("stock-movements-full"), bn, brightness));
      // Row 0 has an even number and so carries the reason fields, which gives the inspector its
      // note and its document to show.
      QTest::mouseClick(rig.visible(QStringLiteral("stock-movements-row-mv_0")), Qt::LeftButton);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-movement-inspector")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("stock-movement-inspector"), bn, brightness));
      rig.click(QStringLiteral("stock-movement-inspector-close"));
      // Lets the closing inspector finish before the chip is clicked, since it lies over the
      // ledger.
      rig.settle();
      rig.click(QStringLiteral("stock-movements-chip-sale_void"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-movements-clear-filter")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("stock-movements-filtered-empty"), bn, brightness));
      // Chosen directly from the empty sale_void list, without clearing first: one filter replaces
      // the other, and this type is the one the handler refuses.
      rig.click(QStringLiteral("stock-movements-chip-damage"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-movements-error")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("stock-movements-failed"), bn, brightness));
    }
  }
}

TEST(StockCorrectionGallery, RendersTheDistributionPages) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Shared by the order list and by the two forms with lines. One branch is marked as a
      // warehouse and the others have no branch_kind, and a long Bengali name stands beside an
      // English one.
      const Json branches{{"items", Json::array({Json{{"id", "brn_wh"}, {"name", "কেন্দ্রীয় গুদাম, তেজগাঁও শিল্প এলাকা"}, {"branch_kind", "warehouse"}},
                                                 Json{{"id", "brn_main"}, {"name", "ধানমন্ডি শাখা"}},
                                                 Json{{"id", "brn_north"}, {"name", "Uttara Sector 7 Branch"}}})}};
      {
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(branches));
        Json orders = Json::array();
        const char *statuses[] = {"draft", "completed", "cancelled", "draft"};
        for (int i = 0; i < 4; ++i) {
          // The numbers run from DN-2026-0040 to DN-2026-0043. The last order comes from a branch
          // that is not in the served list, so the card has an id but no name for it.
          orders.push_back(Json{{"id", "do_" + std::to_string(i)}, {"distribution_no", "DN-2026-00" + std::to_string(40 + i)},
                                {"from_branch_id", i == 3 ? "brn_0123456789ab" : "brn_wh"}, {"status", statuses[i]}});
        }
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), okData(Json{{"items", orders}}));
        rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); }, {1000, 760}, bn, brightness);
        // Waits for the card of the last order, so the earlier ones are there too when the picture
        // is taken.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-card-do_3")) != nullptr; }));
        // The cards and the branch names come from separate requests, so the list gets a little
        // more time after its last card appears.
        rig.settle(200);
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-list"), bn, brightness));
        // do_0 is a draft, the state in which the order can still be finalized. The click only
        // brings up the PIN field; no PIN is typed, so the order stays as it is.
        rig.click(QStringLiteral("dist-finalize-do_0"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pin-field")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-pin"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // An answer with an empty list, not a missing one: this is the panel for a server that was
        // reached and has no orders.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), okData(Json{{"items", Json::array()}}));
        rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); }, {700, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-empty"), bn, brightness));
      }
      {
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); }, {700, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-loading"), bn, brightness));
      }
      {
        RigOptions options;
        // Without a client this screen shows an offline panel of its own, whereas the movement
        // ledger shows its ordinary empty panel in the same situation.
        options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
        ReceivingRig rig(options);
        rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); }, {1000, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-offline")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-offline"), bn, brightness));
      }
      {
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(branches));
        // The product and its batch are added through the rig, not served as an HTTP answer. The
        // 24 in stock is the limit that the quantity typed below goes over.
        rig.addProduct(QStringLiteral("p1"), kLongName);
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 24);
        rig.show([&](QWidget *parent) { return new DistributionNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-add-line-button")) != nullptr; }));
        // The picker opens only from this button, so the form has to be ready first. The row of b1
        // then shows that the picker has found the local batch.
        rig.click(QStringLiteral("distribution-add-line-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pick-b1")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-batch-picker"), bn, brightness));
        QTest::mouseClick(rig.visible(QStringLiteral("distribution-pick-b1")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-qty-b1")) != nullptr; }));
        auto *qty = rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b1"));
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("30"));
        // Pressed with the line still over its stock, so the picture shows the form after an
        // attempt to create the order, not merely while typing.
        rig.click(QStringLiteral("distribution-create-button"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-new-danger"), bn, brightness));
      }
      {
        // Loose tomatoes kept in grams: the weight typed in kilograms, one decimal too many refused.
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(branches));
        rig.addProduct(QStringLiteral("tom"), QStringLiteral("Tomatoes (loose)"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
        // The stock is counted in grams, so 47870 is 47.87 kg, while the product is sold by the
        // kilogram.
        rig.addBatch(QStringLiteral("lot_tom"), QStringLiteral("tom"), 47870);
        rig.addProduct(QStringLiteral("p1"), kLongName);
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 24);
        rig.show([&](QWidget *parent) { return new DistributionNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-add-line-button")) != nullptr; }));
        // Adds one line per round. Each round waits for the quantity field of its batch before the
        // next opens the picker again, so the second click does not land while the first picker is
        // closing.
        for (const char *batch : {"lot_tom", "b1"}) {
          rig.click(QStringLiteral("distribution-add-line-button"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pick-") + QLatin1String(batch)) != nullptr; }));
          QTest::mouseClick(rig.visible(QStringLiteral("distribution-pick-") + QLatin1String(batch)), Qt::LeftButton);
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-qty-") + QLatin1String(batch)) != nullptr; }));
        }
        auto *qty = rig.visible<QLineEdit>(QStringLiteral("distribution-qty-lot_tom"));
        qty->selectAll();
        // 2.5055 kg would be 2505.5 g, which is not a whole number of grams. It is far below the
        // 47870 g in stock, so the picture shows the refusal of the decimals and not the one for
        // too little stock.
        QTest::keyClicks(qty, QStringLiteral("2.5055"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-new-weighed"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // A distribution needs a source and a different destination. With a single branch there is
        // no such pair, and the form gives way to the panel that says so.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                         okData(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "ধানমন্ডি শাখা"}}})}}));
        rig.show([&](QWidget *parent) { return new DistributionNewScreen(*rig.container, rig.router.get(), parent); }, {700, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-need-two-branches")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("distribution-need-two-branches"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::stock_correction_test
