// The widget classes of active_sessions_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/security/active_sessions_screen.h"
#include "tavrolinde_mobile/src/state/active_sessions.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
struct ActiveSessionsState;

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
  // `router`: the one the page goes back through; none for a page shown on its own.
  PasskeysScreen(ProviderContainer &container, QWidget *parent = nullptr, Router *router = nullptr);
};

}  // namespace tavro
