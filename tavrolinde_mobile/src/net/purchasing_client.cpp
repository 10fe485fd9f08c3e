/*
 * Reads and changes purchasing records (suppliers, purchase orders, goods receipts, supplier
 * invoices and payments) over the HTTP API, giving callers DTOs or a PurchasingError. A typical
 * call builds its path or query, awaits ApiClient, then hands the answer to mapList, mapOne,
 * mapVoid or readOrUnreadable, which run the DTO's fromJson and turn a wrong-kind field into an
 * error value. When the server cannot be reached or fails in certain ways, the list calls answer
 * with built-in sample rows and a flag saying so. Ids of sample rows contain "_mock_", and the
 * single-object reads refuse such ids before sending anything. The dispute change and the
 * attachment calls work on raw HTTP answers instead and map their failures through separate
 * helpers.
 */
#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/paper_attachment_calls.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <chrono>

namespace tavro {

namespace purchasing_client_detail {

// The fallback replaces an absent text, not an empty one: an order without "status" reads as
// "draft" because its fromJson passes that word, while a present "" stays "".
QString text(const Json &object, const char *key, const char *fallback = "") {
  return wireText(object, key).value_or(QString::fromUtf8(fallback));
}

// Absent and 0 come out the same here. Fields where the difference matters, such as "sent_at" or
// "shipping_cost_minor", call wireWholeNumber directly and stay optional.
qint64 whole(const Json &object, const char *key) { return wireWholeNumber(object, key).value_or(0); }

// A user id or a reason: only a text that is not empty counts; anything else is none, never a fault.
std::optional<QString> nonEmptyText(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  // The is_string test above must come first, because the result of readString is dereferenced
  // without a check of its own.
  QString read = *readString(*value);
  if (read.isEmpty()) return std::nullopt;
  return read;
}

// Builds a page from a list answer's data object. The closing false marks the rows as real ones
// from the server; mapList passes true in that place for its samples. A missing "has_more" counts
// as no further page.
template <class Row>
PurchasingPage<Row> parsePage(const Json &data) {
  // "page" and "limit" are checked for their kind but not kept, so a malformed value still makes
  // the answer unreadable even though nothing here uses it.
  checkWireNumber(data, "page");
  checkWireNumber(data, "limit");
  return PurchasingPage<Row>{objectRowsOf<Row>(data, "items"), wireBool(data, "has_more").value_or(false), false};
}

// The reader's object, or the unreadable-answer error when the answer holds a field of the wrong kind.
template <class Read>
auto readOrUnreadable(Read read) -> PurchasingResult<decltype(read())> {
  // The reading has to happen inside the callable, since a WireFieldTypeError thrown outside this
  // try would escape the calling coroutine's Result. Other exception types are not caught here and
  // pass through.
  try {
    return Ok(read());
  } catch (const WireFieldTypeError &bad) {
    return Err(purchasingUnreadableAnswer(bad));
  }
}

// Shared ending of the list calls. A good answer is parsed; a failure becomes either sample rows
// or an error, depending on its kind. With a 503 the caller gets Ok holding the rows from
// samples() and the sample flag set; with a 501 it gets a transient error and no rows.
template <class Row>
PurchasingResult<PurchasingPage<Row>> mapList(const ApiResult &answer, QList<Row> (*samples)()) {
  if (answer.isOk()) return readOrUnreadable([&] { return parsePage<Row>(answer.value()); });
  const AuthApiError &error = answer.error();
  // A lost session is tested before the fallback so that it reaches the caller as unauthorized and
  // cannot be hidden behind sample rows.
  if (error.isUnauthorized()) return Err(mapPurchasingError(error));
  if (isPurchasingFallbackFailure(error)) return Ok(PurchasingPage<Row>{samples(), false, true});
  return Err(mapPurchasingError(error));
}

// Unlike mapList there is no sample fallback: a failed call comes back as its mapped error, and a
// single object is never made up.
template <class T>
PurchasingResult<T> mapOne(const ApiResult &answer) {
  if (answer.isErr()) return Err(mapPurchasingError(answer.error()));
  return readOrUnreadable([&] { return T::fromJson(answer.value()); });
}

// For calls whose success carries nothing the caller needs. The body of a good answer is not
// looked at, so its shape cannot turn a success into an error.
PurchasingResult<std::monostate> mapVoid(const ApiResult &answer) {
  if (answer.isErr()) return Err(mapPurchasingError(answer.error()));
  return Ok(std::monostate());
}

// Answers for ids taken from sample rows, which the server does not know. For "po_mock_2" it gives
// a transient error, so the user reads about the lost connection and not about a missing record;
// for other ids it gives none and the caller goes on.
std::optional<PurchasingError> placeholderMiss(const QString &id) {
  if (!isMockFallbackId(id)) return std::nullopt;
  return PurchasingError(PurchasingErrorKind::transient,
                         QStringLiteral("Offline \u2014 this row is placeholder data until the connection is back."));
}

// "/api/<collection>/<id>": the id as one encoded segment, so no id can name another path.
Result<QString, PurchasingError> objectPath(const char *collection, const QString &id, const char *tail = "") {
  // The id is checked and encoded before any path exists, and a refusal by WorkerPaths comes back
  // as a PurchasingError, so callers return early without sending a request.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("id"));
  if (segment.isErr()) return Err(mapPurchasingError(segment.error()));
  // The encoded id is appended after arg() has run. Its percent escapes therefore cannot be
  // mistaken for place markers such as %1. With "goods-receipts", "g1" and "/cancel" the result is
  // "/api/goods-receipts/g1/cancel".
  return Ok(QStringLiteral("/api/%1/").arg(QLatin1String(collection)) + segment.value() + QString::fromUtf8(tail));
}

// "/api/goods-receipts/<id>/attachments/<attachment id>", each id one segment.
Result<QString, PurchasingError> attachmentPath(const QString &grnId, const QString &attachmentId) {
  // The receipt's part is built first, with "/attachments/" as its tail, so the second id can be
  // appended directly. A refused receipt id is returned unchanged and the attachment id is then
  // not examined.
  const Result<QString, PurchasingError> owner = objectPath("goods-receipts", grnId, "/attachments/");
  if (owner.isErr()) return owner;
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(attachmentId, QStringLiteral("attachment id"));
  if (segment.isErr()) return Err(mapPurchasingError(segment.error()));
  return Ok(owner.value() + segment.value());
}

// The refusal a raw answer carries by the shared rules, or none.
std::optional<PurchasingError> rawRefusal(const HttpResult &result) {
  // A call that failed in transport has no response to read, so value() must not be touched. None
  // here means that no refusal was recognised, not that the call succeeded.
  if (result.isErr()) return std::nullopt;
  const std::optional<Json> body = rawRefusalBody(result.value());
  if (!body) return std::nullopt;
  return purchasingErrorFromBody(*body, result.value().status);
}

// Describes a raw call that failed without a readable refusal. The kind is transient whatever the
// status was, and the prefix is put in front of the text from rawFailureText.
PurchasingError rawFailure(const QString &prefix, const HttpResult &result) {
  return PurchasingError(PurchasingErrorKind::transient, prefix + rawFailureText(result));
}

// How the goods receipts' file calls name their failures.
struct GrnAttachmentFaults {
  // The shared paper attachment helpers take this type as a template argument and call its static
  // functions to build their errors. Names and signatures must therefore fit what those templates
  // use; a change here has to be matched there.
  static PurchasingError called(const AuthApiError &error) { return mapPurchasingError(error); }
  static std::optional<PurchasingError> refused(const HttpResult &result) { return rawRefusal(result); }
  static PurchasingError failed(const QString &prefix, const HttpResult &result) { return rawFailure(prefix, result); }
  static PurchasingError unreadable(const std::exception &fault, const QString &prefix) {
    return purchasingUnreadableAnswer(fault, prefix);
  }
  static PurchasingError unknown(QString text) { return PurchasingError(PurchasingErrorKind::unknown, std::move(text)); }
  static PurchasingError notFound(QString text) { return PurchasingError(PurchasingErrorKind::notFound, std::move(text)); }
  static PurchasingError unauthorized(QString text) {
    return PurchasingError(PurchasingErrorKind::unauthorized, std::move(text));
  }
};

// Query for the newest-page style lists of invoices and payments: page 1 with at most 10 rows. An
// empty supplier id leaves the filter out, which asks for rows of any supplier instead of sending
// an empty "supplier_id".
ApiCallOptions recentOfSupplier(const QString &supplierId) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("10")}};
  if (!supplierId.isEmpty()) options.query.append({QStringLiteral("supplier_id"), supplierId});
  return options;
}

