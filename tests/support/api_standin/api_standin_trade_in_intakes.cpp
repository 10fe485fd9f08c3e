// The buyback history and one intake's record as the server keeps them: every "product_unit.receive" pushed
// to a workspace becomes a buyback (newest first, numbered in push order) with its intake, ahead of the gadget
// shop's demo buybacks. The list is narrowed by free text, an exact NID, a branch and a time range, and pages
// by an offset cursor; an intake's detail carries the seller's identity summary (the ID number only as its
// protected status, as the server keeps it) and the identity media uploaded for it.
#include "tests/support/api_standin/api_standin.h"

#include <QUrlQuery>

#include <algorithm>
#include <map>
#include <string>

namespace tavro::test {

namespace api_standin_trade_in_detail {
// Returned by reference; tradeInBuybacks walks these rows and appends one demo buyback for each,
// after the pushed ones.
const ApiStandin::Json &intakesOf(const QString &slug);
}

namespace api_standin_trade_in_intakes_detail {

using Json = ApiStandin::Json;

// A missing key, a value that is not text and a JSON value that is not an object all give an empty
// string, so callers test for emptiness and never need to catch a type error.
std::string textAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The same leniency for numbers: whatever is absent or not a number reads as 0.
qint64 integerAt(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// Empty or missing text leaves the target untouched: no empty keys are written, and a value copied
// earlier survives. buybackOf relies on this when it copies model_name twice.
void copyText(Json &into, const char *to, const Json &from, const char *key) {
  if (const std::string value = textAt(from, key); !value.empty()) into[to] = value;
}

// Pads to six digits: "BB" and 1 give "BB-000001". A longer number is kept whole.
QString numbered(const char *prefix, int sequence) { return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(sequence, 6, 10, QLatin1Char('0')); }

// The intake of a pushed purchase: the one its identity record names, else one the server opens for it.
std::string intakeIdOf(const Json &payload) {
  // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the scope. The same pattern is used throughout this code.
  const Json &fields = payload.value("fields", Json::object());
  const std::string kyc = textAt(fields.value("seller_kyc", Json::object()), "intake_id");
  if (!kyc.empty()) return kyc;
  std::string unit = textAt(payload, "product_unit_id");
  // The prefix is swapped, so "pun_2" opens "tin_2"; an id without "pun_" is kept whole behind
  // "tin_". The result depends only on the payload, so the same purchase gets the same intake id
  // on every call.
  if (unit.rfind("pun_", 0) == 0) unit = unit.substr(4);
  return "tin_" + unit;
}

// The ID number travels beside the two JSON forms, not inside them, so that neither form carries
// it by default.
struct Buyback {
  Json row;     // as the list shows it
  Json detail;  // as the intake's page shows it
  std::string nid;
};

// Builds the list row first and derives the detail from it, so both agree on the shared fields.
// The sequence gives the buyback and its intake the same number, such as BB-000001 and TI-000001.
Buyback buybackOf(const Json &applied, int sequence, const Json &uploaded) {
  const Json &payload = applied.value("payload", Json::object());
  const Json &fields = payload.value("fields", Json::object());
  const Json &kyc = fields.value("seller_kyc", Json::object());
  const std::string intakeId = intakeIdOf(payload);
  Json row{{"id", textAt(payload, "product_unit_id")},
           {"payout_minor", integerAt(fields, "payout_minor")},
           {"buyback_no", numbered("BB", sequence).toStdString()},
           {"product_unit_id", textAt(payload, "product_unit_id")},
           {"intake_id", intakeId},
           {"intake_no", numbered("TI", sequence).toStdString()},
           {"unit_status", "in_stock"},
           {"acquired_at", integerAt(applied, "applied_at")}};
  // The order matters: the name on the applied record overrides the one in the pushed fields,
  // which stays only when the record has none.
  copyText(row, "model_name", fields, "model_name");
  copyText(row, "model_name", applied, "model_name");
  // "256GB" and "Black" give "256GB · Black". With one of them missing the other stands alone
  // without the separator, and with neither the key is left out.
  std::string variant = textAt(fields, "storage");
  if (const std::string colour = textAt(fields, "color"); !colour.empty()) variant += (variant.empty() ? "" : " · ") + colour;
  if (!variant.empty()) row["variant_label"] = variant;
  for (const char *key : {"serial_no", "imei", "condition_grade", "payout_method", "branch_id"}) copyText(row, key, fields, key);
  copyText(row, "seller_name", kyc, "seller_name");
  copyText(row, "seller_phone", kyc, "seller_phone");

  // Copied only once the row is complete; anything added to the row below this point would be
  // missing from the intake's page.
  Json detail = row;
  // In the list the id is the unit's, on the page it is the intake's. answerTradeInIntake searches
  // by this value.
  detail["id"] = intakeId;
  detail["status"] = "active";
  detail.erase("payout_minor");
  copyText(detail, "attrs_json", fields, "attrs_json");
  copyText(detail, "accessories_json", fields, "accessories_json");
  for (const char *key : {"father_name", "mother_name", "seller_address", "seller_email", "id_type", "nominee_name", "nominee_relation",
                          "nominee_phone", "nominee_id_type", "consent_version"}) {
    copyText(detail, key, kyc, key);
  }
  if (kyc.contains("dob")) detail["dob"] = integerAt(kyc, "dob");
  // Only the fact that a number was given is passed on; the number itself is not copied into the
  // detail.
  if (!textAt(kyc, "id_number").empty()) detail["id_hmac_status"] = "ok";
  if (!textAt(kyc, "nominee_id_number").empty()) detail["nominee_id_hmac_status"] = "ok";
  // The presence check is required, because reading a missing key from a const JSON object with []
  // is undefined.
  if (kyc.contains("nominee_consent_acknowledged")) detail["nominee_consent_acknowledged"] = kyc["nominee_consent_acknowledged"];
  detail["consent_given"] = kyc.value("consent_given", false);
  if (kyc.value("consent_given", false)) {
    detail["consent_channel"] = "counter";
    detail["consent_recorded_at"] = integerAt(kyc, "consent_at_device");
  }
  Json media = Json::array();
  // With no uploads this is null and the page still gets an empty media array. Otherwise each key
  // is the kind of media and its value holds the size.
  if (uploaded.is_object()) {
    for (auto item = uploaded.begin(); item != uploaded.end(); ++item) {
      // The content type follows from the kind alone, not from what the upload declared.
      const bool video = item.key() == "consent_video";
      media.push_back(Json{{"kind", item.key()},
                           {"content_type", video ? "video/mp4" : "image/jpeg"},
                           {"bytes", integerAt(item.value(), "bytes")},
                           {"media_url", "/api/trade-ins/" + intakeId + "/media/" + item.key()}});
    }
  }
  detail["media"] = media;
  return Buyback{row, detail, textAt(kyc, "id_number")};
}

// A demo buyback has no ID number to search by, no consent and no media. Its list row is passed
// through unchanged.
Buyback demoBuyback(const Json &row) {
  Json detail = row;
  detail["id"] = textAt(row, "intake_id");
  detail["status"] = "active";
  detail["unit_status"] = "in_stock";
  detail["consent_given"] = false;
  detail["media"] = Json::array();
  return Buyback{row, detail, std::string()};
}

bool contains(const Json &object, const char *key, const QString &needle) {
  return QString::fromStdString(textAt(object, key)).contains(needle, Qt::CaseInsensitive);
}

}  // namespace api_standin_trade_in_intakes_detail

// Rebuilt from the applied records on every call, with nothing cached. The numbers therefore stay
// stable only as long as those records keep their order.
QList<ApiStandin::Json> ApiStandin::tradeInBuybacks(const QString &slug, bool details) const {
  using namespace api_standin_trade_in_intakes_detail;
  QList<Buyback> buybacks;
  int sequence = 0;
  const Json &workspaces = state_.value("workspaces", Json::object());
  const Json &workspace = workspaces.value(slug.toStdString(), Json::object());
  const Json &uploads = workspace.value("trade_in_media", Json::object());
  for (const Json &applied : appliedRecords(slug)) {
    // Other kinds, such as "product_unit.new_receive", are passed over before the counter moves,
    // so they leave no gap in the numbering.
    if (textAt(applied, "kind") != "product_unit.receive") continue;
    const std::string intakeId = intakeIdOf(applied.value("payload", Json::object()));
    // Numbers rise while rows are put in front: after three purchases the list starts with
    // BB-000003 and ends its pushed part with BB-000001.
    buybacks.prepend(buybackOf(applied, ++sequence, uploads.value(intakeId, Json())));
  }
  for (const Json &row : api_standin_trade_in_detail::intakesOf(slug)) buybacks.append(demoBuyback(row));
  // A bought-in unit's state is the unit's own: sold once it went out at the counter.
  std::map<std::string, std::string> unitStatus;
  // Looked up with find, so a workspace without a catalogue simply yields no statuses, and each
  // buyback keeps the one it was built with.
  if (const auto catalog = catalogs_.find(slug); catalog != catalogs_.end()) {
    for (const Json &unit : catalog->second.units) {
      const std::string status = textAt(unit, "status");
      unitStatus[textAt(unit, "id")] = status.empty() ? "in_stock" : status;
    }
  }
  QList<Json> out;
  for (Buyback &buyback : buybacks) {
    // Both forms are updated, so the list and the intake's page cannot disagree about a sold unit.
    if (const auto found = unitStatus.find(textAt(buyback.row, "product_unit_id")); found != unitStatus.end()) {
      buyback.row["unit_status"] = found->second;
      buyback.detail["unit_status"] = found->second;
    }
    Json shown = details ? buyback.detail : buyback.row;
    // Only the list form gets the number, because answerTradeInList filters on it. The detail form
    // goes out as it is and must not have it.
    if (!details && !buyback.nid.empty()) shown["nid"] = buyback.nid;  // the stand-in's own, dropped before answering
    out.append(std::move(shown));
  }
  return out;
}

LoopbackHttpResponse ApiStandin::answerTradeInList(const Caller &caller, const LoopbackHttpRequest &request) const {
  using namespace api_standin_trade_in_intakes_detail;
  // Values are decoded and trimmed; a missing parameter reads as empty text, which switches its
  // filter off.
  const auto param = [&request](const char *name) { return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).trimmed(); };
  const QString q = param("q"), nid = param("nid"), branch = param("branch_id");
  const qint64 from = param("from").toLongLong(), to = param("to").toLongLong();
  QList<Json> matching;
  for (Json row : tradeInBuybacks(caller.slug, false)) {
    // The number is read and then erased before any filter runs, so no row that reaches the answer
    // still holds it.
    const std::string rowNid = textAt(row, "nid");
    row.erase("nid");
    // The whole number must match; part of it finds nothing, and rows without a number drop out.
    if (!nid.isEmpty() && QString::fromStdString(rowNid) != nid) continue;
    // Free text counts only when no NID was given, and a hit in any one of the five fields is
    // enough.
    if (nid.isEmpty() && !q.isEmpty() && !contains(row, "model_name", q) && !contains(row, "seller_name", q) && !contains(row, "seller_phone", q) &&
        !contains(row, "imei", q) && !contains(row, "serial_no", q)) {
      continue;
    }
    if (!branch.isEmpty() && QString::fromStdString(textAt(row, "branch_id")) != branch) continue;
    const qint64 at = integerAt(row, "acquired_at");
    // Both ends of the range are inclusive. A bound that is missing, unreadable or not above zero
    // does not apply.
    if (from > 0 && at < from) continue;
    if (to > 0 && at > to) continue;
    matching.append(std::move(row));
  }
  // No limit means 50; "0" or unreadable text becomes 1, and 9999 becomes 500.
  const int limit = std::clamp(param("limit").isEmpty() ? 50 : param("limit").toInt(), 1, 500);
  const int offset = std::max(0, param("cursor").toInt());
  Json items = Json::array();
  for (int i = offset; i < matching.size() && int(items.size()) < limit; ++i) items.push_back(matching[i]);
  // The cursor is the offset of the next row. With five matches and a limit of 2, the pages start
  // at 0, 2 and 4; the last holds one row, next is 5, and no cursor is sent. An offset past the
  // end gives an empty page with has_more false.
  const int next = offset + int(items.size());
  Json data{{"items", items}, {"has_more", next < matching.size()}};
  if (next < matching.size()) data["next_cursor"] = std::to_string(next);
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// An empty optional means the request is not for this handler. "/api/trade-ins/tin_1" splits into
// four segments, because the leading slash yields an empty first one.
std::optional<LoopbackHttpResponse> ApiStandin::answerTradeInIntake(const LoopbackHttpRequest &request) {
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  if (request.method != QLatin1String("GET") || segments.size() != 4 || segments.at(1) != QLatin1String("api") ||
      segments.at(2) != QLatin1String("trade-ins")) {
    return std::nullopt;
  }
  // These names stand where an intake id would. They must be let through before the session check
  // and the search, or they would be answered here with 401 or 404.
  static const QStringList fixed{QStringLiteral("sellers"), QStringLiteral("staging"), QStringLiteral("phone-otp")};
  if (fixed.contains(segments.at(3))) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "Session expired"}}}});
  // The first match wins, so if two purchases name the same intake, the newest one opens.
  for (const Json &detail : tradeInBuybacks(caller->slug, true)) {
    if (QString::fromStdString(api_standin_trade_in_intakes_detail::textAt(detail, "id")) == segments.at(3)) {
      return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", detail}});
    }
  }
  return LoopbackHttpResponse::json(404, Json{{"ok", false}, {"error", {{"code", "not_found"}, {"message", "No such intake"}}}});
}

}  // namespace tavro::test
