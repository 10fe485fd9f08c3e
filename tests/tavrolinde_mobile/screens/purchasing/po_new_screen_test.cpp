// The purchase order form and its line sheet over a real database file with its outbox and a loopback
// server as the cloud API: the "po.create" row (and "po.send" with it) a saved order queues, the buttons
// held back without a branch, a line or with a refused shipping text, the subtotal, the edit's PATCH body,
// and the line sheet's quantity, cost, VAT and colour split rules.
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen_p.h"

#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::po_new_screen_test {

using namespace purchase_paper_test;

// Drives the purchase order form and its line sheet with typed keys, clicks and a few direct
// calls, then checks what leaves them. A new order must end as rows in the local outbox and an
// edit as a PATCH to the loopback server, so the form tests read both sides. The sheet tests read
// the line handed to a callback instead. PaperRig supplies the container, router, server and
// window, and the branch is bound before the form is shown. paperLine builds a ready line, without
// a VAT rate unless one is given.
PurchaseOrderLineInput paperLine(const char *product, qint64 qty, qint64 cost, std::optional<qint64> vat = std::nullopt) {
  PurchaseOrderLineInput line;
  line.productId = QString::fromLatin1(product);
  line.productName = QStringLiteral("Napa ") + line.productId;
  line.qtyOrdered = qty;
  line.unitCostMinor = cost;
  line.vatRateBps = vat;
  return line;
}

// GoogleTest builds a new fixture for each test, so the outbox and the request counts start from
// nothing, and the window is closed in TearDown while the rig still exists.
class PoNewScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { rig.closeWindow(); }
  // With an order given the form opens in edit mode, without one it creates. The push puts the
  // form above the purchasing home, which gives a finished save a page to go back to.
  PoNewScreen *open(std::optional<PurchaseOrderDetailDto> editing = std::nullopt, bool pushed = true) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    if (pushed) rig.router->push(QStringLiteral("/home/purchasing/orders/new"));
    screen = rig.show([&](QWidget *parent) { return new PoNewScreen(*rig.container, rig.router.get(), editing, parent); });
    rig.settle(40);
    return screen;
  }
  // Supplier, a real branch from the context and one line: a form every button accepts.
  PoNewScreen *openFilled() {
    // Bound before open(), so the form finds the branch in its context and no test has to pick
    // one.
    rig.bindBranch(QStringLiteral("brn_gulshan"), QStringLiteral("Gulshan"));
    open();
    screen->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square Pharmaceuticals"));
    screen->addLine(paperLine("prd_1", 3, 1250, 1740));
    return screen;
  }
  // Real key events are used because QLineEdit emits textEdited only for user edits, not for
  // setText. Select all and Backspace clear the old text first, and an empty text leaves the field
  // blank. The ASSERT ends this helper only, not the calling test.
  void typeInto(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(10);
  }
  // The button must be on screen, since the result of the lookup is used straight away.
  bool enabled(const QString &key) const { return rig.visible<QPushButton>(key)->isEnabled(); }

  PaperRig rig;
  // Set by open() and usable until TearDown closes the window.
  PoNewScreen *screen = nullptr;
};

TEST_F(PoNewScreenTest, SaveDraftQueuesOnePoCreateRowWithTheFormKeysInOrder) {
  openFilled();
  EXPECT_EQ(rig.visible<PickField>(QStringLiteral("po-new-branch"))->shownText(), QStringLiteral("Gulshan")) << "the context's real branch";
  rig.click(QStringLiteral("po-new-save"));
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("po.create"));
  const Json &payload = rows[0].second;
  // The keys are compared as a list, so their order counts as well as their names.
  EXPECT_EQ(keysOf(payload), (std::vector<std::string>{"id", "client_temp_id", "supplier_id", "branch_id", "lines", "created_at", "created_by"}))
      << "no expected date and no shipping: neither key";
  // The pattern is a version 4 UUID: a 4 opens the third group and 8, 9, a or b the fourth. The
  // ids carry a prefix, so mid(3) skips "po_" and mid(7) skips "po_tmp_" before matching.
  const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  EXPECT_TRUE(uuid.match(QString::fromStdString(payload["id"].get<std::string>()).mid(3)).hasMatch());
  EXPECT_TRUE(QString::fromStdString(payload["id"].get<std::string>()).startsWith(QLatin1String("po_")));
  EXPECT_TRUE(uuid.match(QString::fromStdString(payload["client_temp_id"].get<std::string>()).mid(7)).hasMatch());
  EXPECT_TRUE(QString::fromStdString(payload["client_temp_id"].get<std::string>()).startsWith(QLatin1String("po_tmp_")));
  // The product name given by paperLine must not appear here; a line travels with its id,
  // quantity, cost and rate only.
  EXPECT_EQ(payload["lines"], Json::array({Json{{"product_id", "prd_1"}, {"qty_ordered", 3}, {"unit_cost_minor", 1250}, {"vat_rate_bps", 1740}}}));
  EXPECT_EQ(payload["created_by"], "usr_1");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Purchase order created (queued)"));
  // Leaving the form takes some turns of the event loop, so the location is waited for and then
  // compared, which prints both paths on failure.
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing"));
}

