// An operator's role as a small tinted badge; a tenant's custom role shows its own name over its base role.
#pragma once

#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>

#include <optional>

namespace tavro {

struct RoleBadgeStyle {
  QString english;
  QString bengali;
  ColorToken foreground;
  ColorToken background;
};

// The label and colours of a role. The pharmacist role is named by the business type: "Salesman" in a
// motors workspace (tested first), "Pharmacist" in a pharmacy, "Staff" elsewhere.
RoleBadgeStyle roleBadgeStyle(OperatorRole role, bool motors, bool pharmacy);

class RoleBadge final : public TokenPill {
 public:
  struct Setup {
    OperatorRole role = OperatorRole::unknown;
    std::optional<QString> customRoleName;
    bool motors = false;
    bool pharmacy = false;
    // The role as the server named it: a role outside the enumeration is shown by its own name, not "Unknown".
    std::optional<QString> wireRole{};
  };

  explicit RoleBadge(Setup setup, QWidget *parent = nullptr);

  // The tooltip and spoken description: the label alone, or with a custom name "Night shift · Cashier base"
  // ("Night shift · বেস: ক্যাশিয়ার" in Bengali).
  QString description() const;

 private:
  void refresh();
  QString roleText(bool bengali) const;

  Setup setup_;
};

}  // namespace tavro
