// The customer SMS of each demo shop as the stand-in keeps them: the message templates with their
// ready-made wording in both languages ("/api/notification-templates", each patched by its key), and the
// prepaid SMS credit ("/api/sms/"): the balance, the top-up packs, a test send that spends one credit per
// SMS part (or only logs it while the shop's gateway is simulated), and a top-up whose payment page is
// served here too and credits the pack when opened.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/state/sms_template_text.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tavro::test {

namespace api_standin_sms_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse smsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Details go inside the error object, and only when given: a default Json is null, and the key is
// then left out instead of being sent as null.
LoopbackHttpResponse smsRefused(int status, const char *code, const char *message, const Json &details = Json()) {
  Json error{{"code", code}, {"message", message}};
  if (!details.is_null()) error["details"] = details;
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", error}});
}

// Gives an empty string when the key is missing, when its value is not text, and when the object
// is no JSON object at all, since find() then returns end(). The handlers can therefore read a
// request field first and judge it afterwards.
std::string smsText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string roleOf(const Json &user) { return smsText(user, "role"); }
bool ownerOrAdmin(const Json &user) { return roleOf(user) == "owner" || roleOf(user) == "admin"; }

// The bodies start as null, meaning the shop has written nothing and the default wording stands. A
// PATCH replaces them with strings, so null and "" both have to be read as no wording of one's
// own.
Json templateSeed(const char *key, Json placeholders, const char *en, const char *bn, bool wired) {
  return Json{{"template_key", key}, {"placeholders", std::move(placeholders)}, {"default_en", en}, {"default_bn", bn},
              {"body_en", nullptr}, {"body_bn", nullptr}, {"enabled", false}, {"wired", wired}, {"customized", false}};
}

// The order is fixed and part of the behaviour: the list is answered as stored and a PATCH edits
// in place, so order_ready stays at index 1.
Json seedTemplates(const std::string &businessType) {
  Json templates = Json::array();
  templates.push_back(templateSeed("due_reminder", Json::array({"customer_name", "due_amount", "virarozi_name"}),
                                   "Dear {{customer_name}}, you have Tk {{due_amount}} due at {{virarozi_name}}. Please pay at your convenience.",
                                   "প্রিয় {{customer_name}}, {{virarozi_name}}-এ আপনার ৳{{due_amount}} বাকি আছে। সুবিধামতো পরিশোধ করুন।", true));
  templates.push_back(templateSeed("order_ready", Json::array({"customer_name", "order_no", "virarozi_name"}),
                                   "Hi {{customer_name}}, your order #{{order_no}} is ready for pickup at {{virarozi_name}}.",
                                   "{{customer_name}}, আপনার অর্ডার #{{order_no}} {{virarozi_name}}-এ সংগ্রহের জন্য প্রস্তুত।", true));
  // Every shop's list holds it; the page shows it only to pharmacies.
  templates.push_back(templateSeed("rx_ready", Json::array({"customer_name", "virarozi_name"}),
                                   "{{customer_name}}, your prescription is ready at {{virarozi_name}}.",
                                   "{{customer_name}}, আপনার প্রেসক্রিপশনের ওষুধ {{virarozi_name}}-এ প্রস্তুত।", false));
  if (businessType == "virarozi") {
    // The pharmacy has written its own due reminder already.
    Json &due = templates[0];
    // One written language is enough to count as customised while the template is enabled; the
    // English body is left blank to show that case. The flags set here agree with what the PATCH
    // rule would compute.
    due["body_bn"] = "প্রিয় {{customer_name}}, শান্তি ফার্মেসিতে আপনার ৳{{due_amount}} বাকি। ধন্যবাদ।";
    due["body_en"] = "";
    due["enabled"] = true;
    due["customized"] = true;
  }
  return templates;
}

// Three situations a shop can be in. The first has credit and a live gateway. The second is
// simulated, so a send leaves its balance at 12. The last has no credit, so a one-part send is
// refused with balance 0 and needed 1, whatever its monthly allowance says, because sending looks
// at the balance alone.
Json seedCredit(const std::string &businessType) {
  if (businessType == "virarozi") {
    return Json{{"balance", 1500}, {"sent_this_month", 86}, {"monthly_allowance", 300}, {"trial_credits", 50},
                {"low_credit_threshold", 100}, {"gateway_configured", true}, {"simulated", false}, {"plan_tier", "growth"}};
  }
  if (businessType == "gadget") {
    return Json{{"balance", 12}, {"sent_this_month", 240}, {"monthly_allowance", 0}, {"trial_credits", 0},
                {"low_credit_threshold", 50}, {"gateway_configured", true}, {"simulated", true}, {"plan_tier", "starter"}};
  }
  return Json{{"balance", 0}, {"sent_this_month", 0}, {"monthly_allowance", 100}, {"trial_credits", 0},
              {"low_credit_threshold", 20}, {"gateway_configured", false}, {"simulated", false}, {"plan_tier", "starter"}};
}

