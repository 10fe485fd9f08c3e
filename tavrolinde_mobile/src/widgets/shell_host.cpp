/*
 * Finds the ShellHost above a widget and hands out its router, container and pages, or null when
 * there is none; the command palette opens through a replaceable function, after asking the host's
 * navigation hold.
 */
#include "tavrolinde_mobile/src/widgets/shell_host.h"

#include "tavrolinde_mobile/src/state/navigation_hold.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

const ShellHost *shellHostOf(const QWidget *context) {
  // The search starts at the widget itself and follows parentWidget, which also leads from a
  // dialog to its parent's window.
  for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
    if (const auto *host = dynamic_cast<const ShellHost *>(widget)) return host;
  }
  return nullptr;
}

Router *shellRouterOf(const QWidget *context) {
  const ShellHost *host = shellHostOf(context);
  return host ? host->router() : nullptr;
}

ProviderContainer *shellContainerOf(const QWidget *context) {
  const ShellHost *host = shellHostOf(context);
  return host ? &host->container() : nullptr;
}

QStackedWidget *shellPagesOf(const QWidget *context) {
  const ShellHost *host = shellHostOf(context);
  return host ? host->pages() : nullptr;
}

std::function<void(QWidget *)> &commandPaletteOpener() {
  // Allocated once and never freed, so the returned reference stays valid even during static
  // destruction.
  static auto *opener = new std::function<void(QWidget *)>();
  return *opener;
}

void openCommandPalette(QWidget *context) {
  // A page holding the frame (inspector mode) keeps the palette shut: every page is one step from it.
  if (const ShellHost *host = shellHostOf(context)) {
    const std::shared_ptr<NavigationHold> hold = host->container().read(navigationHoldProvider);
    if (hold && hold->isHeld()) {
      hold->refuse();
      return;
    }
  }
  // Without a host the hold isn't consulted; an unset opener does nothing.
  if (const auto &opener = commandPaletteOpener()) opener(context);
}

}  // namespace tavro
