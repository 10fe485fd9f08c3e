/*
 * Keeps expenses and expense categories in the local database, with each write grouped in a
 * transaction. Creating, editing or deleting an expense writes the row and then an outbox entry
 * with the same timestamp, so neither is stored without the other. Fetched server rows take
 * another path: they are upserted without an outbox entry, and the upsert itself checks for local
 * deletions and pending edits. Listing and totalling share one filter builder, so both select by
 * the same conditions. Categories are only ever replaced as a whole from fetched rows.
 */
#include "tavrolinde_mobile/src/db/expenses_repository.h"

#include <cmath>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace expenses_detail {

// A server number truncated to an integer; anything else (and a real out of range) is 0.
qint64 truncatedNumber(const Json &row, const char *key) {
  const Json *value = findField(row, key);
  if (!value) return 0;
  if (value->is_number_integer()) return readInt(*value).value_or(0);
  if (value->is_number_float()) {
    const double real = value->get<double>();
    // Truncation goes towards zero: 12.9 gives 12 and -12.9 gives -12. The bound sits just under
    // the 64-bit limit of about 9.22e18, because converting a double beyond that limit to an
    // integer is undefined behaviour.
    return std::isfinite(real) && std::fabs(real) < 9.2e18 ? qint64(std::trunc(real)) : 0;
  }
  return 0;
}

// A value that is not text is treated like an absent one, so a row whose id arrives as the number
// 7 is skipped by the callers that require an id.
std::optional<QString> serverText(const Json &row, const char *key) {
  const Json *value = findField(row, key);
  if (!value || !value->is_string()) return std::nullopt;
  return readString(*value);
}

// The shared filter of list and sumMinor, after "WHERE ".
QString filterClause(const ExpenseFilter &filter, QList<SqlValue> &args, const QString &workspaceId) {
  // The arguments are appended in the order of the placeholders in the clause, the optional
  // category last. A caller with placeholders of its own after the clause must append their values
  // afterwards, as list does for its limit.
  args << SqlValue(workspaceId) << SqlValue(filter.from) << SqlValue(filter.to);
  QString clause = QStringLiteral("workspace_id = ? AND deleted_at IS NULL AND spent_at >= ? AND spent_at <= ?");
  if (filter.category) {
    clause += QStringLiteral(" AND category = ?");
    args << SqlValue(*filter.category);
  }
  return clause;
}

Expense expenseFromRow(const SqlRow &row) {
  // None of these six values reaches the Expense. The reads matter only if one of them throws, and
  // that would fail the whole list, since list catches nothing.
  row["workspace_id"].asText();
  row["branch_id"].asOptionalText();
  row["created_by"].asOptionalText();
  requiredRowTime(row, "created_at");
  requiredRowTime(row, "updated_at");
  lenientRowTime(row, "deleted_at");
  Expense expense;
  expense.id = row["id"].asText();
  expense.category = row["category"].asText();
  expense.categoryName = row["category_name"].asOptionalText();
  // A null amount or spending time reads as 0.
  expense.amountMinor = row["amount_minor"].asOptionalInt().value_or(0);
  expense.spentAt = row["spent_at"].asOptionalInt().value_or(0);
  expense.description = row["description"].asOptionalText();
  expense.paidFromMethod = row["paid_from_method"].asOptionalText();
  return expense;
}

}  // namespace expenses_detail

// The clock is held by reference and must outlive the repository.
ExpensesRepository::ExpensesRepository(std::shared_ptr<AppDatabase> database, UuidGenerator uuid, const Clock &clock)
    : database_(std::move(database)), uuid_(std::move(uuid)), clock_(clock) {}

SqliteDatabase &ExpensesRepository::db() const { return database_->connection(); }

// An empty std::function tests false and would throw if called, so the default generator steps in.
QString ExpensesRepository::newUuid() const { return uuid_ ? uuid_() : newOperationUuid(); }