const Json &packList() {
  // Built once, on first use, and never changed, so the pointers packById() hands out stay valid
  // for the rest of the run. The price per credit falls with size: 50 minor units, then 45, then
  // 40.
  static const Json packs = Json::array({Json{{"id", "sms_500"}, {"credits", 500}, {"price_minor", 25000}},
                                         Json{{"id", "sms_1000"}, {"credits", 1000}, {"price_minor", 45000}},
                                         Json{{"id", "sms_5000"}, {"credits", 5000}, {"price_minor", 200000}}});
  return packs;
}

// Returns null for an id that is not on the list, the empty id included; both callers test for
// that.
const Json *packById(const std::string &id) {
  for (const Json &pack : packList()) {
    if (smsText(pack, "id") == id) return &pack;
  }
  return nullptr;
}

// A Bangladeshi mobile number: 01 and nine more digits, with or without the country code.
bool bangladeshiMobile(const QString &to) {
  // After the leading 1 the next digit must be 3 to 9, so 01711000000 and +8801711000000 pass
  // while 01211000000 and 12345 do not. anchoredPattern makes the whole text match, so extra
  // digits at either end are refused.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("(?:\\+?880|0)1[3-9][0-9]{8}")));
  QString compact = to;
  // Spaces and hyphens are dropped for the check alone; a send is recorded with the number as
  // typed, trimmed at its ends.
  compact.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
  return pattern.match(compact).hasMatch();
}

// Anything that is not a string counts as blank, and so does text of nothing but white space.
bool blank(const Json &value) { return !value.is_string() || QString::fromStdString(value.get<std::string>()).trimmed().isEmpty(); }

}  // namespace api_standin_sms_detail

// Returns a reference into the stored state, so what a handler writes through it is kept once
// save() runs. The SMS part of a workspace is seeded on first use from its business type and saved
// at once. An unknown slug would be created by the lookup, so a caller that is not signed in must
// check the slug first.
ApiStandin::Json &ApiStandin::smsStateOf(const QString &slug) {
  using namespace api_standin_sms_detail;
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("sms")) {
    const std::string type = smsText(workspace, "business_type");
    workspace["sms"] = Json{{"templates", seedTemplates(type)}, {"credit", seedCredit(type)}, {"sends", Json::array()}};
    save();
  }
  return workspace["sms"];
}

