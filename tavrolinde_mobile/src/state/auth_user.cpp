/*
 * Converts the signed-in operator between JSON and AuthUser, and answers permission questions from
 * the role and the granted keys. Reading goes through small helpers that turn unusable fields into
 * absent optionals, and writing leaves absent optionals out, so absence survives a round trip.
 * That matters because an absent permission list and an empty one give different answers. Both
 * directions spell the same key names, so a key renamed in one must be renamed in the other.
 */
#include "tavrolinde_mobile/src/state/auth_user.h"

#include "tavrolinde_mobile/src/state/workspace.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace auth_user_detail {

// The text elements of an array field, in order; none when the field is not an array.
std::optional<QStringList> readTextList(const Json &object, std::string_view key) {
  const Json *array = asArray(object, key);
  // An empty array does not end here: it yields an empty list, which canSee() treats as "nothing
  // granted" rather than "no list sent".
  if (!array) return std::nullopt;
  QStringList texts;
  for (const Json &element : *array) {
    if (const std::optional<QString> text = readString(element)) texts.push_back(*text);
  }
  return texts;
}

std::optional<QString> readNonEmpty(const Json &object, std::string_view key) {
  std::optional<QString> text = readString(object, key);
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

Json textArray(const QStringList &texts) {
  Json array = Json::array();
  for (const QString &text : texts) array.push_back(utf8FromQString(text));
  return array;
}

}  // namespace auth_user_detail

bool AuthUser::can(const QString &permission) const {
  // Tested before the list, so an owner passes even when the list is absent or lacks the key. The
  // match is case-sensitive.
  if (role == QLatin1String("owner")) return true;
  return permissions && permissions->contains(permission);
}

bool AuthUser::canSee(const QString &permission) const {
  // For a cashier without a list this returns true while can() returns false, so a visible item
  // may still be refused.
  if (!permissions) return true;
  return can(permission);
}

std::optional<AuthUser> AuthUser::fromJson(const Json &object) {
  const std::optional<QString> id = readString(object, "id");
  const std::optional<QString> email = readString(object, "email");
  // Only presence is tested here, not emptiness.
  if (!id || !email) return std::nullopt;
  AuthUser user;
  user.id = *id;
  user.email = *email;
  // A missing name or role keeps the struct's default, so a user without a role becomes "viewer".
  if (const auto name = readString(object, "name")) user.name = *name;
  if (const auto role = readString(object, "role")) user.role = *role;
  user.businessType = normalizeBusinessTypeWire(readString(object, "business_type"));
  user.permissions = auth_user_detail::readTextList(object, "permissions");
  user.branchScope = auth_user_detail::readTextList(object, "branch_scope");
  user.pharmacistGrade = auth_user_detail::readNonEmpty(object, "pharmacist_grade");
  user.branchGroupId = auth_user_detail::readNonEmpty(object, "branch_group_id");
  user.branchGroupName = auth_user_detail::readNonEmpty(object, "branch_group_name");
  if (const auto roleName = readString(object, "role_name")) {
    // "  Night lead " is stored as "Night lead", while "   " leaves the field absent.
    const QString trimmed = trimText(*roleName);
    if (!trimmed.isEmpty()) user.roleName = trimmed;
  }
  user.hasPin = readBool(object, "has_pin");
  return user;
}

Json AuthUser::toJson() const {
  Json object = Json::object();
  object["id"] = utf8FromQString(id);
  object["email"] = utf8FromQString(email);
  object["name"] = utf8FromQString(name);
  object["role"] = utf8FromQString(role);
  if (pharmacistGrade) object["pharmacist_grade"] = utf8FromQString(*pharmacistGrade);
  if (permissions) object["permissions"] = auth_user_detail::textArray(*permissions);
  // Tests presence, not the value, so a known false is written too.
  if (hasPin) object["has_pin"] = *hasPin;
  object["business_type"] = utf8FromQString(businessType);
  if (branchScope) object["branch_scope"] = auth_user_detail::textArray(*branchScope);
  if (branchGroupId && !branchGroupId->isEmpty()) object["branch_group_id"] = utf8FromQString(*branchGroupId);
  if (branchGroupName && !branchGroupName->isEmpty()) {
    object["branch_group_name"] = utf8FromQString(*branchGroupName);
  }
  if (roleName && !roleName->isEmpty()) object["role_name"] = utf8FromQString(*roleName);
  return object;
}

}  // namespace tavro
