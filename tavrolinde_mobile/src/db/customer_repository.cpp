/*
 * Carries customers between server JSON, the `Customer` struct and the local `customers` table.
 * JSON enters through `fromJson`, which leans on `parseEpoch` for the two times; `upsertAll`
 * writes the structs as rows, and `search` turns rows back into structs through `customerFromRow`.
 * The repository's statements are all bound to one workspace id. Texts are passed through the
 * well-formed UTF-16 helpers both on the way in and on the way out.
 */
#include "tavrolinde_mobile/src/db/customer_repository.h"

#include <QTimeZone>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

namespace tavro {

namespace customer_repository_detail {

// Ends inside the WHERE clause so that `search` can append further conditions or an ORDER BY; the
// workspace id is therefore always the first bound value. `customerFromRow` reads these columns by
// name, so a column it needs must be listed here.
const QString kCustomerSelect = QStringLiteral(
    "SELECT id, phone, name, name_bn, address, on_account_balance_minor, on_account_limit_minor, status, created_at,"
    " updated_at FROM customers WHERE workspace_id = ?");

Customer customerFromRow(const SqlRow &row) {
  Customer customer;
  customer.id = row["id"].asText();
  customer.phone = wellFormedUtf16(row["phone"].asOptionalText().value_or(QString()));
  customer.name = wellFormedUtf16OrNull(row["name"].asOptionalText());
  customer.nameBn = wellFormedUtf16OrNull(row["name_bn"].asOptionalText());
  customer.address = wellFormedUtf16OrNull(row["address"].asOptionalText());
  // A null amount reads as 0, the same value `fromJson` gives a missing one.
  customer.onAccountBalanceMinor = row["on_account_balance_minor"].asOptionalInt().value_or(0);
  customer.onAccountLimitMinor = row["on_account_limit_minor"].asOptionalInt().value_or(0);
  // Only the exact text "inactive" makes a customer inactive; null or an unknown status reads as
  // active.
  customer.status = row["status"].asOptionalText() == QStringLiteral("inactive") ? CustomerStatus::inactive
                                                                                 : CustomerStatus::active;
  customer.createdAt = QDateTime::fromSecsSinceEpoch(row["created_at"].asOptionalInt().value_or(0), QTimeZone::utc());
  customer.updatedAt = QDateTime::fromSecsSinceEpoch(row["updated_at"].asOptionalInt().value_or(0), QTimeZone::utc());
  return customer;
}

// The table keeps whole seconds, so a time of 1700000000500 ms comes back from the cache as
// 1700000000 s, without its half second. An invalid time is stored as 0 and reads back as the
// epoch.
qint64 epochSecondsOf(const QDateTime &instant) { return instant.isValid() ? instant.toSecsSinceEpoch() : 0; }

}  // namespace customer_repository_detail

QDateTime parseEpoch(const Json *value) {
  const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
  if (!value) return epoch;
  if (const std::optional<qint64> number = readWholeNumber(*value)) {
    // The size of the number decides its unit: 1700000000 is below 1e11 and is taken as seconds,
    // 1700000000000 as milliseconds, and both give the same moment in November 2023. Millisecond
    // times before March 1973 fall under the limit and would be read as seconds.
    return *number < 100'000'000'000LL ? QDateTime::fromSecsSinceEpoch(*number, QTimeZone::utc())
                                       : QDateTime::fromMSecsSinceEpoch(*number, QTimeZone::utc());
  }
  if (const std::optional<QString> text = readString(*value)) {
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // An offset in the text is folded into UTC: 2024-05-01T10:00:00+06:00 becomes 04:00 UTC.
    if (parsed.isValid()) return parsed.toUTC();
  }
  return epoch;
}

Customer Customer::fromJson(const Json &object) {
  using namespace customer_repository_detail;
  Customer customer;
  customer.id = wellFormedUtf16(readString(object, "id").value_or(QString()));
  customer.phone = wellFormedUtf16(readString(object, "phone").value_or(QString()));
  customer.name = wellFormedUtf16OrNull(readString(object, "name"));
  customer.nameBn = wellFormedUtf16OrNull(readString(object, "name_bn"));
  customer.address = wellFormedUtf16OrNull(readString(object, "address"));
  // The JSON is the only source of the email: no column holds it, so customers returned by
  // `search` have none.
  customer.email = wellFormedUtf16OrNull(readString(object, "email"));
  customer.onAccountBalanceMinor = readWholeNumber(object, "on_account_balance_minor").value_or(0);
  customer.onAccountLimitMinor = readWholeNumber(object, "on_account_limit_minor").value_or(0);
  customer.status = readString(object, "status") == QStringLiteral("inactive") ? CustomerStatus::inactive
                                                                              : CustomerStatus::active;
  customer.createdAt = parseEpoch(findField(object, "created_at"));
  customer.updatedAt = parseEpoch(findField(object, "updated_at"));
  return customer;
}

QString Customer::displayName(bool preferBengali) const {
  // An empty text counts as absent. With the name "" and a Bengali name set, the Bengali name is
  // shown even when it is not preferred; the phone comes last and may itself be empty.
  const auto present = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
  if (preferBengali && present(nameBn)) return *nameBn;
  if (present(name)) return *name;
  if (present(nameBn)) return *nameBn;
  return phone;
}

// The clock is kept by reference, so the caller's clock must outlive the repository.
CustomerRepository::CustomerRepository(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(clock) {}

QList<Customer> CustomerRepository::search(const QString &workspaceId, const QString &query) const {
  using namespace customer_repository_detail;
  SqliteDatabase &db = database_->connection();
  QList<SqlRow> rows;
  if (query.isEmpty()) {
    rows = db.query(kCustomerSelect + QStringLiteral(" ORDER BY updated_at DESC LIMIT ?"), workspaceId, kSearchLimit);
  } else {
    // Escaping pairs with the ESCAPE clauses below: a typed % or _ is searched as that character
    // instead of acting as a wildcard.
    const QString pattern = QLatin1Char('%') + escapeLikeText(query) + QLatin1Char('%');
    const QString filter = QStringLiteral(" AND (name LIKE ? ESCAPE '\\' COLLATE NOCASE"
                                          " OR name_bn LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\')"
                                          " ORDER BY updated_at DESC LIMIT ?");
    // Counts code points, not UTF-16 units, because the trigram tokenizer works on characters: an
    // emoji is one character but two units. A text of one or two characters forms no trigram, so
    // MATCH would find nothing and the plain LIKE scan below has to answer.
    if (query.toUcs4().size() >= 3) {
      // The trigram index holds every run of three characters: a text as long narrows the rows to those
      // holding it, as one quoted phrase (its own quotes doubled) so no character is read as query syntax.
      const QString phrase = QLatin1Char('"') + QString(query).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
      // The index has no workspace column, so its rowids can belong to other workspaces; the
      // condition in the select drops those. The phrase is bound between the workspace id and the
      // three patterns, following the order of the placeholders.
      rows = db.query(kCustomerSelect +
                          QStringLiteral(" AND rowid IN (SELECT rowid FROM customers_search WHERE customers_search MATCH ?)") +
                          filter,
                      workspaceId, phrase, pattern, pattern, pattern, kSearchLimit);
    } else {
      rows = db.query(kCustomerSelect + filter, workspaceId, pattern, pattern, pattern, kSearchLimit);
    }
  }
  QList<Customer> customers;
  customers.reserve(rows.size());
  for (const SqlRow &row : rows) customers.append(customerFromRow(row));
  return customers;
}

qint64 CustomerRepository::count(const QString &workspaceId) const {
  const std::optional<SqlRow> row = database_->connection().queryOne(
      QStringLiteral("SELECT COUNT(*) FROM customers WHERE workspace_id = ?"), workspaceId);
  return row ? row->at(0).asOptionalInt().value_or(0) : 0;
}

void CustomerRepository::upsertAll(const QString &workspaceId, const QList<Customer> &customers) {
  if (customers.isEmpty()) return;
  using namespace customer_repository_detail;
  // Read once before the loop, so the rows of one call share the same `cached_at`.
  const QString now = isoUtcNow(clock_);
  SqliteDatabase &db = database_->connection();
  db.transaction([&] {
    // Prepared once and executed per customer. REPLACE writes a whole new row, so a text that is
    // absent from the given customer is also cleared in the cache. Customers missing from the list
    // keep their rows, as nothing here deletes them.
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO customers (workspace_id, id, phone, name, name_bn, address, on_account_balance_minor,"
        " on_account_limit_minor, status, created_at, updated_at, cached_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Customer &customer : customers) {
      insert.execute(workspaceId, customer.id, wellFormedUtf16(customer.phone), wellFormedUtf16OrNull(customer.name),
                     wellFormedUtf16OrNull(customer.nameBn), wellFormedUtf16OrNull(customer.address),
                     customer.onAccountBalanceMinor, customer.onAccountLimitMinor,
                     customer.status == CustomerStatus::inactive ? QStringLiteral("inactive") : QStringLiteral("active"),
                     epochSecondsOf(customer.createdAt), epochSecondsOf(customer.updatedAt), now);
    }
  });
}

}  // namespace tavro
