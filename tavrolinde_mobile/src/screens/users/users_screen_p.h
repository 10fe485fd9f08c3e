// The workspace's staff ("/home/users"): the accounts of one status and, when chosen, one base role, searched
// on the device by name, e-mail or phone as the text is typed, each card with its role and any outstanding
// invitation; and the ways to a profile and to a new invitation. What the server refuses shows as a refusal.
#pragma once

#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QScrollArea;

namespace tavro {

class BusinessPageHeader;
class ProviderContainer;
class ProviderWatch;
class Router;
class StatusPill;

class UsersScreen final : public TabbedListPage {
  Q_OBJECT

 public:
  UsersScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The list shown: the status tab, the role chip, the trimmed search text, the page of 50.
  UsersFilter activeFilter() const { return UsersFilter{status_, role_, searchQuery(), 50}; }
  // Loads the list again and waits for it; a failure stays for the body to show.
  QCoro::Task<void> refresh();

 protected:
  void refreshList() override;
  void languageChanged() override;
  void searchChanged() override;

 private:
  void chooseStatus(UserStatus status);
  void chooseRole(std::optional<UserRole> role);
  void followList();
  void showList(const AsyncValue<UsersSnapshot> &value);
  // The answer's cards in its order, keeping the card of each member shown unchanged and making only the new.
  void showCards(const QList<User> &users, bool bn);
  // Puts `body` in the scroll area; the one before goes, unless the screen keeps it (the placeholders, or the
  // answer with its cards).
  void setBody(QWidget *body);
  void refreshChips();
  void retranslate(bool bn);
  void push(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QPushButton *invite_ = nullptr;
  StatusPill *mockPill_ = nullptr;
  QList<QPushButton *> statusTabs_;
  QList<QPushButton *> roleChips_;
  QScrollArea *body_ = nullptr;
  QWidget *loading_ = nullptr;
  QWidget *shownHolder_ = nullptr;
  QWidget *cards_ = nullptr;
  QWidget *cardsPage_ = nullptr;
  QWidget *cardsRoom_ = nullptr;
  // The invitations the server refused, each on a strip of its own above the staff.
  QWidget *refusedBox_ = nullptr;
  QPointer<QWidget> stateView_;
  ProviderWatch *listWatch_ = nullptr;
  std::optional<UsersFilter> followed_;
  std::optional<AsyncValue<UsersSnapshot>> shown_;
  QMap<QString, QString> roleNames_;
  UserStatus status_ = UserStatus::active;
  std::optional<UserRole> role_;

  void showRefused(const QList<RefusedInvite> &refused, bool bn);
};

}  // namespace tavro
