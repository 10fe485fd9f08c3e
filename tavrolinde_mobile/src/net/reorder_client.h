// The online report of what to buy again: reorder suggestions grouped by supplier, for one branch (or all)
// over a sales window of days. Numbers are read leniently; a text or list of the wrong JSON type is a fault
// of the answer and is thrown (WireFieldTypeError).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class ReorderErrorKind { validation, server, unauthorized, network, missingWorkspace };

class ReorderError {
 public:
  ReorderError(ReorderErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  ReorderErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  std::optional<QString> code() const {
    return kind_ == ReorderErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // "ReorderValidationError", "ReorderServerError", "ReorderUnauthorizedError", "ReorderNetworkError",
  // "ReorderMissingWorkspaceError".
  QString typeName() const;
  bool operator==(const ReorderError &) const = default;

 private:
  ReorderErrorKind kind_;
  QString message_;
  QString code_;
};

ReorderError mapReorderError(const AuthApiError &error);

// A JSON number, or a text holding a decimal number; anything else none.
std::optional<double> lenientReal(const Json *value);

struct ReorderLine {
  QString productId;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> variantLabel;  // trimmed; none when blank
  QString sku;
  qint64 onHand = 0;
  qint64 inTransit = 0;
  qint64 reorderLevel = 0;
  qint64 packSize = 1;  // at least 1
  std::optional<double> daysOfStock;
  qint64 suggestedQty = 0;
  static ReorderLine fromJson(const Json &object);
  bool operator==(const ReorderLine &) const = default;
};

struct ReorderGroup {
  std::optional<QString> supplierId;  // none: products without a supplier history
  std::optional<QString> supplierName;
  qint64 lineCount = 0;
  QList<ReorderLine> lines;
  static ReorderGroup fromJson(const Json &object);
  bool operator==(const ReorderGroup &) const = default;
};

struct ReorderSuggestions {
  QList<ReorderGroup> groups;
  static ReorderSuggestions fromJson(const Json &data);
  bool operator==(const ReorderSuggestions &) const = default;
};

class ReorderClient {
 public:
  explicit ReorderClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The first 50 groups; "branch_id" only for a branch that is not empty.
  QCoro::Task<Result<ReorderSuggestions, ReorderError>> fetchSuggestions(std::optional<QString> branchId, int days);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<ReorderClient>> reorderClientProvider;

}  // namespace tavro
