/*
 * Supplies a fixed list of sample staff accounts and a filtered page over it, without any request.
 * The list is built through one helper that fills in what the accounts share, and mockUsersPage
 * copies the matching entries into a page marked as mock.
 */
#include "tavrolinde_mobile/src/net/users_mock.h"

#include <QDate>
#include <QTime>

namespace tavro {

namespace users_mock_detail {

// Midnight is fixed in UTC so that the sample days do not depend on the device's time zone.
QDateTime utcDay(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC); }

// Password, PIN and creation day are the same for each sample and are set here, not passed in.
User sample(QString id, QString name, QString email, std::optional<QString> phone, UserRole role,
            std::optional<QString> branch, std::optional<PharmacistGrade> grade, std::optional<QString> regNo,
            std::optional<QDateTime> regExpiry, bool hasTotp, UserStatus status, QDateTime lastLogin, QDateTime updated) {
  User user;
  user.id = std::move(id);
  user.name = std::move(name);
  user.email = std::move(email);
  user.phone = std::move(phone);
  user.role = role;
  user.branchId = std::move(branch);
  user.hasPassword = true;
  user.hasPin = true;
  user.hasTotp = hasTotp;
  user.pharmacistGrade = grade;
  user.pharmacistRegNo = std::move(regNo);
  user.pharmacistRegExpiry = std::move(regExpiry);
  user.status = status;
  user.lastLoginAt = std::move(lastLogin);
  user.createdAt = utcDay(2026, 1, 1);
  user.updatedAt = std::move(updated);
  return user;
}

}  // namespace users_mock_detail

namespace umk = users_mock_detail;

const QList<User> &mockUsers() {
  // Built once, on the first call, and then shared: callers get a reference to the same constant
  // list, which stays valid while the program runs.
  static const QList<User> users{
      umk::sample(QStringLiteral("usr_mock_owner"), QStringLiteral("Rahim Chowdhury"), QStringLiteral("owner@sample-pharmacy.example"),
                  QStringLiteral("01711000001"), UserRole::owner, std::nullopt, PharmacistGrade::a, QStringLiteral("BPC-A-1001"),
                  umk::utcDay(2028, 12, 31), true, UserStatus::active, umk::utcDay(2026, 5, 28), umk::utcDay(2026, 5, 1)),
      umk::sample(QStringLiteral("usr_mock_pharm"), QStringLiteral("Farzana Akter"), QStringLiteral("pharmacist@sample-pharmacy.example"),
                  QStringLiteral("01811000002"), UserRole::pharmacist, QStringLiteral("brn_main"), PharmacistGrade::b,
                  QStringLiteral("BPC-B-2002"), umk::utcDay(2027, 6, 30), false, UserStatus::active, umk::utcDay(2026, 5, 27),
                  umk::utcDay(2026, 4, 12)),
      umk::sample(QStringLiteral("usr_mock_cash"), QStringLiteral("Sohel Rana"), QStringLiteral("cashier@sample-pharmacy.example"),
                  std::nullopt, UserRole::cashier, QStringLiteral("brn_main"), std::nullopt, std::nullopt, std::nullopt, false,
                  UserStatus::suspended, umk::utcDay(2026, 3, 1), umk::utcDay(2026, 3, 2)),
  };
  return users;
}

UsersPage mockUsersPage(std::optional<UserRole> role, std::optional<UserStatus> status) {
  UsersPage page;
  page.isMock = true;
  for (const User &user : mockUsers()) {
    // A filter that is not given lets each user pass, and two given filters must both match:
    // cashier with active yields an empty page, because the only sample cashier is suspended.
    if ((!status || user.status == *status) && (!role || user.role == *role)) page.users.append(user);
  }
  return page;
}

}  // namespace tavro
