/*
 * Reads a column value strictly by its storage class and finds values in a result row. type() is
 * the index of the variant in v_, so the check made before std::get holds only while SqlType and
 * the variant list their alternatives in the same order. The optional readers turn NULL into none
 * and leave the rest to the strict ones. A wrong class or an absent column ends in SqlTypeError.
 */
#include "tavrolinde_mobile/src/db/sql_value.h"

#include <ostream>

namespace tavro {

QString sqlTypeName(SqlType type) {
  switch (type) {
    case SqlType::Null: return QStringLiteral("null");
    case SqlType::Integer: return QStringLiteral("integer");
    case SqlType::Real: return QStringLiteral("real");
    case SqlType::Text: return QStringLiteral("text");
    case SqlType::Blob: return QStringLiteral("blob");
  }
  return QStringLiteral("unknown");
}

void SqlValue::throwWrongType(SqlType wanted) const {
  // A text '7' read by asInt gives "column value is text '7', read as integer". The three strings
  // go in through one arg() call, so a %3 inside the stored text is not taken for a placeholder.
  throw SqlTypeError(QStringLiteral("column value is %1 %2, read as %3")
                         .arg(sqlTypeName(type()), toDebugString(), sqlTypeName(wanted))
                         .toStdString());
}

qint64 SqlValue::asInt() const {
  if (type() != SqlType::Integer) throwWrongType(SqlType::Integer);
  return std::get<qint64>(v_);
}

double SqlValue::asReal() const {
  // An integer 3 comes back as 3.0; beyond 2^53 in magnitude the result may be rounded.
  if (type() == SqlType::Integer) return double(std::get<qint64>(v_));
  if (type() != SqlType::Real) throwWrongType(SqlType::Real);
  return std::get<double>(v_);
}

QString SqlValue::asText() const {
  if (type() != SqlType::Text) throwWrongType(SqlType::Text);
  return std::get<QString>(v_);
}

QByteArray SqlValue::asBlob() const {
  if (type() != SqlType::Blob) throwWrongType(SqlType::Blob);
  return std::get<QByteArray>(v_);
}

bool SqlValue::asBool() const { return asInt() != 0; }

std::optional<qint64> SqlValue::asOptionalInt() const {
  // NULL must be caught here because asInt throws on it; a text still throws.
  if (isNull()) return std::nullopt;
  return asInt();
}

std::optional<double> SqlValue::asOptionalReal() const {
  if (isNull()) return std::nullopt;
  return asReal();
}

std::optional<QString> SqlValue::asOptionalText() const {
  if (isNull()) return std::nullopt;
  return asText();
}

std::optional<QByteArray> SqlValue::asOptionalBlob() const {
  if (isNull()) return std::nullopt;
  return asBlob();
}

std::optional<bool> SqlValue::asOptionalBool() const {
  if (isNull()) return std::nullopt;
  return asBool();
}

QString SqlValue::toDebugString() const {
  switch (type()) {
    case SqlType::Null: return QStringLiteral("NULL");
    case SqlType::Integer: return QString::number(std::get<qint64>(v_));
    // 17 significant digits keep different finite doubles apart, so 0.1 shows as
    // 0.10000000000000001.
    case SqlType::Real: return QString::number(std::get<double>(v_), 'g', 17);
    case SqlType::Text: return QLatin1Char('\'') + std::get<QString>(v_) + QLatin1Char('\'');
    case SqlType::Blob:
      return QStringLiteral("x'") + QString::fromLatin1(std::get<QByteArray>(v_).toHex()) + QLatin1Char('\'');
  }
  return {};
}

SqlRow::SqlRow(std::shared_ptr<const QStringList> columnNames, QList<SqlValue> values)
    : names_(std::move(columnNames)), values_(std::move(values)) {}

const QStringList &SqlRow::columnNames() const {
  // A default-constructed row has no name list; the static one gives the returned reference
  // something that outlives the call.
  static const QStringList none;
  return names_ ? *names_ : none;
}

qsizetype SqlRow::indexOf(const QString &name) const {
  if (!names_) return -1;
  return names_->indexOf(name);
}

const SqlValue &SqlRow::at(qsizetype index) const {
  if (index < 0 || index >= values_.size())
    throw SqlTypeError(
        QStringLiteral("row has %1 columns, no column %2").arg(values_.size()).arg(index).toStdString());
  return values_[index];
}

const SqlValue &SqlRow::value(const QString &name) const {
  const qsizetype index = indexOf(name);
  // The values are checked too, since the constructor takes both lists without comparing their
  // lengths.
  if (index < 0 || index >= values_.size())
    throw SqlTypeError(QStringLiteral("row has no column \"%1\" (columns: %2)")
                           .arg(name, columnNames().join(QStringLiteral(", ")))
                           .toStdString());
  return values_[index];
}

void PrintTo(const SqlValue &value, std::ostream *os) { *os << value.toDebugString().toStdString(); }

void PrintTo(SqlType type, std::ostream *os) { *os << sqlTypeName(type).toStdString(); }

}  // namespace tavro
