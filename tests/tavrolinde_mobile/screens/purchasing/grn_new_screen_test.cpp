// The stock receipt form over a real database file with its outbox and a loopback server as the cloud API:
// the prefill from a purchase order, the "grn.create" row a saved draft queues, the draft loaded for edit
// and its PATCH, the totals and charge checks, refused amounts that hold the save back, and the lines of an
// order completed with their batch and expiry in a shop that keeps expiry dates.
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::grn_new_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Wraps the data in the envelope with "ok" and "data" that the client expects of a successful
// answer.
LoopbackHttpResponse dataAnswer(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Builds one order line as the API sends it, with money in paisa. The VAT is that of the whole
// ordered quantity, not of what is still outstanding.
Json orderLine(const char *id, const char *product, qint64 ordered, qint64 received, qint64 cost, qint64 vat) {
  return Json{{"id", id}, {"product_id", product}, {"product_name", std::string("Product ") + product},
              {"qty_ordered", ordered}, {"qty_received", received}, {"unit_cost_minor", cost}, {"vat_minor", vat}};
}

// The id is fixed to po_1, which is the order that openWithOrder routes and opens.
Json order(const Json &lines, const char *branch = "brn_gulshan", const char *supplierName = "Acme Pharma") {
  return Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_acme"}, {"supplier_name", supplierName},
              {"branch_id", branch}, {"status", "sent"}, {"lines", lines}};
}

// Builds a line as if added by hand: batch and expiry are filled in, so they do not hold the save
// back, and it has no reference to an order line.
GoodsReceiptLineInput handLine(const char *product, qint64 qty, qint64 cost, std::optional<qint64> vat = std::nullopt,
                               std::optional<qint64> discount = std::nullopt) {
  GoodsReceiptLineInput line;
  line.productId = QString::fromLatin1(product);
  line.productName = QStringLiteral("Hand ") + line.productId;
  line.batchNo = QStringLiteral("B-9");
  // Unix seconds, an instant in late December 2027.
  line.expiryDate = 1'830'000'000;
  line.qtyReceived = qty;
  line.unitCostMinor = cost;
  line.vatMinor = vat;
  line.discountMinor = discount;
  return line;
}

class GrnNewScreenTest : public ::testing::Test {
 protected:
  // The shop is a gadget shop by default, so lines need no real expiry; derived fixtures pass
  // other options.
  explicit GrnNewScreenTest(RigOptions options = gadget()) : rig(std::move(options)) {}
  static RigOptions gadget() {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  void SetUp() override {
    // Orders and drafts in these tests carry a branch id only. The name "Gulshan branch" that the
    // field shows comes from this route.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_gulshan"),
                     dataAnswer(Json{{"id", "brn_gulshan"}, {"name", "Gulshan branch"}}));
  }
  // The window is closed while the fixture's members are still alive, before the rig is destroyed.
  void TearDown() override { rig.closeWindow(); }

  GrnNewScreen *open(GrnNewArguments arguments = {}, bool pushed = true) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    // The form is pushed on top of purchasing, which gives a successful save a page to pop back
    // to.
    if (pushed) rig.router->push(QStringLiteral("/home/purchasing/receipts/new"));
    screen = rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), arguments, parent); });
    rig.settle(60);
    return screen;
  }
  GrnNewScreen *openWithOrder(const Json &detail) {
    // The route has to stand before the screen is opened, because opening it with a poId starts
    // the load.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(detail));
    GrnNewArguments arguments;
    arguments.poId = QStringLiteral("po_1");
    open(arguments);
    // Not loading is also true before the load has begun, so the wait asks for the request to have
    // reached the server as well.
    rig.settleUntil([&] { return !screen->isLoadingPo() && !rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1")).isEmpty(); });
    rig.settle(60);
    return screen;
  }
  void typeInto(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    if (!field) throw std::runtime_error("no field " + key.toStdString());
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(field, Qt::Key_Backspace);
    } else {
      // The old text is selected and so is replaced, and the keys pass through the input's own
      // checks as real typing would.
      QTest::keyClicks(field, text);
    }
    rig.settle(10);
  }
  // Every request that no route answers has its connection reset, as a server that went away.
  void loseServer() {
    rig.server.setDefaultHandler([](const LoopbackHttpRequest &) {
      LoopbackHttpResponse lost;
      // Dropping the connection differs from an error status: the client gets no answer at all.
      lost.reset = true;
      return lost;
    });
  }
  bool saveEnabled() const { return rig.visible<QPushButton>(QStringLiteral("grn-new-save"))->isEnabled(); }
  // Returns what the field displays, which is the placeholder when nothing is chosen.
  QString fieldText(const QString &key) const { return rig.visible<PickField>(key)->shownText(); }

  ReceivingRig rig;
  GrnNewScreen *screen = nullptr;
};

