// The widgets behind customers_screen.h (CustomersScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/customers_screen.h"
#include "tavrolinde_mobile/src/state/customer_dues.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavro {

class CustomerKpiStat;
class ProviderContainer;
class ProviderWatch;
class Router;
class StatusPill;

class CustomersScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  CustomersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The list shown: the current (trimmed) search text and the page of 50.
  CustomersQuery activeQuery() const { return CustomersQuery{searchQuery(), 50}; }
  // Loads the list again and waits for it; a failure stays for the body to show.
  QCoro::Task<void> refresh();
  // The read-only quick profile of a customer as the list showed it.
  QCoro::Task<void> openProfileSheet(Customer customer);

 protected:
  void refreshList() override;
  void languageChanged() override;
  void searchChanged() override;

 private:
  // The texts of the header, the search, the key figures and the foot button in that language.
  void retranslate(bool bengali);
  void followList();
  void showList(const AsyncValue<CustomersSnapshot> &value);
  void showDues(const AsyncValue<DueAgingReport> &value);
  QWidget *cardsOf(const QList<Customer> &customers, QWidget *parent);
  void push(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  StatusPill *statusPill_ = nullptr;
  QToolButton *dueBook_ = nullptr;
  QWidget *kpis_ = nullptr;
  CustomerKpiStat *totalStat_ = nullptr;
  CustomerKpiStat *anonymousStat_ = nullptr;
  CustomerKpiStat *duesStat_ = nullptr;
  QScrollArea *body_ = nullptr;
  QPushButton *add_ = nullptr;
  ProviderWatch *listWatch_ = nullptr;
  ProviderWatch *duesWatch_ = nullptr;
  // What the dues and the list show, shown again in another language.
  std::optional<AsyncValue<DueAgingReport>> shownDues_;
  std::optional<AsyncValue<CustomersSnapshot>> shownList_;
};

}  // namespace tavro
