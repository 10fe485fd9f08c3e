/*
 * Keeps one JSON text per workspace slug in the sync_meta table. save and read mirror each other:
 * they share the key and the field names, and both turn away a context that isRealBranch rejects.
 * They differ on failure, since save and clear let an exception through while read turns it into
 * no context.
 */
#include "tavrolinde_mobile/src/state/branch_context_store.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace branch_context_store_detail {

// read discards the whole context when the grade cannot be parsed, so the letters written here
// must stay ones that licenseGradeFromString accepts.
const char *gradeLetter(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::b:
      return "B";
    case LicenseGrade::c:
      return "C";
    case LicenseGrade::a:
      break;
  }
  return "A";
}

}  // namespace branch_context_store_detail

BranchContextStore::BranchContextStore(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QString BranchContextStore::branchContextMetaKey(const QString &slug) { return QStringLiteral("branch_ctx_") + slug; }

SqliteDatabase &BranchContextStore::connection() {
  // The constructor accepts a null database, so the check is made at each use. save and clear pass
  // this error on; read catches it and returns none.
  if (!database_) throw StateError("BranchContextStore read before DB ready");
  return database_->connection();
}

void BranchContextStore::save(const QString &slug, const BranchContext &context) {
  // Tested before the connection is touched: a demonstration context is ignored even without a
  // database, and a branch stored earlier stays in place.
  if (!isRealBranch(context)) return;
  Json value = Json::object();
  value["branch_id"] = utf8FromQString(context.branchId);
  value["business_name"] = utf8FromQString(context.businessName);
  value["bin"] = utf8FromQString(context.bin);
  value["tin"] = utf8FromQString(context.tin);
  value["address"] = utf8FromQString(context.address);
  value["license_grade"] = branch_context_store_detail::gradeLetter(context.licenseGrade);
  if (context.headerTitle) value["header_title"] = utf8FromQString(*context.headerTitle);
  if (context.footerText) value["footer_text"] = utf8FromQString(*context.footerText);
  if (context.branchName) value["branch_name"] = utf8FromQString(*context.branchName);
  // The whole value is replaced, so a footer text from an earlier save does not linger once the
  // new context has none.
  connection().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"),
                       branchContextMetaKey(slug), dumpJson(value));
}

std::optional<BranchContext> BranchContextStore::read(const QString &slug) {
  try {
    const std::optional<SqlRow> row = connection().queryOne(
        QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), branchContextMetaKey(slug));
    if (!row) return std::nullopt;
    const std::optional<QString> text = row->value(QStringLiteral("value")).asOptionalText();
    if (!text) return std::nullopt;
    const std::optional<Json> value = parseJson(*text);
    // Valid JSON of another shape, such as a list or a number, counts as nothing stored.
    if (!value || !value->is_object()) return std::nullopt;
    const std::optional<QString> branchId = readString(*value, "branch_id");
    const std::optional<LicenseGrade> grade = licenseGradeFromString(readString(*value, "license_grade"));
    // Only the id and the grade are required. A row holding just {"branch_id": "b1",
    // "license_grade": "B"} is still read, with empty name, address, BIN and TIN.
    if (!branchId || branchId->isEmpty() || !grade) return std::nullopt;
    BranchContext context;
    context.branchId = *branchId;
    context.businessName = readString(*value, "business_name").value_or(QString());
    context.bin = readString(*value, "bin").value_or(QString());
    context.tin = readString(*value, "tin").value_or(QString());
    context.address = readString(*value, "address").value_or(QString());
    context.licenseGrade = *grade;
    context.headerTitle = readString(*value, "header_title");
    context.footerText = readString(*value, "footer_text");
    context.branchName = readString(*value, "branch_name");
    // save makes the same test, so this one matters for a row written by some other path.
    if (!isRealBranch(context)) return std::nullopt;
    return context;
  } catch (...) {
    return std::nullopt;
  }
}

void BranchContextStore::clear(const QString &slug) {
  connection().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), branchContextMetaKey(slug));
}

const Provider<std::shared_ptr<BranchContextStore>> branchContextStoreProvider{
    QStringLiteral("branchContextStoreProvider"), [](Ref &ref) {
      // Watched, so the store is rebuilt when the database provider changes and does not hold on
      // to an earlier database.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("BranchContextStore read before DB ready");
      return std::make_shared<BranchContextStore>(std::move(database));
    }};

}  // namespace tavro
