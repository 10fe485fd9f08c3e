/*
 * Turns stock receipt forms into outbox rows and reads those same rows back to tell the screens
 * what still waits. The reading methods recognise a row by its kind, by "client_temp_id" or "id"
 * in its payload and by the text of its last error, so a change to what is written must be carried
 * over to them. The controller holds nothing but its Ref and resolves workspace, writer and client
 * on each call. Server reads and the draft cancel go straight to a client and bypass the outbox.
 */
#include "tavrolinde_mobile/src/state/grn_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace tavro {

namespace grn_actions_detail {

// A missing key is the one way "nothing entered" is sent: an absent value and an empty string both
// leave the object untouched, and no null is written.
void putIfFilled(Json &object, const char *key, const std::optional<QString> &value) {
  if (value && !value->isEmpty()) object[key] = utf8FromQString(*value);
}

const QString kNoWorkspaceAttachments = QStringLiteral("No workspace \u2014 connect to load attachments");

}  // namespace grn_actions_detail

namespace gad = grn_actions_detail;

// Amounts of 0 are left out, while the two ids and "lines" are always written, "lines" as [] when
// there are none. With shippingCostMinor 0, vatMinor 1500 and discountMinor 0, only "vat_minor" of
// the three is present.
Json GoodsReceiptFormInput::toJson() const {
  Json json = Json::object();
  json["supplier_id"] = utf8FromQString(supplierId);
  json["branch_id"] = utf8FromQString(branchId);
  gad::putIfFilled(json, "po_id", poId);
  gad::putIfFilled(json, "notes", notes);
  if (shippingCostMinor > 0) json["shipping_cost_minor"] = shippingCostMinor;
  // Trimmed before the emptiness test, so an invoice number of spaces only is left out too; notes
  // are passed on as typed.
  if (supplierInvoiceNo) gad::putIfFilled(json, "supplier_invoice_no", trimText(*supplierInvoiceNo));
  if (vatMinor && *vatMinor > 0) json["vat_minor"] = *vatMinor;
  if (discountMinor && *discountMinor > 0) json["discount_minor"] = *discountMinor;
  Json list = Json::array();
  for (const GoodsReceiptLineInput &line : lines) list.push_back(line.toJson());
  json["lines"] = std::move(list);
  return json;
}

// The form and workspace checks all run before the first write. After the enqueue the receipt
// stands: a failing MRP confirmation is only reported, and the caller still gets Ok with the
// temporary id.
PurchasingActionResult GrnActionsController::createGoodsReceipt(const GoodsReceiptFormInput &input) {
  if (input.supplierId.isEmpty()) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::invalidInput, QStringLiteral("Supplier is required")));
  }
  if (input.branchId.isEmpty() || input.branchId == QLatin1String(kPlaceholderBranchId)) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::invalidInput, QStringLiteral("Select a branch")));
  }
  if (input.lines.isEmpty()) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::invalidInput, QStringLiteral("Add at least one line")));
  }
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  // withQueuedReceipts reads this id back from "client_temp_id" and shows it as the local copy's
  // "id".
  const QString tempId = QStringLiteral("grn_tmp_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  Json payload = Json::object();
  payload["client_temp_id"] = utf8FromQString(tempId);
  const Json fields = input.toJson();
  for (auto it = fields.begin(); it != fields.end(); ++it) payload[it.key()] = it.value();
  payload["created_at"] = utf8FromQString(isoUtcNow(*ref_.read(clockProvider)));
  const std::optional<QString> actor = currentActorId(ref_);
  // An unknown actor is sent as an explicit null and does not stop the receipt, whereas
  // finalizeGoodsReceipt returns an error for it.
  payload["created_by"] = actor ? Json(utf8FromQString(*actor)) : Json(nullptr);
  try {
    // Enqueued before any MRP is touched: if the write throws, no product takes an MRP from a
    // receipt that was not queued.
    ref_.read(outboxWriterProvider)->enqueue(QStringLiteral("grn.create"), payload, *workspace);
  } catch (...) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::writeFailed,
                                     QStringLiteral("Outbox write failed: ") + describeException(std::current_exception())));
  }
  // The bump comes after the confirmations, so the lists reload with the new MRPs in place.
  QList<std::pair<QString, qint64>> lineMrps;
  for (const GoodsReceiptLineInput &line : input.lines) {
    if (line.mrpMinor) lineMrps.append({line.productId, *line.mrpMinor});
  }
  confirmReceivedMrps(ref_, lineMrps, QStringLiteral("grn.confirm_mrp"));
  ref_.container().update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  return Ok(tempId);
}

