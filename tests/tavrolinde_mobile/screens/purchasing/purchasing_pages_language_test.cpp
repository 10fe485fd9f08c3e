// The purchasing pages opened in English and switched to Bengali while they show, over a loopback server as the
// cloud API: the reorder suggestions (with a quantity stepped and a tick taken off) and a purchase order, each
// also in its failed state, the new purchase order form with its fields filled and a line added, and its line
// sheet (a gadget shop's with a colour row); a supplier invoice and a payment voucher (also reversed), each also
// failed, the payment form overpaying an invoice and with its invoice's lookup failed, and a return to a
// supplier, new with a quantity, a unit and a reason chosen, and finalized with its files (one being opened),
// each also failed.
// None of them may keep an English text the page has in Bengali, lose what the user changed, or ask the server
// again.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::purchasing_pages_language_test {

using namespace purchase_paper_test;

// Canned answer with two groups. The first has a supplier and two lines, so one can be stepped and
// the other unticked; the second has a null supplier and one line, and the page is taken as loaded
// once the group keyed "unassigned" shows.
Json reorderAnswer() {
  Json lines = Json::array();
  // The product ids end up in the widget keys the case uses, such as "reorder-qty-plus-p1" and
  // "reorder-check-p2", so changing an id here means changing those keys as well.
  for (const char *id : {"p1", "p2"}) {
    lines.push_back(Json{{"product_id", id}, {"name", std::string("Product ") + id}, {"sku", std::string("SKU-") + id}, {"on_hand", 4},
                         {"in_transit_qty", 6}, {"reorder_level", 20}, {"pack_size", 12}, {"suggested_qty", 24}, {"days_of_stock", 5.0}});
  }
  // The second group leaves out supplier_name, and its line leaves out sku, pack_size,
  // in_transit_qty and days_of_stock, so the page is also built from sparse data.
  return Json{{"groups", Json::array({Json{{"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"}, {"line_count", 2},
                                           {"lines", lines}},
                                      Json{{"supplier_id", nullptr}, {"line_count", 1},
                                           {"lines", Json::array({Json{{"product_id", "p9"}, {"name", "Loose item"}, {"on_hand", 0},
                                                                       {"reorder_level", 5}, {"suggested_qty", 5}}})}}})},
              {"params", Json::object()}};
}

// A rejected order, which brings the rejection reason onto the page along with the usual fields.
// The sums agree: 300 at 1,250 make the subtotal of 375,000, and 65,250 VAT brings it to 440,250.
// The submitter is usr_9, not the usr_1 whom the rig signs in.
Json orderAnswer() {
  return Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"branch_id", "brn_gulshan"}, {"status", "rejected"}, {"subtotal_minor", 375000}, {"vat_minor", 65250},
              {"total_minor", 440250}, {"expected_date", 1'797'000'000}, {"rejection_reason", "Too dear"},
              {"submitted_by_user_id", "usr_9"}, {"submitted_at", 1'796'000'000}, {"notes", "Deliver before noon"},
              {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "prd_1"}, {"product_name", "Napa 500"}, {"product_sku", "NAPA-500"},
                                          {"qty_ordered", 300}, {"qty_received", 0}, {"unit_cost_minor", 1250}, {"line_total_minor", 375000}}})}};
}

