// Renders the unknown-barcode sheets and the unit-conflict notice in English and Bengali, light and dark,
// to PNG files under <build>/gallery: the quick-add priced, without a catalogue price, busy and with each
// refusal; the learn sheet empty, with a chosen result, asking to confirm and after a failed save; the
// notice for a unit in stock, one at the service centre and a motor dealer's chassis number.
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/widgets/unit_conflict_notice.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::catalog_entry_sheets_gallery_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// The tests pair these with both languages, so a state is drawn four times: English light, English
// dark, Bengali light and Bengali dark.
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Holds one window for one picture or one short run of them, and makes sure that no sheet is left
// open when it goes.
class SheetShots {
 public:
  // The page itself is an empty widget, because the sheets open as overlays on the window. The
  // language and brightness go to the rig and are also kept for shoot, so the picture is filed
  // under the look it was drawn with.
  SheetShots(bool bn, Brightness brightness, QSize size = {1000, 760}) : bn_(bn), brightness_(brightness) {
    rig.show([](QWidget *parent) { return new QWidget(parent); }, size, bn, brightness);
  }
  // This matters when an ASSERT returns from the test before finish is reached. The body runs
  // before the rig member is destroyed, so the window still exists while the overlays are closed.
  // After a normal finish it finds nothing left to close.
  ~SheetShots() { close(); }
  // Closes first and awaits second: nobody presses a button in these pictures to end the sheet, so
  // awaiting an open one would wait for an answer that does not come. The answer itself is
  // dropped.
  template <class T>
  void finish(QCoro::Task<T> &&sheet) {
    close();
    test::awaitTask(std::move(sheet));
  }
  void close() {
    // Looks at direct children of the window, where the overlays live. A closed overlay can still
    // be in that list, hence the check before closePanel.
    for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!o->isClosed()) o->closePanel();
    }
    rig.settle(30);
  }
  // Gives false when the key does not become visible, so callers wrap it in ASSERT_TRUE and take
  // no picture of a half-built sheet.
  bool waitFor(const QString &key) { return rig.settleUntil([&] { return rig.visible(key) != nullptr; }); }
  bool shoot(const QString &name) { return rig.shoot(name, bn_, brightness_, 250); }

  // Public because the tests route server answers, type, click and change the database through it.
  ReceivingRig rig;

 private:
  bool bn_;
  Brightness brightness_;
};

// The names and the brand are long in both languages, so the pictures show how the sheet lays out
// text that may not fit on one line. The price is in minor units, and 0 stands for an item without
// a catalogue price.
GroceryCatalogProduct noodles(qint64 mrp) {
  GroceryCatalogProduct item;
  item.id = QStringLiteral("gc_1");
  item.name = QStringLiteral("Cocola Egg Noodles Family Pack 496 g (Masala, Chicken and Vegetable Mix)");
  item.nameBn = QStringLiteral("কোকোলা এগ নুডলস ফ্যামিলি প্যাক ৪৯৬ গ্রাম (মশলা, চিকেন ও সবজি মিশ্রণ)");
  item.brandName = QStringLiteral("Cocola Food Products Limited");
  item.packQty = 8;
  item.mrpMinor = mrp;
  return item;
}

