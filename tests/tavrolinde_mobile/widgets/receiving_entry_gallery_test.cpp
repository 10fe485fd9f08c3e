// Renders the receiving entry views in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the pack fields read, unreadable and computed, the pack warning, the bill charges in
// their four states, and the supplier, purchase-order and product pickers with rows, forms, hints and
// failures and while their lists load, with long Bengali names and large sums.
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_pack_entry_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_qty_pack_warning.h"
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::receiving_entry_gallery_test {

using receiving_test::ReceivingRig;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Builds each view in one state, in both languages and both brightnesses, and saves a picture of
// it. The tests check that the state is reached and the picture is taken; they compare no pixels.
// The pack and charge views are placed straight into a rig's window. Each picker shot goes through
// PickerShots: set the loopback answer, open the sheet, wait for the key that marks the state,
// shoot, then finish. The answer has to be set before the sheet opens, because opening it can
// already send the request.
LoopbackHttpResponse listAnswer(const Json &items) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}, {"has_more", false}}}});
}

// Looped inside the two languages, so each state is drawn four times.
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// A padded page on the sunken background, as a sheet's section would hold the views.
QWidget *page(QWidget *parent, QWidget *content) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(24, 24, 24, 24);
  // The content was made with the rig's parent; from here the box owns it and deletes it.
  content->setParent(box);
  layout->addWidget(content);
  // The stretch takes the spare height, so the content stays at the top instead of being spread
  // over the window.
  layout->addStretch(1);
  return box;
}

// Sends real key events, so the field reports edits as it would for a user; setText would not emit
// textEdited. An empty text sends no key and only moves the focus.
void typeText(QLineEdit *field, const QString &text) {
  field->setFocus();
  QTest::keyClicks(field, text);
}

TEST(ReceivingEntryGallery, RendersThePackAndChargeFields) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      ReceivingRig rig;
      struct Pack {
        const char *name, *units, *packs, *cost;
      };
      // The first row fills the units text alone, the second adds a pack count beside a text with
      // no digits, and the third fills all three fields, with a capital X and a trailing 's in the
      // units text and a long cost.
      for (const Pack &p : {Pack{"read", "10x10", "", ""}, Pack{"unreadable", "ten strips", "3", ""},
                            Pack{"computed", "8X15's", "125", "123456.75"}}) {
        rig.show([](QWidget *parent) {
          // The callback drops the computation, since only what the fields draw matters here.
          return page(parent, new GrnPackEntryFields(std::nullopt, QStringLiteral("tablet"), [](const GrnPackComputation &) {}, parent));
        }, {560, 420}, bn, brightness);
        typeText(rig.find<QLineEdit>(QStringLiteral("grn-pack-units-per-pack")), QString::fromUtf8(p.units));
        typeText(rig.find<QLineEdit>(QStringLiteral("grn-pack-packs")), QString::fromUtf8(p.packs));
        // Comes last, so the focus is asked for the cost field in all three shots, even where no
        // cost is typed.
        typeText(rig.find<QLineEdit>(QStringLiteral("grn-pack-cost")), QString::fromUtf8(p.cost));
        // A failed ASSERT leaves the whole test, so the pictures after it are not written.
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-pack-fields-") + QLatin1String(p.name), bn, brightness));
      }
      rig.show([](QWidget *parent) {
        // 25 against 10 does not divide evenly: two tens make 20 and 5 are left over.
        return page(parent, new GrnQtyPackWarning({25, 10, QStringLiteral("tablet"), true}, [] {}, parent));
      }, {460, 300}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("grn-qty-pack-warning"), bn, brightness));

      struct Charges {
        const char *name;
        GrnBillChargeInputs inputs;
        const char *vat, *discount;
      };
      GrnBillChargeInputs editable;
      // The last separator sets off the hundredths: this is 9,876,543,210 minor units, or
      // 98,765,432.10. The number is too large for a 32-bit int.
      editable.goodsTotalMinor = 98'765'432'10;
      GrnBillChargeInputs fromLines = editable;
      // 123,456,789 minor units, or 1,234,567.89; the discount below is 5,500,000 minor units, or
      // 55,000.00.
      fromLines.vatFromLinesMinor = 1'234'567'89;
      fromLines.discountFromLinesMinor = 55'000'00;
      // Copied from the editable inputs, so the two pictures differ in the enabled flag and in the
      // texts typed, not in the goods total.
      GrnBillChargeInputs disabled = editable;
      disabled.enabled = false;
      GrnBillChargeInputs tooLarge;
      // Here the separator marks thousands: 61,725 minor units are 617.25. The row's discount text
      // of 900 is above that, and the flag below is set by hand to go with it.
      tooLarge.goodsTotalMinor = 61'725;
      tooLarge.discountExceedsTotal = true;
      const Charges charges[] = {
          {"editable", editable, "4938.27", ""},
          {"from-lines", fromLines, "", ""},
          {"disabled", disabled, "120", "50"},
          {"discount-too-large", tooLarge, "", "900"},
      };
      for (const Charges &c : charges) {
        // Filled by the builder while show runs, so the test can reach the two inputs afterwards.
        // The widget belongs to the page, not to this pointer.
        GrnBillChargeFields *fields = nullptr;
        rig.show([&](QWidget *parent) {
          fields = new GrnBillChargeFields(c.inputs, parent);
          return page(parent, fields);
        }, {640, 460}, bn, brightness);
        // setText also works on a disabled field, which takes no keys, so the disabled state can
        // be drawn with its 120 and 50.
        fields->vatInput()->setText(QString::fromUtf8(c.vat));
        fields->discountInput()->setText(QString::fromUtf8(c.discount));
        ASSERT_TRUE(rig.shoot(QStringLiteral("grn-bill-charges-") + QLatin1String(c.name), bn, brightness));
      }
    }
  }
}

