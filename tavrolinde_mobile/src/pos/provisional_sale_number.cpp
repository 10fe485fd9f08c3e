#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"

#include <QDate>
#include <QRandomGenerator>
#include <cstring>

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

namespace provisional_sale_number_detail {

bool isAsciiAlphanumeric(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// The ASCII letters and digits of `text`, upper-cased.
QString asciiAlphanumericUpper(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    if (isAsciiAlphanumeric(c)) kept.append(c.toUpper());
  }
  return kept;
}

// A stored decimal integer: an optional minus sign and ASCII digits, nothing else, within qint64.
std::optional<qint64> parseStoredInteger(const QString &text) {
  const qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (text.size() <= digitsFrom) return std::nullopt;
  for (qsizetype i = digitsFrom; i < text.size(); ++i) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

// "FY" and the fiscal year (July to June) the date falls in: the start year modulo 100 without leading
// zeros, then the next year modulo 100 in two digits.
QString fiscalYearPart(const QDate &date) {
  const int startYear = date.month() >= 7 ? date.year() : date.year() - 1;
  const auto mod100 = [](int year) { return ((year % 100) + 100) % 100; };
  return QStringLiteral("FY%1%2").arg(mod100(startYear)).arg(mod100(startYear + 1), 2, 10, QLatin1Char('0'));
}

const QString &upsertSyncMetaSql(const char *key) {
  static const QString seqSql =
      QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('%1', ?)").arg(QLatin1String(kSaleNoSeqKey));
  static const QString tokenSql = QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES('%1', ?)")
                                      .arg(QLatin1String(kSaleNoTillTokenKey));
  return std::strcmp(key, kSaleNoSeqKey) == 0 ? seqSql : tokenSql;
}

}  // namespace provisional_sale_number_detail

QString mintTillToken() {
  // The system generator reads the operating system's secure random source; bounded() draws without the
  // bias of a plain modulo.
  static const QLatin1String alphabet(kTillTokenAlphabet);
  QRandomGenerator *random = QRandomGenerator::system();
  QString token;
  token.reserve(kTillTokenLength);
  for (qsizetype i = 0; i < kTillTokenLength; ++i) {
    token.append(alphabet[qsizetype(random->bounded(quint32(alphabet.size())))]);
  }
  return token;
}

QString normaliseTillToken(const QString &token) {
  const QString kept = provisional_sale_number_detail::asciiAlphanumericUpper(token);
  if (kept.isEmpty()) return mintTillToken();
  return kept.left(kTillTokenLength);
}

QString nextSaleNo(const QString &branchId, const QDateTime &at, qint64 seq, const QString &tillToken) {
  using namespace provisional_sale_number_detail;
  QString branch = asciiAlphanumericUpper(branchId).left(8);
  if (branch.isEmpty()) branch = QStringLiteral("BR");
  const QString sequence = QStringLiteral("%1").arg(seq, 5, 10, QLatin1Char('0'));
  return branch + QLatin1Char('-') + normaliseTillToken(tillToken) + QLatin1Char('-') + fiscalYearPart(at.date()) +
         QLatin1Char('-') + sequence;
}

QString provisionalPrintedSaleNo(const QString &saleNo) {
  static const QString prefix = QStringLiteral("PROV-");
  return saleNo.startsWith(prefix) ? saleNo : prefix + saleNo;
}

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
  return provisional_sale_number_detail::parseStoredInteger(*stored).value_or(0);
}

std::optional<QString> SaleNoCounter::peekTillToken() const {
  std::optional<QString> stored = storedValue(kSaleNoTillTokenKey);
  if (!stored || stored->isEmpty()) return std::nullopt;
  return stored;
}

SaleNoDraw SaleNoCounter::next() {
  using provisional_sale_number_detail::upsertSyncMetaSql;
  const qint64 seq = peek();
  const std::optional<QString> stored = peekTillToken();
  const QString token = (seq != 0 && stored) ? normaliseTillToken(*stored) : mintTillToken();
  const qint64 drawn = seq + 1;
  database_->connection().transaction([&] {
    database_->connection().execute(upsertSyncMetaSql(kSaleNoSeqKey), QString::number(drawn));
    if (!stored || token != *stored) database_->connection().execute(upsertSyncMetaSql(kSaleNoTillTokenKey), token);
  });
  return SaleNoDraw{drawn, token};
}

}  // namespace tavro
