// The customer book as the stand-in keeps it: one customer's read ("/api/customers/<id>"), the due ageing
// ("/api/customers/due-aging"), demo customers for the shops that have none, and the customer rows the
// outbox pushes (created, edited, suspended, archived), so a walk through the program finds what it saved.
// A customer made at the counter ("POST /api/customers") refuses a phone already held.
// Also the customer's money: dues collected ("/settle"), the statement page by page, due reminders with the
// 72-hour cooldown, the shop's nightly reminder switch, statements sent and their live link, and the hourly
// invoice-email allowance.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>

namespace tavro::test {

namespace api_standin_customers_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The failing counterpart of okData: callers branch on the short code, while the message is the
// readable text beside it.
LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key and a value that is not a string both come back as an empty string, so callers
// test for "not given" with empty() and need no type check of their own.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Falls back to 0 for a missing or non-numeric value, which makes a customer without a balance
// count as owing nothing and a counter that was never written start at zero. A fraction is cut to
// a whole number.
qint64 numberOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// Amounts are in minor units and a negative balance is money the customer owes; the rest of the
// customer code depends on that sign. A demo customer in debt also gets 1285 points, which
// seedDemoCustomers then backs with ledger rows.
Json demo(const char *id, const char *name, const char *nameBn, const char *phone, const char *address, qint64 balance,
          qint64 limit, qint64 createdAt) {
  return Json{{"id", id},
              {"name", name},
              {"name_bn", nameBn},
              {"phone", phone},
              {"address", address},
              {"on_account_balance_minor", balance},
              {"on_account_limit_minor", limit},
              {"status", "active"},
              {"points_balance", balance < 0 ? 1285 : 0},
              {"created_at", createdAt},
              {"updated_at", createdAt}};
}

// The upper day of a range still belongs to it: 30 days is d0_30, 31 is d31_60, 90 is d61_90 and
// 91 is d90_plus. The names must match the keys the due-ageing route starts its totals with.
const char *bucketOf(qint64 days) {
  if (days > 90) return "d90_plus";
  if (days > 60) return "d61_90";
  if (days > 30) return "d31_60";
  return "d0_30";
}

// The customer's on-account movements, oldest first; a balance changed elsewhere (a sale on account) since
// the last movement shows as one sale of the difference.
Json &statementOf(Json &workspace, const Json &customer) {
  // Rows are kept per customer id under the workspace, and both levels are created on first use,
  // so a customer without history gets an empty list. The result is a reference into the
  // workspace: a row the caller appends lands in the kept state.
  Json &all = workspace["statements"];
  if (!all.is_object()) all = Json::object();
  const std::string id = textOf(customer, "id");
  Json &entries = all[id];
  if (!entries.is_array()) entries = Json::array();
  const qint64 balance = numberOf(customer, "on_account_balance_minor");
  // An empty history counts as a running balance of 0, so a customer at zero gets no row, while
  // one already at -50000 gets an opening row of -50000.
  const qint64 last = entries.empty() ? 0 : numberOf(entries.back(), "running_balance_minor");
  // Restores the rule that the last running balance equals the customer's balance. With a last row
  // at -30000 and a balance of -50000, the added row has a delta of -20000 and runs to -50000.
  // Calling again without a change adds nothing.
  if (balance != last) {
    entries.push_back(Json{{"id", "stm_" + id + "_" + std::to_string(entries.size() + 1)},
                           {"type", "sale"},
                           {"ref", "S-" + std::to_string(1000 + entries.size())},
                           {"delta_minor", balance - last},
                           {"running_balance_minor", balance},
                           {"at", numberOf(customer, "updated_at") > 0 ? numberOf(customer, "updated_at") : QDateTime::currentSecsSinceEpoch()}});
  }
  return entries;
}

// An absent or unreadable parameter gives the fallback. The value is not limited here, so callers
// clamp it to their own range.
qint64 queryNumber(const LoopbackHttpRequest &request, const char *key, qint64 fallback) {
  bool ok = false;
  const qint64 value = request.query.queryItemValue(QString::fromLatin1(key)).toLongLong(&ok);
  return ok ? value : fallback;
}

}  // namespace api_standin_customers_detail

