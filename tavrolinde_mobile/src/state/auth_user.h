// The signed-in operator as the server describes them: who they are, their base role, their permission
// keys, their branch scope and whether they have set a manager PIN.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct AuthUser {
  QString id;
  QString email;
  QString name{};
  // Base role as its wire name ("owner", "admin", "pharmacist", "supervisor", "cashier", "viewer", ...).
  QString role = QStringLiteral("viewer");
  // The vertical of the operator's workspace, normalised.
  QString businessType = QStringLiteral("virarozi");
  // Granted permission keys ("inventory.manage"); absent when the server sent no list.
  std::optional<QStringList> permissions{};
  // Branch ids the operator is limited to.
  std::optional<QStringList> branchScope{};
  std::optional<QString> branchGroupId{};
  std::optional<QString> branchGroupName{};
  // Display name of a custom role.
  std::optional<QString> roleName{};
  // Pharmacist licence grade ("A", "B" or "C").
  std::optional<QString> pharmacistGrade{};
  std::optional<bool> hasPin{};

  // Owners may do everything; anyone else exactly what their list grants (no list grants nothing). Keys
  // are compared whole: no wildcards, no prefixes.
  bool can(const QString &permission) const;
  // Whether something may be shown: an operator whose server sent no list sees everything; otherwise as
  // can().
  bool canSee(const QString &permission) const;
  // The name people see: the name, or the e-mail when the name is empty.
  QString displayName() const { return name.isEmpty() ? email : name; }

  // None when "id" or "email" is not a text. List elements that are not texts are dropped; "has_pin" counts
  // only as a JSON boolean; empty grade and branch group fields and a blank role name become absent.
  static std::optional<AuthUser> fromJson(const Json &object);
  // "id", "email", "name", "role", then "pharmacist_grade", "permissions", "has_pin" when present,
  // "business_type", then "branch_scope" when present and the branch group and role name when not empty.
  Json toJson() const;

  bool operator==(const AuthUser &) const = default;
};

}  // namespace tavro
