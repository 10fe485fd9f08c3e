// One staff member's profile ("/home/users/:id"): who they are, their role, branch, phone, pharmacist
// licence, last sign-in and sign-in factors, the invitation while it is outstanding, and the lifecycle
// controls. Suspend, archive and delete are attested by the signed-in user's manager PIN and queued; a PIN
// reset asks the server and shows the new PIN once, stored nowhere.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class ProviderWatch;
class Router;
class StatusPill;
struct UserDetailSnapshot;

enum class StaffLifecycleAction { suspend, archive, remove };

// "Password + TOTP", or "None".
QString staffEnrolmentText(const User &user, bool bengali = false);

class UserDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  UserDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  QCoro::Task<void> resetPin();
  QCoro::Task<void> runLifecycle(StaffLifecycleAction action);
  QCoro::Task<void> resendInvite();

 private:
  void showUser(const AsyncValue<UserDetailSnapshot> &value);
  QWidget *detailBody(const User &user);
  QWidget *actionsCard(const User &user, QWidget *parent);
  void showContent(QWidget *content);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  QWidget *editBar_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  ProviderWatch *watch_ = nullptr;
  std::optional<User> shown_;
};

}  // namespace tavro