void ApiStandin::routeSms() {
  using namespace api_standin_sms_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/notification-templates"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    if (!ownerOrAdmin(caller.user)) return smsRefused(403, "forbidden", "Only an owner or admin can see the SMS templates.");
    return smsOk(Json{{"templates", smsStateOf(caller.slug)["templates"]}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const std::string role = roleOf(caller.user);
    if (role != "owner" && role != "admin" && role != "pharmacist") return smsRefused(403, "forbidden", "Ask an owner or admin for access.");
    // A copy, so adding "recent" below does not write the list of sends into the stored credit.
    // The sends come out oldest first, as they were appended.
    Json summary = smsStateOf(caller.slug)["credit"];
    Json recent = Json::array();
    for (const Json &send : smsStateOf(caller.slug)["sends"]) recent.push_back(send);
    summary["recent"] = recent;
    return smsOk(summary);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/sms/packs"), [](const Caller &, const LoopbackHttpRequest &) {
    return smsOk(Json{{"packs", packList()}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object()) return smsRefused(400, "invalid_body", "The message must be a JSON object.");
    const QString to = QString::fromStdString(smsText(body, "to")).trimmed();
    const QString text = QString::fromStdString(smsText(body, "body"));
    // Number and text are checked before the shop's state is touched, so a refused message costs
    // nothing and leaves no entry among the sends.
    if (!bangladeshiMobile(to)) return smsRefused(422, "invalid_recipient", "Enter a valid Bangladeshi mobile number.");
    if (text.trimmed().isEmpty()) return smsRefused(422, "empty_body", "The message is empty.");
    Json &sms = smsStateOf(caller.slug);
    Json &credit = sms["credit"];
    const qint64 balance = credit.value("balance", qint64(0));
    // At least one part is charged, whatever the count says.
    const qint64 parts = std::max(1, smsSegmentInfo(text).segments);
    const bool simulated = credit.value("simulated", false) == true;
    // A simulated gateway spends nothing and so is never short of credit. Otherwise the whole
    // message must be covered: two parts against a balance of 1 are refused, not sent in half.
    if (!simulated && balance < parts) {
      return smsRefused(402, "sms_no_credit", "Not enough SMS credit.", Json{{"balance", balance}, {"needed", parts}});
    }
    // Numbered by position in the list of sends, which this code only appends to, so no id is used
    // twice within a shop.
    const std::string id = "sms_" + std::to_string(sms["sends"].size() + 1);
    const qint64 after = simulated ? balance : balance - parts;
    credit["balance"] = after;
    // Counts messages, not parts: a text of two parts takes 2 from the balance and adds 1 here.
    credit["sent_this_month"] = credit.value("sent_this_month", qint64(0)) + 1;
    sms["sends"].push_back(Json{{"id", id}, {"to", to.toStdString()}, {"kind", smsText(body, "kind")}, {"segments", parts},
                                {"status", simulated ? "log_only" : "sent"}});
    save();
    return smsOk(Json{{"id", id}, {"status", simulated ? "log_only" : "sent"}, {"balance", after}, {"provider_ref", nullptr}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/sms/topup"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!ownerOrAdmin(caller.user)) return smsRefused(403, "forbidden", "Only an owner or admin can buy SMS credit.");
    const std::string pack = smsText(request.bodyJson(), "pack");
    // A missing pack, or a body that is no object, arrives here as an empty id and is refused in
    // the same way.
    if (!packById(pack)) return smsRefused(422, "unknown_pack", "That pack is no longer offered.");
    QUrl page(origin() + QStringLiteral("/pay/sms-topup"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("workspace"), caller.slug);
    query.addQueryItem(QStringLiteral("pack"), QString::fromStdString(pack));
    page.setQuery(query);
    // No credit is added yet. The address carries the shop and the pack, which is all the payment
    // page needs to finish the purchase.
    return smsOk(Json{{"gateway_url", page.toString(QUrl::FullyEncoded).toStdString()}});
  });
  // The demo payment page: opening it pays for the pack at once.
  http().route(QStringLiteral("GET"), QStringLiteral("/pay/sms-topup"), [this](const LoopbackHttpRequest &request) {
    const QString slug = request.query.queryItemValue(QStringLiteral("workspace"));
    const Json *pack = packById(request.query.queryItemValue(QStringLiteral("pack")).toStdString());
    // The shop must be known before smsStateOf() is called, since that lookup would otherwise
    // create and seed a workspace under whatever name stood in the address.
    if (!pack || !state_["workspaces"].contains(slug.toStdString())) {
      return LoopbackHttpResponse::text(404, QByteArrayLiteral("<html><body><h1>Unknown payment</h1></body></html>"), "text/html");
    }
    Json &credit = smsStateOf(slug)["credit"];
    credit["balance"] = credit.value("balance", qint64(0)) + pack->value("credits", qint64(0));
    save();
    return LoopbackHttpResponse::text(200, QByteArrayLiteral("<html><body><h1>Payment complete</h1><p>The SMS credits were added. Go back to the app and refresh.</p></body></html>"),
                                      "text/html");
  });
}

// Serves a path with a variable last part. An empty optional means the request is not for this
// handler, so it is given before any sign-in check; once path and method match, each outcome is an
// answer.
std::optional<LoopbackHttpResponse> ApiStandin::answerSmsTemplatePath(const LoopbackHttpRequest &request) {
  using namespace api_standin_sms_detail;
  // "", "api", "notification-templates", key
  const QStringList segments = request.path.split(QLatin1Char('/'));
  if (segments.size() != 4 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("notification-templates") ||
      request.method != QLatin1String("PATCH")) {
    return std::nullopt;
  }
  // This path does not pass through routeSignedIn, so the caller is identified here.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return smsRefused(401, "unauthenticated", "Session expired");
  if (!ownerOrAdmin(caller->user)) return smsRefused(403, "forbidden", "Only an owner or admin can change the SMS templates.");
  // Decoded after the path was split, so a percent-encoded slash stays inside the key and does not
  // make a fifth segment.
  const std::string key = QUrl::fromPercentEncoding(segments.at(3).toUtf8()).toStdString();
  const Json body = request.bodyJson();
  if (!body.is_object() || !body["body_en"].is_string() || !body["body_bn"].is_string() || !body["enabled"].is_boolean()) {
    return smsRefused(400, "invalid_body", "body_en, body_bn and enabled are needed.");
  }
  // Counts UTF-16 units, not bytes, so a Bangla letter counts as one although it takes three bytes
  // in UTF-8. Exactly 480 is still accepted.
  if (QString::fromStdString(body["body_en"].get<std::string>()).size() > 480 || QString::fromStdString(body["body_bn"].get<std::string>()).size() > 480) {
    return smsRefused(422, "body_too_long", "A message may hold at most 480 characters.");
  }
  // Iterates by reference so that the edits land in the stored list. The body was judged before
  // this search, so a malformed one gets its own refusal even when the key is unknown.
  for (Json &entry : smsStateOf(caller->slug)["templates"]) {
    if (smsText(entry, "template_key") != key) continue;
    entry["body_en"] = body["body_en"];
    entry["body_bn"] = body["body_bn"];
    entry["enabled"] = body["enabled"];
    // Customised means switched on and with some wording in at least one language. "Ready" with
    // enabled false gives false, and so do three spaces with enabled true.
    entry["customized"] = body["enabled"].get<bool>() && (!blank(body["body_en"]) || !blank(body["body_bn"]));
    save();
    return smsOk(entry);
  }
  return smsRefused(404, "not_found", "No such template.");
}

}  // namespace tavro::test