// The id is made on the device, so the row and its outbox payload can both name the expense before
// any server has seen it.
QString ExpensesRepository::create(qint64 amountMinor, const QString &category, const std::optional<QString> &createdBy,
                                   const std::optional<QString> &description,
                                   const std::optional<QString> &paidFromMethod, qint64 spentAt,
                                   const QString &workspaceId) {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  const QString id = QStringLiteral("exp_") + newUuid();
  const QString now = isoUtcNow(clock_);
  // Both inserts share one transaction: a failure in the second takes back the first, so no
  // expense stays on the device without its queued operation.
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO expenses (workspace_id, id, category, amount_minor, description, spent_at,"
                                " branch_id, created_by, paid_from_method, created_at, updated_at)"
                                " VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"),
                 workspaceId, id, category, amountMinor, description, spentAt, createdBy, paidFromMethod, now, now);
    Json payload = Json::object();
    payload["id"] = jsonText(id);
    payload["category"] = jsonText(category);
    payload["amount_minor"] = amountMinor;
    // An empty description is stored in the row as given but left out of the payload.
    if (description && !description->isEmpty()) payload["description"] = jsonText(*description);
    payload["spent_at"] = spentAt;
    payload["paid_from_method"] = jsonText(paidFromMethod);
    payload["created_at"] = jsonText(now);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("exp-create-") + id, QStringLiteral("expense.create"),
                             payload, now);
  });
  return id;
}

// The description is always written, so passing none clears it. The payment method is written only
// when given, so passing none keeps the stored one.
bool ExpensesRepository::update(const QString &id, const QString &workspaceId, const QString &category,
                                qint64 amountMinor, qint64 spentAt, const std::optional<QString> &description,
                                const std::optional<QString> &paidFromMethod) {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  const QString now = isoUtcNow(clock_);
  QString sets = QStringLiteral("updated_at = ?, category = ?, amount_minor = ?, spent_at = ?, description = ?");
  QList<SqlValue> args{SqlValue(now), SqlValue(category), SqlValue(amountMinor), SqlValue(spentAt),
                       SqlValue(description)};
  Json fields = Json::object();
  fields["category"] = jsonText(category);
  fields["amount_paisa"] = amountMinor;
  fields["spent_at"] = spentAt;
  fields["description"] = jsonText(description);
  // The SET list, its arguments and the queued fields must grow together. With a payment method
  // there are six SET values plus the workspace and the id, eight arguments for eight
  // placeholders; without one there are seven.
  if (paidFromMethod) {
    sets += QStringLiteral(", paid_from_method = ?");
    args << SqlValue(*paidFromMethod);
    fields["paid_from_method"] = jsonText(*paidFromMethod);
  }
  args << SqlValue(workspaceId) << SqlValue(id);
  return db().transaction([&] {
    // The count of changed rows decides whether anything is queued: an unknown id, another
    // workspace's expense or a deleted one changes none.
    if (executeWithArgs(db(),
                        QStringLiteral("UPDATE expenses SET %1 WHERE workspace_id = ? AND id = ? AND deleted_at IS NULL")
                            .arg(sets),
                        args) == 0) {
      return false;  // nothing changed: the transaction commits empty
    }
    Json payload = Json::object();
    // mergeServerRows finds pending edits by this key and by the kind "expense.update". If either
    // is renamed here alone, a fetch would overwrite an edit that is still waiting.
    payload["expense_id"] = jsonText(id);
    payload["fields"] = fields;
    payload["updated_at"] = jsonText(now);
    // A fresh UUID gives each edit its own outbox key, so several edits of one expense can wait
    // side by side. Create and delete build their keys from the expense id instead.
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("exp-update-") + newUuid(),
                             QStringLiteral("expense.update"), payload, now, true);
    return true;
  });
}

void ExpensesRepository::softDelete(const QString &id, const QString &workspaceId) {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // The condition on deleted_at keeps the first deletion time when the same expense is deleted
    // again. The number of changed rows is not checked, so the outbox insert below runs either
    // way.
    db().execute(QStringLiteral("UPDATE expenses SET deleted_at = ?, updated_at = ? WHERE workspace_id = ? AND id = ?"
                                " AND deleted_at IS NULL"),
                 now, now, workspaceId, id);
    Json payload = Json::object();
    payload["expense_id"] = jsonText(id);
    payload["deleted_at"] = jsonText(now);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("exp-delete-") + id, QStringLiteral("expense.delete"),
                             payload, now, true);
  });
}