// Holds the rig, language and brightness for one picker scene. Every scene makes its own, so
// routes, lists and open sheets do not carry over from the scene before.
class PickerShots {
 public:
  PickerShots(bool bn, Brightness brightness) : bn_(bn), brightness_(brightness) {
    // The sheet opens over a window, so an empty widget is shown first to give it one.
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900}, bn, brightness);
  }
  // Also runs when a failed ASSERT leaves the scene before finish. The sheet is then closed while
  // the window still exists, since the rig is destroyed after this body.
  ~PickerShots() { close(); }
  // Closes the sheet and waits for its answer, so no picker outlives its window.
  template <class T>
  void finish(QCoro::Task<T> &&picked) {
    // Has to come before the wait: the task ends when the sheet is answered or closed, and nobody
    // answers it here.
    close();
    test::awaitTask(std::move(picked));
  }
  void close() {
    for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
      // An overlay already closed may still be a child of the window, and after finish the
      // destructor comes here a second time; the check keeps a panel from being closed twice.
      if (!o->isClosed()) o->closePanel();
    }
    rig.settle(30);
  }
  // False when the key has not appeared in time, so callers wrap it in ASSERT_TRUE and take no
  // picture of the wrong state.
  bool waitFor(const QString &key) {
    return rig.settleUntil([&] { return rig.visible(key) != nullptr; });
  }
  bool shoot(const QString &name) { return rig.shoot(name, bn_, brightness_, 250); }

  // Public, because the scenes set routes and click through it directly.
  ReceivingRig rig;

 private:
  bool bn_;
  Brightness brightness_;
};

// Mixes a very long Bengali name, a Latin name with a dash, local and international phone forms,
// and one row with no phone key at all, so rows with and without a second line stand together.
Json suppliers() {
  return Json::array({Json{{"id", "sup_1"}, {"name", "মেসার্স ঢাকা ফার্মাসিউটিক্যালস ডিস্ট্রিবিউশন অ্যান্ড ট্রেডিং লিমিটেড"},
                           {"phone", "01711000001"}},
                      Json{{"id", "sup_2"}, {"name", "Square Pharmaceuticals Ltd. — Dhanmondi depot"}, {"phone", "+8801811000002"}},
                      Json{{"id", "sup_3"}, {"name", "Beximco Pharma Distribution"}},
                      Json{{"id", "sup_4"}, {"name", "Incepta Depot Mirpur"}, {"phone", "01911000003"}}});
}

