// The words of the role editor: a permission's name, and the warnings about ticks the chosen base role can
// never use (per tick and for the whole set, with the base that would take them all).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The permission's label when it has one (outside pharmacies two keys read differently); otherwise its
// words: "loyalty.adjust_points" reads "Adjust Points loyalty", a key without a dot its own words.
QString permissionDisplayLabel(const QString &key, bool bn, bool pharmacy);

// The warning under a ticked permission whose floor leaves `baseRole` out; none when the base may use it.
std::optional<QString> roleFloorHint(const QString &key, const QString &baseRole, bool bn, bool motors, bool pharmacy);

struct RoleFloorSummary {
  QString text;                      // "1 of your 3 ticks will not work on a Cashier base."
  std::optional<QString> suggestion;  // the base role key that would take every blocked tick
  QString switchLabel;               // "Switch base to Supervisor", empty without a suggestion
};

// None when no base is chosen or no ticked key is blocked.
std::optional<RoleFloorSummary> roleFloorSummary(const std::optional<QString> &baseRole, const QStringList &ticked, bool bn,
                                                 bool motors, bool pharmacy);

}  // namespace tavro
