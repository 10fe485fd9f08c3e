// The permission cache rows of sync_meta in a real database file.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/permission_store.h"

#include "tests/support/await_task.h"
#include "tests/support/temp_database.h"


#include <gtest/gtest.h>

namespace tavro::permission_store_test {

class PermissionStoreTest : public ::testing::Test {
 protected:
  // The database is opened afresh for each test, and the store shares that connection, so rowValue
  // and the statement count see exactly what the store does.
  void SetUp() override {
    database_ = folder_.open();
    store_ = std::make_unique<PermissionStore>(database_);
  }
  SqliteDatabase &db() { return database_->connection(); }
  // A missing row and a row with a NULL value both come back as nullopt.
  std::optional<QString> rowValue(const QString &key) {
    const auto row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
    return row ? row->value(QStringLiteral("value")).asOptionalText() : std::nullopt;
  }

  // Members are destroyed in reverse order, so the store and the shared database pointer are let
  // go before the folder that holds the file.
  test::TempAppDatabase folder_;
  std::shared_ptr<AppDatabase> database_;
  std::unique_ptr<PermissionStore> store_;
};

TEST_F(PermissionStoreTest, SavesOneRowPerWorkspaceInItsStoredForm) {
  const QString shop = QStringLiteral("shop");
  store_->save(shop, {QStringLiteral("sales.view")}, QStringLiteral("cashier"), QStringLiteral("usr_1"));
  // The row's key is built from the slug alone, so this save for another user lands on the same
  // row.
  store_->save(shop, {QStringLiteral("sales.void"), QStringLiteral("pos.operate")}, QStringLiteral("supervisor"),
               QStringLiteral("usr_2"));
  EXPECT_EQ(PermissionStore::permissionsMetaKey(shop), QStringLiteral("auth_perms_shop"));
  // The last operator's row replaces the earlier one.
  EXPECT_EQ(rowValue(QStringLiteral("auth_perms_shop")),
            QStringLiteral(R"({"user_id":"usr_2","role":"supervisor","permissions":["sales.void","pos.operate"]})"));
  EXPECT_EQ(store_->read(shop, QStringLiteral("supervisor"), QStringLiteral("usr_2")),
            (QStringList{"sales.void", "pos.operate"}));
  // The row exists but was saved for usr_2 as supervisor. Asking as usr_1 and cashier gives
  // nothing, so one operator never picks up another's permissions.
  EXPECT_EQ(store_->read(shop, QStringLiteral("cashier"), QStringLiteral("usr_1")), std::nullopt);

  store_->clear(shop);
  EXPECT_EQ(rowValue(QStringLiteral("auth_perms_shop")), std::nullopt);
  EXPECT_EQ(store_->read(shop, QStringLiteral("supervisor"), QStringLiteral("usr_2")), std::nullopt);
}

TEST_F(PermissionStoreTest, EmptySlugOrUserTouchesNothing) {
  // The count is reset after the setup has opened the database. Zero at the end then means that
  // all four calls returned before running any SQL, not merely that no row was changed.
  db().resetStatementCount();
  store_->save(QString(), {QStringLiteral("a.b")}, QStringLiteral("owner"), QStringLiteral("usr_1"));
  store_->save(QStringLiteral("shop"), {QStringLiteral("a.b")}, QStringLiteral("owner"), QString());
  EXPECT_EQ(store_->read(QStringLiteral("shop"), QStringLiteral("owner"), QString()), std::nullopt);
  EXPECT_EQ(store_->read(QString(), QStringLiteral("owner"), QStringLiteral("usr_1")), std::nullopt);
  EXPECT_EQ(db().statementCount(), 0);
}

TEST_F(PermissionStoreTest, RowsThatCannotBeReadGiveNone) {
  // In turn: text that is not JSON, an array in place of an object, no permissions, permissions as
  // a string, and a numeric user_id. Each one voids the whole row.
  const char *values[] = {
      "not json", "[1, 2]", R"({"user_id": "usr_1", "role": "owner"})",
      R"({"user_id": "usr_1", "role": "owner", "permissions": "a.b"})",
      R"({"user_id": 1, "role": "owner", "permissions": []})",
  };
  for (const char *value : values) {
    // The rows are written past the store, since save would not produce such values. OR REPLACE is
    // needed because every round uses the same key.
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('auth_perms_shop', ?)"),
                 QString::fromLatin1(value));
    EXPECT_EQ(store_->read(QStringLiteral("shop"), QStringLiteral("owner"), QStringLiteral("usr_1")), std::nullopt)
        << value;
  }
  db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('auth_perms_shop', ?)"),
               QStringLiteral(R"({"user_id": "usr_1", "role": "owner", "permissions": ["a.b", null, 4, "c.d"]})"));
  // Inside a proper array, a wrong element costs only itself: null and 4 are skipped, and the
  // strings around them keep their order.
  EXPECT_EQ(store_->read(QStringLiteral("shop"), QStringLiteral("owner"), QStringLiteral("usr_1")),
            (QStringList{"a.b", "c.d"}));
}

TEST(PermissionStoreProvider, RefusesToBeReadBeforeTheDatabaseIsOpen) {
  ProviderContainer container({overrideWith(appDatabaseProvider, [](Ref) -> QCoro::Task<std::shared_ptr<AppDatabase>> {
    throw StateError("disk is gone");
    // This line is never reached, but a co_return is what makes the lambda a coroutine, so the
    // throw ends up in the task and not in the caller.
    co_return std::shared_ptr<AppDatabase>();
  })});
  try {
    (void)container.read(permissionStoreProvider);
    FAIL() << "read without a database";
  } catch (const ProviderException &error) {
    try {
      // The container wraps what a provider throws in a ProviderException, so the original has to
      // be rethrown to check its type. Its message is the store provider's own, not the "disk is
      // gone" of the failed open.
      std::rethrow_exception(error.original());
    } catch (const StateError &original) {
      EXPECT_EQ(original.message(), QStringLiteral("PermissionStore read before DB ready"));
    }
  }
}

}  // namespace tavro::permission_store_test