// Works in three passes, each leaving alone what a workspace already has, so running it again does
// not duplicate or overwrite anything. The order matters: the later passes read the customers the
// first one puts in place.
void ApiStandin::seedDemoCustomers() {
  using namespace api_standin_customers_detail;
  Json &workspaces = state_["workspaces"];
  for (auto it = workspaces.begin(); it != workspaces.end(); ++it) {
    // An existing list is kept even when it is empty; the test is for the key, not for its
    // content.
    if (it->contains("customers")) continue;
    (*it)["customers"] = Json::array(
        {demo("cus_demo_anwar", "Anwar Hossain Chowdhury", "আনোয়ার হোসেন চৌধুরী", "01711000101", "House 4, Road 2, Uttara, Dhaka",
              -1850000, 2500000, 1735689600),
         demo("cus_demo_shirin", "Shirin Sultana", "শিরিন সুলতানা", "+8801811000102", "", 0, 500000, 1743465600)});
  }
  // The points a customer holds, as the ledger earned them.
  for (auto it = workspaces.begin(); it != workspaces.end(); ++it) {
    for (Json &known : (*it)["customers"]) {
      // The two rows must add up to the points held. For 1285 points that is 1325 earned one day
      // after the customer was created and 40 redeemed on day nine, with the newer row first.
      const qint64 points = numberOf(known, "points_balance");
      if (points <= 0 || known.contains("loyalty_ledger")) continue;
      const qint64 at = numberOf(known, "created_at") > 0 ? numberOf(known, "created_at") : 1735689600;
      known["loyalty_ledger"] = Json::array({Json{{"id", "led_" + textOf(known, "id") + "_2"}, {"delta_points", -40}, {"reason", "redeem"}, {"created_at", at + 86400 * 9}},
                                             Json{{"id", "led_" + textOf(known, "id") + "_1"}, {"delta_points", points + 40}, {"reason", "earn"}, {"created_at", at + 86400}}});
    }
  }
  // A khata with a few pages of history for the first customer who owes, so the statement pages and prints.
  for (auto it = workspaces.begin(); it != workspaces.end(); ++it) {
    // statementOf creates this same key, so a workspace whose statements were already opened or
    // written gets no made-up history.
    if (it->contains("statements")) continue;
    for (const Json &known : (*it)["customers"]) {
      const qint64 balance = numberOf(known, "on_account_balance_minor");
      if (balance >= 0) continue;
      // Each sale paid off a few days later, then the sale still owed.
      Json entries = Json::array();
      // A customer without a creation time gets a fixed start, which keeps the row dates the same
      // from one run to the next.
      const qint64 start = numberOf(known, "created_at") > 0 ? numberOf(known, "created_at") : 1735689600;
      // Even rows are sales and odd rows pay off the sale just before, three days apart. Since i /
      // 2 is equal within a pair, rows 0 and 1 both use 120000 and rows 2 and 3 both use 122550,
      // so the running balance returns to 0 after each pair. Payments alternate between bkash and
      // cash.
      for (int i = 0; i < 40; ++i) {
        const bool payment = i % 2 == 1;
        const qint64 amount = 120000 + 2550 * (i / 2);
        entries.push_back(Json{{"id", "stm_" + textOf(known, "id") + "_h" + std::to_string(i)},
                               {"type", payment ? "settlement" : "sale"},
                               {"ref", payment ? "STL-" + std::to_string(500 + i) : "S-" + std::to_string(800 + i)},
                               {"delta_minor", payment ? amount : -amount},
                               {"running_balance_minor", payment ? 0 : -amount},
                               {"method", payment ? Json(i % 4 == 1 ? "bkash" : "cash") : Json()},
                               {"at", start + i * 86400 * 3}});
      }
      // The closing sale carries the whole present balance, and starts from the 0 that row 39
      // left. Its running balance therefore equals the customer's, and statementOf finds no
      // difference to add. With it the history has 41 rows, more than one default page of 30.
      entries.push_back(Json{{"id", "stm_" + textOf(known, "id") + "_open"},
                             {"type", "sale"},
                             {"ref", "S-900"},
                             {"delta_minor", balance},
                             {"running_balance_minor", balance},
                             {"at", start + 41 * 86400 * 3}});
      (*it)["statements"] = Json{{textOf(known, "id"), entries}};
      // One customer with history is enough; others who owe get their single row from statementOf
      // when first needed.
      break;
    }
  }
}

