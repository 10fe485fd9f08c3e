// The write-off sheet in the operation panel, driven by its keys: the quantity held within the stock, the
// reason chip that stays through a second pick, the trimmed note, the value written off, its refusals, and
// a write-off the server applied before the connection dropped.
#include "tests/tavrolinde_mobile/screens/stock/stock_correction_test_support.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace tavro::stock_correction_test {
namespace {

const QString kWriteOffPath = QStringLiteral("/api/write-offs");

QJsonObject firstLine(const QJsonObject &body) { return body.value(QStringLiteral("lines")).toArray().first().toObject(); }

TEST(WriteOffSheetTest, TheQuantityStaysWithinTheStockShown) {
  CorrectionRig c;
  c.open(true);
  c.pick("b1");
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("1"));
  EXPECT_EQ(c.text(QStringLiteral("write-off-in-stock")), QStringLiteral("In stock: 12"));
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
  c.setText(QStringLiteral("write-off-note"), QStringLiteral("  x  "));
  c.rig.server.route(QStringLiteral("POST"), kWriteOffPath, errorCode(409, "insufficient_stock", "short"));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-error")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("write-off-error")), QStringLiteral("This batch does not have enough stock."));
  QJsonObject line = firstLine(c.lastBody(kWriteOffPath));
  EXPECT_EQ(line.value(QStringLiteral("reason_code")).toString(), QStringLiteral("damaged"));
  EXPECT_EQ(line.value(QStringLiteral("note")).toString(), QStringLiteral("x"));
  EXPECT_EQ(line.value(QStringLiteral("batch_id")).toString(), QStringLiteral("b1"));
  EXPECT_EQ(line.value(QStringLiteral("product_id")).toString(), QStringLiteral("p_b1"));
  EXPECT_EQ(c.lastBody(kWriteOffPath).value(QStringLiteral("manager_pin_hash")).toString(), CorrectionRig::pinHash());
  EXPECT_EQ(c.field(QStringLiteral("write-off-note"))->text(), QStringLiteral("  x  ")) << "a refusal keeps the form";

  QTest::mouseClick(c.rig.visible(QStringLiteral("write-off-reason-expired")), Qt::LeftButton);
  QTest::mouseClick(c.rig.visible(QStringLiteral("write-off-reason-expired")), Qt::LeftButton);
  EXPECT_TRUE(c.rig.visible<FilterChip>(QStringLiteral("write-off-reason-expired"))->isSelectedChip()) << "a second tap keeps it";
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
  c.rig.server.route(QStringLiteral("POST"), kWriteOffPath, okData(Json{{"total_value_minor", 150050}}));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-result-value")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("write-off-result-value")), QStringLiteral("Value: Tk 1,500.50"));
  line = firstLine(c.lastBody(kWriteOffPath));
  EXPECT_FALSE(line.contains(QStringLiteral("note"))) << "spaces alone are no note";
  EXPECT_EQ(line.value(QStringLiteral("reason_code")).toString(), QStringLiteral("expired"));
  EXPECT_EQ(line.value(QStringLiteral("qty")).toInt(), 1);
  EXPECT_EQ(c.localStock("b3"), 39);
}

TEST(WriteOffSheetTest, TheValueHasDecimalsOnlyWithPaisa) {
  EXPECT_EQ(writeOffResultLine(WriteOffResult{150000}, false), QStringLiteral("Value: Tk 1,500"));
  EXPECT_EQ(writeOffResultLine(WriteOffResult{150050}, false), QStringLiteral("Value: Tk 1,500.50"));
  EXPECT_EQ(writeOffResultLine(WriteOffResult{0}, false), QStringLiteral("Value: Tk 0"));
  EXPECT_TRUE(writeOffResultLine(WriteOffResult{150000}, true).startsWith(QStringLiteral("মূল্য: ")));
}

TEST(WriteOffSheetTest, RefusalsReadAsTheirOwnTexts) {
  const auto rejected = [](const char *code) { return WriteOffActionError(WriteOffActionErrorKind::rejected, QStringLiteral("no"), QString::fromLatin1(code)); };
  const WriteOffActionError offline(WriteOffActionErrorKind::offline, QStringLiteral("No connection to the worker"));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("manager_pin_invalid"), false), QStringLiteral("Manager PIN required or incorrect."));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("insufficient_stock"), true), QStringLiteral("এই ব্যাচে যথেষ্ট স্টক নেই।"));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("batch_not_found"), false), QStringLiteral("Batch not found — refresh the list."));
  EXPECT_EQ(WriteOffSheet::messageFor(rejected("serialized_uses_units"), false), humanErrorText(ErrorValue(rejected("serialized_uses_units")), false));
  EXPECT_EQ(WriteOffSheet::messageFor(offline, false), QStringLiteral("Connection problem — check your internet and try again."));
}

TEST(WriteOffSheetTest, AWriteOffAppliedBeforeTheConnectionDroppedIsBookedOnceAndShownAsFailed) {
  CorrectionRig c;
  c.open(true);
  c.pick("b1");
  c.setText(QStringLiteral("write-off-qty"), QStringLiteral("2"));
  int booked = 0;
  c.rig.server.route(QStringLiteral("POST"), kWriteOffPath, [&booked](const test::LoopbackHttpRequest &) {
    ++booked;  // the server applies it, then the connection goes
    return LoopbackHttpResponse::connectionReset();
  });
  ASSERT_TRUE(c.confirmPin(QStringLiteral("write-off")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("write-off-error")) != nullptr; }));
  c.rig.settle(300);
  EXPECT_EQ(booked, 1) << "never sent again";
  EXPECT_FALSE(c.text(QStringLiteral("write-off-error")).isEmpty());
  EXPECT_FALSE(c.rig.visible(QStringLiteral("write-off-result-value")));
  EXPECT_EQ(c.localStock("b1"), 12) << "the local row waits for the next pull";
  EXPECT_EQ(c.field(QStringLiteral("write-off-qty"))->text(), QStringLiteral("2"));
}

}  // namespace
}  // namespace tavro::stock_correction_test
