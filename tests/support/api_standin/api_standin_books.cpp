// The stand-in's books of stock: every pushed kind that moves stock on the server moves it here, per batch
// and per serialized unit, and refuses where the server refuses. A record is checked whole before anything
// of it is booked, so a refused record books nothing; the rows of a sale that the server refused are
// refused after it ("sale_refused"), and those that arrive before their sale is known wait for it
// ("sale_in_progress", retriable). Each stock change is told to the live sockets as it is booked, before
// the push is answered, as the server's own events may overtake its answer.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_rights.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cmath>
#include <set>

namespace tavro::test {

namespace api_standin_books_detail {

using Json = ApiStandin::Json;
using Refusal = ApiStandin::Refusal;

std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 integerOf(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  if (found == object.end()) return 0;
  if (found->is_number_integer()) return found->get<qint64>();
  if (found->is_number()) return qint64(found->get<double>());
  return 0;
}

Refusal refusal(const char *reason, const std::string &message, bool retriable = false) {
  return Refusal{reason, message, retriable, Json()};
}

// Every kind the program queues; anything else is refused as unknown.
const std::set<std::string> &knownKinds() {
  static const std::set<std::string> kinds{
      "sales", "sale.create", "sale_lines", "payments", "stock_movements", "sale.refund", "sale.void", "audit_log", "cash_drawer.open",
      "prescription", "prescription_update", "prescription_delete", "product.create", "product.update",
      "product_unit.receive", "product_unit.new_receive", "rapid_receive.finalize", "batch_receipt.create",
      "batch_receipt.cancel", "batch_receipt.finalize", "grn.create", "grn.finalize", "po.create", "po.submit",
      "po.send", "po.approve", "po.reject", "po.cancel", "po.reopen", "supplier.create", "supplier.update",
      "supplier.archive", "invoice.create", "payment.create", "customer.create", "customer.update",
      "customer.archive", "customer.suspend", "branch.create", "branch.update", "branch.archive",
      "branch.set_default", "user.invite", "user.update", "user.archive", "user.suspend", "user.delete",
      "theme.apply", "stock_take.create", "stock_take.update_count", "stock_take.finalize", "stock_take.cancel",
      "stock_transfer.create", "stock_transfer.send", "stock_transfer.receive", "stock_transfer.cancel",
      "expense.create", "expense.update", "expense.delete", "cash_drop.create", "cash_drop.reverse",
      "vehicle_unit.create", "vehicle_unit.update", "vehicle_unit.set_listed", "vehicle_document.upsert",
      "vehicle_booking.create", "vehicle_booking.release", "vehicle_lead.create", "vehicle_lead.update",
      "test_drive.create", "test_drive.update"};
  return kinds;
}

// A line's expiry as a day ("2027-06-30"): from epoch seconds or an ISO text.
std::string expiryDayOf(const Json &line) {
  const auto found = line.find("expiry_date");
  if (found == line.end()) return {};
  if (found->is_number()) {
    return QDateTime::fromSecsSinceEpoch(found->get<qint64>(), Qt::UTC).addSecs(6 * 3600).date().toString(Qt::ISODate).toStdString();
  }
  if (!found->is_string()) return {};
  const QString text = QString::fromStdString(found->get<std::string>());
  const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (at.isValid() && text.size() > 10) return at.toUTC().addSecs(6 * 3600).date().toString(Qt::ISODate).toStdString();
  return text.left(10).toStdString();
}

// The quantity a receipt line brings in, whichever of the receiving forms wrote it.
qint64 receivedQtyOf(const Json &line) {
  return line.contains("qty_received") ? integerOf(line, "qty_received") : integerOf(line, "qty");
}

// The IMEI or serial a unit is known by, with its field name.
std::pair<std::string, std::string> identityOf(const Json &unit) {
  if (!textOf(unit, "imei").empty()) return {"imei", textOf(unit, "imei")};
  if (!textOf(unit, "serial_no").empty()) return {"serial", textOf(unit, "serial_no")};
  return {};
}

bool unitInStock(const Json &unit) {
  const std::string status = textOf(unit, "status");
  return status.empty() || status == "in_stock";
}

// Why a unit cannot go (sold or moved): none when it is in stock.
std::optional<Refusal> unitUnavailable(const Json *unit, const std::string &unitId) {
  if (!unit) return refusal("unit_not_found", "No unit " + unitId);
  // A unit on a sent transfer is in stock and a draft, as the device keeps it, until it is received.
  if (unit->contains("on_transfer")) return refusal("unit_in_transit", "Unit " + unitId + " is on its way to another branch");
  if (unitInStock(*unit)) return std::nullopt;
  return refusal("unit_already_sold", "Unit " + unitId + " is no longer in stock");
}

// The lots a sold line names when it was drawn from more than one ("batches"), or none.
const Json *drawnLotsOf(const Json &line) {
  const auto found = line.find("batches");
  return found != line.end() && found->is_array() && !found->empty() ? &*found : nullptr;
}

bool pinAttested(const Json &workspace, const Json &payload) {
  // The workspace is always the stand-in's own state: a wrong PIN counts towards its person's lock-out there.
  return standin_rights::checkPinHash(const_cast<Json &>(workspace), textOf(payload, "manager_user_id"),
                                      textOf(payload, "manager_pin_hash"))
      .ok();
}

// Why the attesting user may not give what the record does (a refund, a void): their role does not grant
// the right, the server's refusal with the permission it names; none when it does. The system roles'
// rights already leave out what a base role's floor keeps from it (a cashier never refunds).
std::optional<Refusal> attesterLacks(const Json &workspace, const Json &payload, const char *permission) {
  for (const Json &user : workspace["users"]) {
    if (textOf(user, "id") != textOf(payload, "manager_user_id")) continue;
    // The attester's rights as her role gives them now, a custom role's own.
    Json member = user;
    member["permissions"] = ApiStandin::permissionsOf(workspace, user);
    if (ApiStandin::holds(member, permission)) return std::nullopt;
    Refusal refused = refusal("forbidden", "Missing permission '" + std::string(permission) + "'");
    refused.details = Json{{"reason", "missing_permission"}, {"required_permission", permission}, {"actor_role", textOf(user, "role")}};
    return refused;
  }
  return std::nullopt;
}

// A refund line's quantity in thousandths (a weighed line's "qty" is its weight in the line's unit, 1.5 kg).
qint64 milliOf(const Json &line, const char *key) {
  const auto found = line.find(key);
  return found != line.end() && found->is_number() ? qint64(std::llround(found->get<double>() * 1000.0)) : 0;
}

Json *recordIn(Json &list, const char *key, const std::string &id) {
  if (!list.is_array() || id.empty()) return nullptr;
  for (Json &entry : list) {
    if (textOf(entry, key) == id) return &entry;
  }
  return nullptr;
}

Json &listOf(Json &workspace, const char *key) {
  if (!workspace.contains(key) || !workspace[key].is_array()) workspace[key] = Json::array();
  return workspace[key];
}

}  // namespace api_standin_books_detail

bool ApiStandin::knownKind(const std::string &kind) { return api_standin_books_detail::knownKinds().count(kind) > 0; }

ApiStandin::Json *ApiStandin::batchOf(const QString &slug, const std::string &batchId) {
  if (batchId.empty()) return nullptr;
  for (Json &batch : batchesOf(slug)) {
    if (api_standin_books_detail::textOf(batch, "id") == batchId) return &batch;
  }
  return nullptr;
}

ApiStandin::Json *ApiStandin::unitOf(const QString &slug, const std::string &unitId) {
  if (unitId.empty()) return nullptr;
  for (Json &unit : unitsOf(slug)) {
    if (api_standin_books_detail::textOf(unit, "id") == unitId) return &unit;
  }
  return nullptr;
}

std::string ApiStandin::defaultBranchOf(const Caller &caller) const {
  using namespace api_standin_books_detail;
  if (!textOf(caller.user, "branch_id").empty()) return textOf(caller.user, "branch_id");
  const Json &branches = state_["workspaces"][caller.slug.toStdString()]["branches"];
  for (const Json &branch : branches) {
    if (branch.value("is_default", false)) return textOf(branch, "id");
  }
  return branches.empty() ? std::string() : textOf(branches.front(), "id");
}

void ApiStandin::moveBatch(const QString &slug, const std::string &batchId, qint64 delta, const char *ledgerKind,
                           const std::string &reason) {
  using namespace api_standin_books_detail;
  Json *batch = batchOf(slug, batchId);
  if (!batch) return;
  const qint64 after = std::max<qint64>(0, integerOf(*batch, "stock_qty") + delta);
  touchStock(slug, *batch);
  const Json kept = *batch;
  setBatchStock(slug, QString::fromStdString(batchId), after);
  bookMovement(slug, kept, ledgerKind, delta, reason);
}

void ApiStandin::touchStock(const QString &slug, Json &row) {
  using namespace api_standin_books_detail;
  // The pulls page by what changed: the row and its product both carry the change's second.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  row["updated_at"] = now;
  const std::string productId = textOf(row, "product_id");
  for (Json &product : productsOf(slug)) {
    if (textOf(product, "id") == productId) product["updated_at"] = now;
  }
  dirtyCatalogs_.insert(slug);
}

std::string ApiStandin::receiveIntoBatch(const QString &slug, const Json &line, const std::string &branchId,
                                         const char *ledgerKind, const std::string &reason) {
  using namespace api_standin_books_detail;
  const std::string productId = textOf(line, "product_id");
  const std::string batchNo = textOf(line, "batch_no");
  const qint64 qty = receivedQtyOf(line);
  for (const Json &batch : batchesOf(slug)) {
    if (textOf(batch, "product_id") != productId || textOf(batch, "batch_no") != batchNo ||
        textOf(batch, "branch_id") != branchId) {
      continue;
    }
    const std::string id = textOf(batch, "id");
    moveBatch(slug, id, qty, ledgerKind, reason);
    return id;
  }
  std::vector<Json> &batches = batchesOf(slug);
  const std::string id = "bat_rcv_" + std::to_string(batches.size() + 1) + "_" + branchId;
  Json batch{{"id", id}, {"product_id", productId}, {"batch_no", batchNo}, {"expiry_date", expiryDayOf(line)},
             {"stock_qty", 0}, {"branch_id", branchId}};
  const qint64 cost = line.contains("unit_cost_minor") ? integerOf(line, "unit_cost_minor") : integerOf(line, "cost_price_minor");
  if (cost > 0) batch["cost_minor"] = cost;
  if (integerOf(line, "mrp_minor") > 0) batch["mrp_minor"] = integerOf(line, "mrp_minor");
  batches.push_back(std::move(batch));
  moveBatch(slug, id, qty, ledgerKind, reason);
  return id;
}

std::optional<ApiStandin::Refusal> ApiStandin::unitIdentityClash(const QString &slug, const Json &fields) {
  using namespace api_standin_books_detail;
  const auto [field, value] = identityOf(fields);
  if (value.empty()) return Refusal{"identifier_required", "Each unit needs an IMEI or serial number", false, Json()};
  for (const Json &unit : unitsOf(slug)) {
    const auto [knownField, knownValue] = identityOf(unit);
    if (knownValue != value || textOf(unit, "status") == "sold") continue;
    Json conflict{{"field", field}, {"value", value}, {"unit_id", unit.value("id", Json(""))},
                  {"product_id", unit.value("product_id", Json())}, {"status", unit.value("status", Json("in_stock"))}};
    for (const Json &product : productsOf(slug)) {
      if (textOf(product, "id") == textOf(unit, "product_id")) conflict["product_name"] = product.value("name", Json());
    }
    return Refusal{"unit_already_in_stock", "A unit with " + field + " " + value + " is already in stock", false,
                   Json{{"conflict", conflict}}};
  }
  return std::nullopt;
}

void ApiStandin::receiveUnit(const QString &slug, const std::string &unitId, const Json &fields, const std::string &branchId) {
  using namespace api_standin_books_detail;
  Json unit = Json::object();
  unit["id"] = unitId;
  unit["product_id"] = fields.contains("model_id") ? fields["model_id"] : fields.value("product_id", Json(""));
  unit["status"] = "in_stock";
  unit["branch_id"] = branchId;
  for (const char *key : {"imei", "imei2", "serial_no", "color", "storage", "condition_grade", "selling_price_minor",
                          "cost_minor", "warranty_days", "supplier_id", "battery_health_pct"}) {
    if (fields.contains(key) && !fields[key].is_null()) unit[key] = fields[key];
  }
  // What the shop paid the seller is the bought unit's cost.
  if (!unit.contains("cost_minor") && fields.contains("buyback_cost_minor")) unit["cost_minor"] = fields["buyback_cost_minor"];
  touchStock(slug, unit);
  unitsOf(slug).push_back(std::move(unit));
}

void ApiStandin::setUnitStatus(const QString &slug, const std::string &unitId, const char *status,
                               const std::optional<std::string> &branchId) {
  Json *unit = unitOf(slug, unitId);
  if (!unit) return;
  (*unit)["status"] = status;
  if (branchId) (*unit)["branch_id"] = *branchId;
  touchStock(slug, *unit);
  publish(slug, QStringLiteral("stock.changed"),
          Json{{"unit_id", unitId}, {"product_id", unit->value("product_id", Json())}, {"status", status}},
          unit->contains("branch_id") ? std::optional<QString>(QString::fromStdString(api_standin_books_detail::textOf(*unit, "branch_id")))
                                      : std::nullopt);
}

std::optional<ApiStandin::Refusal> ApiStandin::applyBooking(const Caller &caller, Json &workspace, const std::string &kind,
                                                            const Json &payload, Json &answer, Json &applied) {
  using namespace api_standin_books_detail;
  const QString &slug = caller.slug;
  // The lists the bookings below change are made first: a list added to the workspace later would move
  // the records held while stock is booked.
  stockMovementsOf(slug);
  goodsReceiptsOf(slug);
  purchasingBooksOf(slug);
  supplierReturnsOf(slug);
  for (const char *key : {"batch_receipts", "stock_takes", "stock_transfers", "cash_drops", "refunds", "cash_book"}) listOf(workspace, key);
  if (!knownKind(kind)) return refusal("kind_unknown", "The server does not know the kind \"" + kind + "\"");
  if (kind == "vehicle_booking.create") {
    // One open booking per unit: a unit another buyer holds, or one sold, takes no second deposit.
    const std::string unitId = textOf(payload.value("fields", Json::object()), "vehicle_unit_id");
    for (const Json &booking : workspace.value("vehicle_bookings", Json::array())) {
      if (textOf(booking, "vehicle_unit_id") == unitId && textOf(booking, "outcome") == "pending") {
        return refusal("unit_already_booked", "Unit " + unitId + " already has an open booking");
      }
    }
    for (const Json &unit : workspace.value("vehicle_units", Json::array())) {
      const std::string status = textOf(unit, "status");
      if (textOf(unit, "id") == unitId && (status == "booked" || status == "sold" || status == "returned")) {
        return refusal("unit_not_available", "Unit " + unitId + " is " + textOf(unit, "status"));
      }
    }
  }
  if (kind == "invoice.create" || kind == "payment.create" || kind.rfind("po.", 0) == 0 || kind.rfind("supplier.", 0) == 0) {
    return applyPurchasingBooking(caller, workspace, kind, payload, answer);
  }

  // --- The rows of a sale: they need their sale, as the server applied it ------------------------------
  if (kind == "sale_lines" || kind == "payments" || kind == "stock_movements") {
    const std::string saleLocalId = textOf(payload, "sale_local_id");
    if (!saleLocalId.empty()) {
      if (workspace.contains("refused_sales") && workspace["refused_sales"].contains(saleLocalId)) {
        return refusal("sale_refused", "The sale of this row was refused: " + textOf(workspace["refused_sales"][saleLocalId], "reason"));
      }
      if (!appliedRecord(workspace, saleLocalId)) return refusal("sale_in_progress", "The sale is not applied yet", true);
    }
    if (kind != "stock_movements") return std::nullopt;
    const std::string batchId = textOf(payload, "batch_id");
    if (!batchOf(slug, batchId)) return refusal("batch_not_found", "No batch " + batchId);
    // The line the movement takes its stock for (the checkout queues it right after its line) keeps the base
    // quantity, so that a void or a refund gives back what the sale took.
    qint64 delta = integerOf(payload, "delta");
    if (!saleLocalId.empty()) {
      Json &records = workspace["applied"];
      for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (textOf(*it, "kind") != "sale_lines" || textOf((*it)["payload"], "sale_local_id") != saleLocalId) continue;
        // A line drawn from several lots names them: each of its movements adds to what the line took.
        if (const Json *lots = drawnLotsOf((*it)["payload"])) {
          bool named = false;
          for (const Json &lot : *lots) named = named || textOf(lot, "batch_id") == batchId;
          if (!named || it->value("lot_base", Json::object()).contains(batchId)) continue;
          (*it)["lot_base"][batchId] = -delta;
          (*it)["base_qty"] = integerOf(*it, "base_qty") - delta;
          break;
        }
        if (textOf((*it)["payload"], "batch_id") != batchId || it->contains("base_qty")) continue;
        // A weighed product's stock is kept in thousandths of the unit it is priced per, the unit of the
        // line's weight: 1.5 kg takes 1,500 whether the product is kept in kilograms or in grams.
        const Json &line = (*it)["payload"];
        if (line.contains("qty_milli")) delta = -std::max<qint64>(0, integerOf(line, "qty_milli"));
        (*it)["base_qty"] = -delta;
        break;
      }
    }
    moveBatch(slug, batchId, delta, "sale", textOf(payload, "reason"));
    return std::nullopt;
  }

