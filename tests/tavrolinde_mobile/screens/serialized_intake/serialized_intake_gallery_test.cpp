// Renders the serialized stock-in (empty, wide with the queue pane, narrow with warnings, and the panel of
// a shop that is not a gadget shop), the model picker, both bulk serialize sheets (the variant one also for a
// group with nothing serialized) and the variant bulk stock page (filled in, and its panel outside a gadget
// shop), in English and Bengali, light and dark, to <build>/gallery.
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tavro::serialized_intake_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;

// Each test builds its rigs inside the callback given to forEachLook, so products, routes and open
// widgets do not carry over from one look to the next. A rig is seeded and its server routes are
// set before the screen is shown; then the test waits with settleUntil for content that arrives
// later, fills in fields and calls shoot with a name for that state. Language and theme go to both
// show and shoot, and the two must agree for a picture to be filed under the look it was drawn in.
// The assertions cover the waits and the success of shoot, not what the picture looks like.
RigOptions options(BusinessVertical vertical = BusinessVertical::gadget) {
  RigOptions o;
  o.vertical = vertical;
  return o;
}

// Runs the callback four times: English light, English dark, Bengali light, Bengali dark. The
// callbacks use ASSERT_TRUE, which returns from the function it stands in, so they must return
// void, and a failed look ends that call while the remaining looks still run.
template <class Each>
void forEachLook(Each each) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) each(bn, brightness);
  }
}

// Adds one serialized product with a long name in mixed scripts, which puts pressure on the
// layout, and one unit of it already in stock. Call it before show. The unit matters as much as
// the product: it gives the form a last cost to prefill, which RendersTheStockIn waits for.
void seedModel(ReceivingRig &rig) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা mobile 12GB/512GB টাইটানিয়াম ব্ল্যাক"),
                 {{"inventory_mode", "serialized"}, {"selling_price_minor", 15999900}});
  // The cost is in minor units, so 14250000 stands for 142500.00. The serial SN123456 is close to,
  // but not the same as, the SN123456-2 entered later by RendersTheStockIn.
  rig.db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, cost_minor, received_at, updated_at)"
                                  " VALUES ('shop', 'u1', 'p1', 'in_stock', 'SN123456', 14250000, '2026-03-01T00:00:00.000Z', "
                                  "'2026-03-01T00:00:00.000Z')"));
}

TEST(SerializedIntakeGallery, RendersTheStockIn) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      // The inner block ends this rig before the next one is made, so the two states do not share
      // a window or a database.
      ReceivingRig rig(options());
      rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), QString(), QString(), parent); },
               {1200, 900}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("serialized-intake-empty"), bn, brightness));
    }
    ReceivingRig rig(options());
    seedModel(rig);
    rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), QStringLiteral("p1"), QString(), parent); },
             {1280, 1000}, bn, brightness);
    // The last cost is filled in after the form appears, so the picture waits for text in the cost
    // field.
    rig.settleUntil([&] { return !rig.visible<QLineEdit>(QStringLiteral("serialized-intake-cost"))->text().isEmpty(); });
    // The lines are chosen to differ in kind: an IMEI with a correct check digit, the same fifteen
    // digits split by hyphens, the same number ending in 8 so that its check digit is wrong, and
    // two serials with letters. The closing newline leaves an empty last line.
    rig.visible<QPlainTextEdit>(QStringLiteral("serialized-intake-serials"))
        ->setPlainText(QStringLiteral("356938035643809\n35-693803-564380-9\n356938035643808\nSN123456-2\nR58W30ABCDE\n"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("serialized-intake-wide"), bn, brightness));
    // The same live form is made narrow rather than built again, so the lines entered above are
    // still in it for the second picture.
    rig.window()->resize(520, 1400);
    ASSERT_TRUE(rig.shoot(QStringLiteral("serialized-intake-narrow"), bn, brightness));
  });
}

