// The stand-in's purchasing books: the suppliers, their purchase orders, supplier invoices and the payments
// made to them, kept so that each figure follows from the others as on the server. An order line's received
// quantity is what the finalized goods receipts took in against it, and the order's status follows from its
// lines; an invoice's paid amount is its payments' (a reversed payment no longer counts) and its status
// follows; a supplier's balance is its opening balance and invoices, less its payments and the credit notes
// of its returns. The pharmacy's delivery of last week (GRN-000001) lies in its lots on the books, less what
// went back to Square since. The supplier invoices and payments the program queues are booked here.
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>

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

std::optional<ApiStandin::Refusal> ApiStandin::applyPurchasingBooking(const Json &workspace, const std::string &kind, const Json &payload,
                                                                      const QString &slug, Json &answer) {
  using namespace api_standin_purchase_books_detail;
  Json &books = purchasingBooksOf(slug);
  const auto supplierName = [&](const std::string &id) -> Json {
    for (const Json &supplier : books["suppliers"]) {
      if (bookText(supplier, "id") == id) return supplier.value("name", Json(""));
    }
    return Json();
  };
  const std::string supplierId = bookText(payload, "supplier_id");
  if (supplierName(supplierId).is_null()) return Refusal{"supplier_not_found", "No supplier " + supplierId, false, Json()};
  const qint64 amount = bookNumber(payload, "amount_minor");
  if (amount < 1) return Refusal{"validation_error", "The amount must be above zero", false, Json()};
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const std::string id = bookText(answer, "server_id");
  if (kind == "invoice.create") {
    Json invoice = payload;
    invoice["id"] = id;
    invoice["supplier_name"] = supplierName(supplierId);
    invoice["created_at"] = now;
    for (const Json &receipt : goodsReceiptsOf(slug)) {
      if (bookText(receipt, "id") == bookText(payload, "grn_id")) invoice["grn_no"] = receipt.value("grn_no", Json());
    }
    books["invoices"].insert(books["invoices"].begin(), std::move(invoice));
    return std::nullopt;
  }
  // A payment is attested by a manager's own PIN, and pays an invoice of that supplier when it names one.
  bool attested = false;
  for (const Json &user : workspace["users"]) {
    if (bookText(user, "id") != bookText(payload, "manager_user_id") || !user.contains("pin")) continue;
    const std::string expected = QCryptographicHash::hash(QByteArray::fromStdString(bookText(user, "id") + ":" + bookText(user, "pin")),
                                                          QCryptographicHash::Sha256).toHex().toStdString();
    attested = expected == bookText(payload, "manager_pin_hash");
  }
  if (!attested) return Refusal{"manager_pin_invalid", "The manager PIN is not right", false, Json()};
  Json payment = payload;
  payment.erase("manager_pin_hash");
  const std::string invoiceId = bookText(payload, "invoice_id");
  if (!invoiceId.empty()) {
    const Json *invoice = nullptr;
    for (const Json &known : books["invoices"]) {
      if (bookText(known, "id") == invoiceId || bookText(known, "client_temp_id") == invoiceId) invoice = &known;
    }
    if (!invoice || bookText(*invoice, "supplier_id") != supplierId) {
      return Refusal{"invoice_not_found", "The invoice is not one of this supplier's", false, Json()};
    }
    payment["invoice_id"] = (*invoice)["id"];
    payment["invoice_no"] = invoice->value("invoice_no", Json(""));
  }
  char number[24];
  std::snprintf(number, sizeof number, "PAY-%06zu", books["payments"].size() + 1);
  payment["id"] = id;
  payment["payment_no"] = number;
  payment["supplier_name"] = supplierName(supplierId);
  payment["paid_at"] = now;
  payment["created_at"] = now;
  books["payments"].insert(books["payments"].begin(), std::move(payment));
  answer["payment_no"] = number;
  return std::nullopt;
}

}  // namespace tavro::test
