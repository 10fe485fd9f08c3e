// The stand-in's supplier account paths: one supplier with its ledger ("/api/suppliers/<id>"), its account
// statement, link and send, and one supplier payment's voucher, link, send and reversal. The figures are
// worked out from the invoices, payments and returns of the purchasing books, so the page, its lists and its
// statement agree; a reversal, under a manager's PIN, is kept in the workspace's state and answered once per
// idempotency key.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>

namespace tavro::test {

namespace api_standin_supplier_account_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse accountOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// A refusal carries ok false and an error object with a code and a message. Clients branch on the
// code, as the test for already_reversed does, so the codes are part of the contract.
LoopbackHttpResponse accountRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A key that is missing, null or of another type reads as empty text, and so does an object that
// is not an object at all, such as a request without a JSON body. The library's own value() would
// throw on a null here.
std::string accountText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing, null, textual or fractional value reads as 0, so a sum over mixed rows never throws.
// Amounts therefore have to be stored as whole minor units to be counted.
qint64 accountNumber(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// The demo supplier's own details beyond the list's: an address, a credit limit, notes and a start date.
Json supplierRecord(const Json &listed, qint64 now) {
  Json supplier = listed;
  const std::string id = accountText(listed, "id");
  // The list's balance is dropped because the supplier's page carries its balance in the ledger,
  // worked out from the entries; two balances in one answer could disagree.
  supplier.erase("balance_minor");
  // What a supplier's own record holds (one made or edited from the device) stands.
  if (!supplier.contains("address")) supplier["address"] = id == "sup_square" ? "Square Centre, 48 Mohakhali C/A, Dhaka 1212" : "Tejgaon I/A, Dhaka 1208";
  if (!supplier.contains("credit_limit_minor")) supplier["credit_limit_minor"] = id == "sup_square" ? 5'000'000 : 2'000'000;
  // The start date is worked out from the clock at each read and is not written back, so it stays
  // 400 days behind today for a supplier without its own.
  if (!supplier.contains("created_at")) supplier["created_at"] = now - 400 * 86400;
  if (id == "sup_square" && !supplier.contains("notes")) supplier["notes"] = "Orders before 11 am arrive the next day. Ask for Rafiqul for credit notes.";
  return supplier;
}

// Everything that moves the supplier's balance, oldest first: invoices up, payments down, credited returns
// down; a reversed payment's reversal goes back up.
Json statementEntries(const std::string &supplierId, const Json &invoices, const Json &payments, const Json &returns, const Json &reversals) {
  // A positive delta means the shop owes more and a negative one means it owes less. Both the
  // statement and the ledger add up these deltas, so a new kind of entry added here also needs its
  // place in the ledger's totals.
  Json entries = Json::array();
  for (const Json &invoice : invoices) {
    if (accountText(invoice, "supplier_id") != supplierId) continue;
    entries.push_back(Json{{"type", "invoice"}, {"id", invoice["id"]}, {"ref", invoice.value("invoice_no", Json(""))},
                           {"delta_minor", accountNumber(invoice, "amount_minor")}, {"created_at", accountNumber(invoice, "created_at")}});
  }
  for (const Json &payment : payments) {
    if (accountText(payment, "supplier_id") != supplierId) continue;
    entries.push_back(Json{{"type", "payment"}, {"id", payment["id"]}, {"ref", payment.value("payment_no", Json(""))},
                           {"delta_minor", -accountNumber(payment, "amount_minor")}, {"created_at", accountNumber(payment, "paid_at")}});
    // Reversals are keyed by the id of the payment they undo, so one lookup finds the reversal.
    // The payment's own entry stays: a payment of 300 gives -300 and its reversal +300, which
    // leaves the balance unchanged while both remain visible.
    const auto reversal = reversals.find(accountText(payment, "id"));
    if (reversal != reversals.end()) {
      entries.push_back(Json{{"type", "payment_reversal"}, {"id", (*reversal)["id"]}, {"ref", (*reversal)["payment_no"]},
                             {"delta_minor", accountNumber(payment, "amount_minor")}, {"created_at", accountNumber(*reversal, "created_at")}});
    }
  }
  for (const Json &row : returns) {
    // A draft or finalized return does not move the balance yet. Once credited it lowers it by the
    // credit given, not by the cost of the goods: a return of 3500 credited with 3000 enters as
    // -3000.
    if (accountText(row, "supplier_id") != supplierId || accountText(row, "status") != "credited") continue;
    entries.push_back(Json{{"type", "credit_note"}, {"id", "cn_" + accountText(row, "id")}, {"ref", row.value("return_no", Json(""))},
                           {"delta_minor", -accountNumber(row, "credit_minor")}, {"created_at", accountNumber(row, "created_at")}});
  }
  // The sort is stable so that entries of the same second keep the order they were added in:
  // invoices, then payments with their reversals, then credits. The running balance is then the
  // same at every read.
  std::stable_sort(entries.begin(), entries.end(), [](const Json &a, const Json &b) { return accountNumber(a, "created_at") < accountNumber(b, "created_at"); });
  return entries;
}

}  // namespace api_standin_supplier_account_detail

// The manager's attestation, as the stock books check it.
namespace api_standin_books_detail {
// Declared by hand with no shared header, so the signature must match the definition exactly or
// the program does not link.
bool pinAttested(const ApiStandin::Json &workspace, const ApiStandin::Json &payload);
}  // namespace api_standin_books_detail

// Returns nothing for a path, method or action it does not own, which leaves the request to
// others, and a full answer, refusals included, for the rest. The path is judged first, then the
// caller, then the books are read, and the supplier or the payment branch answers from them.
std::optional<LoopbackHttpResponse> ApiStandin::answerSupplierAccountPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_supplier_account_detail;
  // "", "api", "suppliers" or "supplier-payments", id[, action]
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  // The leading slash yields an empty first segment, so "/api/suppliers/sup_square" splits into
  // four parts and "/api/suppliers/sup_square/statement" into five. The bare list path has three
  // and is left alone.
  if (segments.size() < 4 || segments.size() > 5) return std::nullopt;
  const bool supplierPath = segments.at(2) == QLatin1String("suppliers");
  const bool paymentPath = segments.at(2) == QLatin1String("supplier-payments");
  if (!supplierPath && !paymentPath) return std::nullopt;
  const QString action = segments.size() == 5 ? segments.at(4) : QString();
  const bool get = request.method == QLatin1String("GET");
  const bool post = request.method == QLatin1String("POST");
  // Method and action are checked as a pair, before the sign-in. A request that belongs elsewhere,
  // such as an edit of a supplier, is thus passed on and does not get a 401 from here.
  if (supplierPath && !((get && (action.isEmpty() || action == QLatin1String("statement") || action == QLatin1String("statement-link"))) ||
                        (post && action == QLatin1String("send-statement")))) {
    return std::nullopt;
  }
  if (paymentPath && !((get && (action.isEmpty() || action == QLatin1String("voucher-link"))) ||
                       (post && (action == QLatin1String("send-voucher") || action == QLatin1String("reverse"))))) {
    return std::nullopt;
  }
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return accountRefused(401, "unauthenticated", "Session expired");
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const std::string id = segments.at(3).toStdString();
  // Read before the reversals are held: a first read seeds the books into the workspace.
  const Json invoices = supplierInvoices(caller->slug);
  const Json payments = supplierPayments(caller->slug);
  const Json returns = supplierReturnsOf(caller->slug);
  // The member function needs this-> because the local variable of the same name already hides it
  // within its own initializer.
  const Json suppliers = this->suppliers(caller->slug);
  // Both references point into the kept state, so writing to reversals changes the workspace
  // directly; save() still has to follow for the change to be stored.
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  Json &reversals = workspace["supplier_payment_reversals"];
  // Indexing creates a null member the first time; it becomes an empty object so that reversals
  // can be kept by payment id.
  if (!reversals.is_object()) reversals = Json::object();

