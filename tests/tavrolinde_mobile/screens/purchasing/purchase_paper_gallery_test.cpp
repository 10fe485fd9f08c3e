// Renders the purchase order form with a refused shipping text, its line sheet (pharmacy, and a gadget
// shop's colour split), the order page per status with its banner and history, the reorder suggestions
// (groups, empty, errors), the supplier invoice form's receipt card states, the invoice page (and while it
// loads) and the payment form checking, failed, settled and refusing an overpayment, in English and Bengali,
// light and dark, to PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen_p.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::purchase_paper_gallery_test {

using namespace purchase_paper_test;
using namespace std::chrono_literals;

// Draws the purchasing screens in chosen states and saves a picture of each, once for every
// pairing of language and brightness. Each scene builds its own PaperRig, routes the server
// answers, shows the screen, brings it into the wanted state and then calls shoot(). Answers must
// be routed before the screen is shown, as screens may ask for them at once. A loading state is
// kept still by an answer the server holds back. The tests fail when an awaited widget does not
// appear or a picture cannot be saved; they do not compare the pictures with earlier ones.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// An answer that is held back, so a screen waiting for it stays in its loading or saving state for
// as long as the picture needs.
LoopbackHttpResponse stalled() {
  LoopbackHttpResponse answer;
  answer.stall = true;
  return answer;
}