// Shared body of the single-object reads. The sample check comes before the path is built and
// before anything is sent, so a tap on a sample row costs no request. The api pointer and the id
// are taken by value because they must live in the coroutine's frame across the co_await; the
// shared_ptr also keeps the ApiClient alive until the answer is in.
template <class T>
QCoro::Task<PurchasingResult<T>> getOne(std::shared_ptr<ApiClient> api, const char *collection, QString id) {
  if (const std::optional<PurchasingError> miss = placeholderMiss(id)) co_return Err(*miss);
  const Result<QString, PurchasingError> path = objectPath(collection, id);
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api->getJson(path.value());
  co_return mapOne<T>(answer);
}

// contact, email and notes may be null and then stay unset in the DTO, as they would if the server
// had left them out. Phone and address are set without such a test, so they have to be given.
SupplierDto sampleSupplier(const char *id, const char *name, const char *status, qint64 terms, qint64 limit,
                           qint64 opening, const char *phone, const char *address, const char *contact,
                           const char *email, const char *notes, qint64 createdAt, qint64 updatedAt) {
  SupplierDto s;
  s.id = QString::fromUtf8(id);
  s.name = QString::fromUtf8(name);
  s.status = QString::fromUtf8(status);
  s.paymentTermsDays = terms;
  s.creditLimitMinor = limit;
  s.openingBalanceMinor = opening;
  s.phone = QString::fromUtf8(phone);
  s.address = QString::fromUtf8(address);
  if (contact) s.contactName = QString::fromUtf8(contact);
  if (email) s.email = QString::fromUtf8(email);
  if (notes) s.notes = QString::fromUtf8(notes);
  s.createdAt = createdAt;
  s.updatedAt = updatedAt;
  return s;
}