TEST(ReceivingEntryGallery, RendersTheSupplierAndOrderPickers) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), listAnswer(suppliers()));
        auto picked = showSupplierPickSheet(*s.rig.container, s.rig.window());
        ASSERT_TRUE(s.waitFor(QStringLiteral("supplier-pick-sup_1")));
        ASSERT_TRUE(s.shoot(QStringLiteral("supplier-pick-sheet-list")));
        s.rig.click(QStringLiteral("supplier-pick-add-new"));
        // Nothing was typed in the search field, so the form opens without a name and creating is
        // refused with the error that the next picture shows.
        s.rig.click(QStringLiteral("supplier-pick-new-create"));
        ASSERT_TRUE(s.shoot(QStringLiteral("supplier-pick-sheet-add-form-error")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
                           LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}}}}));
        auto picked = showSupplierPickSheet(*s.rig.container, s.rig.window());
        ASSERT_TRUE(s.waitFor(QStringLiteral("supplier-pick-error")));
        ASSERT_TRUE(s.shoot(QStringLiteral("supplier-pick-sheet-failure")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        // A successful answer with no rows leads to the empty text, which has a key of its own
        // apart from the failure's.
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), listAnswer(Json::array()));
        auto picked = showSupplierPickSheet(*s.rig.container, s.rig.window());
        ASSERT_TRUE(s.waitFor(QStringLiteral("supplier-pick-empty")));
        ASSERT_TRUE(s.shoot(QStringLiteral("supplier-pick-sheet-empty")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        // The draft po_3 is in the answer but is not offered, as the picker lists sent and partly
        // received orders. The picture shows two rows, the first with a total of 98,765,432.10.
        s.rig.server.route(
            QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"),
            listAnswer(Json::array(
                {Json{{"id", "po_1"}, {"po_no", "PO-DHK-2026-27-000123"}, {"supplier_name", "মেসার্স ঢাকা ফার্মাসিউটিক্যালস ডিস্ট্রিবিউশন লিমিটেড"},
                      {"status", "partially_received"}, {"total_minor", 9'876'543'210}},
                 Json{{"id", "po_2"}, {"po_no", "PO-DHK-2026-27-000124"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
                      {"status", "sent"}, {"total_minor", 1'234'550}},
                 Json{{"id", "po_3"}, {"po_no", "PO-DHK-2026-27-000125"}, {"supplier_name", "Beximco"}, {"status", "draft"},
                      {"total_minor", 100}}})));
        // This picker takes the window first and the container second, the other way round from
        // the supplier picker.
        auto picked = showPoPickSheet(s.rig.window(), *s.rig.container);
        ASSERT_TRUE(s.waitFor(QStringLiteral("po-pick-po_1")));
        ASSERT_TRUE(s.shoot(QStringLiteral("po-pick-sheet-list")));
        // The search filters the rows already loaded and sends nothing, so there is no answer to
        // wait for before the picture.
        s.rig.type(QStringLiteral("po-pick-search"), QStringLiteral("nothing like it"));
        ASSERT_TRUE(s.shoot(QStringLiteral("po-pick-sheet-empty")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"),
                           LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", Json{{"code", "internal"}}}}));
        auto picked = showPoPickSheet(s.rig.window(), *s.rig.container);
        ASSERT_TRUE(s.waitFor(QStringLiteral("po-pick-error")));
        ASSERT_TRUE(s.shoot(QStringLiteral("po-pick-sheet-failure")));
        s.finish(std::move(picked));
      }
      // Each picker while its list is held unanswered.
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), LoopbackHttpResponse::stalled());
        auto picked = showSupplierPickSheet(*s.rig.container, s.rig.window());
        ASSERT_TRUE(s.waitFor(QStringLiteral("supplier-pick-loading")));
        ASSERT_TRUE(s.shoot(QStringLiteral("supplier-pick-sheet-loading")));
        // The list never came, so this also needs the sheet to end its task on closing while the
        // request is still open.
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), LoopbackHttpResponse::stalled());
        auto picked = showPoPickSheet(s.rig.window(), *s.rig.container);
        ASSERT_TRUE(s.waitFor(QStringLiteral("po-pick-loading")));
        ASSERT_TRUE(s.shoot(QStringLiteral("po-pick-sheet-loading")));
        s.finish(std::move(picked));
      }
    }
  }
}

TEST(ReceivingEntryGallery, RendersTheProductPicker) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        PickerShots s(bn, brightness);
        // An empty start text sends no search, so no route is set. The hint appears under the same
        // key that is used for no matches.
        auto picked = showProductPickSheet(s.rig.window(), *s.rig.container, QString());
        ASSERT_TRUE(s.waitFor(QStringLiteral("product-pick-empty")));
        ASSERT_TRUE(s.shoot(QStringLiteral("product-pick-sheet-hint")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
        // The start text makes the sheet search by itself, so nothing has to be typed to reach the
        // loading state.
        auto picked = showProductPickSheet(s.rig.window(), *s.rig.container, QStringLiteral("napa"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("product-pick-loading")));
        ASSERT_TRUE(s.shoot(QStringLiteral("product-pick-sheet-loading")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        // The three hits go from full to sparse: p1 has every field drawn and a price of
        // 12,500.00, p2 has no SKU, and p3 has neither price nor generic name.
        s.rig.server.route(
            QStringLiteral("GET"), QStringLiteral("/api/products"),
            listAnswer(Json::array(
                {Json{{"id", "p1"}, {"name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend) — বড় প্যাক"}, {"generic_name", "Paracetamol"},
                      {"sku", "NAPA-EXT-665"}, {"mrp_minor", 1'250'000}, {"pack_size", 100}, {"dosage_form", "tablet"},
                      {"variant_label", "১০০ পিস"}},
                 Json{{"id", "p2"}, {"name", "Napa Syrup 60 ml"}, {"generic_name", "Paracetamol"}, {"mrp_minor", 4500},
                      {"pack_size", 1}, {"dosage_form", "syrup"}, {"base_uom", "bottle"}},
                 Json{{"id", "p3"}, {"name", "Napadol"}, {"sku", "NPD-10"}}})));
        auto picked = showProductPickSheet(s.rig.window(), *s.rig.container, QStringLiteral("napa"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("product-pick-hit-p1")));
        ASSERT_TRUE(s.shoot(QStringLiteral("product-pick-sheet-hits")));
        s.finish(std::move(picked));
      }
      {
        PickerShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                           LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", Json{{"code", "forbidden"}, {"message", "No"}}}}));
        auto picked = showProductPickSheet(s.rig.window(), *s.rig.container, QStringLiteral("napa"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("product-pick-error")));
        ASSERT_TRUE(s.shoot(QStringLiteral("product-pick-sheet-failure")));
        s.finish(std::move(picked));
      }
    }
  }
}

}  // namespace tavro::receiving_entry_gallery_test
