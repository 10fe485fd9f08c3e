// The tender arithmetic of the payment sheet: what each row contributes, the payments a sale records, the
// round cash amounts, and the lines that hold Confirm back.
#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Builds a draft as the sheet would hold it: amounts stay text, so the code under test does the
// parsing. The static counter gives each row its own id across all tests in the process, so two
// rows with the same text are still different rows. Empty amount, given and ref texts stand for
// fields left blank.
TenderDraft row(PaymentKind kind, const QString &amount, const QString &given = {}, const QString &ref = {}) {
  static qint64 next = 0;
  TenderDraft draft;
  draft.id = ++next;
  draft.kind = kind;
  draft.amountText = amount;
  draft.tenderedText = given;
  draft.refText = ref;
  return draft;
}

// Keeps the order and any repeats of the raised flags, so comparing the result with an expected
// list checks all three: which lines, how many and in what sequence.
QStringList keys(const PosPayCheck &check) {
  QStringList out;
  for (const PosPayFlag &flag : check.flags) out.append(flag.key);
  return out;
}

TEST(PosPayTenderMath, RowsContributeAndBecomePayments) {
  // A lone cash row never pays more than is due; it keeps the cash given.
  const QList<TenderDraft> lone{row(PaymentKind::cash, QStringLiteral("500.00"), QStringLiteral("500"))};
  // The second argument is the on-account amount and the third the amount due, both in paisa. Here
  // 500.00 is typed against 34750 due, so the payment is cut to 34750 while the 50000 handed over
  // is kept beside it.
  const QList<Payment> single = buildTenderPayments(lone, 0, 34750);
  // ASSERT ends the test on a wrong count, since indexing an empty list on the next line would be
  // out of range.
  ASSERT_EQ(single.size(), 1);
  EXPECT_EQ(single[0].amount.minor(), 34750);
  EXPECT_EQ(single[0].tendered, Money(50000));
  // A blank reference is recorded as no value, not as an empty string.
  EXPECT_EQ(single[0].txnRef, std::nullopt);

  // Cash typed above what is due, with no cash given typed, is the cash handed over (Tk 100 for 79.76).
  const QList<Payment> typedOver = buildTenderPayments({row(PaymentKind::cash, QStringLiteral("100"))}, 0, 7976);
  ASSERT_EQ(typedOver.size(), 1);
  EXPECT_EQ(typedOver[0].amount.minor(), 7976);
  EXPECT_EQ(typedOver[0].tendered, Money(10000));
  // 10000 handed over less 7976 due leaves 2024.
  EXPECT_EQ(typedOver[0].changeDue(), Money(2024));
  EXPECT_EQ(buildTenderPayments({row(PaymentKind::cash, QStringLiteral("79.76"))}, 0, 7976)[0].tendered, std::nullopt)
      << "exact cash has no change";
  EXPECT_EQ(buildTenderPayments({row(PaymentKind::bkash, QStringLiteral("100"), {}, QStringLiteral("TX1"))}, 0, 7976)[0].tendered,
            std::nullopt)
      << "only cash is handed over";

  // Two rows count as typed.
  const QList<TenderDraft> two{row(PaymentKind::bkash, QStringLiteral("300.00"), {}, QStringLiteral(" TX9 ")),
                               row(PaymentKind::cash, QStringLiteral("100.00"))};
  // 30000 and 10000 add up to 40000, which is 5250 more than is due: the cut to the due amount
  // that a lone cash row gets does not apply once there are two rows.
  EXPECT_EQ(nonCreditTenderTotalMinor(two, 34750), 40000);
  // Building the payments does not trim the excess either. It is checkPayment that holds such a
  // sale back, with the overpaid line tested further down.
  const QList<Payment> both = buildTenderPayments(two, 0, 34750);
  ASSERT_EQ(both.size(), 2);
  EXPECT_EQ(both[0].kind, PaymentKind::bkash);
  // The spaces typed around TX9 are gone from the recorded reference.
  EXPECT_EQ(both[0].txnRef, QStringLiteral("TX9"));
  EXPECT_EQ(both[1].amount.minor(), 10000);

  // Blank, zero and a lone point pay nothing and count as missing.
  for (const QString &blank : {QString(), QStringLiteral("0"), QStringLiteral(".")}) {
    const QList<TenderDraft> rows{row(PaymentKind::cash, QStringLiteral("347.50")), row(PaymentKind::card, blank)};
    // A blank second row reads as 0. It is not filled in with what the first row leaves.
    EXPECT_EQ(rowAmountMinor(rows, rows[1], 34750), 0) << blank.toStdString();
    EXPECT_TRUE(nonCreditRowMissingAmount(rows)) << blank.toStdString();
    // The cash row still becomes a payment and the empty card row is skipped.
    EXPECT_EQ(buildTenderPayments(rows, 0, 34750).size(), 1) << blank.toStdString();
  }
  // Three decimals still count, rounded to the paisa.
  EXPECT_EQ(row(PaymentKind::cash, QStringLiteral("12.345")).amount(), 1235);

  // An on-account row with nothing left drops every payment.
  const QList<TenderDraft> nothingLeft{row(PaymentKind::cash, QStringLiteral("500.00")), row(PaymentKind::onAccount, QStringLiteral("0"))};
  // Cash alone covers the 50000 here, yet the result is empty. An on-account row with 0 to carry
  // voids the whole list, unlike the blank card row above, which is merely left out.
  EXPECT_TRUE(buildTenderPayments(nothingLeft, 0, 50000).isEmpty());
  // Two on-account rows: the first carries the amount.
  const QList<TenderDraft> twoCredit{row(PaymentKind::cash, QStringLiteral("200")), row(PaymentKind::onAccount, {}),
                                     row(PaymentKind::onAccount, {})};
  // The caller works out the 30000 (50000 due less 20000 cash) and passes it in. The second
  // on-account row adds no payment, so two come back from three rows.
  const QList<Payment> credit = buildTenderPayments(twoCredit, 30000, 50000);
  ASSERT_EQ(credit.size(), 2);
  EXPECT_EQ(credit[1].kind, PaymentKind::onAccount);
  EXPECT_EQ(credit[1].amount.minor(), 30000);

  // A row switched from cash keeps its amount and carries no cash given.
  TenderDraft switched = row(PaymentKind::cash, QStringLiteral("100"), QStringLiteral("500"));
  // The text of the cash given is still 500 after the switch; toPayment goes by the kind the row
  // has when it is called.
  switched.kind = PaymentKind::bkash;
  EXPECT_EQ(switched.toPayment(10000)->tendered, std::nullopt);
}

