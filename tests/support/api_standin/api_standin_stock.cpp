// The stand-in's stock corrections, movement ledger and distribution orders: a batch adjusted or written
// off changes its stock and is booked in the ledger; the ledger pages by 50 with its product, branch and
// kind filters; distribution drafts are made, listed, finalized (each line's goods leave their batch for
// the same lot at the line's branch) and cancelled.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>

namespace tavro::test {

namespace api_standin_stock_detail {

using Json = ApiStandin::Json;

// Wraps the payload under "data" with ok true and status 200; refused gives the opposite shape, ok
// false with a code and message under "error".
LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Reads a string leniently: a missing key, a null or a value of another type gives the empty
// string instead of throwing, so callers test only for empty.
std::string textAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Gives 0 for a missing key and for anything not stored as a JSON integer, so "3" and 2.5 both
// read as 0. The quantity checks below rely on this: a malformed quantity fails the same "less
// than 1" test as a real zero.
qint64 integerAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// Only the length is tested: a string of exactly 64 characters counts as a given PIN hash, while a
// missing or non-string value reads as empty and does not.
bool pinGiven(const Json &body) { return textAt(body, "manager_pin_hash").size() == 64; }

// The product's list names on a movement of its batch, as the server joins them.
void nameMovement(Json &movement, const std::vector<Json> &products) {
  // The names are copied into the movement at booking time. When no product has this id the
  // movement stays without name fields, and a product lacking a name gives an empty string.
  const std::string productId = textAt(movement, "product_id");
  for (const Json &product : products) {
    if (textAt(product, "id") != productId) continue;
    movement["brand_name"] = product.value("name", Json(""));
    movement["generic_name"] = product.value("generic_name", Json(""));
    return;
  }
}

}  // namespace api_standin_stock_detail

// Returns the workspace's ledger by reference, so callers edit the stored state directly. The
// first call for a workspace also creates the distribution order list and its counter, which is
// why the distribution code calls this before touching either; later calls change nothing.
ApiStandin::Json &ApiStandin::stockMovementsOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("stock_movements")) {
    // A few receipts of the demo lots, so the ledger has something to show.
    Json movements = Json::array();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int n = 0;
    for (const Json &batch : batchesOf(slug)) {
      // At most 12 batches are seeded, taken in stored order.
      if (n >= 12) break;
      // The braces are evaluated left to right, so ++n in the id takes effect before created_at
      // reads n: the first row is mov_seed_1 dated one hour ago, the second mov_seed_2 dated two
      // hours ago. The seeded rows therefore already run newest first.
      movements.push_back(Json{{"id", "mov_seed_" + std::to_string(++n)}, {"product_id", batch.value("product_id", Json(""))},
                               {"batch_no", batch.value("batch_no", Json(""))}, {"branch_id", batch.value("branch_id", Json())},
                               {"kind", "in"}, {"qty_delta", batch.value("stock_qty", Json(0))}, {"created_at", now - n * 3600},
                               {"unit_cost_minor", batch.value("cost_minor", Json())}, {"reason_code", "opening_stock"}});
      api_standin_stock_detail::nameMovement(movements.back(), productsOf(slug));
    }
    // These three keys are set together, and the presence of stock_movements alone marks them all
    // as made. Setting that key elsewhere without the other two would leave the distribution
    // routes without their list and counter.
    workspace["stock_movements"] = movements;
    workspace["distribution_orders"] = Json::array();
    workspace["next_distribution"] = 1;
  }
  return workspace["stock_movements"];
}

