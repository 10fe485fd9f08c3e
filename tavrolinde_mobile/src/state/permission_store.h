// The permission cache: the last online operator's id, base role and permission keys per workspace, kept in
// the local sync_meta table so that a session restored offline keeps the permissions it had online. A row is
// used only by the same user with the same base role.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class SqliteDatabase;

class PermissionStore {
 public:
  explicit PermissionStore(std::shared_ptr<AppDatabase> database);

  // "auth_perms_" + slug.
  static QString permissionsMetaKey(const QString &slug);

  // Writes {"user_id", "role", "permissions"}; does nothing for an empty slug or user id. Database errors
  // are thrown.
  void save(const QString &slug, const QStringList &permissions, const QString &role, const QString &userId);
  // The cached keys when the row belongs to this user with this role; none otherwise, for an empty slug or
  // user id (without touching the database), for a missing row and for a row that cannot be read.
  std::optional<QStringList> read(const QString &slug, const QString &role, const QString &userId);
  void clear(const QString &slug);

  // "auth_name_" + slug: the person's name as the last online sign-in gave it, so that a session restored
  // offline still names them on receipts and greetings.
  static QString nameMetaKey(const QString &slug);
  // Writes {"user_id", "name"}; does nothing for an empty slug, user id or name. Database errors are thrown.
  void saveName(const QString &slug, const QString &userId, const QString &name);
  // The kept name when it belongs to this user; none otherwise (also for an unreadable row).
  std::optional<QString> readName(const QString &slug, const QString &userId);

 private:
  SqliteDatabase &connection();

  std::shared_ptr<AppDatabase> database_;
};

// The store over the open local database. Reading it before the database is open fails with a StateError
// "PermissionStore read before DB ready".
extern const Provider<std::shared_ptr<PermissionStore>> permissionStoreProvider;

}  // namespace tavro