  // --- A sale's serialized units are sold with it ------------------------------------------------------------
  if (kind == "sales" || kind == "sale.create") {
    applied["sold_units"] = Json::array();
    for (const Json &item : payload.value("items", Json::array())) {
      const std::string unitId = textOf(item, "unit_id");
      if (unitId.empty()) continue;
      const Json *unit = unitOf(slug, unitId);
      if (auto refused = unitUnavailable(unit, unitId)) return refused;
      // A unit sells only at the branch that holds it.
      const std::string sellingBranch = textOf(payload, "branch_id");
      if (!sellingBranch.empty() && !textOf(*unit, "branch_id").empty() && textOf(*unit, "branch_id") != sellingBranch) {
        return refusal("unit_other_branch", "Unit " + unitId + " is held at another branch");
      }
      applied["sold_units"].push_back(unitId);
    }
    return std::nullopt;
  }

  // --- Voids and refunds give back what the sale took -------------------------------------------------------
  if (kind == "sale.void") {
    const std::string saleId = textOf(payload, "sale_id");
    const Json *sale = appliedSale(workspace, saleId);
    if (!sale) return refusal("not_found", "No such sale");
    if (sale->contains("voided_at")) return refusal("already_voided", "This sale is already voided");
    for (const Json &refund : workspace.value("refunds", Json::array())) {
      if (textOf(refund, "sale_id") == textOf((*sale)["answer"], "server_id")) return refusal("already_refunded", "This sale has refunds and cannot be voided");
    }
    if (!pinAttested(workspace, payload)) return refusal("invalid_pin", "The manager PIN is not right");
    if (auto refused = attesterLacks(workspace, payload, "sales.void")) return refused;
    const std::string saleLocalId = textOf(*sale, "local_id");
    for (Json &record : workspace["applied"]) {
      if (textOf(record, "kind") == "sale_lines" && textOf(record["payload"], "sale_local_id") == saleLocalId) {
        const bool weighed = record["payload"].contains("qty_milli");
        restockLine(slug, record,
                    weighed ? integerOf(record["payload"], "qty_milli") - integerOf(record, "refunded_milli")
                            : integerOf(record["payload"], "qty") - integerOf(record, "refunded_qty"),
                    "void");
      }
      if (textOf(record, "local_id") == saleLocalId) {
        record["voided_at"] = QDateTime::currentSecsSinceEpoch();
        record["voided_by_user_id"] = caller.user.value("id", Json(""));
      }
    }
    return std::nullopt;
  }
  if (kind == "sale.refund") {
    // The amount and the PIN are checked by the push; here the lines: each within what is left of it.
    const std::string saleId = textOf(payload, "sale_id");
    const Json *sale = appliedSale(workspace, saleId);
    if (!sale) return refusal("not_found", "No such sale");
    if (sale->contains("voided_at")) return refusal("already_voided", "This sale is voided");
    if (auto refused = attesterLacks(workspace, payload, "sales.refund")) return refused;
    const std::string saleLocalId = textOf(*sale, "local_id");
    Json restock = Json::array();
    const Json lines = payload.value("lines", Json::array());
    for (const Json &record : workspace["applied"]) {
      if (textOf(record, "kind") != "sale_lines" || textOf(record["payload"], "sale_local_id") != saleLocalId) continue;
      // A weighed line is refunded by weight, in thousandths of its unit; any other line by the units sold.
      const bool weighed = record["payload"].contains("qty_milli");
      const qint64 left = weighed ? integerOf(record["payload"], "qty_milli") - integerOf(record, "refunded_milli")
                                  : integerOf(record["payload"], "qty") - integerOf(record, "refunded_qty");
      if (lines.empty()) {
        if (payload.value("is_full_refund", false) && left > 0) restock.push_back(Json{{"line", record["local_id"]}, {"qty", left}});
        continue;
      }
      for (const Json &line : lines) {
        if (textOf(line, "line_id") != textOf(record["answer"], "server_id")) continue;
        const qint64 wanted = weighed ? milliOf(line, "qty") : integerOf(line, "qty");
        if (wanted > left) return refusal("already_refunded", "The refund is more than the line has left");
        restock.push_back(Json{{"line", record["local_id"]}, {"qty", wanted}});
      }
    }
    applied["restock"] = std::move(restock);
    return std::nullopt;
  }

