// The saved workspaces of this device as the launcher shows them: a card per workspace, an optional search
// field, and the actions to sign in to another account or pair this device. The ages of the last use are
// worded here for the launcher's cards and for the switcher's rows.
#pragma once

#include "tavrolinde_mobile/src/state/workspace.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QVariantAnimation;

namespace tavro {

// Most recently used first; workspaces without a last use after them, in their saved order.
QList<Workspace> orderWorkspaces(QList<Workspace> workspaces);

// "Opened just now" … "Opened a while ago" (whole minutes, hours and days, Western digits).
QString relativeLastOpened(bool bengali, const QDateTime &time, const QDateTime &now);
// The switcher's age: "just now", "5m ago", "3h ago", "2d ago" (the same in both languages).
QString switcherAge(const QDateTime &time, const QDateTime &now);
// The bundled icon for the workspace's business type.
QString workspaceIcon(const Workspace &workspace);

struct WorkspacePanelSetup {
  QVariantAnimation *entrance = nullptr;
  QList<Workspace> workspaces;  // ordered and filtered by the launcher
  bool loading = false;
  std::optional<QString> openingSlug;
  std::function<void(const Workspace &)> onOpen;
  std::function<void()> onSignInAnother;
  std::function<void()> onPair;
  QLineEdit *search = nullptr;  // given only when search is offered
  QDateTime now;
};

}  // namespace tavro
