// The online reports of what sells and what to buy again: reorder suggestions grouped by supplier (for one
// branch or all, over a sales window of days) with the step that turns chosen lines into a draft purchase
// order, the shop's sales trend over a period, and each product's sales velocity.
//
// Numbers are read leniently (a number, or a text holding one). A text, list or nested object of the wrong
// JSON type is a fault of the answer: the readers throw WireFieldTypeError, and the client answers
// ReorderNetworkError "Unexpected answer: …" with one crash-log entry.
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
  std::optional<double> velocityPerDay;
  std::optional<double> daysOfStock;
  qint64 suggestedQty = 0;
  // The Bengali name when asked for and not blank, else the name; then " · " and the variant label.
  QString displayName(bool bn) const;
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

// One chosen line of a draft purchase order.
struct DraftPoLine {
  QString productId;
  qint64 qty = 0;
};

struct DraftPoResult {
  QString id;
  QString poNo;
  static DraftPoResult fromJson(const Json &data);
  bool operator==(const DraftPoResult &) const = default;
};

struct TrendPoint {
  qint64 value = 0;  // minor units for "revenue", units for "units"
  static TrendPoint fromJson(const Json &object);
  bool operator==(const TrendPoint &) const = default;
};

struct TrendReport {
  QString metric = QStringLiteral("revenue");
  QList<TrendPoint> series;
  qint64 currentPeriodTotal = 0;
  qint64 previousPeriodTotal = 0;
  std::optional<double> changePct;
  bool truncated = false;  // only the most recent buckets came
  static TrendReport fromJson(const Json &data);
  bool operator==(const TrendReport &) const = default;
};

struct VelocityRow {
  QString productId;
  QString brandName;
  std::optional<QString> variantLabel;
  qint64 unitsSold = 0;
  double unitsPerDay = 0.0;
  qint64 revenuePaisa = 0;
  qint64 stockOnHand = 0;
  std::optional<double> daysOfStock;
  static VelocityRow fromJson(const Json &object);
  bool operator==(const VelocityRow &) const = default;
};

struct VelocityReport {
  QList<VelocityRow> items;
  static VelocityReport fromJson(const Json &data);
  bool operator==(const VelocityReport &) const = default;
};

template <class T>
using ReorderResult = Result<T, ReorderError>;

class ReorderClient {
 public:
  explicit ReorderClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The first 50 groups; "branch_id" only for a branch that is not empty.
  QCoro::Task<Result<ReorderSuggestions, ReorderError>> fetchSuggestions(std::optional<QString> branchId, int days);
  // The lines go out in the order given, each as {"product_id", "qty"}.
  QCoro::Task<ReorderResult<DraftPoResult>> createDraftPo(QString supplierId, QString branchId,
                                                          QList<DraftPoLine> lines);
  // `from` and `to` in Unix seconds.
  QCoro::Task<ReorderResult<TrendReport>> fetchTrends(QString metric, QString granularity, qint64 from, qint64 to);
  // The first 20 rows.
  QCoro::Task<ReorderResult<VelocityReport>> fetchVelocity(int days, QString order);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<ReorderClient>> reorderClientProvider;

}  // namespace tavro