  // --- Receiving: batch receipts, goods receipts, the scanner's rapid receive, units one by one ----------
  if (kind == "batch_receipt.create") {
    Json &receipts = listOf(workspace, "batch_receipts");
    const std::string id = textOf(payload, "local_id");
    if (recordIn(receipts, "local_id", id)) return std::nullopt;
    Json receipt = payload;
    receipt["status"] = "draft";
    receipt["branch_id"] = payload.contains("branch_id") ? payload["branch_id"] : Json(defaultBranchOf(caller));
    receipts.push_back(std::move(receipt));
    return std::nullopt;
  }
  if (kind == "batch_receipt.finalize" || kind == "batch_receipt.cancel") {
    Json *receipt = recordIn(listOf(workspace, "batch_receipts"), "local_id", textOf(payload, "local_id"));
    if (!receipt) return refusal("batch_receipt_not_found", "The batch receipt has not reached the server");
    if (textOf(*receipt, "status") == "finalized") return refusal("already_finalized", "This receipt is already finalized");
    if (textOf(*receipt, "status") == "cancelled") return refusal("already_cancelled", "This receipt is cancelled");
    if (kind == "batch_receipt.cancel") {
      (*receipt)["status"] = "cancelled";
      return std::nullopt;
    }
    if (!pinAttested(workspace, payload)) return refusal("manager_pin_invalid", "The manager PIN is not right");
    // The branch the finalize names is where the goods were taken in.
    if (!textOf(payload, "branch_id").empty()) (*receipt)["branch_id"] = payload["branch_id"];
    if (auto clash = lotClash(slug, receipt->value("items", Json::array()), textOf(*receipt, "branch_id"))) return clash;
    (*receipt)["status"] = "finalized";
    const Json kept = *receipt;
    for (const Json &line : kept.value("items", Json::array())) {
      receiveIntoBatch(slug, line, textOf(kept, "branch_id"), "in", "batch_receipt");
    }
    return std::nullopt;
  }
  if (kind == "grn.create") {
    Json &receipts = goodsReceiptsOf(slug);
    const std::string id = !textOf(payload, "id").empty() ? textOf(payload, "id") : textOf(answer, "server_id");
    Json receipt = payload;
    receipt["id"] = id;
    receipt["grn_no"] = "GRN-" + std::to_string(100000 + receipts.size() + 1);
    receipt["status"] = "draft";
    if (textOf(receipt, "branch_id").empty()) receipt["branch_id"] = defaultBranchOf(caller);
    receipt["created_at"] = QDateTime::currentSecsSinceEpoch();
    if (!receipt.contains("received_at")) receipt["received_at"] = receipt["created_at"];
    receipt["po_variance"] = Json::array();
    // Kept as the server keeps it: the supplier and each line's product named, the order's number, each
    // line's amount and the receipt's total, as a receipt read back shows them.
    if (const Json *supplier = recordIn(purchasingBooksOf(slug)["suppliers"], "id", textOf(receipt, "supplier_id"))) {
      receipt["supplier_name"] = supplier->value("name", Json(""));
    }
    const std::string orderId = !textOf(receipt, "po_id").empty() ? textOf(receipt, "po_id") : textOf(receipt, "purchase_order_id");
    if (const Json *order = orderId.empty() ? nullptr : recordIn(purchasingBooksOf(slug)["orders"], "id", orderId)) {
      receipt["po_id"] = orderId;
      receipt["po_no"] = order->value("po_no", Json(""));
      if (textOf(receipt, "supplier_id").empty()) receipt["supplier_id"] = order->value("supplier_id", Json(""));
      if (textOf(receipt, "supplier_name").empty()) receipt["supplier_name"] = order->value("supplier_name", Json(""));
    }
    const auto amount = [](const Json &object, const char *key) {
      const auto found = object.find(key);
      return found != object.end() && found->is_number() ? qint64(std::llround(found->get<double>())) : qint64(0);
    };
    qint64 goodsTotal = 0, lineVat = 0, lineDiscount = 0;
    Json lines = receipt.value("lines", Json::array());
    for (std::size_t i = 0; lines.is_array() && i < lines.size(); ++i) {
      Json &line = lines[i];
      if (!line.is_object()) continue;
      if (textOf(line, "id").empty()) line["id"] = "grl_" + id + "_" + std::to_string(i + 1);
      for (const Json &product : productsOf(slug)) {
        if (textOf(product, "id") != textOf(line, "product_id")) continue;
        if (textOf(line, "product_name").empty()) line["product_name"] = product.value("name", Json(""));
        if (textOf(line, "product_sku").empty() && !textOf(product, "sku").empty()) line["product_sku"] = product["sku"];
        break;
      }
      const qint64 goods = amount(line, "qty_received") * amount(line, "unit_cost_minor");
      line["line_total_minor"] = goods + amount(line, "vat_minor") - amount(line, "discount_minor");
      goodsTotal += goods;
      lineVat += amount(line, "vat_minor");
      lineDiscount += amount(line, "discount_minor");
    }
    receipt["lines"] = std::move(lines);
    // The receipt's total is its goods alone; the bill's shipping, VAT and discount stand beside it (the
    // bill's own VAT and discount where it names them, else the lines'), and whoever reads the receipt adds
    // them once: the detail's grand total and the supplier invoice it pre-fills.
    if (!receipt.contains("vat_minor") && lineVat != 0) receipt["vat_minor"] = lineVat;
    if (!receipt.contains("discount_minor") && lineDiscount != 0) receipt["discount_minor"] = lineDiscount;
    receipt["total_minor"] = goodsTotal;
    receipts.push_back(std::move(receipt));
    answer["server_id"] = id;
    return std::nullopt;
  }
  if (kind == "grn.finalize") {
    const std::string id = textOf(payload, "id");
    Json *receipt = recordIn(goodsReceiptsOf(slug), "id", id);
    if (!receipt) receipt = recordIn(goodsReceiptsOf(slug), "client_temp_id", id);
    if (!receipt) return refusal("grn_not_found", "The goods receipt has not reached the server");
    if (textOf(*receipt, "status") == "finalized") return refusal("already_finalized", "This receipt is already finalized");
    if (textOf(*receipt, "status") == "cancelled") return refusal("already_cancelled", "This receipt is cancelled");
    if (!pinAttested(workspace, payload)) return refusal("manager_pin_invalid", "The manager PIN is not right");
    // More than the order asked for, or goods it does not list, only when a manager accepted it.
    const Json variance = poReceiptVariance(slug, *receipt);
    if (!variance.empty() && !(payload.contains("accept_po_variance") && payload["accept_po_variance"] == true)) {
      Refusal refused = refusal("po_receipt_variance", "The receipt takes more than its purchase order covers");
      refused.details = Json{{"po_variance", variance}};
      return refused;
    }
    const Json lines = receipt->value("lines", Json::array());
    if (auto clash = lotClash(slug, lines, textOf(*receipt, "branch_id"))) return clash;
    for (const Json &line : lines) {
      for (const Json &unit : line.value("units", Json::array())) {
        if (auto clash = unitIdentityClash(slug, unit)) return clash;
      }
    }
    (*receipt)["status"] = "finalized";
    (*receipt)["finalized_at"] = QDateTime::currentSecsSinceEpoch();
    (*receipt)["po_variance"] = variance;
    const std::string branchId = textOf(*receipt, "branch_id");
    const std::string receiptId = textOf(*receipt, "id");
    int n = 0;
    std::vector<std::string> lots;  // the batch each line went into, for the receipt's detail
    for (const Json &line : lines) {
      lots.emplace_back();
      if (!line.contains("units")) {
        lots.back() = receiveIntoBatch(slug, line, branchId, "in", "grn");
        continue;
      }
      for (Json unit : line.value("units", Json::array())) {
        unit["product_id"] = line.value("product_id", Json(""));
        if (line.contains("unit_cost_minor")) unit["cost_minor"] = line["unit_cost_minor"];
        receiveUnit(slug, "unit_" + receiptId + "_" + std::to_string(++n), unit, branchId);
      }
    }
    if (Json *booked = recordIn(goodsReceiptsOf(slug), "id", receiptId); booked && booked->contains("lines")) {
      for (std::size_t i = 0; i < lots.size() && i < (*booked)["lines"].size(); ++i) {
        if (!lots[i].empty()) (*booked)["lines"][i]["batch_id"] = lots[i];
      }
    }
    return std::nullopt;
  }
  if (kind == "rapid_receive.finalize") {
    const std::string branchId = payload.contains("branch_id") ? textOf(payload, "branch_id") : defaultBranchOf(caller);
    if (auto clash = lotClash(slug, payload.value("lines", Json::array()), branchId)) return clash;
    for (const Json &line : payload.value("lines", Json::array())) receiveIntoBatch(slug, line, branchId, "in", "rapid_receive");
    return std::nullopt;
  }
  if (kind == "product_unit.new_receive" || kind == "product_unit.receive") {
    // The unit stock-in and the buyback: one unit into stock, refused when its IMEI or serial is in stock.
    const Json fields = payload.value("fields", Json::object());
    if (auto clash = unitIdentityClash(slug, fields)) return clash;
    std::string unitId = textOf(payload, "product_unit_id");
    if (unitId.empty()) unitId = textOf(answer, "server_id");
    const std::string branchId = textOf(fields, "branch_id").empty() ? defaultBranchOf(caller) : textOf(fields, "branch_id");
    receiveUnit(slug, unitId, fields, branchId);
    if (kind == "product_unit.receive") {
      if (Json *unit = unitOf(slug, unitId)) (*unit)["is_used"] = true;
      // A buyback paid in cash leaves the drawer of its branch.
      if (textOf(fields, "payout_method") == "cash" && integerOf(fields, "payout_minor") > 0) {
        bookCash(slug, branchId, -integerOf(fields, "payout_minor"), "buyback", unitId);
      }
      // A buyback of a model the shop already lists names it by that product, as the history shows it.
      if (textOf(fields, "model_name").empty() && fields.contains("model_id")) {
        for (const Json &product : productsOf(slug)) {
          if (textOf(product, "id") == textOf(fields, "model_id")) applied["model_name"] = textOf(product, "name");
        }
      }
    }
    return std::nullopt;
  }

