// One tender row of the payment sheet: its method, amount and remove button, then by method the cash given
// with round cash amounts and the change, a transaction reference, or the on-account note. The row writes
// every edit into its TenderDraft and tells the sheet, which recomputes everything.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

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

class PosTenderRow final : public QFrame {
 public:
  // `draft` belongs to the sheet and outlives the row.
  PosTenderRow(TenderDraft *draft, bool bengali, std::function<void()> onChanged, std::function<void()> onRemove,
               QWidget *parent = nullptr);

  // What the sheet decides for the row at each recompute: whether it may be removed, whether "On account"
  // is offered, and the amount it shows when the sheet works it out (the on-account row's share, or the amount
  // due for a cash row nobody typed into).
  void sync(bool canRemove, bool offerOnAccount, std::optional<qint64> shownAmountMinor);
  // Puts the cursor where the cashier types next: the cash given of a cash row, else the amount.
  void focusEntry();

 private:
  void buildSecondLine();
  void fillMethods(bool offerOnAccount);
  void refreshOwnLines();
  void changed();

  TenderDraft *draft_;
  bool bn_;
  std::function<void()> onChanged_;
  std::function<void()> onRemove_;
  QComboBox *method_;
  QLineEdit *amount_;
  QLabel *amountError_;
  QToolButton *remove_;
  QWidget *second_ = nullptr;
  QVBoxLayout *column_;
  // Cash rows only.
  QLineEdit *tendered_ = nullptr;
  QLabel *tenderedError_ = nullptr;
  QWidget *chips_ = nullptr;
  QWidget *changeLine_ = nullptr;
  QLabel *change_ = nullptr;
  QList<qint64> shownChips_;
  bool offerOnAccount_ = false;
};

}  // namespace tavro