TEST_F(PoNewScreenTest, SaveAndSendQueuesTheCreateAndTheSendOfTheSameOrder) {
  openFilled();
  typeInto(QStringLiteral("po-new-shipping-cost"), QStringLiteral("200"));
  // Stands in for the calendar dialog and answers at once with three days after the day the form
  // offers.
  const auto pickDay = [](QWidget *, QDate initial, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return initial.addDays(3); };
  screen->setDatePicker(pickDay);
  // Awaited to the end, so the date is in the form before the click reads it.
  test::awaitTask(screen->pickExpectedDate());
  rig.click(QStringLiteral("po-new-save-send"));
  const auto rows = rig.outboxRows();
  // The order of the two rows matters: the send names an order that the create must have made
  // first. The id is chosen on the device, which lets both rows be queued without an answer from
  // the server.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].first, QStringLiteral("po.create"));
  EXPECT_EQ(rows[1].first, QStringLiteral("po.send"));
  EXPECT_EQ(rows[1].second["po_id"], rows[0].second["id"]);
  // The field takes taka and the payload paisa: 200 becomes 20000.
  EXPECT_EQ(rows[0].second["shipping_cost_minor"], 20000);
  // The form offered 14 December 2026, the picker added 3 days, and the 17th is sent as seconds
  // since the epoch.
  EXPECT_EQ(rows[0].second["expected_date"], QDateTime(QDate(2026, 12, 17), QTime(0, 0), Qt::UTC).toSecsSinceEpoch())
      << "the picked day's midnight UTC";
  EXPECT_EQ(rig.snackText(), QStringLiteral("Purchase order created & queued to send"));
}

TEST_F(PoNewScreenTest, ButtonsWaitForARealBranchAndALine) {
  // This branch id is the device's placeholder, not one an order may be placed for.
  rig.bindBranch(QStringLiteral("brn_local_dev"), QStringLiteral("This device"));
  open();
  screen->setSupplier(QStringLiteral("sup_square"), QStringLiteral("Square"));
  EXPECT_TRUE(rig.visible<PickField>(QStringLiteral("po-new-branch"))->shownText() != QStringLiteral("This device"))
      << "the placeholder branch is not taken";
  screen->addLine(paperLine("prd_1", 1, 100));
  // Supplier and line are in place by now, so the branch alone holds the buttons back.
  EXPECT_FALSE(enabled(QStringLiteral("po-new-save-send")));
  EXPECT_FALSE(enabled(QStringLiteral("po-new-save")));
  screen->setBranch(QStringLiteral("brn_gulshan"), QStringLiteral("Gulshan"));
  EXPECT_TRUE(enabled(QStringLiteral("po-new-save")));
  screen->removeLine(0);
  // The removed row and the empty notice are not in step with the call, so both are waited for
  // before they are checked.
  rig.settleUntil([&] { return !enabled(QStringLiteral("po-new-save")) && rig.visible(QStringLiteral("po-new-no-lines")) != nullptr; });
  EXPECT_FALSE(enabled(QStringLiteral("po-new-save"))) << "no line";
  EXPECT_NE(rig.visible(QStringLiteral("po-new-no-lines")), nullptr);
  // A click on the disabled button must do nothing, which the empty outbox proves.
  rig.click(QStringLiteral("po-new-save"));
  EXPECT_TRUE(rig.outboxRows().isEmpty());
}