// A partly paid invoice: 400,000 of 1,250,000 is paid, by the one payment listed, which leaves
// 850,000 open. That is why the case can still expect the pay button after the switch.
Json invoiceAnswer() {
  return Json{{"id", "sinv_1"}, {"invoice_no", "SQ-2291"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"status", "partial"}, {"is_overdue", true}, {"amount_minor", 1'250'000}, {"paid_minor", 400'000}, {"invoice_date", 1'796'000'000},
              {"due_date", 1'798'000'000}, {"grn_id", "grn_5"}, {"grn_no", "GRN-000005"}, {"notes", "Two cartons short"},
              {"payments", Json::array({Json{{"payment_no", "PAY-000001"}, {"method", "bank_transfer"}, {"paid_at", 1'796'500'000},
                                             {"amount_minor", 400'000}}})}};
}

// One voucher body serves both voucher cases, so they differ in nothing but the reversal.
Json voucherAnswer(bool reversed) {
  Json voucher{{"id", "sp_1"}, {"payment_no", "PAY-000041"}, {"paid_at", 1'797'100'000}, {"method", "bkash"}, {"amount_minor", 12'345'600},
               {"reference", "TRX8HG21KQ"}, {"supplier", {{"id", "sup_square"}, {"name", "Square Pharmaceuticals"}, {"phone", "01711000001"}}}};
  // The key is added just for a reversed voucher; otherwise it is absent from the body rather than
  // null or zero.
  if (reversed) voucher["reversed_at"] = 1'797'200'000;
  return voucher;
}

// What can go back to suppliers. The first supplier has one serial-numbered unit and one batch of
// 40, enough for the 5 the case returns. The second has a name and a batch count but no
// supplier_id and no lines.
Json returnableAnswer() {
  return Json{{"suppliers",
               Json::array({Json{{"supplier_id", "sup_sq"}, {"supplier_name", "Square"}, {"batch_count", 1}, {"unit_count", 1}, {"urgent_count", 1},
                                 {"unit_lines", Json::array({Json{{"unit_id", "u1"}, {"product_id", "pu"}, {"product_name", "BP monitor"},
                                                                  {"serial_no", "OM-7781"}, {"cost_minor", 325'000}}})},
                                 {"batch_lines", Json::array({Json{{"batch_id", "b1"}, {"batch_no", "NP-1"}, {"product_id", "p1"},
                                                                   {"product_name", "Napa 500"}, {"qty_on_hand", 40}, {"cost_minor", 1'850},
                                                                   {"days_until_expiry", 21}, {"bucket", "urgent"}}})}},
                            Json{{"supplier_name", "Opening stock"}, {"batch_count", 2}}})}};
}

// A finalized return with one line of each kind: a batch line of 12 at 1,850, which makes 22,200,
// and a unit line with a serial number and a quantity of 1.
Json returnAnswer() {
  return Json{{"id", "sr_7"}, {"return_no", "SR-2026-0047"}, {"supplier_name", "Square Pharmaceuticals"}, {"status", "finalized"},
              {"total_minor", 2'619'000}, {"created_at", 1'797'000'000}, {"notes", "Collected on Tuesday"},
              {"lines", Json::array({Json{{"id", "l1"}, {"product_name", "Napa 500"}, {"batch_no", "NX-2611"}, {"qty", 12}, {"cost_minor", 1'850},
                                          {"line_total_minor", 22'200}},
                                     Json{{"id", "l2"}, {"product_name", "BP monitor"}, {"unit_id", "u1"}, {"serial_no", "OM-7781"}, {"qty", 1},
                                          {"cost_minor", 325'000}, {"line_total_minor", 325'000}}})}};
}

// One row of the test's table. The test runs open and change on three separate rigs, but kept on
// the last one alone, after that rig's language has been switched, so change must give the same
// result on every run.
struct PageCase {
  const char *page;
  // Serves and opens the page, and waits until `shown` shows.
  std::function<void(PaperRig &rig, bool bengali)> open;
  // Key of the widget whose appearance ends the wait. It has to belong to the state under test, so
  // a failed case names its error or retry widget and a loaded one a widget of the loaded page.
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(PaperRig &rig)> change;
  // Runs while the app is in Bengali, so a text compared here must be the Bengali one or one that
  // does not depend on the language.
  std::function<void(PaperRig &rig)> kept;
  // The default lets a row leave this out and get an owner in the rig's default kind of shop. All
  // three rigs of a case are built from the same value.
  PaperRigOptions options = {};
};

// Opens the form with a branch bound beforehand and fills it through its own methods instead of
// the pickers. No server route is set up for it.
void openNewOrder(PaperRig &rig, bool bengali) {
  rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("Gulshan"));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/orders/new"));
  auto *form = rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, {1000, 800},
                        bengali);
  // The supplier and the line are set once the form is showing, and in every rig alike. The line
  // becomes "po-new-line-0", the widget the case waits for.
  form->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square Pharmaceuticals"));
  PurchaseOrderLineInput line;
  line.productId = QStringLiteral("prd_1");
  line.productName = QStringLiteral("Napa 500");
  line.qtyOrdered = 3;
  line.unitCostMinor = 1250;
  form->addLine(line);
}

// Same approach as for the new order, but a receipt line also carries a batch number and an expiry
// date. Its 5 pieces at 1,000 give the form 5,000 of goods, and the case checks that the goods
// total is still there after the switch.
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
  // Read as Unix seconds this falls in late December 2027, about a year after the rig's fake
  // clock, so the batch has not expired.
  line.expiryDate = 1'830'000'000;
  line.qtyReceived = 5;
  line.unitCostMinor = 1000;
  form->addLine(line);
}

// Shared by the plain and the gadget shop case; the kind of shop comes from the rig's options, not
// from here. The callback does nothing because neither case presses the add button to hand a line
// over.
void openLineSheet(PaperRig &rig, bool bengali) {
  auto *sheet = rig.show([&](QWidget *parent) { return new PoLineSheet(*rig.container, [](PurchaseOrderLineInput) {}, parent); }, {1000, 800},
                         bengali);
  OrderProductHit hit;
  hit.id = QStringLiteral("prd_1");
  hit.name = QStringLiteral("Galaxy A15");
  // Applies a product directly, so no search has to be typed or served.
  sheet->applyProduct(hit);
}

// Counterpart of openLineSheet for receipts: the callback is empty again and no existing line is
// passed. The product is applied the same way.
void openReceiptLineSheet(PaperRig &rig, bool bengali) {
  auto *sheet = rig.show(
      [&](QWidget *parent) { return new GrnLineSheet(*rig.container, false, true, [](GoodsReceiptLineInput) {}, std::nullopt, parent); },
      {1000, 900}, bengali);
  OrderProductHit hit;
  hit.id = QStringLiteral("prd_1");
  hit.name = QStringLiteral("Napa 500");
  sheet->applyProduct(hit);
}

// The supplier comes in through the arguments, so the case has just the number and the amount left
// to type.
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
  // The lookup goes through the rig's visible widgets, so the field has to be showing already. A
  // row that is added by a click must be added before its fields are typed into.
  auto *field = rig.visible<QLineEdit>(QString::fromLatin1(key));
  // A fatal assertion leaves this helper but not the lambda that called it, so the steps after the
  // call still run; the key in the message tells which field was missing.
  ASSERT_NE(field, nullptr) << key;
  // Whatever the field holds is selected and deleted first, so the text replaces it: a field with
  // 1 that is given 2 ends as 2, not 12.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  // Key events take the same way as a user's typing, through any validator and with textEdited
  // emitted, which QLineEdit::setText would not do.
  QTest::keyClicks(field, text);
}

// The answer is a parameter so that the loaded and the failed case share all other steps. Both
// routes are set before the page is built, so its first request already finds them.
void openReorder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  // The branch list is answered well in both cases, so a failure on the page can come from the
  // suggestions alone.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "Gulshan"}}})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/reorder"));
  rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {1000, 800}, bengali);
}

// The window is 500 high rather than 800, which leaves the order's body taller than its view, so
// there is something to scroll.
void openOrder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/orders/po_1"));
  rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); }, {1000, 500},
           bengali);
}

// Works like openOrder, again in a low window because the case scrolls the body.
void openInvoice(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/invoices/sinv_1"));
  rig.show([&](QWidget *parent) { return new SupplierInvoiceDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sinv_1"), parent); },
           {1000, 500}, bengali);
}

// The payment form for invoice sinv_1 of Square; with what is left on it known, or looked up (and refused).
void openPayment(PaperRig &rig, bool bengali, std::optional<qint64> remaining) {
  // The invoice lookup is refused whichever way the form is opened. With the remaining amount
  // prefilled the form has its figure anyway; without it, this 404 leads to the failed lookup that
  // one case waits for.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices/sinv_1"), refusedAnswer(404, "not_found", "No such invoice"));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/payments/new"));
  QMap<QString, QString> prefill{{QStringLiteral("supplier_id"), QStringLiteral("sup_square")},
                                 {QStringLiteral("supplier_name"), QStringLiteral("Square Pharmaceuticals")},
                                 {QStringLiteral("invoice_id"), QStringLiteral("sinv_1")}};
  // The key is left out altogether when the amount is unknown. When known it is passed as a
  // decimal string in minor units, such as "5000000" for 50,000.
  if (remaining) prefill.insert(QStringLiteral("invoice_remaining_minor"), QString::number(*remaining));
  rig.show([&](QWidget *parent) { return new SupplierPaymentNewScreen(*rig.container, rig.router.get(), prefill, parent); }, {1000, 900}, bengali);
}

// Also serves an email quota with 7 of 20 left, since the page offers to send the voucher. The
// router goes no further than the purchasing page because the rig has no route for a voucher.
void openVoucher(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), dataAnswer(Json{{"enabled", true}, {"limit", 20}, {"remaining", 7}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/sp_1"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.show([&](QWidget *parent) { return new SupplierPaymentVoucherScreen(*rig.container, rig.router.get(), QStringLiteral("sp_1"), parent); },
           {600, 500}, bengali);
}

// Opens the page with "sup_sq" already chosen, the id of the first supplier in returnableAnswer,
// so that supplier's batch and unit are there to pick from.
void openNewReturn(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"), answer);
  rig.show([&](QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), QStringLiteral("sup_sq"), parent); },
           {1000, 800}, bengali);
}

// The files come from a request of their own, so they are answered even in the case where the
// return itself is refused.
void openReturn(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7"), answer);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "a1"}, {"filename", "credit-note.jpg"}, {"content_type", "image/jpeg"},
                                                               {"size_bytes", 1'572'864}, {"created_at", 1'797'000'000}}})}}));
  rig.show([&](QWidget *parent) { return new SupplierReturnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sr_7"), parent); },
           {1000, 500}, bengali);
}

void scrollTo(PaperRig &rig, const char *key, int place) {
  auto *area = rig.visible<QScrollArea>(QString::fromLatin1(key));
  ASSERT_NE(area, nullptr) << key;
  // A scroll bar clamps what it is given: with a maximum of 40, asking for 70 would leave it at
  // 40. Without this check, a page that became too short would look like one that lost its place
  // in the switch.
  ASSERT_GE(area->verticalScrollBar()->maximum(), place) << key << " scrolls";
  area->verticalScrollBar()->setValue(place);
}

// The counterpart of scrollTo, called after the switch with the same place. A page rebuilt without
// restoring its position would normally be back at 0.
void scrolledTo(PaperRig &rig, const char *key, int place) {
  auto *area = rig.visible<QScrollArea>(QString::fromLatin1(key));
  ASSERT_NE(area, nullptr) << key;
  EXPECT_EQ(area->verticalScrollBar()->value(), place) << "where it was scrolled";
}

// For each page, two rigs supply reference texts, one opened in English and one in Bengali. A
// third is opened in English and switched, and its texts are held against both.
TEST(PurchasingPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatTheUserChanged) {
  // Puts the default locale back when the test ends, also when it ends early, so tests that run
  // later in the same process do not inherit Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Stands in for change or kept in cases where the user has nothing to alter or where comparing
  // the texts is enough.
  const auto nothing = [](PaperRig &) {};
  const PageCase cases[] = {
      {"reorder suggestions",
       [](PaperRig &rig, bool bengali) { openReorder(rig, bengali, dataAnswer(reorderAnswer())); },
       "reorder-group-unassigned",
       [](PaperRig &rig) {
         // One step is a whole pack: p1 starts at the suggested 24 and has a pack size of 12, so
         // it goes to 36.
         rig.click(QStringLiteral("reorder-qty-plus-p1"));
         rig.click(QStringLiteral("reorder-check-p2"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("reorder-qty-value-p1"))->text(), QStringLiteral("36"));
         EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p2"))->isChecked());
         // The button counts the ticked lines of its group, here 2 less the one unticked. Its
         // count is expected in a Latin digit even in Bengali, unlike the lines header of the new
         // order form.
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
         // The switch must not throw the reader back to the top. The same body widget is both the
         // sign that the order has loaded and the area that is scrolled.
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->value(), 80) << "where it was scrolled";
       }},
      {"purchase order that failed",
       [](PaperRig &rig, bool bengali) { openOrder(rig, bengali, refusedAnswer(404, "not_found", "No such order")); },
       "po-detail-error", nothing, nothing},
      {"new purchase order", openNewOrder, "po-new-line-0",
       [](PaperRig &rig) {
         rig.visible<QPlainTextEdit>(QStringLiteral("po-new-notes"))->setPlainText(QStringLiteral("Deliver before noon"));
         // Three decimals are more than the field accepts, so the form shows an error under it.
         // That puts an error text on the page for the switch to translate.
         typeAtEnd(rig, "po-new-shipping-cost", QStringLiteral("12.345"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("po-new-notes"))->toPlainText(), QStringLiteral("Deliver before noon"));
         // The refused entry has to survive as typed, neither rounded nor cleared.
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-new-shipping-cost"))->text(), QStringLiteral("12.345"));
         EXPECT_TRUE(rig.visible(QStringLiteral("po-new-shipping-cost-error"))) << "the refusal is told again";
         // The one line added on opening is still counted, and here the count is written in a
         // Bengali digit.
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
         // Not a valid number, typed to see how the sheet copes with it. What becomes of it is not
         // read back below, where the batch number alone is compared.
         typeAtEnd(rig, "grn-line-vat", QStringLiteral("abc1.2.3"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-batch"))->text(), QStringLiteral("B-9"));
       }},
      {"new supplier invoice", openNewInvoice, "invoice-new-save",
       [](PaperRig &rig) {
         typeAtEnd(rig, "invoice-new-no", QStringLiteral("INV-9"));
         // Again one decimal too many, and the text must come through the switch unchanged.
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
         // The button being enabled shows that the product and the cost are still held by the
         // sheet and not merely drawn in its fields.
         EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("po-line-sheet-add"))->isEnabled());
       }},
      {"a gadget shop's line sheet with a colour row", openLineSheet, "po-line-variant-add",
       [](PaperRig &rig) {
         // The click creates row 0, whose value and quantity fields the next two steps type into.
         rig.click(QStringLiteral("po-line-variant-add"));
         typeAtEnd(rig, "po-line-variant-value-0", QStringLiteral("Blue"));
         typeAtEnd(rig, "po-line-variant-qty-0", QStringLiteral("2"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-variant-qty-0"))->text(), QStringLiteral("2"));
         // The row asks for 2 while the line's own quantity is 1, so the sheet warns that they do
         // not add up. The warning must be there again in the new language.
         EXPECT_TRUE(rig.visible(QStringLiteral("po-line-variant-sum-warning"))) << "2 of 1 is told again";
       },
       PaperRigOptions::shop(BusinessVertical::gadget)},
      {"supplier invoice",
       [](PaperRig &rig, bool bengali) { openInvoice(rig, bengali, dataAnswer(invoiceAnswer())); },
       "invoice-detail-payment-0", [](PaperRig &rig) { scrollTo(rig, "invoice-detail-body", 30); },
       [](PaperRig &rig) {
         scrolledTo(rig, "invoice-detail-body", 30);
         // Paying is still on offer because the invoice has an open amount.
         EXPECT_TRUE(rig.visible(QStringLiteral("invoice-detail-pay")));
       }},
      {"supplier invoice that failed",
       [](PaperRig &rig, bool bengali) { openInvoice(rig, bengali, refusedAnswer(404, "not_found", "No such invoice")); },
       "invoice-detail-error", nothing, nothing},
      {"new supplier payment over what is left on its invoice",
       [](PaperRig &rig, bool bengali) { openPayment(rig, bengali, 5'000'000); }, "payment-new-save",
       [](PaperRig &rig) {
         // Typed in whole currency units, while the prefill is in minor units: 60,000 against
         // 5,000,000 minor, which is 50,000, so the payment is 10,000 too high.
         typeAtEnd(rig, "payment-new-amount", QStringLiteral("60000"));
         rig.click(QStringLiteral("payment-method-bkash"));
         typeAtEnd(rig, "payment-new-reference", QStringLiteral("TRX-9"));
         rig.visible<QPlainTextEdit>(QStringLiteral("payment-new-notes"))->setPlainText(QStringLiteral("Paid at the depot"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("payment-new-amount"))->text(), QStringLiteral("60000"));
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("payment-new-reference"))->text(), QStringLiteral("TRX-9"));
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("payment-new-notes"))->toPlainText(), QStringLiteral("Paid at the depot"));
         EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("payment-method-bkash"))->isSelectedChip());
         // Checked together with the chip above, because a rebuilt form that fell back to cash
         // would lose the user's choice.
         EXPECT_FALSE(rig.visible<FilterChip>(QStringLiteral("payment-method-cash"))->isSelectedChip());
         // The limit has to appear in Bengali digits, which shows that the message was made anew
         // and not carried over.
         EXPECT_TRUE(rig.textOf(QStringLiteral("payment-new-amount-error")).contains(QStringLiteral("৫০,০০০"))) << "the overpayment is told again";
         EXPECT_TRUE(rig.visible(QStringLiteral("payment-new-use-remaining")));
       }},
      {"new supplier payment whose invoice could not be looked up",
       [](PaperRig &rig, bool bengali) { openPayment(rig, bengali, std::nullopt); }, "payment-new-save",
       [](PaperRig &rig) {
         // The save button shows before the lookup has been answered. Waiting for the refusal here
         // keeps its request and its message from arriving after the texts and the request count
         // have been taken.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible<SupplierPaymentNewScreen>(QStringLiteral("payment-new-screen"))->lookupFailed(); }));
       },
       [](PaperRig &rig) {
         EXPECT_TRUE(rig.visible<SupplierPaymentNewScreen>(QStringLiteral("payment-new-screen"))->lookupFailed());
         EXPECT_TRUE(rig.visible(QStringLiteral("payment-new-remaining-unknown")));
       }},
      {"payment voucher",
       [](PaperRig &rig, bool bengali) { openVoucher(rig, bengali, dataAnswer(voucherAnswer(false))); }, "send-supplier-voucher",
       [](PaperRig &rig) { scrollTo(rig, "supplier-voucher-body", 50); },
       [](PaperRig &rig) { scrolledTo(rig, "supplier-voucher-body", 50); }},
      {"reversed payment voucher",
       [](PaperRig &rig, bool bengali) { openVoucher(rig, bengali, dataAnswer(voucherAnswer(true))); }, "supplier-voucher-send-blocked", nothing,
       [](PaperRig &rig) { EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("supplier-voucher-amount"))->font().strikeOut()); }},
      {"payment voucher that failed",
       [](PaperRig &rig, bool bengali) { openVoucher(rig, bengali, refusedAnswer(404, "not_found", "No such payment")); }, "supplier-voucher-error",
       nothing, nothing},
      {"new supplier return with a quantity, a unit and a reason chosen",
       [](PaperRig &rig, bool bengali) { openNewReturn(rig, bengali, dataAnswer(returnableAnswer())); }, "return-qty-b1",
       [](PaperRig &rig) {
         rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("5"));
         rig.click(QStringLiteral("return-unit-check-u1"));
         auto *reason = rig.visible<QComboBox>(QStringLiteral("return-reason-b1"));
         ASSERT_NE(reason, nullptr);
         reason->setCurrentIndex(reason->findData(QStringLiteral("other")));
         // Setting the index in code does not emit activated, which Qt keeps for a choice made by
         // the user, so the signal is sent by hand for the page to take the reason as chosen.
         emit reason->activated(reason->currentIndex());
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("return-qty-b1"))->text(), QStringLiteral("5"));
         EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("return-unit-check-u1"))->isChecked());
         auto *reason = rig.visible<QComboBox>(QStringLiteral("return-reason-b1"));
         ASSERT_NE(reason, nullptr);
         // The item's data is a code that stays the same in every language, so it identifies the
         // choice; the visible text is then compared with the Bengali label.
         EXPECT_EQ(reason->currentData().toString(), QStringLiteral("other"));
         EXPECT_EQ(reason->currentText(), supplierReturnReasonLabel(QStringLiteral("other"), true)) << "the reasons in Bengali";
         auto *screen = rig.visible<SupplierReturnNewScreen>(QStringLiteral("supplier-return-new-screen"));
         // The total is worked out from what is selected: 5 of the batch at 1,850 make 9,250, and
         // the unit adds 325,000, giving 334,250. A lost quantity or tick would change it.
         EXPECT_EQ(screen->totalMinor(), 5 * 1'850 + 325'000);
         EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("return-supplier-sup_sq"))->isSelectedChip());
       }},
      {"new supplier return that failed",
       [](PaperRig &rig, bool bengali) { openNewReturn(rig, bengali, refusedAnswer(500, "server_error", "Down")); }, "return-new-retry", nothing,
       nothing},
      {"finalized supplier return with its files",
       [](PaperRig &rig, bool bengali) { openReturn(rig, bengali, dataAnswer(returnAnswer())); }, "attachment-a1",
       [](PaperRig &rig) { scrollTo(rig, "return-detail-content", 70); },
       [](PaperRig &rig) {
         scrolledTo(rig, "return-detail-content", 70);
         EXPECT_TRUE(rig.visible(QStringLiteral("return-credit-button")));
         EXPECT_TRUE(rig.visible(QStringLiteral("attachment-a1")));
       }},
      {"finalized supplier return with a file being opened",
       [](PaperRig &rig, bool bengali) {
         // The file's answer stalls, which keeps the opening in progress for as long as the case
         // needs. With a normal answer the busy mark could be gone before the switch.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments/a1/file"), LoopbackHttpResponse::stalled());
         openReturn(rig, bengali, dataAnswer(returnAnswer()));
       },
       "attachment-open-a1",
       [](PaperRig &rig) {
         rig.click(QStringLiteral("attachment-open-a1"));
         // The switch must happen while the file is being opened, so the case first waits until
         // the busy mark shows.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("attachment-busy-a1")) != nullptr; }));
       },
       [](PaperRig &rig) { EXPECT_TRUE(rig.visible(QStringLiteral("attachment-busy-a1"))) << "the opening goes on"; }},
      {"supplier return that failed",
       [](PaperRig &rig, bool bengali) { openReturn(rig, bengali, refusedAnswer(404, "not_found", "No such return")); }, "return-detail-retry",
       nothing, nothing},
  };
  for (const PageCase &c : cases) {
    // Adds the page's name to each failure, since all cases run through the same lines below.
    SCOPED_TRACE(c.page);
    // Every rig goes through the same steps, so its texts can differ from the others' by language
    // alone. The wait uses EXPECT because gtest's fatal assertions cannot be used in a function
    // that returns a value.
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
    // Counted once the page has settled and the user's changes are made, so any increase later on
    // is due to the switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: the untouched English texts must be reported as left over. Otherwise the
    // empty result above could come from a comparison that finds nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    // Called before the locale goes back, because the expected texts are Bengali.
    c.kept(rig);
    // The locale applies to the whole process, so the next case's rigs need it back in English;
    // RestoreLocale acts just once, at the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::purchasing_pages_language_test
