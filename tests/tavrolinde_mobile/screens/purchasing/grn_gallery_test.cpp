// Renders the stock receipt form, its line sheet and the line fields in English and Bengali, light and dark,
// to PNG files under <build>/gallery: the form empty, from an order, with a fully received order, in edit,
// loading and with a refused amount; the sheet for a batch, for serial units, for a pack product with its
// warning and pack entry, and with a past expiry; the fields revealed, warning and refused; the landed-cost
// echo and note.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_landed_cost_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::grn_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Wraps the data in the ok/data envelope with status 200, so the routes below state only their
// payload.
LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Fully received means both lines have nothing left to receive (200 of 200 and 100 of 100).
// Otherwise the first line is untouched and the second is at 40 of 100, which leaves 200 and 60
// open, so one shot covers a fresh and a part-received line. Each line's VAT covers its whole
// ordered quantity: 200 x 180 = 36,000, and 17.4% of that is 6,264.
Json galleryOrder(bool fullyReceived) {
  const qint64 received = fullyReceived ? 200 : 0;
  return Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
              {"branch_id", "brn_gulshan"}, {"status", "sent"},
              {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "p1"}, {"product_name", "Napa Extend 665 mg"},
                                          {"qty_ordered", 200}, {"qty_received", received}, {"unit_cost_minor", 180}, {"vat_minor", 6264}},
                                     Json{{"id", "pol_2"}, {"product_id", "p2"}, {"product_name", "Seclo 20 mg"},
                                          {"qty_ordered", 100}, {"qty_received", fullyReceived ? 100 : 40}, {"unit_cost_minor", 650},
                                          {"vat_minor", 11310}}})}};
}

// Routes only what the order and edit shots share. The order itself is routed by the caller
// because its body changes between shots, and the loading shot skips this helper because it needs
// a different answer for grn_5.
void routeServer(ReceivingRig &rig) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_gulshan"),
                   dataAnswer(Json{{"id", "brn_gulshan"}, {"name", "Gulshan branch"}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"),
                   dataAnswer(Json{{"id", "grn_5"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
                                   {"branch_id", "brn_gulshan"}, {"shipping_cost_minor", 25000}, {"notes", "Second van"},
                                   {"lines", Json::array({Json{{"product_id", "p1"}, {"product_name", "Napa Extend 665 mg"}, {"batch_no", "NX-2611"},
                                                               {"expiry_date", 1830000000}, {"qty_received", 120}, {"unit_cost_minor", 180},
                                                               {"vat_minor", 3758}, {"discount_minor", 0}}})}}));
}

// A line meant to strain the layout: a long name mixing Bengali and Latin script, a million units,
// and a unit cost whose last digit pair is the hundredths, so Tk 1,250,000,000.00. Quantity times
// cost is 1.25 x 10^17 minor units, which still fits a signed 64-bit integer; keep that in mind
// before raising either number. VAT is an explicit zero here, not an unset value.
GoodsReceiptLineInput galleryLine() {
  GoodsReceiptLineInput line;
  line.productId = QStringLiteral("p1");
  line.productName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)");
  line.variantLabel = QStringLiteral("Strip of 10");
  line.batchNo = QStringLiteral("NX-2611");
  line.expiryDate = 1'830'000'000;
  line.qtyReceived = 1'000'000;
  line.unitCostMinor = 1'250'000'000'00;
  line.vatMinor = 0;
  line.discountMinor = 5'000'00;
  return line;
}