// Derives the fields of a sample order from its number, so that samples stay consistent. For n = 2
// with subtotal 3,000,000 and VAT 150,000 the id is "po_mock_2", the number
// "PO-MAIN-2025-26-0002", the total 3,150,000 and the creation time 1,747,520,000.
PurchaseOrderSummaryDto samplePurchaseOrder(int n, const char *status, const char *supplier, qint64 subtotal,
                                            qint64 vat, std::optional<qint64> expected, std::optional<qint64> sent) {
  PurchaseOrderSummaryDto po;
  po.id = QStringLiteral("po_mock_%1").arg(n);
  po.poNo = QStringLiteral("PO-MAIN-2025-26-%1").arg(n, 4, 10, QLatin1Char('0'));
  po.supplierId = QString::fromUtf8(supplier);
  // Comparing through string_view compares the characters; two plain const char pointers would
  // compare addresses. Any supplier id other than "sup_mock_1" gets the second name, so a sample
  // order for a third supplier needs a further case here.
  po.supplierName = supplier == std::string_view("sup_mock_1") ? QStringLiteral("Meghna Pharma Distributors")
                                                               : QStringLiteral("Padma Medical Supplies");
  po.branchId = QStringLiteral("brn_main");
  po.status = QString::fromUtf8(status);
  po.subtotalMinor = subtotal;
  po.vatMinor = vat;
  po.totalMinor = subtotal + vat;
  po.expectedDate = expected;
  po.sentAt = sent;
  po.createdAt = 1'747'500'000 + n * 10'000;
  po.updatedAt = po.createdAt;
  return po;
}

}  // namespace purchasing_client_detail

namespace pcd = purchasing_client_detail;

// A kind without a case of its own leaves the switch and is named PurchasingUnknownError, so a
// newly added kind needs a case here to be told apart.
QString PurchasingError::typeName() const {
  switch (kind_) {
    case PurchasingErrorKind::transient: return QStringLiteral("PurchasingTransientError");
    case PurchasingErrorKind::validation: return QStringLiteral("PurchasingValidationError");
    case PurchasingErrorKind::notFound: return QStringLiteral("PurchasingNotFoundError");
    case PurchasingErrorKind::unauthorized: return QStringLiteral("PurchasingUnauthorizedError");
    case PurchasingErrorKind::unknown: break;
  }
  return QStringLiteral("PurchasingUnknownError");
}

// Translates the API layer's error into the purchasing kinds and keeps the message in each case. A
// timeout, a cancelled call, a network fault and a server error all become transient, so callers
// cannot tell them apart afterwards.
PurchasingError mapPurchasingError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::unauthorized: return PurchasingError(PurchasingErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::validation: {
      // A missing record arrives as a validation error with the code "not_found" and has to be
      // picked out before the general case. Other codes travel on with the error so that callers
      // can branch on them; an absent code is passed as "unknown".
      const QString code = error.code().value_or(QStringLiteral("unknown"));
      if (code == QLatin1String("not_found")) return PurchasingError(PurchasingErrorKind::notFound, error.message());
      return PurchasingError(PurchasingErrorKind::validation, error.message(), code);
    }
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: return PurchasingError(PurchasingErrorKind::transient, error.message());
  }
  return PurchasingError(PurchasingErrorKind::unknown, error.message());
}

// Chooses the kind for a refusal read from a raw body. The named codes are tested before the
// status, so "not_found" with status 500 is still notFound. Another code, say "duplicate", is
// transient with 503 but a validation error carrying its code with 409.
PurchasingError purchasingCodeToError(const QString &code, const QString &message, int status) {
  if (code == QLatin1String("not_found")) return PurchasingError(PurchasingErrorKind::notFound, message);
  if (code == QLatin1String("unauthenticated") || code == QLatin1String("invalid_credentials") ||
      code == QLatin1String("session_expired")) {
    return PurchasingError(PurchasingErrorKind::unauthorized, message);
  }
  if (status >= 500) return PurchasingError(PurchasingErrorKind::transient, message);
  return PurchasingError(PurchasingErrorKind::validation, message, code);
}

// When the body gives no message, the code itself becomes the message, so the error text does not
// depend on the server having sent one.
PurchasingError purchasingErrorFromBody(const Json &body, int status) {
  const BodyRefusal refusal = readBodyRefusal(body);
  return purchasingCodeToError(refusal.code, refusal.message.value_or(refusal.code), status);
}

// An answer that arrived but could not be read is reported through reportUnreadableAnswer, and the
// text it returns goes to the caller behind the prefix. The kind is unknown, not transient, which
// keeps a malformed answer apart from a connection problem.
PurchasingError purchasingUnreadableAnswer(const std::exception &fault, const QString &prefix) {
  return PurchasingError(PurchasingErrorKind::unknown,
                         prefix + reportUnreadableAnswer(fault, QStringLiteral("purchasing.unreadable_answer")));
}

// Decides when sample data may stand in for a list and when the payables total may stay unknown.
// Statuses 500, 502, 503 and 504 qualify; 501 and 505 do not. This is narrower than the transient
// kind: a cancelled call is transient in mapPurchasingError but gives false here.
bool isPurchasingFallbackFailure(const AuthApiError &error) {
  if (error.isTimeout() || error.isNetwork()) return true;
  if (!error.isServer()) return false;
  const int status = error.status();
  return status == 500 || (status >= 502 && status <= 504);
}

// The marker is the link between the sample lists and placeholderMiss: a new sample row needs
// "_mock_" in its id, or getOne would send that id to the server.
bool isMockFallbackId(const QString &id) { return id.contains(QLatin1String("_mock_")); }

