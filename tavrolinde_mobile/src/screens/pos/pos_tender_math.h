// The tender rows of the payment sheet as plain values, and the arithmetic over them: what each row
// contributes, what goes on the customer's account, which payments the sale records and which round cash
// amounts to offer. Every amount is read from its text as the payment sheet reads it (parseMoney).
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tavro {

// One tender row as typed. `id` stays with the row while rows before it come and go.
struct TenderDraft {
  qint64 id = 0;
  PaymentKind kind = PaymentKind::cash;
  // Taka as typed (or as computed for an on-account row).
  QString amountText;
  // Cash handed over; read for cash rows only.
  QString tenderedText;
  QString refText;

  std::optional<qint64> amount() const;
  std::optional<qint64> tendered() const;
  // A payment of `appliedMinor`, or none when the amount does not parse or nothing is applied. A cash row
  // keeps its cash given; without one, a typed amount above what is applied counts as the cash given.
  std::optional<Payment> toPayment(qint64 appliedMinor) const;
  bool operator==(const TenderDraft &) const = default;
};

// An amount as the sheet prefills it: whole taka without decimals (1250), else two decimals (1250.50).
QString tenderEditText(qint64 minor);

int onAccountRowIndex(const QList<TenderDraft> &rows);
int onAccountRowCount(const QList<TenderDraft> &rows);
bool multipleOnAccountRows(const QList<TenderDraft> &rows);
// What the row adds: 0 on account or with nothing due; a lone row (no on-account row) never more than is due.
qint64 rowAmountMinor(const QList<TenderDraft> &rows, const TenderDraft &row, qint64 amountDueMinor);
qint64 nonCreditTenderTotalMinor(const QList<TenderDraft> &rows, qint64 amountDueMinor);
// Some row not on account whose amount does not parse or is below 1 paisa.
bool nonCreditRowMissingAmount(const QList<TenderDraft> &rows);
// bKash and Nagad as they first appear among the rows.
QList<PaymentKind> providerTenderKinds(const QList<TenderDraft> &rows);
QMap<PaymentKind, qint64> amountByProvider(const QList<TenderDraft> &rows, qint64 amountDueMinor);
// The sale's payments in row order; empty with nothing due, or when an on-account row has nothing left to
// take.
QList<Payment> buildTenderPayments(const QList<TenderDraft> &rows, qint64 onAccountMinor, qint64 amountDueMinor);
// Round cash-given amounts in whole taka for an amount of `amountMinor` (above 0): the amount rounded up,
// then up to 100, 500 and 1,000; ascending, without repeats.
QList<qint64> cashQuickAmounts(qint64 amountMinor);
// Cash given less the typed amount, not below 0; 0 unless both parse.
qint64 tenderChangeMinor(const TenderDraft &row);
// The messages the row's own lines show: its amount (none while blank or on account) and its cash given
// (none while blank).
std::optional<QString> tenderAmountError(const TenderDraft &row, bool bengali);
std::optional<QString> tenderGivenError(const TenderDraft &row, bool bengali);

// One line under the tender rows: what is wrong (or, for a warning, what to watch) and whether it holds
// Confirm back.
struct PosPayFlag {
  QString key;
  QString text;
  bool blocks = true;
  bool operator==(const PosPayFlag &) const = default;
};

// Where the tenders stand against the amount due, and the lines to show, in their order.
struct PosPayCheck {
  int onAccountIndex = -1;
  qint64 nonCreditMinor = 0;
  qint64 onAccountMinor = 0;
  // paid = non-credit total + on-account amount.
  qint64 paidMinor = 0;
  bool covered = false;
  bool hasCash = false;
  qint64 changeMinor = 0;
  // A row's amount or cash given that its own line refuses (not a number, or above what any amount may be).
  bool invalidEntry = false;
  QList<PosPayFlag> flags;

  // Covered, every row's entries valid, and no flag blocks Confirm (a warning does not).
  bool confirmable() const;
};

PosPayCheck checkPayment(const QList<TenderDraft> &rows, qint64 amountDueMinor,
                         const std::optional<PosAttachedCustomer> &customer, bool bengali);

}  // namespace tavro
