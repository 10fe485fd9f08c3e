// A new customer ("/home/customers/new"): the six fields and Save, which queues the customer in the outbox
// and shows it at once in every customer list.
#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;

namespace tavro {

class AppSaveBar;
class CustomerFormFields;
class ProviderContainer;
class Router;

class CustomerNewScreen final : public QWidget {
  Q_OBJECT

 public:
  CustomerNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  CustomerFormFields *fields() const { return fields_; }

 private:
  void refreshSave();
  QCoro::Task<void> submit();

  ProviderContainer &container_;
  QPointer<Router> router_;
  CustomerFormFields *fields_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  QLabel *hint_ = nullptr;
  bool saving_ = false;
};

}  // namespace tavro
