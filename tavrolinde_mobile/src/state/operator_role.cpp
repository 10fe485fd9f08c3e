/*
 * Converts operator roles to and from their wire names and to a display label. All three rest on
 * one name table indexed by the enum's value, with unknown as the fallback.
 */
#include "tavrolinde_mobile/src/state/operator_role.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"

namespace tavro {

namespace operator_role_detail {
// Must keep the enum's order, with "unknown" last: cashier is 4 in both.
constexpr const char *kNames[] = {"owner", "admin", "pharmacist", "supervisor", "cashier", "viewer", "unknown"};
}

QString operatorRoleWireName(OperatorRole role) {
  const auto index = static_cast<std::size_t>(role);
  // Catches a value cast from outside the enum.
  if (index >= std::size(operator_role_detail::kNames)) return QStringLiteral("unknown");
  return QString::fromLatin1(operator_role_detail::kNames[index]);
}

OperatorRole operatorRoleFromWire(const std::optional<QString> &name) {
  if (!name) return OperatorRole::unknown;
  const QString &key = *name;
  // Stops before the last entry, so indexes 0 to 5 are tried.
  for (std::size_t i = 0; i + 1 < std::size(operator_role_detail::kNames); ++i) {
    if (key == QLatin1String(operator_role_detail::kNames[i])) return static_cast<OperatorRole>(i);
  }
  return OperatorRole::unknown;
}

QString operatorRoleLabel(bool bengali, OperatorRole role, bool motors, bool pharmacy) {
  if (role == OperatorRole::unknown) return bengali ? QStringLiteral("অজানা") : QStringLiteral("Unknown");
  // A vehicle dealer's staff role is its salesman whatever else is said of the shop.
  return roleLabel(operatorRoleWireName(role), bengali, motors, pharmacy && !motors);
}

}  // namespace tavro
