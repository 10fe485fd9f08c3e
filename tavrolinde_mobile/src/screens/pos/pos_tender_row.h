// One tender row of the payment sheet: its method, amount and remove button, then by method the cash given
// with round cash amounts and the change, a transaction reference, or the on-account note. The row writes
// every edit into its TenderDraft and tells the sheet, which recomputes everything.
#pragma once

#include <QString>

class QLineEdit;

namespace tavro {

// The sheet's typed numbers (amounts, cash given, points, a down payment) are kept in Latin digits and shown
// in the page's: a Bengali digit typed on either page counts as the digit it is.
namespace tender_row_detail {
QString tenderLatinDigits(QString text);
// Shows `latin` in the page's digits, the cursor kept where it was.
void showTenderText(QLineEdit *field, const QString &latin, bool bengali);
// What the field holds, in Latin digits, once its text is shown in the page's digits.
QString takeTenderText(QLineEdit *field, const QString &typed, bool bengali);
}  // namespace tender_row_detail

}  // namespace tavro