// Works in two passes so that a product on several lines is confirmed once, with its last usable
// MRP. The lines (A, 1200), (B, 500), (A, 1300), (B, 0) become (A, 1300), (B, 500): A's entry is
// overwritten where it stands, and B's 0 is skipped before the search, so it cannot replace the
// 500.
void confirmReceivedMrps(Ref &ref, const QList<std::pair<QString, qint64>> &lineMrps, const QString &context) {
  QList<std::pair<QString, qint64>> mrps;
  for (const auto &[productId, mrp] : lineMrps) {
    if (mrp <= 0) continue;
    auto known = std::find_if(mrps.begin(), mrps.end(), [&, productId = productId](const auto &entry) { return entry.first == productId; });
    if (known != mrps.end()) {
      known->second = mrp;
    } else {
      mrps.append({productId, mrp});
    }
  }
  if (mrps.isEmpty()) return;
  for (const auto &[productId, mrp] : mrps) {
    // The try sits inside the loop so that one product's failure does not keep the next from being
    // confirmed.
    try {
      const ProductActionResult confirmed = ref.read(productActionsControllerProvider)->confirmPackMrp(productId, mrp);
      if (confirmed.isErr()) {
        reportError(QStringLiteral("MRP of %1 not confirmed: %2").arg(productId, confirmed.error().typeName()), QString(), context);
      }
    } catch (...) {
      reportError(describeException(std::current_exception()), QString(), context);
    }
  }
}

// Stops at the first match, so with several refused finalizes of one receipt the order of the rows
// passed in decides which id comes back. JSON is parsed only for rows that pass the tests on kind
// and error.
std::optional<qint64> findRefusedGrnFinalize(const QList<OutboxRecord> &rows, const QString &grnId) {
  for (const OutboxRecord &row : rows) {
    if (row.kind != QLatin1String("grn.finalize")) continue;
    if (!row.lastError || !row.lastError->contains(QLatin1String("po_receipt_variance"))) continue;
    // The stored payload is the writer's compact JSON of one flat object: its own "id" is the receipt.
    const std::optional<Json> payload = parseJson(row.payloadJson);
    if (!payload || !payload->is_object()) continue;
    if (readString(*payload, "id") == std::optional<QString>(grnId)) return row.id;
  }
  return std::nullopt;
}

// The id returned is the outbox row's, not the receipt's; it is the value withdrawRefusedFinalize
// takes.
std::optional<qint64> GrnActionsController::refusedVarianceFinalize(const QString &grnId) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return std::nullopt;
  try {
    const std::shared_ptr<OutboxWriter> writer = ref_.read(outboxWriterProvider);
    if (!writer) return std::nullopt;
    return findRefusedGrnFinalize(writer->failedRows(*workspace), grnId);
  } catch (const std::exception &) {
    return std::nullopt;  // no gate
  }
}

bool GrnActionsController::withdrawRefusedFinalize(qint64 rowId) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return false;
  try {
    const std::shared_ptr<OutboxWriter> writer = ref_.read(outboxWriterProvider);
    return writer && writer->withdrawRefused(rowId, *workspace);
  } catch (const std::exception &) {
    return false;
  }
}

bool GrnActionsController::hasPurchasingClient() { return ref_.read(purchasingClientProvider) != nullptr; }

// An empty optional means no request was made, while a failed request comes back inside it as a
// PurchasingResult. The id is taken by value because the coroutine can outlive the caller's
// string, and the local shared_ptr keeps the client alive across the co_await.
QCoro::Task<std::optional<PurchasingResult<PurchaseOrderDetailDto>>> GrnActionsController::purchaseOrder(QString poId) {
  const std::shared_ptr<PurchasingClient> client = ref_.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->getPurchaseOrder(std::move(poId));
}