// Writes only the ledger row; the batch's stock_qty is not changed here. The delta is signed,
// negative for goods that leave.
void ApiStandin::bookMovement(const QString &slug, const Json &batch, const char *kind, qint64 delta, const std::string &reason) {
  Json &movements = stockMovementsOf(slug);
  // The id joins the row's position with the time in milliseconds: after 12 seeded rows the next
  // id starts with mov_13_. The position keeps two rows booked within the same millisecond apart.
  const std::string id = "mov_" + std::to_string(movements.size() + 1) + "_" + std::to_string(QDateTime::currentMSecsSinceEpoch());
  Json movement{{"id", id}, {"product_id", batch.value("product_id", Json(""))}, {"batch_no", batch.value("batch_no", Json(""))},
                {"branch_id", batch.value("branch_id", Json())}, {"kind", kind}, {"qty_delta", delta},
                {"created_at", QDateTime::currentSecsSinceEpoch()}, {"reason", reason}};
  api_standin_stock_detail::nameMovement(movement, productsOf(slug));
  // New rows go in at the front, so the first page of the ledger shows the latest movements
  // without sorting.
  movements.insert(movements.begin(), movement);
}

void ApiStandin::routeStock() {
  using namespace api_standin_stock_detail;
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/write-offs"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (std::optional<LoopbackHttpResponse> refusedRight = stockCorrectionRefusal(caller, body)) return *refusedRight;
    const Json lines = body.value("lines", Json::array());
    if (!lines.is_array() || lines.empty()) return refused(400, "validation_error", "No lines");
    // Every line is checked before any is booked: a refused write-off takes nothing.
    qint64 value = 0;
    // Quantities are summed per batch because one batch may appear on several lines. With 10 in
    // stock, lines of 6 and 5 each fit alone, but the second brings the sum to 11 and the whole
    // write-off is refused.
    std::map<std::string, qint64> taken;
    for (const Json &line : lines) {
      const std::string batchId = textAt(line, "batch_id");
      const Json *found = batchOf(caller.slug, batchId);
      if (!found) return refused(404, "batch_not_found", "Batch not found");
      const qint64 qty = integerAt(line, "qty");
      taken[batchId] += qty;
      if (qty < 1 || taken[batchId] > integerAt(*found, "stock_qty")) return refused(409, "insufficient_stock", "Not enough stock");
      // The loss is valued at cost: 3 units at a cost_minor of 250 add 750. A batch without an
      // integer cost adds 0.
      value += qty * integerAt(*found, "cost_minor");
    }
    for (const Json &line : lines) {
      moveBatch(caller.slug, textAt(line, "batch_id"), -integerAt(line, "qty"), "wastage", textAt(line, "reason_code"));
    }
    // The activity entry is filed under the first line's batch only; the full list of lines
    // travels in its details.
    noteActivity(caller.slug, caller.user, "stock.written_off", "batches", textAt(lines.front(), "batch_id"),
                 Json{{"lines", lines}, {"value_minor", value}});
    save();
    return okData(Json{{"total_value_minor", value}});
  });
  // One lot received straight into stock (the add-batch sheet, quick stock): its goods go into the product's
  // lot of that number at that branch, or a new one; a repeat of the same client request id is answered
  // as the first time and books nothing.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/batches"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object()) return refused(400, "validation_error", "A batch is an object");
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    const std::string requestId = textAt(body, "client_request_id");
    // The stored answer is returned before any other check, so a repeat gets it even when the rest
    // of its body differs. On first use batch_requests is created as null, and contains on null is
    // false. Without a request id each call books again.
    if (!requestId.empty() && workspace["batch_requests"].contains(requestId)) return okData(workspace["batch_requests"][requestId]);
    const std::string productId = textAt(body, "product_id");
    const std::vector<Json> &products = productsOf(caller.slug);
    if (std::none_of(products.begin(), products.end(), [&](const Json &p) { return textAt(p, "id") == productId; })) {
      return refused(404, "not_found", "Product not found");
    }
    if (textAt(body, "batch_no").empty()) return refused(400, "validation_error", "A batch number is required");
    if (integerAt(body, "stock_qty") < 1) return refused(400, "validation_error", "The quantity must be at least 1");
    // The line uses other keys than the request: stock_qty becomes qty and cost_minor becomes
    // cost_price_minor. Missing expiry, cost or price values are passed on as 0.
    Json line{{"product_id", productId}, {"batch_no", body["batch_no"]}, {"qty", integerAt(body, "stock_qty")},
              {"expiry_date", integerAt(body, "expiry_date")}, {"cost_price_minor", integerAt(body, "cost_minor")},
              {"mrp_minor", integerAt(body, "mrp_minor")}};
    const std::string id = receiveIntoBatch(caller.slug, line, textAt(body, "branch_id"), "in", "add_batch");
    // The batch is looked up again by the returned id so that the answer reports the stock of the
    // whole lot, not just the quantity received now.
    Json *batch = batchOf(caller.slug, id);
    // The flag is only ever set here: receiving ordinary goods into a lot already marked as a
    // sample leaves the mark in place.
    if (body.value("is_sample", false)) (*batch)["is_sample"] = true;
    const Json answer{{"id", id},
                      {"product_id", productId},
                      {"batch_no", batch->value("batch_no", Json(""))},
                      {"expiry_date", integerAt(body, "expiry_date")},
                      {"stock_qty", batch->value("stock_qty", Json(0))},
                      {"is_recalled", batch->value("is_recalled", false)},
                      {"is_sample", batch->value("is_sample", false)}};
    // The answer is remembered only once the goods are booked, so a refused request can be
    // corrected and sent again under the same id.
    if (!requestId.empty()) workspace["batch_requests"][requestId] = answer;
    save();
    return okData(answer);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/stock-movements"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // A missing or non-numeric page converts to 0, and zero or negative pages are raised to 1,
    // which keeps the offset below from going negative.
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    const std::string product = request.query.queryItemValue(QStringLiteral("product_id"), QUrl::FullyDecoded).toStdString();
    const std::string type = request.query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded).toStdString();
    std::vector<Json> matching;
    for (const Json &movement : stockMovementsOf(caller.slug)) {
      // An empty filter lets every movement through. Filtering comes before paging, so the pages
      // and has_more count matching rows only.
      if (!product.empty() && textAt(movement, "product_id") != product) continue;
      if (!type.empty() && textAt(movement, "kind") != type) continue;
      matching.push_back(movement);
    }
    Json items = Json::array();
    // With 120 matches, page 2 starts at 50 and gives rows 50 to 99, with has_more true as 120 >
    // 100; page 3 gives the last 20 with has_more false. A page beyond the end gives an empty
    // list, not an error.
    const size_t from = size_t(page - 1) * 50;
    for (size_t i = from; i < matching.size() && i < from + 50; ++i) items.push_back(matching[i]);
    return okData(Json{{"items", items}, {"page", page}, {"limit", 50}, {"has_more", matching.size() > from + 50}});
  });
  // The branch-to-branch transfers a branch sends or receives (every branch's without one), newest first:
  // the receiving branch's devices learn of a transfer another device made here.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/stock-transfers"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string branch = request.query.queryItemValue(QStringLiteral("branch_id"), QUrl::FullyDecoded).toStdString();
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    Json items = Json::array();
    for (const Json &transfer : workspace.value("stock_transfers", Json::array())) {
      // A transfer is skipped only when the branch is at neither end, so sender and receiver both
      // see it.
      if (!branch.empty() && textAt(transfer, "from_branch_id") != branch && textAt(transfer, "to_branch_id") != branch) continue;
      // The PIN hash is erased from a copy: it must not go out in the answer, and the stored
      // transfer keeps it.
      Json shown = transfer;
      shown.erase("manager_pin_hash");
      // Inserting at the front reverses the stored order.
      items.insert(items.begin(), std::move(shown));
    }
    return okData(Json{{"items", items}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    // Called for its side effect: it creates the distribution_orders list when the workspace has
    // none yet.
    stockMovementsOf(caller.slug);
    return okData(Json{{"items", state_["workspaces"][caller.slug.toStdString()]["distribution_orders"]}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object() || textAt(body, "from_branch_id").empty()) return refused(400, "validation_error", "Choose a source branch");
    const Json lines = body.value("lines", Json::array());
    if (!lines.is_array() || lines.empty()) return refused(400, "validation_error", "No lines");
    stockMovementsOf(caller.slug);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // The counter moves on with each draft and is never wound back, so a cancelled order's number
    // is not reused. The first draft is dist_1 with number DN-1 and leaves the counter at 2.
    const qint64 number = workspace.value("next_distribution", 1);
    workspace["next_distribution"] = number + 1;
    // A draft takes no stock, and its lines are stored as sent: their batches and quantities are
    // checked only when the order is finalized.
    Json order{{"id", "dist_" + std::to_string(number)}, {"distribution_no", "DN-" + std::to_string(number)},
               {"from_branch_id", body["from_branch_id"]}, {"status", "draft"}, {"lines", lines}};
    if (body.contains("notes")) order["notes"] = body["notes"];
    workspace["distribution_orders"].insert(workspace["distribution_orders"].begin(), order);
    save();
    return okData(Json{{"id", order["id"]}, {"distribution_no", order["distribution_no"]}});
  });
}