TEST_F(PoNewScreenTest, TheSubtotalIsQuantityTimesCostWithoutShippingOrVat) {
  openFilled();
  typeInto(QStringLiteral("po-new-shipping-cost"), QStringLiteral("200"));
  // 3 × 1250 paisa is 3750, shown as Tk 37.50. Had the shipping been counted it would read Tk
  // 237.50, and the line's 1740 bps of VAT would raise it as well.
  EXPECT_EQ(rig.textOf(QStringLiteral("po-new-subtotal")), QStringLiteral("Tk 37.50"));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-new-line-figures-0")), QStringLiteral("3 × Tk 12.50 = Tk 37.50"));
  // Lines near the money cap still add up exactly.
  screen->addLine(paperLine("prd_2", 1'000'000, 1'000'000'000));
  // 1,000,000 pieces at 1,000,000,000 paisa make 10^15, and the first line adds 3750. The sum is
  // far beyond 32 bits, so the whole calculation has to stay in 64-bit integers.
  EXPECT_EQ(poSubtotalMinor(screen->lines()), 1'000'000'000'003'750);
}

// A shipping text the validator refuses would be dropped on create and erase the stored shipping on edit:
// it is told under the field and every save waits.
TEST_F(PoNewScreenTest, ARefusedShippingTextIsToldAndHoldsEverySave) {
  openFilled();
  // One text has a third decimal and the other a second point. Both must stay in the field as
  // typed, for the error to have something to speak about.
  for (const QString &typed : {QStringLiteral("150.555"), QStringLiteral("1.2.3")}) {
    typeInto(QStringLiteral("po-new-shipping-cost"), typed);
    EXPECT_FALSE(rig.textOf(QStringLiteral("po-new-shipping-cost-error")).isEmpty()) << typed.toStdString();
    EXPECT_FALSE(enabled(QStringLiteral("po-new-save"))) << typed.toStdString();
    EXPECT_FALSE(enabled(QStringLiteral("po-new-save-send"))) << typed.toStdString();
    rig.click(QStringLiteral("po-new-save"));
  }
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  // Clearing the field must lift the hold again, because shipping is optional.
  typeInto(QStringLiteral("po-new-shipping-cost"), QString());
  EXPECT_TRUE(rig.textOf(QStringLiteral("po-new-shipping-cost-error")).isEmpty()) << "a blank field is no error";
  EXPECT_TRUE(enabled(QStringLiteral("po-new-save")));
}

TEST_F(PoNewScreenTest, ACreateOnTheFirstPageLandsOnThePurchasingHome) {
  openFilled();
  // go() after openFilled() drops the page below the form, so there is nothing to pop. The save
  // then has to navigate to the purchasing home by itself instead of going back.
  rig.router->go(QStringLiteral("/home/purchasing/orders/new"));
  ASSERT_FALSE(rig.router->canPop());
  rig.click(QStringLiteral("po-new-save"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing"));
}

// The draft the edit tests start from. It has a date and notes to clear, a VAT rate of 0, no
// shipping cost and no branch name, and each of these gaps is used by a check on the PATCH or on
// the form.
PurchaseOrderDetailDto editedOrder() {
  return PurchaseOrderDetailDto::fromJson(Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"},
                                               {"supplier_name", "Square"}, {"branch_id", "brn_gulshan"}, {"status", "draft"},
                                               {"expected_date", 1'800'000'000}, {"notes", "Call before coming"},
                                               {"lines", Json::array({Json{{"product_id", "prd_1"}, {"product_name", "Napa"},
                                                                           {"qty_ordered", 5}, {"unit_cost_minor", 900}, {"vat_rate_bps", 0}}})}});
}

TEST_F(PoNewScreenTest, AnEditSendsOnePatchWithClearedFieldsAsNullAndNoUntouchedShipping) {
  // The order carries only a branch id, so the name shown in the branch field has to come from
  // this answer.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_gulshan"), dataAnswer(Json{{"id", "brn_gulshan"}, {"name", "Gulshan branch"}}));
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(Json{{"id", "po_1"}}));
  open(editedOrder());
  rig.settleUntil([&] { return rig.visible<PickField>(QStringLiteral("po-new-branch"))->shownText() == QStringLiteral("Gulshan branch"); });
  EXPECT_EQ(rig.visible(QStringLiteral("po-new-save-send")), nullptr) << "edit mode has one button";
  // Clear the date and the notes as the user would.
  const auto clear = rig.visible<PickField>(QStringLiteral("po-new-expected-date"))->props().onClear;
  // The handler is checked before it is called, as an unset one cannot be.
  ASSERT_TRUE(clear);
  clear();
  rig.find<QPlainTextEdit>(QStringLiteral("po-new-notes"))->clear();
  // Read before the save, so that the later comparison counts this save alone.
  const int bump = rig.container->read(purchasingCacheBumpProvider);
  rig.click(QStringLiteral("po-new-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")) == 1; }));
  // The server counts a request when it arrives, which is before the form has seen the answer. The
  // cache bump and the snack follow the answer and need this extra time.
  rig.settle(40);
  const Json body = rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")).front().bodyJson();
  // A cleared field is still sent, as null, so the server erases it. The shipping was not touched
  // and its key is left out, so whatever is stored there stays.
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"supplier_id", "branch_id", "expected_date", "notes", "lines"}));
  EXPECT_TRUE(body["expected_date"].is_null());
  EXPECT_TRUE(body["notes"].is_null());
  EXPECT_EQ(body["lines"], Json::array({Json{{"product_id", "prd_1"}, {"qty_ordered", 5}, {"unit_cost_minor", 900}}}))
      << "a rate below 1 bps is none";
  // Exactly one step: no bump would leave cached purchasing data stale, and a second would repeat
  // the work.
  EXPECT_EQ(rig.container->read(purchasingCacheBumpProvider), bump + 1);
  EXPECT_EQ(rig.snackText(), QStringLiteral("Purchase order updated"));
  EXPECT_TRUE(rig.outboxRows().isEmpty()) << "an edit goes to the server, not the outbox";
}

