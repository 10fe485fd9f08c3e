// Editing a staff account ("/home/users/:id/edit"): the invite form's fields filled once from the account as
// loaded, and only what differs from it queued as one outbox row.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class ProviderContainer;
class ProviderWatch;
class Router;
class StaffFormFields;
struct UserDetailSnapshot;

class UserEditScreen final : public QWidget {
  Q_OBJECT

 public:
  UserEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  StaffFormFields *fields() const { return fields_; }

 private:
  void showUser(const AsyncValue<UserDetailSnapshot> &value);
  void showContent(QWidget *content);
  void refreshButton();
  void submit();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  StaffFormFields *fields_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  ProviderWatch *watch_ = nullptr;
  // The account as first loaded: what the save compares against; set once (hydrated).
  std::optional<User> loaded_;
  bool saving_ = false;
  // Set once the change is queued: the page is on its way out and takes no second press.
  bool saved_ = false;
};

}  // namespace tavro
