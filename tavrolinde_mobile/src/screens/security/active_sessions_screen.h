// The operator's signed-in sessions ("/home/security/sessions"): every place the account is signed in,
// which one is this device, and signing out one of them or all the others after a confirmation. The list
// and its calls live in the sessions controller; this page shows its state and turns its answers into
// dialogs, notices and the way out after this device's own session ended.
#pragma once

#include "tavrolinde_mobile/src/state/active_sessions.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
struct ActiveSessionsState;

// "just now", "5 min ago", "3 hr ago", "1 day ago", "2 days ago" (Bengali with Bengali digits) counted in
// whole units from `now`; "—" without a time. A time in the future is "just now".
QString relativeTimeLabel(const std::optional<QDateTime> &time, const QDateTime &now, bool bengali);

class ActiveSessionsScreen final : public QWidget {
 public:
  ActiveSessionsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  void reload();

 private:
  void render(const ActiveSessionsState &state);
  QWidget *buildRow(const OperatorSession &session, const ActiveSessionsState &state, QWidget *parent);
  QCoro::Task<void> confirmRevoke(OperatorSession session);
  QCoro::Task<void> confirmRevokeOthers();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QVBoxLayout *body_;
  QWidget *content_ = nullptr;
  QWidget *bottomBar_;
  QAbstractButton *revokeOthers_;
  QWidget *revokeOthersSpinner_;
};

// "/home/security/passkeys": passkeys are not available on this program; the page says so and points to
// the password.
class PasskeysScreen final : public QWidget {
 public:
  PasskeysScreen(ProviderContainer &container, QWidget *parent = nullptr);
};

}  // namespace tavro