// Builds an error answer in which details sits beside error, not inside it. The default Json() is
// null, and then the details key is left out altogether.
LoopbackHttpResponse refused(int status, const char *code, Json details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", "refused"}}}};
  if (!details.is_null()) body["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, body);
}

TEST(CatalogEntrySheetsGallery, RendersTheQuickAddSheet) {
  // The name ends the picture's file name, as in catalog-quick-add-error-duplicate.
  struct Refusal {
    const char *name;
    LoopbackHttpResponse answer;
  };
  // Two answers carry an error code, one is a 401 with an empty text as its body, and the last
  // breaks the connection so that no HTTP status arrives at all.
  const Refusal refusals[] = {
      {"duplicate", refused(409, "duplicate_product", Json{{"existing_product_name", "কোকোলা এগ নুডলস ফ্যামিলি প্যাক"}})},
      {"barcode-conflict", refused(409, "barcode_conflict")},
      {"not-allowed", LoopbackHttpResponse::json(401, "")},
      {"failed", LoopbackHttpResponse::connectionReset()},
  };
  // Three fixed states and four refusals make seven pictures for a combination, 28 in all.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // The braces end this window's life before the next state builds its own, so no overlay or
        // server route carries over.
        SheetShots s(bn, brightness);
        // 1'234'550 minor units is 12,345.50, a price long enough to need digit grouping.
        auto sheet = showCatalogQuickAddSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941000012346"), noodles(1'234'550));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-price")));
        ASSERT_TRUE(s.shoot(QStringLiteral("catalog-quick-add-priced")));
        s.finish(std::move(sheet));
      }
      {
        // A narrow, tall window in place of the default 1000 by 760, so the same sheet is also
        // seen at about phone width.
        SheetShots s(bn, brightness, {480, 820});
        auto sheet = showCatalogQuickAddSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941000012346"), noodles(0));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-price")));
        ASSERT_TRUE(s.shoot(QStringLiteral("catalog-quick-add-no-price")));
        s.finish(std::move(sheet));
      }
      {
        SheetShots s(bn, brightness);
        // Routed before the click, since confirming sends the request. The stalled answer keeps
        // the sheet busy while the spinner is waited for and pictured; finish then closes it with
        // the request still out.
        s.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), LoopbackHttpResponse::stalled());
        auto sheet = showCatalogQuickAddSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941000012346"), noodles(16000));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-confirm")));
        s.rig.click(QStringLiteral("catalog-quick-add-confirm"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-confirm-spinner")));
        ASSERT_TRUE(s.shoot(QStringLiteral("catalog-quick-add-busy")));
        s.finish(std::move(sheet));
      }
      for (const Refusal &r : refusals) {
        // A new window and server for each refusal, so the error shown belongs to this answer and
        // not to the one before.
        SheetShots s(bn, brightness);
        s.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), r.answer);
        auto sheet = showCatalogQuickAddSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941000012346"), noodles(16000));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-confirm")));
        s.rig.click(QStringLiteral("catalog-quick-add-confirm"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("catalog-quick-add-error")));
        ASSERT_TRUE(s.shoot(QStringLiteral("catalog-quick-add-error-") + QLatin1String(r.name)));
        s.finish(std::move(sheet));
      }
    }
  }
}

// Fills the list with nine products that all match "napa". They differ in what they carry: some
// have a generic name and a Bengali name, p-napa-one lacks the generic name, and the numbered ones
// lack the Bengali name.
void seedProducts(ReceivingRig &rig) {
  rig.addProduct(QStringLiteral("p-napa"), QStringLiteral("Napa Extend 665 mg Tablet"),
                 {{"generic_name", "Paracetamol (extended release) 665 mg"}, {"name_bn", "নাপা এক্সটেন্ড ৬৬৫ মি.গ্রা. ট্যাবলেট"}});
  rig.addProduct(QStringLiteral("p-napa-syrup"), QStringLiteral("Napa Suspension 120 ml"),
                 {{"generic_name", "Paracetamol 120 mg/5 ml"}, {"name_bn", "নাপা সাসপেনশন ১২০ মি.লি."}});
  rig.addProduct(QStringLiteral("p-napa-one"), QStringLiteral("Napa One"), {{"name_bn", "নাপা ওয়ান"}});
  for (int n = 1; n <= 6; ++n) {
    rig.addProduct(QStringLiteral("p-napa-%1").arg(n), QStringLiteral("Napa Rapid %1 Pack of Twenty Four Tablets").arg(n),
                   {{"generic_name", "Paracetamol 500 mg + Caffeine 65 mg"}});
  }
}