TEST(PosPayTenderMath, QuickCashAmountsAndChange) {
  // The due amount goes in as paisa and the suggestions come out in whole taka. 347.50 rounds up
  // to 348, then come the next hundred and the 500 and 1000 notes.
  EXPECT_EQ(cashQuickAmounts(34750), (QList<qint64>{348, 400, 500, 1000}));
  EXPECT_EQ(cashQuickAmounts(1), (QList<qint64>{1, 100, 500, 1000}));
  // An amount that is already a round one appears once: 500 is the exact sum, the next hundred and
  // a note all together. Notes below the due amount are left out, as the next check shows with
  // 1000.
  EXPECT_EQ(cashQuickAmounts(50000), (QList<qint64>{500, 1000}));
  EXPECT_EQ(cashQuickAmounts(100000), (QList<qint64>{1000}));
  // Change is the cash given less the amount typed in the row, 100000 - 34750. With no cash given
  // it is 0, not a negative sum.
  EXPECT_EQ(tenderChangeMinor(row(PaymentKind::cash, QStringLiteral("347.50"), QStringLiteral("1000"))), 65250);
  EXPECT_EQ(tenderChangeMinor(row(PaymentKind::cash, QStringLiteral("347.50"))), 0);
  EXPECT_EQ(tenderEditText(125000), QStringLiteral("1250"));
  EXPECT_EQ(tenderEditText(125050), QStringLiteral("1250.50"));
}