TEST_F(PoNewScreenTest, AnEditWithAValidShippingSendsItAndARefusedOneSendsNothing) {
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(Json{{"id", "po_1"}}));
  open(editedOrder());
  typeInto(QStringLiteral("po-new-shipping-cost"), QStringLiteral("150.555"));
  rig.click(QStringLiteral("po-new-save"));
  // Nothing is expected to happen here, so the wait has a short limit and must run out. It gives a
  // wrongly sent request time to arrive before the count is checked.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")) > 0; }, 100))
      << "a refused shipping was sent";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")), 0)
      << "the stored shipping is never overwritten with 0";
  typeInto(QStringLiteral("po-new-shipping-cost"), QStringLiteral("150.50"));
  rig.click(QStringLiteral("po-new-save"));
  // A total of one also proves that the first click, with 150.555 in the field, never reached the
  // server.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")) == 1; }));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")).front().bodyJson()["shipping_cost_minor"], 15050);
}

TEST_F(PoNewScreenTest, WhileAnEditSavesASpinnerStandsInPlaceOfTheLabel) {
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1"),
                   refusedAnswer(422, "validation_failed", "Supplier is inactive"));
  open(editedOrder());
  // The same button is followed through both saves, so the form must keep it and change only its
  // state.
  auto *save = rig.visible<QPushButton>(QStringLiteral("po-new-save"));
  ASSERT_NE(save, nullptr);
  // Looked up anew on each call, so the test does not depend on the ring being the same object
  // throughout.
  const auto spinner = [save] { return save->findChild<ButtonSpinner *>(QStringLiteral("po-new-save-spinner")); };
  ASSERT_NE(spinner(), nullptr);
  EXPECT_FALSE(spinner()->isVisible());

  // A refused save: the label is back and the ring gone, ready for another try.
  rig.click(QStringLiteral("po-new-save"));
  // The snack appears once the refusal has been handled, and only then are label, ring and button
  // worth checking.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  EXPECT_EQ(save->text(), QStringLiteral("Save changes"));
  EXPECT_FALSE(spinner()->isVisible());
  EXPECT_TRUE(save->isEnabled());

  // A save that is still on its way: no stray "…" for a label, a turning ring in the middle of the button.
  LoopbackHttpResponse held;
  held.stall = true;
  // Replaces the refusal for the same path. With the answer held back, the form stays in its
  // saving state while it is examined.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1"), held);
  rig.click(QStringLiteral("po-new-save"));
  // The refused save was the first request, so the held one is the second.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po_1")) == 2; }));
  ASSERT_TRUE(rig.settleUntil([&] { return spinner()->isVisible(); }));
  EXPECT_EQ(save->text(), QString());
  // With the label gone, the accessible name is what still tells a screen reader which button this
  // is.
  EXPECT_EQ(save->accessibleName(), QStringLiteral("Save changes"));
  EXPECT_FALSE(save->isEnabled());
  const QRect ring = spinner()->geometry();
  // One pixel is allowed because QRect::center() rounds down. A ring 16 wide at x 42 in a button
  // 101 wide has its centre at 49, the button at 50.
  EXPECT_LE(qAbs(ring.center().x() - save->rect().center().x()), 1);
  EXPECT_LE(qAbs(ring.center().y() - save->rect().center().y()), 1);
}

