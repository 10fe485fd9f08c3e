// A new supplier return over returnable stock from a loopback server: the supplier chips and their labels,
// pre-selection, the quantity field's clamping, default reasons by bucket and vertical, the total, the
// create body read back, the route replaced on success, a refusal keeping every choice, and the empty state.
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::supplier_returns_test {

// The product id and batch number are built from the batch id, so "b1" carries product "p-b1" and
// batch number "B-b1"; the create body test compares against those derived ids. The 12 days until
// expiry are the same for each batch, whatever its bucket: b3 says "expired" with 12 days left and
// still defaults to the reason "expired".
Json batch(const char *id, qint64 onHand, qint64 cost, const char *bucket) {
  return Json{{"batch_id", id}, {"batch_no", std::string("B-") + id}, {"product_id", std::string("p-") + id}, {"product_name", "Napa 500"},
              {"qty_on_hand", onHand}, {"cost_minor", cost}, {"days_until_expiry", 12}, {"bucket", bucket}};
}

// Two supplier groups. Square has counts of 2 batches and 1 unit beside three batch lines, so a
// chip reading "(3)" shows that the label adds the counts and doesn't count the lines. Its batches
// cover stock above zero, zero stock (b2) and an expired bucket (b3). The second group has no
// supplier_id, which is what makes its chip a disabled one named by position.
Json stock() {
  return Json{{"suppliers",
               Json::array({Json{{"supplier_id", "sup_sq"}, {"supplier_name", "Square"}, {"batch_count", 2}, {"unit_count", 1}, {"urgent_count", 2},
                                 {"batch_lines", Json::array({batch("b1", 5, 1000, "urgent"), batch("b2", 0, 700, "ok"), batch("b3", 10, 250, "expired")})},
                                 {"unit_lines", Json::array({Json{{"unit_id", "u1"}, {"product_id", "p-u1"}, {"product_name", "Phone"},
                                                                  {"imei", "356789104563217"}, {"cost_minor", 50'000}}})}},
                            Json{{"supplier_name", "Opening stock"}, {"batch_count", 1}, {"batch_lines", Json::array({batch("b9", 3, 100, "ok")})}}})}};
}

TEST(SupplierReturnReasons, DefaultsByBucketAndVerticalAndTheOfferedCodes) {
  struct Case {
    const char *bucket;
    bool gadget;
    const char *reason;
  };
  // The same bucket can lead to different reasons by vertical: "ok" gives "damaged" outside gadget
  // and "overstock" inside it. "expired" and "soon" fall back to "damaged" for gadget, whose list
  // holds no expiry code.
  for (const Case &c : {Case{"expired", false, "expired"}, Case{"urgent", false, "near_expiry"}, Case{"soon", false, "near_expiry"},
                        Case{"ok", false, "damaged"}, Case{"ok", true, "overstock"}, Case{"expired", true, "damaged"}, Case{"soon", true, "damaged"}}) {
    ReturnableBatchLineDto line;
    line.bucket = QString::fromLatin1(c.bucket);
    // The bucket and the flag are streamed into the failure text, so a failing row of the table
    // can be told from the others.
    EXPECT_EQ(supplierReturnDefaultBatchReason(line, c.gadget), QString::fromLatin1(c.reason)) << c.bucket << c.gadget;
    // What is sent is always a code the list offers.
    EXPECT_TRUE(supplierReturnReasonCodes(c.gadget).contains(supplierReturnDefaultBatchReason(line, c.gadget)));
  }
  // The whole gadget list is pinned, order included, since the codes fill the reason box in a
  // fixed order. For the other verticals just the first entry is checked.
  EXPECT_EQ(supplierReturnReasonCodes(true), (QStringList{QStringLiteral("damaged"), QStringLiteral("defective"), QStringLiteral("overstock"), QStringLiteral("other")}));
  EXPECT_EQ(supplierReturnReasonCodes(false).first(), QStringLiteral("near_expiry"));
  EXPECT_EQ(supplierReturnReasonLabel(QStringLiteral("overstock"), true), QStringLiteral("অতিরিক্ত স্টক"));
  // A code without a label of its own comes back unchanged, so a reason the program doesn't know
  // still shows as readable text and not as a blank.
  EXPECT_EQ(supplierReturnReasonLabel(QStringLiteral("lost_in_transit"), false), QStringLiteral("lost_in_transit"));
}

TEST(SupplierReturnGroupLabel, CountsAndTheUrgentSuffixOnlyWhereExpiryIsTracked) {
  ReturnableSupplierGroupDto group;
  group.supplierName = QStringLiteral("Square");
  group.batchCount = 2;
  group.unitCount = 1;
  group.urgentCount = 2;
  // The number in brackets is batches plus units, 2 + 1 = 3. The second argument turns the urgent
  // suffix on and the third picks Bengali.
  EXPECT_EQ(supplierReturnGroupLabel(group, true, false), QStringLiteral("Square (3) · urgent 2"));
  EXPECT_EQ(supplierReturnGroupLabel(group, false, false), QStringLiteral("Square (3)"));
  // Zero urgent batches drop the suffix even with expiry tracking on, and a group without a
  // supplier name gets the Bengali word for unassigned in its place.
  group.urgentCount = 0;
  group.supplierName.reset();
  EXPECT_EQ(supplierReturnGroupLabel(group, true, true), QStringLiteral("অনির্ধারিত (3)"));
}

// Shared fixture: a test registers any POST answer it needs on the rig's server, calls open() to
// load the form from a stock answer, then drives the widgets by object name and reads the result
// from the screen, the server's request log or the router.
class SupplierReturnNewTest : public ::testing::Test {
 protected:
  // The options have to arrive through the constructor because the rig signs in with its vertical
  // while it is being built; a derived fixture passes its own.
  explicit SupplierReturnNewTest(ReturnsRigOptions options = ReturnsRigOptions()) : rig(std::move(options)) {}
  SupplierReturnNewScreen *open(std::optional<QString> supplierId = std::nullopt, const Json &data = stock()) {
    // The stock route is registered before the screen exists, so the answer is ready when the
    // screen asks for it.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"), dataAnswer(data));
    // The list is opened first and the form pushed on top, which gives a stack of two. The success
    // test relies on this: after the form is replaced the stack must still hold two entries.
    rig.router->go(QStringLiteral("/home/purchasing/supplier-returns"));
    rig.router->push(QStringLiteral("/home/purchasing/supplier-returns/new"));
    // The screen is constructed here directly with the rig's router, and the widget parent owns
    // it, so the fixture keeps a plain pointer that it never deletes.
    screen = rig.show([&](QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), supplierId, parent); });
    rig.settleUntil([&] { return rig.visible(QStringLiteral("return-new-loading")) == nullptr; });
    rig.settle(20);
    return screen;
  }
  // Returns null when the field isn't visible, for example before a supplier is picked, so a test
  // that isn't sure of the selection checks the pointer first.
  QLineEdit *qty(const char *batch) { return rig.visible<QLineEdit>(QStringLiteral("return-qty-") + QString::fromLatin1(batch)); }
  QPushButton *createButton() { return rig.visible<QPushButton>(QStringLiteral("return-create-button")); }

  ReturnsRig rig;
  SupplierReturnNewScreen *screen = nullptr;
};

TEST_F(SupplierReturnNewTest, ChipsPreselectTheGivenSupplierAndAGroupWithoutOneIsDisabled) {
  open(QStringLiteral("sup_sq"));
  // The first stock request is read back to see that the form asks for stock 180 days ahead.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"))
                .at(0).query.queryItemValue(QStringLiteral("days_ahead")),
            QStringLiteral("180"));
  auto *chip = rig.find<FilterChip>(QStringLiteral("return-supplier-sup_sq"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->text(), QStringLiteral("Square (3) · urgent 2"));
  EXPECT_TRUE(chip->isSelectedChip());
  // A group without a supplier id has nothing to name its chip by, so its index in the answer is
  // used: "Opening stock" is the second group, hence 1.
  EXPECT_FALSE(rig.find<FilterChip>(QStringLiteral("return-supplier-unassigned-1"))->isEnabled());
  ASSERT_NE(qty("b1"), nullptr);
  // Both kinds of line outside the gadget vertical: both headers, units first.
  EXPECT_NE(rig.visible(QStringLiteral("return-units-header")), nullptr);
  ASSERT_NE(rig.visible(QStringLiteral("return-batches-header")), nullptr);
  // A compact muted title: 14 px, semi-bold, spaced out by 0.4 px.
  const QFont header = rig.visible(QStringLiteral("return-batches-header"))->font();
  EXPECT_EQ(header.pixelSize(), 14);
  EXPECT_EQ(header.weight(), QFont::DemiBold);
  EXPECT_EQ(header.letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_NEAR(header.letterSpacing(), 0.4, 1.0 / 64);  // kept in 64ths of a pixel
  EXPECT_EQ(createButton(), nullptr) << "nothing is chosen yet";
}

TEST_F(SupplierReturnNewTest, AnUnknownSupplierIdLeavesPickASupplier) {
  // This id is in neither group of the stock answer, so the form must ignore it and ask for a
  // supplier instead of selecting one that has no lines.
  open(QStringLiteral("sup_gone"));
  EXPECT_NE(rig.visible(QStringLiteral("return-pick-supplier")), nullptr);
  EXPECT_FALSE(screen->selectedGroup().has_value());
}

TEST_F(SupplierReturnNewTest, TheQuantityFieldClampsToTheStockOnHand) {
  open(QStringLiteral("sup_sq"));
  // Batch b1 has 5 on hand: typing 9 stores 5 and rewrites the text to match, so the field and the
  // stored quantity can't disagree.
  rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("9"));
  EXPECT_EQ(screen->quantityOf(QStringLiteral("b1")), 5);
  EXPECT_EQ(qty("b1")->text(), QStringLiteral("5")) << "above on-hand is rewritten to the stock";
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("return-qty-plus-b1"))->isEnabled());
  // The field still holds the clamped 5, so it is emptied before the 0 is typed.
  qty("b1")->clear();
  rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("0"));
  EXPECT_EQ(screen->quantityOf(QStringLiteral("b1")), 0);
  EXPECT_EQ(qty("b1")->text(), QStringLiteral("0")) << "a typed 0 stays as typed";
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("return-qty-minus-b1"))->isEnabled());
  rig.click(QStringLiteral("return-qty-plus-b1"));
  EXPECT_EQ(qty("b1")->text(), QStringLiteral("1"));
  EXPECT_NE(rig.visible(QStringLiteral("return-reason-b1")), nullptr) << "a chosen quantity asks for its reason";
  rig.click(QStringLiteral("return-qty-minus-b1"));
  EXPECT_EQ(qty("b1")->text(), QString()) << "minus from 1 empties the field";
  EXPECT_EQ(rig.visible(QStringLiteral("return-reason-b1")), nullptr);
  // Nothing on hand: both buttons off and whatever is typed holds 0.
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("return-qty-plus-b2"))->isEnabled());
  EXPECT_FALSE(rig.visible<QToolButton>(QStringLiteral("return-qty-minus-b2"))->isEnabled());
  // With nothing on hand the typed 4 clamps to 0 and the field is emptied, unlike the 0 typed into
  // b1, which stays visible.
  rig.type(QStringLiteral("return-qty-b2"), QStringLiteral("4"));
  EXPECT_EQ(screen->quantityOf(QStringLiteral("b2")), 0);
  EXPECT_EQ(qty("b2")->text(), QString());
}

