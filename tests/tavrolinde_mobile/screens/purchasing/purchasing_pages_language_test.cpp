// The purchasing pages opened in English and switched to Bengali while they show, over a loopback server as the
// cloud API: the reorder suggestions (with a quantity stepped and a tick taken off) and a purchase order, each
// also in its failed state, the new purchase order form with its fields filled and a line added, and its line
// sheet (a gadget shop's with a colour row). None of them may keep an English text the page has in Bengali, lose what the user
// changed, or ask the server again.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::purchasing_pages_language_test {

using namespace purchase_paper_test;

Json reorderAnswer() {
  Json lines = Json::array();
  for (const char *id : {"p1", "p2"}) {
    lines.push_back(Json{{"product_id", id}, {"name", std::string("Product ") + id}, {"sku", std::string("SKU-") + id}, {"on_hand", 4},
                         {"in_transit_qty", 6}, {"reorder_level", 20}, {"pack_size", 12}, {"suggested_qty", 24}, {"days_of_stock", 5.0}});
  }
  return Json{{"groups", Json::array({Json{{"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"}, {"line_count", 2},
                                           {"lines", lines}},
                                      Json{{"supplier_id", nullptr}, {"line_count", 1},
                                           {"lines", Json::array({Json{{"product_id", "p9"}, {"name", "Loose item"}, {"on_hand", 0},
                                                                       {"reorder_level", 5}, {"suggested_qty", 5}}})}}})},
              {"params", Json::object()}};
}

Json orderAnswer() {
  return Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"branch_id", "brn_gulshan"}, {"status", "rejected"}, {"subtotal_minor", 375000}, {"vat_minor", 65250},
              {"total_minor", 440250}, {"expected_date", 1'797'000'000}, {"rejection_reason", "Too dear"},
              {"submitted_by_user_id", "usr_9"}, {"submitted_at", 1'796'000'000}, {"notes", "Deliver before noon"},
              {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "prd_1"}, {"product_name", "Napa 500"}, {"product_sku", "NAPA-500"},
                                          {"qty_ordered", 300}, {"qty_received", 0}, {"unit_cost_minor", 1250}, {"line_total_minor", 375000}}})}};
}

struct PageCase {
  const char *page;
  // Serves and opens the page, and waits until `shown` shows.
  std::function<void(PaperRig &rig, bool bengali)> open;
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(PaperRig &rig)> change;
  std::function<void(PaperRig &rig)> kept;
  PaperRigOptions options = {};
};

void openNewOrder(PaperRig &rig, bool bengali) {
  rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("Gulshan"));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/orders/new"));
  auto *form = rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 800},
                        bengali);
  form->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square Pharmaceuticals"));
  PurchaseOrderLineInput line;
  line.productId = QStringLiteral("prd_1");
  line.productName = QStringLiteral("Napa 500");
  line.qtyOrdered = 3;
  line.unitCostMinor = 1250;
  form->addLine(line);
}

void openNewReceipt(PaperRig &rig, bool bengali) {
  rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("Gulshan"));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/receipts/new"));
  auto *form = rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), GrnNewArguments{}, parent); },
                        {1000, 800}, bengali);
  form->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square Pharmaceuticals"));
  GoodsReceiptLineInput line;
  line.productId = QStringLiteral("prd_1");
  line.productName = QStringLiteral("Napa 500");
  line.batchNo = QStringLiteral("B-77");
  line.expiryDate = 1'830'000'000;
  line.qtyReceived = 5;
  line.unitCostMinor = 1000;
  form->addLine(line);
}

void openLineSheet(PaperRig &rig, bool bengali) {
  auto *sheet = rig.show([&](QWidget *parent) { return new PoLineSheet(*rig.container, [](PurchaseOrderLineInput) {}, parent); }, {1000, 800},
                         bengali);
  OrderProductHit hit;
  hit.id = QStringLiteral("prd_1");
  hit.name = QStringLiteral("Galaxy A15");
  sheet->applyProduct(hit);
}

void openReceiptLineSheet(PaperRig &rig, bool bengali) {
  auto *sheet = rig.show(
      [&](QWidget *parent) { return new GrnLineSheet(*rig.container, false, true, [](GoodsReceiptLineInput) {}, std::nullopt, parent); },
      {1000, 900}, bengali);
  OrderProductHit hit;
  hit.id = QStringLiteral("prd_1");
  hit.name = QStringLiteral("Napa 500");
  sheet->applyProduct(hit);
}

void openNewInvoice(PaperRig &rig, bool bengali) {
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/invoices/new"));
  SupplierInvoiceNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_square");
  arguments.supplierName = QStringLiteral("Square Pharmaceuticals");
  rig.show([&](QWidget *parent) { return new SupplierInvoiceNewScreen(*rig.container, rig.router.get(), arguments, parent); }, {1000, 800},
           bengali);
}