// Turns optional label texts into a value worth showing. " 10 mg " becomes "10 mg", while a text
// of blanks, a number, a null or a missing field gives none without a fault.
std::optional<QString> nonEmptyTrimmedText(const Json *value) {
  if (!value || !value->is_string()) return std::nullopt;
  QString trimmed = trimText(*readString(*value));
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// The values are matched to members by position, so their order must follow the declaration of the
// struct. All ten have the same type, and two swapped lines would still build while showing wrong
// amounts.
SupplierLedgerDto SupplierLedgerDto::fromJson(const Json &o) {
  return SupplierLedgerDto{pcd::whole(o, "opening_balance_minor"), pcd::whole(o, "invoiced_minor"),
                           pcd::whole(o, "paid_minor"),           pcd::whole(o, "balance_due_minor"),
                           pcd::whole(o, "credited_minor"),       pcd::whole(o, "credit_note_count"),
                           pcd::whole(o, "invoice_count"),        pcd::whole(o, "payment_count"),
                           pcd::whole(o, "returned_value_minor"), pcd::whole(o, "return_count")};
}

SupplierDto SupplierDto::fromJson(const Json &o) {
  SupplierDto s;
  s.id = pcd::text(o, "id");
  s.name = pcd::text(o, "name");
  s.contactName = wireText(o, "contact_name");
  s.phone = wireText(o, "phone");
  s.email = wireText(o, "email");
  s.address = wireText(o, "address");
  s.paymentTermsDays = pcd::whole(o, "payment_terms_days");
  s.creditLimitMinor = pcd::whole(o, "credit_limit_minor");
  s.openingBalanceMinor = pcd::whole(o, "opening_balance_minor");
  s.status = pcd::text(o, "status", "active");
  s.notes = wireText(o, "notes");
  s.createdAt = pcd::whole(o, "created_at");
  s.updatedAt = pcd::whole(o, "updated_at");
  // The ledger is set only if the answer holds one as an object. Otherwise it stays unset, which
  // differs from a ledger whose amounts are all 0.
  if (const Json *ledger = asObject(o, "ledger")) s.ledger = SupplierLedgerDto::fromJson(*ledger);
  return s;
}

PurchaseOrderSummaryDto PurchaseOrderSummaryDto::fromJson(const Json &o) {
  PurchaseOrderSummaryDto po;
  po.id = pcd::text(o, "id");
  po.poNo = pcd::text(o, "po_no");
  po.supplierId = pcd::text(o, "supplier_id");
  po.supplierName = pcd::text(o, "supplier_name");
  po.branchId = pcd::text(o, "branch_id");
  po.status = pcd::text(o, "status", "draft");
  po.subtotalMinor = pcd::whole(o, "subtotal_minor");
  po.vatMinor = pcd::whole(o, "vat_minor");
  // The total is taken from the answer and not added up from subtotal and VAT, so it may differ
  // from their sum if the server says so.
  po.totalMinor = pcd::whole(o, "total_minor");
  po.expectedDate = wireWholeNumber(o, "expected_date");
  po.sentAt = wireWholeNumber(o, "sent_at");
  po.cancelledAt = wireWholeNumber(o, "cancelled_at");
  po.createdAt = pcd::whole(o, "created_at");
  po.updatedAt = pcd::whole(o, "updated_at");
  const Json *approval = findField(o, "approval_required");
  // Approval counts as required only for a real boolean true. A missing field, a null or a value
  // such as "yes" reads as false and does not make the order unreadable.
  po.approvalRequired = approval && approval->is_boolean() && approval->get<bool>();
  po.createdByUserId = pcd::nonEmptyText(o, "created_by_user_id");
  po.submittedByUserId = pcd::nonEmptyText(o, "submitted_by_user_id");
  po.submittedAt = wireWholeNumber(o, "submitted_at");
  po.approvedByUserId = pcd::nonEmptyText(o, "approved_by_user_id");
  po.approvedAt = wireWholeNumber(o, "approved_at");
  po.rejectedByUserId = pcd::nonEmptyText(o, "rejected_by_user_id");
  po.rejectedAt = wireWholeNumber(o, "rejected_at");
  po.rejectionReason = pcd::nonEmptyText(o, "rejection_reason");
  return po;
}

PurchaseOrderLineDto PurchaseOrderLineDto::fromJson(const Json &o) {
  PurchaseOrderLineDto line;
  line.id = pcd::text(o, "id");
  line.productId = pcd::text(o, "product_id");
  line.productName = pcd::text(o, "product_name");
  line.productSku = wireText(o, "product_sku");
  // An empty or blank label becomes none, so a caller can test for presence alone. The product SKU
  // above goes through wireText and is not trimmed here.
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.qtyOrdered = pcd::whole(o, "qty_ordered");
  line.qtyReceived = pcd::whole(o, "qty_received");
  line.unitCostMinor = pcd::whole(o, "unit_cost_minor");
  // The subtotal's kind is checked but its value dropped; the line keeps the VAT amount and the
  // line total.
  checkWireNumber(o, "line_subtotal_minor");
  line.vatRateBps = pcd::whole(o, "vat_rate_bps");
  line.vatMinor = pcd::whole(o, "vat_minor");
  line.lineTotalMinor = pcd::whole(o, "line_total_minor");
  line.uom = nonEmptyTrimmedText(findField(o, "uom"));
  return line;
}

// Order header, notes and lines lie side by side in one JSON object, so the summary is parsed from
// the same object as the detail.
PurchaseOrderDetailDto PurchaseOrderDetailDto::fromJson(const Json &o) {
  return PurchaseOrderDetailDto{PurchaseOrderSummaryDto::fromJson(o), wireText(o, "notes"),
                                objectRowsOf<PurchaseOrderLineDto>(o, "lines")};
}

// An absent charge counts like 0, and a single positive amount is enough. With no shipping cost,
// VAT 0 and a discount of 500 the result is true.
bool GoodsReceiptSummaryDto::hasCharges() const {
  return shippingCostMinor.value_or(0) > 0 || vatMinor.value_or(0) > 0 || discountMinor.value_or(0) > 0;
}

GoodsReceiptSummaryDto GoodsReceiptSummaryDto::fromJson(const Json &o) {
  GoodsReceiptSummaryDto grn;
  grn.id = pcd::text(o, "id");
  grn.grnNo = pcd::text(o, "grn_no");
  grn.poId = wireText(o, "po_id");
  grn.supplierId = pcd::text(o, "supplier_id");
  grn.supplierName = pcd::text(o, "supplier_name");
  grn.branchId = pcd::text(o, "branch_id");
  grn.status = pcd::text(o, "status", "draft");
  grn.totalMinor = pcd::whole(o, "total_minor");
  // The charges stay optional so that a receipt without a recorded charge can be told from one
  // with a recorded 0; hasCharges then treats both alike.
  grn.shippingCostMinor = wireWholeNumber(o, "shipping_cost_minor");
  grn.supplierInvoiceNo = nonEmptyTrimmedText(findField(o, "supplier_invoice_no"));
  grn.vatMinor = wireWholeNumber(o, "vat_minor");
  grn.discountMinor = wireWholeNumber(o, "discount_minor");
  grn.receivedAt = pcd::whole(o, "received_at");
  grn.finalizedAt = wireWholeNumber(o, "finalized_at");
  grn.createdAt = pcd::whole(o, "created_at");
  return grn;
}

GoodsReceiptLineDto GoodsReceiptLineDto::fromJson(const Json &o) {
  GoodsReceiptLineDto line;
  line.id = pcd::text(o, "id");
  line.productId = pcd::text(o, "product_id");
  line.productName = pcd::text(o, "product_name");
  line.productSku = wireText(o, "product_sku");
  line.variantLabel = nonEmptyTrimmedText(findField(o, "variant_label"));
  line.poLineId = wireText(o, "po_line_id");
  line.batchNo = pcd::text(o, "batch_no");
  // A missing expiry date reads as 0, so code showing a line has to treat 0 as no date given. The
  // batch stock, cost, VAT and discount below are optional instead.
  line.expiryDate = pcd::whole(o, "expiry_date");
  line.qtyReceived = pcd::whole(o, "qty_received");
  line.unitCostMinor = pcd::whole(o, "unit_cost_minor");
  checkWireNumber(o, "line_total_minor");
  line.batchId = wireText(o, "batch_id");
  line.batchStockQty = wireWholeNumber(o, "batch_stock_qty");
  line.vatMinor = wireWholeNumber(o, "vat_minor");
  line.discountMinor = wireWholeNumber(o, "discount_minor");
  line.inventoryMode = nonEmptyTrimmedText(findField(o, "inventory_mode"));
  line.batchCostMinor = wireWholeNumber(o, "batch_cost_minor");
  return line;
}

// Members are filled by position, as the struct declares them. The ordered, previously received
// and excess quantities stay unset when the answer lacks them; the received quantity falls back to
// 0.
GrnAcceptedVarianceLine GrnAcceptedVarianceLine::fromJson(const Json &o) {
  return GrnAcceptedVarianceLine{pcd::text(o, "kind", "over_receipt"),      pcd::text(o, "grn_line_id"),
                                 pcd::text(o, "product_id"),                pcd::whole(o, "qty_received"),
                                 wireWholeNumber(o, "qty_ordered"),         wireWholeNumber(o, "qty_previously_received"),
                                 wireWholeNumber(o, "over_by")};
}

GoodsReceiptDetailDto GoodsReceiptDetailDto::fromJson(const Json &o) {
  GoodsReceiptDetailDto grn;
  grn.summary = GoodsReceiptSummaryDto::fromJson(o);
  grn.notes = wireText(o, "notes");
  grn.lines = objectRowsOf<GoodsReceiptLineDto>(o, "lines");
  grn.poVariance = objectRowsOf<GrnAcceptedVarianceLine>(o, "po_variance");
  grn.reviewFingerprint = wireText(o, "review_fingerprint");
  // The result is dropped on purpose: the call is made for its kind check alone, and the receiving
  // user is not part of the DTO.
  wireText(o, "received_by_user_id");
  return grn;
}

SupplierInvoiceSummaryDto SupplierInvoiceSummaryDto::fromJson(const Json &o) {
  SupplierInvoiceSummaryDto invoice;
  invoice.id = pcd::text(o, "id");
  invoice.invoiceNo = pcd::text(o, "invoice_no");
  invoice.supplierId = pcd::text(o, "supplier_id");
  invoice.supplierName = pcd::text(o, "supplier_name");
  invoice.grnId = wireText(o, "grn_id");
  invoice.grnNo = wireText(o, "grn_no");
  invoice.invoiceDate = pcd::whole(o, "invoice_date");
  invoice.dueDate = pcd::whole(o, "due_date");
  invoice.amountMinor = pcd::whole(o, "amount_minor");
  invoice.paidMinor = pcd::whole(o, "paid_minor");
  invoice.status = pcd::text(o, "status", "unpaid");
  // Being overdue is the server's verdict and is not worked out here from the due date and the
  // device's clock. Without the field the invoice counts as not overdue.
  invoice.isOverdue = wireBool(o, "is_overdue").value_or(false);
  invoice.createdAt = pcd::whole(o, "created_at");
  invoice.updatedAt = pcd::whole(o, "updated_at");
  return invoice;
}

SupplierPaymentDto SupplierPaymentDto::fromJson(const Json &o) {
  SupplierPaymentDto payment;
  payment.id = pcd::text(o, "id");
  payment.paymentNo = pcd::text(o, "payment_no");
  payment.invoiceId = wireText(o, "invoice_id");
  payment.amountMinor = pcd::whole(o, "amount_minor");
  payment.method = pcd::text(o, "method", "cash");
  payment.reference = wireText(o, "reference");
  payment.paidAt = pcd::whole(o, "paid_at");
  payment.notes = wireText(o, "notes");
  payment.createdAt = pcd::whole(o, "created_at");
  // These fields are read for their kind check only and have no place in the DTO.
  for (const char *unkept : {"supplier_id", "supplier_name", "paid_by_user_id"}) wireText(o, unkept);
  return payment;
}

SupplierInvoiceDetailDto SupplierInvoiceDetailDto::fromJson(const Json &o) {
  return SupplierInvoiceDetailDto{SupplierInvoiceSummaryDto::fromJson(o), wireText(o, "notes"),
                                  objectRowsOf<SupplierPaymentDto>(o, "payments")};
}

// Nothing from the answer is kept. The two reads check the kinds of "status" and "changed", so
// success means the answer was well formed; a caller that needs the new state has to load the
// invoice again.
SupplierInvoiceDisputeResultDto SupplierInvoiceDisputeResultDto::fromJson(const Json &o) {
  wireText(o, "status");
  wireBool(o, "changed");
  return {};
}

// The phone is left out of the body when it is unset. A phone that is set but empty is still sent,
// as "".
Json SupplierWriteBody::toJson() const {
  Json body = Json::object();
  body["name"] = utf8FromQString(name);
  if (phone) body["phone"] = utf8FromQString(*phone);
  return body;
}

// The first two ids are the suppliers that the sample orders, receipt and invoice point to, so
// renaming an id or a company here means changing those rows and samplePurchaseOrder as well.
QList<SupplierDto> mockSuppliers() {
  return {
      pcd::sampleSupplier("sup_mock_1", "Meghna Pharma Distributors", "active", 30, 50'000'000, 0, "+8801711000001",
                          "12 Mitford Road, Dhaka", "Rahim Uddin", "orders@meghna.example", nullptr, 1'746'000'000,
                          1'747'000'000),
      pcd::sampleSupplier("sup_mock_2", "Padma Medical Supplies", "active", 45, 100'000'000, 250'000,
                          "+8801811000002", "45 Agrabad, Chattogram", "Karim Hossain", nullptr,
                          "Delivers on Sundays and Wednesdays", 1'746'500'000, 1'748'100'000),
      pcd::sampleSupplier("sup_mock_3", "Jamuna Healthcare Traders", "archived", 60, 75'000'000, 0, "+8801911000003",
                          "8 Station Road, Rajshahi", nullptr, "accounts@jamuna.example", nullptr, 1'746'200'000,
                          1'747'800'000),
  };
}

QList<PurchaseOrderSummaryDto> mockPurchaseOrders() {
  return {
      pcd::samplePurchaseOrder(1, "draft", "sup_mock_1", 1'500'000, 75'000, 1'749'000'000, std::nullopt),
      pcd::samplePurchaseOrder(3, "sent", "sup_mock_1", 800'000, 40'000, 1'749'500'000, 1'748'200'000),
      pcd::samplePurchaseOrder(2, "partially_received", "sup_mock_2", 3'000'000, 150'000, std::nullopt,
                               1'747'900'000),
  };
}

QList<GoodsReceiptSummaryDto> mockGoodsReceipts() {
  GoodsReceiptSummaryDto grn;
  grn.id = QStringLiteral("grn_mock_1");
  grn.grnNo = QStringLiteral("GRN-MAIN-2025-26-0001");
  grn.status = QStringLiteral("draft");
  // Points at the partially received sample order, whose supplier is also "sup_mock_2". Order id,
  // supplier id and supplier name have to agree with that row.
  grn.poId = QStringLiteral("po_mock_2");
  grn.supplierId = QStringLiteral("sup_mock_2");
  grn.supplierName = QStringLiteral("Padma Medical Supplies");
  grn.branchId = QStringLiteral("brn_main");
  grn.totalMinor = 1'200'000;
  grn.receivedAt = 1'748'100'000;
  grn.createdAt = 1'748'100'000;
  return {grn};
}

QList<SupplierInvoiceSummaryDto> mockSupplierInvoices() {
  SupplierInvoiceSummaryDto invoice;
  invoice.id = QStringLiteral("sin_mock_1");
  invoice.invoiceNo = QStringLiteral("INV-2026-0001");
  invoice.supplierId = QStringLiteral("sup_mock_1");
  invoice.supplierName = QStringLiteral("Meghna Pharma Distributors");
  invoice.invoiceDate = 1'748'000'000;
  // The due date follows from the invoice date: 1,748,000,000 + 2,592,000 = 1,750,592,000. Moving
  // the invoice date moves it along.
  invoice.dueDate = invoice.invoiceDate + 2'592'000;
  invoice.amountMinor = 5'000'000;
  invoice.paidMinor = 0;
  invoice.status = QStringLiteral("unpaid");
  invoice.isOverdue = false;
  invoice.createdAt = invoice.invoiceDate;
  invoice.updatedAt = invoice.invoiceDate;
  return {invoice};
}

QList<SupplierPaymentDto> mockSupplierPayments() {
  SupplierPaymentDto payment;
  payment.id = QStringLiteral("spm_mock_1");
  payment.paymentNo = QStringLiteral("PAY-MOCKAAAAAAA");
  payment.amountMinor = 1'000'000;
  payment.method = QStringLiteral("cash");
  payment.paidAt = 1'748'050'000;
  payment.createdAt = 1'748'050'000;
  return {payment};
}

QCoro::Task<PurchasingResult<PurchasingPage<SupplierDto>>> PurchasingClient::listSuppliers(std::optional<QString> q) {
  ApiCallOptions options;
  // One request for the first page of at most 50 suppliers. Further pages are not fetched here;
  // the page's has-more value tells the caller that rows were left out.
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  if (q && !q->isEmpty()) options.query.append({QStringLiteral("q"), *q});
  options.query.append({QStringLiteral("status"), QStringLiteral("active")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/suppliers"), std::move(options));
  co_return pcd::mapList<SupplierDto>(answer, &mockSuppliers);
}

// Not a coroutine itself: it hands back getOne's task. The id is moved into getOne's own
// parameter, so nothing refers to this call's locals once it has returned.
QCoro::Task<PurchasingResult<SupplierDto>> PurchasingClient::getSupplier(QString id) {
  return pcd::getOne<SupplierDto>(api_, "suppliers", std::move(id));
}

QCoro::Task<PurchasingResult<SupplierDto>> PurchasingClient::createSupplier(SupplierWriteBody body) {
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/suppliers"), body.toJson());
  co_return pcd::mapOne<SupplierDto>(answer);
}

// Three outcomes must be kept apart: a number, an empty optional when the total cannot be known
// for now, and an error. No sample amount is given, as an invented debt could be taken for a real
// one.
QCoro::Task<PurchasingResult<std::optional<qint64>>> PurchasingClient::supplierPayablesTotalMinor() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/suppliers/due-aging"));
  if (answer.isOk()) {
    // An answer without "total_due_minor" reads as 0, which is a known total and not the empty
    // optional below.
    co_return pcd::readOrUnreadable([&] { return std::optional<qint64>(pcd::whole(answer.value(), "total_due_minor")); });
  }
  const AuthApiError &error = answer.error();
  if (!error.isUnauthorized() && isPurchasingFallbackFailure(error)) co_return Ok(std::optional<qint64>());
  co_return Err(mapPurchasingError(error));
}

QCoro::Task<PurchasingResult<PurchasingPage<PurchaseOrderSummaryDto>>> PurchasingClient::listPurchaseOrders(int limit,
                                                                                                          bool open) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(limit)}};
  // The filter is sent only when asked for. With open false the parameter is absent, so the
  // request names no restriction, rather than asking for closed orders.
  if (open) options.query.append({QStringLiteral("open"), QStringLiteral("true")});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/purchase-orders"), std::move(options));
  co_return pcd::mapList<PurchaseOrderSummaryDto>(answer, &mockPurchaseOrders);
}

QCoro::Task<PurchasingResult<PurchaseOrderDetailDto>> PurchasingClient::getPurchaseOrder(QString id) {
  return pcd::getOne<PurchaseOrderDetailDto>(api_, "purchase-orders", std::move(id));
}

QCoro::Task<PurchasingResult<PurchasingPage<GoodsReceiptSummaryDto>>> PurchasingClient::listGoodsReceipts(
    int limit, std::optional<QString> status, std::optional<QString> supplierId) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(limit)}};
  // Unset and empty filters are treated alike and left out of the query, so a cleared filter field
  // does not become a search for an empty value.
  if (supplierId && !supplierId->isEmpty()) options.query.append({QStringLiteral("supplier_id"), *supplierId});
  if (status && !status->isEmpty()) options.query.append({QStringLiteral("status"), *status});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/goods-receipts"), std::move(options));
  co_return pcd::mapList<GoodsReceiptSummaryDto>(answer, &mockGoodsReceipts);
}

