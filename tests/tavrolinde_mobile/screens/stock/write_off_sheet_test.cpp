// The write-off sheet in the operation panel, driven by its keys: the quantity held within the stock, the
// reason chip that stays through a second pick, the trimmed note, the value written off, its refusals, and
// a write-off booked once whatever happens to its answers, and two openings booked twice.
#include "tests/tavrolinde_mobile/screens/stock/stock_correction_test_support.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tests/support/booking_route.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace tavro::stock_correction_test {
namespace {

// Drives the sheet through a CorrectionRig: open it, pick a batch, fill widgets found by object
// name, confirm the PIN. Outcomes are read from the text on screen, the JSON body last posted to
// this path and the local stock. Where the answer matters, it is set before the PIN is confirmed,
// because confirming sends the request. The last two tests put a BookingRoute in place of a plain
// answer, to count requests and bookings and to compare the keys sent. The tests of the value line
// and of the refusal texts call the formatting functions directly, without a rig.
const QString kWriteOffPath = QStringLiteral("/api/write-offs");

// A body without lines gives an empty object, since Qt returns an undefined value past the end of
// an array. Checks on field values then fail instead of crashing, but a check that a field is
// absent would pass, so pair it with one that expects a value.
QJsonObject firstLine(const QJsonObject &body) { return body.value(QStringLiteral("lines")).toArray().first().toObject(); }

TEST(WriteOffSheetTest, TheQuantityStaysWithinTheStockShown) {
  CorrectionRig c;
  c.open(true);
  c.pick("b1");
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("1"));
  EXPECT_EQ(c.text(QStringLiteral("write-off-in-stock")), QStringLiteral("In stock: 12"));
  // With 12 in stock, 1 and 12 are the two ends of the accepted range, 13 and 0 the first values
  // outside it, and the empty text stands for a field cleared while typing.
  for (const auto &[typed, enabled] : {std::pair{"1", true}, std::pair{"12", true}, std::pair{"13", false}, std::pair{"0", false},
                                       std::pair{"", false}}) {
    c.setText(QStringLiteral("write-off-qty"), QString::fromLatin1(typed));
    EXPECT_EQ(c.enabled(QStringLiteral("write-off-submit")), enabled) << typed;
  }
  c.rig.click(QStringLiteral("write-off-back"));
  c.rig.settle(30);
  c.pick("b2");
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("0")) << "nothing to write off";
  EXPECT_FALSE(c.enabled(QStringLiteral("write-off-submit")));
}

