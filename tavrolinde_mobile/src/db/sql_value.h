// Column values as SQLite stored them, and rows of them. The storage class is kept (`type()`), so a repository
// can tell the integer 1 from the real 1.0 and the text "1": readers are strict and refuse a value of another
// class instead of converting it silently.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace tavro {

// SQLite's five storage classes.
enum class SqlType { Null, Integer, Real, Text, Blob };

// "null", "integer", "real", "text" or "blob".
QString sqlTypeName(SqlType type);

// A value read as a storage class it does not have (asInt on a text, say), or a row read by a column it does
// not have: the reading code and the schema disagree, which is a programming fault.
class SqlTypeError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class SqlValue {
 public:
  SqlValue() = default;  // NULL
  SqlValue(std::nullptr_t) {}
  SqlValue(bool value) : v_(qint64(value ? 1 : 0)) {}  // SQLite has no boolean: 0 or 1
  template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  SqlValue(T value) : v_(checkedInteger(value)) {}
  SqlValue(double value) : v_(value) {}
  SqlValue(const QString &value) : v_(value) {}
  SqlValue(const char *utf8) : v_(QString::fromUtf8(utf8)) {}
  // Any other pointer would silently become the boolean 1 (a QChar* from QString::data(), say).
  template <class T>
  SqlValue(const T *) = delete;
  SqlValue(const QByteArray &value) : v_(value) {}
  template <class T>
  SqlValue(const std::optional<T> &value) {
    if (value) *this = SqlValue(*value);
  }

  SqlType type() const { return SqlType(v_.index()); }
  bool isNull() const { return type() == SqlType::Null; }

  // Strict readers: each accepts only its own storage class, except that asReal also takes an integer (a
  // REAL column stores whole numbers compactly) and asBool takes an integer (non-zero is true).
  qint64 asInt() const;
  double asReal() const;
  QString asText() const;
  QByteArray asBlob() const;
  bool asBool() const;

  // The same, with NULL read as none.
  std::optional<qint64> asOptionalInt() const;
  std::optional<double> asOptionalReal() const;
  std::optional<QString> asOptionalText() const;
  std::optional<QByteArray> asOptionalBlob() const;
  std::optional<bool> asOptionalBool() const;

  // Equal when both the storage class and the value are equal (1 and 1.0 differ).
  bool operator==(const SqlValue &other) const = default;

  // A short readable form for messages and test output: NULL, 42, 1.5, 'text', x'01ff'.
  QString toDebugString() const;

 private:
  template <std::integral T>
  static qint64 checkedInteger(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
      if (value > T(std::numeric_limits<qint64>::max()))
        throw std::out_of_range("unsigned value too large for an SQLite integer");
    }
    return qint64(value);
  }
  [[noreturn]] void throwWrongType(SqlType wanted) const;

  std::variant<std::monostate, qint64, double, QString, QByteArray> v_;
};

// One result row: the values in column order, readable by index or by column name (the first column of that
// name when a join repeats one). The names are shared by every row of one result.
class SqlRow {
 public:
  SqlRow() = default;
  SqlRow(std::shared_ptr<const QStringList> columnNames, QList<SqlValue> values);

  qsizetype size() const { return values_.size(); }
  const QStringList &columnNames() const;
  bool hasColumn(const QString &name) const { return indexOf(name) >= 0; }

  // Both throw SqlTypeError for an index or name the row does not have.
  const SqlValue &at(qsizetype index) const;
  const SqlValue &value(const QString &name) const;
  const SqlValue &operator[](qsizetype index) const { return at(index); }
  const SqlValue &operator[](int index) const { return at(index); }
  const SqlValue &operator[](const QString &name) const { return value(name); }
  const SqlValue &operator[](const char *name) const { return value(QString::fromUtf8(name)); }

  const QList<SqlValue> &values() const { return values_; }

 private:
  qsizetype indexOf(const QString &name) const;

  std::shared_ptr<const QStringList> names_;
  QList<SqlValue> values_;
};

// gtest prints values through these.
void PrintTo(const SqlValue &value, std::ostream *os);
void PrintTo(SqlType type, std::ostream *os);

}  // namespace tavro
