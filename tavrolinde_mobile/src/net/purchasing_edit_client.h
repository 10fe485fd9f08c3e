// Editing purchasing documents that already exist on the server: a goods receipt read back in the shape of
// the receipt form, the edited receipt or purchase order sent as one PATCH, and the serial and IMEI units a
// receipt brought in (for their labels). Errors are the purchasing family; there are no sample rows.
//
// The PATCH goes over the raw exchange and is sent once: a refusal is read from its body by the purchasing
// rules, a failed exchange is transient "Request failed: …". An answer holding a field of the wrong kind is
// PurchasingUnknownError "Unexpected answer: …" with one crash-log entry.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

// A goods receipt as the receipt form edits it.
struct GrnEditModel {
  QString supplierId;
  QString supplierName;
  QString branchId;
  std::optional<QString> poId;
  std::optional<QString> notes;
  qint64 shippingCostMinor = 0;
  std::optional<QString> supplierInvoiceNo;  // trimmed; none when blank
  qint64 vatMinor = 0;
  qint64 discountMinor = 0;
  QList<GoodsReceiptLineInput> lines;
  bool operator==(const GrnEditModel &) const = default;
};

// One serial or IMEI unit a goods receipt brought in.
struct GrnSerialUnitRecord {
  std::optional<QString> condition;
  std::optional<QString> imei;
  QString productName;
  std::optional<QString> serial;
  std::optional<QString> variant;  // colour and storage joined by " / "
  bool operator==(const GrnSerialUnitRecord &) const = default;
};

class PurchasingEditClient {
 public:
  explicit PurchasingEditClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<PurchasingResult<GrnEditModel>> fetchGrnEditModel(QString grnId);
  QCoro::Task<PurchasingResult<QList<GrnSerialUnitRecord>>> fetchGrnSerialUnits(QString grnId);
  // The bodies go out as the editing screens built them.
  QCoro::Task<PurchasingResult<std::monostate>> editGoodsReceipt(QString grnId, Json body);
  QCoro::Task<PurchasingResult<std::monostate>> editPurchaseOrder(QString poId, Json body);

  // Throws WireFieldTypeError for a field of the wrong kind (a line's "variant_label" included).
  static GrnEditModel parseGrnEditModel(const Json &data);
  // The units of the lines whose "inventory_mode" is exactly "serialized", in order.
  static QList<GrnSerialUnitRecord> parseSerialUnits(const Json &data);

 private:
  QCoro::Task<PurchasingResult<std::monostate>> patchVoid(const char *collection, QString id, Json body);

  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<PurchasingEditClient>> purchasingEditClientProvider;

}  // namespace tavro
