// The bulk price editor's server side: the product grid a page at a time (the server decides which columns
// the workspace may see and edit) and the saving of many staged edits in one request under a manager's
// attestation, answered per product.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

struct BulkPriceRow {
  QString id;
  QString sku;
  QString name;
  std::optional<QString> brand;
  std::optional<QString> category;
  qint64 sellablePackFactor = 1;
  std::optional<QString> baseUom;
  QString soldBy = QStringLiteral("each");
  std::optional<QString> weightUom;
  std::optional<qint64> unitPriceMinor;
  std::optional<qint64> compareAtPriceMinor;
  bool listed = false;
  QString status = QStringLiteral("active");
  std::optional<qint64> warrantyDays;
  qint64 stockOnHand = 0;
  std::optional<qint64> avgUnitCostMinor;
  std::optional<qint64> marginBps;

  // Whole numbers must be JSON numbers (a numeric text counts as absent); a text field of another JSON type
  // throws WireFieldTypeError.
  static BulkPriceRow fromJson(const Json &item);
  bool operator==(const BulkPriceRow &) const = default;
};

struct BulkPricePage {
  QList<BulkPriceRow> rows;
  QStringList columns;
  bool canViewCost = false;
  bool hasMore = false;
  std::optional<QString> nextCursor;

  static BulkPricePage fromJson(const Json &data);
  bool operator==(const BulkPricePage &) const = default;
};

// The staged change of one product; a clear flag wins over a value given with it.
struct BulkPriceEdit {
  std::optional<qint64> unitPriceMinor;
  std::optional<qint64> compareAtPriceMinor;
  bool clearCompareAt = false;
  std::optional<QString> brand;
  bool clearBrand = false;
  std::optional<QString> category;
  bool clearCategory = false;
  std::optional<qint64> warrantyDays;
  bool clearWarranty = false;
  std::optional<bool> listed;
  std::optional<QString> status;  // "active", "draft" or "archived"

  // No value and no clear flag.
  bool isEmpty() const;
  // "product_id" then each change in a fixed order; a cleared field is JSON null.
  Json toWire(const QString &productId) const;
  bool operator==(const BulkPriceEdit &) const = default;
};

// Staged edits by product id, in the order the products were first staged (re-staging keeps the place).
class BulkPriceEditMap {
 public:
  void set(const QString &productId, BulkPriceEdit edit);
  void remove(const QString &productId);
  // Drops, in one pass, every entry `drop` holds for its product and edit.
  void removeWhere(const std::function<bool(const QString &, const BulkPriceEdit &)> &drop);
  const BulkPriceEdit *find(const QString &productId) const;
  bool contains(const QString &productId) const { return find(productId) != nullptr; }
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const QList<QPair<QString, BulkPriceEdit>> &entries() const { return entries_; }
  bool operator==(const BulkPriceEditMap &other) const { return entries_ == other.entries_; }

 private:
  void reindex();

  // In the order the edits were staged (the order they are sent); the index finds a product's edit without a
  // walk, since the list's every row asks for its own on each redraw.
  QList<QPair<QString, BulkPriceEdit>> entries_;
  QHash<QString, qsizetype> index_;
};

struct BulkPriceOutcome {
  QString productId;
  bool ok = false;
  std::optional<QString> error;
  std::optional<QString> message;

  bool operator==(const BulkPriceOutcome &) const = default;
};

struct BulkPriceSaveResult {
  QList<BulkPriceOutcome> outcomes;
  qint64 applied = 0;
  qint64 failed = 0;
  qint64 rowsWritten = 0;

  static BulkPriceSaveResult fromJson(const Json &data);
  bool operator==(const BulkPriceSaveResult &) const = default;
};

enum class BulkPriceErrorKind { validation, server, unauthorized, network, missingWorkspace };

class BulkPriceError {
 public:
  BulkPriceError(BulkPriceErrorKind kind, QString message, QString code = {}, std::optional<Json> details = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), details_(std::move(details)) {}
  static BulkPriceError missingWorkspace() {
    return BulkPriceError(BulkPriceErrorKind::missingWorkspace, QStringLiteral("No active workspace"));
  }

  BulkPriceErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Validation errors: the refusal's code.
  std::optional<QString> code() const {
    return kind_ == BulkPriceErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  const std::optional<Json> &details() const { return details_; }
  // A refusal for want of a manager PIN; the details' "pin_reason" says why.
  bool needsManagerPin() const {
    return kind_ == BulkPriceErrorKind::validation && code_ == QLatin1String("manager_pin_required");
  }
  // "BulkPriceValidationError", "BulkPriceServerError", "BulkPriceUnauthorizedError", "BulkPriceNetworkError",
  // "BulkPriceMissingWorkspaceError".
  QString typeName() const;
  bool operator==(const BulkPriceError &) const = default;

 private:
  BulkPriceErrorKind kind_;
  QString message_;
  QString code_;
  std::optional<Json> details_;
};

BulkPriceError mapAuthErrorToBulkPrice(const AuthApiError &error);

template <class T>
using BulkPriceResult = Result<T, BulkPriceError>;

class BulkPricesClient {
 public:
  static constexpr int kPageSize = 30;
  static constexpr int kMaxRowsPerSave = 500;

  explicit BulkPricesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<BulkPriceResult<BulkPricePage>> fetchPage(QString search, std::optional<QString> cursor = std::nullopt);
  // The first 500 non-empty edits in map order; none at all answers an empty result without a request.
  QCoro::Task<BulkPriceResult<BulkPriceSaveResult>> saveEdits(BulkPriceEditMap edits, QString managerPinHash,
                                                                QString managerUserId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<BulkPricesClient>> bulkPricesClientProvider;

}  // namespace tavro
