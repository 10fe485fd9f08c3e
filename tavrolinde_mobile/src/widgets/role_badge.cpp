#include "tavrolinde_mobile/src/widgets/role_badge.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"

namespace tavro {

RoleBadgeStyle roleBadgeStyle(OperatorRole role, bool motors, bool pharmacy) {
  using T = ColorToken;
  switch (role) {
    case OperatorRole::owner:
      return {QStringLiteral("Owner"), QStringLiteral("মালিক"), T::accent, T::accentSubtle};
    case OperatorRole::admin:
      return {QStringLiteral("Admin"), QStringLiteral("অ্যাডমিন"), T::info, T::infoSubtle};
    case OperatorRole::pharmacist:
      if (motors) return {QStringLiteral("Salesman"), QStringLiteral("সেলসম্যান"), T::success, T::successSubtle};
      if (pharmacy) return {QStringLiteral("Pharmacist"), QStringLiteral("ফার্মাসিস্ট"), T::success, T::successSubtle};
      return {QStringLiteral("Staff"), QStringLiteral("কর্মী"), T::success, T::successSubtle};
    case OperatorRole::supervisor:
      return {QStringLiteral("Supervisor"), QStringLiteral("সুপারভাইজার"), T::info, T::infoSubtle};
    case OperatorRole::cashier:
      return {QStringLiteral("Cashier"), QStringLiteral("ক্যাশিয়ার"), T::warning, T::warningSubtle};
    case OperatorRole::viewer:
      return {QStringLiteral("Viewer"), QStringLiteral("ভিউয়ার"), T::fgMuted, T::surfaceSunken};
    case OperatorRole::unknown:
      break;
  }
  return {QStringLiteral("Unknown"), QStringLiteral("অজানা"), T::fgMuted, T::surfaceSunken};
}

RoleBadge::RoleBadge(Setup setup, QWidget *parent) : TokenPill(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("role-badge"));
  refresh();
  watchLocale(this, [this] { refresh(); });
}

QString RoleBadge::description() const {
  const RoleBadgeStyle style = roleBadgeStyle(setup_.role, setup_.motors, setup_.pharmacy);
  const bool bengali = isBengaliContext(this);
  const QString label = trEnBn(bengali, style.english, style.bengali);
  if (!setup_.customRoleName) return label;
  return bengali ? *setup_.customRoleName + QStringLiteral(" · ") + QStringLiteral("বেস: ") + label
                 : *setup_.customRoleName + QStringLiteral(" · ") + label + QStringLiteral(" base");
}

void RoleBadge::refresh() {
  const RoleBadgeStyle style = roleBadgeStyle(setup_.role, setup_.motors, setup_.pharmacy);
  setLook({QString(), style.foreground, style.background});
  setText(setup_.customRoleName.value_or(trEnBn(this, style.english, style.bengali)));
  const QString text = description();
  setPlainToolTip(this, text);
  setAccessibleName(text);
}

}  // namespace tavro
