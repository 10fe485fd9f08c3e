// The workspace's roles ("/home/roles"): the system roles and the custom ones, each card with its name, a
// "System" pill, its base, members and permissions, and its description; a card opens the role editor, and
// owners and admins start a new custom role.
#pragma once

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

// "_" read as a blank, trimmed, its first character upper-cased: " regional_manager " gives
// "Regional manager"; an empty result stays empty.
QString humanizeRoleName(const QString &name);
// "Base: Supervisor · 1 member · 1 permission" / "ভিত্তি: Supervisor · 2 জন · 5 অনুমতি"; a system role
// named after its base has no base part.
QString roleSummaryLine(const RoleSummary &role, bool bn);
// "/home/roles/" and the id as one encoded path segment.
QString roleLocation(const QString &id);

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