TEST(SerializedIntakeGallery, RendersTheNotGadgetPanelAndThePicker) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      // The vertical has to be in the options, because the rig takes it when it is built. No
      // product is seeded, since this picture is of the notice and not of the form.
      ReceivingRig rig(options(BusinessVertical::virarozi));
      rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), QString(), QString(), parent); },
               {900, 600}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("serialized-intake-not-gadget"), bn, brightness));
    }
    ReceivingRig rig(options());
    seedModel(rig);
    // This second model has a short name and a variant label, beside the long name without a label
    // from seedModel, so the picker is drawn with both kinds of row.
    rig.addProduct(QStringLiteral("p2"), QStringLiteral("Samsung Galaxy A15 mobile"), {{"inventory_mode", "serialized"}, {"variant_label", "8GB / 256GB Blue"}});
    rig.show([&](QWidget *parent) { return new SerializedIntakeScreen(*rig.container, rig.router.get(), QString(), QString(), parent); },
             {1200, 900}, bn, brightness);
    QTest::mouseClick(rig.visible<QAbstractButton>(QStringLiteral("serialized-intake-model-field")), Qt::LeftButton);
    // The search field exists only once the picker is open; without this wait the next line could
    // call setText on a null pointer.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("serialized-intake-model-search")) != nullptr; }));
    // Both seeded names contain this word, so one query suits the two of them.
    rig.visible<QLineEdit>(QStringLiteral("serialized-intake-model-search"))->setText(QStringLiteral("mobile"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("serialized-intake-model-picker"), bn, brightness));
  });
}

TEST(SerializedIntakeGallery, RendersTheBulkSheets) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      ReceivingRig rig(options());
      // The route must be in place before the confirm click sends the request. The reply lists
      // three serialized products and two skipped ones: the first skipped entry has a very long
      // name and a count of 1250, the second has an id and nothing else, so the result is also
      // drawn for an entry without name or count.
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products/bulk-serialize"),
                       LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                            {"data", {{"serialized", {"p1", "p2", "p3"}},
                                                                      {"skipped_with_stock", {{{"id", "p9"}, {"name", "স্যামসাং গ্যালাক্সি এস২৪ আল্ট্রা ১২জিবি/৫১২জিবি টাইটানিয়াম ব্ল্যাক ডুয়াল সিম"}, {"on_hand", 1250}},
                                                                                              {{"id", "prod_7f3a"}}}}}}}));
      QWidget *host = rig.show([&](QWidget *parent) { return new QWidget(parent); }, {1100, 800}, bn, brightness);
      // The sheet is started without waiting for it to finish, which lets the test go on and work
      // the open sheet.
      fireAndForget(showBulkSerializeSheet(host, *rig.container), QStringLiteral("gallery"));
      // The click below is taken only once the sheet is up and its button enabled, which a busy machine shows later.
      ASSERT_TRUE(rig.settleUntil([&] {
        auto *confirm = rig.visible<QAbstractButton>(QStringLiteral("bulk-serialize-confirm"));
        return confirm && confirm->isEnabled();
      }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-serialize-confirm"), bn, brightness));
      QTest::mouseClick(rig.visible<QAbstractButton>(QStringLiteral("bulk-serialize-confirm")), Qt::LeftButton);
      // The result appears after the reply has come back, so the second picture waits for it;
      // taken straight after the click it could still show the confirm step.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-serialize-done")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-serialize-result"), bn, brightness));
    }
    ReceivingRig rig(options());
    // The two variants share the group vg1 but differ in what a row has to show: va has a label
    // and a price, vb has no label and a price of 0.
    rig.addProduct(QStringLiteral("va"), QStringLiteral("Galaxy A15"),
                   {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"variant_label", "৮জিবি / ২৫৬জিবি নীল"}, {"selling_price_minor", 2899900}});
    rig.addProduct(QStringLiteral("vb"), QStringLiteral("Galaxy A15 Black 6GB/128GB"),
                   {{"inventory_mode", "serialized"}, {"variant_group_id", "vg1"}, {"selling_price_minor", 0}});
    QWidget *host = rig.show([&](QWidget *parent) { return new QWidget(parent); }, {1100, 1000}, bn, brightness);
    fireAndForget(showBulkVariantSerializeSheet(host, *rig.container, QStringLiteral("Galaxy A15 (সব ভ্যারিয়েন্ট)"), QStringLiteral("vg1")),
                  QStringLiteral("gallery"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-serials-va")) != nullptr; }));
    // Only va is filled in, with one number whose check digit is wrong and one short serial, so
    // the picture has a filled row beside an untouched one.
    rig.visible<QPlainTextEdit>(QStringLiteral("bulk-variant-serialize-serials-va"))->setPlainText(QStringLiteral("356938035643808\nSN-2"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-variant-serialize"), bn, brightness));
  });
}

// A group whose variants are none of them serialized.
TEST(SerializedIntakeGallery, RendersTheVariantBulkSheetOfAGroupWithNothingSerialized) {
  // The product belongs to the group but has no inventory_mode of serialized, so the sheet has a
  // variant to find and still nothing to take serials for.
  forEachLook([](bool bn, Brightness brightness) {
    ReceivingRig rig(options());
    rig.addProduct(QStringLiteral("va"), QStringLiteral("Galaxy A15 case"), {{"variant_group_id", "vg1"}, {"selling_price_minor", 45000}});
    QWidget *host = rig.show([&](QWidget *parent) { return new QWidget(parent); }, {1100, 1000}, bn, brightness);
    fireAndForget(showBulkVariantSerializeSheet(host, *rig.container, QStringLiteral("Galaxy A15 case"), QStringLiteral("vg1")),
                  QStringLiteral("gallery"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("bulk-variant-serialize-empty")) != nullptr; }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("bulk-variant-serialize-empty"), bn, brightness));
  });
}

