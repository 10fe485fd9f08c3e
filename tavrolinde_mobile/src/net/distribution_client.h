// Distribution orders: a warehouse branch sends quantities of batches to the other branches. Create an
// order, list the recent ones, and finalize or cancel a draft under a manager PIN. Failures are the API
// client's own errors, passed on unchanged so screens can show the server's reason.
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

struct DistributionLineInput {
  QString batchId;
  QString toBranchId;
  qint64 qty = 0;

  Json toJson() const;
  // Throws WireFieldTypeError for a field of another kind.
  static DistributionLineInput fromJson(const Json &object);
  bool operator==(const DistributionLineInput &) const = default;
};

struct DistributionCreateResult {
  QString id;
  QString distributionNo;
  bool operator==(const DistributionCreateResult &) const = default;
};

struct DistributionOrder {
  QString id;
  QString distributionNo;
  QString fromBranchId;
  QString status = QStringLiteral("draft");
  // The order's lines when the list sends them: what a finalize moves.
  QList<DistributionLineInput> lines;

  bool isDraft() const { return status == QLatin1String("draft"); }
  // Throws WireFieldTypeError for a field of another kind.
  static DistributionOrder fromJson(const Json &object);
  bool operator==(const DistributionOrder &) const = default;
};

struct DistributionPage {
  QList<DistributionOrder> items;
  bool operator==(const DistributionPage &) const = default;
};

class DistributionClient {
 public:
  explicit DistributionClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Blank notes are left out, others sent trimmed. The lines are sent as they come.
  QCoro::Task<Result<DistributionCreateResult, AuthApiError>> create(QString fromBranchId,
                                                                     QList<DistributionLineInput> lines,
                                                                     std::optional<QString> notes = std::nullopt);
  // The first 100 orders the server returns.
  QCoro::Task<Result<DistributionPage, AuthApiError>> list();
  QCoro::Task<Result<void, AuthApiError>> finalize(QString orderId, QString managerPinHash);
  QCoro::Task<Result<void, AuthApiError>> cancel(QString orderId, QString managerPinHash);

 private:
  QCoro::Task<Result<void, AuthApiError>> transition(QString orderId, QString managerPinHash, const char *action);

  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<DistributionClient>> distributionClientProvider;

}  // namespace tavro
