// The buyback's money: the sell price and the buyback cost (the unit's cost basis), the cash paid out now
// (the buyback cost until it is typed over), and how it is paid: cash, bKash or Nagad to a number (with an
// optional transaction id), or a bank transfer to an account.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace tavro {

class IntakeFormTexts;

class IntakePayoutSection final : public QWidget {
  Q_OBJECT

 public:
  // The section's fields, which the form reads and keeps in its draft.
  struct Fields {
    QLineEdit *sellPrice = nullptr;
    QLineEdit *buybackCost = nullptr;
    QLineEdit *payout = nullptr;
    QLineEdit *payoutMobile = nullptr;
    QLineEdit *payoutTxn = nullptr;
    QLineEdit *bankAccountNo = nullptr;
    QLineEdit *bankAccountName = nullptr;
    QLineEdit *bankName = nullptr;
    QLineEdit *bankBranch = nullptr;
  };
  // `onChanged(keep)` follows every change the section makes; `keep` asks for the draft to be saved too.
  IntakePayoutSection(IntakeFormTexts &texts, std::function<void(bool keep)> onChanged, QWidget *parent);

  const Fields &fields() const { return fields_; }
  const QString &method() const { return method_; }
  // The payout was typed over: it no longer follows the buyback cost.
  bool payoutTouched() const { return payoutTouched_; }
  void restore(const QString &method, bool payoutTouched);
  void refresh();

 private:
  IntakeFormTexts &texts_;
  std::function<void(bool)> onChanged_;
  Fields fields_;
  QString method_ = QStringLiteral("cash");
  bool payoutTouched_ = false;
  QWidget *mobileRows_ = nullptr;
  QLabel *mobileCaption_ = nullptr;
  QWidget *bankRows_ = nullptr;
};

}  // namespace tavro
