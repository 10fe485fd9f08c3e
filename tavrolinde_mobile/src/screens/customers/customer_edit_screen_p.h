// One customer changed ("/home/customers/<id>/edit"): the six fields filled once from the loaded customer,
// "Save changes" (a phone change asks for the manager PIN first), and the lifecycle controls that suspend
// or archive the customer under the manager PIN. Every change is queued in the outbox.
#pragma once

#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class CustomerFormFields;
class ProviderContainer;
class ProviderWatch;
class Router;

class CustomerEditScreen final : public QWidget {
  Q_OBJECT

 public:
  CustomerEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  bool isHydrated() const { return previous_.has_value(); }
  CustomerFormFields *fields() const { return fields_; }

 private:
  void showCustomer(const AsyncValue<CustomerDetailSnapshot> &value);
  void showContent(QWidget *content);
  QWidget *buildForm(const Customer &customer);
  QWidget *dangerSection(QWidget *parent);
  void refreshSave();
  QCoro::Task<void> submit();
  QCoro::Task<void> suspend();
  QCoro::Task<void> archive();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  std::optional<Customer> previous_;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  ProviderWatch *detailWatch_ = nullptr;
  CustomerFormFields *fields_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  QPushButton *suspend_ = nullptr;
  bool saving_ = false;
};

}  // namespace tavro
