// The widgets behind expenses_screen.h (ExpensesScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/expenses/expenses_screen.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavro {

class ProviderContainer;
class ProviderWatch;
class Router;

class ExpensesScreen final : public QWidget {
  Q_OBJECT

 public:
  ExpensesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  ExpensesFilter filter() const { return ExpensesFilter{from_, to_, category_}; }
  // The expenses the list shows now (what the exports write).
  const QList<Expense> &listed() const { return listed_; }

  // Raises the expenses counter and waits for the view of the current filter.
  QCoro::Task<void> refresh();
  // Which bound: "From" (true) or "To" (false).
  QCoro::Task<void> pickDate(bool from);
  void setCategoryFilter(const std::optional<QString> &category);
  QCoro::Task<void> openAddSheet();
  QCoro::Task<void> openEditSheet(Expense expense);
  QCoro::Task<void> confirmDelete(Expense expense);
  QCoro::Task<void> openManageCategories();
  void exportCsv();
  QCoro::Task<void> exportPdf();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // The page in that language, from nothing (its range, category and lists kept); false: no access.
  bool build(bool bengali);
  QWidget *buildContent();
  void followView();
  void showView(const AsyncValue<ExpensesView> &value);
  void showTiles(const QList<Expense> &expenses);
  void rebuildChips();
  void updateDates();
  void setExportsEnabled(bool enabled);
  QWidget *tileFor(const Expense &expense, QWidget *parent);
  QString labelOf(const Expense &expense) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_ = false;
  qint64 from_ = 0;
  qint64 to_ = 0;
  std::optional<QString> category_;
  QStringList defaults_;
  QList<ExpenseCategory> custom_;
  QHash<QString, QString> names_;
  QList<Expense> listed_;
  bool showingTiles_ = false;
  // The last view that arrived, and its filter: a reload or a failure of that same range keeps showing it.
  std::optional<std::pair<ExpensesFilter, ExpensesView>> lastView_;
  ProviderWatch *viewWatch_ = nullptr;
  std::optional<AsyncValue<ExpensesView>> shownValue_;  // what the list shows, shown again in another language
  QToolButton *exportPdf_ = nullptr;
  QToolButton *exportCsv_ = nullptr;
  QLabel *total_ = nullptr;
  // The scroll body with its day buttons, chip row and list.
  LedgerBody body_;
  QPushButton *fab_ = nullptr;
};

}  // namespace tavro
