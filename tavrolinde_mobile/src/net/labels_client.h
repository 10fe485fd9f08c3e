// The server side of the barcode label screens: the workspace's label templates (list, create, change,
// delete), barcodes given to products that have none before their labels print, and the product search of
// the labels screen. The client always exists; without a workspace lists are empty and writes fail.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct AssignedCode {
  QString barcode;
  QString labelCode;
  // The server made the barcode just now.
  bool generated = false;

  bool operator==(const AssignedCode &) const = default;
};

struct LabelProductRow {
  QString id;
  // The brand name, else the name.
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> sku;
  std::optional<QString> variantLabel;
  qint64 pricePaisa = 0;
  qint64 mrpPaisa = 0;
  std::optional<qint64> unitPriceMinMinor;
  std::optional<QString> inventoryMode;
  std::optional<QString> genericName;
  std::optional<QString> strength;

  // None without a text "id".
  static std::optional<LabelProductRow> fromJson(const Json &object);
  bool operator==(const LabelProductRow &) const = default;
};

enum class LabelsErrorKind { missingWorkspace, validation, server, unauthorized, timeout, network };

// The failures of the template writes and the barcode assignment.
class LabelsError {
 public:
  LabelsError(LabelsErrorKind kind, QString message, QString code = {})
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}

  LabelsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  std::optional<QString> code() const {
    return kind_ == LabelsErrorKind::validation ? std::optional<QString>(code_) : std::nullopt;
  }
  // "LabelsMissingWorkspaceError", "LabelsValidationError", "LabelsServerError", "LabelsUnauthorizedError",
  // "LabelsTimeoutError", "LabelsNetworkError".
  QString typeName() const;
  bool operator==(const LabelsError &) const = default;

 private:
  LabelsErrorKind kind_;
  QString message_;
  QString code_;
};

// The body a template is created or changed with: never its id or system flag.
Json labelTemplateBody(const LabelTemplate &label);

class LabelsClient {
 public:
  // `api` is none without a workspace.
  explicit LabelsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Empty without a workspace or when the answer holds no list; a failed request is an error, so that a
  // screen never shows a server failure as "no templates". A template that cannot be read is left out.
  QCoro::Task<Result<QList<LabelTemplate>, LabelsError>> fetchTemplates();
  // The server's copy, with its id and system flag.
  QCoro::Task<Result<LabelTemplate, LabelsError>> createTemplate(LabelTemplate label);
  QCoro::Task<Result<LabelTemplate, LabelsError>> updateTemplate(QString templateId, LabelTemplate label);
  QCoro::Task<Result<void, LabelsError>> deleteTemplate(QString templateId);
  // Product id to its codes; a later entry for one id replaces an earlier one.
  QCoro::Task<Result<QHash<QString, AssignedCode>, LabelsError>> assignBarcodes(QStringList productIds);
  // Empty for a blank text and on any failure.
  QCoro::Task<QList<LabelProductRow>> searchProducts(QString text);

 private:
  QCoro::Task<Result<LabelTemplate, LabelsError>> saveTemplate(QByteArray method, QString path, LabelTemplate label);

  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// Always a client, over the active workspace's API client or none.
extern const Provider<std::shared_ptr<LabelsClient>> labelsClientProvider;

}  // namespace tavro