  // --- Counts: the counted figure replaces what the count found when the line was counted, sales since kept ----
  // A branch a device opened is named by its temporary id until the device learns the server's: one whose
  // create has reached the server is that branch; one whose create has not is no branch at all.
  const auto placeBranch = [&](Json &record, const char *key) {
    const std::string id = textOf(record, key);
    if (id.rfind("brn_tmp_", 0) != 0) return true;
    const auto temporary = workspace.find("branch_temp_ids");
    if (temporary == workspace.end() || !temporary->is_object() || !temporary->contains(id)) return false;
    record[key] = (*temporary)[id];
    return true;
  };
  if (kind == "stock_take.create") {
    Json &takes = listOf(workspace, "stock_takes");
    if (const Json *known = recordIn(takes, "local_id", textOf(payload, "local_id"))) {
      answer["stock_take_no"] = textOf(*known, "stock_take_no");
      return std::nullopt;
    }
    Json take = payload;
    if (!placeBranch(take, "branch_id")) return refusal("branch_not_found", "The branch could not be found");
    take["status"] = "open";
    // Counts are numbered by the server in the order it opened them.
    take["stock_take_no"] = QStringLiteral("ST-%1").arg(qint64(takes.size()) + 1, 6, 10, QLatin1Char('0')).toStdString();
    answer["stock_take_no"] = take["stock_take_no"];
    takes.push_back(std::move(take));
    return std::nullopt;
  }
  if (kind.rfind("stock_take.", 0) == 0) {
    const std::string id = kind == "stock_take.update_count" ? textOf(payload, "stock_take_id") : textOf(payload, "local_id");
    Json *take = recordIn(listOf(workspace, "stock_takes"), "local_id", id);
    if (!take) return refusal("stock_take_not_found", "The count has not reached the server");
    if (textOf(*take, "status") == "finalized") return refusal("already_finalized", "This count is already finalized");
    if (textOf(*take, "status") == "cancelled") return refusal("already_cancelled", "This count is cancelled");
    if (kind == "stock_take.cancel") {
      (*take)["status"] = "cancelled";
      return std::nullopt;
    }
    if (kind == "stock_take.update_count") {
      Json *item = recordIn((*take)["items"], "batch_id", textOf(payload, "batch_id"));
      if (!item) return refusal("batch_not_found", "The count does not hold that batch");
      (*item)["counted_qty"] = integerOf(payload, "counted_qty");
      // The shelf was counted against the figure the counting device held at that moment: the difference is
      // booked against it, so sales made between opening the count and counting the line are kept.
      if (payload.contains("system_qty") && payload["system_qty"].is_number_integer()) {
        (*item)["system_qty"] = payload["system_qty"];
      }
      return std::nullopt;
    }
    if (!pinAttested(workspace, payload)) return refusal("manager_pin_invalid", "The manager PIN is not right");
    (*take)["status"] = "finalized";
    const Json items = (*take)["items"];
    for (const Json &item : items) {
      if (!item.contains("counted_qty")) continue;
      const qint64 variance = integerOf(item, "counted_qty") - integerOf(item, "system_qty");
      if (variance != 0) moveBatch(slug, textOf(item, "batch_id"), variance, "count", "stock_take");
    }
    return std::nullopt;
  }