QCoro::Task<std::optional<PurchasingResult<std::monostate>>> GrnActionsController::cancelDraft(QString grnId) {
  const std::shared_ptr<PurchasingClient> client = ref_.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->cancelGoodsReceipt(std::move(grnId));
}

QCoro::Task<std::optional<PurchasingResult<QList<GrnSerialUnitRecord>>>> GrnActionsController::serialUnits(QString grnId) {
  const std::shared_ptr<PurchasingEditClient> client = ref_.read(purchasingEditClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchGrnSerialUnits(std::move(grnId));
}

// finalizeGoodsReceipt asks this before it queues a row. A row that failed without being refused
// still counts: last error "timeout" gives true, "rejected: po_receipt_variance" does not. If
// reading the outbox throws, the error is reported and the answer is false.
bool GrnActionsController::hasQueuedFinalize(const QString &grnId) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return false;
  try {
    const std::shared_ptr<OutboxWriter> writer = ref_.read(outboxWriterProvider);
    if (!writer) return false;
    for (const OutboxRecord &row : writer->pending(1000, *workspace)) {
      if (row.kind != QLatin1String("grn.finalize")) continue;
      // A finalize the server refused waits for the user (the variance gate), not for the sync.
      if (row.lastError && row.lastError->startsWith(QLatin1String("rejected:"))) continue;
      const std::optional<Json> payload = parseJson(row.payloadJson);
      if (payload && payload->is_object() && readString(*payload, "id") == std::optional<QString>(grnId)) return true;
    }
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("grn.queued_finalize"));
  }
  return false;
}

// Without a workspace or writer, or when the outbox read throws, the server's list comes back
// unchanged. Otherwise the rows are gone through completely before anything is merged, since a
// finalize may come after the create it belongs to.
std::vector<Json> GrnActionsController::withQueuedReceipts(std::vector<Json> serverItems) {
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return serverItems;
  QList<OutboxRecord> rows;
  try {
    const std::shared_ptr<OutboxWriter> writer = ref_.read(outboxWriterProvider);
    if (!writer) return serverItems;
    rows = writer->pending(1000, *workspace);
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("grn.queued_list"));
    return serverItems;
  }
  QSet<QString> finalizing;
  std::vector<Json> queued;
  for (const OutboxRecord &row : rows) {
    const bool refused = row.lastError && row.lastError->startsWith(QLatin1String("rejected:"));
    const std::optional<Json> payload = parseJson(row.payloadJson);
    if (!payload || !payload->is_object()) continue;
    // The refusal matters to finalizes only: a refused one leaves the receipt at its own status,
    // while a create row is listed whatever its last error says.
    if (row.kind == QLatin1String("grn.finalize") && !refused) {
      if (const std::optional<QString> id = readString(*payload, "id")) finalizing.insert(*id);
    } else if (row.kind == QLatin1String("grn.create")) {
      const std::optional<QString> id = readString(*payload, "client_temp_id");
      if (!id) continue;
      Json item = Json::object();
      item["id"] = utf8FromQString(*id);
      item["status"] = "queued";
      item["queued_locally"] = true;
      item["supplier_id"] = payload->value("supplier_id", Json());
      item["created_at"] = payload->value("created_at", Json());
      // Inserting at the front reverses the rows: creates read as A, B, C are listed as C, B, A.
      queued.insert(queued.begin(), std::move(item));
    }
  }
  std::vector<Json> merged;
  merged.reserve(queued.size() + serverItems.size());
  // Has to run before the loop over serverItems below, which moves those items away, because
  // supplier names are looked up in them here.
  for (Json &item : queued) {
    // The supplier's name, when the server's page names it on another receipt.
    for (const Json &known : serverItems) {
      if (known.value("supplier_id", Json()) == item["supplier_id"] && known.contains("supplier_name")) {
        item["supplier_name"] = known["supplier_name"];
        break;
      }
    }
    if (!item.contains("supplier_name")) item["supplier_name"] = "—";
    if (finalizing.contains(QString::fromStdString(item["id"].get<std::string>()))) item["status"] = "finalizing";
    merged.push_back(std::move(item));
  }
  for (Json &item : serverItems) {
    const std::optional<QString> id = readString(item, "id");
    // Only a draft is relabelled: when the server already reports another status, that status is
    // kept even if the finalize row is still pending.
    if (id && finalizing.contains(*id) && readString(item, "status") == std::optional<QString>(QStringLiteral("draft"))) {
      item["status"] = "finalizing";
    }
    merged.push_back(std::move(item));
  }
  return merged;
}