// Registers the routes with a fixed path that need a signed-in caller. Each handler works in the
// workspace named by the caller's slug, so a shop reaches its own customers alone. Paths that
// carry a customer id go through answerCustomerPath instead.
void ApiStandin::routeCustomers() {
  using namespace api_standin_customers_detail;
  // Who owes what, oldest first by bucket, from the customers' balances and the day each last changed.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json buckets{{"d0_30", 0}, {"d31_60", 0}, {"d61_90", 0}, {"d90_plus", 0}};
    Json items = Json::array();
    qint64 total = 0;
    for (const Json &known : state_["workspaces"][caller.slug.toStdString()].value("customers", Json::array())) {
      // Turns the owed balance into a positive due; customers at zero or with money in advance are
      // left out of the rows, the totals and the count.
      const qint64 due = -numberOf(known, "on_account_balance_minor");
      if (due <= 0) continue;
      const qint64 since = numberOf(known, "updated_at");
      // A missing change time counts as 0 days, and so does one in the future, which would
      // otherwise give a negative age. A customer last changed 45 days ago lands in d31_60. Any
      // update to the customer, not just a sale, restarts this age because it moves updated_at.
      const qint64 days = since > 0 ? std::max<qint64>(0, (now - since) / 86400) : 0;
      const char *bucket = bucketOf(days);
      buckets[bucket] = buckets[bucket].get<qint64>() + due;
      total += due;
      items.push_back(Json{{"id", known.value("id", Json())},
                           {"phone", known.value("phone", Json())},
                           {"name", known.value("name", Json())},
                           {"name_bn", known.value("name_bn", Json())},
                           {"due_minor", due},
                           {"days_outstanding", days},
                           {"bucket", bucket},
                           {"on_account_limit_minor", numberOf(known, "on_account_limit_minor")}});
    }
    return okData(Json{{"buckets", buckets}, {"total_due_minor", total}, {"customer_count", items.size()}, {"items", items}});
  });
  // A customer made at the counter: one phone, one customer.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/customers"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The body is checked to be an object first; anything else ends as an empty phone and is
    // refused with a 400 on the next line.
    const std::string phone = body.is_object() ? textOf(body, "phone") : std::string();
    if (phone.empty() || textOf(body, "name").empty()) return refused(400, "validation_error", "A customer needs a name and a phone");
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    if (!workspace.contains("customers")) workspace["customers"] = Json::array();
    // Phones are compared as exact text, and the check runs before anything is added, so a refusal
    // leaves the list as it was.
    for (const Json &known : workspace["customers"]) {
      if (textOf(known, "phone") == phone) return refused(409, "phone_taken", "Phone already registered");
    }
    // The number is the list's new length and the phone follows it: in a shop with the two demo
    // customers, the next id starts with "cus_3_". The phone keeps ids apart when an archived
    // customer has shortened the list and a number comes round again.
    const std::string id = "cus_" + std::to_string(workspace["customers"].size() + 1) + "_" + phone;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json made{{"id", id},
              {"name", body["name"]},
              {"phone", phone},
              {"on_account_balance_minor", 0},
              {"on_account_limit_minor", numberOf(body, "on_account_limit_minor")},
              {"status", "active"},
              {"points_balance", 0},
              {"created_at", now},
              {"updated_at", now}};
    if (body.contains("email")) made["email"] = body["email"];
    workspace["customers"].push_back(made);
    save();
    // The list already holds its own copy, so this removes the points from the reply alone and the
    // stored customer keeps them.
    made.erase("points_balance");
    return LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", made}});
  });
  // The shop's nightly due reminders: anyone reads the switch, an owner or admin changes it.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/customers/reminder-settings"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    return okData(Json{{"auto_reminders_enabled", workspace.value("auto_reminders_enabled", false)}});
  });
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/customers/reminder-settings"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string role = textOf(caller.user, "role");
    // The role is tested before the body is read, so a caller without the right changes nothing.
    if (role != "owner" && role != "admin") return refused(403, "forbidden", "Only an owner or admin can change this");
    const Json body = request.bodyJson();
    // Nothing but a JSON true switches the reminders on; a missing key, the number 1 or the text
    // "true" switches them off.
    const bool on = body.value("auto_reminders_enabled", Json(false)) == Json(true);
    state_["workspaces"][caller.slug.toStdString()]["auto_reminders_enabled"] = on;
    save();
    return okData(Json{{"auto_reminders_enabled", on}});
  });
  // The shop's hourly allowance of invoice e-mails; the statements sent by e-mail count against it.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/email-quota"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // Uses the same emails_sent counter that send-statement raises: after 3 e-mails 47 remain, and
    // the figure stops at 0 instead of going negative.
    return okData(Json{{"enabled", true}, {"limit", 50}, {"remaining", std::max<qint64>(0, 50 - numberOf(workspace, "emails_sent"))}});
  });
}

