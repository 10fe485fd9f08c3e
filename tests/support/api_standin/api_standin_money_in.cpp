// Money in without a sale and the shop's promotions as the stand-in keeps them: "/api/cash-receipts" lists a
// range with its totals, records, corrects (a changed amount under the manager's PIN) and deletes (always
// under the PIN); "/api/cash-receipts/purposes" names the shop's purposes; "/api/promotions" lists, creates,
// changes and ends promotions. The pharmacy starts with a month of demo receipts, a purpose of its own and
// three promotions; the other shops start with none.
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace tavro::test {

namespace api_standin_money_in_detail {

using Json = ApiStandin::Json;

// Success envelope of the money-in answers: the payload sits under "data" beside "ok".
LoopbackHttpResponse moneyInOk(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// The details are written twice, inside "error" and at the top level, so a reader finds them in
// either place. The default is a null Json, which is not an object, so plain refusals carry no
// "details" key at all.
LoopbackHttpResponse moneyInRefused(int status, const char *code, const char *message, const Json &details = Json()) {
  Json error{{"code", code}, {"message", message}};
  if (details.is_object()) error["details"] = details;
  Json body{{"ok", false}, {"error", error}};
  if (details.is_object()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

// A missing key, a null or a value of another type reads as an empty string instead of throwing,
// so handlers can use it on unchecked request bodies.
std::string moneyInText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Missing and non-numeric values read as 0, and a fraction is cut to its whole part. An amount
// sent as the text "500" therefore counts as 0 and is refused by receiptRefusal.
qint64 moneyInNumber(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// Midnight UTC of the day that many days back, in epoch seconds; 0 is the start of today. Demo
// data built on it moves along with the calendar.
qint64 moneyInDayStart(int daysAgo) {
  const QDate day = QDateTime::currentDateTimeUtc().date().addDays(-daysAgo);
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

// The time here is in seconds. A null reference or description has to become a JSON null through
// the conditional, because building a JSON string from a null char pointer is undefined.
Json demoReceipt(const char *id, const char *purpose, qint64 amount, const char *method, int daysAgo, const char *reference,
                 const char *description) {
  return Json{{"id", id},
              {"purpose", purpose},
              {"amount_minor", amount},
              {"method", method},
              {"received_at", moneyInDayStart(daysAgo)},
              {"reference", reference ? Json(reference) : Json()},
              {"description", description ? Json(description) : Json()},
              {"branch_id", nullptr}};
}

// The value's unit depends on the discount type: 1250 with "percent" is 12.5%, while 200 with
// "fixed" is Tk 2 in minor units. A null scope value means the whole shop, and the display name
// simply repeats the scope value.
Json demoPromotion(const char *id, const char *name, const char *scopeType, const char *scopeValue, const char *discountType,
                   qint64 value, int startDaysAgo, int days, const char *status, qint64 priority) {
  // Promotion times are in milliseconds, unlike the receipts' seconds. Taking 21,600 seconds off
  // midnight UTC gives 18:00 UTC of the day before, which is midnight at UTC+6.
  const qint64 start = (moneyInDayStart(startDaysAgo) - 21'600) * 1000;
  // The end falls one second before the full number of days is over: 7 days last 604,800,000 -
  // 1000 = 604,799,000 ms. The days are widened to qint64 first because 30 * 86,400,000 no longer
  // fits a 32-bit int.
  return Json{{"id", id},
              {"name", name},
              {"scope_type", scopeType},
              {"scope_value", scopeValue ? Json(scopeValue) : Json()},
              {"scope_display_name", scopeValue ? Json(scopeValue) : Json()},
              {"discount_type", discountType},
              {"discount_value", value},
              {"starts_at", start},
              {"ends_at", start + qint64(days) * 86'400'000 - 1000},
              {"branch_id", nullptr},
              {"status", status},
              {"priority", priority}};
}

// Whether the body carries the PIN hash of the user it names.
bool moneyInAttested(const Json &workspace, const Json &body) {
  // A delete may come without a body; that counts as not attested.
  if (!body.is_object()) return false;
  // The workspace is const here, so "users" must already exist: the const lookup does not create a
  // missing key.
  for (const Json &user : workspace["users"]) {
    // A user without a PIN is skipped, so naming one ends in a refusal.
    if (moneyInText(user, "id") != moneyInText(body, "manager_user_id") || !user.contains("pin")) continue;
    // Same recipe as the client's: SHA-256 over "id:pin", written as lower-case hex. The
    // comparison is exact, so a hash sent in upper case does not match.
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray::fromStdString(moneyInText(user, "id") + ":" + moneyInText(user, "pin")),
                                 QCryptographicHash::Sha256)
            .toHex();
    // The first user with the named id and a PIN settles the answer; later users are not tried.
    return expected.toStdString() == moneyInText(body, "manager_pin_hash");
  }
  return false;
}

// The reason separates a request that brought no hash from one whose hash failed. An unknown user
// or one without a PIN also ends up as "pin_mismatch" when a hash was given.
LoopbackHttpResponse pinRefused(const Json &body) {
  const bool given = body.is_object() && !moneyInText(body, "manager_pin_hash").empty();
  return moneyInRefused(403, "manager_pin_required", "Manager PIN required",
                        Json{{"pin_reason", given ? "pin_mismatch" : "pin_missing"}});
}

// Gives the refusal to send, or nothing when the body is acceptable. Creating and correcting share
// it, so a correction has to carry a positive amount even if only its description changes: a
// missing amount reads as 0.
std::optional<LoopbackHttpResponse> receiptRefusal(const Json &body) {
  if (!body.is_object() || moneyInNumber(body, "amount_minor") <= 0) {
    return moneyInRefused(400, "invalid_amount", "Amount must be greater than zero");
  }
  // Up to 366 days (31,622,400 seconds) ahead is accepted. A body without the date reads as 0 and
  // passes this check.
  if (moneyInNumber(body, "received_at") > QDateTime::currentSecsSinceEpoch() + 366 * 86'400) {
    return moneyInRefused(400, "received_at_in_future", "Received date too far ahead");
  }
  return std::nullopt;
}

}  // namespace api_standin_money_in_detail

// Gives the shop's live workspace and fills in the money-in part on first use. The result is a
// reference into the shared state, so a handler that changes something through it calls save()
// afterwards.
ApiStandin::Json &ApiStandin::moneyInStateOf(const QString &slug) {
  using namespace api_standin_money_in_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // The receipts key marks the whole group as seeded. The lists and the counter are created
  // together, so testing one key is enough.
  if (!workspace.contains("cash_receipts")) {
    // Every shop gets the three lists, even if empty, because the listing handlers look them up
    // through a const reference and need the keys to exist.
    workspace["cash_receipts"] = Json::array();
    workspace["cash_receipt_custom"] = Json::array();
    workspace["promotions"] = Json::array();
    if (slug == QLatin1String(kPharmacy)) {
      // The id of this purpose is what the "csr_demo_sublet" receipt names, so the two must stay
      // the same.
      workspace["cash_receipt_custom"] = Json::array({Json{{"id", "csrp_sublet"}, {"name", "দোকানের ওপরের ঘরের ভাড়া"}}});
      // Amounts are in minor units. The row order does not matter here, since the listing sorts by
      // date.
      workspace["cash_receipts"] = Json::array({
          demoReceipt("csr_demo_float", "opening_float", 500'000, "cash", 0, nullptr, "Morning float"),
          demoReceipt("csr_demo_capital", "owner_capital", 25'000'000, "bank", 2, "DBBL-558210", "Capital for the new fridge"),
          demoReceipt("csr_demo_rebate", "supplier_rebate", 1'234'550, "bkash", 4, "TRX8HG21KQ", "Square quarterly rebate"),
          demoReceipt("csr_demo_sublet", "csrp_sublet", 800'000, "nagad", 6, nullptr, nullptr),
          demoReceipt("csr_demo_claim", "insurance_claim", 4'560'000, "card", 9, "CLM-2231", nullptr),
      });
      // One promotion for each of the statuses active, paused and ended, and for each scope:
      // category, product and all. The ended one started 40 days back and ran 7 days, so its dates
      // lie in the past as well.
      workspace["promotions"] = Json::array({
          demoPromotion("promo_demo_winter", "Winter care 12.5% off", "category", "Cough & cold", "percent", 1250, 3, 30, "active", 5),
          demoPromotion("promo_demo_napa", "Napa 500 — Tk 2 off each strip", "product", "Napa 500mg Tablet", "fixed", 200, 1, 14,
                        "paused", 2),
          demoPromotion("promo_demo_eid", "Eid storewide 10% off", "all", nullptr, "percent", 1000, 40, 7, "ended", 0),
      });
    }
    // One counter numbers receipts and promotions together: after "csr_1" the next promotion
    // becomes "promo_2".
    workspace["next_money_in"] = 1;
    save();
  }
  return workspace;
}

// Registers the fixed paths only; paths that end in an id are handled by answerMoneyInPath. Each
// handler starts from moneyInStateOf, so the demo data exists whichever request comes first.
void ApiStandin::routeMoneyIn() {
  using namespace api_standin_money_in_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &workspace = moneyInStateOf(caller.slug);
    bool hasFrom = false;
    bool hasTo = false;
    // A missing or non-numeric bound leaves its flag false and that side of the range open. Both
    // bounds are inclusive.
    const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong(&hasFrom);
    const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong(&hasTo);
    const std::string purpose = request.query.queryItemValue(QStringLiteral("purpose"), QUrl::FullyDecoded).toStdString();
    // A missing limit parses as 0 and is raised to 1, so a caller who names none gets a single
    // row; 500 is cut to 100.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
    std::vector<Json> kept;
    qint64 total = 0;
    // Has to start as an object, because value() throws on a null Json.
    Json byMethod = Json::object();
    for (const Json &known : workspace["cash_receipts"]) {
      const qint64 at = moneyInNumber(known, "received_at");
      if ((hasFrom && at < from) || (hasTo && at > to)) continue;
      if (!purpose.empty() && moneyInText(known, "purpose") != purpose) continue;
      kept.push_back(known);
      // Summed before the page is cut, so the totals cover the whole filtered range. With the
      // pharmacy's five demo receipts and a limit of 2, the total is still 32,094,550 although two
      // rows are returned.
      total += moneyInNumber(known, "amount_minor");
      const std::string method = moneyInText(known, "method");
      // A method met for the first time starts from 0.
      byMethod[method] = byMethod.value(method, qint64(0)) + moneyInNumber(known, "amount_minor");
    }
    // Newest first. The sort is not stable, so receipts with the same time may come in either
    // order.
    std::sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
      return moneyInNumber(a, "received_at") > moneyInNumber(b, "received_at");
    });
    // Must be worked out before the resize, which would hide the surplus rows.
    const bool more = int(kept.size()) > limit;
    if (more) kept.resize(limit);
    return moneyInOk(Json{{"items", kept}, {"totals", {{"total_minor", total}, {"by_method", byMethod}}}, {"has_more", more}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts/purposes"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = moneyInStateOf(caller.slug);
    // The shop's own purpose is pushed before the last two, so "opening_float" and "other" close
    // the list for every shop.
    Json builtin = Json::array({"owner_capital", "supplier_rebate", "supplier_refund"});
    if (caller.slug == QLatin1String(kPharmacy)) builtin.push_back("insurance_claim");
    if (caller.slug == QLatin1String(kGadgets)) builtin.push_back("repair_income");
    if (caller.slug == QLatin1String(kSupermarket)) builtin.push_back("scrap_sale");
    builtin.push_back("opening_float");
    builtin.push_back("other");
    return moneyInOk(Json{{"builtin", builtin}, {"custom", workspace["cash_receipt_custom"]}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/cash-receipts"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    Json &workspace = moneyInStateOf(caller.slug);
    const Json body = request.bodyJson();
    // Refused before the counter moves, so a rejected receipt uses up no number.
    if (std::optional<LoopbackHttpResponse> refusal = receiptRefusal(body)) return *refusal;
    const int next = workspace.value("next_money_in", 1);
    workspace["next_money_in"] = next + 1;
    // The body is stored as sent, extra fields included; only the id is set here and replaces one
    // the caller may have sent.
    Json made = body;
    made["id"] = "csr_" + std::to_string(next);
    workspace["cash_receipts"].push_back(made);
    // Only cash reaches a drawer. The booking carries the receipt's id, and the deletion later
    // books the negative amount under the same id.
    if (moneyInText(made, "method") == "cash") {
      bookCash(caller.slug, moneyInText(made, "branch_id"), moneyInNumber(made, "amount_minor"), "cash_receipt", moneyInText(made, "id"));
    }
    save();
    return moneyInOk(made);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/promotions"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json &workspace = moneyInStateOf(caller.slug);
    const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
    Json kept = Json::array();
    for (const Json &known : workspace["promotions"]) {
      // No status in the query means all promotions.
      if (status.empty() || moneyInText(known, "status") == status) kept.push_back(known);
    }
    return moneyInOk(Json{{"promotions", kept}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/promotions"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    Json &workspace = moneyInStateOf(caller.slug);
    const Json body = request.bodyJson();
    if (!body.is_object() || moneyInText(body, "name").empty()) return moneyInRefused(400, "invalid_name", "Enter a name");
    const int next = workspace.value("next_money_in", 1);
    workspace["next_money_in"] = next + 1;
    Json made = body;
    made["id"] = "promo_" + std::to_string(next);
    // Makes sure the key is present in the answer, as it is in the demo rows, before the display
    // name is copied from it.
    if (!made.contains("scope_value")) made["scope_value"] = nullptr;
    made["scope_display_name"] = made["scope_value"];
    workspace["promotions"].push_back(made);
    save();
    return moneyInOk(Json{{"promotion", made}});
  });
}

// Handles a single receipt or promotion by id. An empty result means the request is not one of
// these. It is not registered through routeSignedIn, so it checks the session itself.
std::optional<LoopbackHttpResponse> ApiStandin::answerMoneyInPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_money_in_detail;
  const QString path = request.decodedPath();
  // The closing slash keeps the plain list path from matching.
  const bool receipt = path.startsWith(QLatin1String("/api/cash-receipts/"));
  const bool promotion = path.startsWith(QLatin1String("/api/promotions/"));
  if ((!receipt && !promotion) || (request.method != QLatin1String("PATCH") && request.method != QLatin1String("DELETE"))) {
    return std::nullopt;
  }
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return moneyInRefused(401, "unauthenticated", "Session expired");
  Json &workspace = moneyInStateOf(caller->slug);
  // Everything from the fourth part on, so "/api/cash-receipts/csr_1" gives "csr_1" and an id with
  // a slash in it stays whole.
  const std::string id = path.section(QLatin1Char('/'), 3).toStdString();
  Json &rows = workspace[receipt ? "cash_receipts" : "promotions"];
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const Json &known) { return moneyInText(known, "id") == id; });
  const Json body = request.bodyJson();
  if (receipt) {
    // The PIN is checked before the receipt is looked for, so deleting an unknown id without a PIN
    // answers 403 and not 404.
    if (request.method == QLatin1String("DELETE") && !moneyInAttested(workspace, body)) return pinRefused(body);
    if (found == rows.end()) return moneyInRefused(404, "not_found", "Receipt not found");
    if (request.method == QLatin1String("DELETE")) {
      // The cash it brought into a drawer goes out of the drawer's books with it.
      const Json gone = *found;
      // The copy above is needed because erasing invalidates the iterator, while the booking still
      // reads the method, branch and amount.
      rows.erase(found);
      if (moneyInText(gone, "method") == "cash") {
        // The opposite sign of the booking made on creation: a cash receipt of 500,000 goes out as
        // -500,000.
        bookCash(caller->slug, moneyInText(gone, "branch_id"), -moneyInNumber(gone, "amount_minor"), "cash_receipt", id);
      }
      save();
      return moneyInOk(Json{{"deleted", true}});
    }
    if (std::optional<LoopbackHttpResponse> refusal = receiptRefusal(body)) return *refusal;
    // Sending the stored amount back needs no PIN: 800,000 to 800,000 with a new description
    // passes, 800,000 to 900,000 asks for it.
    if (moneyInNumber(body, "amount_minor") != moneyInNumber(*found, "amount_minor") && !moneyInAttested(workspace, body)) {
      return pinRefused(body);
    }
    // Only these fields can be corrected, which keeps the id fixed. A field left out keeps its
    // value, and one sent as null is cleared.
    for (const char *key : {"purpose", "amount_minor", "method", "received_at", "reference", "description", "branch_id"}) {
      if (body.contains(key)) (*found)[key] = body[key];
    }
    save();
    return moneyInOk(*found);
  }
  if (found == rows.end()) return moneyInRefused(404, "not_found", "Promotion not found");
  // An ended promotion stays in the list with its new status, so the "ended" filter still finds
  // it. No PIN is asked for here.
  if (request.method == QLatin1String("DELETE")) {
    (*found)["status"] = "ended";
  } else if (body.is_object()) {
    // The sent fields are laid over the stored ones, and those not sent stay. A new scope value
    // also renews the display name, which would otherwise show the old scope.
    for (auto it = body.begin(); it != body.end(); ++it) (*found)[it.key()] = it.value();
    if (body.contains("scope_value")) (*found)["scope_display_name"] = body["scope_value"];
  }
  save();
  return moneyInOk(Json{{"promotion", *found}});
}

}  // namespace tavro::test
