// The widget class of workspace_switcher_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/launcher/workspace_switcher_screen.h"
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
