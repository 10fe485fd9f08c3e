// Renders the product page and the receiving screens in English and Bengali, light and dark, to PNG files
// under <build>/gallery: the page wide and narrow for a pharmacy and a gadget shop, its placeholder, the
// lots with costs, the receipts list filled and empty, a new receipt, the line sheet, a receipt and its
// dialogs, and the expiry picker.
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::receiving_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using Json = nlohmann::ordered_json;

// Renders each scene in four passes, two languages by two brightnesses, and saves a picture of it
// through the rig's shoot. A scene seeds its rig, shows a screen or a bare widget, waits for a
// named widget where data has to load or a dialog has to open, and then shoots. The tests assert
// that those widgets appear and that shoot succeeds; how a picture looks is not compared. Scenes
// sit in blocks of their own, so one rig and its data are gone before the next is built. A failed
// ASSERT ends the whole test, and with it the pictures still to come.
void seedPharmacyProduct(ReceivingRig &rig) {
  // The last digit group of the large prices is the hundredths: 1'250'000'00 is 1,250,000.00 and
  // 1'200'000'05 is 1,200,000.05. The selling price lies below mrp_minor and the compare-at price
  // above it, so the three can be told apart in the picture.
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)"),
                 {{"generic_name", "Paracetamol"}, {"strength", "665 mg"}, {"form", "tablet"}, {"manufacturer", "Beximco Pharmaceuticals Ltd."},
                  {"pack_size", 10}, {"mrp_minor", 1'250'000'00}, {"selling_price_minor", 1'200'000'05}, {"rx_required", 1},
                  {"is_antibiotic", 1}, {"ncd_class", "B"}, {"min_license_grade", "B"}, {"barcode", "8941100500016"},
                  {"storage_location", "Shelf A3 · cold box"}, {"compare_at_price_minor", 1'300'000'00}});
  // The division is done on integers and comes out even: 980,000,000 / 1000 is 980,000, or
  // 9,800.00. The three lots differ on purpose of display: a plain one, one flagged as cold chain,
  // and a recalled one with the amount 0.
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 1200, 9'800'000'00 / 1000);
  rig.addBatch(QStringLiteral("b2"), QStringLiteral("p1"), 340, 10'500'000'00 / 1000, QStringLiteral("2027-11-30"), {{"is_cold_chain", 1}});
  rig.addBatch(QStringLiteral("b3"), QStringLiteral("p1"), 20, 0, QStringLiteral("2100-01-01"), {{"is_recalled", 1}});
  // The branch has grade C while the product's min_license_grade is B, so the page is drawn for a
  // product whose grade is not the branch's.
  rig.bindBranch(QStringLiteral("brn_1"), LicenseGrade::c);
}

TEST(ReceivingGallery, RendersTheProductPage) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceivingRig rig;
        seedPharmacyProduct(rig);
        rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), QStringLiteral("p1"), parent); },
                 {1240, 1500}, bn, brightness);
        // The cost summary stands for a page filled with its lots; a picture taken earlier could
        // show it half loaded.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-cost-summary")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-pharmacy-wide"), bn, brightness));
        // The page already open is resized, not built again, so the narrow picture also shows that
        // the layout follows a change of width. The extra height makes room for content that
        // stacks up in a narrow column.
        rig.window()->resize(430, 2600);
        rig.settle(200);
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-pharmacy-narrow"), bn, brightness));
      }
      {
        RigOptions options;
        // The vertical has to be set before the rig is built, since the rig takes its options in
        // the constructor.
        options.vertical = BusinessVertical::gadget;
        ReceivingRig rig(options);
        rig.addProduct(QStringLiteral("g1"), QStringLiteral("Samsung Galaxy A15 5G 8/256 GB — নীল"),
                       {{"inventory_mode", "serialized"}, {"selling_price_minor", 2'899'900}, {"variant_group_id", "grp_a15"},
                        {"variant_label", "Blue · 8/256"}, {"listed", 0}});
        // Shares the variant group "grp_a15" with g1, which gives the group a second member. Its
        // own page is not opened.
        rig.addProduct(QStringLiteral("g2"), QStringLiteral("Galaxy A15 Black"), {{"variant_group_id", "grp_a15"}});
        // The units go straight into the table, before the page is shown, so its first load finds
        // them. u1 has an IMEI and a price of its own; u2 below has a serial number and leaves
        // both of those columns out, so the section is drawn with both kinds.
        rig.db().execute(QStringLiteral("INSERT INTO product_units (id, workspace_id, product_id, status, imei, selling_price_minor, updated_at)"
                                        " VALUES ('u1', 'shop', 'g1', 'in_stock', '356938035643809', 2899900, '2026-01-01T00:00:00.000Z')"));
        rig.db().execute(QStringLiteral("INSERT INTO product_units (id, workspace_id, product_id, status, serial_no, updated_at)"
                                        " VALUES ('u2', 'shop', 'g1', 'in_stock', 'R58W1234ABC', '2026-01-01T00:00:00.000Z')"));
        rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), QStringLiteral("g1"), parent); },
                 {1240, 1000}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-units-section-g1")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-gadget"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // Switching stock tracking off is what makes this a service: the page then shows its
        // no-stock note, which the wait below looks for.
        rig.addProduct(QStringLiteral("s1"), QStringLiteral("Blood pressure check"), {{"stock_tracked", 0}, {"selling_price_minor", 5000}});
        rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), QStringLiteral("s1"), parent); },
                 {800, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-detail-service-no-stock")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-service"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // The placeholder is put on a bare page by itself, because the real page replaces it once
        // the product has loaded. It has no data to wait for, so it is shot at once.
        rig.show([&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *box = new QVBoxLayout(page);
          box->addWidget(new ProductDetailSkeleton(page));
          return page;
        }, {1240, 800}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("product-detail-skeleton"), bn, brightness));
      }
    }
  }
}

