// The workspace's roles ("/home/roles"): the system roles and the custom ones, each card with its name, a
// "System" pill, its base, members and permissions, and its description; a card opens the role editor, and
// owners and admins start a new custom role.
#pragma once

#include "tavrolinde_mobile/src/state/roles.h"

#include <QString>

namespace tavro {

// "_" read as a blank, trimmed, its first character upper-cased: " regional_manager " gives
// "Regional manager"; an empty result stays empty.
QString humanizeRoleName(const QString &name);
// "Base: Supervisor · 1 member · 1 permission" / "ভিত্তি: Supervisor · 2 জন · 5 অনুমতি"; a system role
// named after its base has no base part.
QString roleSummaryLine(const RoleSummary &role, bool bn);
// "/home/roles/" and the id as one encoded path segment.
QString roleLocation(const QString &id);

}  // namespace tavro