QCoro::Task<PurchasingResult<GoodsReceiptDetailDto>> PurchasingClient::getGoodsReceipt(QString id) {
  return pcd::getOne<GoodsReceiptDetailDto>(api_, "goods-receipts", std::move(id));
}

// Posts to the receipt's "/cancel" path without a body. An id that makes no valid path segment
// ends the call before anything is sent.
QCoro::Task<PurchasingResult<std::monostate>> PurchasingClient::cancelGoodsReceipt(QString id) {
  const Result<QString, PurchasingError> path = pcd::objectPath("goods-receipts", id, "/cancel");
  if (path.isErr()) co_return Err(path.error());
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(), std::nullopt, sentOnce);
  co_return pcd::mapVoid(answer);
}

QCoro::Task<PurchasingResult<PurchasingPage<SupplierInvoiceSummaryDto>>> PurchasingClient::listSupplierInvoices(
    QString supplierId) {
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/supplier-invoices"), pcd::recentOfSupplier(supplierId));
  co_return pcd::mapList<SupplierInvoiceSummaryDto>(answer, &mockSupplierInvoices);
}

QCoro::Task<PurchasingResult<SupplierInvoiceDetailDto>> PurchasingClient::getSupplierInvoice(QString id) {
  return pcd::getOne<SupplierInvoiceDetailDto>(api_, "supplier-invoices", std::move(id));
}

