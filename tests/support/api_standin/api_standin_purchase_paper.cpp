// The stand-in's purchase order, reorder and supplier invoice paths: the orders of the purchasing books
// (the pharmacy's with a draft that needs approval, one awaiting approval and one rejected) with what their
// receipts took in, an order's edit; the reorder suggestions grouped by supplier from the shop's low products
// and the draft order they make; a supplier invoice with its payments, and its dispute flag.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <unordered_map>

namespace tavro::test {

// The list pages of the screens' own file.
namespace api_standin_screens_detail {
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

}  // namespace api_standin_purchase_paper_detail

void ApiStandin::routePurchasePaper() {
  using namespace api_standin_purchase_paper_detail;
  // The orders list again, with the orders of the approval steps first.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json orders = purchaseOrders(caller.slug);
    const QString status = request.query.queryItemValue(QStringLiteral("status"));
    const bool open = request.query.queryItemValue(QStringLiteral("open")) == QLatin1String("true");
    Json kept = Json::array();
    for (const Json &order : orders) {
      const std::string state = paperText(order, "status");
      if (!status.isEmpty() && state != status.toStdString()) continue;
      if (open && state != "sent" && state != "partially_received") continue;
      Json row = order;
      row.erase("lines");
      kept.push_back(std::move(row));
    }
    return api_standin_screens_detail::listPage(kept, request);
  });
  // The shop's products at or below their reorder level (10 without one), as the books hold them at the branch
  // asked for (or at every branch): with what is on its way there, how many days the stock lasts at the pace
  // of the last "days" of sales, and enough to order to hold twice the level, in whole packs; grouped by the
  // supplier of each product's latest finalized goods receipt.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString branchId = request.query.queryItemValue(QStringLiteral("branch_id"));
    bool given = false;
    const qint64 days = std::max<qint64>(1, request.query.queryItemValue(QStringLiteral("days")).toLongLong(&given));
    const qint64 window = given ? days : 30;
    const auto number = [](const Json &object, const char *key) {
      return object.contains(key) && object[key].is_number() ? object[key].get<qint64>() : qint64(0);
    };
    std::vector<const Json *> products;
    for (const Json &product : productsOf(caller.slug)) {
      if (paperText(product, "status") != "archived" && product.value("stock_tracked", true)) products.push_back(&product);
    }
    std::unordered_map<std::string, qint64> onHand = onHandOf(caller.slug, products, branchId);
    // What the sales of the window took, in base units, product by product.
    std::unordered_map<std::string, qint64> sold;
    const qint64 since = QDateTime::currentSecsSinceEpoch() - window * 86'400;
    for (const Json &sale : sales(caller.slug)) {
      if (sale.contains("voided_at") || number(sale, "applied_at") < since) continue;
      if (!branchId.isEmpty() && paperText(sale, "branch_id") != branchId.toStdString()) continue;
      for (const Json &line : sale.value("lines", Json::array())) {
        sold[paperText(line, "product_id")] += line.contains("base_qty") ? number(line, "base_qty") : number(line, "qty");
      }
    }
    // What is on its way: the lines of the transfers sent and not yet received.
    std::unordered_map<std::string, qint64> inTransit;
    for (const Json &transfer : state_["workspaces"][caller.slug.toStdString()].value("stock_transfers", Json::array())) {
      if (paperText(transfer, "status") != "sent") continue;
      if (!branchId.isEmpty() && paperText(transfer, "to_branch_id") != branchId.toStdString()) continue;
      for (const Json &item : transfer.value("items", Json::array())) {
        std::string productId = paperText(item, "product_id");
        if (const Json *batch = batchOf(caller.slug, paperText(item, "batch_id")); batch && productId.empty()) productId = paperText(*batch, "product_id");
        inTransit[productId] += number(item, "qty");
      }
    }
    // The supplier each product last came from.
    std::unordered_map<std::string, std::pair<std::string, std::string>> supplierOf;
    std::unordered_map<std::string, qint64> receivedAt;
    for (const Json &receipt : goodsReceiptsOf(caller.slug)) {
      if (paperText(receipt, "status") != "finalized" || paperText(receipt, "supplier_id").empty()) continue;
      const qint64 at = number(receipt, "finalized_at");
      for (const Json &line : receipt.value("lines", Json::array())) {
        const std::string productId = paperText(line, "product_id");
        if (receivedAt.count(productId) && receivedAt[productId] > at) continue;
        receivedAt[productId] = at;
        supplierOf[productId] = {paperText(receipt, "supplier_id"), paperText(receipt, "supplier_name")};
      }
    }
    std::vector<std::string> order;
    std::unordered_map<std::string, std::pair<std::string, Json>> bySupplier;  // name, lines
    for (const Json *product : products) {
      const std::string id = paperText(*product, "id");
      const qint64 level = lowStockLevel(*product);  // in the units of its stock
      if (onHand[id] > level) continue;
      const qint64 pack = std::max<qint64>(1, number(*product, "pack_size"));
      const qint64 short_ = std::max<qint64>(0, 2 * level - onHand[id] - inTransit[id]);
      Json line{{"product_id", id}, {"name", paperText(*product, "name")}, {"sku", paperText(*product, "sku")},
                {"on_hand", onHand[id]}, {"in_transit_qty", inTransit[id]}, {"reorder_level", level}, {"pack_size", pack},
                {"velocity_per_day", sold[id] > 0 ? Json(double(sold[id]) / double(window)) : Json()},
                {"days_of_stock", sold[id] > 0 ? Json(double(onHand[id]) * double(window) / double(sold[id])) : Json()},
                {"suggested_qty", (short_ + pack - 1) / pack * pack}};
      if (!paperText(*product, "name_bn").empty()) line["name_bn"] = paperText(*product, "name_bn");
      const auto supplier = supplierOf.find(id);
      const std::string key = supplier == supplierOf.end() ? std::string() : supplier->second.first;
      if (!bySupplier.count(key)) order.push_back(key);
      auto &group = bySupplier[key];
      if (supplier != supplierOf.end()) group.first = supplier->second.second;
      if (!group.second.is_array()) group.second = Json::array();
      group.second.push_back(std::move(line));
    }
    // The suppliers first, in the order their first product came; the products of no supplier last.
    std::stable_partition(order.begin(), order.end(), [](const std::string &key) { return !key.empty(); });
    Json groups = Json::array();
    for (const std::string &key : order) {
      Json group{{"supplier_id", key.empty() ? Json() : Json(key)}, {"line_count", bySupplier[key].second.size()},
                 {"lines", bySupplier[key].second}};
      if (!key.empty()) group["supplier_name"] = bySupplier[key].first;
      groups.push_back(std::move(group));
    }
    return paperOk(Json{{"groups", std::move(groups)}, {"params", Json{{"days", window}}}});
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
  if (order) {
    for (const Json &known : purchaseOrders(caller->slug)) {
      if (paperText(known, "id") != id) continue;
      if (patch) return paperOk(Json{{"id", id}, {"updated", true}});
      return paperOk(known);
    }
    return paperRefused(404, "not_found", "No such purchase order");
  }
  Json detail;
  for (const Json &known : supplierInvoices(caller->slug)) {
    if (paperText(known, "id") == id) detail = known;
  }
  if (detail.is_null()) return paperRefused(404, "not_found", "No such supplier invoice");
  if (read) {
    // Its payments, as the payments list holds them.
    Json payments = Json::array();
    for (const Json &payment : supplierPayments(caller->slug)) {
      if (paperText(payment, "invoice_id") == id) payments.push_back(payment);
    }
    detail["payments"] = std::move(payments);
    return paperOk(detail);
  }
  Json &flags = state_["workspaces"][caller->slug.toStdString()]["disputed_invoices"];
  if (!flags.is_object()) flags = Json::object();
  const bool disputed = request.bodyJson().value("disputed", false);
  const bool changed = flags.value(id, false) != disputed;
  flags[id] = disputed;
  save();
  for (const Json &known : supplierInvoices(caller->slug)) {
    if (paperText(known, "id") == id) return paperOk(Json{{"status", known["status"]}, {"changed", changed}});
  }
  return paperRefused(404, "not_found", "No such supplier invoice");
}

}  // namespace tavro::test
