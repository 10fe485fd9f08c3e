// The stand-in's purchasing books: the suppliers, their purchase orders, supplier invoices and the payments
// made to them, kept so that each figure follows from the others as on the server. An order line's received
// quantity is what the finalized goods receipts took in against it, and the order's status follows from its
// lines; an invoice's paid amount is its payments' (a reversed payment no longer counts) and its status
// follows; a supplier's balance is its opening balance and invoices, less its payments and the credit notes
// of its returns. The pharmacy's delivery of last week (GRN-000001) lies in its lots on the books, less what
// went back to Square since. The orders, suppliers, invoices and payments the program queues are booked here,
// and refused where the server refuses them: an order step from a status it does not leave, an approval by
// its own maker or without an approver's PIN, a payment above what is left on its invoice.
#include "tests/support/api_standin/api_standin.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace tavro::test {

namespace api_standin_purchase_books_detail {

using Json = ApiStandin::Json;

std::string bookText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 bookNumber(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

Json pharmacySupplierRows() {
  return Json::array(
      {Json{{"id", "sup_square"}, {"name", "Square Pharmaceuticals Ltd."}, {"contact_name", "Rafiqul Islam"},
            {"phone", "01711000001"}, {"email", "orders@square.test"}, {"status", "active"},
            {"opening_balance_minor", 0}, {"payment_terms_days", 30}},
       Json{{"id", "sup_beximco"}, {"name", "Beximco Pharma Distribution"}, {"contact_name", "Nasrin Akter"},
            {"phone", "01811000002"}, {"email", "depot@beximco.test"}, {"status", "active"},
            {"opening_balance_minor", 450000}, {"payment_terms_days", 15}},
       Json{{"id", "sup_incepta"}, {"name", "Incepta Depot Dhanmondi"}, {"contact_name", "Kamal Hossain"},
            {"phone", "01911000003"}, {"status", "active"}, {"opening_balance_minor", 0}, {"payment_terms_days", 7}}});
}

Json orderLine(const char *id, const char *product, const char *name, qint64 ordered, qint64 cost) {
  return Json{{"id", id}, {"product_id", product}, {"product_name", name}, {"qty_ordered", ordered}, {"unit_cost_minor", cost},
              {"line_total_minor", ordered * cost}};
}

// The pharmacy's orders, newest first: a draft that needs approval, one awaiting approval (submitted by a
// pharmacist), one rejected, one sent to Beximco whose delivery is still a draft receipt, and last week's
// order from Square that GRN-000001 received whole.
Json pharmacyOrderRows(qint64 now) {
  Json fifth{{"id", "po_000005"}, {"po_no", "PO-000005"}, {"supplier_id", "sup_incepta"}, {"supplier_name", "Incepta Depot Dhanmondi"},
             {"branch_id", "brn_dhanmondi"}, {"status", "draft"}, {"approval_required", true}, {"subtotal_minor", 540000},
             {"vat_minor", 93960}, {"total_minor", 633960}, {"expected_date", now + 4 * 86400}, {"created_at", now - 3600}};
  Json line5 = orderLine("pol_5_1", "prd_000003", "Monas 10 mg", 300, 1800);
  line5["product_sku"] = "MON-10";
  line5["vat_rate_bps"] = 1740;
  fifth["lines"] = Json::array({line5});
  Json fourth{{"id", "po_000004"}, {"po_no", "PO-000004"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
              {"branch_id", "brn_dhanmondi"}, {"status", "pending_approval"}, {"approval_required", true}, {"subtotal_minor", 1800000},
              {"vat_minor", 313200}, {"total_minor", 2113200}, {"created_by_user_id", "usr_pharm_farzana"},
              {"submitted_by_user_id", "usr_pharm_farzana"}, {"submitted_at", now - 5400}, {"created_at", now - 86400}};
  Json line4 = orderLine("pol_4_1", "prd_000001", "Napa 500 mg #1", 1000, 1800);
  line4["variant_label"] = "Strip of 10";
  line4["vat_rate_bps"] = 1740;
  fourth["lines"] = Json::array({line4});
  Json third{{"id", "po_000003"}, {"po_no", "PO-000003"}, {"supplier_id", "sup_beximco"}, {"supplier_name", "Beximco Pharma Distribution"},
             {"branch_id", "brn_dhanmondi"}, {"status", "rejected"}, {"approval_required", true}, {"subtotal_minor", 96000},
             {"vat_minor", 0}, {"total_minor", 96000}, {"submitted_by_user_id", "usr_pharm_farzana"}, {"submitted_at", now - 2 * 86400},
             {"rejected_by_user_id", "usr_demo-pharmacy_1"}, {"rejected_at", now - 86400},
             {"rejection_reason", "Beximco's price went up — ask for the old rate first"}, {"created_at", now - 3 * 86400}};
  third["lines"] = Json::array({orderLine("pol_3_1", "prd_000002", "Seclo 500 mg #2", 120, 800)});
  Json second{{"id", "po_000002"}, {"po_no", "PO-000002"}, {"supplier_id", "sup_beximco"}, {"supplier_name", "Beximco Pharma Distribution"},
              {"branch_id", "brn_dhanmondi"}, {"status", "sent"}, {"subtotal_minor", 101000}, {"vat_minor", 17574},
              {"total_minor", 118574}, {"created_at", now - 2 * 86400}};
  Json napa = orderLine("pol_000002_1", "prd_000001", "Napa 500 mg #1", 200, 180);
  napa["vat_minor"] = 6264;
  Json seclo = orderLine("pol_000002_2", "prd_000002", "Seclo 500 mg #2", 100, 650);
  seclo["vat_minor"] = 11310;
  second["lines"] = Json::array({napa, seclo});
  Json first{{"id", "po_000001"}, {"po_no", "PO-000001"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
             {"branch_id", "brn_dhanmondi"}, {"status", "sent"}, {"subtotal_minor", 385000}, {"vat_minor", 0},
             {"total_minor", 385000}, {"created_at", now - 9 * 86400}};
  first["lines"] = Json::array({orderLine("pol_000001_1", "prd_000001", "Napa 500 mg #1", 5000, 70),
                                orderLine("pol_000001_2", "prd_000002", "Seclo 500 mg #2", 500, 70)});
  return Json::array({fifth, fourth, third, second, first});
}

// Square's invoice for GRN-000001 (its goods, shipping less the discount) and the payments made: Beximco's
// on its opening balance, and part of Square's invoice by bKash.
Json pharmacyInvoiceRows(qint64 now) {
  return Json::array({Json{{"id", "sinv_000001"}, {"invoice_no", "SQ-2291"}, {"supplier_id", "sup_square"},
                           {"supplier_name", "Square Pharmaceuticals Ltd."}, {"grn_id", "grn_000001"}, {"grn_no", "GRN-000001"},
                           {"amount_minor", 372500}, {"invoice_date", now - 8 * 86400}, {"due_date", now + 22 * 86400},
                           {"notes", "Challan SQ-2291 came with the first van"}, {"created_at", now - 8 * 86400}}});
}

Json pharmacyPaymentRows(qint64 now) {
  return Json::array({Json{{"id", "spay_000001"}, {"payment_no", "PAY-000001"}, {"supplier_id", "sup_beximco"},
                           {"supplier_name", "Beximco Pharma Distribution"}, {"method", "bank_transfer"},
                           {"amount_minor", 300000}, {"paid_at", now - 5 * 86400}, {"created_at", now - 5 * 86400}},
                      Json{{"id", "spay_000002"}, {"payment_no", "PAY-000002"}, {"supplier_id", "sup_square"},
                           {"supplier_name", "Square Pharmaceuticals Ltd."}, {"invoice_id", "sinv_000001"}, {"invoice_no", "SQ-2291"},
                           {"method", "bkash"}, {"amount_minor", 200000}, {"paid_at", now - 3 * 86400}, {"created_at", now - 3 * 86400}}});
}

// The day of a receipt line's expiry (epoch seconds or a text), as a batch keeps it.
std::string expiryDay(const Json &line) {
  const auto found = line.find("expiry_date");
  if (found == line.end()) return {};
  if (found->is_number()) {
    return QDateTime::fromSecsSinceEpoch(found->get<qint64>(), Qt::UTC).addSecs(6 * 3600).date().toString(Qt::ISODate).toStdString();
  }
  return found->is_string() ? found->get<std::string>().substr(0, 10) : std::string();
}

using Refusal = ApiStandin::Refusal;

Refusal bookRefusal(const char *reason, const std::string &message) { return Refusal{reason, message, false, Json()}; }

// A supplier, order or invoice by its id or the temporary id the device made it under.
Json *bookRecord(Json &list, const std::string &id) {
  if (id.empty() || !list.is_array()) return nullptr;
  for (Json &entry : list) {
    if (bookText(entry, "id") == id || bookText(entry, "client_temp_id") == id) return &entry;
  }
  return nullptr;
}

bool roleHolds(const std::string &role, const char *permission) {
  for (const Json &key : ApiStandin::rolePermissions(role)) {
    if (key == permission) return true;
  }
  return false;
}

// A supplier's fields as a create or an update sends them; who and when are the server's own.
Json supplierFields(const Json &fields) {
  Json kept = Json::object();
  for (const char *key : {"name", "contact_name", "phone", "email", "address", "payment_terms_days", "credit_limit_minor",
                          "opening_balance_minor", "notes"}) {
    if (fields.contains(key)) kept[key] = fields.value(key, Json());
  }
  return kept;
}

}  // namespace api_standin_purchase_books_detail

// The manager's attestation and the attester's right, as the stock books check them.
namespace api_standin_books_detail {
bool pinAttested(const ApiStandin::Json &workspace, const ApiStandin::Json &payload);
std::optional<ApiStandin::Refusal> attesterLacks(const ApiStandin::Json &workspace, const ApiStandin::Json &payload, const char *permission);
}  // namespace api_standin_books_detail

namespace api_standin_purchase_books_detail {

// A supplier's step: made, its fields changed (its opening balance only under a manager's PIN), archived
// under the PIN of the one who archives it.
std::optional<Refusal> bookSupplierStep(Json &books, const Json &workspace, const Json &user, const std::string &kind,
                                        const Json &payload, const std::string &serverId, qint64 now) {
  using api_standin_books_detail::pinAttested;
  if (kind == "supplier.create") {
    if (QString::fromStdString(bookText(payload, "name")).trimmed().isEmpty()) return bookRefusal("validation_error", "A supplier needs a name");
    Json supplier = supplierFields(payload);
    supplier["id"] = serverId;
    supplier["client_temp_id"] = payload.value("client_temp_id", Json());
    supplier["status"] = "active";
    supplier["created_at"] = now;
    books["suppliers"].push_back(std::move(supplier));
    return std::nullopt;
  }
  Json *supplier = bookRecord(books["suppliers"], bookText(payload, "supplier_id"));
  if (!supplier) return bookRefusal("supplier_not_found", "No supplier " + bookText(payload, "supplier_id"));
  if (kind == "supplier.archive") {
    // The archive's hash is of the one who archives it.
    Json attestation = payload;
    if (bookText(attestation, "manager_user_id").empty()) {
      attestation["manager_user_id"] = bookText(payload, "archived_by").empty() ? user.value("id", Json("")) : payload.value("archived_by", Json(""));
    }
    if (!pinAttested(workspace, attestation)) return bookRefusal("manager_pin_invalid", "The manager PIN is not right");
    (*supplier)["status"] = "archived";
    (*supplier)["archived_at"] = now;
    return std::nullopt;
  }
  const Json fields = supplierFields(payload.value("fields", Json::object()));
  if (fields.contains("name") && QString::fromStdString(bookText(fields, "name")).trimmed().isEmpty()) {
    return bookRefusal("validation_error", "A supplier needs a name");
  }
  if (fields.contains("opening_balance_minor") && fields["opening_balance_minor"] != supplier->value("opening_balance_minor", Json(0)) &&
      !pinAttested(workspace, payload)) {
    return bookRefusal("manager_pin_invalid", "The manager PIN is not right");
  }
  // A field cleared on the form is kept as null: the supplier's page shows it empty.
  for (auto it = fields.begin(); it != fields.end(); ++it) (*supplier)[it.key()] = it.value();
  (*supplier)["updated_at"] = now;
  return std::nullopt;
}

// A purchase order made from the device: its lines priced and named as the books know them. An order made by
// someone who may not approve orders waits for another person's approval before it goes to the supplier.
std::optional<Refusal> bookOrderCreate(Json &books, const std::vector<Json> &products, const Json &user, const Json &payload,
                                       const std::string &serverId, qint64 now) {
  const Json *supplier = bookRecord(books["suppliers"], bookText(payload, "supplier_id"));
  if (!supplier) return bookRefusal("supplier_not_found", "No supplier " + bookText(payload, "supplier_id"));
  const Json lines = payload.value("lines", Json::array());
  if (!lines.is_array() || lines.empty()) return bookRefusal("validation_error", "A purchase order needs at least one line");
  const std::string id = bookText(payload, "id").empty() ? serverId : bookText(payload, "id");
  Json booked = Json::array();
  qint64 subtotal = 0, vat = 0;
  for (const Json &line : lines) {
    const qint64 qty = bookNumber(line, "qty_ordered"), cost = bookNumber(line, "unit_cost_minor"), bps = bookNumber(line, "vat_rate_bps");
    if (qty < 1 || cost < 0 || bps < 0) return bookRefusal("validation_error", "Each line needs a quantity above zero and a cost");
    const std::string productId = bookText(line, "product_id");
    const auto product = std::find_if(products.begin(), products.end(), [&](const Json &p) { return bookText(p, "id") == productId; });
    if (product == products.end()) return bookRefusal("product_not_found", "No product " + productId);
    // VAT of the line in whole paisa, half away from zero.
    const qint64 goods = qty * cost;
    const qint64 lineVat = qint64((__int128(goods) * bps + 5000) / 10000);
    Json row{{"id", "pol_" + id + "_" + std::to_string(booked.size() + 1)}, {"product_id", productId},
             {"product_name", product->value("name", Json(""))}, {"qty_ordered", qty}, {"unit_cost_minor", cost},
             {"vat_rate_bps", bps}, {"vat_minor", lineVat}, {"line_total_minor", goods + lineVat}};
    if (!bookText(*product, "sku").empty()) row["product_sku"] = product->value("sku", Json(""));
    if (line.contains("variant_breakdown")) row["variant_breakdown"] = line.value("variant_breakdown", Json());
    // The piece the quantity counts, as the order named it.
    if (!bookText(line, "uom").empty()) row["uom"] = line.value("uom", Json(""));
    booked.push_back(std::move(row));
    subtotal += goods;
    vat += lineVat;
  }
  char number[24];
  std::snprintf(number, sizeof number, "PO-%06zu", books["orders"].size() + 1);
  Json order{{"id", id}, {"po_no", number}, {"client_temp_id", payload.value("client_temp_id", Json())},
             {"supplier_id", supplier->value("id", Json(""))}, {"supplier_name", supplier->value("name", Json(""))},
             {"branch_id", payload.value("branch_id", Json(""))}, {"status", "draft"},
             // Maker and checker: an order made below the owner and the admins waits for a second person's
             // approval, even when its maker may approve the orders of others.
             {"approval_required", bookText(user, "role") != "owner" && bookText(user, "role") != "admin"},
             {"subtotal_minor", subtotal}, {"vat_minor", vat}, {"total_minor", subtotal + vat + bookNumber(payload, "shipping_cost_minor")},
             {"created_by_user_id", user.value("id", Json(""))}, {"created_at", now}, {"updated_at", now}, {"lines", booked}};
  for (const char *key : {"expected_date", "notes", "shipping_cost_minor"}) {
    if (payload.contains(key)) order[key] = payload.value(key, Json());
  }
  books["orders"].insert(books["orders"].begin(), std::move(order));
  return std::nullopt;
}

// A later step of an order, from the statuses it may be taken in: submitted for approval, approved (by
// another person than its maker, under the approver's PIN, which sends it), rejected with a reason, reopened
// after a rejection, sent, or cancelled before anything was received.
std::optional<Refusal> bookOrderStep(Json &books, const Json &workspace, const Json &user, const std::string &kind,
                                     const Json &payload, bool received, qint64 now) {
  using api_standin_books_detail::attesterLacks;
  using api_standin_books_detail::pinAttested;
  Json *order = bookRecord(books["orders"], bookText(payload, "po_id"));
  if (!order) return bookRefusal("po_not_found", "The purchase order has not reached the server");
  const std::string status = bookText(*order, "status");
  const bool needsApproval = order->value("approval_required", false) == true;
  const Json userId = user.value("id", Json(""));
  const auto wrongStatus = [&] { return bookRefusal("invalid_status", "A purchase order that is " + status + " cannot take the step " + kind); };
  (*order)["updated_at"] = now;
  if (kind == "po.submit") {
    if (status != "draft" || !needsApproval) return wrongStatus();
    (*order)["status"] = "pending_approval";
    (*order)["submitted_by_user_id"] = userId;
    (*order)["submitted_at"] = now;
    return std::nullopt;
  }
  if (kind == "po.send") {
    if (status == "draft" && needsApproval) return bookRefusal("approval_required", "This purchase order must be approved before it is sent");
    if (status != "draft") return wrongStatus();
    (*order)["status"] = "sent";
    (*order)["sent_at"] = now;
    return std::nullopt;
  }
  if (kind == "po.approve" || kind == "po.reject") {
    if (status != "pending_approval") return wrongStatus();
    if (!pinAttested(workspace, payload)) return bookRefusal("manager_pin_invalid", "The manager PIN is not right");
    if (auto lacks = attesterLacks(workspace, payload, "purchasing.approve")) return lacks;
    const std::string maker = bookText(*order, "submitted_by_user_id").empty() ? bookText(*order, "created_by_user_id")
                                                                                 : bookText(*order, "submitted_by_user_id");
    const std::string approver = bookText(payload, "manager_user_id");
    if (kind == "po.approve") {
      if (approver == maker) return bookRefusal("self_approval", "The one who submitted the order cannot approve it: another manager must");
      (*order)["status"] = "sent";
      (*order)["approved_by_user_id"] = approver;
      (*order)["approved_at"] = now;
      (*order)["sent_at"] = now;
      return std::nullopt;
    }
    if (QString::fromStdString(bookText(payload, "reason")).trimmed().isEmpty()) return bookRefusal("validation_error", "A rejection needs a reason");
    (*order)["status"] = "rejected";
    (*order)["rejected_by_user_id"] = approver;
    (*order)["rejected_at"] = now;
    (*order)["rejection_reason"] = payload.value("reason", Json(""));
    return std::nullopt;
  }
  if (kind == "po.reopen") {
    if (status != "rejected") return wrongStatus();
    (*order)["status"] = "draft";
    for (const char *key : {"submitted_by_user_id", "submitted_at", "rejected_by_user_id", "rejected_at", "rejection_reason"}) order->erase(key);
    return std::nullopt;
  }
  // po.cancel
  if (received || (status != "draft" && status != "pending_approval" && status != "rejected" && status != "sent")) return wrongStatus();
  (*order)["status"] = "cancelled";
  (*order)["cancelled_at"] = now;
  return std::nullopt;
}

}  // namespace api_standin_purchase_books_detail

ApiStandin::Json &ApiStandin::purchasingBooksOf(const QString &slug) {
  using namespace api_standin_purchase_books_detail;
  // The receipts and returns the books read are made first: a list added to the workspace later would move
  // the books while a caller holds them.
  goodsReceiptsOf(slug);
  supplierReturnsOf(slug);
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("purchasing")) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const bool pharmacy = slug == QLatin1String(kPharmacy);
    workspace["purchasing"] = Json{{"suppliers", pharmacy ? pharmacySupplierRows() : Json::array()},
                                   {"orders", pharmacy ? pharmacyOrderRows(now) : Json::array()},
                                   {"invoices", pharmacy ? pharmacyInvoiceRows(now) : Json::array()},
                                   {"payments", pharmacy ? pharmacyPaymentRows(now) : Json::array()}};
  }
  return workspace["purchasing"];
}

std::unordered_map<std::string, qint64> ApiStandin::receivedAgainstOrders(const QString &slug) {
  using namespace api_standin_purchase_books_detail;
  std::unordered_map<std::string, qint64> received;
  for (const Json &receipt : goodsReceiptsOf(slug)) {
    if (bookText(receipt, "status") != "finalized") continue;
    for (const Json &line : receipt.value("lines", Json::array())) {
      const std::string orderLine = bookText(line, "po_line_id");
      if (!orderLine.empty()) received[orderLine] += line.contains("qty_received") ? bookNumber(line, "qty_received") : bookNumber(line, "qty");
    }
  }
  return received;
}

ApiStandin::Json ApiStandin::purchaseOrders(const QString &slug) {
  using namespace api_standin_purchase_books_detail;
  const std::unordered_map<std::string, qint64> received = receivedAgainstOrders(slug);
  Json orders = Json::array();
  for (Json order : purchasingBooksOf(slug)["orders"]) {
    bool whole = true, some = false;
    for (Json &line : order["lines"]) {
      const auto found = received.find(bookText(line, "id"));
      const qint64 in = found == received.end() ? 0 : found->second;
      line["qty_received"] = in;
      whole = whole && in >= bookNumber(line, "qty_ordered");
      some = some || in > 0;
    }
    // Only an order on its way is received by its receipts; a draft, a rejected or a cancelled one stays so.
    const std::string status = bookText(order, "status");
    if (status == "sent" || status == "partially_received" || status == "received") {
      order["status"] = whole && some ? "received" : some ? "partially_received" : "sent";
    }
    orders.push_back(std::move(order));
  }
  return orders;
}

ApiStandin::Json ApiStandin::supplierInvoices(const QString &slug) {
  using namespace api_standin_purchase_books_detail;
  Json &books = purchasingBooksOf(slug);
  const Json &reversals = state_["workspaces"][slug.toStdString()].value("supplier_payment_reversals", Json::object());
  const Json &disputed = state_["workspaces"][slug.toStdString()].value("disputed_invoices", Json::object());
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Json invoices = Json::array();
  for (Json invoice : books["invoices"]) {
    const std::string id = bookText(invoice, "id");
    qint64 paid = 0;
    for (const Json &payment : books["payments"]) {
      if (bookText(payment, "invoice_id") != id || reversals.contains(bookText(payment, "id"))) continue;
      paid += bookNumber(payment, "amount_minor");
    }
    const qint64 amount = bookNumber(invoice, "amount_minor");
    invoice["paid_minor"] = paid;
    invoice["status"] = disputed.value(id, false) ? "disputed" : paid >= amount ? "paid" : paid > 0 ? "partial" : "unpaid";
    invoice["is_overdue"] = paid < amount && bookNumber(invoice, "due_date") > 0 && bookNumber(invoice, "due_date") < now;
    invoices.push_back(std::move(invoice));
  }
  return invoices;
}

ApiStandin::Json ApiStandin::supplierPayments(const QString &slug) { return purchasingBooksOf(slug)["payments"]; }

qint64 ApiStandin::supplierBalance(const QString &slug, const std::string &supplierId) {
  using namespace api_standin_purchase_books_detail;
  Json &books = purchasingBooksOf(slug);
  qint64 balance = 0;
  for (const Json &supplier : books["suppliers"]) {
    if (bookText(supplier, "id") == supplierId) balance += bookNumber(supplier, "opening_balance_minor");
  }
  for (const Json &invoice : books["invoices"]) {
    if (bookText(invoice, "supplier_id") == supplierId) balance += bookNumber(invoice, "amount_minor");
  }
  const Json &reversals = state_["workspaces"][slug.toStdString()].value("supplier_payment_reversals", Json::object());
  for (const Json &payment : books["payments"]) {
    if (bookText(payment, "supplier_id") != supplierId || reversals.contains(bookText(payment, "id"))) continue;
    balance -= bookNumber(payment, "amount_minor");
  }
  for (const Json &row : supplierReturnsOf(slug)) {
    if (bookText(row, "supplier_id") == supplierId && bookText(row, "status") == "credited") balance -= bookNumber(row, "credit_minor");
  }
  return balance;
}

ApiStandin::Json ApiStandin::suppliers(const QString &slug) {
  using namespace api_standin_purchase_books_detail;
  Json suppliers = Json::array();
  const Json rows = purchasingBooksOf(slug)["suppliers"];
  for (Json supplier : rows) {
    supplier["balance_minor"] = supplierBalance(slug, bookText(supplier, "id"));
    suppliers.push_back(std::move(supplier));
  }
  return suppliers;
}

void ApiStandin::seedPurchasedLots() {
  using namespace api_standin_purchase_books_detail;
  const QString slug = QString::fromLatin1(kPharmacy);
  std::vector<Json> &batches = batchesOf(slug);
  for (const Json &receipt : goodsReceiptsOf(slug)) {
    if (bookText(receipt, "status") != "finalized") continue;
    for (const Json &line : receipt.value("lines", Json::array())) {
      if (bookText(line, "batch_id").empty()) continue;
      batches.push_back(Json{{"id", line["batch_id"]}, {"product_id", line.value("product_id", Json(""))},
                             {"batch_no", line.value("batch_no", Json(""))}, {"expiry_date", expiryDay(line)},
                             {"stock_qty", bookNumber(line, "qty_received")}, {"branch_id", receipt.value("branch_id", Json(""))},
                             {"cost_minor", bookNumber(line, "unit_cost_minor")}});
    }
  }
  // What went back to the supplier since left the lots.
  for (const Json &row : supplierReturnsOf(slug)) {
    const std::string status = bookText(row, "status");
    if (status != "finalized" && status != "credited") continue;
    for (const Json &line : row.value("lines", Json::array())) {
      if (Json *batch = batchOf(slug, bookText(line, "batch_id"))) (*batch)["stock_qty"] = bookNumber(*batch, "stock_qty") - bookNumber(line, "qty");
    }
  }
}

ApiStandin::Json ApiStandin::poReceiptVariance(const QString &slug, const Json &receipt) {
  using namespace api_standin_purchase_books_detail;
  Json variance = Json::array();
  const std::string orderId = bookText(receipt, "po_id").empty() ? bookText(receipt, "purchase_order_id") : bookText(receipt, "po_id");
  const Json *order = bookRecord(purchasingBooksOf(slug)["orders"], orderId);
  if (!order) return variance;
  const std::unordered_map<std::string, qint64> before = receivedAgainstOrders(slug);
  std::unordered_map<std::string, qint64> now;
  std::unordered_map<std::string, Json> first;  // the first receipt line on each order line
  for (const Json &line : receipt.value("lines", Json::array())) {
    const std::string orderLine = bookText(line, "po_line_id");
    const qint64 qty = line.contains("qty_received") ? bookNumber(line, "qty_received") : bookNumber(line, "qty");
    if (orderLine.empty()) {
      variance.push_back(Json{{"kind", "off_po"}, {"grn_line_id", line.value("id", Json(""))}, {"product_id", line.value("product_id", Json(""))},
                              {"product_name", line.value("product_name", Json(""))}, {"qty_received", qty}});
      continue;
    }
    now[orderLine] += qty;
    if (!first.count(orderLine)) first[orderLine] = line.value("id", Json(""));
  }
  for (const Json &line : order->value("lines", Json::array())) {
    const std::string id = bookText(line, "id");
    const auto taken = now.find(id);
    if (taken == now.end() || taken->second <= 0) continue;
    const auto earlier = before.find(id);
    const qint64 previously = earlier == before.end() ? 0 : earlier->second;
    const qint64 over = taken->second + previously - bookNumber(line, "qty_ordered");
    if (over <= 0) continue;
    variance.push_back(Json{{"kind", "over_receipt"}, {"grn_line_id", first[id]},
                            {"product_id", line.value("product_id", Json(""))}, {"product_name", line.value("product_name", Json(""))},
                            {"qty_received", taken->second},
                            {"qty_ordered", bookNumber(line, "qty_ordered")}, {"qty_previously_received", previously}, {"over_by", over}});
  }
  return variance;
}

std::optional<ApiStandin::Refusal> ApiStandin::applyPurchasingBooking(const Caller &caller, const Json &workspace, const std::string &kind,
                                                                      const Json &payload, Json &answer) {
  using namespace api_standin_purchase_books_detail;
  const QString &slug = caller.slug;
  Json &books = purchasingBooksOf(slug);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const std::string id = bookText(answer, "server_id");
  // Orders and suppliers are kept by those who may manage purchasing; an approval or a rejection is the
  // approver's, whose right is checked with their PIN.
  const bool step = kind.rfind("po.", 0) == 0 || kind.rfind("supplier.", 0) == 0;
  if (step && kind != "po.approve" && kind != "po.reject" && !ApiStandin::holds(caller.user, "purchasing.manage")) {
    Refusal refused = bookRefusal("forbidden", "Missing permission 'purchasing.manage'");
    refused.details = Json{{"reason", "missing_permission"}, {"required_permission", "purchasing.manage"}, {"actor_role", bookText(caller.user, "role")}};
    return refused;
  }
  if (kind.rfind("supplier.", 0) == 0) return bookSupplierStep(books, workspace, caller.user, kind, payload, id, now);
  if (kind == "po.create") return bookOrderCreate(books, productsOf(slug), caller.user, payload, id, now);
  if (kind.rfind("po.", 0) == 0) {
    bool received = false;
    if (const Json *order = bookRecord(books["orders"], bookText(payload, "po_id"))) {
      const std::unordered_map<std::string, qint64> in = receivedAgainstOrders(slug);
      for (const Json &line : order->value("lines", Json::array())) received = received || in.count(bookText(line, "id")) > 0;
    }
    return bookOrderStep(books, workspace, caller.user, kind, payload, received, now);
  }
  const Json *supplier = bookRecord(books["suppliers"], bookText(payload, "supplier_id"));
  if (!supplier) return bookRefusal("supplier_not_found", "No supplier " + bookText(payload, "supplier_id"));
  const Json supplierId = supplier->value("id", Json(""));
  const Json supplierName = supplier->value("name", Json(""));
  const qint64 amount = bookNumber(payload, "amount_minor");
  if (amount < 1) return bookRefusal("validation_error", "The amount must be above zero");
  if (kind == "invoice.create") {
    Json invoice = payload;
    invoice["id"] = id;
    invoice["supplier_id"] = supplierId;
    invoice["supplier_name"] = supplierName;
    invoice["created_at"] = now;
    // The receipt it is for, by its id or the temporary id it was made under: the invoice names it by its number.
    const std::string grnId = bookText(payload, "grn_id");
    for (const Json &receipt : goodsReceiptsOf(slug)) {
      if (grnId.empty() || (bookText(receipt, "id") != grnId && bookText(receipt, "client_temp_id") != grnId)) continue;
      invoice["grn_id"] = receipt.value("id", Json(""));
      invoice["grn_no"] = receipt.value("grn_no", Json());
    }
    books["invoices"].insert(books["invoices"].begin(), std::move(invoice));
    return std::nullopt;
  }
  // A payment is attested by a manager's own PIN, and pays an invoice of that supplier when it names one, no
  // more than is left on it.
  if (!api_standin_books_detail::pinAttested(workspace, payload)) return bookRefusal("manager_pin_invalid", "The manager PIN is not right");
  Json payment = payload;
  payment.erase("manager_pin_hash");
  payment["supplier_id"] = supplierId;
  const std::string invoiceId = bookText(payload, "invoice_id");
  if (!invoiceId.empty()) {
    const Json *invoice = bookRecord(books["invoices"], invoiceId);
    if (!invoice || invoice->value("supplier_id", Json("")) != supplierId) {
      return bookRefusal("invoice_not_found", "The invoice is not one of this supplier's");
    }
    const std::string bookedId = bookText(*invoice, "id");
    for (const Json &figured : supplierInvoices(slug)) {
      if (bookText(figured, "id") != bookedId) continue;
      const qint64 left = bookNumber(figured, "amount_minor") - bookNumber(figured, "paid_minor");
      if (amount > left) {
        Refusal refused = bookRefusal("overpayment", "The payment is more than is left on the invoice");
        refused.details = Json{{"remaining_minor", std::max<qint64>(0, left)}};
        return refused;
      }
    }
    payment["invoice_id"] = bookedId;
    payment["invoice_no"] = invoice->value("invoice_no", Json(""));
  }
  char number[24];
  std::snprintf(number, sizeof number, "PAY-%06zu", books["payments"].size() + 1);
  payment["id"] = id;
  payment["payment_no"] = number;
  payment["supplier_name"] = supplierName;
  payment["paid_at"] = now;
  payment["created_at"] = now;
  books["payments"].insert(books["payments"].begin(), std::move(payment));
  answer["payment_no"] = number;
  return std::nullopt;
}

}  // namespace tavro::test