QCoro::Task<PurchasingResult<PurchasingPage<SupplierPaymentDto>>> PurchasingClient::listSupplierPayments(
    QString supplierId) {
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/supplier-payments"), pcd::recentOfSupplier(supplierId));
  co_return pcd::mapList<SupplierPaymentDto>(answer, &mockSupplierPayments);
}

// Sends the change as a PATCH and judges the raw answer step by step: transport and status first,
// then whether the body is a JSON object, then the "ok" field, and last the kinds of the data
// fields. Each step relies on the one before it, so the order matters.
QCoro::Task<PurchasingResult<SupplierInvoiceDisputeResultDto>> PurchasingClient::setSupplierInvoiceDisputed(
    QString invoiceId, bool disputed, QString note) {
  const Result<QString, PurchasingError> path = pcd::objectPath("supplier-invoices", invoiceId);
  if (path.isErr()) co_return Err(path.error());
  Json body = Json::object();
  body["disputed"] = disputed;
  // An empty note is left out of the body instead of being sent as "".
  if (!note.isEmpty()) body["note"] = utf8FromQString(note);
  ApiRequest request;
  request.method = QByteArrayLiteral("PATCH");
  request.path = path.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  // A new intent key is made for each call of this method, so a second call by the user is a
  // separate booking and not a repeat of the first.
  const HttpResult result = co_await api_->sendBooking(std::move(request), IntentKey::fresh());
  // A refused change is not read from its body: the exchange's own text stands.
  if (result.isErr() || !isSuccessStatus(result.value().status)) co_return Err(pcd::rawFailure(QString(), result));
  const std::optional<Json> answer = jsonObjectBody(result.value());
  if (!answer) co_return Err(PurchasingError(PurchasingErrorKind::unknown, QStringLiteral("Response was not JSON")));
  // A refusal can arrive under a success status. With status 200 and the code "not_found" the
  // caller gets notFound; other codes outside the session group become validation errors carrying
  // the code, since the status is below 500.
  if (readBool(*answer, "ok") == false) co_return Err(purchasingErrorFromBody(*answer, result.value().status));
  co_return pcd::readOrUnreadable([&] { return SupplierInvoiceDisputeResultDto::fromJson(rawAnswerData(*answer)); });
}

