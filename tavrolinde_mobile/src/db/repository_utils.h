// What the repositories over the local tables share: strict readers of the JSON text columns, the optional
// branch filter of stock queries, the cursor of the paged vehicle lists, LIKE escaping, and running a statement whose
// parameter list is only known at run time (an IN list of ids).
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

class SqliteDatabase;

// --- JSON text columns ------------------------------------------------------------------------------------

// A JSON column that does not hold what its reader expects: text that is not JSON (the parser's own message)
// or a value of another kind ("Expected JSON object, got array").
class JsonFormatError : public std::runtime_error {
 public:
  explicit JsonFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// The JSON object the text holds. Throws JsonFormatError for text that is not JSON, and with the message
// "Expected JSON object, got " and the kind found ("array", "string", "number", "boolean", "null") for any
// other value.
Json decodeJsonMap(const QString &text);
// The same for a JSON array: "Expected JSON array, got " and the kind found.
Json decodeJsonList(const QString &text);

// --- Stock branch scope -----------------------------------------------------------------------------------

// Which batches a stock query sees: those of one branch plus those attributed to no branch, or (unscoped)
// all of them. A query writes its own conditions, then appends andClause() and binds args() where the
// clause's placeholder falls.
class StockBranchScope {
 public:
  // No branch filter.
  static const StockBranchScope &unscoped();
  static StockBranchScope forBranch(const QString &branchId);
  // The scope of a real branch (isRealBranch); unscoped for no context, an empty branch id and the
  // development placeholder branch.
  static StockBranchScope forBranchContext(const std::optional<BranchContext> &context);
  // The same rule for a bare branch id: unscoped for none, an empty id and the placeholder branch.
  static StockBranchScope forBranchId(const std::optional<QString> &branchId);

  const std::optional<QString> &branchId() const { return branchId_; }
  bool isScoped() const { return branchId_.has_value(); }

  // " AND (branch_id = ? OR branch_id IS NULL)" when scoped, empty otherwise.
  QString andClause() const;
  // The branch id when scoped, nothing otherwise.
  QList<SqlValue> args() const;

  bool operator==(const StockBranchScope &other) const = default;

 private:
  StockBranchScope() = default;
  explicit StockBranchScope(QString branchId) : branchId_(std::move(branchId)) {}

  std::optional<QString> branchId_;
};

// "StockBranchScope(<branch id>)", or "StockBranchScope(unscoped)" without one.
QString toString(const StockBranchScope &scope);

// --- Vehicle list cursor ----------------------------------------------------------------------------------

// Where a page of a vehicle list ended: the creation instant of its last row (milliseconds since the epoch,
// UTC) and that row's id. Lists run by created_at descending, then id ascending.
struct VehicleLocalCursor {
  qint64 createdAtMs = 0;
  QString id;

  bool operator==(const VehicleLocalCursor &other) const = default;
};

// "<createdAtMs>.<id>".
QString encodeVehicleLocalCursor(qint64 createdAtMs, const QString &id);
// Nothing for no text, text without a full stop or with it first or last, and a part before the first full
// stop that is not a whole number of ASCII digits (no sign) within qint64. The id is everything after the
// first full stop, further full stops included.
std::optional<VehicleLocalCursor> decodeVehicleLocalCursor(const std::optional<QString> &cursor);

// --- LIKE patterns ----------------------------------------------------------------------------------------

// `text` made literal for a LIKE pattern with ESCAPE '\': backslashes doubled, then "%" and "_" preceded by
// a backslash.
QString escapeLikeText(QStringView text);

// --- Statements with a run-time parameter list ------------------------------------------------------------

// "?,?,?" for three; empty for none.
QString sqlPlaceholders(qsizetype count);

// Binds `args` in order to the statement's "?" parameters (their number must match) and returns every row.
QList<SqlRow> queryWithArgs(SqliteDatabase &db, const QString &sql, const QList<SqlValue> &args);
// The same for a statement that writes; returns the number of rows changed.
qint64 executeWithArgs(SqliteDatabase &db, const QString &sql, const QList<SqlValue> &args);

}  // namespace tavro