// --- The line sheet --------------------------------------------------------------------------------------

class PoLineSheetTest : public ::testing::Test {
 protected:
  // The kind of shop is fixed when the rig is built, so it comes through the constructor and a
  // derived fixture can choose another.
  explicit PoLineSheetTest(BusinessVertical vertical = BusinessVertical::virarozi) : rig(PaperRigOptions::shop(vertical)) {}
  // The sheet's callback writes into this fixture, so the window goes first, while the members are
  // still alive.
  void TearDown() override { rig.closeWindow(); }
  PoLineSheet *open() {
    sheet = rig.show([&](QWidget *parent) {
      return new PoLineSheet(*rig.container, [this](PurchaseOrderLineInput line) { committed = line; }, parent);
    });
    return sheet;
  }
  // Hands the product over directly, without the search. No pack size or dosage form is set, so
  // the sheet counts in pieces.
  void pick(const char *id, const char *name) {
    OrderProductHit hit;
    hit.id = QString::fromLatin1(id);
    hit.name = QString::fromLatin1(name);
    sheet->applyProduct(hit);
  }
  void typeInto(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    ASSERT_NE(field, nullptr) << key.toStdString();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(field, text);
    rig.settle(5);
  }
  bool addEnabled() const { return rig.visible<QPushButton>(QStringLiteral("po-line-sheet-add"))->isEnabled(); }

  PaperRig rig;
  PoLineSheet *sheet = nullptr;
  // The last line the sheet handed over. Tests that add more than once reset it, or expect
  // different values, so an old line cannot pass for a new one.
  std::optional<PurchaseOrderLineInput> committed;
};

TEST_F(PoLineSheetTest, AFreshSheetWaitsForAProductAndACostAndKeepsTheQuantityInBounds) {
  open();
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-qty"))->text(), QStringLiteral("1"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-unit-cost"))->text(), QStringLiteral("0"));
  EXPECT_FALSE(addEnabled());
  pick("prd_1", "Napa 500");
  EXPECT_FALSE(addEnabled()) << "a cost of 0";
  typeInto(QStringLiteral("po-line-unit-cost"), QStringLiteral("12.50"));
  EXPECT_TRUE(addEnabled());
  // The bounds are 1 and 1,000,000, both included. Product and cost are already valid, so the
  // quantity alone decides.
  const std::pair<const char *, bool> quantities[] = {{"1000000", true}, {"1000001", false}, {"0", false}, {"", false}};
  for (const auto &[qty, valid] : quantities) {
    typeInto(QStringLiteral("po-line-qty"), QString::fromLatin1(qty));
    EXPECT_EQ(addEnabled(), valid) << qty;
  }
}

TEST_F(PoLineSheetTest, CostsAreReadExactlyAndTheLineCarriesWhatWasTyped) {
  open();
  pick("prd_1", "");
  // A trailing point and a leading one are both read: "12." is 1200 paisa and ".5" is 50. A third
  // decimal is refused, not rounded.
  const std::pair<const char *, std::optional<qint64>> costs[] = {{"12.", 1200}, {".5", 50}, {"12.345", std::nullopt}};
  for (const auto &[text, paisa] : costs) {
    typeInto(QStringLiteral("po-line-unit-cost"), QString::fromLatin1(text));
    EXPECT_EQ(addEnabled(), paisa.has_value()) << text;
    if (!paisa) continue;
    rig.click(QStringLiteral("po-line-sheet-add"));
    ASSERT_TRUE(committed);
    EXPECT_EQ(committed->unitCostMinor, *paisa) << text;
    EXPECT_EQ(committed->productName, QStringLiteral("prd_1")) << "no name: the product id";
    EXPECT_EQ(committed->vatRateBps, 1740) << "the pharmacy's default rate";
  }
}

