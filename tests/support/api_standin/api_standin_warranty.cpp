// Warranty and repair claims as the stand-in serves them: the claims of a workspace with their timelines,
// the count per status, a lookup of the devices the shop sold by serial number or IMEI, opening a claim,
// moving it to another status and correcting its identifiers. The stand-in keeps what it is told and judges
// nothing (any status may follow any other), so a walk through the program sees exactly the moves its
// screens offer. The gadget shop starts with a few sold devices and claims in several states.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <cstdio>

namespace tavro::test {

namespace api_standin_warranty_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string isoAt(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string isoAtMs(qint64 millis) {
  return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

void seedGadgets(Json &warranty, qint64 now) {
  warranty["sold"] = Json::array({
      Json{{"imei", "356938035643809"}, {"serial_no", "R58N91ABCDE"},
           {"sale", {{"sale_id", "sal_w1"}, {"sale_item_id", "sli_w1"}, {"sale_no", "S-2026-0142"}, {"sold_at", isoAt(now - 40 * 86400)},
                     {"branch_id", "brn_gadget_uttara"}}},
           {"customer", {{"id", "cus_w1"}, {"name", "রাকিব হাসান"}, {"phone", "01711-223344"}}},
           {"product", {{"id", "prd_w1"}, {"name", "Samsung Galaxy A54 5G 8/256GB"}, {"name_bn", "স্যামসাং গ্যালাক্সি A54 5G"}}},
           {"product_unit", {{"id", "pun_w1"}, {"status", "sold"}}}},
      Json{{"imei", "490154203237518"}, {"serial_no", "F2LXK9Q1"},
           {"sale", {{"sale_id", "sal_w2"}, {"sale_item_id", "sli_w2"}, {"sale_no", "S-2026-0188"}, {"sold_at", isoAt(now - 12 * 86400)}}},
           {"customer", {{"id", "cus_w2"}, {"name", "Nusrat Jahan"}, {"phone", "01819-556677"}}},
           {"product", {{"id", "prd_w2"}, {"name", "iPhone 13 128GB Midnight"}, {"name_bn", ""}}},
           {"product_unit", {{"id", "pun_w2"}, {"status", "sold"}}}},
  });
  auto claim = [&](const char *id, const char *no, const char *status, const char *customer, const char *imei, const char *serial,
                   qint64 openedAgo, const char *problem) {
    Json row{{"id", id},
             {"claim_no", no},
             {"status", status},
             {"customer_name", customer ? Json(customer) : Json()},
             {"imei", imei ? Json(imei) : Json()},
             {"serial_no", serial ? Json(serial) : Json()},
             {"warrantor", "manufacturer"},
             {"intake_channel", "walk_in"},
             {"problem_description", problem},
             {"requires_box", true},
             {"box_present", false},
             {"opened_at", isoAt(now - openedAgo)}};
    return row;
  };
  Json claims = Json::array();
  Json first = claim("wcl_demo_3", "WC-2026-0003", "inspecting", "Nusrat Jahan", "490154203237518", "F2LXK9Q1", 2 * 86400 + 3600,
                     "Screen flickers after a fall; touch works.");
  first["customer_phone"] = "01819-556677";
  first["sale_no"] = "S-2026-0188";
  first["sale_id"] = "sal_w2";
  first["product_unit_id"] = "pun_w2";
  first["events"] = Json::array({Json{{"id", "wev_3a"}, {"to_status", "requested"}, {"actor_role", "cashier"}, {"at", isoAt(now - 2 * 86400 - 3600)}},
                                 Json{{"id", "wev_3b"}, {"from_status", "requested"}, {"to_status", "inspecting"},
                                      {"note", "Sent to the bench"}, {"actor_role", "owner"}, {"at", isoAt(now - 86400)}}});
  claims.push_back(first);
  Json second = claim("wcl_demo_2", "WC-2026-0002", "ready", "মোঃ করিম উদ্দিন", nullptr, "LNV-T14-88213", 9 * 86400,
                      "ব্যাটারি দ্রুত শেষ হয়ে যায়; চার্জ হয় না।");
  second["estimate_minor"] = 250000;
  second["est_ready_to"] = isoAt(now - 86400);
  second["events"] = Json::array({Json{{"id", "wev_2a"}, {"to_status", "requested"}, {"at", isoAt(now - 9 * 86400)}},
                                  Json{{"id", "wev_2b"}, {"from_status", "repairing"}, {"to_status", "ready"}, {"at", isoAt(now - 86400)}}});
  claims.push_back(second);
  Json third = claim("wcl_demo_1", "WC-2026-0001", "delivered", nullptr, "352099001761481", nullptr, 30 * 86400, "Speaker crackles.");
  third["resolution_type"] = "part_replace";
  third["closed_at"] = isoAt(now - 20 * 86400);
  third["events"] = Json::array({Json{{"id", "wev_1a"}, {"to_status", "requested"}, {"at", isoAt(now - 30 * 86400)}},
                                 Json{{"id", "wev_1b"}, {"from_status", "ready"}, {"to_status", "delivered"}, {"at", isoAt(now - 20 * 86400)}}});
  claims.push_back(third);
  warranty["claims"] = claims;
  warranty["next"] = 4;
}

// A claim as the list and the detail send it: without the stand-in's own timeline.
Json claimRow(const Json &claim) {
  Json row = claim;
  row.erase("events");
  return row;
}

Json *claimById(Json &warranty, const std::string &id) {
  for (Json &claim : warranty["claims"]) {
    if (claim.value("id", std::string()) == id) return &claim;
  }
  return nullptr;
}

// A text field of a stored claim, "" when it is absent or null.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isClosed(const std::string &status) { return status == "delivered" || status == "rejected" || status == "refunded"; }

}  // namespace api_standin_warranty_detail

ApiStandin::Json &ApiStandin::warrantyStateOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  Json &warranty = workspace["warranty"];
  if (!warranty.is_object()) {
    warranty = Json{{"claims", Json::array()}, {"sold", Json::array()}, {"next", 1}};
    if (slug == QLatin1String(kGadgets)) api_standin_warranty_detail::seedGadgets(warranty, QDateTime::currentSecsSinceEpoch());
  }
  return warranty;
}

void ApiStandin::routeWarranty() {
  using namespace api_standin_warranty_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
    Json items = Json::array();
    for (const Json &claim : warrantyStateOf(caller.slug)["claims"]) {
      if (!status.empty() && claim.value("status", std::string()) != status) continue;
      if (items.size() < 50) items.push_back(claimRow(claim));
    }
    return okData(Json{{"items", items}, {"page", 1}, {"limit", 50}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json counts = Json::object();
    qint64 total = 0;
    for (const Json &claim : warrantyStateOf(caller.slug)["claims"]) {
      const std::string status = claim.value("status", std::string("requested"));
      counts[status] = counts.value(status, 0) + 1;
      ++total;
    }
    return okData(Json{{"counts", counts}, {"total", total}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string imei = request.query.queryItemValue(QStringLiteral("imei")).toStdString();
    const std::string serial = request.query.queryItemValue(QStringLiteral("serial")).toStdString();
    Json &warranty = warrantyStateOf(caller.slug);
    for (const Json &sold : warranty["sold"]) {
      const bool match = (!imei.empty() && sold.value("imei", std::string()) == imei) ||
                         (!serial.empty() && sold.value("serial_no", std::string()) == serial);
      if (!match) continue;
      Json answer{{"found", true}, {"sale", sold["sale"]}, {"customer", sold["customer"]}, {"product", sold["product"]},
                  {"product_unit", sold["product_unit"]}};
      for (const Json &claim : warranty["claims"]) {
        const std::string status = claim.value("status", std::string());
        const bool same = (claim.value("imei", Json()) == sold["imei"]) || (claim.value("serial_no", Json()) == sold["serial_no"]);
        if (same && !isClosed(status)) {
          answer["open_claim"] = Json{{"id", claim["id"]}, {"claim_no", claim["claim_no"]}, {"status", status}};
          break;
        }
      }
      return okData(answer);
    }
    return okData(Json{{"found", false}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/warranty"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object()) return refused(400, "invalid_body", "Body must be a JSON object");
    if (!body.contains("imei") && !body.contains("serial_no")) return refused(400, "missing_identifier", "A serial or IMEI is needed");
    Json &warranty = warrantyStateOf(caller.slug);
    const qint64 serial = warranty.value("next", 1);
    warranty["next"] = serial + 1;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    char number[32];
    std::snprintf(number, sizeof number, "WC-2026-%04lld", static_cast<long long>(serial));
    Json claim = body;
    claim["id"] = "wcl_" + std::to_string(now) + "_" + std::to_string(serial);
    claim["claim_no"] = number;
    claim["status"] = "requested";
    claim["opened_at"] = isoAt(now);
    for (const Json &sold : warranty["sold"]) {
      if (sold["sale"].value("sale_id", Json()) == body.value("sale_id", Json())) {
        claim["customer_name"] = sold["customer"].value("name", Json());
        claim["customer_phone"] = sold["customer"].value("phone", Json());
        claim["sale_no"] = sold["sale"].value("sale_no", Json());
        claim["sold_at"] = sold["sale"].value("sold_at", Json());
      }
    }
    claim["events"] = Json::array({Json{{"id", "wev_" + std::to_string(serial) + "_0"}, {"to_status", "requested"},
                                        {"actor_role", caller.user.value("role", Json())}, {"at", isoAt(now)}}});
    Json &claims = warranty["claims"];
    claims.insert(claims.begin(), claim);
    save();
    return okData(Json{{"id", claim["id"]}, {"claim_no", claim["claim_no"]}, {"status", "requested"}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerWarrantyPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_warranty_detail;
  // "", "api", "warranty", id  or  ..., id, "transition"; the id one segment.
  QStringList segments = request.path.split(QLatin1Char('/'));
  if (segments.size() < 4 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("warranty")) return std::nullopt;
  const bool one = segments.size() == 4 && (request.method == QLatin1String("GET") || request.method == QLatin1String("PATCH"));
  const bool move = segments.size() == 5 && segments.at(4) == QLatin1String("transition") && request.method == QLatin1String("PATCH");
  if (!one && !move) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &warranty = warrantyStateOf(caller->slug);
  Json *claim = claimById(warranty, QUrl::fromPercentEncoding(segments.at(3).toLatin1()).toStdString());
  if (!claim) return refused(404, "not_found", "Claim not found");
  if (request.method == QLatin1String("GET")) {
    return okData(Json{{"claim", claimRow(*claim)}, {"events", claim->value("events", Json::array())}});
  }
  const Json body = request.bodyJson();
  if (!body.is_object()) return refused(400, "invalid_body", "Body must be a JSON object");
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The claim is an ordered object: adding a field may move its members, so its events are reached afresh
  // when the event is written rather than held from here.
  const std::string eventId = "wev_" + std::to_string(now) + "_" + std::to_string((*claim)["events"].size());
  if (move) {
    const std::string from = claim->value("status", std::string("requested"));
    const std::string to = body.value("to_status", std::string());
    (*claim)["status"] = to;
    if (body.contains("estimate_minor")) (*claim)["estimate_minor"] = body["estimate_minor"];
    if (body.contains("refund_minor")) (*claim)["refund_minor"] = body["refund_minor"];
    if (body.contains("void_reason")) (*claim)["void_reason"] = body["void_reason"];
    if (body.contains("est_ready_from")) (*claim)["est_ready_from"] = isoAtMs(body.value("est_ready_from", qint64(0)));
    if (body.contains("est_ready_to")) (*claim)["est_ready_to"] = isoAtMs(body.value("est_ready_to", qint64(0)));
    if (to == "refunded") (*claim)["resolution_type"] = "refund";
    if (to == "rejected") (*claim)["resolution_type"] = "rejected";
    if (to == "delivered" && !claim->contains("resolution_type")) (*claim)["resolution_type"] = "repair";
    if (isClosed(to)) (*claim)["closed_at"] = isoAt(now);
    (*claim)["events"].push_back(Json{{"id", eventId}, {"from_status", from}, {"to_status", to}, {"note", body.value("note", Json())},
                          {"actor_role", caller->user.value("role", Json())}, {"at", isoAt(now)}});
  } else {
    QStringList changed;
    for (const char *key : {"imei", "serial_no", "problem_description"}) {
      if (!body.contains(key)) continue;
      changed << QString::fromLatin1(key) + QStringLiteral(": ") + QString::fromStdString(textOf(*claim, key)) + QStringLiteral(" → ") +
                     QString::fromStdString(textOf(body, key));
      (*claim)[key] = body[key];
    }
    if (changed.isEmpty()) return refused(400, "no_op", "No field would change.");
    const std::string status = claim->value("status", std::string("requested"));
    (*claim)["events"].push_back(Json{{"id", eventId}, {"from_status", status}, {"to_status", status},
                          {"note", (changed.join(QStringLiteral("; ")) + QStringLiteral(" — ") +
                                    QString::fromStdString(textOf(body, "reason")))
                                       .toStdString()},
                          {"actor_role", caller->user.value("role", Json())}, {"at", isoAt(now)}});
  }
  save();
  return okData(Json{{"ok", true}});
}

}  // namespace tavro::test