TEST(PurchasePaperGallery, RendersThePurchaseOrderFormAndItsLineSheet) {
  // Two languages and two brightnesses give four pictures of each scene. shoot() receives both
  // values, so one scene name serves all four.
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        // The braces end this rig before the next scene builds its own, so no route, branch or
        // window is carried over.
        PaperRig rig;
        rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("গুলশান শাখা (Gulshan)"));
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.router->push(QStringLiteral("/home/purchasing/orders/new"));
        auto *screen = rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); },
                                {760, 1100}, bn, brightness);
        screen->setSupplier(QStringLiteral("sup_1"), QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"));
        PurchaseOrderLineInput line;
        line.productId = QStringLiteral("p1");
        line.productName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend)");
        line.variantLabel = QStringLiteral("Strip of 10");
        // Long figures test the layout: 1,000,000 pieces at Tk 1,250,000.00 come to Tk
        // 1,250,000,000,000.00. In the cost the last digit group is the paisa.
        line.qtyOrdered = 1'000'000;
        line.unitCostMinor = 1'250'000'00;
        screen->addLine(line);
        // The same object is altered and added again, so the second line keeps the product id p1.
        // The variant label has to be reset, or "Strip of 10" would show under this product too.
        line.productName = QStringLiteral("Seclo 20 mg");
        line.variantLabel.reset();
        line.qtyOrdered = 3;
        line.unitCostMinor = 1250;
        screen->addLine(line);
        // Three decimals, which the form refuses, so the error under the field and the disabled
        // buttons are in the picture.
        rig.visible<QLineEdit>(QStringLiteral("po-new-shipping-cost"))->setText(QStringLiteral("150.555"));
        rig.settle(60);
        ASSERT_TRUE(rig.shoot(QStringLiteral("po-new-shipping-error"), bn, brightness));
      }
      {
        // An edit on its way to the server: the ring in place of the button's label.
        PaperRig rig;
        // Were this answered, the save would finish and the ring might be gone before the picture
        // is taken.
        rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_9"), stalled());
        const PurchaseOrderDetailDto order = PurchaseOrderDetailDto::fromJson(
            Json{{"id", "po_9"}, {"po_no", "PO-000987"}, {"supplier_id", "sup_1"}, {"supplier_name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"},
                 {"branch_id", "brn_gulshan"}, {"status", "draft"}, {"notes", "আসার আগে ফোন করবেন"},
                 {"lines", Json::array({Json{{"product_id", "p1"}, {"product_name", "Seclo 20 mg"}, {"qty_ordered", 3}, {"unit_cost_minor", 1250}}})}});
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), order, parent); }, {760, 900}, bn,
                 brightness);
        rig.click(QStringLiteral("po-new-save"));
        // First the request must have left and then the ring must be showing. Only after both is
        // the form surely in its saving state.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_9")) == 1; }));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-new-save-spinner")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("po-edit-saving"), bn, brightness));
      }
      // The gadget shop gets the colour split and the pharmacy the pack entry, so the sheet is
      // drawn once for each kind of shop.
      for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
        PaperRig rig(PaperRigOptions::shop(vertical));
        // The callback drops the line, since nothing is added in this scene.
        auto *sheet = rig.show([&](QWidget *parent) { return new PoLineSheet(*rig.container, [](PurchaseOrderLineInput) {}, parent); },
                               {560, vertical == BusinessVertical::gadget ? 1000 : 640}, bn, brightness);
        OrderProductHit hit;
        hit.id = QStringLiteral("p1");
        if (vertical == BusinessVertical::gadget) {
          hit.name = QStringLiteral("Samsung Galaxy A15 (৮/২৫৬)");
          sheet->applyProduct(hit);
          // 10 are ordered but the colours below add up to 9, so the picture includes the warning
          // about the split.
          rig.visible<QLineEdit>(QStringLiteral("po-line-qty"))->setText(QStringLiteral("10"));
          rig.visible<QLineEdit>(QStringLiteral("po-line-unit-cost"))->setText(QStringLiteral("18500"));
          const char *colours[][2] = {{"Black", "6"}, {"White", "3"}};
          for (int i = 0; i < 2; ++i) {
            // The click creates row i, so it has to come before its fields are looked up by that
            // number.
            rig.click(QStringLiteral("po-line-variant-add"));
            rig.visible<QLineEdit>(QStringLiteral("po-line-variant-value-%1").arg(i))->setText(QString::fromLatin1(colours[i][0]));
            rig.visible<QLineEdit>(QStringLiteral("po-line-variant-qty-%1").arg(i))->setText(QString::fromLatin1(colours[i][1]));
          }
          // Only the first row gets storage and memory, so a filled row and a bare one can be
          // compared in one picture.
          rig.visible<QLineEdit>(QStringLiteral("po-line-variant-storage-0"))->setText(QStringLiteral("256GB"));
          rig.visible<QLineEdit>(QStringLiteral("po-line-variant-ram-0"))->setText(QStringLiteral("8GB"));
        } else {
          hit.name = QStringLiteral("নাপা ৫০০ মিগ্রা ট্যাবলেট");
          // 12000 paisa is Tk 120.00. The pack size of 10 makes the sheet open in packs, so the
          // pack fields are drawn as well.
          hit.mrpMinor = 12000;
          hit.packSize = 10;
          hit.dosageForm = QStringLiteral("Tablet");
          sheet->applyProduct(hit);
          rig.visible<QLineEdit>(QStringLiteral("po-line-unit-cost"))->setText(QStringLiteral("9.50"));
        }
        // Lets layout and repainting finish before the picture is taken.
        rig.settle(60);
        ASSERT_TRUE(rig.shoot(vertical == BusinessVertical::gadget ? QStringLiteral("po-line-sheet-gadget-split") : QStringLiteral("po-line-sheet-pharmacy"),
                              bn, brightness));
      }
    }
  }
}

