/*
 * Reads staff accounts and override managers from JSON and turns the enums into their wire and
 * display texts. User::fromJson takes each field by itself, so one that is missing leaves a
 * default or an empty optional and does not refuse the account. Roles are read and written through
 * one name table indexed by enum value, and the account's own times go through one reader that
 * gives UTC.
 */
#include "tavrolinde_mobile/src/net/users_models.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace users_models_detail {

// Indexed by the enum's value, so the order must stay that of UserRole: a member added or moved
// there needs the same change here, or wireName and parseUserRole give the wrong role.
constexpr const char *kRoleNames[] = {"owner", "admin", "pharmacist", "supervisor", "cashier", "manager", "viewer"};
constexpr const char *kStatusNames[] = {"active", "suspended", "archived"};

std::optional<QDateTime> userTime(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const std::optional<qint64> whole = readWholeNumber(*value);
    if (!whole) return std::nullopt;
    // 1,700,000,000 is below the limit and is multiplied to 1,700,000,000,000 ms;
    // 1,700,000,000,000 is taken as it is.
    return QDateTime::fromMSecsSinceEpoch(*whole >= 100'000'000'000LL ? *whole : *whole * 1000, Qt::UTC);
  }
  if (const std::optional<QString> text = readString(*value)) {
    if (const std::optional<QDateTime> parsed = parseDateTimeText(*text)) return parsed->toUTC();
  }
  return std::nullopt;
}

}  // namespace users_models_detail

namespace umd = users_models_detail;

QString wireName(UserRole role) { return QLatin1String(umd::kRoleNames[int(role)]); }
QString wireName(UserStatus status) { return QLatin1String(umd::kStatusNames[int(status)]); }
QString toString(UserRole role) { return QStringLiteral("UserRole.") + wireName(role); }
QString toString(UserStatus status) { return QStringLiteral("UserStatus.") + wireName(status); }
QString toString(PharmacistGrade grade) { return QStringLiteral("PharmacistGrade.") + pharmacistGradeLetter(grade).toLower(); }
// Counts on the grades being declared in letter order from 0: b is 1, and 'A' + 1 gives "B".
QString pharmacistGradeLetter(PharmacistGrade grade) { return QString(QLatin1Char(char('A' + int(grade)))); }

// The match is exact, so "Owner" reads as viewer. The loop ends before viewer, the fallback
// anyway, and still matches "manager" at index 5.
UserRole parseUserRole(const std::optional<QString> &text) {
  for (int i = 0; i < int(UserRole::viewer); ++i) {
    if (text == QLatin1String(umd::kRoleNames[i])) return UserRole(i);
  }
  return UserRole::viewer;
}

OverrideManager OverrideManager::fromJson(const Json &object) {
  return OverrideManager{readString(object, "id").value_or(QString()), readString(object, "name").value_or(QString()),
                         readString(object, "role").value_or(QString())};
}

Json OverrideManager::toJson() const {
  Json object = Json::object();
  object["id"] = utf8FromQString(id);
  object["name"] = utf8FromQString(name);
  object["role"] = utf8FromQString(role);
  return object;
}

// This account stays as it was; passing nullopt gives a copy without an invite.
User User::withInvite(std::optional<InviteState> next) const {
  User copy = *this;
  copy.invite = std::move(next);
  return copy;
}

User User::fromJson(const Json &object) {
  User user;
  user.id = readString(object, "id").value_or(QString());
  user.email = readString(object, "email").value_or(QString());
  user.phone = readString(object, "phone");
  user.name = readString(object, "name").value_or(QString());
  user.role = parseUserRole(readString(object, "role"));
  if (const std::optional<QString> roleId = readString(object, "role_id")) {
    const QString trimmed = trimText(*roleId);
    if (!trimmed.isEmpty()) user.roleId = trimmed;
  }
  user.branchId = readString(object, "branch_id");
  user.hasPassword = readBool(object, "has_password").value_or(false);
  user.hasPin = readBool(object, "has_pin").value_or(false);
  user.hasTotp = readBool(object, "has_totp").value_or(false);
  const std::optional<QString> grade = readString(object, "pharmacist_grade");
  // An absent grade equals none of the letters, so the field stays empty.
  for (PharmacistGrade known : {PharmacistGrade::a, PharmacistGrade::b, PharmacistGrade::c}) {
    if (grade == pharmacistGradeLetter(known)) user.pharmacistGrade = known;
  }
  user.pharmacistRegNo = readString(object, "pharmacist_reg_no");
  user.pharmacistRegExpiry = umd::userTime(object, "pharmacist_reg_expiry");
  const std::optional<QString> status = readString(object, "status");
  // Any other status text, or none, reads as active.
  user.status = status == QLatin1String("suspended")  ? UserStatus::suspended
                : status == QLatin1String("archived") ? UserStatus::archived
                                                      : UserStatus::active;
  user.lastLoginAt = umd::userTime(object, "last_login_at");
  // Assigned only when a time was read, so that the epoch default survives a missing one.
  if (const std::optional<QDateTime> created = umd::userTime(object, "created_at")) user.createdAt = *created;
  if (const std::optional<QDateTime> updated = umd::userTime(object, "updated_at")) user.updatedAt = *updated;
  user.deletedAt = umd::userTime(object, "deleted_at");
  user.invite = InviteState::fromUserJson(object);
  return user;
}

}  // namespace tavro