TEST(WriteOffSheetTest, DamagedUnlessChosenAndTheChipOutlivesASecondPickWhileTheNoteDoesNot) {
  CorrectionRig c;
  c.open(true, 700);
  c.pick("b1");
  // The spaces around the x serve two checks: the request must carry "x", while the field must
  // still hold the text as typed.
  c.setText(QStringLiteral("write-off-note"), QStringLiteral("  x  "));
  // The answer's own message is "short", yet the sheet is expected to show a sentence of its own,
  // so the text is chosen by the code insufficient_stock.
  c.rig.server.route(QStringLiteral("POST"), kWriteOffPath, errorCode(409, "insufficient_stock", "short"));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-error")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("write-off-error")), QStringLiteral("This batch does not have enough stock."));
  // No reason chip has been touched so far, so the "damaged" expected here is the sheet's default.
  QJsonObject line = firstLine(c.lastBody(kWriteOffPath));
  EXPECT_EQ(line.value(QStringLiteral("reason_code")).toString(), QStringLiteral("damaged"));
  EXPECT_EQ(line.value(QStringLiteral("note")).toString(), QStringLiteral("x"));
  EXPECT_EQ(line.value(QStringLiteral("batch_id")).toString(), QStringLiteral("b1"));
  EXPECT_EQ(line.value(QStringLiteral("product_id")).toString(), QStringLiteral("p_b1"));
  EXPECT_EQ(c.lastBody(kWriteOffPath).value(QStringLiteral("manager_pin_hash")).toString(), CorrectionRig::pinHash());
  EXPECT_EQ(c.field(QStringLiteral("write-off-note"))->text(), QStringLiteral("  x  ")) << "a refusal keeps the form";

  // Two clicks tell a choice from a toggle: a chip that flipped on each click would end up
  // unselected.
  QTest::mouseClick(c.rig.visible(QStringLiteral("write-off-reason-expired")), Qt::LeftButton);
  QTest::mouseClick(c.rig.visible(QStringLiteral("write-off-reason-expired")), Qt::LeftButton);
  EXPECT_TRUE(c.rig.visible<FilterChip>(QStringLiteral("write-off-reason-expired"))->isSelectedChip()) << "a second tap keeps it";
  // Typing 5 makes the later check meaningful: the 1 found after picking b3 can only be a reset,
  // not a value left over from b1.
  c.setText(QStringLiteral("write-off-qty"), QStringLiteral("5"));
  c.rig.click(QStringLiteral("write-off-back"));
  c.rig.settle(30);
  c.pick("b3");
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("1"));
  EXPECT_EQ(c.field(QStringLiteral("write-off-note"))->text(), QString());
  EXPECT_FALSE(c.rig.visible(QStringLiteral("write-off-error")));
  EXPECT_TRUE(c.rig.visible<FilterChip>(QStringLiteral("write-off-reason-expired"))->isSelectedChip());
  EXPECT_FALSE(c.rig.visible<FilterChip>(QStringLiteral("write-off-reason-damaged"))->isSelectedChip());

  c.setText(QStringLiteral("write-off-note"), QStringLiteral("   "));
  // The 409 has to be replaced before the next confirmation. The value is in hundredths: 150050 is
  // 1,500 taka and 50 paisa, shown as 1,500.50.
  c.rig.server.route(QStringLiteral("POST"), kWriteOffPath, okData(Json{{"total_value_minor", 150050}}));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-result-value")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("write-off-result-value")), QStringLiteral("Value: Tk 1,500.50"));
  line = firstLine(c.lastBody(kWriteOffPath));
  // The key itself must be missing, not merely empty. The reason and quantity checks that follow
  // prove that a line was really sent.
  EXPECT_FALSE(line.contains(QStringLiteral("note"))) << "spaces alone are no note";
  EXPECT_EQ(line.value(QStringLiteral("reason_code")).toString(), QStringLiteral("expired"));
  EXPECT_EQ(line.value(QStringLiteral("qty")).toInt(), 1);
  EXPECT_EQ(c.localStock("b3"), 39);
}

TEST(WriteOffSheetTest, TheValueHasDecimalsOnlyWithPaisa) {
  EXPECT_EQ(writeOffResultLine(WriteOffResult{150000}, false), QStringLiteral("Value: Tk 1,500"));
  EXPECT_EQ(writeOffResultLine(WriteOffResult{150050}, false), QStringLiteral("Value: Tk 1,500.50"));
  EXPECT_EQ(writeOffResultLine(WriteOffResult{0}, false), QStringLiteral("Value: Tk 0"));
  // Only the Bengali label is compared, so this check says nothing about how the amount after it
  // is written.
  EXPECT_TRUE(writeOffResultLine(WriteOffResult{150000}, true).startsWith(QStringLiteral("মূল্য: ")));
}

TEST(WriteOffSheetTest, RefusalsReadAsTheirOwnTexts) {
  // Each rejection carries the same message, "no", so any difference between the resulting texts
  // comes from the code.
  const auto rejected = [](const char *code) { return WriteOffActionError(WriteOffActionErrorKind::rejected, QStringLiteral("no"), QString::fromLatin1(code)); };
  const WriteOffActionError offline(WriteOffActionErrorKind::offline, QStringLiteral("No connection to the worker"));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("manager_pin_invalid"), false), QStringLiteral("Manager PIN required or incorrect."));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("insufficient_stock"), true), QStringLiteral("এই ব্যাচে যথেষ্ট স্টক নেই।"));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("batch_not_found"), false), QStringLiteral("Batch not found — refresh the list."));
  // This code has no text of the sheet's own: the result must equal what the general
  // humanErrorText gives for the same error.
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("serialized_uses_units"), false), humanErrorText(ErrorValue(rejected("serialized_uses_units")), false));
  EXPECT_EQ(WriteOffSheet::messageFor(offline, false), QStringLiteral("Connection problem — check your internet and try again."));
}

