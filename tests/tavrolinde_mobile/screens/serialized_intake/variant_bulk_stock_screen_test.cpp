// Opening stock for a whole variant group against a loopback server: which rows are sent and how (staged
// quantities, exact costs, row ids, batch and branch), the summary of the answer, staying on failures,
// the ids a resubmit keeps, and the panels of a shop or group that has nothing to stock.
#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen_p.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::variant_bulk_stock_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;

// Drives the bulk stock screen as a user would and judges it by the request bodies that reach the
// loopback server. A test adds products, sets the clock, branch and server answer, opens the
// screen, waits for the submit button, types into fields found by key and submits. It then reads
// the recorded bodies, the notice and the router's location. The clock matters because row ids
// carry its time, and a notice still showing from an earlier submit must be hidden before the next
// one is awaited.
RigOptions shopOf(BusinessVertical vertical) {
  RigOptions o;
  o.vertical = vertical;
  return o;
}

// Holds the rig and the helpers shared by the tests. The constructor takes the business vertical,
// so a derived fixture can open the same screen for another kind of shop.
class VariantBulkStockTest : public ::testing::Test {
 protected:
  explicit VariantBulkStockTest(BusinessVertical vertical = BusinessVertical::gadget) : rig(shopOf(vertical)) {}

  // An empty label is stored as NULL, not as an empty string, so the row's title falls back to the
  // product name.
  void addVariant(const QString &id, const QString &name, const QString &label = QString(), const QString &group = QStringLiteral("vg1")) {
    rig.addProduct(id, name, {{"variant_group_id", group}, {"variant_label", label.isEmpty() ? QVariant() : QVariant(label)}});
  }
  VariantBulkStockScreen *open(const QString &group = QStringLiteral("vg1")) {
    // Puts the router on the screen's own address first, so that staying and closing can be told
    // apart by location. An empty group has no such address, so the step is skipped.
    if (!group.isEmpty()) rig.router->go(QStringLiteral("/home/inventory/variant-bulk-stock/") + group);
    return rig.show([&](QWidget *parent) { return new VariantBulkStockScreen(*rig.container, rig.router.get(), group, parent); }, {1000, 900});
  }
  // Clears and types with key events because setText() would bypass the field's input filter. A
  // missing field ends this helper and fails the test, but the test itself runs on.
  void type(const QString &key, const QString &text) {
    auto *edit = rig.visible<QLineEdit>(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  // Null while no such button is visible, which tests use both to wait for the form and to prove
  // that a panel replaced it.
  QPushButton *submitButton() { return rig.visible<QPushButton>(QStringLiteral("variant-bulk-submit")); }
  void answer(int status, const Json &body) {
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/opening-stock/import"), LoopbackHttpResponse::json(status, body));
  }
  // Bodies of the import requests in the order they arrived, parsed afresh at each call; requests
  // to other paths are left out.
  QList<Json> sent() {
    QList<Json> bodies;
    for (const test::LoopbackHttpRequest &request : rig.server.requests()) {
      if (request.path == QStringLiteral("/api/opening-stock/import")) bodies.append(Json::parse(request.body.toStdString()));
    }
    return bodies;
  }
  // Joins the labels of the notice now showing; an empty string means that there is none.
  QString snack() {
    QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
    if (!notice) return QString();
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
    return texts.join(QChar(u' '));
  }
  // Takes the total number of imports expected so far, not the number added. It waits for the
  // notice too, since the request is recorded before its answer is handled, so an old notice must
  // be gone before the call.
  void submitAndWait(qsizetype requests) {
    QTest::mouseClick(submitButton(), Qt::LeftButton);
    ASSERT_TRUE(rig.settleUntil([&] { return sent().size() == requests && !snack().isEmpty(); }));
  }

  ReceivingRig rig;
};

TEST_F(VariantBulkStockTest, OnlyStagedQuantitiesAreSentWithTheirCostsReadExactly) {
  // The padded label shows that the title is trimmed; variant b has no label and so shows its
  // product name.
  addVariant(QStringLiteral("a"), QStringLiteral("Galaxy A15"), QStringLiteral("  8GB / 256GB Blue  "));
  addVariant(QStringLiteral("b"), QStringLiteral("Galaxy A15 Black"));
  addVariant(QStringLiteral("c"), QStringLiteral("Galaxy A15 Gold"));
  addVariant(QStringLiteral("d"), QStringLiteral("Galaxy A15 Green"));
  // The colon and slash do not survive into the row id, which ends in p01x.
  addVariant(QStringLiteral("p:01/x"), QStringLiteral("Galaxy A15 Red"));
  addVariant(QStringLiteral("z"), QStringLiteral("Galaxy A15 White"));
  addVariant(QStringLiteral("other"), QStringLiteral("Galaxy A25"), QString(), QStringLiteral("vg2"));
  // This reading appears inside each client_row_id below, so the ids can be compared exactly.
  rig.clock.setNowMicros(1765951200123456);
  // Without a branch context the field reads "All branches" and the body carries no branch_id.
  rig.container->set(branchContextProvider, std::optional<BranchContext>());
  // An answer without results counts as nothing failed, so all three totals are 0 and the screen
  // closes.
  answer(200, Json{{"ok", true}, {"data", Json::object()}});
  open();
  ASSERT_TRUE(rig.settleUntil([&] { return submitButton() != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("variant-bulk-row-other")), nullptr) << "another group's product";
  EXPECT_EQ(rig.textOf(QStringLiteral("variant-bulk-title-a")), QStringLiteral("8GB / 256GB Blue"));
  EXPECT_EQ(rig.textOf(QStringLiteral("variant-bulk-title-b")), QStringLiteral("Galaxy A15 Black"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-branch"))->text(), QStringLiteral("All branches"));
  EXPECT_EQ(submitButton()->text(), QStringLiteral("Add stock for 0 variant(s)"));
  EXPECT_FALSE(submitButton()->isEnabled());

  // A typed zero is the same as an empty quantity: b is neither counted on the button nor sent.
  type(QStringLiteral("variant-bulk-qty-b"), QStringLiteral("0"));
  type(QStringLiteral("variant-bulk-qty-a"), QStringLiteral("3"));
  EXPECT_EQ(submitButton()->text(), QStringLiteral("Add stock for 1 variant(s)"));
  type(QStringLiteral("variant-bulk-qty-a"), QStringLiteral("3x"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-a"))->text(), QStringLiteral("3")) << "digits only";
  // 12.345 taka is 1234.5 paisa, which rounds up to 1235.
  type(QStringLiteral("variant-bulk-cost-a"), QStringLiteral("12.345"));
  for (const QString &id : {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("p:01/x"), QStringLiteral("z")}) {
    type(QStringLiteral("variant-bulk-qty-") + id, QStringLiteral("1"));
  }
  // 12.344 taka is 1234.4 paisa and rounds down to 1234.
  type(QStringLiteral("variant-bulk-cost-c"), QStringLiteral("12.344"));
  // Catches arithmetic in doubles: 1.005 * 100 comes out just under 100.5 and would round to 100,
  // while the exact decimal gives 101.
  type(QStringLiteral("variant-bulk-cost-d"), QStringLiteral("1.005"));
  // A negative cost is left out of the row, but the quantity is still sent.
  type(QStringLiteral("variant-bulk-cost-z"), QStringLiteral("-4"));
  type(QStringLiteral("variant-bulk-batch-no"), QStringLiteral("  LOT-7 "));
  EXPECT_EQ(submitButton()->text(), QStringLiteral("Add stock for 5 variant(s)"));
  submitAndWait(1);

  const Json body = sent().at(0);
  EXPECT_FALSE(body.contains("branch_id")) << "no branch";
  ASSERT_EQ(body["rows"].size(), 5u);
  const Json &first = body["rows"][0];
  // Comparing the dumps pins the whole row, so an extra field fails as well. The name sent is the
  // product's, not the variant label, and the batch number has lost its spaces.
  EXPECT_EQ(first.dump(), Json({{"client_row_id", "vbs_1765951200123456_a"}, {"sku", "SKU-a"}, {"name", "Galaxy A15"}, {"qty", 3},
                                {"mrp_paisa", 10000}, {"unit_cost_paisa", 1235}, {"batch_no", "LOT-7"}})
                                .dump());
  struct Expected {
    const char *id;
    std::optional<qint64> cost;
  };
  // Rows go in sibling order (by name): Black (qty 0) is skipped.
  const std::vector<Expected> expected{{"vbs_1765951200123456_c", 1234}, {"vbs_1765951200123456_d", 101},
                                       {"vbs_1765951200123456_p01x", std::nullopt}, {"vbs_1765951200123456_z", std::nullopt}};
  // Row 0 was compared in full above, so the expected list starts at row 1.
  for (size_t n = 0; n < expected.size(); ++n) {
    const Json &row = body["rows"][n + 1];
    SCOPED_TRACE(row.dump());
    EXPECT_EQ(row["client_row_id"], expected[n].id);
    EXPECT_EQ(row["qty"], 1);
    // An unusable or empty cost must be an absent key; a zero or null in its place would fail
    // here.
    EXPECT_EQ(row.contains("unit_cost_paisa"), expected[n].cost.has_value());
    if (expected[n].cost) { EXPECT_EQ(row["unit_cost_paisa"], *expected[n].cost); }
  }
  EXPECT_EQ(snack(), QStringLiteral("0 added · 0 already added · 0 failed"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory"); })) << "closes when nothing failed";
}

TEST_F(VariantBulkStockTest, APartialImportStaysAndAResubmitKeepsTheIdsOfUnchangedRows) {
  addVariant(QStringLiteral("a"), QStringLiteral("A15 Black"));
  addVariant(QStringLiteral("b"), QStringLiteral("A15 Blue"));
  addVariant(QStringLiteral("c"), QStringLiteral("A15 Gold"));
  rig.bindBranch(QStringLiteral("br_main"));
  rig.clock.setNowMicros(1000);
  // Three rows are sent, but four results come back. They count as added, already added and
  // failed, while the bare string is not a result object and enters none of the totals.
  answer(200, Json{{"ok", true},
                   {"data", {{"results", {{{"ok", true}}, {{"ok", true}, {"deduped", true}}, {{"ok", false}, {"error", "sku_missing"}}, "x"}}}}});
  open();
  ASSERT_TRUE(rig.settleUntil([&] { return submitButton() != nullptr; }));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-branch"))->text(), QStringLiteral("br_main")) << "no branch name: its id";
  for (const QString &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) type(QStringLiteral("variant-bulk-qty-") + id, QStringLiteral("2"));
  type(QStringLiteral("variant-bulk-cost-b"), QStringLiteral("450"));
  submitAndWait(1);
  EXPECT_EQ(snack(), QStringLiteral("1 added · 1 already added · 1 failed"));
  EXPECT_EQ(sent()[0]["branch_id"], "br_main");
  // Gives the screen 50 ms to leave wrongly; false is the good outcome. Checking the location at
  // once could pass before a late navigation.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.location() != QStringLiteral("/home/inventory/variant-bulk-stock/vg1"); }, 50)) << "left with something failed";
  EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/variant-bulk-stock/vg1")) << "stays with something failed";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-c"))->text(), QStringLiteral("2"));
  EXPECT_TRUE(submitButton()->isEnabled());

  // Resubmitted later with one row changed: the unchanged rows go under their first ids again.
  rig.clock.setNowMicros(2000);
  // Rows a and b stay as sent. Only c changes, from 2 to 5, so it alone should get an id from the
  // new clock reading.
  type(QStringLiteral("variant-bulk-qty-c"), QStringLiteral("5"));
  // The first notice would otherwise satisfy the wait for the second submit before its own answer
  // arrived.
  AppSnackBarMessenger::of(rig.window()).hideCurrent();
  rig.settle(10);
  submitAndWait(2);
  const Json again = sent()[1]["rows"];
  ASSERT_EQ(again.size(), 3u);
  // The clock now reads 2000, yet a and b go out under the ids from 1000, so the server can
  // recognise them as rows it has already seen.
  EXPECT_EQ(again[0]["client_row_id"], "vbs_1000_a");
  EXPECT_EQ(again[1]["client_row_id"], "vbs_1000_b");
  EXPECT_EQ(again[2]["client_row_id"], "vbs_2000_c") << "a changed row is a new row";
  EXPECT_EQ(again[2]["qty"], 5);
}

TEST_F(VariantBulkStockTest, ARefusedImportShowsTheServersMessageAndKeepsTheFields) {
  addVariant(QStringLiteral("a"), QStringLiteral("A15 Black"));
  answer(422, Json{{"ok", false}, {"error", {{"code", "validation_error"}, {"message", "Branch is closed"}}}});
  open();
  ASSERT_TRUE(rig.settleUntil([&] { return submitButton() != nullptr; }));
  type(QStringLiteral("variant-bulk-qty-a"), QStringLiteral("4"));
  // A refusal raises a notice as well, so the same wait serves for failures.
  submitAndWait(1);
  EXPECT_EQ(snack(), QStringLiteral("Branch is closed"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("variant-bulk-qty-a"))->text(), QStringLiteral("4"));
  // The form is left ready for another try, with the typed quantity still counted.
  EXPECT_TRUE(submitButton()->isEnabled());
  EXPECT_EQ(submitButton()->text(), QStringLiteral("Add stock for 1 variant(s)"));
}

TEST_F(VariantBulkStockTest, AGroupWithNoProductsShowsTheNoGroupPanel) {
  addVariant(QStringLiteral("a"), QStringLiteral("A15 Black"));
  // Two ways to have no group: no id at all, and an id that no product carries. Product a belongs
  // to vg1, so the shop itself is not empty.
  for (const QString &group : {QString(), QStringLiteral("vg-none")}) {
    SCOPED_TRACE(group.toStdString());
    open(group);
    // The result of the wait is not used; the expectation after it reports a panel that never
    // came.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-bulk-no-group")) != nullptr; });
    EXPECT_NE(rig.visible(QStringLiteral("variant-bulk-no-group")), nullptr);
    EXPECT_EQ(submitButton(), nullptr);
    // Each round needs a fresh window, or the second could find the panel left by the first.
    rig.closeWindow();
  }
}

// The same fixture for a shop whose vertical is not gadget.
class NotGadgetVariantStockTest : public VariantBulkStockTest {
 protected:
  NotGadgetVariantStockTest() : VariantBulkStockTest(BusinessVertical::virarozi) {}
};

TEST_F(NotGadgetVariantStockTest, OnlyTheGadgetFeaturePanelShows) {
  // The group does have a product, so the panel can come only from the vertical and not from an
  // empty group.
  addVariant(QStringLiteral("a"), QStringLiteral("A15 Black"));
  open();
  rig.settleUntil([&] { return rig.visible(QStringLiteral("variant-bulk-not-gadget")) != nullptr; });
  EXPECT_NE(rig.visible(QStringLiteral("variant-bulk-not-gadget")), nullptr);
  EXPECT_EQ(submitButton(), nullptr);
}

}  // namespace tavro::variant_bulk_stock_screen_test
