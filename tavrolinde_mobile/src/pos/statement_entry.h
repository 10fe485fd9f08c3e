// One line of a customer's on-account history as the server sends it: a sale put on the account, a
// settlement or a refund credited back, with the balance after it (negative while the customer owes).
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct StatementEntry {
  // Empty when the server sent none.
  QString id;
  // "sale", "settlement", "refund_credit", or whatever else the server names.
  QString type = QStringLiteral("sale");
  // The sale or settlement number; empty when there is none.
  QString reference;
  // Signed paisa.
  qint64 amountMinor = 0;
  // The account balance after the entry, paisa; negative when the customer owes.
  qint64 runningBalanceMinor = 0;
  // In UTC; the epoch itself when the server sent no readable time.
  QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  // The payment method of a settlement ("cash", "bkash", ...), when the server names one.
  std::optional<QString> method;

  // Settlements and refund credits pay the account down; everything else charges it.
  bool isSettlement() const { return type == u"settlement" || type == u"refund_credit"; }

  // Reads "id", "type" (else "kind"), "ref" / "ref_no" / "sale_no" / "settlement_no", "delta_minor" (else
  // "amount_minor"), "running_balance_minor" (else "balance_after_minor"), "method" and "at" (else
  // "created_at": an ISO-8601 text, or a number: epoch seconds below 100,000,000,000, epoch milliseconds from
  // there). None when `json` is no object.
  static std::optional<StatementEntry> fromJson(const Json &json);

  bool operator==(const StatementEntry &other) const = default;
};

}  // namespace tavro