// The server books each attempt and every answer is lost: the sheet says so and keeps its form; pressed
// again it sends the same write-off under the same key, so the stock is taken off once.
TEST(WriteOffSheetTest, AWriteOffWhoseAnswersWereLostIsBookedOnceWhenPressedAgain) {
  CorrectionRig c;
  c.open(true);
  c.pick("b1");
  // A quantity of 2 differs from the starting 1, so the form being kept and the later fall from 12
  // to 10 can both be told from defaults.
  c.setText(QStringLiteral("write-off-qty"), QStringLiteral("2"));
  test::BookingRoute route(c.rig.server, QStringLiteral("POST"), kWriteOffPath, okData(Json{{"total_value_minor", 2500}}),
                           test::BookingRoute::Loss::drop, 3);
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  // Through the client's back-off waits on the fake timers, until all three attempts were cut off.
  ASSERT_TRUE(c.rig.settleUntil([&] {
    // The error is looked for before time is moved. Each further round advances the fake timers by
    // 10 ms; without that the client's waits between attempts would not run out and the error
    // would not come.
    if (c.rig.visible(QStringLiteral("write-off-error"))) return true;
    c.rig.timers.advance(std::chrono::milliseconds(10));
    return false;
  }));
  EXPECT_EQ(route.requests(), 3);
  EXPECT_FALSE(c.rig.visible(QStringLiteral("write-off-result-value")));
  EXPECT_EQ(c.localStock("b1"), 12) << "the local row waits for the next pull";
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("2"));

  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-result-value")) != nullptr; }, 8000));
  EXPECT_EQ(route.bookings(), 1);
  // At least two requests are needed for the comparison of keys to mean anything, and a non-empty
  // list is needed for first().
  ASSERT_GE(route.requests(), 2);
  for (const QByteArray &key : route.keys()) EXPECT_EQ(key, route.keys().first());
  // Equal keys are not enough, since a row of empty ones would also match.
  EXPECT_FALSE(route.keys().first().isEmpty());
  // 12 - 2 = 10: the quantity comes off the local row once, with the answer that got through,
  // although the server was asked several times.
  EXPECT_EQ(c.localStock("b1"), 10);
}

// Two openings of the sheet are two write-offs, even of the same batch and quantity.
TEST(WriteOffSheetTest, TwoOpeningsAreTwoWriteOffs) {
  CorrectionRig c;
  // The route is made outside the loop so that its counts and keys span both openings. With no
  // answers lost, each opening should account for one request.
  test::BookingRoute route(c.rig.server, QStringLiteral("POST"), kWriteOffPath, okData(Json{{"total_value_minor", 1250}}),
                           test::BookingRoute::Loss::drop, 0);
  for (int opening = 0; opening < 2; ++opening) {
    c.open(true);
    c.pick("b1");
    ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
    ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-done")) != nullptr; }, 8000));
    c.rig.click(QStringLiteral("write-off-done"));
    // The sheet must be gone before the next round, or the second pass could act on the first
    // opening instead of a new one.
    ASSERT_TRUE(c.rig.settleUntil([&] { return c.closed(); }));
  }
  EXPECT_EQ(route.bookings(), 2);
  // An assertion rather than an expectation, because the next line indexes two keys.
  ASSERT_EQ(route.requests(), 2);
  EXPECT_NE(route.keys()[0], route.keys()[1]);
  // Both openings keep the starting quantity of 1, so 12 - 1 - 1 = 10.
  EXPECT_EQ(c.localStock("b1"), 10);
}

}  // namespace
}  // namespace tavro::stock_correction_test
