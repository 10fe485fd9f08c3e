// The widgets behind expense_categories_sheet.h (ExpenseCategoriesSheet), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

class ExpenseCategoriesSheet final : public QWidget {
  Q_OBJECT

 public:
  ExpenseCategoriesSheet(ProviderContainer &container, std::function<void()> done, QWidget *parent = nullptr);

  QString errorText() const;
  const std::optional<QString> &editingId() const { return editingId_; }

  QCoro::Task<void> add();
  QCoro::Task<void> rename(QString id);
  QCoro::Task<void> remove(QString id);
  void startEditing(const ExpenseCategory &category);

 private:
  void showCategories(const AsyncValue<QList<ExpenseCategory>> &value);
  void rebuildRows();
  QWidget *rowFor(const ExpenseCategory &category, QWidget *parent);
  void showError(const std::optional<QString> &text);
  void setBusy(std::optional<QString> busy);

  ProviderContainer &container_;
  bool bengali_ = false;
  QList<ExpenseCategory> categories_;
  std::optional<QString> busy_;  // "" while an add runs, else the id whose rename or delete runs
  std::optional<QString> editingId_;
  QString renameText_;
  QLineEdit *addField_ = nullptr;
  QPushButton *addButton_ = nullptr;
  QLabel *error_ = nullptr;
  QWidget *rows_ = nullptr;
  QVBoxLayout *rowsLayout_ = nullptr;
};

}  // namespace tavro