TEST_F(SupplierReturnNewTest, TheTotalAndTheCreateBodyReadBackAndSuccessReplacesTheForm) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns"),
                   dataAnswer(Json{{"id", "sr_new"}, {"return_no", "SR-9"}, {"status", "draft"}, {"lines", Json::array()}}));
  open(QStringLiteral("sup_sq"));
  rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("2"));
  rig.type(QStringLiteral("return-qty-b3"), QStringLiteral("4"));
  // The reason box exists for b1 only because a quantity above zero was typed first; its first
  // entry is the default for the "urgent" bucket.
  auto *reason = rig.visible<QComboBox>(QStringLiteral("return-reason-b1"));
  EXPECT_EQ(reason->itemData(0).toString(), QStringLiteral("near_expiry"));
  reason->setCurrentIndex(reason->findData(QStringLiteral("other")));
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
  // emitted by hand to act as one.
  emit reason->activated(reason->currentIndex());
  rig.click(QStringLiteral("return-unit-u1"));
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("return-unit-check-u1"))->isChecked()) << "a click on the row ticks it";
  // 2,000 + 1,000 + 50,000 = 53,000 minor units, which the button shows as Tk 530.00.
  EXPECT_EQ(screen->totalMinor(), 2 * 1000 + 4 * 250 + 50'000);
  EXPECT_EQ(createButton()->text(), QStringLiteral("Create draft return · Tk 530.00"));
  rig.click(QStringLiteral("return-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns")) == 1; }));
  const Json body = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns")).at(0).bodyJson();
  EXPECT_EQ(body["supplier_id"], "sup_sq");
  // Batch lines come before unit lines in the body, though the form shows units first. Batch b2 is
  // absent because its quantity is 0. b1 carries the reason picked by hand, b3 its bucket's
  // default, and the unit a quantity of 1 with the default "defective". Json keeps insertion order
  // and compares by it, so the order of the keys counts as well.
  EXPECT_EQ(body["lines"],
            Json::array({Json{{"product_id", "p-b1"}, {"batch_id", "b1"}, {"qty", 2}, {"cost_minor", 1000}, {"reason", "other"}},
                         Json{{"product_id", "p-b3"}, {"batch_id", "b3"}, {"qty", 4}, {"cost_minor", 250}, {"reason", "expired"}},
                         Json{{"product_id", "p-u1"}, {"unit_id", "u1"}, {"qty", 1}, {"cost_minor", 50'000}, {"reason", "defective"}}}));
  // The id in the new location comes from the server's answer, so this also shows that the form
  // read the reply before it left.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/purchasing/supplier-returns/sr_new"); }));
  ASSERT_EQ(rig.router->stack().size(), 2u) << "the form is replaced, so Back goes to the list";
}

TEST_F(SupplierReturnNewTest, ARefusalKeepsEveryChoiceAndReChoosingTheChipClearsThem) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns"), refusedAnswer(409, "stock_changed", "Stock changed meanwhile"));
  open(QStringLiteral("sup_sq"));
  rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("3"));
  rig.click(QStringLiteral("return-unit-check-u1"));
  rig.click(QStringLiteral("return-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack().contains(QStringLiteral("Stock changed meanwhile")); }));
  EXPECT_EQ(screen->quantityOf(QStringLiteral("b1")), 3);
  // Two lines are left after the refusal: batch b1 and unit u1. The create button is enabled
  // again, so the same choices can be sent once more.
  EXPECT_EQ(screen->lines().size(), 2);
  EXPECT_TRUE(createButton()->isEnabled());
  // The chip is already selected; choosing it again still starts the supplier over, with
  // quantities and ticks cleared in both the stored state and the widgets.
  rig.click(QStringLiteral("return-supplier-sup_sq"));
  EXPECT_EQ(screen->quantityOf(QStringLiteral("b1")), 0);
  EXPECT_TRUE(screen->lines().isEmpty());
  EXPECT_EQ(qty("b1")->text(), QString());
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("return-unit-check-u1"))->isChecked());
}

TEST_F(SupplierReturnNewTest, NoStockOffersReceiveStock) {
  open(std::nullopt, Json{{"suppliers", Json::array()}});
  auto *empty = rig.visible<EmptyState>(QStringLiteral("return-new-empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No returnable stock"));
  rig.click(QStringLiteral("return-receive-stock"));
  // The wait ends when the location matches, and the comparison after it prints the actual
  // location if it never did.
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/inventory/receive/new"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/inventory/receive/new"));
}

