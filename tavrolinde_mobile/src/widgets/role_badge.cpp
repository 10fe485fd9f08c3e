/*
 * Maps a role and the kind of business to labels and a colour pair, and shows them as a pill that
 * rewrites itself when the language changes. The colours come from the base role, even when a
 * custom name replaces the visible text. The tooltip and the accessible name then carry the base
 * role beside that name.
 */
#include "tavrolinde_mobile/src/widgets/role_badge.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"

namespace tavro {

RoleBadgeStyle roleBadgeStyle(OperatorRole role, bool motors, bool pharmacy) {
  using T = ColorToken;
  const auto style = [&](ColorToken foreground, ColorToken background) {
    return RoleBadgeStyle{operatorRoleLabel(false, role, motors, pharmacy), operatorRoleLabel(true, role, motors, pharmacy), foreground,
                          background};
  };
  // Viewer and unknown leave the switch for the muted pair below, as would a value that matches no
  // case.
  switch (role) {
    case OperatorRole::owner: return style(T::accent, T::accentSubtle);
    case OperatorRole::admin:
    case OperatorRole::supervisor: return style(T::info, T::infoSubtle);
    case OperatorRole::pharmacist: return style(T::success, T::successSubtle);
    case OperatorRole::cashier: return style(T::warning, T::warningSubtle);
    case OperatorRole::viewer:
    case OperatorRole::unknown: break;
  }
  return style(T::fgMuted, T::surfaceSunken);
}

RoleBadge::RoleBadge(Setup setup, QWidget *parent) : TokenPill(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("role-badge"));
  refresh();
  watchLocale(this, [this] { refresh(); });
}

QString RoleBadge::roleText(bool bengali) const {
  // The server's own name counts only while the role is unknown; a recognised role ignores it. The
  // colours stay those of unknown either way.
  if (setup_.role == OperatorRole::unknown && setup_.wireRole) return roleLabel(*setup_.wireRole, bengali, setup_.motors, setup_.pharmacy);
  const RoleBadgeStyle style = roleBadgeStyle(setup_.role, setup_.motors, setup_.pharmacy);
  return trEnBn(bengali, style.english, style.bengali);
}

QString RoleBadge::description() const {
  const bool bengali = isBengaliContext(this);
  const QString label = roleText(bengali);
  if (!setup_.customRoleName) return label;
  return bengali ? *setup_.customRoleName + QStringLiteral(" · ") + QStringLiteral("বেস: ") + label
                 : *setup_.customRoleName + QStringLiteral(" · ") + label + QStringLiteral(" base");
}

// Runs at construction and at each language switch, and sets text, tooltip and accessible name
// together so they stay in one language. The pill shows just the custom name, "Night shift", while
// the description adds the base role.
void RoleBadge::refresh() {
  const RoleBadgeStyle style = roleBadgeStyle(setup_.role, setup_.motors, setup_.pharmacy);
  setLook({QString(), style.foreground, style.background});
  setText(setup_.customRoleName.value_or(roleText(isBengaliContext(this))));
  const QString text = description();
  setPlainToolTip(this, text);
  setAccessibleName(text);
}

}  // namespace tavro
