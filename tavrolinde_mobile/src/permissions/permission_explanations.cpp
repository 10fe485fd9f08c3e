/*
 * Explains permissions to the user: it names keys and roles, tells which base roles a permission's
 * floor admits, and reads the server's refusals. The lookups go through findRow over the constant
 * tables in the header, so a new key or floor is a table change. describeForbidden tries the
 * structured details first and falls back to describeFromMessage, which matches the refusal
 * sentences. Its ForbiddenInfo can then go to resolveRequiredRoles, which fills in missing roles
 * from the floor table. No call depends on an earlier one.
 */
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"

#include <QRegularExpression>
#include <algorithm>

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace permission_detail {

QString fromUtf8View(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Compares without building a QString for each row. The row's bytes are read as Latin-1, which
// agrees with UTF-8 only for ASCII, so table keys must stay ASCII.
bool sameKey(std::string_view rowKey, const QString &key) {
  return key == QLatin1String(rowKey.data(), qsizetype(rowKey.size()));
}

// Scans in table order, so the first of two equal keys wins. The pointer stays valid for the whole
// run because the tables are constants with static storage.
template <class Row, std::size_t N>
const Row *findRow(const std::array<Row, N> &table, const QString &key) {
  for (const Row &row : table) {
    if (sameKey(row.key, key)) return &row;
  }
  return nullptr;
}

template <class Row>
QString labelOf(const Row &row, bool bn) {
  return fromUtf8View(bn ? row.bn : row.en);
}

bool isKnownPermissionKey(const QString &key) { return findRow(kPermissionLabels, key) != nullptr; }
bool isKnownRoleKey(const QString &roleKey) { return findRow(kRoleLabels, roleKey) != nullptr; }

bool floorAllows(const PermissionRoleFloorRow &row, const QString &roleKey) {
  // Stops at roleCount because the array has four slots and the rest are empty views:
  // "compliance.view" uses three. Scanning all four would let an empty role key match the unused
  // slot.
  for (int i = 0; i < row.roleCount; ++i) {
    if (sameKey(row.roles[std::size_t(i)], roleKey)) return true;
  }
  return false;
}

// The text elements of a list field, in order; anything that is not a list gives none.
QStringList textElements(const Json &details, std::string_view key) {
  QStringList out;
  const Json *list = asArray(details, key);
  if (!list) return out;
  for (const Json &element : *list) {
    if (std::optional<QString> text = readString(element)) out.append(*text);
  }
  return out;
}

// Compiled once, on first use, and then shared. The pattern is not anchored, so the sentence may
// stand anywhere in a longer message.
const QRegularExpression &missingPermissionRe() {
  static const QRegularExpression re(QStringLiteral("Missing permission '([^']+)'"));
  return re;
}
const QRegularExpression &missingAnyRe() {
  static const QRegularExpression re(QStringLiteral("Missing any of \\[([^\\]]+)\\]"));
  return re;
}
const QRegularExpression &roleFloorRe() {
  static const QRegularExpression re(QStringLiteral("Role '([^']+)' not allowed here"));
  return re;
}

// Tries the three sentences in turn. A match whose key is not in the label tables does not end the
// search; it falls through to the next pattern and at last to the unknown result.
ForbiddenInfo describeFromMessage(const QString &message) {
  if (message.isEmpty()) return ForbiddenInfo::unknownInfo();

  const QRegularExpressionMatch permission = missingPermissionRe().match(message);
  if (permission.hasMatch() && isKnownPermissionKey(permission.captured(1))) {
    ForbiddenInfo info;
    info.reason = ForbiddenReason::missingPermission;
    info.requiredPermission = permission.captured(1);
    return info;
  }

  const QRegularExpressionMatch any = missingAnyRe().match(message);
  if (any.hasMatch()) {
    QStringList kept;
    for (const QString &part : any.captured(1).split(QLatin1Char(','))) {
      const QString key = trimText(part);
      // Keys are trimmed since the list may have spaces after its commas, and unknown ones are
      // dropped: "Missing any of [sales.void, foo.bar]" keeps only "sales.void".
      if (isKnownPermissionKey(key)) kept.append(key);
    }
    if (!kept.isEmpty()) {
      ForbiddenInfo info;
      info.reason = ForbiddenReason::missingPermission;
      info.requiredAnyOf = kept;
      return info;
    }
  }

  const QRegularExpressionMatch role = roleFloorRe().match(message);
  // The message names only the refused role, so requiredRoles stays empty. A name outside
  // kRoleLabels, such as "manager", ends as unknown.
  if (role.hasMatch() && isKnownRoleKey(role.captured(1))) {
    ForbiddenInfo info;
    info.reason = ForbiddenReason::roleFloor;
    info.actorRole = role.captured(1);
    return info;
  }

  return ForbiddenInfo::unknownInfo();
}

}  // namespace permission_detail

QString permissionLabel(const QString &key, bool bn, bool pharmacy) {
  if (!pharmacy) {
    // Must come before the main table, which also holds these keys and would answer with the
    // pharmacy wording.
    if (const PermissionLabelRow *row = permission_detail::findRow(kNonViraroziPermissionLabels, key))
      return permission_detail::labelOf(*row, bn);
  }
  if (const PermissionLabelRow *row = permission_detail::findRow(kPermissionLabels, key))
    return permission_detail::labelOf(*row, bn);
  return key;
}

QString roleLabel(const QString &roleKey, bool bn, bool motors, bool pharmacy) {
  // Checked before kRoleLabels, whose row would say "Pharmacist". In a pharmacy the motors flag
  // has no effect.
  if (!pharmacy && roleKey == QLatin1String("pharmacist")) {
    if (motors) return bn ? QStringLiteral("সেলসম্যান") : QStringLiteral("Salesman");
    return bn ? QStringLiteral("স্টাফ") : QStringLiteral("Staff");
  }
  // A shop's own manager, outside the base roles: the second person who approves drops and overrides.
  if (roleKey == QLatin1String("manager")) return bn ? QStringLiteral("ম্যানেজার") : QStringLiteral("Manager");
  if (const RoleLabelRow *row = permission_detail::findRow(kRoleLabels, roleKey))
    return permission_detail::labelOf(*row, bn);
  return roleKey;
}

std::optional<PermissionRoleFloor> roleFloorFor(const QString &key) {
  const PermissionRoleFloorRow *row = permission_detail::findRow(kPermissionRoleFloors, key);
  if (!row) return std::nullopt;
  PermissionRoleFloor floor;
  for (int i = 0; i < row->roleCount; ++i)
    floor.roles.append(permission_detail::fromUtf8View(row->roles[std::size_t(i)]));
  // A floor with a feature name limits only that feature: "inventory.manage" gives true with "Bulk
  // price editing", "sales.refund" gives false.
  floor.featureScoped = !row->featureEn.empty();
  if (floor.featureScoped) {
    floor.featureEn = permission_detail::fromUtf8View(row->featureEn);
    floor.featureBn = permission_detail::fromUtf8View(row->featureBn);
  }
  return floor;
}

bool isFloorBlocked(const QString &key, const QString &roleKey) {
  const PermissionRoleFloorRow *row = permission_detail::findRow(kPermissionRoleFloors, key);
  // A key without a floor is never blocked. A role the floor does not list is blocked, even one
  // unknown to the tables.
  return row && !permission_detail::floorAllows(*row, roleKey);
}

QStringList floorBlockedKeys(const QString &roleKey, const QSet<QString> &keys) {
  QStringList blocked;
  for (const QString &key : keys) {
    if (isFloorBlocked(key, roleKey)) blocked.append(key);
  }
  // QSet has no fixed iteration order; sorting gives the same list for the same keys.
  std::sort(blocked.begin(), blocked.end());
  return blocked;
}

std::optional<QString> suggestedFloorBase(const QString &roleKey, const QSet<QString> &keys) {
  const QStringList blocked = floorBlockedKeys(roleKey, keys);
  if (blocked.isEmpty()) return std::nullopt;
  // The order runs from least privileged up, so the first fit is the smallest step. For a cashier
  // with "sales.refund" and "compliance.view", viewer fails, cashier is skipped, supervisor lacks
  // the second, and pharmacist is returned.
  for (std::string_view candidateView : kFloorSuggestionOrder) {
    const QString candidate = permission_detail::fromUtf8View(candidateView);
    if (candidate == roleKey) continue;
    const bool fits = std::none_of(blocked.begin(), blocked.end(),
                                   [&](const QString &key) { return isFloorBlocked(key, candidate); });
    if (fits) return candidate;
  }
  return std::nullopt;
}

QStringList resolveRequiredRoles(const ForbiddenInfo &info) {
  if (!info.requiredRoles.isEmpty()) return info.requiredRoles;
  // A permission without a floor, such as "sales.void", gives an empty list. requiredAnyOf is not
  // consulted.
  if (info.requiredPermission) {
    if (std::optional<PermissionRoleFloor> floor = roleFloorFor(*info.requiredPermission)) return floor->roles;
  }
  return {};
}

ForbiddenInfo describeForbidden(const std::optional<Json> &details, const std::optional<QString> &message) {
  if (details) {
    ForbiddenInfo read;
    const std::optional<QString> reason = readString(*details, "reason");
    read.requiredPermission = readString(*details, "required_permission");
    read.requiredAnyOf = permission_detail::textElements(*details, "required_any_permissions");
    read.requiredRoles = permission_detail::textElements(*details, "required_roles");
    read.actorRole = readString(*details, "actor_role");

    // An explicit reason wins over what the other fields suggest. An absent reason compares
    // unequal to both texts, and an unrecognised one is passed over in the same way.
    if (reason == QLatin1String("missing_permission")) {
      read.reason = ForbiddenReason::missingPermission;
      return read;
    }
    if (reason == QLatin1String("role_floor")) {
      read.reason = ForbiddenReason::roleFloor;
      return read;
    }
    // Roles are tested before permissions, so details carrying both but no known reason count as a
    // role floor. Details with neither are dropped, actor role included, and the message decides.
    if (!read.requiredRoles.isEmpty()) {
      read.reason = ForbiddenReason::roleFloor;
      return read;
    }
    if (read.requiredPermission || !read.requiredAnyOf.isEmpty()) {
      read.reason = ForbiddenReason::missingPermission;
      return read;
    }
  }
  return permission_detail::describeFromMessage(message.value_or(QString()));
}

}  // namespace tavro
