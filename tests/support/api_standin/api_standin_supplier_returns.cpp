// The stand-in's returns to suppliers ("/api/supplier-returns"): the list with its status, search, supplier
// and date filters in pages by cursor; the stock that can go back, by supplier (the lots a supplier's
// finalized receipts brought in and the units received from one, as the books hold them); a new draft from
// chosen lines; a return's read, finalize, reopen and credit, each attested with the user's own PIN hash; the
// return's files as multipart uploads, bytes and deletes. The pharmacy starts with three returns, one of each
// status. Also the suppliers' total due that the purchasing hub shows ("/api/suppliers/due-aging").
#include "tests/support/api_standin/api_standin.h"

#include "tests/support/multipart_parts.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>

#include <map>
#include <set>

namespace tavro::test {

namespace api_standin_supplier_returns_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse returnsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The details, when given, sit beside the error object at the top level of the body and not inside
// it; without them the key is left out.
LoopbackHttpResponse returnsRefused(int status, const char *code, const char *message, Json details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (!details.is_null()) body["details"] = std::move(details);
  return LoopbackHttpResponse::json(status, body);
}

// Missing, null and non-text values all read as empty, so the comparisons and filters below need
// no checks of their own.
std::string returnsText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 returnsWhole(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<qint64>() : 0;
}

// A parameter that is absent gives empty text, which the list takes as no filter. Percent-encoded
// characters are decoded, so a search for a name with spaces matches.
QString returnsQuery(const LoopbackHttpRequest &request, const char *key) {
  return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// How near a lot is to its expiry, as the returns page sorts it.
const char *expiryBucket(qint64 days) {
  // The limits are inclusive: -1 day is expired, 0 to 30 urgent, 31 to 90 soon, and 91 or more ok.
  // The urgent count in the returnable stock uses the same 30, so the two have to change together.
  if (days < 0) return "expired";
  if (days <= 30) return "urgent";
  if (days <= 90) return "soon";
  return "ok";
}

// The pharmacy's returns, one of each status, all of lots Square delivered on GRN-000001: a draft of fifty
// Napa, thirty Seclo gone back and fifty Napa gone back and credited (less than their cost).
Json seededReturns(qint64 now) {
  // The line total follows from the quantity at a cost of 70: fifty make 3500 and thirty make
  // 2100. The totals of the returns below are written out by hand and must be kept equal to these.
  const auto line = [](const char *id, const char *batch, const char *product, const char *name, const char *batchNo, qint64 qty) {
    return Json{{"id", id}, {"batch_id", batch}, {"product_id", product}, {"product_name", name}, {"batch_no", batchNo}, {"qty", qty},
                {"cost_minor", 70}, {"line_total_minor", qty * 70}, {"reason", "near_expiry"}};
  };
  // Newest first, the order in which the list answers them without sorting. The times are relative
  // to the moment of seeding, so the returns look recent whenever the state is made.
  return Json::array(
      {Json{{"id", "sr_3"}, {"return_no", "SR-2026-0003"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
            {"status", "draft"}, {"total_minor", 3500}, {"credit_minor", 0}, {"created_at", now - 3600},
            {"lines", Json::array({line("srl_31", "bat_grn_000001_1", "prd_000001", "Napa 500 mg #1", "NP-2611", 50)})}},
       Json{{"id", "sr_2"}, {"return_no", "SR-2026-0002"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
            {"status", "finalized"}, {"total_minor", 2100}, {"credit_minor", 0}, {"created_at", now - 5 * 86400},
            {"finalized_at", now - 5 * 86400}, {"notes", "Collected by the company's SR on Tuesday"},
            {"lines", Json::array({line("srl_21", "bat_grn_000001_2", "prd_000002", "Seclo 500 mg #2", "SC-2608", 30)})}},
       Json{{"id", "sr_1"}, {"return_no", "SR-2026-0001"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
            {"status", "credited"}, {"total_minor", 3500}, {"credit_minor", 3000}, {"created_at", now - 6 * 86400},
            {"finalized_at", now - 6 * 86400},
            {"lines", Json::array({line("srl_11", "bat_grn_000001_1", "prd_000001", "Napa 500 mg #1", "NP-2611", 50)})}}});
}

// Works on a copy, so the stored return keeps its lines; the list leaves them out and a read by id
// gives them.
Json summaryOf(const Json &stored) {
  Json summary = stored;
  summary.erase("lines");
  return summary;
}

}  // namespace api_standin_supplier_returns_detail

// Seeds on first use and returns a reference into the kept state, so callers change the stored
// returns directly and must save. The test is for the key and not for an empty array, so a shop
// without returns is not seeded again.
ApiStandin::Json &ApiStandin::supplierReturnsOf(const QString &slug) {
  using namespace api_standin_supplier_returns_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("supplier_returns")) {
    workspace["supplier_returns"] = slug == QLatin1String(kPharmacy) ? seededReturns(QDateTime::currentSecsSinceEpoch()) : Json::array();
    workspace["supplier_return_files"] = Json::object();
  }
  return workspace["supplier_returns"];
}

// Builds the groups in two passes, lots from the receipts and then units, and returns a fresh copy
// at each call. Nothing is kept, so stock moved by a finalize or a reopen shows at the next read.
ApiStandin::Json ApiStandin::returnableStock(const QString &slug) {
  using namespace api_standin_supplier_returns_detail;
  // The lots in stock that a supplier's finalized receipt brought in, and the units received from a supplier,
  // grouped by that supplier in the order of its first receipt.
  std::vector<std::string> order;
  std::map<std::string, Json> groups;
  // Opens a supplier's group the first time it is named and notes its place in the order, which
  // the map alone would lose by sorting on ids. The name given at that first call stays, even if a
  // later line brings another.
  const auto groupOf = [&](const std::string &id, const Json &name) -> Json & {
    if (!groups.count(id)) {
      order.push_back(id);
      groups[id] = Json{{"supplier_id", id}, {"supplier_name", name}, {"batch_count", 0}, {"unit_count", 0}, {"urgent_count", 0},
                        {"batch_lines", Json::array()}, {"unit_lines", Json::array()}};
    }
    return groups[id];
  };
  std::map<std::string, const Json *> products;
  for (const Json &product : productsOf(slug)) products[returnsText(product, "id")] = &product;
  // The day is counted six hours ahead of UTC: at 19:00 UTC it is already the next date, and a
  // lot's days to expiry drop by one from then on.
  const QDate today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date();
  std::set<std::string> listed;
  for (const Json &receipt : goodsReceiptsOf(slug)) {
    if (returnsText(receipt, "status") != "finalized" || returnsText(receipt, "supplier_id").empty()) continue;
    for (const Json &line : receipt.value("lines", Json::array())) {
      const Json *lot = batchOf(slug, returnsText(line, "batch_id"));
      // A lot can appear on more than one receipt line; it is listed once, under the first
      // finalized receipt that names it. A lot with nothing left in stock cannot go back and is
      // skipped.
      if (!lot || listed.count(returnsText(*lot, "id")) || returnsWhole(*lot, "stock_qty") <= 0) continue;
      listed.insert(returnsText(*lot, "id"));
      // Just the first ten characters are read, so a date with a time after it works as well. A
      // lot with no valid date gets 9999 days and so falls into the ok bucket.
      const QDate expiry = QDate::fromString(QString::fromStdString(returnsText(*lot, "expiry_date")).left(10), Qt::ISODate);
      const qint64 days = expiry.isValid() ? today.daysTo(expiry) : 9999;
      const auto product = products.find(returnsText(*lot, "product_id"));
      Json &group = groupOf(returnsText(receipt, "supplier_id"), receipt.value("supplier_name", Json("")));
      // The quantity offered is what is in stock now, not what the receipt brought in, since part
      // of it may have been sold since.
      group["batch_lines"].push_back(Json{{"batch_id", (*lot)["id"]}, {"batch_no", lot->value("batch_no", Json(""))},
                                          {"product_id", (*lot)["product_id"]},
                                          {"product_name", product == products.end() ? Json("") : product->second->value("name", Json(""))},
                                          {"qty_on_hand", returnsWhole(*lot, "stock_qty")}, {"cost_minor", returnsWhole(*lot, "cost_minor")},
                                          {"days_until_expiry", days}, {"bucket", expiryBucket(days)}});
      group["batch_count"] = returnsWhole(group, "batch_count") + 1;
      // Expired lots have negative days, so they are counted as urgent here although their bucket
      // says expired.
      if (days <= 30) group["urgent_count"] = returnsWhole(group, "urgent_count") + 1;
    }
  }
  for (const Json &unit : unitsOf(slug)) {
    // A unit needs a supplier to go back to. One with no status is taken as in stock, and one with
    // any other status than in_stock is left out.
    if (returnsText(unit, "supplier_id").empty() || (!returnsText(unit, "status").empty() && returnsText(unit, "status") != "in_stock")) continue;
    Json name("");
    for (const Json &supplier : suppliers(slug)) {
      if (returnsText(supplier, "id") == returnsText(unit, "supplier_id")) name = supplier.value("name", Json(""));
    }
    const auto product = products.find(returnsText(unit, "product_id"));
    Json row{{"unit_id", unit["id"]}, {"product_id", unit.value("product_id", Json(""))},
             {"product_name", product == products.end() ? Json("") : product->second->value("name", Json(""))},
             {"cost_minor", returnsWhole(unit, "cost_minor")}};
    // These describe a unit where they are known; a missing one is left out of the row and not
    // sent empty.
    for (const char *key : {"imei", "serial_no", "color", "storage", "condition_grade"}) {
      if (unit.contains(key)) row[key] = unit[key];
    }
    Json &group = groupOf(returnsText(unit, "supplier_id"), name);
    group["unit_lines"].push_back(std::move(row));
    group["unit_count"] = returnsWhole(group, "unit_count") + 1;
  }
  Json answer = Json::array();
  // The answer follows the order in which the suppliers were first met, receipts before units.
  for (const std::string &id : order) answer.push_back(groups[id]);
  return answer;
}

// Registers the paths with a fixed address. Those that carry a return's id are answered by
// answerSupplierReturnPath, which works on the same stored returns.
void ApiStandin::routeSupplierReturns() {
  using namespace api_standin_supplier_returns_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString status = returnsQuery(request, "status");
    const QString q = returnsQuery(request, "q").toLower();
    const QString supplier = returnsQuery(request, "supplier_id");
    bool hasFrom = false;
    bool hasTo = false;
    // A missing or unreadable number leaves the flag false, and that end of the range is then
    // open. A plain 0 would not do as the mark, since it is a valid time.
    const qint64 from = returnsQuery(request, "from").toLongLong(&hasFrom);
    const qint64 to = returnsQuery(request, "to").toLongLong(&hasTo);
    Json kept = Json::array();
    for (const Json &stored : supplierReturnsOf(caller.slug)) {
      if (!status.isEmpty() && QString::fromStdString(returnsText(stored, "status")) != status) continue;
      if (!supplier.isEmpty() && QString::fromStdString(returnsText(stored, "supplier_id")) != supplier) continue;
      // The search is for a part of the return number or of the supplier's name, without regard to
      // case, as both sides are lowered.
      const QString haystack = QString::fromStdString(returnsText(stored, "return_no") + " " + returnsText(stored, "supplier_name")).toLower();
      if (!q.isEmpty() && !haystack.contains(q)) continue;
      const qint64 created = returnsWhole(stored, "created_at");
      // The start is included and the end is not, so ranges that follow one another never show a
      // return twice.
      if ((hasFrom && created < from) || (hasTo && created >= to)) continue;
      kept.push_back(summaryOf(stored));
    }
    bool ok = false;
    // A limit that is given is held between 1 and 200; one that is absent or not a number falls
    // back to 50 below. So 0 gives 1 row, 500 gives 200, and no limit gives 50.
    const qint64 limit = std::clamp<qint64>(returnsQuery(request, "limit").toLongLong(&ok), 1, 200);
    const qint64 offset = std::max<qint64>(0, returnsQuery(request, "cursor").toLongLong());
    Json page = Json::array();
    for (qint64 i = offset; i < qint64(kept.size()) && i < offset + (ok ? limit : 50); ++i) page.push_back(kept[std::size_t(i)]);
    Json data{{"items", page}};
    // The cursor is the number of rows already passed in the filtered list, so the same filters
    // must be sent with it. With 120 rows and pages of 50 it is "50", then "100", and the last
    // page has none, which tells the client to stop.
    if (offset + qint64(page.size()) < qint64(kept.size())) data["next_cursor"] = std::to_string(offset + page.size());
    return returnsOk(data);
  });
  // This path has the same shape as a return's read, with "returnable-stock" in the place of the
  // id. It must be matched before answerSupplierReturnPath, which would look for a return of that
  // name and answer 404.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"),
                [this](const Caller &caller, const LoopbackHttpRequest &) { return returnsOk(Json{{"suppliers", returnableStock(caller.slug)}}); });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/supplier-returns"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // Checked before anything is touched, so a refused request uses up no return number.
    if (!body.is_object() || returnsText(body, "supplier_id").empty() || !body.contains("lines") || !body["lines"].is_array() || body["lines"].empty()) {
      return returnsRefused(400, "validation_error", "Pick a supplier and at least one line");
    }
    std::string supplierName;
    for (const Json &supplier : suppliers(caller.slug)) {
      if (returnsText(supplier, "id") == returnsText(body, "supplier_id")) supplierName = returnsText(supplier, "name");
    }
    const Json returnable = returnableStock(caller.slug);
    Json lines = Json::array();
    qint64 total = 0;
    Json &returns = supplierReturnsOf(caller.slug);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // The first number follows on from the returns already there: three seeded ones give 4. After
    // that the stored counter decides.
    const qint64 number = workspace.value("next_supplier_return", qint64(returns.size()) + 1);
    workspace["next_supplier_return"] = number + 1;
    // The names and the batch number are taken from the returnable stock, while quantity, cost and
    // reason come from the request. No stock moves for a draft; finalize compares the quantities
    // with the stock at that time.
    for (const Json &wanted : body["lines"]) {
      std::string name;
      std::string batchNo;
      Json unit;
      for (const Json &group : returnable) {
        for (const Json &batch : group["batch_lines"]) {
          if (returnsText(batch, "batch_id") == returnsText(wanted, "batch_id")) {
            name = returnsText(batch, "product_name");
            batchNo = returnsText(batch, "batch_no");
          }
        }
        for (const Json &candidate : group["unit_lines"]) {
          if (returnsText(candidate, "unit_id") == returnsText(wanted, "unit_id")) {
            name = returnsText(candidate, "product_name");
            unit = candidate;
          }
        }
      }
      const qint64 qty = returnsWhole(wanted, "qty");
      const qint64 cost = returnsWhole(wanted, "cost_minor");
      // The line ids join the return's number and the line's place, so the second line of return 4
      // is "srl_4_2".
      Json line{{"id", "srl_" + std::to_string(number) + "_" + std::to_string(lines.size() + 1)}, {"product_id", returnsText(wanted, "product_id")},
                {"product_name", name}, {"qty", qty}, {"cost_minor", cost}, {"line_total_minor", qty * cost}, {"reason", returnsText(wanted, "reason")}};
      if (!batchNo.empty()) line["batch_no"] = batchNo;
      if (!returnsText(wanted, "batch_id").empty()) line["batch_id"] = wanted["batch_id"];
      // The unit stays null unless the line named one that can go back, so a line of a lot gets
      // none of these fields.
      if (unit.is_object()) {
        line["unit_id"] = unit["unit_id"];
        for (const char *key : {"serial_no", "imei", "variant_label"}) {
          if (unit.contains(key)) line[key] = unit[key];
        }
      }
      total += qty * cost;
      lines.push_back(line);
    }
    char returnNo[32];
    // The number is padded to four digits, so 4 becomes "SR-2026-0004"; a longer one is written in
    // full and still fits the buffer.
    std::snprintf(returnNo, sizeof returnNo, "SR-2026-%04lld", static_cast<long long>(number));
    Json created{{"id", "sr_" + std::to_string(number)}, {"return_no", returnNo}, {"supplier_id", returnsText(body, "supplier_id")},
                 {"supplier_name", supplierName}, {"status", "draft"}, {"total_minor", total}, {"credit_minor", 0},
                 {"created_at", QDateTime::currentSecsSinceEpoch()}, {"lines", lines}};
    // Put at the front because the list answers the returns in stored order, newest first.
    returns.insert(returns.begin(), created);
    save();
    return returnsOk(created);
  });
  // The suppliers' total due: what the shop owes each supplier on the books, added up.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    qint64 due = 0;
    // A supplier the shop has paid too much does not lower what it owes the others: balances of
    // 500 and -200 give 500, not 300.
    for (const Json &supplier : suppliers(caller.slug)) due += std::max<qint64>(0, returnsWhole(supplier, "balance_minor"));
    return returnsOk(Json{{"total_due_minor", due}});
  });
}

