/*
 * Hands out sale sequence numbers together with a till token, both kept as text in sync_meta.
 * next() reads the two, adds one to the sequence, decides whether the token may stay, and stores
 * the result in one transaction. A missing or unreadable value counts as none and does not throw.
 */
#include "tavrolinde_mobile/src/db/sale_no_counter.h"

#include <cstring>

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"

namespace tavro {

namespace sale_no_counter_detail {

// A stored decimal integer: an optional minus sign and ASCII digits, nothing else, within qint64.
std::optional<qint64> parseStoredInteger(const QString &text) {
  const qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  // Refuses empty text and a lone minus sign: for "-" the digits would start at 1, which is also
  // its length.
  if (text.size() <= digitsFrom) return std::nullopt;
  for (qsizetype i = digitsFrom; i < text.size(); ++i) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

const QString &upsertSyncMetaSql(const char *key) {
  static const QString seqSql =
      QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('%1', ?)").arg(QLatin1String(kSaleNoSeqKey));
  static const QString tokenSql = QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('%1', ?)")
                                      .arg(QLatin1String(kSaleNoTillTokenKey));
  // Compares the text, not the pointers. Any key other than the sequence key gets the token
  // statement.
  return std::strcmp(key, kSaleNoSeqKey) == 0 ? seqSql : tokenSql;
}

}  // namespace sale_no_counter_detail

SaleNoCounter::SaleNoCounter(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

std::optional<QString> SaleNoCounter::storedValue(const char *key) const {
  const std::optional<SqlRow> row =
      database_->connection().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
  if (!row) return std::nullopt;
  const SqlValue &value = row->at(0);
  // The column is declared TEXT, but SQLite keeps whatever another writer stored; only text is a value here.
  if (value.type() != SqlType::Text) return std::nullopt;
  return value.asText();
}

qint64 SaleNoCounter::peek() const {
  const std::optional<QString> stored = storedValue(kSaleNoSeqKey);
  if (!stored) return 0;
  // Text that is not an integer counts as 0, the same as no row.
  return sale_no_counter_detail::parseStoredInteger(*stored).value_or(0);
}

std::optional<QString> SaleNoCounter::peekTillToken() const {
  std::optional<QString> stored = storedValue(kSaleNoTillTokenKey);
  if (!stored || stored->isEmpty()) return std::nullopt;
  return stored;
}

SaleNoDraw SaleNoCounter::next() {
  using sale_no_counter_detail::upsertSyncMetaSql;
  const qint64 seq = peek();
  const std::optional<QString> stored = peekTillToken();
  // The token is kept only while the sequence continues. From 0 the numbers start again at 1, and
  // under the old token they could repeat pairs already drawn. A stored "41" with a token gives 42
  // and keeps it; a stored "abc" gives 1 with a new token.
  const QString token = (seq != 0 && stored) ? normaliseTillToken(*stored) : mintTillToken();
  const qint64 drawn = seq + 1;
  database_->connection().transaction([&] {
    database_->connection().execute(upsertSyncMetaSql(kSaleNoSeqKey), QString::number(drawn));
    // Skipped when the token is unchanged; if normalising altered it, the new form replaces the
    // stored one.
    if (!stored || token != *stored) database_->connection().execute(upsertSyncMetaSql(kSaleNoTillTokenKey), token);
  });
  return SaleNoDraw{drawn, token};
}

}  // namespace tavro