TEST_F(PoLineSheetTest, ABlankOrZeroVatRateGivesNoRate) {
  open();
  pick("prd_1", "Napa");
  typeInto(QStringLiteral("po-line-unit-cost"), QStringLiteral("5"));
  for (const char *vat : {"", "0"}) {
    typeInto(QStringLiteral("po-line-vat-bps"), QString::fromLatin1(vat));
    // Without the reset the second pass could succeed on the line from the first.
    committed.reset();
    rig.click(QStringLiteral("po-line-sheet-add"));
    ASSERT_TRUE(committed);
    EXPECT_EQ(committed->vatRateBps, std::nullopt) << vat;
  }
  EXPECT_EQ(rig.visible(QStringLiteral("po-line-variant-add")), nullptr) << "no colour split outside gadget shops";
}

// A strip of ten tablets ordered as the supplier sells it: ten strips at Tk 180 are 100 tablets at Tk 18, and
// the line names the tablet it counts; a product without a pack is counted as typed, with no toggle.
TEST_F(PoLineSheetTest, PacksTypedBecomeThePiecesTheLineCountsAndNames) {
  open();
  OrderProductHit strip;
  strip.id = QStringLiteral("prd_ace");
  strip.name = QStringLiteral("Ace Plus");
  strip.dosageForm = QStringLiteral("Tablet");
  strip.packSize = 10;
  sheet->applyProduct(strip);
  rig.settle(5);
  auto *toggle = rig.visible<QPushButton>(QStringLiteral("po-line-pack-toggle"));
  ASSERT_NE(toggle, nullptr);
  // The toggle names the mode it leads to, not the one in use.
  EXPECT_EQ(toggle->text(), QStringLiteral("Enter by piece")) << "a packed product opens in packs";
  ASSERT_NE(rig.visible(QStringLiteral("po-line-pack-entry")), nullptr);
  typeInto(QStringLiteral("grn-pack-packs"), QStringLiteral("10"));
  typeInto(QStringLiteral("grn-pack-cost"), QStringLiteral("180"));
  // 10 packs of 10 make 100 pieces, and Tk 180 a pack divided by 10 is Tk 18, or 1800 paisa a
  // piece. The pack fields write through to the piece fields, and those are what the line is built
  // from.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-qty"))->text(), QStringLiteral("100"));
  rig.click(QStringLiteral("po-line-sheet-add"));
  ASSERT_TRUE(committed);
  EXPECT_EQ(committed->qtyOrdered, 100);
  EXPECT_EQ(committed->unitCostMinor, 1800);
  // The unit comes from the dosage form "Tablet", in lower case.
  EXPECT_EQ(committed->uom, std::optional<QString>(QStringLiteral("tablet")));
  EXPECT_EQ(committed->toJson().value("uom", ""), "tablet");

  rig.click(QStringLiteral("po-line-pack-toggle"));
  EXPECT_EQ(rig.visible(QStringLiteral("po-line-pack-entry")), nullptr) << "by piece: the pack fields go";
  // A product without a pack must clear the unit left by the packed one, or Napa would be ordered
  // in tablets by accident.
  pick("prd_1", "Napa 500");
  EXPECT_EQ(rig.visible(QStringLiteral("po-line-pack-toggle")), nullptr);
  committed.reset();
  rig.click(QStringLiteral("po-line-sheet-add"));
  ASSERT_TRUE(committed);
  EXPECT_EQ(committed->uom, std::nullopt);
  EXPECT_FALSE(committed->toJson().contains("uom"));
}

class PoLineSheetGadgetTest : public PoLineSheetTest {
 protected:
  PoLineSheetGadgetTest() : PoLineSheetTest(BusinessVertical::gadget) {}
  // Rows are keyed from 0 in the order they are added, so i must equal the number of rows already
  // there.
  void colourRow(int i, const char *colour, const char *qty) {
    rig.click(QStringLiteral("po-line-variant-add"));
    typeInto(QStringLiteral("po-line-variant-value-%1").arg(i), QString::fromLatin1(colour));
    typeInto(QStringLiteral("po-line-variant-qty-%1").arg(i), QString::fromLatin1(qty));
  }
};