  // --- Transfers: out of the source when sent, into the destination when received -------------------------
  if (kind == "stock_transfer.create") {
    Json &transfers = listOf(workspace, "stock_transfers");
    if (recordIn(transfers, "local_id", textOf(payload, "local_id"))) return std::nullopt;
    Json transfer = payload;
    if (!placeBranch(transfer, "from_branch_id") || !placeBranch(transfer, "to_branch_id")) {
      return refusal("branch_not_found", "The branch could not be found");
    }
    transfer["status"] = "draft";
    // Numbered by the server in the order it took them; a device line names a unit, the server knows its model.
    transfer["transfer_no"] = QStringLiteral("TR-%1").arg(qint64(transfers.size()) + 1, 6, 10, QLatin1Char('0')).toStdString();
    for (Json &item : transfer["items"]) {
      if (textOf(item, "unit_id").empty()) continue;
      if (const Json *unit = unitOf(slug, textOf(item, "unit_id"))) item["product_id"] = unit->value("product_id", Json(""));
    }
    answer["transfer_no"] = transfer["transfer_no"];
    transfers.push_back(std::move(transfer));
    return std::nullopt;
  }
  if (kind.rfind("stock_transfer.", 0) == 0) {
    Json *transfer = recordIn(listOf(workspace, "stock_transfers"), "local_id", textOf(payload, "local_id"));
    if (!transfer) return refusal("stock_transfer_not_found", "The transfer has not reached the server");
    const std::string status = textOf(*transfer, "status");
    // A received transfer can still be cancelled: its goods go back to the source.
    if (status == "received" && kind != "stock_transfer.cancel") return refusal("already_received", "This transfer is already received");
    if (status == "cancelled") return refusal("already_cancelled", "This transfer is cancelled");
    if (!pinAttested(workspace, payload)) return refusal("manager_pin_invalid", "The manager PIN is not right");
    const Json items = transfer->value("items", Json::array());
    const std::string from = textOf(*transfer, "from_branch_id");
    const std::string to = textOf(*transfer, "to_branch_id");
    if (kind == "stock_transfer.send") {
      if (status != "draft") return refusal("already_sent", "This transfer is already sent");
      for (const Json &item : items) {
        if (!textOf(item, "unit_id").empty()) {
          if (auto refused = unitUnavailable(unitOf(slug, textOf(item, "unit_id")), textOf(item, "unit_id"))) return refused;
          continue;
        }
        const Json *batch = batchOf(slug, textOf(item, "batch_id"));
        if (!batch) return refusal("batch_not_found", "No batch " + textOf(item, "batch_id"));
        if (integerOf(item, "qty") > integerOf(*batch, "stock_qty")) {
          return refusal("insufficient_stock", "Batch " + textOf(*batch, "batch_no") + " holds less than the transfer sends");
        }
      }
      (*transfer)["status"] = "sent";
      (*transfer)["sent_at"] = payload.value("sent_at", Json());
      for (const Json &item : items) {
        if (!textOf(item, "unit_id").empty()) {
          if (Json *unit = unitOf(slug, textOf(item, "unit_id"))) {
            (*unit)["is_draft"] = true;
            (*unit)["on_transfer"] = textOf(*transfer, "local_id");
          }
          setUnitStatus(slug, textOf(item, "unit_id"), "in_stock", std::nullopt);
        } else {
          moveBatch(slug, textOf(item, "batch_id"), -integerOf(item, "qty"), "transfer_out", "stock_transfer");
        }
      }
      return std::nullopt;
    }
    if (kind == "stock_transfer.receive" && status != "sent") return refusal("not_sent", "This transfer is not sent yet");
    const bool receive = kind == "stock_transfer.receive";
    (*transfer)["status"] = receive ? "received" : "cancelled";
    if (receive) (*transfer)["received_at"] = payload.value("received_at", Json());
    if (status == "received") {
      // Undone after it arrived: each device back at the source, each lot taken out of the receiving branch's
      // batch of it and given back to the batch it left.
      for (const Json &item : items) {
        if (!textOf(item, "unit_id").empty()) {
          setUnitStatus(slug, textOf(item, "unit_id"), "in_stock", from);
          continue;
        }
        const Json *source = batchOf(slug, textOf(item, "batch_id"));
        if (!source) continue;
        for (const Json &arrived : batchesOf(slug)) {
          if (textOf(arrived, "product_id") != textOf(*source, "product_id") || textOf(arrived, "batch_no") != textOf(*source, "batch_no") ||
              textOf(arrived, "branch_id") != to) {
            continue;
          }
          moveBatch(slug, textOf(arrived, "id"), -integerOf(item, "qty"), "transfer_out", "stock_transfer.cancel");
          break;
        }
        moveBatch(slug, textOf(item, "batch_id"), integerOf(item, "qty"), "transfer_in", "stock_transfer.cancel");
      }
      return std::nullopt;
    }
    if (status != "sent") return std::nullopt;  // a draft cancelled moves nothing
    for (const Json &item : items) {
      if (!textOf(item, "unit_id").empty()) {
        if (Json *unit = unitOf(slug, textOf(item, "unit_id"))) {
          (*unit)["is_draft"] = false;
          unit->erase("on_transfer");
        }
        setUnitStatus(slug, textOf(item, "unit_id"), "in_stock", receive ? to : from);
        continue;
      }
      const Json *source = batchOf(slug, textOf(item, "batch_id"));
      if (!receive || !source) {
        moveBatch(slug, textOf(item, "batch_id"), integerOf(item, "qty"), "transfer_in", "stock_transfer.cancel");
        continue;
      }
      // The goods arrive as the same lot at the destination: its batch there, made on first arrival.
      Json line{{"product_id", (*source)["product_id"]}, {"batch_no", (*source)["batch_no"]},
                {"expiry_date", source->value("expiry_date", Json(""))}, {"qty", integerOf(item, "qty")}};
      if (source->contains("cost_minor")) line["unit_cost_minor"] = (*source)["cost_minor"];
      receiveIntoBatch(slug, line, to, "transfer_in", "stock_transfer");
    }
    return std::nullopt;
  }

