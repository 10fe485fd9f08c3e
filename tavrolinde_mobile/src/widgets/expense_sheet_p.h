// The widgets behind expense_sheet.h (ExpenseSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/state/expenses.h"

#include <QDate>
#include <QList>
#include <QPointer>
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

namespace tavro {

class ProviderContainer;

class ExpenseSheet final : public QWidget {
  Q_OBJECT

 public:
  ExpenseSheet(ProviderContainer &container, ExpenseSheetInputs inputs, std::function<void(bool)> close,
               QWidget *parent = nullptr);

  bool isEdit() const { return inputs_.editing.has_value(); }
  const QString &category() const { return category_; }
  QDate date() const { return date_; }
  const std::optional<QString> &paidFrom() const { return paidFrom_; }
  QString errorText() const;
  // The category values offered, in order: the edited one, the defaults, then the custom ids.
  QStringList categoryValues() const;

  // Validates and saves; closes with true when saved.
  void submit();
  QCoro::Task<void> pickDate();

 private:
  void showError(const std::optional<QString> &text);
  void setSaving(bool saving);

  ProviderContainer &container_;
  ExpenseSheetInputs inputs_;
  std::function<void(bool)> close_;
  bool bengali_ = false;
  QString category_;
  QDate date_;
  std::optional<QString> paidFrom_;
  QComboBox *categoryBox_ = nullptr;
  QComboBox *paidFromBox_ = nullptr;
  QLineEdit *amount_ = nullptr;
  QPushButton *dateField_ = nullptr;
  QLineEdit *description_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *save_ = nullptr;
};

}  // namespace tavro