QList<Expense> ExpensesRepository::list(const QString &workspaceId, const ExpenseFilter &filter) const {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  QList<SqlValue> args;
  const QString where = expenses_detail::filterClause(filter, args, workspaceId);
  // The limit is the last placeholder in the statement, so its value goes in after the filter's.
  args << SqlValue(kListLimit);
  QList<Expense> expenses;
  for (const SqlRow &row : queryWithArgs(
           db(),
           QStringLiteral("SELECT workspace_id, id, category, category_name, amount_minor, description, spent_at,"
                          " branch_id, created_by, paid_from_method, created_at, updated_at, deleted_at FROM expenses"
                          " WHERE %1 ORDER BY spent_at DESC, id DESC LIMIT ?")
               .arg(where),
           args)) {
    expenses.append(expenses_detail::expenseFromRow(row));
  }
  return expenses;
}

qint64 ExpensesRepository::sumMinor(const QString &workspaceId, const ExpenseFilter &filter) const {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  QList<SqlValue> args;
  const QString where = expenses_detail::filterClause(filter, args, workspaceId);
  // SUM over no rows is NULL in SQL, and COALESCE turns that into 0. No limit applies, so with
  // more than 500 matches the total exceeds the sum of the listed rows.
  const QList<SqlRow> rows =
      queryWithArgs(db(), QStringLiteral("SELECT COALESCE(SUM(amount_minor), 0) FROM expenses WHERE %1").arg(where), args);
  return rows.isEmpty() ? 0 : rows.first().at(0).asInt();
}

std::optional<QString> ExpensesRepository::lastPaidFromMethodFor(const QString &userId,
                                                                 const QString &workspaceId) const {
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  // There is no condition on deleted_at, so a deleted expense still supplies the method. The order
  // follows the creation time, not the spending time; for rows first seen through mergeServerRows
  // that is the time of the merge.
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT paid_from_method FROM expenses WHERE workspace_id = ? AND created_by = ?"
                     " AND paid_from_method IS NOT NULL ORDER BY created_at DESC, id DESC LIMIT 1"),
      workspaceId, userId);
  if (!row) return std::nullopt;
  return row->at(0).asOptionalText();
}

// All rows are merged in one transaction, so an error in one leaves none of them merged. A row
// held back by the upsert's WHERE is not an error; it simply stays as it is.
void ExpensesRepository::mergeServerRows(const QList<Json> &rows, const QString &workspaceId) {
  using namespace expenses_detail;
  assertOperationWorkspace("ExpensesRepository", workspaceId);
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // On a conflict the creator and payment method survive a server row that lacks them, while
    // other nullable columns are overwritten. A local expense paid from "cash" with a description,
    // merged with a row lacking both, keeps "cash" but loses the description. The creation time is
    // not in the update list, so the local one stays.
    SqliteStatement upsert = db().prepare(QStringLiteral(
        "INSERT INTO expenses (workspace_id, id, category, category_name, amount_minor, description, spent_at, branch_id,"
        " created_by, paid_from_method, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(workspace_id, id) DO UPDATE SET category = excluded.category,"
        " category_name = excluded.category_name, amount_minor = excluded.amount_minor,"
        " description = excluded.description, spent_at = excluded.spent_at, branch_id = excluded.branch_id,"
        " created_by = COALESCE(excluded.created_by, expenses.created_by),"
        " paid_from_method = COALESCE(excluded.paid_from_method, expenses.paid_from_method),"
        " updated_at = excluded.updated_at WHERE expenses.deleted_at IS NULL"
        // An edit still waiting in the outbox is newer than the server's copy: the fetch that follows the
        // edit would otherwise show the old amount until the next drain.
        " AND NOT EXISTS (SELECT 1 FROM outbox WHERE outbox.workspace_id = expenses.workspace_id"
        " AND outbox.kind = 'expense.update' AND outbox.status = 'pending'"
        " AND json_extract(outbox.payload_json, '$.expense_id') = expenses.id)"));
    for (const Json &row : rows) {
      const std::optional<QString> id = serverText(row, "id");
      const std::optional<QString> category = serverText(row, "category");
      if (!id || !category) continue;
      // The values follow the column list of the prepared statement. The last two are both the
      // merge time, since no timestamps are taken from the server row. An amount that is not a
      // number is stored as 0, and the row is still merged.
      upsert.execute(workspaceId, *id, *category, serverText(row, "category_name"), truncatedNumber(row, "amount_minor"),
                     serverText(row, "description"), truncatedNumber(row, "spent_at"), serverText(row, "branch_id"),
                     serverText(row, "created_by_user_id"), serverText(row, "paid_from_method"), now, now);
    }
  });
}

