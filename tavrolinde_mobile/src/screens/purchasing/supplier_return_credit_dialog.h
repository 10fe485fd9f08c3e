// The dialog that takes the supplier's credit for a finalized return: the amount in taka (prefilled with the
// memo total) and an optional note. The amount is read from its decimal text exactly and rounded to whole
// paisa, halves away from zero; more than 10¹² paisa is refused rather than wrapped.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct SupplierReturnCreditEntry {
  qint64 creditMinor = 0;
  std::optional<QString> note;  // trimmed; none when empty
  bool operator==(const SupplierReturnCreditEntry &) const = default;
};

// "1500" for 150000 paisa, "1500.50" for 150050.
QString supplierReturnTakaEditText(qint64 paisa);
// The paisa of a typed amount ("12.75" → 1275, "1.005" → 101); none for a negative, unreadable or too
// large amount.
std::optional<qint64> parseSupplierReturnCredit(const QString &text);

// None when cancelled or dismissed.
QCoro::Task<std::optional<SupplierReturnCreditEntry>> promptSupplierReturnCredit(QWidget *context, bool bengali, qint64 totalMinor);

}  // namespace tavro
