/*
 * Turns permission keys and role floors into the sentences the role editor shows, in English or
 * Bengali. Nothing is stored here: results follow from the arguments and from the lookups behind
 * the permission and role labels. The per-tick hint and the summary of the whole set both name
 * roles through roleLabel, so the two warnings call a role by the same name.
 */
#include "tavrolinde_mobile/src/screens/roles/role_editor_texts.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/state/roles.h"

#include <QSet>

namespace tavro {

QString permissionDisplayLabel(const QString &key, bool bn, bool pharmacy) {
  const QString labelled = permissionLabel(key, bn, pharmacy);
  // permissionLabel handing back the key itself is taken to mean that the key has no label.
  if (labelled != key) return labelled;
  const auto [group, action] = humanizePermission(key);
  if (!key.contains(QLatin1Char('.'))) return action;
  return action + QLatin1Char(' ') + group.toLower();
}

std::optional<QString> roleFloorHint(const QString &key, const QString &baseRole, bool bn, bool motors, bool pharmacy) {
  const std::optional<PermissionRoleFloor> floor = roleFloorFor(key);
  // No floor, or a floor with an empty role list, counts as no restriction, so the tick gets no
  // warning.
  if (!floor || floor->roles.isEmpty() || floor->roles.contains(baseRole)) return std::nullopt;
  // The hint names the first role other than owner: {owner, supervisor} gives supervisor. Owner is
  // named when the list holds nothing else.
  QString needed = floor->roles.first();
  for (const QString &role : floor->roles) {
    if (role != QLatin1String("owner")) {
      needed = role;
      break;
    }
  }
  const QString neededLabel = roleLabel(needed, bn, motors, pharmacy);
  const QString baseLabel = roleLabel(baseRole, bn, motors, pharmacy);
  if (floor->featureScoped) {
    return bn ? floor->featureBn + QStringLiteral("-এর জন্য ") + neededLabel + QStringLiteral(" বেস দরকার — ") + baseLabel +
                    QStringLiteral("-ভিত্তিক রোল দিয়ে এটি ব্যবহার করা যাবে না।")
              : floor->featureEn + QStringLiteral(" needs the ") + neededLabel + QStringLiteral(" base — a ") + baseLabel +
                    QStringLiteral("-based role cannot use it.");
  }
  return bn ? neededLabel + QStringLiteral(" বেস দরকার — ") + baseLabel + QStringLiteral("-ভিত্তিক রোল দিয়ে এটি ব্যবহার করা যাবে না।")
            : QStringLiteral("Needs the ") + neededLabel + QStringLiteral(" base — a ") + baseLabel +
                  QStringLiteral("-based role cannot use this.");
}

std::optional<RoleFloorSummary> roleFloorSummary(const std::optional<QString> &baseRole, const QStringList &ticked, bool bn,
                                                 bool motors, bool pharmacy) {
  if (!baseRole) return std::nullopt;
  // The blocked keys and the suggested base are worked out from this one set, so they cannot
  // disagree about what is ticked.
  const QSet<QString> keys(ticked.cbegin(), ticked.cend());
  const QStringList blocked = floorBlockedKeys(*baseRole, keys);
  if (blocked.isEmpty()) return std::nullopt;
  const QString baseLabel = roleLabel(*baseRole, bn, motors, pharmacy);
  const QString blockedCount = QString::number(blocked.size());
  const QString tickedCount = QString::number(ticked.size());
  RoleFloorSummary summary;
  summary.text = bn ? QStringLiteral("আপনার ") + tickedCount + QStringLiteral("টি টিকের মধ্যে ") + blockedCount +
                          QStringLiteral("টি ") + baseLabel + QStringLiteral(" বেসে কাজ করবে না।")
                    : blockedCount + QStringLiteral(" of your ") + tickedCount + QStringLiteral(" ticks will not work on a ") +
                          baseLabel + QStringLiteral(" base.");
  // Asked only once something is blocked. Without a suggestion the summary still carries its text,
  // and switchLabel stays empty.
  summary.suggestion = suggestedFloorBase(*baseRole, keys);
  if (summary.suggestion) {
    const QString label = roleLabel(*summary.suggestion, bn, motors, pharmacy);
    summary.switchLabel = bn ? QStringLiteral("বেস ") + label + QStringLiteral("-এ বদলান") : QStringLiteral("Switch base to ") + label;
  }
  return summary;
}

}  // namespace tavro