// Six shots for each pairing of language and brightness, 24 in all. Every block builds its own
// rig, so routes, a bound branch or added lines from one shot cannot show up in the next.
TEST(GrnGallery, RendersTheStockReceiptForm) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Goes to the purchasing page first and pushes the form's route on top, so the form has a
      // page beneath it in the router. The returned screen is created under the parent the rig
      // supplies, so use the pointer only inside the block that owns the rig.
      const auto form = [&](ReceivingRig &rig, GrnNewArguments arguments, QSize size = {760, 1100}) {
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.router->push(QStringLiteral("/home/purchasing/receipts/new"));
        auto *screen = rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), arguments, parent); },
                                size, bn, brightness);
        rig.settle(100);
        return screen;
      };
      {
        ReceivingRig rig;
        form(rig, {});
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-new-empty"), bn, brightness));
      }
      for (const bool fully : {false, true}) {
        ReceivingRig rig;
        routeServer(rig);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(galleryOrder(fully)));
        GrnNewArguments arguments;
        arguments.poId = QStringLiteral("po_1");
        GrnNewScreen *screen = form(rig, arguments);
        // Not loading is also true before a load has begun, so the wait asks as well that the
        // order request has reached the server. With the flag alone the wait could end at once and
        // the shot could show a form without its order.
        rig.settleUntil([&] { return !screen->isLoadingPo() && !rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1")).isEmpty(); });
        rig.settle(100);
        ASSERT_TRUE(rig.shoot(fully ? QStringLiteral("grn-new-fully-received") : QStringLiteral("grn-new-from-order"), bn, brightness));
      }
      {
        ReceivingRig rig;
        routeServer(rig);
        GrnNewArguments arguments;
        // Only the receipt's id is passed; the supplier, lines and charges in this shot come from
        // the routed grn_5 answer.
        arguments.editGrnId = QStringLiteral("grn_5");
        GrnNewScreen *screen = form(rig, arguments);
        rig.settleUntil([&] { return !screen->isLoadingEdit(); });
        rig.settle(100);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-new-edit"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // The stalled answer keeps the form in its loading state for as long as the shot needs.
        // For the same reason nothing here waits for isLoadingEdit to clear.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"), [](const test::LoopbackHttpRequest &) {
          LoopbackHttpResponse stalled;
          stalled.stall = true;
          return stalled;
        });
        GrnNewArguments arguments;
        arguments.editGrnId = QStringLiteral("grn_5");
        form(rig, arguments, {760, 500});
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-new-loading"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // The branch is bound before the form is built, since this form gets no order or receipt
        // that would name one.
        rig.bindBranch(QStringLiteral("brn_main"));
        GrnNewArguments arguments;
        arguments.supplierId = QStringLiteral("sup_1");
        arguments.supplierName = QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড");
        GrnNewScreen *screen = form(rig, arguments, {760, 1300});
        screen->addLine(galleryLine());
        GoodsReceiptLineInput units;
        units.productId = QStringLiteral("ph1");
        units.productName = QStringLiteral("Galaxy A15");
        units.qtyReceived = 2;
        units.unitCostMinor = 1'850'000;
        // Two units to match the quantity of 2, each with just one of its two identifiers: the
        // first leaves its first field empty, the second gives only that field.
        units.units = {GoodsReceiptUnitInput{{}, QStringLiteral("356938035643809")}, GoodsReceiptUnitInput{QStringLiteral("SN-2")}};
        screen->addLine(units);
        // Two different ways for an amount to be malformed: three decimals, finer than a
        // hundredth, and two decimal points.
        rig.visible<QLineEdit>(QStringLiteral("grn-new-shipping-cost"))->setText(QStringLiteral("12.505"));
        rig.visible<QLineEdit>(QStringLiteral("grn-new-discount"))->setText(QStringLiteral("1.2.3"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-new-amount-error"), bn, brightness));
      }
    }
  }
}

TEST(GrnGallery, RendersTheLineSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // The callback drops the line it is given, because these shots stop at the filled sheet and
      // no line is added to a receipt.
      const auto sheetOf = [&](ReceivingRig &rig, bool nonVirarozi, bool hasExpiry, QSize size = {560, 1250}) {
        return rig.show([&](QWidget *parent) {
          return new GrnLineSheet(*rig.container, nonVirarozi, hasExpiry, [](GoodsReceiptLineInput) {}, std::nullopt, parent);
        }, size, bn, brightness);
      };
      OrderProductHit napa;
      napa.id = QStringLiteral("p1");
      napa.name = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)");
      {
        ReceivingRig rig;
        GrnLineSheet *sheet = sheetOf(rig, false, true);
        // The product goes in before any field is filled. Each field is then looked up afresh by
        // name instead of through a kept pointer, since a rebuild of the sheet may replace the
        // widgets.
        sheet->applyProduct(napa);
        // The charges first: the batch, quantity and cost texts rebuild the sheet as they change.
        rig.visible<QLineEdit>(QStringLiteral("grn-line-vat"))->setText(QStringLiteral("37.58"));
        // The figures belong together: 120 x 1.80 = 216.00, of which 10.80 is 5% and the VAT of
        // 37.58 is 17.4%, rounded.
        rig.visible<QLineEdit>(QStringLiteral("grn-line-discount"))->setText(QStringLiteral("10.80"));
        rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->setText(QStringLiteral("NX-2611"));
        rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->setText(QStringLiteral("120"));
        rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->setText(QStringLiteral("1.80"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-sheet"), bn, brightness));
        // Works on the sheet already filled above, so the two shots differ only in what the expiry
        // changes.
        sheet->setExpiry(QDate(2026, 11, 30));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-sheet-expired"), bn, brightness));
      }
      {
        ReceivingRig rig;
        GrnLineSheet *sheet = sheetOf(rig, true, false, {560, 820});
        OrderProductHit phone;
        phone.id = QStringLiteral("ph1");
        phone.name = QStringLiteral("Galaxy A15 8/256");
        // The mode has to be set before applyProduct, which receives the whole hit; the serials
        // box is looked up only after that.
        phone.inventoryMode = QStringLiteral("serialized");
        sheet->applyProduct(phone);
        // Three entries but only two distinct serials, so the shot shows what the sheet makes of a
        // repeated one.
        rig.visible<QPlainTextEdit>(QStringLiteral("grn-line-serials"))->setPlainText(QStringLiteral("356938035643809\nSN-2\nSN-2"));
        // Typed without decimals, this is the same price as the 1,850,000 minor units on the phone
        // line of the form's shot.
        rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->setText(QStringLiteral("18500"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-sheet-serialized"), bn, brightness));
      }
      {
        ReceivingRig rig;
        GrnLineSheet *sheet = sheetOf(rig, false, true, {560, 1500});
        OrderProductHit seclo;
        seclo.id = QStringLiteral("p10");
        seclo.name = QStringLiteral("Seclo 20 mg");
        // The pack size sets this product apart from the first one, which leaves it at its
        // default; the dosage form and base unit give the sheet a unit to name.
        seclo.packSize = 10;
        seclo.dosageForm = QStringLiteral("capsule");
        seclo.baseUom = QStringLiteral("capsule");
        sheet->applyProduct(seclo);
        rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->setText(QStringLiteral("3"));
        rig.visible<QLineEdit>(QStringLiteral("grn-line-unit-cost"))->setText(QStringLiteral("55.00"));
        rig.settle(40);
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-sheet-pack"), bn, brightness));
      }
    }
  }
}

// The line sheet as the receipt form's "Add line" opens it (a product picked), over the form at the size staff
// see it.
TEST(GrnGallery, RendersTheLineSheetOverTheForm) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ReceivingRig rig;
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/receipts/new"));
      rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), {}, parent); }, {1280, 720}, bn, brightness);
      rig.settle(100);
      rig.click(QStringLiteral("grn-new-add-line"));
      // The click does not guarantee that the sheet is up at once, so the test waits for it. The
      // ASSERT matters because the lookup gives null while the sheet is absent, and the lines
      // below dereference it.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-line-sheet")) != nullptr; }));
      OrderProductHit napa;
      napa.id = QStringLiteral("p1");
      napa.name = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)");
      rig.visible<GrnLineSheet>(QStringLiteral("grn-line-sheet"))->applyProduct(napa);
      // Unlike the sheet's own shot, the unit cost and charges stay blank, so this one shows a
      // sheet partway through entry.
      rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->setText(QStringLiteral("NX-2611"));
      rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->setText(QStringLiteral("120"));
      rig.settle(60);
      ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-sheet-open"), bn, brightness));
    }
  }
}

