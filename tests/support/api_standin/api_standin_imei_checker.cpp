// The paid IMEI checks as the stand-in serves them: the check services with the shop's prices, checkouts
// paid from the shop's IMEI wallet or on a payment page, the orders with their reports, the wallet with its
// top-up limits, its ledger and top-ups, each list in pages of "limit" rows with a cursor.
//
// Nobody pays on the stand-in's payment pages: an order or top-up waiting for its payment counts as paid
// from the second time it is read after checkout, and a paid check reports on the read after that. So a
// walk through the program sees the states follow each other as they would with the real service. The
// gadget shop starts with a few services, a balance and some history; the other shops with nothing.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace tavro::test {

namespace api_standin_imei_detail {

using Json = ApiStandin::Json;

// Keeps one "imei" object per workspace in state_, filled by imeiStateOf on first use, and answers
// from it. routeImeiChecker registers the fixed paths; the two paths ending in an id are matched
// by hand in answerImeiCheckerPath, which looks up the caller itself. Checkout and top-up create
// rows with "reads" at 0, and reading such a row by its id moves its states on, so those GET
// requests change and save state. The wallet balance and the ledger move together: a charge at
// checkout, a credit when a top-up turns paid. Handlers edit references into state_, so an edit
// needs a save() after it.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Serves both the seeded order and checks that finish later; the latter overwrite "imei" with the
// number that was ordered. Some values carry HTML markup, with both quote styles and both forms of
// line break, so a reader of the report has to cope with them.
Json report() {
  return Json{{"model", "iPhone 13 Pro Max 256GB Graphite"},
              {"imei", "352099001761481"},
              {"blacklist_status", "<font color=\"green\">Clean</font>"},
              {"carrier", {{"locked", false}, {"network", "Unlocked"}, {"sim_lock", "<font color='red'>Locked</font> to T-Mobile US"}}},
              {"icloud_lock", "OFF"},
              {"warranty", {{"status", "Out of warranty"}, {"estimated_purchase", "2022-03-14"}}},
              {"notes", "Replaced part: Display<br>Replaced part: Battery<br/>Serviced at an authorised centre"}};
}

// The figures belong together: the ledger's 77000 - 9000 + 9000 - 45000 gives the wallet's 32000,
// and the refund matches the failed order. Change one and the others must follow. Times count back
// from now, so the history looks recent when it is first seeded.
void seedGadgets(Json &imei, qint64 now) {
  // The entries differ on purpose of the checkout code: one price is a string, "9000", which
  // checkout converts, and one is 0, which checkout refuses as paused. The last two also have no
  // "provider_group".
  imei["services"] = Json::array({
      Json{{"service_id", 101}, {"display_name", "#101 Apple Carrier + SIM-Lock [Instant]"},
           {"description", "Carrier, SIM-lock and Find My status of any iPhone or iPad."}, {"tenant_price_minor", 15000},
           {"provider_group", "apple"}},
      Json{{"service_id", 102}, {"display_name", "#102 Apple Full Report {GSX}"},
           {"description", "Warranty, replaced parts, purchase date, blacklist and iCloud in one report."},
           {"tenant_price_minor", 45000}, {"provider_group", "apple"}},
      Json{{"service_id", 205}, {"display_name", "Samsung Warranty & Knox"},
           {"description", "স্যামসাং ওয়ারেন্টি, নক্স ও দেশের তথ্য — বাংলাদেশের অফিসিয়াল ইউনিট যাচাই।"},
           {"tenant_price_minor", "9000"}},
      Json{{"service_id", 301}, {"display_name", "#301 Blacklist (GSMA) [Paused]"},
           {"description", "Temporarily unavailable."}, {"tenant_price_minor", 0}},
  });
  imei["wallet"] = Json{{"balance_minor", 32000}, {"min_topup_minor", 10000}, {"max_topup_minor", 5000000}};
  // Newest first, the order pageOf expects. These rows stay as they are when read: two have a
  // check that is already finished, and the expired one is neither "pending" nor "paid" in its
  // payment, which the read steps look for.
  imei["orders"] = Json::array({
      Json{{"id", "imo_demo_3"}, {"service_name_snapshot", "Apple Full Report"}, {"imei", "352099001761481"},
           {"tenant_price_minor", 45000}, {"payment_status", "paid"}, {"check_status", "success"}, {"result", report()},
           {"created_at", now - 2 * 3600}, {"reads", 0}},
      Json{{"id", "imo_demo_2"}, {"service_name_snapshot", "Samsung Warranty & Knox"}, {"imei", "356938035643809"},
           {"tenant_price_minor", 9000}, {"payment_status", "paid"}, {"check_status", "failed"},
           {"error_message", "The provider could not find this IMEI."}, {"created_at", now - 26 * 3600}, {"reads", 0}},
      Json{{"id", "imo_demo_1"}, {"service_name_snapshot", "Apple Carrier + SIM-Lock"}, {"imei", "490154203237518"},
           {"tenant_price_minor", 15000}, {"payment_status", "expired"}, {"check_status", "pending"},
           {"created_at", now - 3 * 86400}, {"reads", 0}},
  });
  imei["ledger"] = Json::array({
      Json{{"id", "iwl_4"}, {"delta_minor", -45000}, {"reason", "charge"}, {"created_at", now - 2 * 3600}},
      Json{{"id", "iwl_3"}, {"delta_minor", 9000}, {"reason", "refund"}, {"created_at", now - 25 * 3600}},
      Json{{"id", "iwl_2"}, {"delta_minor", -9000}, {"reason", "charge"}, {"created_at", now - 26 * 3600}},
      Json{{"id", "iwl_1"}, {"delta_minor", 77000}, {"reason", "topup"}, {"created_at", now - 4 * 86400}},
  });
}

// One page of `rows` (newest first) after the cursor, which is the index to start from.
Json pageOf(const Json &rows, const LoopbackHttpRequest &request) {
  // A missing or unreadable limit becomes 0 and is raised to 1, so such a request gets single-row
  // pages; 500 is cut to 100.
  const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
  // A missing, unreadable or negative cursor starts at the first row. One past the end gives an
  // empty page with has_more false.
  const int start = std::max(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt());
  Json items = Json::array();
  for (int i = start; i < int(rows.size()) && int(items.size()) < limit; ++i) {
    Json row = rows[i];
    // The row is a copy, so the stored order keeps these fields. The report and the error text are
    // given when the order is read by its id; the read counter is internal.
    row.erase("result");
    row.erase("reads");
    row.erase("error_message");
    items.push_back(row);
  }
  // With 25 rows, limit 10 and cursor 20, five rows are taken, next is 25, and the page ends the
  // list with a null cursor. With cursor 10, next is 20 and goes out as the string "20".
  const int next = start + int(items.size());
  const bool more = next < int(rows.size());
  return Json{{"items", items}, {"has_more", more}, {"next_cursor", more ? Json(std::to_string(next)) : Json()}, {"limit", limit}};
}

// Returns a pointer into `rows`, so the caller can change the stored row through it. Inserting
// into or erasing from that array may leave the pointer dangling. Null means no row has this id.
Json *findById(Json &rows, const std::string &key, const std::string &id) {
  for (Json &row : rows) {
    if (row.value(key, std::string()) == id) return &row;
  }
  return nullptr;
}

}  // namespace api_standin_imei_detail