ExpenseCategoriesRepository::ExpenseCategoriesRepository(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(clock) {}

QList<ExpenseCategory> ExpenseCategoriesRepository::list(const QString &workspaceId) const {
  assertOperationWorkspace("ExpenseCategoriesRepository", workspaceId);
  QList<ExpenseCategory> categories;
  for (const SqlRow &row : database_->connection().query(
           QStringLiteral("SELECT id, name, sort_order FROM expense_categories WHERE workspace_id = ?"
                          " ORDER BY sort_order ASC, name COLLATE NOCASE ASC"),
           workspaceId)) {
    categories.append(ExpenseCategory{row.at(0).asText(), row.at(1).asText()});
  }
  return categories;
}

// Deletion and inserts share one transaction, so a failed insert brings the old categories back.
// An empty list of rows leaves the workspace with no cached categories.
void ExpenseCategoriesRepository::replaceCache(const QList<Json> &rows, const QString &workspaceId) {
  assertOperationWorkspace("ExpenseCategoriesRepository", workspaceId);
  const QString now = isoUtcNow(clock_);
  SqliteDatabase &db = database_->connection();
  db.transaction([&] {
    db.execute(QStringLiteral("DELETE FROM expense_categories WHERE workspace_id = ?"), workspaceId);
    // OR REPLACE lets a repeated id within one fetch pass: the later row wins, where a plain
    // INSERT would fail on the key and undo the whole replacement.
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO expense_categories (workspace_id, id, name, sort_order, updated_at) VALUES (?, ?, ?, ?, ?)"));
    for (const Json &row : rows) {
      const std::optional<QString> id = expenses_detail::serverText(row, "id");
      const std::optional<QString> name = expenses_detail::serverText(row, "name");
      if (!id || !name) continue;
      // A sort order that is absent or not a number becomes 0, which puts the category ahead of
      // those with positive orders.
      insert.execute(workspaceId, *id, *name, expenses_detail::truncatedNumber(row, "sort_order"), now);
    }
  });
}

const Provider<std::shared_ptr<ExpensesRepository>> expensesRepositoryProvider{
    QStringLiteral("expensesRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<ExpensesRepository> {
      // The database is watched, not read once, and a null result means it is not ready yet.
      // Throwing here keeps a repository from being built around a null pointer, which its db()
      // would dereference unchecked.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) {
        throw StateError("ExpensesRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      // The empty generator makes newUuid use the default one. The repository keeps a reference to
      // the provider's clock, not a copy.
      return std::make_shared<ExpensesRepository>(std::move(database), ExpensesRepository::UuidGenerator{},
                                                  *ref.watch(clockProvider));
    }};

const Provider<std::shared_ptr<ExpenseCategoriesRepository>> expenseCategoriesRepositoryProvider{
    QStringLiteral("expenseCategoriesRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<ExpenseCategoriesRepository> {
      // The same readiness check as for expenses matters here too, since this repository also uses
      // its database pointer without testing it.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) {
        throw StateError(
            "ExpenseCategoriesRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      return std::make_shared<ExpenseCategoriesRepository>(std::move(database), *ref.watch(clockProvider));
    }};

}  // namespace tavro