  // --- Cash drops queued at the counter: approved when a manager attested them ------------------------------
  if (kind == "cash_drop.create") {
    // Queued at the counter; it counts against the drawer once a manager approved it (its approval may
    // have come first).
    Json drop = payload;
    drop.erase("manager_pin_hash");
    drop.erase("approval");
    drop["created_by"] = caller.user.value("id", Json(""));
    if (Json *known = recordIn(workspace["cash_drops"], "id", textOf(payload, "id"))) {
      for (auto it = drop.begin(); it != drop.end(); ++it) {
        if (!known->contains(it.key())) (*known)[it.key()] = it.value();
      }
      return std::nullopt;
    }
    workspace["cash_drops"].push_back(std::move(drop));
    return std::nullopt;
  }
  if (kind == "cash_drop.reverse") {
    const std::string id = !textOf(payload, "drop_id").empty() ? textOf(payload, "drop_id") : textOf(payload, "id");
    Json *drop = recordIn(listOf(workspace, "cash_drops"), "id", id);
    if (!drop) return refusal("not_found", "No such cash drop");
    if (drop->contains("reversed_at")) return refusal("already_reversed", "This cash drop is already reversed");
    (*drop)["reversed_at"] = QDateTime::currentSecsSinceEpoch();
    return std::nullopt;
  }
  return std::nullopt;
}