// A complete order with very large sums, to which a case adds the fields its status needs. The VAT
// is 17.4% of the subtotal: Tk 217,500,000 on 1,250,000,000, giving a total of 1,467,500,000.
Json galleryOrder(const char *status, Json extra) {
  Json order{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_1"}, {"supplier_name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"},
             {"branch_id", "brn_gulshan"}, {"status", status}, {"subtotal_minor", 1'250'000'000'00}, {"vat_minor", 217'500'000'00},
             {"total_minor", 1'467'500'000'00}, {"expected_date", 1'797'000'000}, {"notes", "Deliver before 10 am — the back gate"},
             {"lines", Json::array({Json{{"product_name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট"}, {"variant_label", "Strip of 10"}, {"product_sku", "NAPA-EXT"},
                                         {"qty_ordered", 1'000'000}, {"qty_received", 250'000}, {"unit_cost_minor", 1'250'000},
                                         {"line_total_minor", 1'250'000'000'00}}})}};
  // A key in extra replaces the one of the same name or is added at the end. An empty object
  // changes nothing, which is how the "sent" case uses it.
  for (auto it = extra.begin(); it != extra.end(); ++it) order[it.key()] = it.value();
  return order;
}

TEST(PurchasePaperGallery, RendersTheOrderPagePerStatus) {
  // Each case pairs a status with the people and times that belong to it. The rejected order
  // carries both its submission and its rejection, with a reason long enough to wrap. Five cases
  // in four looks make twenty pictures.
  const std::pair<const char *, Json> cases[] = {
      {"draft", Json{{"approval_required", true}}},
      {"pending_approval", Json{{"submitted_by_user_id", "usr_9"}, {"submitted_at", 1'796'900'000}}},
      {"rejected", Json{{"submitted_by_user_id", "usr_9"}, {"submitted_at", 1'796'900'000}, {"rejected_by_user_id", "usr_1"},
                        {"rejected_at", 1'796'990'000}, {"rejection_reason", "দাম বেড়েছে — আগের দরে চাইতে হবে (price went up)"}}},
      {"sent", Json::object()},
      {"partially_received", Json{{"approved_by_user_id", "usr_1"}, {"approved_at", 1'796'990'000}}},
  };
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const auto &[status, extra] : cases) {
        PaperRig rig;
        // The orders name people only by id. This list holds the names for usr_9 and usr_1, the
        // two ids used in the cases.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                         dataAnswer(Json{{"items", Json::array({Json{{"id", "usr_9"}, {"email", "farzana@shop.test"}, {"name", "ফারজানা আক্তার"}},
                                                                Json{{"id", "usr_1"}, {"email", "rahim@shop.test"}, {"name", "Rahim Uddin"}}})}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(galleryOrder(status, extra)));
        rig.router->go(QStringLiteral("/home/purchasing"));
        rig.router->push(QStringLiteral("/home/purchasing/orders/po_1"));
        rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); }, {760, 1000},
                 bn, brightness);
        // The body shows once the order has arrived. The further wait leaves time for other
        // answers, such as the user list, to reach the page.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("po-detail-body")) != nullptr; });
        rig.settle(200);
        // The status is part of the name, so the cases do not overwrite each other's pictures.
        ASSERT_TRUE(rig.shoot(QStringLiteral("po-detail-") + QString::fromLatin1(status), bn, brightness));
      }
    }
  }
}

// One suggestion as the server sends it. The stock, reorder level and pack size are the same for
// every line, so pictures differ only by the arguments.
Json galleryLine(const char *id, const char *name, qint64 suggested, std::optional<double> days, qint64 transit = 0) {
  // The std::string is needed because two character pointers cannot be joined with +.
  Json line{{"product_id", id}, {"name", name}, {"name_bn", std::string("বাংলা ") + name}, {"sku", std::string("SKU-") + id}, {"on_hand", 4},
            {"in_transit_qty", transit}, {"reorder_level", 40}, {"pack_size", 10}, {"suggested_qty", suggested}};
  // Without a figure the key is left out altogether, so the screen has to draw a line whose days
  // of stock are unknown.
  if (days) line["days_of_stock"] = *days;
  return line;
}

TEST(PurchasePaperGallery, RendersTheOrderPageLoading) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      PaperRig rig;
      // The order never arrives, so the page cannot move on from its loading state before the
      // picture.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), LoopbackHttpResponse::stalled());
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/orders/po_1"));
      rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); }, {760, 1000},
               bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-detail-loading")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("po-detail-loading"), bn, brightness));
    }
  }
}

