// The top of the business sidebar: which business, branch and role the user works as, and the workspace
// menu it opens (switch workspace, settings, sign out). A narrow form (the avatar alone) for the folded
// sidebar and a wide one (avatar, brand, title, subtitle) for the open one.
#pragma once

#include <QString>

namespace tavro {

class ProviderContainer;

struct SidebarHeaderTexts {
  QString brand;
  QString title;     // the workspace's name, else the brand
  QString initial;   // the title's first character as a reader sees it, upper case
  QString subtitle;  // branch and role, either or both, or empty

  bool operator==(const SidebarHeaderTexts &) const = default;
};

SidebarHeaderTexts sidebarHeaderTexts(ProviderContainer &container, bool bengali);

// The first grapheme cluster (an emoji with its modifiers, a Bengali letter with its vowel sign), upper case.
QString firstGraphemeUpper(const QString &text);

enum class WorkspaceMenuAction { switchWorkspace, workspaceSettings, signOut };

}  // namespace tavro