void ApiStandin::restockLine(const QString &slug, Json &lineRecord, qint64 qty, const char *reason) {
  using namespace api_standin_books_detail;
  if (qty <= 0) return;
  if (lineRecord["payload"].contains("qty_milli")) {
    // `qty` is a weight in thousandths: what goes back is that share of what the line took, counted over all
    // its refunds so that the last one gives back the rest.
    const qint64 milli = std::max<qint64>(1, integerOf(lineRecord["payload"], "qty_milli"));
    const std::string batchId = textOf(lineRecord["payload"], "batch_id");
    const qint64 before = integerOf(lineRecord, "refunded_milli");
    const qint64 after = before + qty;
    lineRecord["refunded_milli"] = after;
    const double taken = double(integerOf(lineRecord, "base_qty"));
    const qint64 back = std::llround(taken * double(after) / double(milli)) - std::llround(taken * double(before) / double(milli));
    if (lineRecord.contains("base_qty") && back > 0) moveBatch(slug, batchId, back, "restock", reason);
    return;
  }
  lineRecord["refunded_qty"] = integerOf(lineRecord, "refunded_qty") + qty;
  const Json &line = lineRecord["payload"];
  if (!textOf(line, "unit_id").empty()) {
    setUnitStatus(slug, textOf(line, "unit_id"), "in_stock", std::nullopt);
    return;
  }
  if (!lineRecord.contains("base_qty")) return;  // a service, or a line whose movement never came
  const qint64 sold = integerOf(line, "qty");
  const qint64 base = sold > 0 ? integerOf(lineRecord, "base_qty") * qty / sold : integerOf(lineRecord, "base_qty");
  if (base <= 0) return;
  const Json *lots = drawnLotsOf(line);
  if (!lots) {
    moveBatch(slug, textOf(line, "batch_id"), base, "restock", reason);
    return;
  }
  // Each lot gets back at most what it gave, the lot drawn last first (the first drawn is the one due
  // first, and goes back last).
  qint64 left = base;
  for (auto lot = lots->rbegin(); lot != lots->rend() && left > 0; ++lot) {
    const std::string batchId = textOf(*lot, "batch_id");
    const qint64 gave = integerOf(lineRecord.value("lot_base", Json::object()), batchId.c_str());
    const qint64 back = std::min(left, gave - integerOf(lineRecord.value("lot_restocked", Json::object()), batchId.c_str()));
    if (back <= 0) continue;
    lineRecord["lot_restocked"][batchId] = integerOf(lineRecord.value("lot_restocked", Json::object()), batchId.c_str()) + back;
    moveBatch(slug, batchId, back, "restock", reason);
    left -= back;
  }
}

void ApiStandin::bookDeferred(const QString &slug, Json &workspace, const Json &applied) {
  using namespace api_standin_books_detail;
  for (const Json &unitId : applied.value("sold_units", Json::array())) {
    setUnitStatus(slug, unitId.get<std::string>(), "sold", std::nullopt);
  }
  for (const Json &entry : applied.value("restock", Json::array())) {
    for (Json &record : workspace["applied"]) {
      if (textOf(record, "local_id") == textOf(entry, "line")) restockLine(slug, record, integerOf(entry, "qty"), "refund");
    }
  }
}

std::optional<ApiStandin::Refusal> ApiStandin::lotClash(const QString &slug, const Json &lines, const std::string &branchId) {
  using namespace api_standin_books_detail;
  for (const Json &line : lines) {
    const std::string expiry = expiryDayOf(line);
    if (expiry.empty() || textOf(line, "batch_no").empty()) continue;
    for (const Json &batch : batchesOf(slug)) {
      if (textOf(batch, "product_id") != textOf(line, "product_id") || textOf(batch, "batch_no") != textOf(line, "batch_no") ||
          textOf(batch, "branch_id") != branchId) {
        continue;
      }
      const std::string stored = textOf(batch, "expiry_date").substr(0, 10);
      if (!stored.empty() && stored != expiry) {
        return refusal("lot_expiry_mismatch", "Batch " + textOf(line, "batch_no") + " is in stock with expiry " + stored);
      }
    }
  }
  return std::nullopt;
}

std::optional<ApiStandin::Json> ApiStandin::unit(const QString &slug, const QString &unitId) {
  const Json *found = unitOf(slug, unitId.toStdString());
  return found ? std::optional<Json>(*found) : std::nullopt;
}

const ApiStandin::Json *ApiStandin::appliedRecord(const Json &workspace, const std::string &localId) {
  for (const Json &record : workspace["applied"]) {
    if (api_standin_books_detail::textOf(record, "local_id") == localId) return &record;
  }
  return nullptr;
}

const ApiStandin::Json *ApiStandin::appliedSale(const Json &workspace, const std::string &saleId) {
  using namespace api_standin_books_detail;
  if (saleId.empty()) return nullptr;
  for (const Json &record : workspace["applied"]) {
    const std::string kind = textOf(record, "kind");
    if (kind != "sales" && kind != "sale.create") continue;
    if (textOf(record["answer"], "server_id") == saleId || textOf(record, "local_id") == saleId) return &record;
  }
  return nullptr;
}