TEST(PurchasePaperGallery, RendersTheReorderSuggestions) {
  // The lines cover the unusual cases: p1 has 40 in transit, and p3 has a suggested quantity of 0
  // and no days of stock. The second group has no supplier at all.
  const Json groups = Json{{"params", Json::object()},
                           {"groups", Json::array({Json{{"supplier_id", "sup_1"}, {"supplier_name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"},
                                                        {"lines", Json::array({galleryLine("p1", "Napa Extend 665 mg", 120, 2.5, 40),
                                                                               galleryLine("p2", "Seclo 20 mg", 60, 9), galleryLine("p3", "Monas 10", 0, std::nullopt)})}},
                                                   Json{{"lines", Json::array({galleryLine("p4", "Fexo 120", 30, 14)})}}})}};
  // One answer for each face of the screen: filled, empty, three different refusals and loading.
  // The refusals are separate because 401, 403 and 500 are each drawn in a picture of their own.
  const std::pair<const char *, LoopbackHttpResponse> cases[] = {
      {"reorder-groups", dataAnswer(groups)},
      {"reorder-empty", dataAnswer(Json{{"groups", Json::array()}, {"params", Json::object()}})},
      {"reorder-forbidden", refusedAnswer(403, "forbidden", "You need reports.view")},
      {"reorder-session-expired", refusedAnswer(401, "unauthenticated", "Session expired")},
      {"reorder-failed", refusedAnswer(500, "internal", "Boom")},
      {"reorder-loading", LoopbackHttpResponse::stalled()},
  };
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const auto &[name, answer] : cases) {
        PaperRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                         dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "গুলশান শাখা"}}})}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), answer);
        rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {760, 1000}, bn, brightness);
        // name is a character pointer, so it is wrapped before comparing; a plain == would compare
        // addresses, not text.
        const bool held = QLatin1String(name) == QLatin1String("reorder-loading");
        // One condition serves both kinds of case. The held case waits until the loading state
        // appears, and the others wait until it is gone.
        ASSERT_TRUE(rig.settleUntil([&] { return (rig.visible(QStringLiteral("reorder-loading")) != nullptr) == held; }));
        // An answered screen gets time to finish drawing its content. The loading one is already
        // in its final state.
        if (!held) rig.settle(150);
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(name), bn, brightness));
      }
    }
  }
}

// The line sheet as the order form's "Add line" opens it (a product picked), over the form at the size staff
// see it.
TEST(PurchasePaperGallery, RendersTheLineSheetOverTheOrderForm) {
  // Unlike the scene with the sheet alone, this one opens it through the form's own button, so the
  // picture shows how the two sit together.
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      PaperRig rig;
      rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("গুলশান শাখা (Gulshan)"));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/orders/new"));
      auto *screen = rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); },
                              {1280, 720}, bn, brightness);
      screen->setSupplier(QStringLiteral("sup_1"), QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"));
      rig.click(QStringLiteral("po-new-add-line"));
      // The sheet opens after the click has been handled, so it is waited for before it is looked
      // up and given a product.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-line-sheet")) != nullptr; }));
      OrderProductHit hit;
      hit.id = QStringLiteral("p1");
      hit.name = QStringLiteral("নাপা ৫০০ মিগ্রা ট্যাবলেট");
      hit.mrpMinor = 12000;
      hit.packSize = 10;
      hit.dosageForm = QStringLiteral("Tablet");
      rig.visible<PoLineSheet>(QStringLiteral("po-line-sheet"))->applyProduct(hit);
      // The cost is set for one piece, although the product comes in packs of 10.
      rig.visible<QLineEdit>(QStringLiteral("po-line-unit-cost"))->setText(QStringLiteral("9.50"));
      rig.settle(60);
      ASSERT_TRUE(rig.shoot(QStringLiteral("po-line-sheet-open"), bn, brightness));
    }
  }
}

// The exact quantity a suggestion's figure asks for, over the suggestions at the size staff see it.
TEST(PurchasePaperGallery, RendersTheExactQuantityOverTheSuggestions) {
  // A single line is enough here, since the field for the exact quantity is what the picture is
  // about.
  const Json groups = Json{{"params", Json::object()},
                           {"groups", Json::array({Json{{"supplier_id", "sup_1"}, {"supplier_name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"},
                                                        {"lines", Json::array({galleryLine("p1", "Napa Extend 665 mg", 120, 2.5, 40)})}}})}};
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      PaperRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                       dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "গুলশান শাখা"}}})}}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), dataAnswer(groups));
      rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {1280, 720}, bn, brightness);
      // The figure exists only after the suggestions have loaded. Its key ends in the product id,
      // so it belongs to line p1.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("reorder-qty-value-p1")) != nullptr; }));
      rig.click(QStringLiteral("reorder-qty-value-p1"));
      // Waiting for the field itself makes sure that the picture is not taken before the editor
      // has opened.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("reorder-exact-qty-field")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("reorder-exact-qty-open"), bn, brightness));
    }
  }
}