// Nothing is queued until PIN, workspace, waiting finalizes and actor have all been checked. The
// hash is made from the actor id and the PIN together, which is why the actor must be known first,
// and the input carries that hash instead of the PIN.
PurchasingActionResult GrnActionsController::finalizeGoodsReceipt(
    const QString &grnId, bool acceptPoVariance, const QString &pin,
    const std::optional<QString> &reviewedReceiptFingerprint) {
  if (trimText(pin).isEmpty()) return Err(purchasingMissingPin());
  const std::optional<QString> workspace = currentWorkspaceSlug(ref_);
  if (!workspace) return Err(purchasingNoWorkspace());
  if (hasQueuedFinalize(grnId)) {
    return Err(PurchasingActionError(PurchasingActionErrorKind::invalidInput,
                                     QStringLiteral("This stock receipt is already being finalized (queued)")));
  }
  const std::optional<QString> actor = currentActorId(ref_);
  if (!actor) return Err(purchasingMissingActor());
  GoodsReceiptFinalizeInput finalize;
  finalize.grnId = grnId;
  finalize.managerPinHash = purchasingPinHash(*actor, pin);
  finalize.actorId = *actor;
  finalize.finalizedAt = isoUtcNow(*ref_.read(clockProvider));
  finalize.acceptPoVariance = acceptPoVariance;
  finalize.reviewedReceiptFingerprint = reviewedReceiptFingerprint;
  return enqueuePurchasingRows(ref_, {{QStringLiteral("grn.finalize"), finalize.toJson()}}, *workspace, grnId);
}

const Provider<std::shared_ptr<GrnActionsController>> grnActionsControllerProvider{
    QStringLiteral("grnActionsControllerProvider"), [](Ref &ref) { return std::make_shared<GrnActionsController>(ref); }};

// The counter's value is ignored; watching it is what makes a bump run the request again. With
// autoDispose the list is dropped once nothing listens, so opening the receipt later asks the
// server anew.
const FutureProviderFamily<PurchasingResult<QList<GoodsReceiptAttachmentDto>>, QString> goodsReceiptAttachmentsProvider{
    QStringLiteral("goodsReceiptAttachmentsProvider"),
    [](Ref ref, QString grnId) -> QCoro::Task<PurchasingResult<QList<GoodsReceiptAttachmentDto>>> {
      ref.watch(goodsReceiptAttachmentsBumpProvider);
      const std::shared_ptr<PurchasingClient> client = ref.watch(purchasingClientProvider);
      if (!client) co_return Err(PurchasingError(PurchasingErrorKind::transient, gad::kNoWorkspaceAttachments));
      co_return co_await client->listGrnAttachments(std::move(grnId));
    },
    Lifetime::autoDispose};

const FutureProviderFamily<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>, QString>
    supplierReturnAttachmentsProvider{
        QStringLiteral("supplierReturnAttachmentsProvider"),
        [](Ref ref, QString returnId) -> QCoro::Task<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>> {
          ref.watch(supplierReturnAttachmentsBumpProvider);
          const std::shared_ptr<SupplierReturnsClient> client = ref.watch(supplierReturnsClientProvider);
          if (!client) {
            co_return Err(SupplierReturnsError(SupplierReturnsErrorKind::transient, gad::kNoWorkspaceAttachments));
          }
          co_return co_await client->listAttachments(std::move(returnId));
        },
        Lifetime::autoDispose};

// One counter serves all receipt ids, so a bump reloads each attachment list being watched, not
// just the changed receipt's.
void bumpGoodsReceiptAttachments(ProviderContainer &container) {
  container.update(goodsReceiptAttachmentsBumpProvider, [](int bump) { return bump + 1; });
}

void bumpSupplierReturnAttachments(ProviderContainer &container) {
  container.update(supplierReturnAttachmentsBumpProvider, [](int bump) { return bump + 1; });
}

}  // namespace tavro