// Creates a draft receipt of two lines through the actions controller, as the app would, and
// returns its local id, or a null string if create fails. Both products are added first because
// the lines refer to them by id.
QString seedDraft(ReceivingRig &rig) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট"));
  rig.addProduct(QStringLiteral("p2"), QStringLiteral("Seclo 20 mg Capsule (Omeprazole) — 14 strips"));
  BatchReceiptLineInput first;
  first.productId = QStringLiteral("p1");
  first.batchNo = QStringLiteral("NX-2611");
  first.qtyReceived = 120000;
  first.expiryDate = QDateTime(QDate(2027, 11, 30), QTime(0, 0), Qt::UTC);
  // Written with the hundredths last: 999'999'99 is 999,999.99, and the VAT below is 17,399.99.
  first.costPriceMinor = 999'999'99;
  first.vatMinor = 17'399'99;
  first.discountMinor = 0;
  // Starts as a copy, so a field not set again below keeps the first line's value. The second line
  // then covers the other cases: no expiry, no cost given, a VAT of zero, and a discount that is
  // absent where the first line has 0.
  BatchReceiptLineInput second = first;
  second.productId = QStringLiteral("p2");
  second.batchNo = QStringLiteral("SC-20-A");
  second.qtyReceived = 36;
  second.expiryDate = kNoExpirySentinelDate;
  second.costPriceMinor.reset();
  second.vatMinor = 0;
  second.discountMinor.reset();
  // Runs the create task to its end, so the draft is stored before a screen looks for it.
  const BatchReceiptResult<BatchReceipt> created =
      test::awaitTask(rig.container->read(batchReceiptActionsControllerProvider)->create({first, second}, QStringLiteral("sup_dhaka_pharma")));
  return created.isOk() ? created.value().localId : QString();
}

