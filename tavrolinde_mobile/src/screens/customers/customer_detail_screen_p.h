// A customer's profile ("/home/customers/<id>"): who the customer is, the due against the on-account limit,
// the family group, loyalty points, purchases of the last year and the due statement, with "Collect due"
// and "Remind" while the customer owes and "Edit" always.
#pragma once

#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class CustomerLoyaltyCard;
class CustomerStatementSection;
class ProviderContainer;
class Router;
class SendReminderButton;
class StatusPill;

class CustomerDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  CustomerDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  CustomerStatementSection *statementSection() const { return statement_; }
  // The bottom bar's "Collect due": the sheet, then the overlay, the reloads and the notice.
  QCoro::Task<void> collectDue();

 private:
  void follow(const AsyncValue<CustomerDetailSnapshot> &value);
  void showBody(const CustomerDetailSnapshot &snapshot);
  void replace(QWidget *&slot, QVBoxLayout *layout, int index, QWidget *next);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  std::optional<CustomerDetailSnapshot> snapshot_;
  BusinessPageHeader *header_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  QWidget *state_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *bodyColumn_ = nullptr;
  QWidget *identity_ = nullptr;
  CustomerLoyaltyCard *loyalty_ = nullptr;
  QWidget *purchases_ = nullptr;
  CustomerStatementSection *statement_ = nullptr;
  QWidget *bottomHost_ = nullptr;
  QWidget *bottomBar_ = nullptr;
  QWidget *collectRow_ = nullptr;
  QPushButton *collect_ = nullptr;
  QPushButton *edit_ = nullptr;
  SendReminderButton *remind_ = nullptr;
};

}  // namespace tavro