// Finds the return first and then does what the path asks: read it, move it on, or handle its
// files. A foreign path returns nothing, an unknown return is refused with 404 whatever the
// action, and an action it does not know is passed on.
std::optional<LoopbackHttpResponse> ApiStandin::answerSupplierReturnPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_supplier_returns_detail;
  // "", "api", "supplier-returns", id[, action[, attachment id[, "file"]]]
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  if (segments.size() < 4 || segments.size() > 7 || segments.at(2) != QLatin1String("supplier-returns")) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return returnsRefused(401, "unauthenticated", "Session expired");
  stockMovementsOf(caller->slug);  // before the return is held: a finalize books its goods in the ledger
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  Json &returns = supplierReturnsOf(caller->slug);
  Json *found = nullptr;
  for (Json &stored : returns) {
    // The pointer leads into the stored array, so changes through it are kept; no return may be
    // added or removed while it is in use, since that could move the elements.
    if (QString::fromStdString(returnsText(stored, "id")) == segments.at(3)) found = &stored;
  }
  if (!found) return returnsRefused(404, "not_found", "Return not found");
  Json &stored = *found;
  const std::string id = returnsText(stored, "id");
  const QString action = segments.size() > 4 ? segments.at(4) : QString();
  if (segments.size() == 4 && request.method == QLatin1String("GET")) return returnsOk(stored);
  // The hash is rebuilt from the id and PIN of the user the body names and compared as lower-case
  // hex, so an upper-case hash does not match. A user without a PIN cannot attest, and an unknown
  // one fails as a wrong PIN does.
  const auto attested = [&](const Json &body) {
    for (const Json &user : workspace["users"]) {
      if (!body.is_object() || returnsText(user, "id") != returnsText(body, "manager_user_id") || !user.contains("pin")) continue;
      const QByteArray expected =
          QCryptographicHash::hash(QByteArray::fromStdString(returnsText(user, "id") + ":" + returnsText(user, "pin")), QCryptographicHash::Sha256).toHex();
      return expected.toStdString() == returnsText(body, "manager_pin_hash");
    }
    return false;
  };
  if (segments.size() == 5 && request.method == QLatin1String("POST") &&
      (action == QLatin1String("finalize") || action == QLatin1String("reopen") || action == QLatin1String("credit"))) {
    const Json body = request.bodyJson();
    // The PIN comes before the state, so a wrong one is refused in the same way whether or not the
    // action would have been possible.
    if (!attested(body)) {
      return returnsRefused(403, "manager_pin_invalid", "The manager PIN is not right", Json{{"pin_reason", "pin_mismatch"}});
    }
    // A return goes from draft to finalized, and from there either back to draft by reopen or on
    // to credited, where it ends. A return without a status is treated as a draft.
    const std::string status = returnsText(stored, "status").empty() ? "draft" : returnsText(stored, "status");
    if (action == QLatin1String("finalize")) {
      if (status != "draft") return returnsRefused(409, "invalid_state", "Only a draft can be finalized");
      // The goods leave the shop's books: every line is checked before any of them moves.
      for (const Json &line : stored["lines"]) {
        // Checking in a first loop and moving in a second means a refusal on a late line leaves
        // the stock of the earlier lines as it was.
        if (const Json *batch = batchOf(caller->slug, returnsText(line, "batch_id"))) {
          if (returnsWhole(line, "qty") > returnsWhole(*batch, "stock_qty")) {
            return returnsRefused(409, "insufficient_stock", "Not enough stock of this batch to return");
          }
        }
        if (const Json *unit = unitOf(caller->slug, returnsText(line, "unit_id")); unit && returnsText(*unit, "status") != "in_stock") {
          return returnsRefused(409, "unit_already_sold", "This unit is no longer in stock");
        }
      }
      // The loop runs over its own copy of the lines, so it does not depend on the state that the
      // moves write to.
      const Json lines = stored["lines"];
      for (const Json &line : lines) {
        if (batchOf(caller->slug, returnsText(line, "batch_id"))) {
          // The quantity is negated because the goods leave: a line of fifty moves the lot by -50.
          // The return's id goes with it so the movement can be traced back.
          moveBatch(caller->slug, returnsText(line, "batch_id"), -returnsWhole(line, "qty"), "supplier_return", id);
        }
        if (unitOf(caller->slug, returnsText(line, "unit_id"))) setUnitStatus(caller->slug, returnsText(line, "unit_id"), "returned", std::nullopt);
      }
      stored["status"] = "finalized";
      stored["finalized_at"] = QDateTime::currentSecsSinceEpoch();
      save();
      // The figure is the number of lines, not of pieces: a return with one line of fifty answers
      // 1.
      return returnsOk(Json{{"units_returned", stored["lines"].size()}, {"skipped_unit_ids", Json::array()}});
    }
    // From here on just reopen and credit remain, and both need a finalized return. This also
    // stops a second credit, and a reopen of goods that were never taken out.
    if (status != "finalized") return returnsRefused(409, "invalid_state", "Only a finalized return can do that");
    if (action == QLatin1String("reopen")) {
      const Json lines = stored["lines"];
      for (const Json &line : lines) {
        if (batchOf(caller->slug, returnsText(line, "batch_id"))) {
          // The mirror of finalize: the same lines with a positive quantity, so a finalize
          // followed by a reopen leaves a lot's stock where it was.
          moveBatch(caller->slug, returnsText(line, "batch_id"), returnsWhole(line, "qty"), "supplier_return", id);
        }
        if (unitOf(caller->slug, returnsText(line, "unit_id"))) setUnitStatus(caller->slug, returnsText(line, "unit_id"), "in_stock", std::nullopt);
      }
      stored["status"] = "draft";
      save();
      return returnsOk(Json{{"id", id}, {"status", "draft"}, {"lines_restored", stored["lines"].size()}, {"units_restored", 0}});
    }
    // Crediting moves no goods, since they left at finalize. The amount is the supplier's own
    // figure and may be below the total; the supplier's statement takes it, and not the total, off
    // the balance. A missing amount reads as 0.
    stored["status"] = "credited";
    stored["credit_minor"] = returnsWhole(body, "credit_minor");
    if (body.contains("note")) stored["credit_note"] = body["note"];
    save();
    return returnsOk(Json{{"id", id}, {"status", "credited"}, {"credit_minor", stored["credit_minor"]}});
  }
  if (action != QLatin1String("attachments")) return std::nullopt;
  // Files are kept apart from the returns, by return id, so a return's read or list does not carry
  // their bytes. The entry is created on first use.
  Json &files = workspace["supplier_return_files"][id];
  if (!files.is_array()) files = Json::array();
  if (segments.size() == 5 && request.method == QLatin1String("GET")) {
    Json items = Json::array();
    for (const Json &file : files) {
      Json item = file;
      // The content is left out of the list; it is fetched by the path that ends in "file".
      item.erase("data");
      items.push_back(item);
    }
    return returnsOk(Json{{"items", items}});
  }
  if (segments.size() == 5 && request.method == QLatin1String("POST")) {
    const QList<FormPart> parts = formParts(request);
    const FormPart *file = findPart(parts, QStringLiteral("file"));
    if (!file) return returnsRefused(400, "validation_error", "No file");
    // The counter is shared by all returns of the shop and does not go back on a delete, so an
    // attachment's id is not used twice.
    const qint64 number = workspace.value("next_supplier_return_file", 1);
    workspace["next_supplier_return_file"] = number + 1;
    // In this block stored is the file's record and hides the return of that name. The bytes are
    // kept as base64 because JSON text cannot hold arbitrary bytes; the size is that of the file
    // itself, so 3 bytes are recorded as 3 although their text takes 4 characters.
    Json stored{{"id", "sra_" + std::to_string(number)}, {"supplier_return_id", id}, {"filename", file->fileName.value_or(QString()).toStdString()},
                {"content_type", file->contentType.toStdString()}, {"size_bytes", file->data.size()},
                {"created_at", QDateTime::currentSecsSinceEpoch()}, {"data", file->data.toBase64().toStdString()}};
    files.push_back(stored);
    save();
    // The full record has already been copied into the list, so removing the content here trims
    // the answer alone. Doing it before the push would lose the file.
    stored.erase("data");
    return returnsOk(stored);
  }
  const QString attachmentId = segments.size() > 5 ? segments.at(5) : QString();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (QString::fromStdString(returnsText(*it, "id")) != attachmentId) continue;
    if (segments.size() == 7 && segments.at(6) == QLatin1String("file") && request.method == QLatin1String("GET")) {
      // Answers the decoded bytes with the content type given at the upload, without the JSON
      // envelope the other answers have.
      return LoopbackHttpResponse::text(200, QByteArray::fromBase64(QByteArray::fromStdString(returnsText(*it, "data"))),
                                        QByteArray::fromStdString(returnsText(*it, "content_type")));
    }
    if (segments.size() == 6 && request.method == QLatin1String("DELETE")) {
      // The erase makes the iterator invalid, so the function has to return from here and must not
      // go on with the loop.
      files.erase(it);
      save();
      return returnsOk(Json{{"ok", true}});
    }
  }
  // Reached for an unknown attachment, and also for a known one asked for with a method or path
  // that neither branch above handles.
  return returnsRefused(404, "not_found", "Attachment not found");
}

}  // namespace tavro::test