// Answers the stock paths that carry an id in the middle. An empty optional means the request is
// not one of these, which differs from a refusal. The session is checked here in each branch,
// since these paths are not registered through routeSignedIn.
std::optional<LoopbackHttpResponse> ApiStandin::answerStockPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_stock_detail;
  // The leading slash yields an empty first segment, so a batch path with an id has 4 segments and
  // one with an action after the id has 5.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "batches", id, "adjust"
  // A lot's recall and cold-chain flags, each changed only when the body names it.
  if (request.method == QLatin1String("PATCH") && segments.size() == 4 && segments.at(2) == QLatin1String("batches")) {
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return refused(401, "unauthenticated", "Session expired");
    const Json body = request.bodyJson();
    Json *batch = batchOf(caller->slug, segments.at(3).toStdString());
    if (!batch) return refused(404, "not_found", "Batch not found");
    // Only real booleans are applied: a flag sent as the text "true" or as null is ignored, and
    // the stored value is what the answer shows.
    for (const char *flag : {"is_recalled", "is_cold_chain_broken"}) {
      const auto given = body.is_object() ? body.find(flag) : body.end();
      if (body.is_object() && given != body.end() && given->is_boolean()) (*batch)[flag] = *given;
    }
    touchStock(caller->slug, *batch);
    save();
    return okData(Json{{"id", batch->value("id", Json(""))}, {"is_recalled", batch->value("is_recalled", false)},
                       {"is_cold_chain_broken", batch->value("is_cold_chain_broken", false)}});
  }
  if (request.method != QLatin1String("POST") || segments.size() != 5) return std::nullopt;
  const bool adjust = segments.at(2) == QLatin1String("batches") && segments.at(4) == QLatin1String("adjust");
  const bool transition = segments.at(2) == QLatin1String("distribution-orders") &&
                          (segments.at(4) == QLatin1String("finalize") || segments.at(4) == QLatin1String("cancel"));
  if (!adjust && !transition) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const Json body = request.bodyJson();
  // An adjustment goes through the same right check as a write-off; finalizing or cancelling needs
  // a PIN hash in the body instead. Either way the refusal comes before the id is looked up.
  if (adjust) {
    if (std::optional<LoopbackHttpResponse> refusedRight = stockCorrectionRefusal(*caller, body)) return *refusedRight;
  } else if (!body.is_object() || !pinGiven(body)) {
    return refused(403, "manager_pin_invalid", "Manager PIN required or incorrect");
  }
  const std::string id = segments.at(3).toStdString();
  if (adjust) {
    for (Json &batch : batchesOf(caller->slug)) {
      if (textAt(batch, "id") != id) continue;
      const qint64 before = integerAt(batch, "stock_qty");
      // new_qty is the counted total, not a difference: going from 12 to 9 books a delta of -3.
      const qint64 after = integerAt(body, "new_qty");
      // An unchanged quantity is accepted when the body brings a cost, so that a cost can be
      // corrected on its own; the delta is then 0.
      if (after == before && !body.contains("cost_minor")) return refused(409, "no_changes", "Quantity unchanged");
      if (body.contains("cost_minor")) batch["cost_minor"] = body["cost_minor"];
      if (after < 0) return refused(422, "validation_error", "The quantity cannot be below zero");
      // A copy is kept so that the answer need not read through the loop's reference after
      // moveBatch has run.
      const Json kept = batch;
      moveBatch(caller->slug, id, after - before, "adjust", textAt(body, "reason"));
      noteActivity(caller->slug, caller->user, "stock.adjusted", "batches", id,
                   Json{{"from", before}, {"to", after}, {"reason", textAt(body, "reason")}});
      save();
      return okData(Json{{"id", id}, {"product_id", kept.value("product_id", Json(""))}, {"stock_qty", after}, {"qty_delta", after - before}});
    }
    return refused(404, "batch_not_found", "Batch not found");
  }
  stockMovementsOf(caller->slug);
  for (Json &order : state_["workspaces"][caller->slug.toStdString()]["distribution_orders"]) {
    if (textAt(order, "id") != id) continue;
    // Completed and cancelled are both final. This is what stops a repeated finalize from moving
    // the same goods twice.
    if (textAt(order, "status") != "draft") return refused(409, "not_draft", "Only a draft can change");
    const bool finalize = segments.at(4) == QLatin1String("finalize");
    if (finalize) {
      // Each line leaves its batch for its branch's batch of the same lot; all are checked before any moves.
      std::map<std::string, qint64> taken;
      for (const Json &line : order.value("lines", Json::array())) {
        const Json *batch = batchOf(caller->slug, textAt(line, "batch_id"));
        if (!batch) return refused(404, "batch_not_found", "Batch not found");
        taken[textAt(line, "batch_id")] += integerAt(line, "qty");
        if (integerAt(line, "qty") < 1 || taken[textAt(line, "batch_id")] > integerAt(*batch, "stock_qty")) {
          return refused(409, "insufficient_stock", "Not enough stock");
        }
      }
      const Json lines = order.value("lines", Json::array());
      for (const Json &line : lines) {
        // The source is copied by value before the move, because its lot details are still needed
        // after the stock has been changed.
        const Json source = *batchOf(caller->slug, textAt(line, "batch_id"));
        moveBatch(caller->slug, textAt(line, "batch_id"), -integerAt(line, "qty"), "transfer_out", "distribution");
        // The arriving goods keep the source's product, batch number and expiry date, which is
        // what makes them the same lot at the other branch. Each line therefore books a
        // transfer_out and a matching transfer_in.
        Json arriving{{"product_id", source.value("product_id", Json(""))}, {"batch_no", source.value("batch_no", Json(""))},
                      {"expiry_date", source.value("expiry_date", Json(""))}, {"qty", integerAt(line, "qty")}};
        // The cost is passed on only when the source has one, so an unknown cost does not arrive
        // as 0.
        if (source.contains("cost_minor")) arriving["unit_cost_minor"] = source["cost_minor"];
        receiveIntoBatch(caller->slug, arriving, textAt(line, "to_branch_id"), "transfer_in", "distribution");
      }
    }
    // The order is a reference into the stored state, so this changes the saved order. It is set
    // after the last line has moved; a cancel skips straight here and moves nothing.
    order["status"] = finalize ? "completed" : "cancelled";
    save();
    return okData(Json{{"id", id}, {"status", order["status"]}});
  }
  return refused(404, "not_found", "Distribution order not found");
}

}  // namespace tavro::test
