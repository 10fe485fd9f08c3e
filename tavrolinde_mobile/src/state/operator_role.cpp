#include "tavrolinde_mobile/src/state/operator_role.h"

namespace tavro {

namespace operator_role_detail {
constexpr const char *kNames[] = {"owner", "admin", "pharmacist", "supervisor", "cashier", "viewer", "unknown"};
}

QString operatorRoleWireName(OperatorRole role) {
  const auto index = static_cast<std::size_t>(role);
  if (index >= std::size(operator_role_detail::kNames)) return QStringLiteral("unknown");
  return QString::fromLatin1(operator_role_detail::kNames[index]);
}

OperatorRole operatorRoleFromWire(const std::optional<QString> &name) {
  if (!name) return OperatorRole::unknown;
  const QString &key = *name;
  for (std::size_t i = 0; i + 1 < std::size(operator_role_detail::kNames); ++i) {
    if (key == QLatin1String(operator_role_detail::kNames[i])) return static_cast<OperatorRole>(i);
  }
  return OperatorRole::unknown;
}

QString operatorRoleLabel(bool bengali, OperatorRole role, bool motors, bool pharmacy) {
  const auto pick = [bengali](const char *en, const char *bn) { return QString::fromUtf8(bengali ? bn : en); };
  switch (role) {
    case OperatorRole::owner: return pick("Owner", "মালিক");
    case OperatorRole::admin: return pick("Admin", "অ্যাডমিন");
    case OperatorRole::pharmacist:
      if (motors) return pick("Salesman", "সেলসম্যান");
      if (pharmacy) return pick("Pharmacist", "ফার্মাসিস্ট");
      return pick("Staff", "কর্মী");
    case OperatorRole::supervisor: return pick("Supervisor", "সুপারভাইজার");
    case OperatorRole::cashier: return pick("Cashier", "ক্যাশিয়ার");
    case OperatorRole::viewer: return pick("Viewer", "ভিউয়ার");
    case OperatorRole::unknown: break;
  }
  return pick("Unknown", "অজানা");
}

}  // namespace tavro
