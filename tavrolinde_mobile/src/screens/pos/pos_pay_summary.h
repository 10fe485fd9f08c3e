// Where the money of the payment sheet stands: collected now, put on the customer's due, still missing, and
// the change to give. It holds no state; the sheet builds it afresh from its figures.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// Money as the payment sheet shows it: the sheet's language, paisa only when the amount has some.
QString formatPayTotal(qint64 minor, bool bengali);

struct PosPaySummaryFigures {
  // Tender total including the on-account part.
  qint64 paidMinor = 0;
  // Amount due less paid; may be negative.
  qint64 remainingMinor = 0;
  bool hasCash = false;
  qint64 changeMinor = 0;
  qint64 onAccountMinor = 0;
  std::optional<QString> customerName;
};

}  // namespace tavro
