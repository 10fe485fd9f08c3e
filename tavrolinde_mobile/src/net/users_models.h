// The staff accounts of a workspace as the users endpoints give them, and the managers who may approve a
// cashier's override. Times are UTC; a number on the wire is milliseconds from 100,000,000,000 on, else
// seconds, and a text is ISO-8601 with its own offset (none: local time).
#pragma once

#include "tavrolinde_mobile/src/net/user_invite.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// `manager` is the shop's own second person (drops, overrides); `viewer` stays last: it is also what a role
// this program does not know reads as.
enum class UserRole { owner, admin, pharmacist, supervisor, cashier, manager, viewer };
enum class UserStatus { active, suspended, archived };
enum class PharmacistGrade { a, b, c };

// "UserRole.owner", "UserStatus.suspended", "PharmacistGrade.a".
QString toString(UserRole role);
QString toString(UserStatus status);
QString toString(PharmacistGrade grade);
// The member's name, as the wire writes a role or a status.
QString wireName(UserRole role);
QString wireName(UserStatus status);
// "A", "B" or "C".
QString pharmacistGradeLetter(PharmacistGrade grade);
// The five named roles; `viewer` for any other text and for none.
UserRole parseUserRole(const std::optional<QString> &text);

// A manager who may approve a cashier's override; each field "" when absent on the wire.
struct OverrideManager {
  QString id;
  QString name;
  QString role;

  static OverrideManager fromJson(const Json &object);
  // "id", "name", "role" in that order.
  Json toJson() const;
  bool operator==(const OverrideManager &) const = default;
};

// One staff account.
struct User {
  QString id;
  QString email;
  std::optional<QString> phone;
  QString name;
  UserRole role = UserRole::viewer;
  std::optional<QString> roleId;  // trimmed; none when blank
  std::optional<QString> branchId;
  bool hasPassword = false;
  bool hasPin = false;
  bool hasTotp = false;
  // "A", "B" or "C" exactly; none for any other value.
  std::optional<PharmacistGrade> pharmacistGrade;
  std::optional<QString> pharmacistRegNo;
  std::optional<QDateTime> pharmacistRegExpiry;
  UserStatus status = UserStatus::active;
  std::optional<QDateTime> lastLoginAt;
  QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);  // the epoch when missing
  QDateTime updatedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  std::optional<QDateTime> deletedAt;
  std::optional<InviteState> invite;

  // The name, or the e-mail when the name is empty.
  QString displayName() const { return name.isEmpty() ? email : name; }
  User withInvite(std::optional<InviteState> next) const;
  static User fromJson(const Json &object);
  bool operator==(const User &) const = default;
};

struct UsersPage {
  QList<User> users;
  bool isMock = false;  // the built-in sample set, not the server's answer

  bool operator==(const UsersPage &) const = default;
};

}  // namespace tavro