TEST(PosPayTenderMath, EachLineRaisedExactlyUnderItsCondition) {
  // A negative balance is money owed: 90000 against a limit of 100000 leaves room for 10000 more.
  // That is why 10000 on account passes below and 20000 does not.
  PosAttachedCustomer fresh{QStringLiteral("c1"), QStringLiteral("Rahim"), QStringLiteral("01700000000"), std::nullopt,
                            -90000, 100000, true};
  // Differs from the first customer in freshness alone. Over the limit, a fresh balance blocks
  // Confirm, while a cached one raises the stale line and still lets the sale through.
  PosAttachedCustomer cached = fresh;
  cached.fresh = false;
  PosAttachedCustomer suspended = fresh;
  suspended.suspended = true;
  const struct Case {
    const char *name;
    QList<TenderDraft> rows;
    qint64 due;
    std::optional<PosAttachedCustomer> customer;
    QStringList expected;
    // Stated apart from the expected lines because neither follows from the other: the stale limit
    // line leaves Confirm open, and a refused entry such as 1e309 closes it with no line at all.
    bool confirmable;
  } cases[] = {
      {"covered by cash", {row(PaymentKind::cash, QStringLiteral("500"))}, 34750, std::nullopt, {}, true},
      {"shortfall", {row(PaymentKind::cash, QStringLiteral("300"))}, 34750, std::nullopt, {QStringLiteral("pos-tender-shortfall-error")}, false},
      {"overpaid by two rows",
       {row(PaymentKind::bkash, QStringLiteral("300"), {}, QStringLiteral("T1")), row(PaymentKind::cash, QStringLiteral("100"))},
       34750, std::nullopt, {QStringLiteral("pos-tender-overpaid-error")}, false},
      {"missing reference", {row(PaymentKind::nagad, QStringLiteral("347.50"))}, 34750, std::nullopt, {QStringLiteral("pos-tender-ref-error")}, false},
      {"bank reference optional", {row(PaymentKind::bank, QStringLiteral("347.50"))}, 34750, std::nullopt, {}, true},
      {"on account without customer", {row(PaymentKind::onAccount, {})}, 34750, std::nullopt,
       {QStringLiteral("pos-on-account-no-customer-error"), QStringLiteral("pos-on-account-over-limit-error")}, false},
      {"nothing left on account",
       {row(PaymentKind::cash, QStringLiteral("500")), row(PaymentKind::onAccount, {})}, 50000, cached,
       {QStringLiteral("pos-on-account-no-remainder-error")}, false},
      {"blank row beside on account",
       {row(PaymentKind::cash, {}), row(PaymentKind::onAccount, {})}, 5000, cached, {QStringLiteral("pos-on-account-blank-row-error")}, false},
      {"two on-account rows",
       {row(PaymentKind::onAccount, {}), row(PaymentKind::onAccount, {})}, 5000, cached, {QStringLiteral("pos-on-account-multiple-rows-error")}, false},
      {"over the limit, fresh balance", {row(PaymentKind::onAccount, {})}, 20000, fresh, {QStringLiteral("pos-on-account-over-limit-error")}, false},
      {"over the limit, cached balance", {row(PaymentKind::onAccount, {})}, 20000, cached, {QStringLiteral("pos-on-account-over-limit-stale")}, true},
      {"within the limit", {row(PaymentKind::onAccount, {})}, 10000, fresh, {}, true},
      {"suspended, on account within the limit", {row(PaymentKind::onAccount, {})}, 10000, suspended,
       {QStringLiteral("pos-on-account-suspended-error")}, false},
      {"suspended, cash beside on account",
       {row(PaymentKind::cash, QStringLiteral("50")), row(PaymentKind::onAccount, {})}, 10000, suspended,
       {QStringLiteral("pos-on-account-suspended-error")}, false},
      {"suspended, paying cash", {row(PaymentKind::cash, QStringLiteral("100"))}, 10000, suspended, {}, true},
      {"suspended, paying by bKash", {row(PaymentKind::bkash, QStringLiteral("100"), {}, QStringLiteral("T9"))}, 10000, suspended, {}, true},
      // Entries the row itself refuses (its own line says why) hold Confirm back with no line of their own.
      {"cash given above any amount", {row(PaymentKind::cash, QStringLiteral("500"), QStringLiteral("999999999999"))}, 34750,
       std::nullopt, {}, false},
      {"cash given as an exponent", {row(PaymentKind::cash, QStringLiteral("500"), QStringLiteral("1e309"))}, 34750,
       std::nullopt, {}, false},
      {"an amount above any amount", {row(PaymentKind::cash, QStringLiteral("99999999999"))}, 34750, std::nullopt, {}, false},
      {"cash given of the largest amount", {row(PaymentKind::cash, QStringLiteral("500"), QStringLiteral("10000000000"))},
       34750, std::nullopt, {}, true},
  };
  for (const Case &c : cases) {
    // The over-limit evaluation needs a customer; without one only the customer line is expected.
    QStringList expected = c.expected;
    // This changes one case, the on-account row without a customer, whose two listed keys become
    // one before the comparison.
    if (!c.customer) expected.removeAll(QStringLiteral("pos-on-account-over-limit-error"));
    const PosPayCheck check = checkPayment(c.rows, c.due, c.customer, false);
    EXPECT_EQ(keys(check), expected) << c.name;
    EXPECT_EQ(check.confirmable(), c.confirmable) << c.name;
  }
}