// Returns the stored object itself, not a copy. The first access creates and saves it, so even a
// plain read of the wallet can write state; later accesses find "imei" present and never seed
// again, which keeps balances and orders already changed. "next" starts at 1 and numbers both
// orders and top-ups.
ApiStandin::Json &ApiStandin::imeiStateOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("imei")) {
    Json imei{{"services", Json::array()}, {"orders", Json::array()}, {"ledger", Json::array()}, {"topups", Json::array()},
              {"wallet", Json{{"balance_minor", 0}, {"min_topup_minor", 10000}, {"max_topup_minor", 5000000}}}, {"next", 1}};
    if (slug == QLatin1String(kGadgets)) api_standin_imei_detail::seedGadgets(imei, QDateTime::currentSecsSinceEpoch());
    workspace["imei"] = std::move(imei);
    save();
  }
  return workspace["imei"];
}

// Registers the paths that are fixed strings. Each handler fetches the caller's own workspace by
// slug, so one shop never sees another's orders or balance.
void ApiStandin::routeImeiChecker() {
  using namespace api_standin_imei_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/services"),
                [this](const Caller &caller, const LoopbackHttpRequest &) {
                  return okData(Json{{"services", imeiStateOf(caller.slug)["services"]}});
                });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet"),
                [this](const Caller &caller, const LoopbackHttpRequest &) { return okData(imeiStateOf(caller.slug)["wallet"]); });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/orders"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  return okData(pageOf(imeiStateOf(caller.slug)["orders"], request));
                });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/gadget/imei-checker/wallet/history"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  return okData(pageOf(imeiStateOf(caller.slug)["ledger"], request));
                });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/checkout"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  Json &imei = imeiStateOf(caller.slug);
                  const Json body = request.bodyJson();
                  // A body that is not an object yields an empty string, which the length check
                  // refuses. That has to come before the service lookup, where body.value would
                  // throw on anything but an object.
                  const std::string digits = body.is_object() ? body.value("imei", std::string()) : std::string();
                  if (digits.size() != 15 || digits.find_first_not_of("0123456789") != std::string::npos) {
                    return refused(400, "invalid_imei", "IMEI must be 15 digits");
                  }
                  const qint64 serviceId = body.value("service_id", qint64(0));
                  const Json *service = nullptr;
                  // A request without a service_id looks for 0 while a service without one counts
                  // as -1, so two missing ids do not match each other.
                  for (const Json &known : imei["services"]) {
                    if (known.value("service_id", qint64(-1)) == serviceId) service = &known;
                  }
                  if (!service) return refused(404, "not_found", "No such check");
                  const Json &priceField = (*service)["tenant_price_minor"];
                  // The seeded prices come as numbers and as a string; get<qint64> would throw on
                  // the string.
                  const qint64 price = priceField.is_string() ? std::stoll(priceField.get<std::string>()) : priceField.get<qint64>();
                  if (price < 1) return refused(409, "service_not_available", "This check is paused");
                  const qint64 now = QDateTime::currentSecsSinceEpoch();
                  // Taken after the checks above, so a refused checkout uses up no number. The
                  // same serial goes into the order id and its charge, which ties the two
                  // together.
                  const qint64 serial = imei.value("next", 1);
                  imei["next"] = serial + 1;
                  const std::string id = "imo_" + std::to_string(now) + "_" + std::to_string(serial);
                  Json &wallet = imei["wallet"];
                  const qint64 balance = wallet.value("balance_minor", qint64(0));
                  // The wallet pays what it can. With 32000 in it, a 45000 check takes all 32000,
                  // stays "pending" and leaves 13000 for the payment page; a 15000 check is paid
                  // at once and leaves 17000.
                  const qint64 fromWallet = std::min(balance, price);
                  const bool fullyPaid = fromWallet >= price;
                  Json order{{"id", id},
                             {"service_name_snapshot", (*service)["display_name"]},
                             {"imei", digits},
                             {"tenant_price_minor", price},
                             {"wallet_paid_minor", fromWallet},
                             {"payment_status", fullyPaid ? "paid" : "pending"},
                             {"check_status", "pending"},
                             {"created_at", now},
                             {"reads", 0}};
                  // An empty wallet adds no ledger row. Otherwise the part is taken now, before
                  // the rest has been paid on the payment page.
                  if (fromWallet > 0) {
                    wallet["balance_minor"] = balance - fromWallet;
                    Json &ledger = imei["ledger"];
                    ledger.insert(ledger.begin(), Json{{"id", "iwl_" + std::to_string(serial)}, {"delta_minor", -fromWallet},
                                                       {"reason", "charge"}, {"created_at", now}});
                  }
                  Json &orders = imei["orders"];
                  // Put at the front, because pageOf shows rows in stored order and the lists run
                  // newest first.
                  orders.insert(orders.begin(), order);
                  save();
                  Json answer{{"order_id", id}, {"paid_from_wallet", fullyPaid}, {"wallet_paid_minor", fromWallet}};
                  // Present just when something is left to pay; a client can tell from it whether
                  // to open a payment page.
                  if (!fullyPaid) answer["gateway_url"] = "https://sandbox.sslcommerz.com/gwprocess/v4/pay.php?session=" + id;
                  return okData(answer);
                });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/gadget/imei-checker/wallet/topup"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  Json &imei = imeiStateOf(caller.slug);
                  const Json body = request.bodyJson();
                  // A missing amount or a body that is not an object counts as 0, which falls
                  // below the minimum of 10000 and is refused.
                  const qint64 amount = body.is_object() ? body.value("amount_minor", qint64(0)) : 0;
                  const Json &wallet = imei["wallet"];
                  if (amount < wallet.value("min_topup_minor", qint64(0)) || amount > wallet.value("max_topup_minor", qint64(0))) {
                    return refused(400, "invalid_amount", "Amount outside the top-up limits");
                  }
                  const qint64 serial = imei.value("next", 1);
                  imei["next"] = serial + 1;
                  const std::string id = "itu_" + std::to_string(serial);
                  // The balance and the ledger stay untouched here; the credit comes when the
                  // top-up is read as paid. Top-ups have no paged list, so the new row simply goes
                  // at the end.
                  imei["topups"].push_back(Json{{"topup_id", id}, {"amount_minor", amount}, {"status", "pending"}, {"reads", 0}});
                  save();
                  return okData(Json{{"topup_id", id}, {"gateway_url", "https://sandbox.sslcommerz.com/gwprocess/v4/pay.php?topup=" + id}});
                });
}