TEST_F(PoLineSheetGadgetTest, TheColourSplitMustAddUpToTheOrderedQuantity) {
  open();
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("po-line-vat-bps"))->text(), QStringLiteral("0"));
  pick("prd_phone", "Galaxy A15");
  typeInto(QStringLiteral("po-line-qty"), QStringLiteral("10"));
  typeInto(QStringLiteral("po-line-unit-cost"), QStringLiteral("18000"));
  // 6 and 3 make 9 of 10, which holds the line back; raising White to 4 closes the gap.
  colourRow(0, "Black", "6");
  colourRow(1, "White", "3");
  EXPECT_EQ(rig.textOf(QStringLiteral("po-line-variant-sum")), QStringLiteral("9/10"));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-line-variant-sum-warning")), QStringLiteral("Colour quantities must add up to the ordered qty (9/10)."));
  EXPECT_FALSE(addEnabled());
  typeInto(QStringLiteral("po-line-variant-qty-1"), QStringLiteral("4"));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-line-variant-sum")), QStringLiteral("10/10"));
  EXPECT_EQ(rig.visible(QStringLiteral("po-line-variant-sum-warning")), nullptr);
  // A region chosen and reset to "Not set" carries none; one kept stays.
  auto *region0 = rig.visible<QComboBox>(QStringLiteral("po-line-variant-region-0"));
  ASSERT_NE(region0, nullptr);
  // setCurrentIndex() does not emit activated(), so the user's choice is played by emitting it.
  // The last signal for this row carries 0, which leaves it without a region.
  region0->activated(1);
  region0->setCurrentIndex(1);
  region0->activated(0);
  auto *region1 = rig.visible<QComboBox>(QStringLiteral("po-line-variant-region-1"));
  region1->setCurrentIndex(1);
  region1->activated(1);
  rig.click(QStringLiteral("po-line-sheet-add"));
  ASSERT_TRUE(committed);
  ASSERT_EQ(committed->variantBreakdown.size(), 2);
  // Details left blank have no key at all.
  EXPECT_EQ(committed->variantBreakdown[0].toJson(), (Json{{"value", "Black"}, {"qty", 6}}));
  EXPECT_EQ(committed->variantBreakdown[1].value, QStringLiteral("White"));
  EXPECT_TRUE(committed->variantBreakdown[1].region.has_value());
}

TEST_F(PoLineSheetGadgetTest, RowsMissingAColourOrAQuantityAreIgnored) {
  open();
  pick("prd_phone", "Galaxy A15");
  typeInto(QStringLiteral("po-line-qty"), QStringLiteral("10"));
  typeInto(QStringLiteral("po-line-unit-cost"), QStringLiteral("18000"));
  colourRow(0, "Black", "");
  colourRow(1, "", "4");
  // Black has no quantity and the 4 has no colour, so neither row counts towards the sum.
  EXPECT_EQ(rig.textOf(QStringLiteral("po-line-variant-sum")), QStringLiteral("0/10"));
  EXPECT_TRUE(addEnabled()) << "an empty split does not hold the line back";
  rig.click(QStringLiteral("po-line-sheet-add"));
  ASSERT_TRUE(committed);
  EXPECT_TRUE(committed->variantBreakdown.isEmpty());
}

TEST(PoVariantBreakdownTest, TextsAreTrimmedAndBlanksAbsent) {
  const QList<VariantBreakdownEntry> entries =
      poVariantBreakdown({{QStringLiteral(" Blue "), QStringLiteral("2"), QStringLiteral(" 128GB "), QStringLiteral(""), QStringLiteral("  ")},
                          {QStringLiteral("Red"), QStringLiteral("x"), {}, {}, {}}});
  ASSERT_EQ(entries.size(), 1) << "a quantity that is not a whole number counts 0";
  EXPECT_EQ(entries[0].toJson(), (Json{{"value", "Blue"}, {"qty", 2}, {"storage", "128GB"}}));
  // Twenty digits exceed the largest qint64, 9223372036854775807. The text must be refused, not
  // wrapped or cut to some other quantity.
  EXPECT_EQ(poLineQty(QStringLiteral("99999999999999999999")), std::nullopt);
}

}  // namespace tavro::po_new_screen_test
