// What a product import answers, apart from its client: the number created, or the refusal with the
// errors of its rows and the products that already exist.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace tavro {

struct ProductImportSuccess {
  qint64 created = 0;
  bool operator==(const ProductImportSuccess &) const = default;
};

struct ImportRowError {
  // The row's position among the rows sent, from 0; -1 when the server names none.
  qint64 index = -1;
  QString error = QStringLiteral("invalid");
  QString message;

  bool operator==(const ImportRowError &) const = default;
};

enum class ProductImportErrorKind { validation, transient, unauthorized, unknown };

class ProductImportError {
 public:
  ProductImportError(ProductImportErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  ProductImportErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "ProductImportValidationError", "ProductImportTransientError", "ProductImportUnauthorizedError",
  // "ProductImportUnknownError".
  QString typeName() const;

  // Validation errors: the refusal's code, the rows' errors and the products that already exist.
  QString error;
  QList<ImportRowError> rowErrors;
  QStringList existing;

  bool operator==(const ProductImportError &) const = default;

 private:
  ProductImportErrorKind kind_;
  QString message_;
};

}  // namespace tavro
