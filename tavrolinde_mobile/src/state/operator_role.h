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

}  // namespace tavro
