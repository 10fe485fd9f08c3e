// The cash receipt sheet driven through its keys: how a typed amount is read, what a new and an edited
// receipt send (the manager's PIN only for a changed amount), the purposes and method it opens with, and
// the day it sends and reopens, and a receipt recorded once whatever happens to its answer.
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"

#include "tests/support/booking_route.h"
#include "tests/support/live_language_check.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <gtest/gtest.h>

namespace tavro::cash_receipts_test {
namespace {

// An existing receipt for the edit tests. The id csr_7 has to match the PATCH path those tests
// route, and the default 50'000 is in paisa, so the amount field opens with "500".
CashReceipt recorded(qint64 amount = 50'000, QString purpose = QStringLiteral("owner_capital"), QString method = QStringLiteral("bkash")) {
  CashReceipt receipt;
  receipt.id = QStringLiteral("csr_7");
  receipt.purpose = std::move(purpose);
  receipt.amountMinor = amount;
  receipt.method = std::move(method);
  // The day is held as midnight UTC. The edit test relies on this twice: the sheet must reopen on
  // 20 May and send back the very same second when the day is left alone.
  receipt.receivedAt = QDateTime::fromSecsSinceEpoch(utcMidnight(2026, 5, 20), QTimeZone::utc());
  receipt.reference = QStringLiteral("TRX1");
  receipt.branchId = QStringLiteral("brn_dhanmondi");
  return receipt;
}

// No receipt means a new one. The sheet opens on the first purpose in the list, so the order here
// matters to the tests; the last list, the custom purposes, is empty.
CashReceiptSheetInputs newInputs() {
  return CashReceiptSheetInputs{std::nullopt, {QStringLiteral("owner_capital"), QStringLiteral("other")}, {}};
}

TEST(CashReceiptSheetAmount, TypedAmountsAreReadExactly) {
  // Amounts are typed in taka and expected in paisa, with half a paisa rounded up: "0.005" is 0.5
  // paisa and gives 1. "1.005" must give 101, which arithmetic in doubles would miss, since 1.005
  // * 100 comes out just under 100.5. The ceiling is inclusive: 10000000 passes and one paisa more
  // is refused with its own text.
  const struct {
    const char *typed;
    std::optional<qint64> paisa;
    const char *error;
  } cases[] = {{" 12.5 ", 1250, ""},
               {"0.005", 1, ""},
               {"1.005", 101, ""},
               {"10000000", 1'000'000'000, ""},
               {"10000000.01", std::nullopt, "That amount is too large — check for an extra zero."},
               {"0", std::nullopt, "Enter an amount greater than zero."},
               {"-1", std::nullopt, "Enter an amount greater than zero."},
               {"abc", std::nullopt, "Enter an amount greater than zero."},
               {"inf", std::nullopt, "Enter an amount greater than zero."},
               {"nan", std::nullopt, "Enter an amount greater than zero."},
               {"", std::nullopt, "Enter an amount greater than zero."}};
  ReceiptsRig rig;
  // One sheet reads every row, so each typed amount must replace the result of the row before. The
  // accepted rows come first, which means the empty error is checked only before anything has been
  // refused.
  CashReceiptSheet *sheet = rig.openSheet(newInputs());
  for (const auto &c : cases) {
    rig.type(QStringLiteral("cash-receipt-sheet-amount"), QString::fromUtf8(c.typed));
    // Building the input also sets the error text, so it has to run before errorText() is read. A
    // refused amount must give no input at all, not an input with an amount of 0.
    const std::optional<CashReceiptInput> input = sheet->buildInput();
    EXPECT_EQ(input ? std::optional<qint64>(input->amountMinor) : std::nullopt, c.paisa) << c.typed;
    EXPECT_EQ(sheet->errorText(), QString::fromUtf8(c.error)) << c.typed;
  }
}

TEST(CashReceiptSheetSave, ANewReceiptSendsTheSevenKeysWithItsDayAndRealBranch) {
  // Run once with a real branch and once with brn_local_dev, which must go out as a null branch_id
  // instead of as its own id.
  for (const bool realBranch : {true, false}) {
    ReceiptsRig rig;
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/cash-receipts"),
                     okData(Json{{"receipt", receiptJson("csr_new", "other", 1, "cash", 0)}}));
    BranchContext branch;
    branch.branchId = realBranch ? QStringLiteral("brn_gulshan") : QStringLiteral("brn_local_dev");
    // Set before the sheet is opened, so the branch is already in place whenever the sheet reads
    // it.
    rig.container->set(branchContextProvider, branch);
    CashReceiptSheet *sheet = rig.openSheet(newInputs());
    EXPECT_EQ(sheet->purpose(), QStringLiteral("owner_capital"));
    EXPECT_EQ(sheet->date(), QDate(2026, 6, 9));
    // The day the picker will answer with, set before the press that opens it.
    rig.nextPick = QDate(2026, 6, 3);
    rig.press(QStringLiteral("cash-receipt-sheet-date"));
    // The result of this wait is not asserted; if it runs out, the comparison below fails and
    // prints the text actually shown.
    rig.settleUntil([&] { return rig.textOf(QStringLiteral("cash-receipt-sheet-date")) == QStringLiteral("3 Jun 2026"); });
    EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-date")), QStringLiteral("3 Jun 2026"));
    const auto [initial, first, last] = rig.pickerAsked.last();
    EXPECT_EQ(first, QDate(2020, 1, 1));
    // The last day offered is 366 days after the 9 June 2026 the sheet opened on, so later days
    // can be picked too.
    EXPECT_EQ(last, QDate(2027, 6, 10));
    rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("250"));
    rig.type(QStringLiteral("cash-receipt-sheet-description"), QStringLiteral("  Float  "));
    rig.press(QStringLiteral("cash-receipt-sheet-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
    EXPECT_EQ(rig.closed, true);
    const QList<test::LoopbackHttpRequest> posts = rig.sent("POST", QStringLiteral("/api/cash-receipts"));
    ASSERT_EQ(posts.size(), 1);
    // The whole body is compared, so a missing or an extra key fails. The untouched reference must
    // be present as null, the description loses its outer spaces, 250 becomes 25'000 paisa, and
    // the method is the cash the sheet opened with.
    const Json expected{{"purpose", "owner_capital"},     {"amount_minor", 25'000}, {"method", "cash"},
                        {"received_at", utcMidnight(2026, 6, 3)}, {"reference", nullptr}, {"description", "Float"},
                        {"branch_id", realBranch ? Json("brn_gulshan") : Json()}};
    EXPECT_EQ(posts.first().bodyJson(), expected);
  }
}

// The server records the receipt and the connection drops before its answer: the sheet shows the failure
// and keeps its fields; saved again it sends the same receipt under the same key, recorded once.
TEST(CashReceiptSheetSave, AReceiptWhoseAnswerWasLostIsRecordedOnceWhenSavedAgain) {
  ReceiptsRig rig;
  test::BookingRoute route(rig.server, QStringLiteral("POST"), QStringLiteral("/api/cash-receipts"),
                           okData(Json{{"receipt", receiptJson("csr_new", "other", 1, "cash", 0)}}));
  CashReceiptSheet *sheet = rig.openSheet(newInputs());
  rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("250"));
  rig.press(QStringLiteral("cash-receipt-sheet-save"));
  // The error text is the sign that the first attempt has ended; pressing save before then would
  // not test a second attempt.
  ASSERT_TRUE(rig.settleUntil([&] { return !sheet->errorText().isEmpty(); }));
  EXPECT_FALSE(rig.closed.has_value());
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-amount")), QStringLiteral("250"));
  rig.press(QStringLiteral("cash-receipt-sheet-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
  EXPECT_EQ(rig.closed, true);
  // One booking for two requests: the second save did reach the server and was matched to the
  // receipt already recorded.
  EXPECT_EQ(route.bookings(), 1);
  ASSERT_EQ(route.requests(), 2);
  EXPECT_EQ(route.keys()[0], route.keys()[1]);
  // Two empty keys would also be equal, so the comparison above needs this check as well.
  EXPECT_FALSE(route.keys()[0].isEmpty());
}

// The key is the opening's: the same receipt saved in two openings is two receipts.
TEST(CashReceiptSheetSave, TwoOpeningsAreTwoReceipts) {
  ReceiptsRig rig;
  test::BookingRoute route(rig.server, QStringLiteral("POST"), QStringLiteral("/api/cash-receipts"),
                           okData(Json{{"receipt", receiptJson("csr_new", "other", 1, "cash", 0)}}), test::BookingRoute::Loss::drop, 0);
  for (int opening = 0; opening < 2; ++opening) {
    // Without the reset, the second wait would be met at once by the value left from the first
    // opening.
    rig.closed.reset();
    rig.openSheet(newInputs());
    rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("250"));
    rig.press(QStringLiteral("cash-receipt-sheet-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
  }
  EXPECT_EQ(route.bookings(), 2);
  // Each opening closes after a single press, so the two requests are one per opening and not a
  // repeat of the same save.
  ASSERT_EQ(route.requests(), 2);
  EXPECT_NE(route.keys()[0], route.keys()[1]);
}

TEST(CashReceiptSheetSave, OnlyAChangedAmountAsksForThePin) {
  ReceiptsRig rig;
  const QString path = QStringLiteral("/api/cash-receipts/csr_7");
  rig.server.route(QStringLiteral("PATCH"), path, okData(Json{{"receipt", receiptJson("csr_7", "other", 1, "cash", 0)}}));
  {
    // First opening: the amount stays at 500 and only the description changes, so the save must go
    // through with no PIN step.
    CashReceiptSheet *sheet = rig.openSheet(CashReceiptSheetInputs{recorded(), {QStringLiteral("other")}, {}});
    EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-amount")), QStringLiteral("500"));
    EXPECT_EQ(sheet->date(), QDate(2026, 5, 20));
    rig.type(QStringLiteral("cash-receipt-sheet-description"), QStringLiteral("Only the note"));
    rig.press(QStringLiteral("cash-receipt-sheet-save"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
    const Json body = rig.sent("PATCH", path).last().bodyJson();
    // The PIN keys must be absent altogether; a key sent as null would fail here too.
    EXPECT_FALSE(body.contains("manager_pin_hash"));
    EXPECT_FALSE(body.contains("manager_user_id"));
    EXPECT_EQ(body["received_at"], utcMidnight(2026, 5, 20));
    EXPECT_EQ(body["branch_id"], "brn_dhanmondi");
  }
  // A changed amount, first cancelled at the PIN, then confirmed.
  rig.closed.reset();
  // 12'345 paisa must show as "123.45", while the whole amount above shows no decimals.
  rig.openSheet(CashReceiptSheetInputs{recorded(12'345), {QStringLiteral("other")}, {}});
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-amount")), QStringLiteral("123.45"));
  rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("150"));
  rig.press(QStringLiteral("cash-receipt-sheet-save"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("cash-receipt-amount-pin")); }));
  rig.press(QStringLiteral("manager-pin-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("cash-receipt-amount-pin")); }));
  // This wait is expected to run out. Checking straight after the cancel could pass before a late
  // request had gone. The limit is more than 1 because the first opening has already sent one
  // PATCH.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.sent("PATCH", path).size() > 1 || rig.closed.has_value(); }, 100))
      << "a cancelled PIN sent or closed the sheet";
  EXPECT_EQ(rig.sent("PATCH", path).size(), 1) << "a cancelled PIN sends nothing";
  EXPECT_FALSE(rig.closed.has_value());
  // The same sheet is saved again, so the cancel must have left both the typed 150 and the save
  // button usable.
  rig.press(QStringLiteral("cash-receipt-sheet-save"));
  rig.enterPin(QStringLiteral("cash-receipt-amount-pin"), QStringLiteral("cash-receipt-amount-pin-confirm"), QStringLiteral("4826"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
  const Json body = rig.sent("PATCH", path).last().bodyJson();
  EXPECT_EQ(body["amount_minor"], 15'000);
  // The expected hash is made from the user and the PIN together, so it must belong to the same
  // usr_1 that manager_user_id names.
  EXPECT_EQ(QString::fromStdString(body["manager_pin_hash"].get<std::string>()), expectedPinHash(QStringLiteral("usr_1"), QStringLiteral("4826")));
  EXPECT_EQ(body["manager_user_id"], "usr_1");
}

TEST(CashReceiptSheetSave, ARefusedPinShowsItsTextAndKeepsTheFields) {
  ReceiptsRig rig;
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/cash-receipts/csr_7"),
                   refusedWith(403, "manager_pin_required", Json{{"pin_reason", "pin_mismatch"}}));
  CashReceiptSheet *sheet = rig.openSheet(CashReceiptSheetInputs{recorded(), {}, {}});
  // 600 differs from the recorded 500, which is what brings up the PIN step.
  rig.type(QStringLiteral("cash-receipt-sheet-amount"), QStringLiteral("600"));
  rig.press(QStringLiteral("cash-receipt-sheet-save"));
  rig.enterPin(QStringLiteral("cash-receipt-amount-pin"), QStringLiteral("cash-receipt-amount-pin-confirm"), QStringLiteral("1111"));
  ASSERT_TRUE(rig.settleUntil([&] { return !sheet->errorText().isEmpty(); }));
  EXPECT_EQ(sheet->errorText(), QStringLiteral("Incorrect PIN. Please try again."));
  EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-amount")), QStringLiteral("600"));
  // After the refusal the sheet stays open with save enabled, so another PIN can be tried without
  // typing the receipt again.
  EXPECT_TRUE(rig.enabled(QStringLiteral("cash-receipt-sheet-save")));
  EXPECT_FALSE(rig.closed.has_value());
}

TEST(CashReceiptSheetOpening, AnOldPurposeComesFirstAndAnUnknownMethodOpensAsCash) {
  ReceiptsRig rig;
  const QList<CashReceiptPurposes::Custom> custom{{QStringLiteral("csrp_sublet"), QStringLiteral("Sublet rent")}};
  CashReceiptSheet *sheet = rig.openSheet(
      CashReceiptSheetInputs{recorded(100, QStringLiteral("scrap_sale"), QStringLiteral("cheque")), {QStringLiteral("owner_capital")}, custom});
  // The order is the receipt's own purpose, though it is no longer offered, then the offered ones,
  // then the custom ones. Leaving out scrap_sale would make an edit change the purpose unasked.
  EXPECT_EQ(sheet->purposeValues(), (QStringList{"scrap_sale", "owner_capital", "csrp_sublet"}));
  auto *purpose = rig.visible<QComboBox>(QStringLiteral("cash-receipt-sheet-purpose"));
  ASSERT_TRUE(purpose);
  EXPECT_EQ(purpose->currentText(), QStringLiteral("Scrap sale"));
  EXPECT_EQ(purpose->itemText(2), QStringLiteral("Sublet rent"));
  EXPECT_EQ(sheet->method(), QStringLiteral("cash"));
  // The combo box is checked as well as method(), so what is shown and what would be sent agree on
  // cash.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("cash-receipt-sheet-method"))->currentData().toString(), QStringLiteral("cash"));
  // With nothing offered, "other".
  CashReceiptSheet *bare = rig.openSheet(CashReceiptSheetInputs{});
  EXPECT_EQ(bare->purposeValues(), QStringList{QStringLiteral("other")});
}

// A language switched while the sheet is open, new or edited, with an error shown or not: no English text is
// left where the sheet has a Bengali one (the error included), and what was typed and chosen stays.
TEST(CashReceiptSheetOpening, ALiveLanguageSwitchTurnsTheOpenSheetBengali) {
  // The locale is shared by the whole process. Restoring it in a destructor also covers an ASSERT
  // that returns from the test early.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    bool editing;
    const char *typed;
  } cases[] = {{"new, nothing typed", false, nullptr}, {"edited, an amount refused", true, "abc"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    const CashReceiptSheetInputs inputs{c.editing ? std::optional<CashReceipt>(recorded()) : std::nullopt,
                                        {QStringLiteral("owner_capital"), QStringLiteral("other")}, {}};
    CashReceiptSheet *sheet = nullptr;
    // The same steps run for all three rigs, so their texts differ by language alone. Each call
    // also points sheet at the sheet it has just opened, so the live rig has to be opened last.
    const auto opened = [&](ReceiptsRig &rig, bool bengali) {
      sheet = rig.openSheet(inputs, bengali);
      if (c.typed) {
        rig.type(QStringLiteral("cash-receipt-sheet-amount"), QString::fromLatin1(c.typed));
        // "abc" is refused as an amount, so this save only brings up the error and needs no server
        // route.
        rig.press(QStringLiteral("cash-receipt-sheet-save"));
        EXPECT_TRUE(rig.shows(QStringLiteral("cash-receipt-sheet-error")));
      }
      return test::settledTextsIn(rig.window());
    };
    // Two reference sheets, one opened in each language, show which English texts have a Bengali
    // counterpart; only those count as left over after the switch.
    ReceiptsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReceiptsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReceiptsRig rig;
    const QSet<QString> before = opened(rig, false);
    ASSERT_NE(sheet, nullptr);
    const QString purpose = sheet->purpose();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: before the switch the same comparison must find English texts, or the
    // empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, before).isEmpty());
    EXPECT_EQ(sheet->purpose(), purpose);
    if (c.typed) {
      EXPECT_EQ(rig.textOf(QStringLiteral("cash-receipt-sheet-amount")), QString::fromLatin1(c.typed));
    }
    // Back to English before the next case opens its sheets.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::cash_receipts_test