TEST(ReceivingGallery, RendersTheReceiptScreensAndDialogs) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceivingRig rig;
        const QString id = seedDraft(rig);
        auto *list = rig.show([&](QWidget *parent) { return new BatchReceiptsScreen(*rig.container, rig.router.get(), parent); },
                              {900, 700}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-card-") + id) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receipts-list"), bn, brightness));
        // The rig holds one receipt, a draft, and this tab does not list it, which brings up the
        // empty state without a second rig.
        list->tabs()->setCurrentIndex(2);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipts-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receipts-empty"), bn, brightness));

        // Uses the same rig again, since the id belongs to the draft stored in it.
        rig.show([&](QWidget *parent) { return new BatchReceiptDetailScreen(*rig.container, rig.router.get(), id, parent); }, {900, 700},
                 bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-body")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receipt-detail"), bn, brightness));
        rig.click(QStringLiteral("batch-receipt-finalize-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-pin-field")) != nullptr; }));
        // Two digits are typed and not submitted, so the dialog is drawn partly filled.
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receipt-pin-field")), QStringLiteral("12"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receipt-pin-dialog"), bn, brightness));
        // Backing out leaves the receipt unfinalized, so it can still be cancelled in the next
        // dialog.
        rig.click(QStringLiteral("batch-receipt-pin-cancel"));
        rig.click(QStringLiteral("batch-receipt-cancel-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receipt-cancel-confirm")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receipt-cancel-dialog"), bn, brightness));
      }
      {
        ReceivingRig rig;
        rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট"), {{"pack_size", 10}, {"mrp_minor", 12000}});
        auto *screen = rig.show([&](QWidget *parent) { return new BatchReceiveNewScreen(*rig.container, rig.router.get(), parent); },
                                {900, 760}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receive-new-empty"), bn, brightness));
        BatchReceivePendingLine line;
        line.input.productId = QStringLiteral("p1");
        line.input.batchNo = QStringLiteral("NX-2611");
        line.input.qtyReceived = 1'000'000;
        line.input.expiryDate = QDateTime(QDate(2027, 11, 30), QTime(0, 0), Qt::UTC);
        // 1'250'000'000'00 is 125,000,000,000 hundredths, beyond 32 bits. Times the quantity of
        // 1,000,000 it is 1.25e17, which a signed 64-bit integer still holds. The picture shows
        // how the layout copes with amounts this long.
        line.input.costPriceMinor = 1'250'000'000'00;
        line.input.vatMinor = 0;
        line.input.discountMinor = 5'000'00;
        line.productName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট");
        // Added directly and not through the sheet, so the form has a finished line behind the
        // sheet opened next.
        screen->addLine(line);
        screen->setSupplier(QStringLiteral("sup_1"), QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"));
        rig.click(QStringLiteral("batch-receive-add-line-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-sheet")) != nullptr; }));
        auto *search = rig.visible<QLineEdit>(QStringLiteral("batch-receive-line-product-search"));
        // keyClicks sends its characters as Latin-1, so the product's Bengali name could not be
        // typed; the SKU finds it instead.
        QTest::keyClicks(search, QStringLiteral("SKU-p1"));
        rig.settle();
        rig.click(QStringLiteral("batch-receive-line-result-p1"));
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receive-line-qty")), QStringLiteral("10"));
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receive-line-cost")), QStringLiteral("12.50"));
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("grn-line-vat")), QStringLiteral("21.75"));
        // 10 at 12.50 is 125.00, and the VAT of 21.75 makes 146.75. The discount of 146.76 is one
        // hundredth more than the line is worth.
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("grn-line-discount")), QStringLiteral("146.76"));
        // A lot past its expiry on the day it arrives: received with a warning.
        QTest::mouseClick(rig.visible(QStringLiteral("batch-receive-line-expiry")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-year-2026")) != nullptr; }));
        rig.click(QStringLiteral("expiry-picker-year-2026"));
        rig.click(QStringLiteral("expiry-picker-month-11"));
        rig.click(QStringLiteral("expiry-picker-confirm"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-expired-warning")) != nullptr; }));
        // The sheet is expected to stay open after this press: it is shot next and then closed
        // with its cancel button.
        rig.click(QStringLiteral("batch-receive-line-confirm"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receive-line-sheet"), bn, brightness));
        // Cancelling discards what was typed, so the form is shot with the one line added before.
        rig.click(QStringLiteral("batch-receive-line-cancel"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receive-new"), bn, brightness));
      }
      {
        // Handsets received one per IMEI, "Grade B" chosen: only that chip is drawn as chosen.
        ReceivingRig rig;
        rig.addProduct(QStringLiteral("ph"), QStringLiteral("Samsung Galaxy A15 5G 8/256 GB"), {{"inventory_mode", "serialized"}});
        rig.show([&](QWidget *parent) { return new BatchReceiveNewScreen(*rig.container, rig.router.get(), parent); }, {900, 760}, bn,
                 brightness);
        rig.click(QStringLiteral("batch-receive-add-line-button"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-sheet")) != nullptr; }));
        QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-receive-line-product-search")), QStringLiteral("Galaxy"));
        rig.settle();
        rig.click(QStringLiteral("batch-receive-line-result-ph"));
        // The field for the codes takes the place of a typed quantity because the product is
        // serialized, and it appears once the product has been chosen.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-receive-line-serials")) != nullptr; }));
        // One code per line, two in all. The text is set as a whole, so no key presses are needed
        // for the line break.
        rig.visible<QPlainTextEdit>(QStringLiteral("batch-receive-line-serials"))->setPlainText(QStringLiteral("356938035643809\n356938035643817"));
        rig.click(QStringLiteral("batch-receive-line-grade-grade_b"));
        // The sheet scrolled down to its condition chips and the codes typed.
        QWidget *chip = rig.visible(QStringLiteral("batch-receive-line-grade-grade_b"));
        // Walks up from the chip to the nearest scroll area around it, so the test need not know
        // the sheet's structure or the area's name.
        for (QWidget *up = chip; up; up = up->parentWidget()) {
          if (auto *area = qobject_cast<QScrollArea *>(up)) {
            // The vertical margin of 160 pixels keeps some of the sheet around the chip in view,
            // not just the chip at the very edge.
            area->ensureWidgetVisible(chip, 0, 160);
            break;
          }
        }
        rig.settle();
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-receive-line-sheet-serialized"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // The picker's content is shown without its sheet, opened on 28 February 2027 and using
        // the rig's clock. Nothing is confirmed here, so the callback for the chosen date does
        // nothing.
        rig.show([&](QWidget *parent) {
          return new ExpiryPickerContent(*rig.container->read(clockProvider), QDate(2027, 2, 28), [](std::optional<QDate>) {}, parent);
        }, {560, 520}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("expiry-picker"), bn, brightness));
      }
    }
  }
}

}  // namespace tavro::receiving_gallery_test
