// The frame around every signed-in page under "/home": a sidebar beside the page from 600 wide, a
// floating bottom bar of tabs below that, the top bar above the page in both, and the two global chords
// (Ctrl/Meta+K: the command palette; Ctrl/Meta+Backslash: fold or unfold the sidebar).
#pragma once

#include <QString>

class QWidget;

namespace tavro {

class HomeShell;
class ProviderContainer;
class Router;

// Below this width the bottom bar of tabs stands in for the sidebar.
inline constexpr int kShellCompactBelow = 600;
// The space above the page while no banner shows; a banner takes the place of it.
inline constexpr int kShellPageTopInset = 8;

// The frame; the root view makes one while a page of the shell is on the router's stack.
QWidget *makeHomeShell(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
// Shows `page`, one of the shell's pages, for the router's `location`.
void showShellPage(QWidget *shell, QWidget *page, const QString &location);

// The shell that holds `context` (or is it); null outside one. What it was made with, and the command palette
// it opens, are asked through widgets/shell_host.h.
HomeShell *homeShellOf(QWidget *context);

}  // namespace tavro