TEST_F(GrnNewScreenTest, AnOrderPrefillsWhatIsStillOutstandingWithItsShareOfTheVat) {
  // The lines have 6, 2, 5 and 0 pieces outstanding. The first one's VAT share is 1750 × 6 / 10 =
  // 1050. The last one has VAT but nothing left to receive, so it is skipped.
  openWithOrder(order(Json::array({orderLine("pol_1", "p1", 10, 4, 1200, 1750), orderLine("pol_2", "p2", 3, 1, 500, 100),
                                   orderLine("pol_3", "p3", 5, 0, 300, 0), orderLine("pol_4", "p4", 2, 2, 900, 50)})));
  const QList<GoodsReceiptLineInput> &lines = screen->lines();
  ASSERT_EQ(lines.size(), 3) << "a fully received order line yields nothing";
  EXPECT_EQ(lines[0].qtyReceived, 6);
  EXPECT_EQ(lines[0].unitCostMinor, 1200);
  EXPECT_EQ(lines[0].vatMinor, 1050);
  EXPECT_EQ(lines[0].poLineId, QStringLiteral("pol_1"));
  EXPECT_EQ(lines[1].vatMinor, 67) << "2 × 100 ÷ 3 rounded half away from zero";
  EXPECT_EQ(lines[2].vatMinor, std::nullopt) << "an order line without VAT gives no figure";
  // A gadget shop keeps no expiry dates, so a prefilled line gets the sentinel and can be saved at
  // once.
  EXPECT_EQ(lines[2].expiryDate, kNoExpirySentinelSeconds);
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-po")), QStringLiteral("PO-000123"));
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-supplier")), QStringLiteral("Acme Pharma"));
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-branch")), QStringLiteral("Gulshan branch"));
  EXPECT_NE(rig.visible(QStringLiteral("grn-new-po-prefill-hint")), nullptr);
  EXPECT_TRUE(saveEnabled());
}