ApiStandin::Json ApiStandin::books(const QString &slug) {
  using namespace api_standin_books_detail;
  Json batches = Json::array();
  for (const Json &batch : batchesOf(slug)) {
    batches.push_back(Json{{"id", batch.value("id", Json())}, {"product_id", batch.value("product_id", Json())},
                           {"batch_no", batch.value("batch_no", Json())}, {"branch_id", batch.value("branch_id", Json())},
                           {"stock_qty", integerOf(batch, "stock_qty")}});
  }
  Json units = Json::array();
  for (const Json &unit : unitsOf(slug)) {
    units.push_back(Json{{"id", unit.value("id", Json())}, {"product_id", unit.value("product_id", Json())},
                         {"branch_id", unit.value("branch_id", Json())}, {"status", unit.value("status", Json("in_stock"))},
                         {"is_draft", unit.value("is_draft", false)}});
  }
  Json shifts = Json::array();
  for (const Json &shift : this->shifts(slug)) {
    Json figures = shiftCash(slug, shift);
    figures["id"] = shift["id"];
    figures["branch_id"] = shift.value("branch_id", Json());
    figures["status"] = shift.value("status", Json());
    figures["counted_cash_minor"] = shift.value("closing_counted_minor", Json());
    shifts.push_back(std::move(figures));
  }
  Json customers = Json::array();
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  for (const Json &customer : workspace.value("customers", Json::array())) {
    customers.push_back(Json{{"id", customer.value("id", Json())}, {"name", customer.value("name", Json())},
                             {"on_account_balance_minor", integerOf(customer, "on_account_balance_minor")},
                             {"points_balance", integerOf(customer, "points_balance")}});
  }
  // What the shop owes each supplier, and how much of each order came in.
  Json suppliers = Json::array();
  for (const Json &supplier : this->suppliers(slug)) {
    suppliers.push_back(Json{{"id", supplier.value("id", Json())}, {"name", supplier.value("name", Json())},
                             {"balance_minor", integerOf(supplier, "balance_minor")}});
  }
  Json orders = Json::array();
  for (const Json &order : purchaseOrders(slug)) {
    Json lines = Json::array();
    for (const Json &line : order.value("lines", Json::array())) {
      lines.push_back(Json{{"product_id", line.value("product_id", Json())}, {"qty_ordered", integerOf(line, "qty_ordered")},
                           {"qty_received", integerOf(line, "qty_received")}});
    }
    orders.push_back(Json{{"po_no", order.value("po_no", Json())}, {"status", order.value("status", Json())}, {"lines", lines}});
  }
  // The courier parcels booked (each with its fee and the amount it collects) and the text messages sent.
  Json shipments = Json::array();
  for (const Json &shipment : workspace.value("shipments", Json::array())) {
    shipments.push_back(Json{{"id", shipment.value("id", Json())}, {"order_id", shipment.value("order_id", Json())},
                             {"provider", shipment.value("provider", Json())}, {"fee_minor", integerOf(shipment, "fee_minor")},
                             {"cod_amount_minor", integerOf(shipment, "cod_amount_minor")}});
  }
  const Json sms = workspace.value("sms", Json::object());
  const Json smsBooks{{"sent", qint64(sms.value("sends", Json::array()).size())},
                      {"balance", integerOf(sms.value("credit", Json::object()), "balance")}};
  return Json{{"workspace", slug.toStdString()}, {"batches", batches}, {"units", units}, {"shifts", shifts},
              {"customers", customers}, {"sales", qint64(sales(slug).size())}, {"suppliers", suppliers},
              {"purchase_orders", orders}, {"shipments", shipments}, {"sms", smsBooks}};
}

}  // namespace tavro::test

namespace tavro::test {

void ApiStandin::bookCash(const QString &slug, const std::string &branchId, qint64 amountMinor, const char *source,
                          const std::string &ref) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  api_standin_books_detail::listOf(workspace, "cash_book")
      .push_back(Json{{"at", QDateTime::currentSecsSinceEpoch()}, {"branch_id", branchId}, {"amount_minor", amountMinor},
                      {"source", source}, {"ref", ref}});
}

ApiStandin::Json ApiStandin::shiftCash(const QString &slug, const Json &shift) {
  using namespace api_standin_books_detail;
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  const std::string shiftId = textOf(shift, "id");
  const std::string branchId = textOf(shift, "branch_id");
  const qint64 opened = integerOf(shift, "opened_at");
  const qint64 closed = shift.value("closed_at", Json()).is_number() ? integerOf(shift, "closed_at") : QDateTime::currentSecsSinceEpoch();
  qint64 cashSales = 0, cashRefunds = 0, drops = 0, duesIn = 0, receiptsIn = 0, paidOut = 0;
  for (const Json &sale : sales(slug)) {
    if (textOf(sale, "shift_id") != shiftId || sale.contains("voided_at")) continue;
    for (const Json &tender : sale.value("tenders", Json::array())) {
      const std::string kind = textOf(tender, "kind").empty() ? textOf(tender, "method") : textOf(tender, "kind");
      if (kind == "cash") cashSales += integerOf(tender, "amount_minor");
    }
  }
  for (const Json &refund : workspace.value("refunds", Json::array())) {
    if (textOf(refund, "shift_id") == shiftId && textOf(refund, "method") == "cash") cashRefunds += integerOf(refund, "amount_minor");
  }
  for (const Json &drop : workspace.value("cash_drops", Json::array())) {
    if (textOf(drop, "shift_id") == shiftId && drop.contains("approved_at") && !drop.contains("reversed_at")) {
      drops += integerOf(drop, "amount_minor");
    }
  }
  // Cash taken in or paid out without a sale counts in the shift open at its branch then; money booked
  // without a branch counts where no other branch's shift was open beside this one.
  const auto otherShiftOpenAt = [&](qint64 at) {
    for (const Json &other : workspace["shifts"]) {
      if (textOf(other, "id") == shiftId) continue;
      const qint64 end = other.value("closed_at", Json()).is_number() ? integerOf(other, "closed_at") : closed + 1;
      if (integerOf(other, "opened_at") <= at && at <= end) return true;
    }
    return false;
  };
  for (const Json &entry : workspace.value("cash_book", Json::array())) {
    const qint64 at = integerOf(entry, "at");
    if (at < opened || at > closed) continue;
    const std::string where = textOf(entry, "branch_id");
    if (where.empty() ? otherShiftOpenAt(at) : where != branchId) continue;
    const std::string source = textOf(entry, "source");
    const qint64 amount = integerOf(entry, "amount_minor");
    if (source == "due_settlement") duesIn += amount;
    else if (source == "cash_receipt") receiptsIn += amount;
    else paidOut -= amount;
  }
  const qint64 opening = integerOf(shift, "opening_float_minor");
  return Json{{"opening_float_minor", opening},
              {"cash_sales_minor", cashSales},
              {"cash_refunds_minor", cashRefunds},
              {"cash_dues_minor", duesIn},
              {"cash_receipts_minor", receiptsIn},
              {"cash_drop_minor", drops},
              {"drawer_expense_minor", paidOut},
              {"expected_cash_minor", opening + cashSales - cashRefunds + duesIn + receiptsIn - drops - paidOut}};
}

}  // namespace tavro::test
