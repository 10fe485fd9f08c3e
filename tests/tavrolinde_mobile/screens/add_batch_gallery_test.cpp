// Renders the add-batch sheet (a pharmacy's, filled with its notes and an error, as the dialog of a wide
// window; a gadget shop's, empty, as the sheet of a narrow one), the supplier quick add with its error and
// the batch picker (listed and loading), in English and Bengali, light and dark, to PNG files under
// <build>/gallery.
#include "tavrolinde_mobile/src/screens/inventory/add_batch/quick_add_supplier_dialog_p.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::add_batch_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using Json = nlohmann::ordered_json;

// The product is taken by value, so the coroutine frame keeps its own copy while the sheet is
// open. The window and the container are borrowed from the rig.
QCoro::Task<void> openAddBatchForGallery(QWidget *window, ProviderContainer *container, Product product) {
  co_await showAddBatchSheet(window, *container, std::move(product));
}

// Returns void because ASSERT_NE needs that. A missing field ends this helper alone, and the test
// that called it carries on.
void typeForGallery(ReceivingRig &rig, const char *key, const QString &text) {
  auto *field = rig.visible<QLineEdit>(QString::fromLatin1(key));
  ASSERT_NE(field, nullptr) << key;
  // Selecting everything and pressing Backspace clears whatever the sheet filled in beforehand, so
  // the text replaces it instead of being added to it. Key presses also pass through the field's
  // input filter and emit textEdited, which setText would not.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

// Two languages times two brightnesses make four passes. Each pass takes five pictures from four
// blocks, and each block builds its own rig, so routes, rows and open dialogs end with their
// block.
TEST(AddBatchGallery, RendersTheSheetTheSupplierDialogAndThePicker) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        ReceivingRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                         okData(Json{{"items", Json::array({Json{{"id", "sup_1"}, {"name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস অ্যান্ড হোলসেল মেডিসিন সাপ্লায়ার্স লিমিটেড"}}})}}));
        // The refusal is needed for the picture: it brings up the error text that is waited for
        // before the shot, and the sheet stays open with its input.
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches"),
                         errorCode(422, "batch_locked", "This lot was recalled by the manufacturer and cannot take new stock."));
        rig.addProduct(QStringLiteral("p1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)"), {{"pack_size", 10}});
        // A lot already held for p1. Its number, B-b1, is typed into the sheet below, which brings
        // up the note about a known number.
        rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 120, 4550);
        Product product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend) — Beximco Pharmaceuticals Ltd.");
        product.variantLabel = QStringLiteral("১০ × ১০ ট্যাবলেট স্ট্রিপ");
        // The digit separators group the amount as taka and then paisa: 125000050 minor units are
        // 1,250,000.50.
        product.mrpMinor = Money(1'250'000'50);
        product.packSize = 10;
        product.storageLocation = QStringLiteral("Shelf A3 · cold box");
        // The rig shows an empty host widget, and the sheet is opened over it through
        // showAddBatchSheet. That function picks the dialog or the bottom sheet from the window,
        // so the width of 1100 matters here.
        rig.show([](QWidget *parent) { return new QWidget(parent); }, {1100, 1500}, bn, brightness);
        // The awaited call returns when the sheet is closed, so the coroutine is started and left
        // running while the test goes on to fill in the form.
        fireAndForget(openAddBatchForGallery(rig.window(), rig.container.get(), product), QStringLiteral("add-batch-gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("add-batch-sheet")) != nullptr; }));
        typeForGallery(rig, "add-batch-batch-no", QStringLiteral("B-b1"));
        QTest::mouseClick(rig.visible<PickField>(QStringLiteral("add-batch-expiry")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker")) != nullptr; }));
        rig.click(QStringLiteral("expiry-picker-year-2027"));
        rig.click(QStringLiteral("expiry-picker-month-11"));
        rig.click(QStringLiteral("expiry-picker-confirm"));
        // Typing goes on once the picker is gone, so that the sheet and not the picker is in front
        // for the fields and the picture.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker")) == nullptr; }));
        // Ten million is the highest quantity the sheet accepts; one more would block the submit
        // button and no error would come.
        typeForGallery(rig, "add-batch-qty", QStringLiteral("10000000"));
        // With ten to a pack, the MRP of 1,250,000.50 shares out at 125,000.005 a piece. A unit
        // cost of 1,250,000.75 is far above that, which is what the pack price warning looks for.
        typeForGallery(rig, "add-batch-unit-cost", QStringLiteral("1250000.75"));
        rig.settle();
        QTest::mouseClick(rig.visible<QPushButton>(QStringLiteral("add-batch-submit")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("add-batch-error")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("add-batch-sheet-pharmacy"), bn, brightness));
      }
      {
        RigOptions options;
        options.vertical = BusinessVertical::gadget;
        ReceivingRig rig(options);
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), okData(Json{{"items", Json::array()}}));
        Product product;
        product.id = QStringLiteral("g1");
        product.name = QStringLiteral("Anker 65W GaN USB-C Charger");
        product.packSize = 1;
        rig.show([](QWidget *parent) { return new QWidget(parent); }, {430, 900}, bn, brightness);
        fireAndForget(openAddBatchForGallery(rig.window(), rig.container.get(), product), QStringLiteral("add-batch-gallery"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("add-batch-sheet")) != nullptr; }));
        // The sheet counts as visible while it is still moving, so waiting for its name is not
        // enough; a shot taken then would catch it partway.
        rig.settle(400);  // the sheet slides in
        ASSERT_TRUE(rig.shoot(QStringLiteral("add-batch-sheet-gadget"), bn, brightness));
        QTest::mouseClick(rig.visible<QWidget>(QStringLiteral("add-batch-add-supplier")), Qt::LeftButton);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("add-supplier-dialog")) != nullptr; }));
        // The name is left blank on purpose. Saving then shows the required-name error without a
        // request, so no POST route is set up and nothing has to be awaited before the shot.
        typeForGallery(rig, "add-supplier-phone", QStringLiteral("+880 1711-000000"));
        rig.click(QStringLiteral("add-supplier-save"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("add-supplier-dialog"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // Builds a row as the server lists it. The third row below has a blank brand and no stock,
        // so the picture also covers the product id standing in for the name.
        const auto row = [](const char *id, const char *number, const char *brand, const char *expiry, qint64 stock) {
          return Json{{"id", id}, {"product_id", std::string("prd_") + id}, {"batch_no", number}, {"brand_name", brand},
                      {"generic_name", "Paracetamol"}, {"expiry_date", expiry}, {"stock_qty", stock}};
        };
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                         okData(Json{{"items", Json::array({row("b1", "NX-2611", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend) — Beximco", "2027-01-31", 1'200'000),
                                                            row("b2", "SC-20", "Seclo 20 mg Capsule", "2027-05-31", 36),
                                                            row("b3", "AX-500", "", "2027-09-30", 0)})}}));
        rig.show([&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          column->setContentsMargins(20, 20, 20, 20);
          column->addWidget(new BatchPicker(*rig.container, [](const inventory::Batch &) {}, page));
          column->addStretch(1);
          return page;
        }, {460, 460}, bn, brightness);
        // Waits for the last of the three rows, so the picture is not taken of a list that is
        // still empty.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-picker-row-b3")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-picker"), bn, brightness));
      }
      {
        ReceivingRig rig;
        // A request that gets no answer holds the picker in its loading state for as long as the
        // picture needs.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), test::LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          column->setContentsMargins(20, 20, 20, 20);
          column->addWidget(new BatchPicker(*rig.container, [](const inventory::Batch &) {}, page));
          column->addStretch(1);
          return page;
        }, {460, 460}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-picker-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("batch-picker-loading"), bn, brightness));
      }
    }
  }
}

}  // namespace tavro::add_batch_gallery_test
