// "/workspaces": switches to another saved workspace, reusing its stored token while the server accepts it,
// or forgets a workspace on this device.
#pragma once

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The page, for the route tables outside this folder.
QWidget *makeWorkspaceSwitcherScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

}  // namespace tavro
