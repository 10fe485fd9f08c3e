/*
 * Reads the server's JSON answers about invoice scans into plain values and writes the confirm
 * request as JSON. A scan detail reads its lines, a line reads its match, and the products in the
 * match go through the candidate reader, so a wrongly typed field deep inside throws out of the
 * outermost call. Some keys are checked for their kind although their values are not stored. The
 * readers and writers keep no state between calls.
 */
#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace {

// Exactly the boolean true; any other value, of any kind, is false.
bool scanFlag(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

// A missing key and an explicit null both give none, while a text such as "0.9" throws instead of
// being parsed. Whole numbers count as numbers, so 1 reads as 1.0.
std::optional<double> scanReal(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_number()) throw WireFieldTypeError("\"" + std::string(key) + "\" is " + value->type_name() + ", not a number");
  return value->get<double>();
}

// Called for wireText's throw alone; the text it reads is dropped.
void checkScanText(const Json &object, std::string_view key) { (void)wireText(object, key); }

}  // namespace

std::optional<QString> InvoiceScanError::code() const {
  // Without this test the other kinds would return an empty text instead of none, since code_ is a
  // plain QString.
  if (kind_ != Kind::validation) return std::nullopt;
  return code_;
}

InvoiceScanError InvoiceScanError::validation(QString code, QString message, std::optional<Json> details) {
  // code_ and details_ are private and filled only here, so an error built through the public
  // constructor with Kind::validation has an empty code and no details.
  InvoiceScanError error(Kind::validation, std::move(message));
  error.code_ = std::move(code);
  error.details_ = std::move(details);
  return error;
}

