// "/workspaces": switches to another saved workspace, reusing its stored token while the server accepts it,
// or forgets a workspace on this device.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class WorkspaceSwitcherScreen final : public QWidget {
 public:
  WorkspaceSwitcherScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  const std::optional<QString> &switchingSlug() const { return switching_; }

 private:
  QCoro::Task<void> switchTo(Workspace workspace);
  QCoro::Task<void> forget(Workspace workspace);
  void goTo(const QString &location);
  void rebuild();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> switching_;
  QVBoxLayout *rows_;
};

}  // namespace tavro
