// The operator's role at the counter and in the back office.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// In this order; `unknown` stands for a role this program does not know.
enum class OperatorRole { owner, admin, pharmacist, supervisor, cashier, viewer, unknown };

// "owner", "admin", "pharmacist", "supervisor", "cashier", "viewer", "unknown".
QString operatorRoleWireName(OperatorRole role);

// The role of a wire name (exact); anything else, "unknown" itself and none give unknown.
OperatorRole operatorRoleFromWire(const std::optional<QString> &name);

// The role as staff read it, in English or Bengali: the role's one name (roleLabel), "Unknown" for unknown.
QString operatorRoleLabel(bool bengali, OperatorRole role, bool motors, bool pharmacy);

}  // namespace tavro
