// One tender row of the payment sheet, for this folder's files and the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/pos/pos_tender_row.h"

#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace tavro {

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
