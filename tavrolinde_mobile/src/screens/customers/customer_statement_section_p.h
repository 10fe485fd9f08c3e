// The widgets behind customer_statement_section.h (CustomerStatementSection), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/customer_statement_section.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/due_collection.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class CustomerStatementSection final : public QWidget {
  Q_OBJECT

 public:
  CustomerStatementSection(ProviderContainer &container, QString customerId, Customer customer, QWidget *parent = nullptr);

  // The profile's customer after a reload: the due of the sending actions and the printed balance follow it.
  void setCustomer(const Customer &customer);

  // What the list shows, oldest first: the loaded older entries, then the held first page's.
  QList<StatementEntry> shownEntries() const;
  const std::optional<QString> &cursor() const { return cursor_; }
  bool holdsPage() const { return page_.has_value(); }

  QCoro::Task<void> loadOlder();
  QCoro::Task<void> printStatement();

 private:
  void follow(const AsyncValue<StatementPage> &value);
  void rebuild();
  void retranslateHeading();
  void rebuildActions();
  QWidget *entryList(QWidget *parent);

  ProviderContainer &container_;
  QString customerId_;
  Customer customer_;
  bool bn_ = false;
  std::optional<StatementPage> page_;
  // The provider's error while it holds one; its line is told in the language in force.
  std::exception_ptr failure_;
  bool loading_ = true;
  QList<StatementEntry> older_;
  std::optional<QString> cursor_;
  bool loadingOlder_ = false;
  // Bumped when the paging restarts, so that an older page asked for before is dropped.
  int pagingGeneration_ = 0;
  QLabel *title_ = nullptr;
  QToolButton *print_ = nullptr;
  QVBoxLayout *actionsSlot_ = nullptr;
  QWidget *actions_ = nullptr;
  QVBoxLayout *bodySlot_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
