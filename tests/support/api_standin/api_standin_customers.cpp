// The customer book as the stand-in keeps it: one customer's read ("/api/customers/<id>"), the due ageing
// ("/api/customers/due-aging"), demo customers for the shops that have none, and the customer rows the
// outbox pushes (created, edited, suspended, archived), so a walk through the program finds what it saved.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <algorithm>

namespace tavro::test {

namespace api_standin_customers_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 numberOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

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
              {"points_balance", 0},
              {"created_at", createdAt},
              {"updated_at", createdAt}};
}

const char *bucketOf(qint64 days) {
  if (days > 90) return "d90_plus";
  if (days > 60) return "d61_90";
  if (days > 30) return "d31_60";
  return "d0_30";
}

}  // namespace api_standin_customers_detail

void ApiStandin::seedDemoCustomers() {
  using namespace api_standin_customers_detail;
  Json &workspaces = state_["workspaces"];
  for (auto it = workspaces.begin(); it != workspaces.end(); ++it) {
    if (it->contains("customers")) continue;
    (*it)["customers"] = Json::array(
        {demo("cus_demo_anwar", "Anwar Hossain Chowdhury", "আনোয়ার হোসেন চৌধুরী", "01711000101", "House 4, Road 2, Uttara, Dhaka",
              -1850000, 2500000, 1735689600),
         demo("cus_demo_shirin", "Shirin Sultana", "শিরিন সুলতানা", "+8801811000102", "", 0, 500000, 1743465600)});
  }
}

void ApiStandin::routeCustomers() {
  using namespace api_standin_customers_detail;
  // Who owes what, oldest first by bucket, from the customers' balances and the day each last changed.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json buckets{{"d0_30", 0}, {"d31_60", 0}, {"d61_90", 0}, {"d90_plus", 0}};
    Json items = Json::array();
    qint64 total = 0;
    for (const Json &known : state_["workspaces"][caller.slug.toStdString()].value("customers", Json::array())) {
      const qint64 due = -numberOf(known, "on_account_balance_minor");
      if (due <= 0) continue;
      const qint64 since = numberOf(known, "updated_at");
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
}

std::optional<LoopbackHttpResponse> ApiStandin::answerCustomerPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_customers_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "customers", id
  if (request.method != QLatin1String("GET") || segments.size() != 4 || segments.at(2) != QLatin1String("customers")) {
    return std::nullopt;
  }
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const std::optional<Json> known = customer(caller->slug, segments.at(3));
  if (!known) return refused(404, "not_found", "No such customer");
  Json shown = *known;
  shown.erase("points_balance");
  shown["drug_profile"] = Json::array();
  shown["family_groups"] = Json::array();
  return okData(Json{{"customer", shown}});
}

void ApiStandin::applyCustomerChange(Json &workspace, const std::string &kind, const Json &payload, const Json &serverId) {
  using namespace api_standin_customers_detail;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (!workspace.contains("customers")) workspace["customers"] = Json::array();
  if (kind == "customer.create") {
    Json made{{"id", serverId},
              {"name", payload.value("name", Json())},
              {"phone", payload.value("phone", Json())},
              {"on_account_balance_minor", 0},
              {"on_account_limit_minor", numberOf(payload, "on_account_limit_paisa")},
              {"status", "active"},
              {"points_balance", 0},
              {"created_at", now},
              {"updated_at", now}};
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
    for (const auto &[key, value] : fields.items()) {
      (*known)[key == "on_account_limit_paisa" ? "on_account_limit_minor" : key] = value;
    }
  } else if (kind == "customer.suspend") {
    (*known)["status"] = "inactive";
  } else if (kind == "customer.archive") {
    Json kept = Json::array();
    for (Json &customer : workspace["customers"]) {
      if (&customer != known) kept.push_back(std::move(customer));
    }
    workspace["customers"] = std::move(kept);
    return;
  }
  (*known)["updated_at"] = now;
}

}  // namespace tavro::test