// Four pictures for a combination, 16 in all. The empty sheet has its own window; the other three
// follow one sheet from choice to confirmation to failed save.
TEST(CatalogEntrySheetsGallery, RendersTheLearnBarcodeSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      {
        SheetShots s(bn, brightness);
        auto sheet = showLearnBarcodeSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941100500016"));
        ASSERT_TRUE(s.waitFor(QStringLiteral("learn-barcode-search")));
        ASSERT_TRUE(s.shoot(QStringLiteral("learn-barcode-empty")));
        s.finish(std::move(sheet));
      }
      SheetShots s(bn, brightness);
      // Seeded before the search is typed, so that the rows are there to be found.
      seedProducts(s.rig);
      auto sheet = showLearnBarcodeSheet(s.rig.window(), *s.rig.container, QStringLiteral("8941100500016"));
      ASSERT_TRUE(s.waitFor(QStringLiteral("learn-barcode-search")));
      s.rig.type(QStringLiteral("learn-barcode-search"), QStringLiteral("napa"));
      // The rows follow the typing after a delay, so the click has to wait for its row.
      ASSERT_TRUE(s.waitFor(QStringLiteral("learn-barcode-result-p-napa")));
      s.rig.click(QStringLiteral("learn-barcode-result-p-napa"));
      ASSERT_TRUE(s.shoot(QStringLiteral("learn-barcode-results")));
      // Save does not write yet: it opens the confirmation, whose own button is waited for next.
      s.rig.click(QStringLiteral("learn-barcode-save"));
      ASSERT_TRUE(s.waitFor(QStringLiteral("learn-barcode-confirm-save")));
      ASSERT_TRUE(s.shoot(QStringLiteral("learn-barcode-confirm")));
      // The product goes away before the save: the sheet says so and keeps the choice.
      s.rig.db().execute(QStringLiteral("DELETE FROM products WHERE id = 'p-napa'"));
      // The row had to exist until now, because the search and the choice need it. With it gone
      // the confirmed save has nothing to update and ends in the error.
      s.rig.click(QStringLiteral("learn-barcode-confirm-save"));
      ASSERT_TRUE(s.waitFor(QStringLiteral("learn-barcode-error")));
      ASSERT_TRUE(s.shoot(QStringLiteral("learn-barcode-error")));
      s.finish(std::move(sheet));
    }
  }
}

// Uses the rig directly and not SheetShots, since the notice is an ordinary widget on the page and
// there is no overlay to close. Three notices in four looks give 12 pictures.
TEST(CatalogEntrySheetsGallery, RendersTheUnitConflictNotice) {
  // The serial field serves both a gadget's serial number and a vehicle's chassis number, so the
  // vertical is what tells the last two shots apart.
  struct Shot {
    const char *name;
    BusinessVertical vertical;
    UnitIdentityField field;
    const char *value;
    const char *status;
  };
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      for (const Shot &shot : {Shot{"in-stock", BusinessVertical::gadget, UnitIdentityField::imei, "356789012345678", "in_stock"},
                               Shot{"rma-out", BusinessVertical::gadget, UnitIdentityField::serial, "R58N12ABCDE", "rma_out"},
                               Shot{"motors", BusinessVertical::motors, UnitIdentityField::serial, "MBLHA10EZ9HK12345", "in_stock"}}) {
        RigOptions options;
        // Set before the rig is built, because the rig takes its options in the constructor.
        options.vertical = shot.vertical;
        ReceivingRig rig(options);
        // The trailing underscore is needed: register is a reserved word in C++.
        Route register_;
        register_.pattern = register_.name = QStringLiteral("/home/inventory/used-stock");
        Router router(*rig.container, {register_}, RouteRedirect{});
        UnitIdentityConflict conflict;
        conflict.field = shot.field;
        conflict.value = QString::fromLatin1(shot.value);
        conflict.unitId = QStringLiteral("unit_1");
        // The product's name is the shop's own text, the same in either language.
        conflict.productName = QStringLiteral("স্যামসাং গ্যালাক্সি A55 5G (৮ জিবি / ২৫৬ জিবি, অসাম নেভি)");
        conflict.status = QString::fromLatin1(shot.status);
        // A fixed instant in UTC and not the current time, so the notice gets the same data on
        // each run.
        conflict.receivedAt = QDateTime(QDate(2026, 9, 3), QTime(5, 0), Qt::UTC);
        rig.show(
            [&](QWidget *parent) {
              auto *box = new QWidget(parent);
              auto *layout = new QVBoxLayout(box);
              layout->setContentsMargins(24, 24, 24, 24);
              layout->addWidget(new UnitConflictNotice(*rig.container, router, conflict, bn, box));
              // The stretch takes up the spare height, so the notice keeps its own height at the
              // top and is not pulled out to fill the 220 pixels.
              layout->addStretch(1);
              return box;
            },
            {520, 220}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("unit-conflict-notice-") + QLatin1String(shot.name), bn, brightness));
      }
    }
  }
}

}  // namespace tavro::catalog_entry_sheets_gallery_test