// Returns nullopt for a request that is not one of its two paths, which leaves it free for another
// handler. Once the path fits, the answer is final, be it data, 401 or 404.
std::optional<LoopbackHttpResponse> ApiStandin::answerImeiCheckerPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_imei_detail;
  if (request.method != QLatin1String("GET")) return std::nullopt;
  // "", "api", "gadget", "imei-checker", "orders", id  or  ..., "wallet", "topups", id; each id one segment
  QStringList segments = request.path.split(QLatin1Char('/'));
  // Decoded after the split, so an encoded slash inside an id does not become a further segment.
  for (QString &segment : segments) segment = QUrl::fromPercentEncoding(segment.toLatin1());
  // The leading slash gives an empty first segment, so "/api/gadget/imei-checker/orders/x" has
  // six. The count also keeps out longer paths below an order.
  const bool oneOrder = segments.size() == 6 && request.path.startsWith(QLatin1String("/api/gadget/imei-checker/orders/"));
  const bool oneTopup = segments.size() == 7 && request.path.startsWith(QLatin1String("/api/gadget/imei-checker/wallet/topups/"));
  if (!oneOrder && !oneTopup) return std::nullopt;
  // Asked after the path test, so a signed-out request for some other path is not answered with
  // 401 here.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &imei = imeiStateOf(caller->slug);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (oneOrder) {
    Json *order = findById(imei["orders"], "id", segments.at(5).toStdString());
    if (!order) return refused(404, "not_found", "Order not found");
    // The count includes this read. An order waiting for payment shows "pending" on read 1, "paid"
    // on read 2 and its report on read 3. One paid from the wallet is "paid" from the start, yet
    // its report also comes on read 3.
    const int reads = (*order).value("reads", 0) + 1;
    (*order)["reads"] = reads;
    if ((*order)["payment_status"] == "pending" && reads >= 2) (*order)["payment_status"] = "paid";
    if ((*order)["payment_status"] == "paid" && (*order)["check_status"] == "pending" && reads >= 3) {
      (*order)["check_status"] = "success";
      (*order)["result"] = report();
      (*order)["result"]["imei"] = (*order)["imei"];
    }
    (*order)["updated_at"] = now;
    save();
    // Works on a copy, so "reads" stays in the stored order; losing it would start the count
    // again. The id and service name are given under a second key as well.
    Json answer = *order;
    answer.erase("reads");
    answer["order_id"] = answer["id"];
    answer["service_name"] = answer["service_name_snapshot"];
    return okData(answer);
  }
  Json *topup = findById(imei["topups"], "topup_id", segments.at(6).toStdString());
  if (!topup) return refused(404, "not_found", "Top-up not found");
  const int reads = (*topup).value("reads", 0) + 1;
  (*topup)["reads"] = reads;
  // Changing the status to "paid" makes the credit happen once. A 10000 top-up on a balance of
  // 32000 leaves it alone on read 1, makes it 42000 on read 2, and adds nothing on read 3.
  if ((*topup)["status"] == "pending" && reads >= 2) {
    (*topup)["status"] = "paid";
    const qint64 amount = (*topup).value("amount_minor", qint64(0));
    Json &wallet = imei["wallet"];
    wallet["balance_minor"] = wallet.value("balance_minor", qint64(0)) + amount;
    Json &ledger = imei["ledger"];
    // The id is built from the top-up's own, for example "iwl_titu_4", so it cannot equal a
    // charge's "iwl_4".
    ledger.insert(ledger.begin(), Json{{"id", "iwl_t" + (*topup)["topup_id"].get<std::string>()}, {"delta_minor", amount},
                                       {"reason", "topup"}, {"created_at", now}});
  }
  // Saved on each read, even when no status moved, because the read count itself is part of the
  // state.
  save();
  Json answer = *topup;
  answer.erase("reads");
  return okData(answer);
}

}  // namespace tavro::test
