// The widget class of launcher_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/launcher/launcher_screen.h"
#include "tavrolinde_mobile/src/state/workspace.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QScrollArea;
class QVariantAnimation;

namespace tavro {

class GatewayTopControls;
class ProviderContainer;
class Router;
class WorkspacePanel;

class LauncherScreen final : public QWidget {
 public:
  static constexpr int kFrameMs = 16;
  // Together with kFrameMs this bounds the wait for hydration.
  static constexpr int kMaxFrames = 40;
  static constexpr int kRestoreWaitMs = 8000;
  static constexpr int kWideWidth = 1000;
  // Six saved workspaces show no search field, seven do.
  static constexpr int kSearchFrom = 7;

  LauncherScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  bool isRestoring() const { return restoring_; }
  bool isWide() const { return wide_; }
  const std::optional<QString> &openingSlug() const { return openingSlug_; }
  WorkspacePanel *panel() const { return panel_; }
  // The preview of the wide brand panel, or null while it is left out.
  QWidget *preview() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void startUpdater();
  void awaitWorkspaces(int attempt);
  QCoro::Task<void> restoreThenReveal();
  void openWorkspace(const Workspace &workspace);
  void goLanding();
  void rebuild();
  void relayout();

  ProviderContainer &container_;
  // Turns null when the router is destroyed; navigation tests it first.
  QPointer<Router> router_;
  // True from construction until restoreThenReveal() reaches its end, and not set again after
  // that.
  bool restoring_ = true;
  bool sentToWelcome_ = false;
  // Empty until a card is chosen. Once set, it blocks a second choice and marks the card that
  // shows the spinner.
  std::optional<QString> openingSlug_;
  bool wide_ = false;
  QVariantAnimation *entrance_;
  // Owned by the screen, but a child of the current panel while search is offered.
  QLineEdit *search_;
  QWidget *brandPanel_ = nullptr;
  // The row itself; its parent is the reveal wrapper that is shown, hidden and deleted.
  QWidget *brandHeader_ = nullptr;
  QScrollArea *scroll_;
  QWidget *column_;
  // Null while the spinner in progress_ is shown, and the other way round.
  WorkspacePanel *panel_ = nullptr;
  QWidget *progress_ = nullptr;
  GatewayTopControls *controls_;
};

}  // namespace tavro
