/*
 * Turns the tender rows of one sale into row contributions, an on-account remainder, the flags
 * under the rows and the payments to record. Nothing is kept between calls, and the sums run in
 * paisa, so 1250.50 taka is 125050. checkPayment first totals the rows not on account, gives what
 * is left to the on-account row, and judges coverage, change and flags from those two figures.
 * buildTenderPayments expects that remainder as onAccountMinor and does not work it out again, so
 * it needs the same rows and amount due as the check that produced it.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <algorithm>

namespace tavro {

std::optional<qint64> TenderDraft::amount() const {
  const std::optional<Money> parsed = parseMoney(amountText);
  if (!parsed) return std::nullopt;
  return parsed->minor();
}

std::optional<qint64> TenderDraft::tendered() const {
  // Text left in tenderedText from an earlier cash choice is ignored once the row has another
  // method, so it reaches neither a payment nor the change.
  if (kind != PaymentKind::cash) return std::nullopt;
  const std::optional<Money> parsed = parseMoney(tenderedText);
  if (!parsed) return std::nullopt;
  return parsed->minor();
}

// Example: a lone cash row typed 500 against 320 due comes here with appliedMinor 32000. amount()
// is 50000, so the payment is 32000 with 50000 tendered.
std::optional<Payment> TenderDraft::toPayment(qint64 appliedMinor) const {
  if (!amount() || appliedMinor <= 0) return std::nullopt;
  Payment payment;
  payment.kind = kind;
  payment.amount = Money(appliedMinor);
  if (const std::optional<qint64> given = tendered()) {
    payment.tendered = Money(*given);
  } else if (kind == PaymentKind::cash && *amount() > appliedMinor) {
    // Cash typed above what is due is the cash handed over: the receipt shows it and the change.
    payment.tendered = Money(*amount());
  }
  const QString ref = refText.trimmed();
  if (!ref.isEmpty()) payment.txnRef = ref;
  return payment;
}

QString tenderEditText(qint64 minor) {
  const qint64 taka = minor / 100;
  const qint64 paisa = std::abs(minor % 100);
  if (paisa == 0) return QString::number(taka);
  // Paisa is padded to two digits: 125005 splits into 1250 and 5 and gives 1250.05. Unpadded it
  // would read 1250.5, which is 50 paisa.
  return QString::number(taka) + QLatin1Char('.') + QStringLiteral("%1").arg(paisa, 2, 10, QLatin1Char('0'));
}

// Finds the first on-account row, or -1. checkPayment and buildTenderPayments both go by it, so
// they agree on the row that carries the remainder even when there are several.
int onAccountRowIndex(const QList<TenderDraft> &rows) {
  for (int i = 0; i < rows.size(); ++i) {
    if (rows[i].kind == PaymentKind::onAccount) return i;
  }
  return -1;
}

int onAccountRowCount(const QList<TenderDraft> &rows) {
  return int(std::count_if(rows.begin(), rows.end(), [](const TenderDraft &row) { return row.kind == PaymentKind::onAccount; }));
}

bool multipleOnAccountRows(const QList<TenderDraft> &rows) { return onAccountRowCount(rows) > 1; }

qint64 rowAmountMinor(const QList<TenderDraft> &rows, const TenderDraft &row, qint64 amountDueMinor) {
  // With nothing due (points cover the cart) no row takes money, whatever it still holds.
  if (row.kind == PaymentKind::onAccount || amountDueMinor < 1) return 0;
  // An amount that does not parse adds 0 here; reporting it is left to tenderAmountError and
  // nonCreditRowMissingAmount.
  const qint64 typed = row.amount().value_or(0);
  // A lone row is cut to the amount due: 500 typed against 320 gives 32000. With more rows nothing
  // is cut, so 500 and 100 against 550 total 60000 and checkPayment can raise the overpaid flag.
  if (rows.size() == 1 && onAccountRowIndex(rows) < 0) return std::min(typed, amountDueMinor);
  return typed;
}

qint64 nonCreditTenderTotalMinor(const QList<TenderDraft> &rows, qint64 amountDueMinor) {
  qint64 total = 0;
  for (const TenderDraft &row : rows) {
    // Goes through rowAmountMinor, as buildTenderPayments does, so the total and the recorded
    // payments use the same cut for a lone row.
    if (row.kind != PaymentKind::onAccount) total += rowAmountMinor(rows, row, amountDueMinor);
  }
  return total;
}

bool nonCreditRowMissingAmount(const QList<TenderDraft> &rows) {
  return std::any_of(rows.begin(), rows.end(), [](const TenderDraft &row) {
    // A typed 0 counts as missing, the same as text that does not parse.
    return row.kind != PaymentKind::onAccount && row.amount().value_or(0) < 1;
  });
}

QList<PaymentKind> providerTenderKinds(const QList<TenderDraft> &rows) {
  QList<PaymentKind> kinds;
  for (const TenderDraft &row : rows) {
    if ((row.kind == PaymentKind::bkash || row.kind == PaymentKind::nagad) && !kinds.contains(row.kind)) {
      kinds.append(row.kind);
    }
  }
  return kinds;
}

QMap<PaymentKind, qint64> amountByProvider(const QList<TenderDraft> &rows, qint64 amountDueMinor) {
  QMap<PaymentKind, qint64> amounts;
  for (const TenderDraft &row : rows) {
    // A row whose amount does not parse makes no entry, so a provider among the rows can be absent
    // from the map. With nothing due, a parsed row still makes an entry of 0.
    if ((row.kind == PaymentKind::bkash || row.kind == PaymentKind::nagad) && row.amount()) {
      amounts[row.kind] += rowAmountMinor(rows, row, amountDueMinor);
    }
  }
  return amounts;
}

// Example: 1000 due, cash 600 and an on-account row with onAccountMinor 40000 give two payments,
// 60000 and 40000. Rows for which toPayment returns none are left out.
QList<Payment> buildTenderPayments(const QList<TenderDraft> &rows, qint64 onAccountMinor, qint64 amountDueMinor) {
  if (amountDueMinor < 1) return {};
  const int onAccountIndex = onAccountRowIndex(rows);
  QList<Payment> payments;
  for (int i = 0; i < rows.size(); ++i) {
    const TenderDraft &row = rows[i];
    if (row.kind != PaymentKind::onAccount) {
      if (const std::optional<Payment> payment = row.toPayment(rowAmountMinor(rows, row, amountDueMinor))) {
        // onAccountMinor is the whole remainder, so one row may take it; a second one taking it
        // too would charge the customer twice.
        payments.append(*payment);
      }
    } else if (i == onAccountIndex) {
      // This also drops the payments already gathered from earlier rows, so the list does not come
      // back with its on-account part silently left out.
      if (onAccountMinor < 1) return {};
      Payment payment;
      payment.kind = PaymentKind::onAccount;
      payment.amount = Money(onAccountMinor);
      payments.append(payment);
    }
  }
  return payments;
}

QList<qint64> cashQuickAmounts(qint64 amountMinor) {
  // Adding 99 before dividing rounds a part of a taka up: 32050 gives 321, so the smallest offer
  // still covers the amount.
  const qint64 base = (amountMinor + 99) / 100;
  QList<qint64> values{base};
  for (const qint64 m : {100, 500, 1000}) {
    // Rounds up to a multiple of m: 321 gives 400, 500 and 1000. From 500, the first two steps
    // give 500 again and are skipped, leaving 500 and 1000.
    const qint64 rounded = (base + m - 1) / m * m;
    if (!values.contains(rounded) && rounded >= base) values.append(rounded);
  }
  std::sort(values.begin(), values.end());
  return values;
}

qint64 tenderChangeMinor(const TenderDraft &row) {
  const std::optional<qint64> given = row.tendered();
  const std::optional<qint64> typed = row.amount();
  if (!given || !typed) return 0;
  // Measured against the amount typed in this row: 500 given for 320 gives 18000. Less given than
  // typed gives 0.
  return std::max<qint64>(0, *given - *typed);
}

std::optional<QString> tenderAmountError(const TenderDraft &row, bool bengali) {
  // A row not yet filled in shows no error, while a typed 0 is refused because a positive amount
  // is required.
  if (row.amountText.isEmpty() || row.kind == PaymentKind::onAccount) return std::nullopt;
  MoneyTakaOptions positive;
  positive.isBn = bengali;
  positive.requirePositive = true;
  return validateMoneyTaka(row.amountText, positive).error;
}

std::optional<QString> tenderGivenError(const TenderDraft &row, bool bengali) {
  if (row.tenderedText.isEmpty() || row.kind != PaymentKind::cash) return std::nullopt;
  MoneyTakaOptions plain;
  plain.isBn = bengali;
  return validateMoneyTaka(row.tenderedText, plain).error;
}

bool PosPayCheck::confirmable() const {
  // invalidEntry raises no flag, since the row shows its own message, so it has to be tested here
  // beside the flags.
  return covered && !invalidEntry && std::none_of(flags.begin(), flags.end(), [](const PosPayFlag &flag) { return flag.blocks; });
}

namespace tender_math_detail {

// The first bKash, Nagad or card row without a reference, counted from 1.
std::optional<QString> missingReference(const QList<TenderDraft> &rows, bool bn) {
  for (int i = 0; i < rows.size(); ++i) {
    const PaymentKind kind = rows[i].kind;
    // A bank transfer's reference is optional, so bank rows pass along with cash and on account.
    // With cash first and a bKash row without a reference second, i is 1 and the message names
    // tender 2.
    if (kind != PaymentKind::bkash && kind != PaymentKind::nagad && kind != PaymentKind::card) continue;
    if (!rows[i].refText.trimmed().isEmpty()) continue;
    const QString n = localizedInt(i + 1, bn);
    return bn ? QStringLiteral("পেমেন্ট %1-এর জন্য একটি ট্রানজেকশন রেফারেন্স দরকার।").arg(n)
              : QStringLiteral("Tender %1 needs a transaction reference.").arg(n);
  }
  return std::nullopt;
}

}  // namespace tender_math_detail

PosPayCheck checkPayment(const QList<TenderDraft> &rows, qint64 amountDueMinor,
                         const std::optional<PosAttachedCustomer> &customer, bool bn) {
  PosPayCheck check;
  check.onAccountIndex = onAccountRowIndex(rows);
  // Nothing due: no row is taken, so none can hold Confirm back.
  if (amountDueMinor < 1) {
    // The flags stay empty and invalidEntry false, so the check is confirmable whatever the rows
    // hold. buildTenderPayments matches this by returning no payments.
    check.covered = true;
    return check;
  }
  check.nonCreditMinor = nonCreditTenderTotalMinor(rows, amountDueMinor);
  // With 1000 due and 600 in cash, the account takes 40000 and the sale is covered. Without an
  // on-account row the same 40000 stays open and covered is false. The floor of 0 matters when the
  // other rows exceed the amount due.
  if (check.onAccountIndex >= 0) check.onAccountMinor = std::max<qint64>(0, amountDueMinor - check.nonCreditMinor);
  check.paidMinor = check.nonCreditMinor + check.onAccountMinor;
  check.covered = amountDueMinor - check.nonCreditMinor - check.onAccountMinor < 1;
  qint64 given = 0;
  qint64 applied = 0;
  for (const TenderDraft &row : rows) {
    if (row.kind != PaymentKind::cash) continue;
    check.hasCash = true;
    given += row.tendered().value_or(0);
    applied += rowAmountMinor(rows, row, amountDueMinor);
  }
  // Counted over the cash rows together, against what is applied and not what is typed: 500 given
  // with 320 applied leaves 18000.
  check.changeMinor = std::max<qint64>(0, given - applied);
  // An entry its row refuses is not taken as typed: a cash given of a trillion taka would go on the sale.
  check.invalidEntry = std::any_of(rows.begin(), rows.end(), [bn](const TenderDraft &row) {
    return tenderAmountError(row, bn).has_value() || tenderGivenError(row, bn).has_value();
  });

  // Flags keep the order of the checks below. A flag holds Confirm back unless false is passed, as
  // the last one does.
  const auto raise = [&check](const char *key, QString text, bool blocks = true) {
    check.flags.append(PosPayFlag{QString::fromLatin1(key), std::move(text), blocks});
  };
  if (!check.covered) {
    raise("pos-tender-shortfall-error",
          trEnBn(bn, QStringLiteral("Tender total is less than cart total — add or increase a tender to enable Confirm."),
                 QStringLiteral("মোট পেমেন্ট কার্টের মোটের চেয়ে কম — নিশ্চিত করতে পেমেন্ট যোগ করুন বা বাড়ান।")));
  }
  // Several rows may add up to more than is due; the sale would record money never taken and show no
  // change, so the cashier lowers a row and types the cash handed over as cash given instead.
  if (check.nonCreditMinor > amountDueMinor) {
    raise("pos-tender-overpaid-error",
          trEnBn(bn,
                 QStringLiteral("Payments add up to more than the amount due — lower a payment, and type the cash "
                                "handed over as cash given to show the change."),
                 QStringLiteral("মোট পেমেন্ট প্রদেয় টাকার চেয়ে বেশি — একটি পেমেন্ট কমান, আর হাতে পাওয়া নগদ "
                                "“নগদ প্রদান” ঘরে লিখুন, ফেরত দেখা যাবে।")));
  }
  if (const std::optional<QString> reference = tender_math_detail::missingReference(rows, bn)) {
    raise("pos-tender-ref-error", *reference);
  }
  if (check.onAccountIndex >= 0 && !customer) {
    raise("pos-on-account-no-customer-error",
          trEnBn(bn, QStringLiteral("Attach a customer before charging on account."),
                 QStringLiteral("বাকিতে বিক্রির আগে একজন গ্রাহক যুক্ত করুন।")));
  }
  // The customer is tested again because the check above raises its flag and carries on.
  if (check.onAccountIndex >= 0 && customer && customer->suspended) {
    raise("pos-on-account-suspended-error", suspendedOnAccountText(bn));
  }
  // Reached when the other rows equal or exceed the amount due: 500 due with 500 in cash leaves 0
  // for the account. When they exceed it, the overpaid flag is raised as well.
  if (check.onAccountIndex >= 0 && check.onAccountMinor < 1) {
    raise("pos-on-account-no-remainder-error",
          trEnBn(bn,
                 QStringLiteral("The other payments already cover the total — lower one, or remove the on-account line."),
                 QStringLiteral("অন্য পেমেন্টগুলোই মোট টাকা কভার করে ফেলেছে — একটি কমান, অথবা বাকির লাইনটি সরান।")));
  }
  // The remainder is automatic, so a blank cash row would quietly move its share onto the
  // customer's account: with 1000 due and nothing typed, onAccountMinor is 100000.
  if (check.onAccountIndex >= 0 && nonCreditRowMissingAmount(rows)) {
    raise("pos-on-account-blank-row-error",
          trEnBn(bn, QStringLiteral("Enter an amount on every payment line — a blank line is not zero collected."),
                 QStringLiteral("প্রতিটি পেমেন্ট লাইনে অঙ্ক দিন — খালি লাইন মানে শূন্য আদায় নয়।")));
  }
  // buildTenderPayments would record the first of these rows and skip the others, so Confirm waits
  // until one is left.
  if (multipleOnAccountRows(rows)) {
    raise("pos-on-account-multiple-rows-error",
          trEnBn(bn, QStringLiteral("Only one on-account line per sale — remove the extra one."),
                 QStringLiteral("প্রতি বিক্রয়ে বাকির লাইন একটিই — অতিরিক্তটি সরান।")));
  }
  // The balance goes down as the customer owes more, hence the subtraction: -20000 with 5000
  // queued is evaluated as -25000, before this sale's own charge.
  if (check.onAccountMinor >= 1 && customer) {
    // The device's own sales of the customer still on their way count as owed.
    const OnAccountEval eval = evaluateOnAccount(customer->onAccountBalanceMinor - customer->queuedOnAccountMinor,
                                                 check.onAccountMinor, customer->fresh, customer->onAccountLimitMinor);
    // Over the limit on a fresh balance blocks the sale. On an older one it only warns and names
    // the excess, because the balance may have moved and the server checks again at sync.
    if (eval.overLimit && customer->fresh) {
      const QString limit = formatPayTotal(customer->onAccountLimitMinor, bn);
      raise("pos-on-account-over-limit-error",
            bn ? QStringLiteral("বাকির পরিমাণ গ্রাহকের ক্রেডিট সীমা %1 ছাড়িয়ে যাবে। বাকি আদায় করুন বা অন্য পেমেন্ট ব্যবহার করুন।").arg(limit)
               : QStringLiteral("On-account charge would put the customer over their credit limit of %1. Collect a due "
                                "payment or use another tender.")
                     .arg(limit));
    } else if (eval.overLimit) {
      const QString over = formatPayTotal(eval.overByMinor(), bn);
      raise("pos-on-account-over-limit-stale",
            bn ? QStringLiteral("সর্বশেষ সিঙ্ক হওয়া ব্যালেন্স অনুযায়ী ক্রেডিট সীমা %1 ছাড়িয়ে যেতে পারে। বিক্রয় চালিয়ে যাওয়া যাবে — "
                                "সিঙ্কের সময় সার্ভার আবার যাচাই করবে।")
                     .arg(over)
               : QStringLiteral("May exceed the credit limit by %1 (based on the last-synced balance). The sale can "
                                "proceed — the server re-checks when it syncs.")
                     .arg(over),
            false);
    }
  }
  return check;
}

}  // namespace tavro