// Answers paths that hold a customer id, which a fixed route cannot match. An empty result means
// the request is not one of these; a response, even a refusal, means it was dealt with here.
std::optional<LoopbackHttpResponse> ApiStandin::answerCustomerPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_customers_detail;
  // The leading slash yields an empty first segment, so "/api/customers/cus_1" has four segments
  // and "/api/customers/cus_1/settle" has five, with the id at index 3 and the action at index 4.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "customers", id
  if (segments.size() == 5 && segments.at(1) == QLatin1String("api") && segments.at(2) == QLatin1String("customers")) {
    return answerCustomerMoney(request, segments.at(3), segments.at(4));
  }
  if (request.method != QLatin1String("GET") || segments.size() != 4 || segments.at(2) != QLatin1String("customers")) {
    return std::nullopt;
  }
  // This path is not registered through routeSignedIn, so the session has to be checked by hand
  // before any customer is looked up.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const std::optional<Json> known = customer(caller->slug, segments.at(3));
  if (!known) return refused(404, "not_found", "No such customer");
  // The points and their ledger are taken out of a copy, so reading a customer does not change
  // what is kept.
  Json shown = *known;
  shown.erase("points_balance");
  shown.erase("loyalty_ledger");
  shown["drug_profile"] = Json::array();
  shown["family_groups"] = Json::array();
  return okData(Json{{"customer", shown}});
}

