// The widget classes of cash_receipt_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet.h"
#include "tavrolinde_mobile/src/state/cash_receipts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class CashReceiptSheet final : public QWidget {
  Q_OBJECT

 public:
  CashReceiptSheet(ProviderContainer &container, CashReceiptSheetInputs inputs, std::function<void(bool)> close,
                   QWidget *parent = nullptr);

  bool isEdit() const { return inputs_.editing.has_value(); }
  const QString &purpose() const { return purpose_; }
  const QString &method() const { return method_; }
  QDate date() const { return date_; }
  QString errorText() const;
  // The purposes offered, in order: the edited receipt's own, the built-in ones, then the custom ids.
  QStringList purposeValues() const;

  // The request of what the fields hold, or none with the error shown.
  std::optional<CashReceiptInput> buildInput();
  QCoro::Task<void> submit();
  QCoro::Task<void> pickDate();

 private:
  // Shows the error these words give in the sheet's language (and again after a switch); none hides it.
  void showError(std::function<QString(bool bengali)> words);
  // Runs `put` now and after every language switch.
  void told(std::function<void(bool bengali)> put);
  static QLabel *captionOf(QVBoxLayout *labelled);
  QVBoxLayout *toldLabelled(const char *en, const char *bn, QWidget *field);
  void setSaving(bool saving);

  ProviderContainer &container_;
  CashReceiptSheetInputs inputs_;
  std::function<void(bool)> close_;
  bool bengali_ = false;
  QString purpose_;
  QString method_ = QStringLiteral("cash");
  QDate date_;
  // The receipt being saved in this opening: kept through saves after a lost answer, so it is recorded once.
  IntentKey intent_ = IntentKey::fresh();
  QComboBox *purposeBox_ = nullptr;
  QComboBox *methodBox_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QPushButton *dateField_ = nullptr;
  QLineEdit *reference_ = nullptr;
  QLineEdit *description_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *save_ = nullptr;
  QList<std::function<void(bool)>> tellers_;
  std::function<QString(bool)> errorWords_;
};

}  // namespace tavro
