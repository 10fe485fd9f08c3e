/*
 * Turns stored text, page cursors and argument lists into checked values for the repositories, and
 * runs their SQL. The two JSON readers share one parse step and differ only in the kind of value
 * they accept. A stock scope hands out its clause and the arguments for it separately, and both
 * depend on the same optional branch id, so they stay in step. Both statement runners go through
 * bindAll, which refuses a wrong argument count before the statement is stepped.
 */
#include "tavrolinde_mobile/src/db/repository_utils.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_depth.h"

namespace tavro {

namespace repository_utils_detail {

Json parseJsonColumn(const QString &text) {
  const std::string utf8 = text.toStdString();
  // The depth is measured on the raw text, before the parser builds anything from it. Text that is
  // too deep is reported with the same exception type as malformed text, so a caller has one type
  // to catch.
  if (!jsonDepthWithinLimit(utf8)) {
    throw JsonFormatError(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
  }
  try {
    return Json::parse(utf8);
  } catch (const nlohmann::json::exception &error) {
    // Not only parse_error: a number past the range of a double comes out as out_of_range.
    throw JsonFormatError(QString::fromUtf8(error.what()));
  }
}

QString jsonKindName(const Json &value) {
  // nlohmann names integers, unsigned numbers and reals alike "number", and discarded values "discarded".
  return QString::fromUtf8(value.type_name());
}

}  // namespace repository_utils_detail

// --- JSON text columns ------------------------------------------------------------------------------------

Json decodeJsonMap(const QString &text) {
  // Empty text already fails in the parse, and the text "null" parses but fails the kind check
  // below, so neither is taken for an empty object.
  Json value = repository_utils_detail::parseJsonColumn(text);
  if (!value.is_object()) {
    throw JsonFormatError(QStringLiteral("Expected JSON object, got ") + repository_utils_detail::jsonKindName(value));
  }
  return value;
}

Json decodeJsonList(const QString &text) {
  Json value = repository_utils_detail::parseJsonColumn(text);
  if (!value.is_array()) {
    throw JsonFormatError(QStringLiteral("Expected JSON array, got ") + repository_utils_detail::jsonKindName(value));
  }
  return value;
}

// --- Stock branch scope -----------------------------------------------------------------------------------

const StockBranchScope &StockBranchScope::unscoped() {
  // One shared instance, built on first use and alive until the program ends, so the returned
  // reference stays valid.
  static const StockBranchScope none;
  return none;
}

// Takes the id as given. The two factories below turn an empty or placeholder id into no filter;
// this one still yields a scoped value.
StockBranchScope StockBranchScope::forBranch(const QString &branchId) { return StockBranchScope(branchId); }

StockBranchScope StockBranchScope::forBranchContext(const std::optional<BranchContext> &context) {
  // The dereference on the next line relies on isRealBranch being false when there is no context.
  if (!isRealBranch(context)) return unscoped();
  return StockBranchScope(context->branchId);
}

StockBranchScope StockBranchScope::forBranchId(const std::optional<QString> &branchId) {
  if (!branchId || branchId->isEmpty() || *branchId == QLatin1String(kPlaceholderBranchId)) return unscoped();
  return StockBranchScope(*branchId);
}

QString toString(const StockBranchScope &scope) {
  return QStringLiteral("StockBranchScope(%1)").arg(scope.branchId().value_or(QStringLiteral("unscoped")));
}

QString StockBranchScope::andClause() const {
  if (!branchId_) return {};
  // The leading AND means the query must already have a condition. The brackets keep the OR inside
  // the branch test: without them, a row with no branch would match whatever the earlier
  // conditions say.
  return QStringLiteral(" AND (branch_id = ? OR branch_id IS NULL)");
}

QList<SqlValue> StockBranchScope::args() const {
  if (!branchId_) return {};
  return {SqlValue(*branchId_)};
}

// --- Vehicle list cursor ----------------------------------------------------------------------------------

QString encodeVehicleLocalCursor(qint64 createdAtMs, const QString &id) {
  return QString::number(createdAtMs) + QLatin1Char('.') + id;
}

std::optional<VehicleLocalCursor> decodeVehicleLocalCursor(const std::optional<QString> &cursor) {
  if (!cursor || cursor->isEmpty()) return std::nullopt;
  const qsizetype dot = cursor->indexOf(QLatin1Char('.'));
  // A missing dot gives -1 and a leading one 0, so one comparison refuses both. For "1700.ab.c"
  // the dot is at 4, the time is 1700 and the id is "ab.c".
  if (dot <= 0 || dot == cursor->size() - 1) return std::nullopt;
  const QStringView digits = QStringView(*cursor).left(dot);
  // toLongLong would accept a sign, so the characters are checked first.
  for (const QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qint64 createdAtMs = digits.toLongLong(&ok);
  if (!ok) return std::nullopt;  // beyond qint64
  return VehicleLocalCursor{createdAtMs, cursor->mid(dot + 1)};
}

// --- LIKE patterns ----------------------------------------------------------------------------------------

QString escapeLikeText(QStringView text) {
  QString escaped;
  escaped.reserve(text.size() + 8);
  // A single pass looks at input characters only, so a backslash added for a wildcard is not
  // doubled afterwards. The text 5%_a\b becomes 5\%\_a\\b.
  for (const QChar c : text) {
    if (c == QLatin1Char('\\')) {
      escaped += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
      escaped += QLatin1Char('\\');
      escaped += c;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// --- Statements with a run-time parameter list ------------------------------------------------------------

QString sqlPlaceholders(qsizetype count) {
  QString text;
  // Returning early also keeps the size below from going negative. Three marks need two commas,
  // and 3 * 2 - 1 = 5 characters.
  if (count <= 0) return text;
  text.reserve(count * 2 - 1);
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0) text += QLatin1Char(',');
    text += QLatin1Char('?');
  }
  return text;
}

namespace repository_utils_detail {

SqliteStatement bindAll(SqliteDatabase &db, const QString &sql, const QList<SqlValue> &args) {
  SqliteStatement statement = db.prepare(sql);
  // SQLite treats a parameter left unbound as NULL, so a short list would otherwise run and
  // quietly match the wrong rows.
  if (statement.parameterCount() != args.size()) {
    throw SqliteError(
        SQLITE_RANGE,
        QStringLiteral("%1 parameters given, the statement has %2").arg(args.size()).arg(statement.parameterCount()),
        sql);
  }
  // SQLite numbers parameters from 1, the list from 0.
  for (qsizetype i = 0; i < args.size(); ++i) statement.bindValue(int(i + 1), args[i]);
  return statement;
}

}  // namespace repository_utils_detail

QList<SqlRow> queryWithArgs(SqliteDatabase &db, const QString &sql, const QList<SqlValue> &args) {
  // The statement goes back to the cache, rewound and unbound, when it goes out of scope.
  SqliteStatement statement = repository_utils_detail::bindAll(db, sql, args);
  QList<SqlRow> rows;
  while (statement.step()) rows.append(statement.row());
  return rows;
}

qint64 executeWithArgs(SqliteDatabase &db, const QString &sql, const QList<SqlValue> &args) {
  SqliteStatement statement = repository_utils_detail::bindAll(db, sql, args);
  while (statement.step()) {
  }
  // Read straight after the statement has finished, before another write on the connection can
  // replace the count.
  return db.changes();
}

}  // namespace tavro