// Handles one action on one customer. The order is fixed: method and action, then session, then
// customer, so an unknown action gives an empty result before anyone is asked to sign in. Every
// action below can rely on a customer that exists in the caller's own shop.
std::optional<LoopbackHttpResponse> ApiStandin::answerCustomerMoney(const LoopbackHttpRequest &request, const QString &customerId,
                                                                   const QString &action) {
  using namespace api_standin_customers_detail;
  const bool get = request.method == QLatin1String("GET");
  const bool post = request.method == QLatin1String("POST");
  // An action counts only with its own method; a GET on "settle", for instance, is not answered
  // here.
  const bool known = (post && (action == u"settle" || action == u"remind" || action == u"send-statement")) ||
                     (get && (action == u"statement" || action == u"reminders" || action == u"statement-link"));
  if (!known) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &workspace = state_["workspaces"][caller->slug.toStdString()];
  Json *customer = customerOf(workspace, customerId.toStdString());
  if (!customer) return refused(404, "not_found", "No such customer");
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const std::string id = customerId.toStdString();

  if (action == u"settle") {
    const Json body = request.bodyJson();
    qint64 amount = numberOf(body, "amount_minor");
    std::string method = textOf(body, "method");
    // A list of tenders replaces amount_minor and method. Tenders of 600 and 400 settle 1000 with
    // the method "split", while a single tender keeps its own method. An empty list leaves the
    // amount at 0 and is refused below.
    if (body.contains("tenders") && body["tenders"].is_array()) {
      amount = 0;
      for (const Json &tender : body["tenders"]) amount += numberOf(tender, "amount_minor");
      method = body["tenders"].size() == 1 ? textOf(body["tenders"][0], "method") : "split";
    }
    if (amount <= 0) return refused(400, "invalid_amount", "Amount must be above zero");
    // Must run before the balance changes: a sale on account made since the last row then gets its
    // own row first. Run afterwards, the difference it finds would mix that sale with this
    // payment.
    Json &entries = statementOf(workspace, *customer);
    const qint64 due = -numberOf(*customer, "on_account_balance_minor");
    // Paying more than is owed needs an explicit allow_advance. With it, 70000 paid on a balance
    // of -50000 leaves +20000, money held for the customer.
    if (amount > due && body.value("allow_advance", Json(false)) != Json(true)) {
      return refused(400, "overpayment", "Amount is more than the outstanding due");
    }
    const qint64 balance = numberOf(*customer, "on_account_balance_minor") + amount;
    // Counted per shop and kept in the workspace, so numbers go on from the last settlement; the
    // first is STL-10001.
    const qint64 number = numberOf(workspace, "settlements") + 1;
    workspace["settlements"] = number;
    const std::string settlementNo = "STL-" + std::to_string(10000 + number);
    (*customer)["on_account_balance_minor"] = balance;
    (*customer)["updated_at"] = now;
    // The row runs to the balance just stored, so the next statementOf call sees no difference and
    // adds no extra sale.
    entries.push_back(Json{{"id", "stm_" + id + "_s" + std::to_string(number)},
                           {"type", "settlement"},
                           {"ref", settlementNo},
                           {"delta_minor", amount},
                           {"running_balance_minor", balance},
                           {"method", method},
                           {"at", now}});
    // Runs only when the method worked out above is exactly "cash", with the settlement number as
    // the reference that ties the entry to the statement row. save() follows, once the settlement
    // is complete.
    if (method == "cash") bookCash(caller->slug, textOf(body, "branch_id"), amount, "due_settlement", settlementNo);
    save();
    return okData(Json{{"settlement_no", settlementNo}, {"balance_after_minor", balance}, {"amount_minor", amount}});
  }
  if (action == u"statement") {
    // Pages of 30 from the newest end, each oldest first; the cursor is where the older entries end.
    const Json &entries = statementOf(workspace, *customer);
    const qint64 size = qint64(entries.size());
    // The limit is held between 1 and 100, and the cursor between 0 and the number of rows, so no
    // query can ask for rows outside the list. Without a cursor the page ends at the newest row.
    const qint64 limit = std::clamp<qint64>(queryNumber(request, "limit", 30), 1, 100);
    const qint64 end = std::clamp<qint64>(queryNumber(request, "cursor", size), 0, size);
    // With 41 rows and a limit of 30, the first page holds rows 11 to 40 and gives cursor "11";
    // the next holds rows 0 to 10 and gives null, the end. Cursors count from the oldest row, so
    // rows appended between two requests do not shift the older pages.
    const qint64 begin = std::max<qint64>(0, end - limit);
    Json items = Json::array();
    for (qint64 i = begin; i < end; ++i) items.push_back(entries[size_t(i)]);
    // A read saves too, because statementOf may have just added a row for a changed balance.
    save();
    return okData(Json{{"items", items}, {"next_cursor", begin > 0 ? Json(std::to_string(begin)) : Json()}});
  }
  // Holds a list of send times per customer id, in seconds and oldest first, so back() is the
  // latest reminder.
  Json &reminders = workspace["reminders"];
  if (!reminders.is_object()) reminders = Json::object();
  if (action == u"reminders") {
    Json items = Json::array();
    // Shows the latest reminder alone, or an empty list for a customer who was never reminded.
    if (reminders.contains(id) && !reminders[id].empty()) items.push_back(Json{{"sent_at", reminders[id].back()}});
    return okData(Json{{"items", items}});
  }
  if (action == u"remind") {
    if (numberOf(*customer, "on_account_balance_minor") >= 0) return refused(400, "no_due", "This customer owes nothing");
    if (textOf(*customer, "phone").empty()) return refused(400, "no_phone", "No phone number");
    // The wait is 259200 seconds from the latest reminder; at exactly 72 hours a new one is
    // accepted. A refused attempt is not recorded, so it does not prolong the wait.
    if (reminders.contains(id) && !reminders[id].empty() && now - reminders[id].back().get<qint64>() < 72 * 3600) {
      return refused(429, "recently_reminded", "Reminded in the last 72 hours");
    }
    // For a first reminder the entry does not exist yet; indexing creates it as null and push_back
    // turns it into a list.
    reminders[id].push_back(now);
    save();
    // No SMS gateway in the stand-in: the reminder is recorded only.
    return okData(Json{{"status", "sent"}, {"log_only", true}, {"sent_at", now}});
  }
  if (action == u"send-statement") {
    const Json body = request.bodyJson();
    const std::string channel = textOf(body, "channel");
    // Each channel needs its own address: SMS uses the stored phone, e-mail takes the address in
    // the request or the stored one.
    if (channel == "sms" && textOf(*customer, "phone").empty()) return refused(400, "no_phone", "No phone number");
    if (channel == "email") {
      if (textOf(body, "email").empty() && textOf(*customer, "email").empty()) return refused(400, "no_email", "No e-mail address");
      // Checked before the counter is raised, so a refused e-mail does not use up the allowance.
      // Other channels do not touch the counter.
      if (numberOf(workspace, "emails_sent") >= 20) return refused(429, "rate_limited", "Hourly e-mail limit reached");
      workspace["emails_sent"] = numberOf(workspace, "emails_sent") + 1;
      save();
    }
    return okData(Json{{"log_only", true}});
  }
  // The actions above have all returned, so what is left is "statement-link". The link is built
  // from this server's own origin and the customer id.
  return okData(Json{{"url", (origin() + QStringLiteral("/k/") + customerId).toStdString()}});
}