  if (supplierPath) {
    const auto listed = std::find_if(suppliers.begin(), suppliers.end(), [&](const Json &s) { return accountText(s, "id") == id; });
    // The supplier is looked up before any action is considered, so a link or a send for an
    // unknown id is refused with 404 like the page itself.
    if (listed == suppliers.end()) return accountRefused(404, "supplier_not_found", "No such supplier");
    const Json supplier = supplierRecord(*listed, now);
    const qint64 opening = accountNumber(supplier, "opening_balance_minor");
    const Json entries = statementEntries(id, invoices, payments, returns, reversals);
    if (action == QLatin1String("statement-link")) return accountOk(Json{{"url", "https://statements.tavrolinde.test/s/" + id}});
    if (action == QLatin1String("send-statement")) {
      const std::string channel = accountText(request.bodyJson(), "channel");
      // The contact is required for the channel that was asked for: an email needs an address on
      // file, a text message a phone number. A sent text message is marked log_only and an email
      // is not.
      if (channel == "email" && accountText(supplier, "email").empty()) return accountRefused(422, "no_email", "No email on file");
      if (channel == "sms" && accountText(supplier, "phone").empty()) return accountRefused(422, "no_phone", "No phone on file");
      return accountOk(Json{{"sent", true}, {"log_only", channel == "sms"}});
    }
    Json withBalance = Json::array();
    // The balance starts from the opening balance and takes in the entries oldest first. Opening
    // at 1000, an invoice of 500 and a payment of 300 show 1500 and then 1200, which is also the
    // closing balance; with no entries it closes at the opening one.
    qint64 running = opening;
    for (Json entry : entries) {
      running += accountNumber(entry, "delta_minor");
      entry["running_balance_minor"] = running;
      withBalance.push_back(entry);
    }
    if (action == QLatin1String("statement")) {
      return accountOk(Json{{"supplier", {{"id", id}, {"name", supplier["name"]}, {"phone", supplier.value("phone", Json())}, {"email", supplier.value("email", Json())}}},
                            {"opening_balance_minor", opening}, {"closing_balance_minor", running}, {"entries", withBalance}, {"truncated", false}});
    }
    qint64 invoiced = 0, invoiceCount = 0, paid = 0, paymentCount = 0, returned = 0, returnCount = 0, credited = 0, creditCount = 0;
    for (const Json &entry : entries) {
      const std::string type = accountText(entry, "type");
      const qint64 delta = accountNumber(entry, "delta_minor");
      if (type == "invoice") invoiced += delta, ++invoiceCount;
      // Payments have negative deltas, so subtracting them makes paid positive. A reversal's
      // positive delta takes the sum back down but raises the count: 300 paid and reversed gives 0
      // paid over 2 payments. This keeps the balance due equal to opening plus invoiced minus paid
      // minus credited.
      if (type == "payment") paid -= delta, ++paymentCount;
      if (type == "payment_reversal") paid -= delta, ++paymentCount;
      if (type == "credit_note") credited -= delta, ++creditCount;
    }
    for (const Json &row : returns) {
      // Returned goods are counted once they have left, so drafts are skipped. The value is their
      // cost and is shown for information: it is not part of the balance, which moves by the
      // credit alone.
      if (accountText(row, "supplier_id") != id || accountText(row, "status") == "draft") continue;
      returned += accountNumber(row, "total_minor");
      ++returnCount;
    }
    Json answer = supplier;
    answer["ledger"] = Json{{"opening_balance_minor", opening}, {"invoiced_minor", invoiced},   {"paid_minor", paid},
                            {"balance_due_minor", running},     {"credited_minor", credited},  {"credit_note_count", creditCount},
                            {"invoice_count", invoiceCount},    {"payment_count", paymentCount}, {"returned_value_minor", returned},
                            {"return_count", returnCount}};
    return accountOk(answer);
  }

