// The stored branch context rows of sync_meta in a real database file.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_shared/src/state/provider_errors.h"

#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"
#include "tests/support/temp_database.h"


#include <gtest/gtest.h>

namespace tavro::branch_context_store_test {

// Tests look at the stored row through SQL next to the store's own calls, so the written form is
// checked apart from the code that reads it back.
class BranchContextStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = folder_.open();
    store_ = std::make_unique<BranchContextStore>(database_);
  }
  SqliteDatabase &db() { return database_->connection(); }
  std::optional<QString> rowValue(const QString &key) {
    const auto row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
    return row ? row->value(QStringLiteral("value")).asOptionalText() : std::nullopt;
  }
  // Writes past the store, so read() can meet texts that save() would not produce. The key is the
  // prefix branch_ctx_ followed by the workspace id, and each call replaces the row before it.
  void putRow(const QString &value) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"),
                 QStringLiteral("branch_ctx_shop"), value);
  }

  // Members are destroyed in reverse order: the store goes first, then the database handle, and
  // the folder they depend on last.
  test::TempAppDatabase folder_;
  std::shared_ptr<AppDatabase> database_;
  std::unique_ptr<BranchContextStore> store_;
};

TEST_F(BranchContextStoreTest, SavesInItsStoredFormAndReadsItBack) {
  BranchContext context;
  context.branchId = QStringLiteral("brn_1");
  context.businessName = QStringLiteral("শান্তি ফার্মেসি");
  context.bin = QStringLiteral("000123456-0101");
  context.address = QStringLiteral("Road 7");
  context.licenseGrade = LicenseGrade::b;
  context.footerText = QStringLiteral("Thank you");
  store_->save(QStringLiteral("shop"), context);
  // The unset TIN is written as an empty text, while the absent header title and branch name leave
  // no key at all. The Bengali name is stored as it is, without escapes.
  EXPECT_EQ(rowValue(QStringLiteral("branch_ctx_shop")),
            QStringLiteral(R"({"branch_id":"brn_1","business_name":"শান্তি ফার্মেসি","bin":"000123456-0101","tin":"",)"
                           R"("address":"Road 7","license_grade":"B","footer_text":"Thank you"})"));
  EXPECT_EQ(store_->read(QStringLiteral("shop")), context);
  // Rows are kept per workspace, so another id finds nothing.
  EXPECT_EQ(store_->read(QStringLiteral("other")), std::nullopt);

  store_->clear(QStringLiteral("shop"));
  EXPECT_EQ(rowValue(QStringLiteral("branch_ctx_shop")), std::nullopt);

  // The demonstration context is never stored.
  store_->save(QStringLiteral("shop"), demoBranchContext(BusinessVertical::virarozi));
  EXPECT_EQ(rowValue(QStringLiteral("branch_ctx_shop")), std::nullopt);
}

TEST_F(BranchContextStoreTest, OnlyARealBranchWithAReadableGradeIsRestored) {
  // The grade is accepted in either case, so "c" gives LicenseGrade::c, but an unknown letter,
  // null or a missing key rejects the whole row. So do the placeholder id, an empty id, a JSON
  // array and text that is not JSON, each giving no context rather than an exception.
  const struct {
    const char *row;
    std::optional<LicenseGrade> grade;  // none: nothing restored
  } cases[] = {
      {R"({"branch_id":"brn_1","license_grade":"c"})", LicenseGrade::c},
      {R"({"branch_id":"brn_1","license_grade":"B","bin":7})", LicenseGrade::b},
      {R"({"branch_id":"brn_1","license_grade":"D"})", std::nullopt},
      {R"({"branch_id":"brn_1","license_grade":null})", std::nullopt},
      {R"({"branch_id":"brn_1"})", std::nullopt},
      {R"({"branch_id":"brn_local_dev","license_grade":"A"})", std::nullopt},
      {R"({"branch_id":"","license_grade":"A"})", std::nullopt},
      {R"(["brn_1"])", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto &c : cases) {
    putRow(QString::fromUtf8(c.row));
    const std::optional<BranchContext> read = store_->read(QStringLiteral("shop"));
    EXPECT_EQ(read.has_value(), c.grade.has_value()) << c.row;
    // Both sides are tested because the EXPECT above does not stop the test on a mismatch, and
    // dereferencing an empty optional is undefined.
    if (read && c.grade) { EXPECT_EQ(read->licenseGrade, *c.grade) << c.row; }
    // One row has the number 7 as its BIN and is still restored: a wrong type there costs that
    // field alone, unlike a bad grade.
    if (read) { EXPECT_EQ(read->bin, QString()) << "a mistyped text reads as empty"; }
  }
}

}  // namespace tavro::branch_context_store_test
