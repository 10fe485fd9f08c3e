// The stand-in's purchase order, reorder and supplier invoice paths: the pharmacy's orders with a draft
// that needs approval, one awaiting approval (submitted by a pharmacist) and one rejected; an order's edit;
// the reorder suggestions grouped by supplier from the shop's low products and the draft order they make;
// one supplier invoice with its payments, and its dispute flag.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUrl>

namespace tavro::test {

// The demo orders and list pages of the screens' own file.
namespace api_standin_screens_detail {
ApiStandin::Json pharmacyPurchaseOrders(qint64 now);
ApiStandin::Json pharmacyPurchaseOrderLines(const std::string &orderId);
ApiStandin::Json pharmacySupplierInvoices(qint64 now);
ApiStandin::Json pharmacySupplierPayments(qint64 now);
LoopbackHttpResponse listPage(const ApiStandin::Json &all, const LoopbackHttpRequest &request);
}  // namespace api_standin_screens_detail

namespace api_standin_purchase_paper_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse paperOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse paperRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string paperText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 paperNow() { return QDateTime::currentSecsSinceEpoch(); }

// The orders the approval steps show, on top of the screens' sent and received ones.
Json paperOrders(qint64 now) {
  Json orders = Json::array(
      {Json{{"id", "po_000005"}, {"po_no", "PO-000005"}, {"supplier_id", "sup_incepta"}, {"supplier_name", "Incepta Depot Dhanmondi"},
            {"branch_id", "brn_dhanmondi"}, {"status", "draft"}, {"approval_required", true}, {"subtotal_minor", 540000},
            {"vat_minor", 93960}, {"total_minor", 633960}, {"expected_date", now + 4 * 86400}, {"created_at", now - 3600}},
       Json{{"id", "po_000004"}, {"po_no", "PO-000004"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
            {"branch_id", "brn_dhanmondi"}, {"status", "pending_approval"}, {"approval_required", true}, {"subtotal_minor", 1800000},
            {"vat_minor", 313200}, {"total_minor", 2113200}, {"created_by_user_id", "usr_pharm_farzana"},
            {"submitted_by_user_id", "usr_pharm_farzana"}, {"submitted_at", now - 5400}, {"created_at", now - 86400}},
       Json{{"id", "po_000003"}, {"po_no", "PO-000003"}, {"supplier_id", "sup_beximco"}, {"supplier_name", "Beximco Pharma Distribution"},
            {"branch_id", "brn_dhanmondi"}, {"status", "rejected"}, {"approval_required", true}, {"subtotal_minor", 96000},
            {"vat_minor", 0}, {"total_minor", 96000}, {"submitted_by_user_id", "usr_pharm_farzana"}, {"submitted_at", now - 2 * 86400},
            {"rejected_by_user_id", "usr_demo-pharmacy_1"}, {"rejected_at", now - 86400},
            {"rejection_reason", "Beximco's price went up — ask for the old rate first"}, {"created_at", now - 3 * 86400}}});
  for (const Json &order : api_standin_screens_detail::pharmacyPurchaseOrders(now)) orders.push_back(order);
  return orders;
}

Json paperOrderLines(const std::string &id) {
  if (id == "po_000005") {
    return Json::array({Json{{"id", "pol_5_1"}, {"product_id", "prd_000003"}, {"product_name", "Monas 10 mg"}, {"product_sku", "MON-10"},
                             {"qty_ordered", 300}, {"qty_received", 0}, {"unit_cost_minor", 1800}, {"vat_rate_bps", 1740},
                             {"line_total_minor", 540000}}});
  }
  if (id == "po_000004") {
    return Json::array({Json{{"id", "pol_4_1"}, {"product_id", "prd_000001"}, {"product_name", "Napa 500 mg #1"}, {"variant_label", "Strip of 10"},
                             {"qty_ordered", 1000}, {"qty_received", 0}, {"unit_cost_minor", 1800}, {"vat_rate_bps", 1740},
                             {"line_total_minor", 1800000}}});
  }
  if (id == "po_000003") {
    return Json::array({Json{{"id", "pol_3_1"}, {"product_id", "prd_000002"}, {"product_name", "Seclo 500 mg #2"}, {"qty_ordered", 120},
                             {"qty_received", 0}, {"unit_cost_minor", 800}, {"line_total_minor", 96000}}});
  }
  return api_standin_screens_detail::pharmacyPurchaseOrderLines(id);
}

Json paperInvoiceDetail(const std::string &id, qint64 now, const Json &flags) {
  for (Json invoice : api_standin_screens_detail::pharmacySupplierInvoices(now)) {
    if (paperText(invoice, "id") != id) continue;
    invoice["invoice_date"] = now - 8 * 86400;
    invoice["grn_id"] = "grn_000001";
    invoice["grn_no"] = "GRN-000001";
    invoice["notes"] = "Challan SQ-2291 came with the first van";
    invoice["paid_minor"] = 400000;
    invoice["status"] = flags.value(id, false) ? "disputed" : "partial";
    invoice["payments"] = Json::array({Json{{"id", "spay_000002"}, {"payment_no", "PAY-000002"}, {"invoice_id", id}, {"method", "bkash"},
                                            {"amount_minor", 400000}, {"paid_at", now - 3 * 86400}}});
    return invoice;
  }
  return Json();
}

}  // namespace api_standin_purchase_paper_detail

void ApiStandin::routePurchasePaper() {
  using namespace api_standin_purchase_paper_detail;
  // The orders list again, with the orders of the approval steps first.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), [](const Caller &caller, const LoopbackHttpRequest &request) {
    Json orders = caller.slug == QLatin1String(kPharmacy) ? paperOrders(paperNow()) : Json::array();
    const QString status = request.query.queryItemValue(QStringLiteral("status"));
    const bool open = request.query.queryItemValue(QStringLiteral("open")) == QLatin1String("true");
    Json kept = Json::array();
    for (const Json &order : orders) {
      const std::string state = paperText(order, "status");
      if (!status.isEmpty() && state != status.toStdString()) continue;
      if (open && state != "sent" && state != "partially_received") continue;
      kept.push_back(order);
    }
    return api_standin_screens_detail::listPage(kept, request);
  });
  // The shop's products at or below their reorder level, grouped by their first batch's supplier.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json square = Json::array();
    Json unassigned = Json::array();
    int index = 0;
    for (const Json &product : productsOf(caller.slug)) {
      if (index >= 6) break;
      const qint64 pack = product.contains("pack_size") && product["pack_size"].is_number_integer() ? product["pack_size"].get<qint64>() : 1;
      const double days[] = {3.5, 6.99, 9, 14, 21, 2};
      Json line{{"product_id", paperText(product, "id")}, {"name", paperText(product, "name")}, {"sku", paperText(product, "sku")},
                {"on_hand", 4 + index * 3}, {"in_transit_qty", index == 1 ? 20 : 0}, {"reorder_level", 30}, {"pack_size", pack},
                {"days_of_stock", days[index]}, {"suggested_qty", index == 4 ? 0 : 24 + index * 12}};
      if (!paperText(product, "name_bn").empty()) line["name_bn"] = paperText(product, "name_bn");
      (index < 5 ? square : unassigned).push_back(std::move(line));
      ++index;
    }
    Json groups = Json::array();
    if (!square.empty()) {
      groups.push_back(Json{{"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."}, {"line_count", square.size()},
                            {"lines", std::move(square)}});
    }
    if (!unassigned.empty()) groups.push_back(Json{{"supplier_id", nullptr}, {"line_count", unassigned.size()}, {"lines", std::move(unassigned)}});
    return paperOk(Json{{"groups", std::move(groups)}, {"params", Json::object()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/reorder-suggestions/draft-po"), [](const Caller &, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (paperText(body, "branch_id").empty()) return paperRefused(400, "validation_error", "branch_id is required");
    if (!body.contains("lines") || !body["lines"].is_array() || body["lines"].empty()) {
      return paperRefused(400, "validation_error", "At least one line is required");
    }
    return paperOk(Json{{"id", "po_000005"}, {"po_no", "PO-000005"}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerPurchasePaperPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_purchase_paper_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", ...
  if (segments.size() != 4) return std::nullopt;
  const bool order = segments.at(2) == QLatin1String("purchase-orders");
  const bool invoice = segments.at(2) == QLatin1String("supplier-invoices");
  const bool read = request.method == QLatin1String("GET");
  const bool patch = request.method == QLatin1String("PATCH");
  if (!(order && (read || patch)) && !(invoice && (read || patch))) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return paperRefused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(3).toStdString();
  const qint64 now = paperNow();
  Json &flags = state_["workspaces"][caller->slug.toStdString()]["disputed_invoices"];
  if (!flags.is_object()) flags = Json::object();
  if (order) {
    const Json orders = caller->slug == QLatin1String(kPharmacy) ? paperOrders(now) : Json::array();
    for (const Json &known : orders) {
      if (paperText(known, "id") != id) continue;
      if (patch) return paperOk(Json{{"id", id}, {"updated", true}});
      Json detail = known;
      detail["lines"] = paperOrderLines(id);
      return paperOk(detail);
    }
    return paperRefused(404, "not_found", "No such purchase order");
  }
  const Json detail = caller->slug == QLatin1String(kPharmacy) ? paperInvoiceDetail(id, now, flags) : Json();
  if (detail.is_null()) return paperRefused(404, "not_found", "No such supplier invoice");
  if (read) return paperOk(detail);
  const Json body = request.bodyJson();
  const bool disputed = body.value("disputed", false);
  const bool changed = flags.value(id, false) != disputed;
  flags[id] = disputed;
  save();
  return paperOk(Json{{"status", disputed ? "disputed" : "partial"}, {"changed", changed}});
}

}  // namespace tavro::test