  // One payment: a demo payment, or a reversal recorded here.
  Json payment;
  for (const Json &known : payments) {
    if (accountText(known, "id") == id) payment = known;
  }
  // Reversals are stored under the id of the original payment, so one asked for by its own id,
  // such as "spay_000001_rev", has to be found by looking through the values.
  for (auto it = reversals.begin(); it != reversals.end(); ++it) {
    if (accountText(*it, "id") == id) payment = *it;
  }
  if (payment.is_null()) return accountRefused(404, "not_found", "No such payment");
  if (action == QLatin1String("voucher-link")) return accountOk(Json{{"url", "https://vouchers.tavrolinde.test/v/" + id}});
  if (action == QLatin1String("send-voucher")) {
    return accountOk(Json{{"sent", true}, {"log_only", accountText(request.bodyJson(), "channel") == "sms"}});
  }
  const bool isReversal = payment.contains("reversal_of_payment_id");
  const auto reversed = reversals.find(id);
  if (action == QLatin1String("reverse")) {
    const std::string key = request.header("Idempotency-Key").toStdString();
    // An existing reversal is handled before the reason and the PIN are checked, so a repeated
    // attempt gets its first answer back. An empty key never matches: without the header, a second
    // attempt is refused as already reversed.
    if (reversed != reversals.end()) {
      // The same attempt again (a lost answer): the reversal it recorded.
      if (!key.empty() && accountText(*reversed, "idempotency_key") == key) {
        return accountOk(Json{{"id", (*reversed)["id"]}, {"payment_no", (*reversed)["payment_no"]}});
      }
      return accountRefused(422, "already_reversed", "Payment already reversed");
    }
    // Either sign is enough to refuse: the link to an original payment, or a negative amount.
    if (isReversal || accountNumber(payment, "amount_minor") < 0) return accountRefused(422, "cannot_reverse_reversal", "Cannot reverse a reversal");
    // Surrounding spaces do not count towards the three characters, so " ab " is refused and "abc"
    // passes.
    if (QString::fromStdString(accountText(request.bodyJson(), "reason")).trimmed().size() < 3) {
      return accountRefused(422, "reason_too_short", "A reason is required");
    }
    // A reversal is a manager's attested action: an owner's or a manager's own PIN, as the hash of
    // "<user id>:<pin>".
    const Json body = request.bodyJson();
    // The PIN is checked before the role, so the refusal for a role goes to someone whose
    // attestation has already passed. The two have different statuses, 422 and 403.
    if (!api_standin_books_detail::pinAttested(workspace, body)) return accountRefused(422, "manager_pin_invalid", "The manager PIN is not right");
    for (const Json &user : workspace["users"]) {
      const std::string role = accountText(user, "role");
      if (accountText(user, "id") == accountText(body, "manager_user_id") && role != "owner" && role != "manager") {
        return accountRefused(403, "role_insufficient", "This user's role cannot reverse a payment");
      }
    }
    // The reversal is shaped like a payment with the amount negated, so it can be read as a
    // voucher too: "spay_000001" gives "spay_000001_rev", and the payment number gains "-R". The
    // idempotency key is kept with it so that a repeated attempt can be recognised.
    Json reversal{{"id", id + "_rev"}, {"payment_no", accountText(payment, "payment_no") + "-R"}, {"supplier_id", payment["supplier_id"]},
                  {"supplier_name", payment.value("supplier_name", Json(""))}, {"method", payment.value("method", Json("cash"))},
                  {"amount_minor", -accountNumber(payment, "amount_minor")}, {"paid_at", now}, {"created_at", now},
                  {"reversal_of_payment_id", id}, {"idempotency_key", key}};
    // Storing it under the original payment's id is what limits a payment to one reversal. The
    // original payment itself is left untouched.
    reversals[id] = reversal;
    save();
    return accountOk(Json{{"id", reversal["id"]}, {"payment_no", reversal["payment_no"]}});
  }
  const auto supplier = std::find_if(suppliers.begin(), suppliers.end(),
                                     [&](const Json &s) { return accountText(s, "id") == accountText(payment, "supplier_id"); });
  // A payment whose supplier is no longer listed still has a voucher, with an empty supplier
  // object. The optional fields below are added just when they apply, so their presence carries
  // meaning, as reversed_at does.
  Json voucher{{"id", payment["id"]},
               {"payment_no", payment["payment_no"]},
               {"paid_at", accountNumber(payment, "paid_at")},
               {"method", payment.value("method", Json("cash"))},
               {"amount_minor", accountNumber(payment, "amount_minor")},
               {"supplier", supplier == suppliers.end() ? Json::object()
                                                        : Json{{"id", (*supplier)["id"]}, {"name", (*supplier)["name"]},
                                                               {"phone", supplier->value("phone", Json())}, {"email", supplier->value("email", Json())}}}};
  if (payment.contains("reference")) voucher["reference"] = payment["reference"];
  if (payment.contains("invoice_no")) voucher["invoice_no"] = payment["invoice_no"];
  if (reversed != reversals.end()) voucher["reversed_at"] = accountNumber(*reversed, "created_at");
  if (isReversal) voucher["reversal_of_payment_id"] = payment["reversal_of_payment_id"];
  return accountOk(voucher);
}

}  // namespace tavro::test