// Types `text` at the end of the field named `key`.
void typeAtEnd(PaperRig &rig, const char *key, const QString &text) {
  auto *field = rig.visible<QLineEdit>(QString::fromLatin1(key));
  ASSERT_NE(field, nullptr) << key;
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

void openReorder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "Gulshan"}}})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/reorder"));
  rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {1000, 800}, bengali);
}

void openOrder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/orders/po_1"));
  rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); }, {1000, 500},
           bengali);
}

TEST(PurchasingPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatTheUserChanged) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [](PaperRig &) {};
  const PageCase cases[] = {
      {"reorder suggestions",
       [](PaperRig &rig, bool bengali) { openReorder(rig, bengali, dataAnswer(reorderAnswer())); },
       "reorder-group-unassigned",
       [](PaperRig &rig) {
         rig.click(QStringLiteral("reorder-qty-plus-p1"));
         rig.click(QStringLiteral("reorder-check-p2"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("reorder-qty-value-p1"))->text(), QStringLiteral("36"));
         EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p2"))->isChecked());
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("reorder-draft-sup_square"))->text(), QStringLiteral("খসড়া PO তৈরি (1)"));
       }},
      {"reorder suggestions that failed",
       [](PaperRig &rig, bool bengali) { openReorder(rig, bengali, refusedAnswer(500, "server_error", "Down")); },
       "reorder-error", nothing, nothing},
      {"purchase order",
       [](PaperRig &rig, bool bengali) { openOrder(rig, bengali, dataAnswer(orderAnswer())); },
       "po-detail-body",
       [](PaperRig &rig) { rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->setValue(80); },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->value(), 80) << "where it was scrolled";
       }},
      {"purchase order that failed",
       [](PaperRig &rig, bool bengali) { openOrder(rig, bengali, refusedAnswer(404, "not_found", "No such order")); },
       "po-detail-error", nothing, nothing},
      {"new purchase order", openNewOrder, "po-new-line-0",
       [](PaperRig &rig) {
         rig.visible<QPlainTextEdit>(QStringLiteral("po-new-notes"))->setPlainText(QStringLiteral("Deliver before noon"));
         typeAtEnd(rig, "po-new-shipping-cost", QStringLiteral("12.345"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("po-new-notes"))->toPlainText(), QStringLiteral("Deliver before noon"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-new-shipping-cost"))->text(), QStringLiteral("12.345"));
         EXPECT_TRUE(rig.visible(QStringLiteral("po-new-shipping-cost-error"))) << "the refusal is told again";
         EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("po-new-lines-header"))->text(), QStringLiteral("লাইন (১)"));
       }},
      {"new stock receipt", openNewReceipt, "grn-new-save",
       [](PaperRig &rig) { typeAtEnd(rig, "grn-new-supplier-invoice-no", QStringLiteral("CH-12")); },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-new-supplier-invoice-no"))->text(), QStringLiteral("CH-12"));
         EXPECT_TRUE(rig.visible(QStringLiteral("grn-new-goods-total")));
       }},
      {"a receipt's line sheet", openReceiptLineSheet, "grn-line-sheet-add",
       [](PaperRig &rig) {
         typeAtEnd(rig, "grn-line-batch", QStringLiteral("B-9"));
         typeAtEnd(rig, "grn-line-vat", QStringLiteral("abc1.2.3"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->text(), QStringLiteral("B-9"));
       }},
      {"new supplier invoice", openNewInvoice, "invoice-new-save",
       [](PaperRig &rig) {
         typeAtEnd(rig, "invoice-new-no", QStringLiteral("INV-9"));
         typeAtEnd(rig, "invoice-new-amount", QStringLiteral("12.345"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-no"))->text(), QStringLiteral("INV-9"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("invoice-new-amount"))->text(), QStringLiteral("12.345"));
       }},
      {"a line sheet", openLineSheet, "po-line-sheet-add",
       [](PaperRig &rig) { typeAtEnd(rig, "po-line-unit-cost", QStringLiteral("12.50")); },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-unit-cost"))->text(), QStringLiteral("12.50"));
         EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("po-line-sheet-add"))->isEnabled());
       }},
      {"a gadget shop's line sheet with a colour row", openLineSheet, "po-line-variant-add",
       [](PaperRig &rig) {
         rig.click(QStringLiteral("po-line-variant-add"));
         typeAtEnd(rig, "po-line-variant-value-0", QStringLiteral("Blue"));
         typeAtEnd(rig, "po-line-variant-qty-0", QStringLiteral("2"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-variant-qty-0"))->text(), QStringLiteral("2"));
         EXPECT_TRUE(rig.visible(QStringLiteral("po-line-variant-sum-warning"))) << "2 of 1 is told again";
       },
       PaperRigOptions::shop(BusinessVertical::gadget)},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](PaperRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    PaperRig english(c.options);
    const QSet<QString> englishTexts = opened(english, false);
    PaperRig bengali(c.options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PaperRig rig(c.options);
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::purchasing_pages_language_test