TEST(GrnGallery, RendersTheLineFieldsAndTheLandedCost) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      ReceivingRig rig;
      // The fields stand alone here with no sheet to drive them, so the test calls update itself,
      // each time after the text is in place. Every widget is a child of host and is freed with
      // it.
      rig.show([&](QWidget *parent) {
        auto *host = new QWidget(parent);
        auto *column = new QVBoxLayout(host);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(14);
        auto *mrp = new GrnLineMrpField({}, host);
        mrp->input()->setText(QStringLiteral("0"));
        mrp->update(true);
        auto *vat = new GrnLineVatField({}, host);
        vat->input()->setText(QStringLiteral("25"));
        vat->update(10000, false);
        auto *discount = new GrnLineDiscountField({}, host);
        discount->input()->setText(QStringLiteral("150"));
        // The 2,500 is the 25 typed in the VAT field above, in minor units. The discount of 150 is
        // 15,000, more than the 10,000 of goods and the VAT together (12,500), so this shows a
        // discount larger than the line it applies to.
        discount->update(10000, 2500, false, true);
        auto *invalid = new GrnLineVatField({}, host);
        // Three decimals again, one more than an amount in hundredths can hold.
        invalid->input()->setText(QStringLiteral("1.234"));
        invalid->update(10000, true);
        // The casts are needed because a braced list in a range-for must have a single element
        // type, and these pointers are of three different classes.
        for (QWidget *field : {static_cast<QWidget *>(mrp), static_cast<QWidget *>(vat), static_cast<QWidget *>(discount),
                               static_cast<QWidget *>(invalid)}) {
          column->addWidget(field);
        }
        GoodsReceiptLineDto line;
        line.id = QStringLiteral("ln_1");
        line.unitCostMinor = 12000;
        // The batch cost is 550 above the unit cost of 12,000 here and 550 below it in the second
        // echo (11,450), so the shot shows a landed cost on either side of the price by the same
        // amount.
        line.batchCostMinor = 12550;
        column->addWidget(new GrnLineLandedCost(line, true, host));
        line.id = QStringLiteral("ln_2");
        line.batchCostMinor = 11450;
        column->addWidget(new GrnLineLandedCost(line, true, host));
        column->addWidget(new GrnLandedCostNote(host));
        // Takes up the spare height of the tall window, so the fields stay together at the top and
        // are not spread apart.
        column->addStretch(1);
        return host;
      }, {560, 1100}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("grn-line-fields"), bn, brightness));
    }
  }
}

}  // namespace tavro::grn_gallery_test
