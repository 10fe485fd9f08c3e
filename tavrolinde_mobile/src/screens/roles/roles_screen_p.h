// The widget classes of roles_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/roles/roles_screen.h"
#include "tavrolinde_mobile/src/state/roles.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;

namespace tavro {

class ProviderContainer;
class Router;

class RolesScreen final : public QWidget {
  Q_OBJECT

 public:
  RolesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // Loads the roles again and waits for them; a failure stays for the body to show.
  QCoro::Task<void> refresh();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void showRoles(const AsyncValue<QList<RoleSummary>> &value);
  QWidget *cardsOf(const QList<RoleSummary> &roles, QWidget *parent);
  void push(const QString &location);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QScrollArea *body_ = nullptr;
  QPushButton *fab_ = nullptr;
};

}  // namespace tavro