TEST(SerializedIntakeGallery, RendersTheVariantBulkStock) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      ReceivingRig rig(options(BusinessVertical::virarozi));
      rig.show([&](QWidget *parent) { return new VariantBulkStockScreen(*rig.container, rig.router.get(), QStringLiteral("vg1"), parent); },
               {900, 600}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("variant-bulk-stock-not-gadget"), bn, brightness));
    }
    ReceivingRig rig(options());
    // The three variants differ in what can tell them apart: va has a long label, vb has no label
    // but a sku, and vc has neither.
    rig.addProduct(QStringLiteral("va"), QStringLiteral("Samsung Galaxy A15"),
                   {{"variant_group_id", "vg1"}, {"variant_label", "৮জিবি / ২৫৬জিবি লাইট ব্লু ডুয়াল সিম গ্লোবাল সংস্করণ ৫জি"}});
    rig.addProduct(QStringLiteral("vb"), QStringLiteral("Samsung Galaxy A15 Black 6GB/128GB Dual SIM International Version"),
                   {{"variant_group_id", "vg1"}, {"sku", "SAM-A15-BLK-6-128-DS"}});
    rig.addProduct(QStringLiteral("vc"), QStringLiteral("Samsung Galaxy A15 Yellow 8GB/256GB"), {{"variant_group_id", "vg1"}});
    BranchContext branch;
    branch.branchId = QStringLiteral("brn_bashundhara");
    branch.branchName = QStringLiteral("বসুন্ধরা সিটি শাখা");
    // The branch is set before the page is built, so the page has it from its first layout. The
    // provider holds an optional, hence the explicit wrapping.
    rig.container->set(branchContextProvider, std::optional<BranchContext>(branch));
    rig.show([&](QWidget *parent) { return new VariantBulkStockScreen(*rig.container, rig.router.get(), QStringLiteral("vg1"), parent); },
             {900, 1000}, bn, brightness);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-bulk-qty-va")) != nullptr; });
    // The rows are left in three states: va gets a quantity and a cost, vc a quantity alone, and
    // vb nothing.
    rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-va"))->setText(QStringLiteral("12"));
    rig.visible<QLineEdit>(QStringLiteral("variant-bulk-cost-va"))->setText(QStringLiteral("24500.50"));
    rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-vc"))->setText(QStringLiteral("1250"));
    rig.visible<QLineEdit>(QStringLiteral("variant-bulk-batch-no"))->setText(QStringLiteral("LOT-2026-12"));
    ASSERT_TRUE(rig.shoot(QStringLiteral("variant-bulk-stock"), bn, brightness));
  });
}

}  // namespace tavro::serialized_intake_gallery_test