QString InvoiceScanError::typeName() const {
  switch (kind_) {
    case Kind::unknown: return QStringLiteral("InvoiceScanUnknownError");
    case Kind::transient: return QStringLiteral("InvoiceScanTransientError");
    case Kind::validation: return QStringLiteral("InvoiceScanValidationError");
    case Kind::notFound: return QStringLiteral("InvoiceScanNotFoundError");
    case Kind::unauthorized: return QStringLiteral("InvoiceScanUnauthorizedError");
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn about a newly added kind.
  return QStringLiteral("InvoiceScanError");
}

InvoiceMatchCandidateDto InvoiceMatchCandidateDto::fromJson(const Json &object) {
  InvoiceMatchCandidateDto candidate;
  candidate.productId = wireText(object, "product_id").value_or(QString());
  candidate.name = wireText(object, "name").value_or(QString());
  candidate.genericName = wireText(object, "generic_name");
  candidate.confidence = scanReal(object, "confidence").value_or(0);
  candidate.packSize = wireWholeNumber(object, "pack_size");
  candidate.baseUom = wireText(object, "base_uom");
  candidate.dosageForm = wireText(object, "dosage_form");
  candidate.uomHierarchyJson = wireText(object, "uom_hierarchy_json");
  checkScanText(object, "sku");
  return candidate;
}

InvoiceExtractLineDto InvoiceExtractLineDto::fromJson(const Json &object) {
  InvoiceExtractLineDto line;
  line.name = wireText(object, "name").value_or(QString());
  line.pack = wireText(object, "pack");
  line.qty = wireWholeNumber(object, "qty");
  line.unitPriceMinor = wireWholeNumber(object, "unit_price_minor");
  line.batchNo = wireText(object, "batch_no");
  line.expiry = wireText(object, "expiry");
  line.expiryPrinted = scanFlag(object, "expiry_printed");
  line.bonusQty = wireWholeNumber(object, "bonus_qty");
  line.lineVatMinor = wireWholeNumber(object, "line_vat_minor");
  line.lineDiscountMinor = wireWholeNumber(object, "line_discount_minor");
  checkWireNumber(object, "line_total_minor");
  if (const Json *match = asObject(object, "match")) {
    if (const Json *best = asObject(*match, "best")) line.best = InvoiceMatchCandidateDto::fromJson(*best);
    if (const Json *candidates = asArray(*match, "candidates")) {
      for (const Json &entry : *candidates) {
        // An entry that is not an object is skipped and the rest keep their order, whereas an
        // object with a wrongly typed field throws and fails the whole scan.
        if (entry.is_object()) line.candidates.append(InvoiceMatchCandidateDto::fromJson(entry));
      }
    }
    // Must follow the reading of "best": a "preselect" of true without a best object gives false.
    line.preselect = scanFlag(*match, "preselect") && line.best.has_value();
    line.margin = scanReal(*match, "margin");
  }
  return line;
}

InvoiceScanDetailDto InvoiceScanDetailDto::fromJson(const Json &object) {
  InvoiceScanDetailDto scan;
  scan.id = wireText(object, "id").value_or(QString());
  // A missing status reads as finished here, so polling stops on it, while the summary falls back
  // to "pending".
  scan.status = wireText(object, "status").value_or(QStringLiteral("extracted"));
  scan.invoiceNo = wireText(object, "invoice_no");
  if (const Json *lines = asArray(object, "lines")) {
    for (const Json &entry : *lines) {
      if (entry.is_object()) scan.lines.append(InvoiceExtractLineDto::fromJson(entry));
    }
  }
  scan.pageNo = wireWholeNumber(object, "page_no");
  scan.pageCount = wireWholeNumber(object, "page_count");
  if (const Json *header = asObject(object, "header")) scan.netPayableMinor = wireWholeNumber(*header, "net_payable_minor");
  scan.partial = scanFlag(object, "partial");
  for (const char *key : {"supplier", "invoice_date", "error_reason", "goods_receipt_id"}) checkScanText(object, key);
  return scan;
}

InvoiceScanSummaryDto InvoiceScanSummaryDto::fromJson(const Json &object) {
  InvoiceScanSummaryDto summary;
  summary.id = wireText(object, "id").value_or(QString());
  summary.status = wireText(object, "status").value_or(QStringLiteral("pending"));
  summary.goodsReceiptId = wireText(object, "goods_receipt_id");
  summary.createdAt = wireWholeNumber(object, "created_at").value_or(0);
  summary.invoiceNo = wireText(object, "invoice_no");
  // A blank number such as "  " becomes none, so callers need to test only for presence; the
  // detail reader keeps such a text as it is.
  if (summary.invoiceNo && summary.invoiceNo->trimmed().isEmpty()) summary.invoiceNo.reset();
  checkScanText(object, "supplier_id");
  checkWireNumber(object, "updated_at");
  return summary;
}

Json InvoiceConfirmLine::toJson() const {
  Json line = Json::object();
  line["product_id"] = utf8FromQString(productId);
  line["batch_no"] = utf8FromQString(batchNo);
  line["expiry_date"] = expiryDate;
  line["qty_received"] = qtyReceived;
  line["unit_cost_minor"] = unitCostMinor;
  if (mrpMinor) line["mrp_minor"] = *mrpMinor;
  if (vatMinor) line["vat_minor"] = *vatMinor;
  if (discountMinor) line["discount_minor"] = *discountMinor;
  return line;
}

Json InvoiceConfirmBody::toJson() const {
  Json body = Json::object();
  body["supplier_id"] = utf8FromQString(supplierId);
  body["branch_id"] = utf8FromQString(branchId);
  // Started as an array so that a body without lines carries [] and not null.
  Json wireLines = Json::array();
  for (const InvoiceConfirmLine &line : lines) wireLines.push_back(line.toJson());
  body["lines"] = std::move(wireLines);
  const bool hasNumber = supplierInvoiceNo && !supplierInvoiceNo->isEmpty();
  if (hasNumber) body["supplier_invoice_no"] = utf8FromQString(*supplierInvoiceNo);
  if (vatMinor && *vatMinor > 0) body["vat_minor"] = *vatMinor;
  if (discountMinor && *discountMinor > 0) body["discount_minor"] = *discountMinor;
  // A number "A-17" with an amount of 5000 writes "supplier_invoice_no", "invoice_no" and
  // "invoice_amount_minor"; with an amount of 0, or none, just the first of these is written.
  if (hasNumber && invoiceAmountMinor && *invoiceAmountMinor > 0) {
    body["invoice_no"] = utf8FromQString(*supplierInvoiceNo);
    body["invoice_amount_minor"] = *invoiceAmountMinor;
  }
  return body;
}

InvoiceConfirmResult InvoiceConfirmResult::fromJson(const Json &object) {
  InvoiceConfirmResult result;
  // A missing id gives an empty text and no error, so a caller that needs the receipt has to test
  // for it.
  result.goodsReceiptId = wireText(object, "goods_receipt_id").value_or(QString());
  checkScanText(object, "grn_no");
  checkScanText(object, "supplier_invoice_id");
  checkWireNumber(object, "line_count");
  checkWireNumber(object, "total_minor");
  return result;
}

}  // namespace tavro