TEST(PurchasePaperGallery, RendersTheSupplierInvoiceFormAndPage) {
  // The three lines are empty objects, so all the card can take from them is how many there are.
  // The total is Tk 1,250,000,000.00, a wide figure for the layout.
  const Json receipt{{"id", "grn_5"}, {"grn_no", "GRN-000005"}, {"supplier_id", "sup_1"}, {"total_minor", 1'250'000'000'00}, {"received_at", 1'797'000'000},
                     {"lines", Json::array({Json::object(), Json::object(), Json::object()})}};
  // The same receipt request answered in three ways: found, refused with 404, and held back.
  const std::pair<const char *, LoopbackHttpResponse> cards[] = {
      {"invoice-new-card-ready", dataAnswer(receipt)}, {"invoice-new-card-failed", refusedAnswer(404, "not_found", "No such receipt")},
      {"invoice-new-card-loading", stalled()}};
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const auto &[name, answer] : cards) {
        PaperRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"), answer);
        SupplierInvoiceNewArguments arguments;
        arguments.supplierId = QStringLiteral("sup_1");
        arguments.supplierName = QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড");
        arguments.amountMinor = 1'250'000'000'00;
        // An id the server knows, so the form can ask for this receipt directly by its path.
        arguments.grnId = QStringLiteral("grn_5");
        auto *screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); },
                                {760, 900}, bn, brightness);
        rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->setText(QStringLiteral("INV-2026-0001"));
        // The failed case also shows a chosen date. The picker is replaced by one that ignores its
        // arguments and answers 1 December 2026, so no dialog opens over the form.
        if (QString::fromLatin1(name).endsWith(QLatin1String("failed"))) {
          screen->setDatePicker([](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return QDate(2026, 12, 1); });
          test::awaitTask(screen->pickDate(true));
        }
        // A fixed wait suits all three cards, as the loading one has no further change to wait
        // for.
        rig.settle(300);
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(name), bn, brightness));
      }
      {
        // A receipt number typed that names none of the supplier's receipts, and a receipt not sent yet.
        for (const char *name : {"invoice-new-receipt-unknown", "invoice-new-card-queued"}) {
          PaperRig rig;
          // The list holds GRN-000005 alone, so the typed GRN-000099 finds no match.
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                           dataAnswer(Json{{"items", Json::array({receipt})}, {"has_more", false}}));
          // Puts a receipt in the outbox that the server has not seen. It must be queued before
          // the form is shown, which then finds it by the temporary id grn_tmp_van.
          rig.container->read(outboxWriterProvider)
              ->enqueue(QStringLiteral("grn.create"),
                        Json{{"client_temp_id", "grn_tmp_van"}, {"supplier_id", "sup_1"}, {"created_at", "2026-12-14T05:30:00.000Z"}},
                        QStringLiteral("shop"));
          SupplierInvoiceNewArguments arguments;
          arguments.supplierId = QStringLiteral("sup_1");
          arguments.supplierName = QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড");
          arguments.amountMinor = 1'250'000'000'00;
          const bool unknown = QString::fromLatin1(name).endsWith(QLatin1String("unknown"));
          // The same argument takes a receipt number in one case and a temporary id in the other,
          // and the form has to tell them apart.
          arguments.grnId = unknown ? QStringLiteral("GRN-000099") : QStringLiteral("grn_tmp_van");
          auto *screen = rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); },
                                  {760, 900}, bn, brightness);
          rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->setText(QStringLiteral("INV-2026-0001"));
          rig.settle(100);
          // The unknown number is reported only when the form is submitted, so this case submits
          // and waits for the error. The queued one needs no submit to show its card.
          if (unknown) {
            screen->submit();
            ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-new-grn-error")) != nullptr; }));
          }
          rig.settle(150);
          ASSERT_TRUE(rig.shoot(QString::fromLatin1(name), bn, brightness));
        }
      }
      PaperRig rig;
      // An overdue invoice paid in part: Tk 400,000,000 of 1,250,000,000, which leaves 850,000,000
      // due. The one payment listed equals the paid sum, so page and history agree.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"),
                       dataAnswer(Json{{"id", "sinv_1"}, {"invoice_no", "SQ-2291/ডিসেম্বর"}, {"supplier_id", "sup_1"},
                                       {"supplier_name", "ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড"}, {"status", "partial"}, {"is_overdue", true},
                                       {"amount_minor", 1'250'000'000'00}, {"paid_minor", 400'000'000'00}, {"invoice_date", 1'796'000'000},
                                       {"due_date", 1'798'000'000}, {"grn_id", "grn_5"}, {"grn_no", "GRN-000005"},
                                       {"notes", "চালানের সাথে দুটি কার্টন কম এসেছে"},
                                       {"payments", Json::array({Json{{"payment_no", "PAY-000001"}, {"method", "bank_transfer"}, {"paid_at", 1'796'500'000},
                                                                      {"amount_minor", 400'000'000'00}}})}}));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/invoices/sinv_1"));
      rig.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sinv_1"), parent); },
               {760, 900}, bn, brightness);
      // The body replaces the loading state once the invoice has arrived, and the short wait after
      // it lets the page settle.
      rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-detail-body")) != nullptr; });
      rig.settle(150);
      ASSERT_TRUE(rig.shoot(QStringLiteral("invoice-detail"), bn, brightness));
      // A second rig with its own server, so the same invoice path can be held back here while the
      // rig above has answered it.
      PaperRig held;
      held.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), stalled());
      held.router->go(QStringLiteral("/home/purchasing"));
      held.router->push(QStringLiteral("/home/purchasing/invoices/sinv_1"));
      held.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*held.container, held.router.get(), QStringLiteral("sinv_1"), parent); },
                {760, 900}, bn, brightness);
      // The loading state must really be showing, or the picture would carry the wrong name.
      ASSERT_TRUE(held.settleUntil([&] { return held.visible(QStringLiteral("invoice-detail-loading")) != nullptr; }));
      ASSERT_TRUE(held.shoot(QStringLiteral("invoice-detail-loading"), bn, brightness));
    }
  }
}