// Points that cover the whole cart leave nothing to take: whatever a row still holds (the cash row starts at
// the total before the redemption), no money is booked and nothing holds Confirm back.
TEST(PosPayTenderMath, AtNothingDueNoRowBooksMoney) {
  // Nothing owed and a limit of 100000, so the on-account case runs with a customer attached and
  // well within the limit.
  const PosAttachedCustomer customer{QStringLiteral("c1"), QStringLiteral("Rahim"), QStringLiteral("01700000000"),
                                     std::nullopt, 0, 100000, true};
  const struct Case {
    const char *name;
    QList<TenderDraft> rows;
  } cases[] = {
      {"the cash row as it opened", {row(PaymentKind::cash, QStringLiteral("500"), QStringLiteral("1000"))}},
      {"the cash row set to 0", {row(PaymentKind::cash, QStringLiteral("0"))}},
      {"a blank row", {row(PaymentKind::cash, {})}},
      {"two rows", {row(PaymentKind::cash, QStringLiteral("200")), row(PaymentKind::bkash, QStringLiteral("300"))}},
      {"an on-account row", {row(PaymentKind::onAccount, {})}},
  };
  for (const Case &c : cases) {
    // The two-row case matters most here: with an amount due, its rows would count as typed and
    // come to 50000.
    EXPECT_TRUE(buildTenderPayments(c.rows, 0, 0).isEmpty()) << c.name;
    EXPECT_EQ(nonCreditTenderTotalMinor(c.rows, 0), 0) << c.name;
    // Accepts either an empty result or a zero bKash entry.
    EXPECT_TRUE(amountByProvider(c.rows, 0).isEmpty() || amountByProvider(c.rows, 0).value(PaymentKind::bkash) == 0) << c.name;
    const PosPayCheck check = checkPayment(c.rows, 0, customer, false);
    // Lines that the same rows raise when money is due stay away: the bKash row has no reference,
    // and the on-account row has nothing left to carry.
    EXPECT_EQ(keys(check), QStringList()) << c.name;
    EXPECT_TRUE(check.confirmable()) << c.name;
    EXPECT_EQ(check.paidMinor, 0) << c.name;
    // The opening cash row holds 500 with 1000 given, yet no change is reported, because no cash
    // is taken.
    EXPECT_EQ(check.changeMinor, 0) << c.name;
  }
}

TEST(PosPayTenderMath, OnAccountTakesWhatTheOtherRowsLeave) {
  PosAttachedCustomer customer{QStringLiteral("c1"), QStringLiteral("Rahim"), QStringLiteral("01700000000"), std::nullopt,
                               0, 10'000'000, true};
  const QList<TenderDraft> rows{row(PaymentKind::cash, QStringLiteral("200")), row(PaymentKind::onAccount, {})};
  const PosPayCheck check = checkPayment(rows, 50000, customer, false);
  EXPECT_EQ(check.onAccountIndex, 1);
  EXPECT_EQ(check.onAccountMinor, 30000);
  // The paid total includes the on-account part: 20000 cash and 30000 on account.
  EXPECT_EQ(check.paidMinor, 50000);
  EXPECT_TRUE(check.confirmable());
  // The limit and the excess read in the sheet's language.
  PosAttachedCustomer owing = customer;
  owing.onAccountBalanceMinor = -90000;
  owing.onAccountLimitMinor = 100000;
  // 90000 owed plus 20000 makes 110000, which is 10000 over the limit. The Bengali text is checked
  // for the limit, the English one below for the excess of Tk 100.
  const PosPayCheck bn = checkPayment({row(PaymentKind::onAccount, {})}, 20000, owing, true);
  ASSERT_EQ(bn.flags.size(), 1);
  EXPECT_TRUE(bn.flags[0].text.contains(QStringLiteral("৳১,০০০"))) << bn.flags[0].text.toStdString();
  owing.fresh = false;
  const PosPayCheck en = checkPayment({row(PaymentKind::onAccount, {})}, 20000, owing, false);
  EXPECT_TRUE(en.flags[0].text.contains(QStringLiteral("Tk 100"))) << en.flags[0].text.toStdString();
}

// The row a reference is missing from is named in the sheet's digits.
TEST(PosPayTenderMath, TheRowMissingItsReferenceIsCountedInThePagesDigits) {
  // 10000 and 24750 meet the 34750 due exactly, so no shortfall or overpaid line joins the
  // reference line. The row at index 1 is shown as number 2.
  const QList<TenderDraft> rows{row(PaymentKind::cash, QStringLiteral("100")), row(PaymentKind::bkash, QStringLiteral("247.50"))};
  const struct {
    bool bengali;
    const char *text;
  } cases[] = {{false, "Tender 2 needs a transaction reference."}, {true, "পেমেন্ট ২-এর জন্য একটি ট্রানজেকশন রেফারেন্স দরকার।"}};
  for (const auto &c : cases) {
    const PosPayCheck check = checkPayment(rows, 34750, std::nullopt, c.bengali);
    // The key is the same in both languages; the wording alone follows the flag passed to
    // checkPayment.
    ASSERT_EQ(keys(check), QStringList{QStringLiteral("pos-tender-ref-error")}) << c.bengali;
    EXPECT_EQ(check.flags[0].text, QString::fromUtf8(c.text));
  }
}

}  // namespace
}  // namespace tavro
