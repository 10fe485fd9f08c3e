// Inviting a staff member ("/home/users/new"): the person's e-mail, name, phone, base role and branch, and
// for a pharmacist the licence grade and BPC number. The invitation is queued in the outbox, so it works
// offline; the server e-mails the setup link once the row is sent.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavro {

class AppSaveBar;
class ProviderContainer;
class Router;
class StaffFormFields;

class UserNewScreen final : public QWidget {
  Q_OBJECT

 public:
  UserNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  StaffFormFields *fields() const { return fields_; }

 private:
  void refreshButton();
  void submit();

  ProviderContainer &container_;
  QPointer<Router> router_;
  StaffFormFields *fields_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  bool submitting_ = false;
  // Set once the invite is queued: the page is on its way out and takes no second press.
  bool sent_ = false;
};

}  // namespace tavro