// The rows of a long order are made as the form scrolls: at the end every line shows once, in order, and
// the figures and the totals still follow what is typed and removed.
TEST_F(GrnNewScreenTest, ALongOrderShowsEveryLineInOrderOnceScrolledToTheEnd) {
  Json lines = Json::array();
  for (int n = 0; n < 120; ++n) {
    const std::string id = "pol_" + std::to_string(n);
    const std::string product = "p" + std::to_string(n);
    // Quantity and cost change from line to line, so a row that shows its neighbour's figures is
    // noticed.
    lines.push_back(orderLine(id.c_str(), product.c_str(), 3 + n % 4, 0, 100 + n, 0));
  }
  openWithOrder(order(lines));
  ASSERT_EQ(screen->lines().size(), 120);
  // The prefix alone also matches other widgets, such as the title and detail labels and the
  // remove buttons. Only a name that ends in the index is a row.
  const QRegularExpression rowName(QStringLiteral("^grn-new-line-(\\d+)$"));
  const auto rows = [&] {
    QList<QWidget *> made;
    for (QWidget *row : rig.visibleNamed(QStringLiteral("grn-new-line-"))) {
      if (rowName.match(row->objectName()).hasMatch()) made.append(row);
    }
    return made;
  };
  const int first = int(rows().size());
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 120) << "only the rows near the view are made at first";
  QScrollArea *scroll = nullptr;
  // Walks up from a row to the first scroll area around it, so the test needs no name for it.
  for (QWidget *up = rows().at(0); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea *>(up);
  ASSERT_NE(scroll, nullptr);
  // Making rows can move the scroll bar's maximum, so the jump to the end is repeated until all
  // 120 exist. The limit of 100 turns lets the test fail instead of hanging.
  for (int turn = 0; turn < 100 && rows().size() < 120; ++turn) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    rig.settle(10);
  }
  const QList<QWidget *> made = rows();
  ASSERT_EQ(made.size(), 120);
  // Starts below 0 so that a first row at y = 0 counts as lower than the one before.
  int lastY = -1;
  for (int n = 0; n < 120; ++n) {
    QWidget *row = rig.visible(QStringLiteral("grn-new-line-%1").arg(n));
    ASSERT_NE(row, nullptr) << n;
    EXPECT_GT(row->y(), lastY) << "row " << n << " below the one before";
    lastY = row->y();
    auto *title = row->findChild<QLabel *>(QStringLiteral("grn-new-line-title"));
    auto *detail = row->findChild<QLabel *>(QStringLiteral("grn-new-line-detail"));
    ASSERT_TRUE(title && detail);
    EXPECT_EQ(title->text(), QStringLiteral("Product p%1").arg(n));
    EXPECT_EQ(detail->text(), QStringLiteral("%1 × Tk %2").arg(3 + n % 4).arg(takaTextOfPaisa(100 + n)));
  }
  qint64 goods = 0;
  // Adds up the goods independently of the screen, with the formula that built the lines.
  for (int n = 0; n < 120; ++n) goods += (3 + n % 4) * (100 + n);
  typeInto(QStringLiteral("grn-new-shipping-cost"), QStringLiteral("25"));
  EXPECT_EQ(screen->figures().grandTotalMinor, goods + 2500);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-new-grand-total")), QStringLiteral("Tk ") + takaTextOfPaisa(goods + 2500));
  // A row near the end is removed, with two lines after it, so the move of later lines into
  // earlier places can be seen.
  rig.click(QStringLiteral("grn-new-line-remove-117"));
  ASSERT_EQ(screen->lines().size(), 119);
  EXPECT_EQ(screen->lines().at(117).poLineId, QStringLiteral("pol_118")) << "the row clicked is the line removed";
  // The removed line was 4 pieces at 217 paisa, 868 in all; the shipping of 2500 stays in the
  // total.
  EXPECT_EQ(screen->figures().grandTotalMinor, goods - (3 + 117 % 4) * (100 + 117) + 2500);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-new-lines-header")), QStringLiteral("Lines (119)"));
  // The view stays where the cashier was, so the rows made again reach down to it, each with its new line.
  rig.settle(10);
  QWidget *moved = rig.visible(QStringLiteral("grn-new-line-117"));
  ASSERT_NE(moved, nullptr);
  auto *movedTitle = moved->findChild<QLabel *>(QStringLiteral("grn-new-line-title"));
  ASSERT_NE(movedTitle, nullptr);
  // Row names are positions and not identities: after the removal, row 117 shows the line that was
  // 118.
  EXPECT_EQ(movedTitle->text(), QStringLiteral("Product p118"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-new-line-119")), nullptr) << "no row past the last line";
}

TEST_F(GrnNewScreenTest, AFullyReceivedOrderKeepsItsHeadingButGivesNoLines) {
  // The context is bound to a different branch on purpose, so the field tells which of the two was
  // used.
  rig.bindBranch(QStringLiteral("brn_context"));
  openWithOrder(order(Json::array({orderLine("pol_1", "p1", 4, 4, 1200, 0)})));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Every line on this purchase order is already fully received."));
  EXPECT_TRUE(screen->lines().isEmpty());
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-po")), QStringLiteral("PO-000123"));
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-supplier")), QStringLiteral("Acme Pharma"));
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-branch")), QStringLiteral("Gulshan branch")) << "the order's branch, not the context";
  // The supplier and branch are set, so the save is off for want of a line.
  EXPECT_FALSE(saveEnabled());
}

TEST_F(GrnNewScreenTest, ASupplierIdWithABlankNameShowsTheIdAndTheContextBranchIsTaken) {
  rig.bindBranch(QStringLiteral("brn_context"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_77");
  // A name of spaces alone counts as missing, which is what makes the field fall back to the id.
  arguments.supplierName = QStringLiteral("   ");
  open(arguments);
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-supplier")), QStringLiteral("sup_77"));
  screen->addLine(handLine("p1", 2, 500));
  EXPECT_TRUE(saveEnabled()) << "supplier, the context's branch and a line";
}

// A chosen supplier has its own clear button, named and explained in the page's language; clearing it leaves
// the picker's placeholder and keeps the save off until another supplier is chosen.
TEST_F(GrnNewScreenTest, TheSuppliersClearButtonForgetsTheSupplier) {
  rig.bindBranch(QStringLiteral("brn_context"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_77");
  arguments.supplierName = QStringLiteral("Acme");
  open(arguments);
  screen->addLine(handLine("p1", 2, 500));
  ASSERT_TRUE(saveEnabled());
  // The button exists only while a supplier is chosen; it is gone again after the click.
  auto *clear = rig.visible<QToolButton>(QStringLiteral("grn-new-supplier-clear"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear"));
  clear->click();
  // Waits for the placeholder, since the field is redrawn after the click and not necessarily
  // within it.
  EXPECT_TRUE(rig.settleUntil([&] { return fieldText(QStringLiteral("grn-new-supplier")) == QStringLiteral("Tap to pick"); }));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-new-supplier-clear")), nullptr);
  EXPECT_FALSE(saveEnabled());
}

TEST_F(GrnNewScreenTest, AnotherOrderReplacesEveryLineAndClearingItKeepsTheOrderLineReferences) {
  openWithOrder(order(Json::array({orderLine("pol_1", "p1", 10, 4, 1200, 0)})));
  screen->addLine(handLine("p9", 1, 100));
  ASSERT_EQ(screen->lines().size(), 2);
  // The second order has an empty branch_id, to show that this does not wipe the branch taken from
  // the first.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_2"),
                   dataAnswer(Json{{"id", "po_2"}, {"po_no", "PO-000200"}, {"supplier_id", "sup_b"}, {"supplier_name", "Beta"},
                                   {"branch_id", ""}, {"lines", Json::array({orderLine("pol_9", "p5", 2, 0, 700, 0)})}}));
  auto loading = screen->loadPo(QStringLiteral("po_2"));
  screen->addLine(handLine("p8", 1, 100));  // added while the order loads
  // The lines are replaced when the answer arrives, not when the load starts. The line added in
  // between is therefore dropped with the two older ones, and the new order's single line remains.
  test::awaitTask(std::move(loading));
  rig.settleUntil([&] { return screen->lines().size() == 1; });
  ASSERT_EQ(screen->lines().size(), 1);
  EXPECT_EQ(screen->lines()[0].poLineId, QStringLiteral("pol_9"));
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-branch")), QStringLiteral("Gulshan branch")) << "an order without a branch keeps it";
  // Clearing removes the order from the form but leaves its lines alone. The queued row thus has
  // no po_id, while its line still names pol_9.
  screen->clearPo();
  rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-new-po-prefill-hint")) == nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("grn-new-po-prefill-hint")), nullptr);
  rig.click(QStringLiteral("grn-new-save"));
  const QList<Json> rows = rig.outbox(QStringLiteral("grn.create"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_FALSE(rows[0].contains("po_id"));
  EXPECT_EQ(rows[0]["lines"][0]["po_line_id"], "pol_9");
}

TEST_F(GrnNewScreenTest, SaveDraftQueuesOneReceiptRowAndLeaves) {
  rig.bindBranch(QStringLiteral("brn_main"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_acme");
  arguments.supplierName = QStringLiteral("Acme");
  open(arguments);
  // Both lines carry VAT and discount figures, so the bill amounts are their sums: 100 + 0 and 0 +
  // 50.
  screen->addLine(handLine("p1", 3, 1250, 100, 0));
  screen->addLine(handLine("p2", 1, 4000, 0, 50));
  typeInto(QStringLiteral("grn-new-shipping-cost"), QStringLiteral("12.50"));
  // The blanks around the number must be trimmed before it is queued.
  typeInto(QStringLiteral("grn-new-supplier-invoice-no"), QStringLiteral("  CH-77 "));
  loseServer();  // creating needs no server
  rig.click(QStringLiteral("grn-new-save"));
  const QList<Json> rows = rig.outbox(QStringLiteral("grn.create"));
  ASSERT_EQ(rows.size(), 1);
  const Json &payload = rows[0];
  QStringList keys;
  // ordered_json keeps keys in insertion order, so the comparison below pins the order of the
  // fields as well as their presence.
  for (auto it = payload.begin(); it != payload.end(); ++it) keys.append(QString::fromStdString(it.key()));
  // The temporary id is a prefix followed by a random version 4 UUID, so its form is checked
  // instead of its value.
  EXPECT_TRUE(QString::fromStdString(payload["client_temp_id"].get<std::string>())
                  .contains(QRegularExpression(QStringLiteral("^grn_tmp_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))));
  keys.removeAll(QStringLiteral("client_temp_id"));
  // The time and the author are taken out of the comparison; this test says nothing about them.
  keys.removeAll(QStringLiteral("created_at"));
  keys.removeAll(QStringLiteral("created_by"));
  EXPECT_EQ(keys, (QStringList{"supplier_id", "branch_id", "shipping_cost_minor", "supplier_invoice_no", "vat_minor",
                               "discount_minor", "lines"}))
      << "no order, no notes";
  EXPECT_EQ(payload["shipping_cost_minor"], 1250);
  EXPECT_EQ(payload["supplier_invoice_no"], "CH-77");
  EXPECT_EQ(payload["vat_minor"], 100) << "the lines' VAT sum";
  EXPECT_EQ(payload["discount_minor"], 50);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Stock receipt created (queued)"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing")) << "popped back";
}

TEST_F(GrnNewScreenTest, AsTheFirstPageASavedDraftGoesToPurchasing) {
  rig.bindBranch(QStringLiteral("brn_main"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_acme");
  // Goes straight to the form without a push, so there is no earlier page to pop to and the screen
  // has to navigate to purchasing. The open helper is not used because it visits purchasing first.
  rig.router->go(QStringLiteral("/home/purchasing/receipts/new"));
  screen = rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), arguments, parent); });
  rig.settle(30);
  screen->addLine(handLine("p1", 1, 100));
  rig.click(QStringLiteral("grn-new-save"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing"));
}

TEST_F(GrnNewScreenTest, BillAndLineDiscountsAreCheckedAgainstTheirCeilings) {
  rig.bindBranch(QStringLiteral("brn_main"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_acme");
  open(arguments);
  screen->addLine(handLine("p1", 2, 1000, 150));  // goods 2,000, VAT 150
  // One line without a VAT figure is enough to make the bill's own VAT count. The 150 of the first
  // line is then not added to it.
  screen->addLine(handLine("p2", 1, 500));          // no VAT figure: the bill VAT counts
  typeInto(QStringLiteral("grn-new-shipping-cost"), QStringLiteral("3"));
  typeInto(QStringLiteral("grn-new-vat"), QStringLiteral("1"));
  EXPECT_EQ(screen->figures().vatMinor, 100) << "the bill VAT is editable and used";
  struct Case {
    const char *discount;
    bool valid;
  };
  // The discount may equal goods + shipping + VAT, 2900 paisa, and is refused one paisa above.
  for (const Case &c : QList<Case>{{"29.00", true}, {"29.01", false}}) {  // 2,500 + 300 + 100
    typeInto(QStringLiteral("grn-new-discount"), QString::fromLatin1(c.discount));
    EXPECT_EQ(saveEnabled(), c.valid) << c.discount;
    EXPECT_EQ(screen->figures().discountExceedsTotal, !c.valid);
  }
  typeInto(QStringLiteral("grn-new-discount"), QString());
  // 2,500 goods, 300 shipping and 100 VAT, with no discount left to take off.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-new-grand-total")), QStringLiteral("Tk 29.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-new-total-discount")), QString()) << "a discount of 0 has no row";
  screen->addLine(handLine("p3", 1, 1000, 200, 1200));  // exactly goods + VAT
  EXPECT_TRUE(saveEnabled());
  // One paisa above the line's goods plus VAT of 1200, while the line before sits exactly on that
  // limit and is accepted.
  screen->addLine(handLine("p4", 1, 1000, 200, 1201));
  // Waits for the button, the message and the new row together, since the click further down needs
  // the row to be there.
  rig.settleUntil([&] {
    return !saveEnabled() && rig.visible(QStringLiteral("grn-new-line-discount-over-ceiling")) != nullptr &&
           rig.visible(QStringLiteral("grn-new-line-remove-3")) != nullptr;
  });
  EXPECT_FALSE(saveEnabled());
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-new-line-discount-over-ceiling")),
            QStringLiteral("Line 4's discount is larger than that line's own goods plus its own VAT — the cost would go negative. Remove the line and add it again."));
  rig.click(QStringLiteral("grn-new-line-remove-3"));
  rig.settleUntil([&] { return saveEnabled(); });
  EXPECT_TRUE(saveEnabled());
}

TEST_F(GrnNewScreenTest, ARefusedAmountShowsTheValidatorsTextAndHoldsTheSaveBack) {
  rig.bindBranch(QStringLiteral("brn_main"));
  GrnNewArguments arguments;
  arguments.supplierId = QStringLiteral("sup_acme");
  open(arguments);
  screen->addLine(handLine("p1", 2, 1000));
  ASSERT_TRUE(saveEnabled());
  struct Case {
    const char *field;
    const char *errorLabel;
  };
  // VAT and discount share one error label, so each field is emptied again before the next one is
  // tried; otherwise the label could still hold the earlier error.
  for (const Case &c : QList<Case>{{"grn-new-shipping-cost", "grn-new-shipping-cost-error"},
                                   {"grn-new-vat", "grn-new-bill-charges-error"},
                                   {"grn-new-discount", "grn-new-bill-charges-error"}}) {
    // One text has three decimals and the other two decimal points.
    for (const char *text : {"12.505", "1.2.3"}) {
      typeInto(QString::fromLatin1(c.field), QString::fromLatin1(text));
      // The expected text comes from the validator itself, so the test checks that the form shows
      // that message whatever its wording.
      const QString expected = *validateMoneyTaka(QString::fromLatin1(text)).error;
      EXPECT_EQ(rig.textOf(QString::fromLatin1(c.errorLabel)), expected) << c.field << " " << text;
      EXPECT_FALSE(saveEnabled()) << c.field << " " << text;
      // The click is made while the amount is refused; the check at the end proves that none of
      // these clicks queued a row.
      rig.click(QStringLiteral("grn-new-save"));
    }
    typeInto(QString::fromLatin1(c.field), QString());
    EXPECT_TRUE(saveEnabled()) << "a blank text counts 0";
  }
  EXPECT_TRUE(rig.outbox(QStringLiteral("grn.create")).isEmpty());
}

class GrnNewScreenOfflineTest : public GrnNewScreenTest {
 protected:
  static RigOptions noClient() {
    RigOptions options = gadget();
    // The provider yields a null client, which is how the screen sees that there is nothing to
    // load with.
    options.extra.push_back(overrideWithValue(purchasingClientProvider, std::shared_ptr<PurchasingClient>()));
    return options;
  }
  GrnNewScreenOfflineTest() : GrnNewScreenTest(noClient()) {}
};

// With no client there is no request to wait for, so the message is already there after open.
TEST_F(GrnNewScreenOfflineTest, WithoutAClientTheOrderIsNotLoaded) {
  GrnNewArguments arguments;
  arguments.poId = QStringLiteral("po_1");
  open(arguments);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Offline — could not load the purchase order"));
  EXPECT_TRUE(screen->lines().isEmpty());
}

TEST_F(GrnNewScreenTest, AClosedServerShowsTheReadableError) {
  loseServer();
  GrnNewArguments arguments;
  arguments.poId = QStringLiteral("po_1");
  open(arguments);
  // The rig's timers are fake, so time that the client spends waiting passes only when it is
  // advanced here. The loop moves them by two seconds at a time, at most two minutes in all, and
  // stops once the load has ended.
  for (int i = 0; i < 60 && screen->isLoadingPo(); ++i) {
    rig.timers.advance(std::chrono::seconds(2));
    rig.settle(20);
  }
  EXPECT_FALSE(screen->isLoadingPo());
  EXPECT_FALSE(rig.snackText().isEmpty());
  // A client that lost its connection gets the text of its error, not the one for having no
  // client.
  EXPECT_FALSE(rig.snackText().contains(QStringLiteral("Offline — could not load")));
}

// --- Edit -------------------------------------------------------------------------------------------------

TEST_F(GrnNewScreenTest, ADraftLoadsForEditAndItsPatchClearsWhatWasRemoved) {
  // The draft has no order, notes or invoice number, and its VAT and discount are 0, so the form
  // opens with those fields blank.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"),
                   dataAnswer(Json{{"id", "grn_5"}, {"supplier_id", "sup_acme"}, {"supplier_name", "Acme"}, {"branch_id", "brn_gulshan"},
                                   {"shipping_cost_minor", 1250}, {"vat_minor", 0}, {"discount_minor", 0},
                                   {"lines", Json::array({Json{{"product_id", "p1"}, {"product_name", "Napa"}, {"batch_no", "B-1"},
                                                               {"expiry_date", 1830000000}, {"qty_received", 2}, {"unit_cost_minor", 700}}})}}));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/goods-receipts/grn_5"), dataAnswer(Json{{"id", "grn_5"}}));
  GrnNewArguments arguments;
  arguments.editGrnId = QStringLiteral("grn_5");
  open(arguments);
  rig.settleUntil([&] { return !screen->isLoadingEdit(); });
  // The end of the load is not enough: the next checks read the inputs, so the test waits until
  // the loaded amount stands in one of them.
  rig.settleUntil([&] {
    auto *shipping = rig.visible<QLineEdit>(QStringLiteral("grn-new-shipping-cost"));
    return shipping && shipping->text() == QStringLiteral("12.50");
  });
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-new-shipping-cost"))->text(), QStringLiteral("12.50"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-new-vat"))->text(), QString()) << "an amount of 0 leaves the field empty";
  EXPECT_EQ(fieldText(QStringLiteral("grn-new-branch")), QStringLiteral("Gulshan branch"));
  EXPECT_EQ(screen->lines().size(), 1);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("grn-new-save"))->text(), QStringLiteral("Save changes"));
  // Emptying a field that had a value must reach the server, or the old shipping cost would stay
  // on the draft.
  typeInto(QStringLiteral("grn-new-shipping-cost"), QString());
  rig.click(QStringLiteral("grn-new-save"));
  rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/goods-receipts/grn_5")).isEmpty(); });
  rig.settle(60);
  const auto patches = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/goods-receipts/grn_5"));
  ASSERT_EQ(patches.size(), 1);
  const Json body = Json::parse(patches[0].body.toStdString());
  // The emptied shipping cost is sent as 0, while blank notes, invoice number and VAT are sent as
  // null. They are present in the body because a field left out of a PATCH would say nothing about
  // clearing it.
  EXPECT_EQ(body["shipping_cost_minor"], 0);
  EXPECT_TRUE(body["notes"].is_null());
  EXPECT_TRUE(body["supplier_invoice_no"].is_null());
  EXPECT_TRUE(body["vat_minor"].is_null());
  EXPECT_FALSE(body.contains("po_id"));
  // The counter moved once for the one successful save.
  EXPECT_EQ(rig.container->read(purchasingCacheBumpProvider), 1);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Stock receipt updated"));
}

TEST_F(GrnNewScreenTest, AFailedDraftFetchLeavesAnEmptyFormThatCannotBeSaved) {
  // The server answers, but with an error, which is a different path from a lost connection.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_5"),
                   LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", Json{{"code", "not_found"}, {"message", "No"}}}}));
  GrnNewArguments arguments;
  arguments.editGrnId = QStringLiteral("grn_5");
  open(arguments);
  rig.settleUntil([&] { return !screen->isLoadingEdit(); });
  rig.settleUntil([&] { return !rig.snackText().isEmpty(); });
  EXPECT_TRUE(screen->lines().isEmpty());
  // With no supplier and no line loaded, the failed edit cannot overwrite the draft with an empty
  // one.
  EXPECT_FALSE(saveEnabled());
  EXPECT_FALSE(rig.snackText().isEmpty());
}

// --- A shop that keeps expiry dates ----------------------------------------------------------------------

class GrnNewPharmacyTest : public GrnNewScreenTest {
 protected:
  // Default options replace the gadget ones, which gives a shop where lines need a batch and an
  // expiry.
  GrnNewPharmacyTest() : GrnNewScreenTest(RigOptions{}) {}
  ModalOverlay *overlay() const {
    // Only the window's direct children are searched, and overlays that are closed but still in
    // the widget tree are passed over.
    for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!o->isClosed()) return o;
    }
    return nullptr;
  }
};

TEST_F(GrnNewPharmacyTest, PrefilledLinesNeedTheirBatchAndExpiryBeforeTheSave) {
  openWithOrder(order(Json::array({orderLine("pol_1", "p1", 10, 4, 1200, 1750), orderLine("pol_2", "p2", 3, 1, 500, 100)})));
  ASSERT_EQ(screen->lines().size(), 2);
  // The line gets 0 here, not the sentinel as in the gadget shop, so the missing date is visible
  // and blocks the save.
  EXPECT_EQ(screen->lines()[0].expiryDate, 0) << "no made-up expiry";
  EXPECT_FALSE(saveEnabled());
  // Two different days, the later one first, so a date written to the wrong line would show.
  const QList<QDate> days = {QDate(2028, 3, 31), QDate(2027, 9, 30)};
  for (int i = 0; i < 2; ++i) {
    rig.click(QStringLiteral("grn-new-line-complete-%1").arg(i));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-line-sheet")) != nullptr; }));
    auto *sheet = rig.visible<GrnLineSheet>(QStringLiteral("grn-line-sheet"));
    EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-line-sheet-add"))->isEnabled()) << "batch and expiry still missing";
    // The sheet opens with the order's outstanding quantity, 6 and then 2, so only batch and
    // expiry have to be added.
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("grn-line-qty"))->text(), QString::number(screen->lines()[i].qtyReceived));
    typeInto(QStringLiteral("grn-line-batch"), QStringLiteral("LOT-%1").arg(i));
    // A batch number alone is not enough while the expiry is missing.
    EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-line-sheet-add"))->isEnabled());
    sheet->setExpiry(days[i]);
    rig.settle(10);
    rig.click(QStringLiteral("grn-line-sheet-add"));
    // The sheet has to be gone before the next turn, which looks for a visible sheet again and
    // must not find this one.
    rig.settleUntil([&] { return overlay() == nullptr; });
    rig.settle(30);
  }
  ASSERT_EQ(screen->lines().size(), 2);
  EXPECT_TRUE(saveEnabled());
  EXPECT_EQ(screen->lines()[0].batchNo, QStringLiteral("LOT-0"));
  EXPECT_EQ(screen->lines()[0].expiryDate, pickedExpiryInstant(days[0]).toSecsSinceEpoch());
  EXPECT_EQ(screen->lines()[1].expiryDate, pickedExpiryInstant(days[1]).toSecsSinceEpoch());
  // Completing a line replaces it in its place and keeps its link to the order line, along with
  // the VAT share worked out at the prefill.
  EXPECT_EQ(screen->lines()[1].poLineId, QStringLiteral("pol_2"));
  EXPECT_EQ(screen->lines()[1].vatMinor, 67) << "the order's figures stay";
}

}  // namespace tavro::grn_new_screen_test