ReturnsRigOptions gadgetOptions() {
  ReturnsRigOptions options;
  options.vertical = BusinessVertical::gadget;
  return options;
}

class SupplierReturnNewGadgetTest : public SupplierReturnNewTest {
 protected:
  // Only the vertical changes; open() serves the same stock, so differences from the base tests
  // come from the gadget rules alone.
  SupplierReturnNewGadgetTest() : SupplierReturnNewTest(gadgetOptions()) {}
};

TEST_F(SupplierReturnNewGadgetTest, ExpiryIsNotShownAndAnExpiryBucketDefaultsToAnOfferedReason) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns"), dataAnswer(Json{{"id", "sr_g"}}));
  open(QStringLiteral("sup_sq"));
  // The stock answer still says two urgent batches, yet the chip leaves the suffix out because
  // gadget shops don't track expiry.
  EXPECT_EQ(rig.find<FilterChip>(QStringLiteral("return-supplier-sup_sq"))->text(), QStringLiteral("Square (3)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("return-batches-header")), QStringLiteral("Stock lots"));
  EXPECT_EQ(rig.textOf(QStringLiteral("return-status-b1")), QStringLiteral("On-hand: 5"));
  rig.type(QStringLiteral("return-qty-b3"), QStringLiteral("1"));
  // b3 is in the "expired" bucket, a code the gadget list doesn't offer. The box and the line to
  // be sent must both hold "damaged"; a default outside the list would let them differ.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("return-reason-b3"))->currentData().toString(), QStringLiteral("damaged"));
  EXPECT_EQ(screen->lines().at(0).reason, QStringLiteral("damaged"));
}

}  // namespace tavro::supplier_returns_test