TEST(PurchasePaperGallery, RendersThePaymentFormStates) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      // The end of each name selects the server's answer, the prefilled values and the wait, so a
      // new state needs a name whose ending is handled below.
      for (const char *name : {"payment-new-checking", "payment-new-failed", "payment-new-settled", "payment-new-overpayment"}) {
        const QString state = QString::fromLatin1(name);
        PaperRig rig;
        // The last answer says 12000 paid on 10000, so nothing is left to pay and the form shows
        // the invoice as settled.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"),
                         state.endsWith(QLatin1String("checking")) ? stalled()
                         : state.endsWith(QLatin1String("failed")) ? refusedAnswer(404, "not_found", "No such invoice")
                                                                   : dataAnswer(Json{{"id", "sinv_1"}, {"amount_minor", 10000}, {"paid_minor", 12000}}));
        QMap<QString, QString> prefill{{QStringLiteral("supplier_id"), QStringLiteral("sup_1")},
                                       {QStringLiteral("supplier_name"), QStringLiteral("ঢাকা ফার্মা ডিস্ট্রিবিউটরস লিমিটেড")},
                                       {QStringLiteral("invoice_id"), QStringLiteral("sinv_1")}};
        // The remaining sum travels as text in paisa: 5000000 is Tk 50,000.00. The 60000 typed
        // below is in taka, so it goes Tk 10,000 over what is due.
        if (state.endsWith(QLatin1String("overpayment"))) prefill.insert(QStringLiteral("invoice_remaining_minor"), QStringLiteral("5000000"));
        rig.show([&](QWidget *parent) { return new SupplierPaymentNewScreen(*rig.container, rig.router.get(), prefill, parent); }, {760, 900}, bn,
                 brightness);
        // Typed only after the form is shown, since the field does not exist before.
        if (state.endsWith(QLatin1String("overpayment"))) rig.visible<QLineEdit>(QStringLiteral("payment-new-amount"))->setText(QStringLiteral("60000"));
        // The held answer will not come, so a short wait is enough to draw the checking state. The
        // others need time for the answer to arrive and be shown.
        rig.settle(state.endsWith(QLatin1String("checking")) ? 100 : 400);
        ASSERT_TRUE(rig.shoot(state, bn, brightness));
      }
    }
  }
}

}  // namespace tavro::purchase_paper_gallery_test
