// The customer's due statement on paper, which the customer screens print; the khata rows at the foot of a
// sale receipt are in pos/khata_rows.h. A negative balance means the customer owes the shop; a positive one
// is an advance.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_mobile/src/pos/khata_rows.h"
#include "tavrolinde_mobile/src/pos/statement_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavro {

// The inputs of the due statement.
struct StatementDocInput {
  // The customer's on-account balance, paisa (negative when owing).
  qint64 balanceMinor = 0;
  QString bin;
  QString tin;
  // The branch's business name, or the brand name.
  QString shopName;
  QString customerName;
  QString phone;
  // As loaded: newest first.
  QList<StatementEntry> entries;
  QString languageCode;
  // Older entries were left out.
  bool truncated = false;
  QDateTime now;
  ReceiptWidth width = ReceiptWidth::mm80;
};

// The customer's due statement: header, identity, the entries oldest first with the due after each, the
// closing balance; no QR.
ReceiptDoc buildStatementDoc(const StatementDocInput &input);

}  // namespace tavro