// The receipt's id is handled here, while sending and reading are left to the shared helper, which
// reports failures through GrnAttachmentFaults. "grn_id" names the owner field for this kind of
// paper.
QCoro::Task<PurchasingResult<QList<GoodsReceiptAttachmentDto>>> PurchasingClient::listGrnAttachments(QString grnId) {
  const Result<QString, PurchasingError> path = pcd::objectPath("goods-receipts", grnId, "/attachments");
  if (path.isErr()) co_return Err(path.error());
  co_return co_await listPaperAttachments<pcd::GrnAttachmentFaults>(*api_, path.value(), "grn_id");
}

QCoro::Task<PurchasingResult<GoodsReceiptAttachmentDto>> PurchasingClient::uploadGrnAttachment(QByteArray bytes,
                                                                                               QString contentType,
                                                                                               QString fileName,
                                                                                               QString grnId) {
  const Result<QString, PurchasingError> path = pcd::objectPath("goods-receipts", grnId, "/attachments");
  if (path.isErr()) co_return Err(path.error());
  co_return co_await uploadPaperAttachment<pcd::GrnAttachmentFaults>(*api_, path.value(), "grn_id", std::move(fileName),
                                                                     std::move(contentType), std::move(bytes));
}

QCoro::Task<PurchasingResult<GoodsReceiptAttachmentFile>> PurchasingClient::downloadGrnAttachment(QString grnId,
                                                                                                QString attachmentId,
                                                                                                QString fileName) {
  const Result<QString, PurchasingError> path = pcd::attachmentPath(grnId, attachmentId);
  if (path.isErr()) co_return Err(path.error());
  // The error body is not read: only a missing file and a lost session have texts of their own.
  const PurchasingResult<HttpResponse> file = co_await downloadPaperAttachment<pcd::GrnAttachmentFaults>(*api_, path.value(), false);
  if (file.isErr()) co_return Err(file.error());
  // The file name is the one the caller passed in, not one read from the response; the bytes are
  // the response body as received.
  co_return Ok(GoodsReceiptAttachmentFile{file.value().body, fileName});
}

QCoro::Task<PurchasingResult<std::monostate>> PurchasingClient::deleteGrnAttachment(QString grnId,
                                                                                   QString attachmentId) {
  const Result<QString, PurchasingError> path = pcd::attachmentPath(grnId, attachmentId);
  if (path.isErr()) co_return Err(path.error());
  co_return co_await deletePaperAttachment<pcd::GrnAttachmentFaults>(*api_, path.value());
}

// Without an ApiClient there is no purchasing client either: the provider then yields a null
// pointer, so whoever reads it has to test for null before making a call.
const Provider<std::shared_ptr<PurchasingClient>> purchasingClientProvider{
    QStringLiteral("purchasingClientProvider"), [](Ref &ref) -> std::shared_ptr<PurchasingClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<PurchasingClient>(std::move(api));
    }};

}  // namespace tavro