// Applies one pushed change to the workspace it is given. It does not call save(), and it returns
// nothing, so a change for an unknown customer or of an unknown kind is not reported to the
// caller.
void ApiStandin::applyCustomerChange(Json &workspace, const std::string &kind, const Json &payload, const Json &serverId) {
  using namespace api_standin_customers_detail;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (!workspace.contains("customers")) workspace["customers"] = Json::array();
  if (kind == "customer.create") {
    // The record takes the id passed in by the caller rather than making one as the counter route
    // does. The limit arrives as on_account_limit_paisa and is kept as on_account_limit_minor, the
    // name the other customer code reads.
    Json made{{"id", serverId},
              {"name", payload.value("name", Json())},
              {"phone", payload.value("phone", Json())},
              {"on_account_balance_minor", 0},
              {"on_account_limit_minor", numberOf(payload, "on_account_limit_paisa")},
              {"status", "active"},
              {"points_balance", 0},
              {"created_at", now},
              {"updated_at", now}};
    // Optional fields are copied only when sent, so a customer without an e-mail has no such key
    // rather than a null.
    for (const char *key : {"email", "address"}) {
      if (payload.contains(key)) made[key] = payload[key];
    }
    workspace["customers"].push_back(std::move(made));
    return;
  }
  Json *known = customerOf(workspace, textOf(payload, "customer_id"));
  if (!known) return;
  if (kind == "customer.update") {
    const Json fields = payload.value("fields", Json::object());
    // Overwrites just the fields that were sent, renaming the limit as on creation; the others
    // keep their values.
    for (const auto &[key, value] : fields.items()) {
      (*known)[key == "on_account_limit_paisa" ? "on_account_limit_minor" : key] = value;
    }
  } else if (kind == "customer.suspend") {
    (*known)["status"] = "inactive";
  } else if (kind == "customer.archive") {
    // Rebuilds the list without the archived customer, told apart by its address in memory.
    // Statement and reminder entries stored under its id are not touched.
    Json kept = Json::array();
    for (Json &customer : workspace["customers"]) {
      if (&customer != known) kept.push_back(std::move(customer));
    }
    workspace["customers"] = std::move(kept);
    // Returns early because the list that known pointed into has just been replaced; setting
    // updated_at through it would write to freed memory.
    return;
  }
  (*known)["updated_at"] = now;
}

}  // namespace tavro::test
