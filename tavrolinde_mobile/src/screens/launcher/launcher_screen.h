// The first screen: it starts the updater, waits briefly for the saved workspaces, restores the active
// workspace's session (at most 8 seconds of waiting; a later success still lands), and otherwise lists the
// saved workspaces, or goes once to the landing page when none is saved.
#pragma once

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The page, for the route tables outside this folder.
QWidget *makeLauncherScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

}  // namespace tavro
