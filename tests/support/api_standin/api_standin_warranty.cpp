// Warranty and repair claims as the stand-in serves them: the claims of a workspace with their timelines,
// the count per status, a lookup of the devices the shop sold by serial number or IMEI, opening a claim,
// moving it to another status and correcting its identifiers. The stand-in keeps what it is told and judges
// nothing (any status may follow any other), so a walk through the program sees exactly the moves its
// screens offer. The devices a lookup finds are the units the shop sold, with their warranty's end: by a sale
// on the books, or, for the gadget shop's four phones sold before its books began, by the sale each unit
// keeps; the demo claims are on three of those.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <cstdio>
#include <set>
#include <tuple>

namespace tavro::test {

namespace api_standin_warranty_detail {

using Json = ApiStandin::Json;

// Every successful answer in these routes uses this envelope with status 200, including the
// opening of a claim.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The counterpart of okData(): ok is false, and the error holds a code for the program to test and
// a message to read.
LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Takes whole seconds since the epoch and writes UTC with milliseconds: 0 gives
// "1970-01-01T00:00:00.000Z". The state's own clock values are in seconds; for times a request
// sends in milliseconds there is isoAtMs().
std::string isoAt(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

// The same text from milliseconds: 1000 gives "1970-01-01T00:00:01.000Z". Mixing up the two
// functions would put a date off by a factor of a thousand.
std::string isoAtMs(qint64 millis) {
  return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

// The gadget shop's devices sold before the stand-in's first day, as sales on its books: each a unit of
// the catalogue, sold at the Bashundhara branch, with its customer, number and day.
struct DemoSoldDevice {
  const char *unitId;
  const char *productId;
  // Either identifier may be nullptr, as for unit_w3 here and unit_w4 in the serial; the stored
  // unit then lacks that key.
  const char *imei;
  const char *serial;
  const char *saleId;
  const char *saleNo;
  const char *customerId;  // nullptr: a walk-in buyer
  // Whole days of 86,400 seconds, counted back from the moment of seeding, so the warranties are
  // still running whenever the demo starts.
  qint64 daysAgo;
};

// seedGadgets() repeats the sale ids, sale numbers, unit ids and identifiers of unit_w2, unit_w3
// and unit_w4 in its claims, so a change here has to be made there too. A claim's age must also
// stay below daysAgo: unit_w2 was sold 12 days ago and its claim is 2 days old.
constexpr DemoSoldDevice kDemoSoldDevices[] = {
    {"unit_w1", "prd_000001", "356938035643809", "R58N91ABCDE", "sal_w1", "S-2026-0142", "cus_w1", 40},
    {"unit_w2", "prd_000003", "490154203237518", "F2LXK9Q1", "sal_w2", "S-2026-0188", "cus_w2", 12},
    {"unit_w3", "prd_000002", nullptr, "RN13-88213K", "sal_w3", "S-2026-0121", "cus_w3", 55},
    {"unit_w4", "prd_000004", "352099001761481", nullptr, "sal_w4", "S-2026-0097", nullptr, 70},
};

// A claim's number: the year it was opened in Dhaka and its serial.
std::string claimNumber(qint64 openedAt, qint64 serial) {
  // Dhaka is six hours ahead of UTC, so the shift comes before the year is taken: a claim opened
  // on 31 December at 19:00 UTC is already in the next year there.
  const int year = QDateTime::fromSecsSinceEpoch(openedAt + 6 * 3600, Qt::UTC).date().year();
  // The serial is padded to four digits, 12 becoming 0012; a longer one is written in full.
  return QStringLiteral("WC-%1-%2").arg(year).arg(serial, 4, 10, QLatin1Char('0')).toStdString();
}

// Fills in the demo claims newest first, the order that opening a claim keeps by inserting at the
// front. All times are relative to now, so the claims keep the same ages however late the state is
// first made.
void seedGadgets(Json &warranty, qint64 now) {
  // A nullptr becomes a JSON null, so the key is present in every demo claim. The test is needed
  // because a JSON string can't be built from a null pointer.
  auto claim = [&](const char *id, const std::string &no, const char *status, const char *customer, const char *imei, const char *serial,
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
  // The age is passed twice, once for the number's year and once for opened_at, and both must
  // agree. The first event below uses the same two days and one hour.
  Json first = claim("wcl_demo_3", claimNumber(now - (2 * 86400 + 3600), 3), "inspecting", "Nusrat Jahan", "490154203237518", "F2LXK9Q1", 2 * 86400 + 3600,
                     "Screen flickers after a fall; touch works.");
  first["customer_phone"] = "01819-556677";
  first["sale_no"] = "S-2026-0188";
  first["sale_id"] = "sal_w2";
  first["product_unit_id"] = "unit_w2";
  // An opening event has no from_status, as there was no status before it. Routes that add events
  // follow the same shape.
  first["events"] = Json::array({Json{{"id", "wev_3a"}, {"to_status", "requested"}, {"actor_role", "cashier"}, {"at", isoAt(now - 2 * 86400 - 3600)}},
                                 Json{{"id", "wev_3b"}, {"from_status", "requested"}, {"to_status", "inspecting"},
                                      {"note", "Sent to the bench"}, {"actor_role", "owner"}, {"at", isoAt(now - 86400)}}});
  claims.push_back(first);
  Json second = claim("wcl_demo_2", claimNumber(now - 9 * 86400, 2), "ready", "মোঃ করিম উদ্দিন", nullptr, "RN13-88213K", 9 * 86400,
                      "ব্যাটারি দ্রুত শেষ হয়ে যায়; চার্জ হয় না।");
  second["sale_no"] = "S-2026-0121";
  second["sale_id"] = "sal_w3";
  second["product_unit_id"] = "unit_w3";
  second["estimate_minor"] = 250000;
  second["est_ready_to"] = isoAt(now - 86400);
  // The events need not form an unbroken chain: this timeline goes from the opening straight to a
  // move out of repairing. The last to_status is the one that matches the claim's status.
  second["events"] = Json::array({Json{{"id", "wev_2a"}, {"to_status", "requested"}, {"at", isoAt(now - 9 * 86400)}},
                                  Json{{"id", "wev_2b"}, {"from_status", "repairing"}, {"to_status", "ready"}, {"at", isoAt(now - 86400)}}});
  claims.push_back(second);
  // Sold to a walk-in buyer, so there is no customer name. As the claim is delivered, a lookup of
  // this phone does not report it as open.
  Json third = claim("wcl_demo_1", claimNumber(now - 30 * 86400, 1), "delivered", nullptr, "352099001761481", nullptr, 30 * 86400, "Speaker crackles.");
  third["sale_no"] = "S-2026-0097";
  third["sale_id"] = "sal_w4";
  third["product_unit_id"] = "unit_w4";
  third["resolution_type"] = "part_replace";
  third["closed_at"] = isoAt(now - 20 * 86400);
  third["events"] = Json::array({Json{{"id", "wev_1a"}, {"to_status", "requested"}, {"at", isoAt(now - 30 * 86400)}},
                                 Json{{"id", "wev_1b"}, {"from_status", "ready"}, {"to_status", "delivered"}, {"at", isoAt(now - 20 * 86400)}}});
  claims.push_back(third);
  warranty["claims"] = claims;
  // Serials 1 to 3 are taken by the claims above, so the first claim opened by hand gets 4.
  warranty["next"] = 4;
}

// A claim as the list and the detail send it: without the stand-in's own timeline.
Json claimRow(const Json &claim) {
  // Works on a copy, so erasing the events leaves the stored timeline whole; the detail route
  // sends them beside the claim.
  Json row = claim;
  row.erase("events");
  return row;
}

// Returns a pointer into the stored array so that the caller can edit the claim in place, or
// nullptr when no claim has the id. Inserting into the claims makes the pointer invalid.
Json *claimById(Json &warranty, const std::string &id) {
  for (Json &claim : warranty["claims"]) {
    if (claim.value("id", std::string()) == id) return &claim;
  }
  return nullptr;
}

// A text field of a stored claim, "" when it is absent or null.
std::string textOf(const Json &object, const char *key) {
  // Uses find() because value() with a string default throws when the key holds null, which is how
  // stored claims and devices mark a missing identifier.
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The statuses that end a claim. A lookup passes over such claims, and a move into one of them
// stamps closed_at.
bool isClosed(const std::string &status) { return status == "delivered" || status == "rejected" || status == "refunded"; }

}  // namespace api_standin_warranty_detail

// Needs the gadget shop's catalogue in place, since each unit takes its price from there. Rows are
// appended without a check for earlier ones, so a second run on the same state would list the
// customers and units twice.
void ApiStandin::seedSoldDevices() {
  using namespace api_standin_warranty_detail;
  const QString slug = QString::fromLatin1(kGadgets);
  Json &workspace = state_["workspaces"][kGadgets];
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Json &customers = workspace["customers"];
  // Indexing a missing key creates a null, which must become an array before rows are added.
  if (!customers.is_array()) customers = Json::array();
  // These ids are the ones kDemoSoldDevices names as buyers; soldDevices() joins on them to find
  // the name and phone.
  for (const auto &[id, name, phone] : {std::tuple{"cus_w1", "রাকিব হাসান", "01711-223344"}, std::tuple{"cus_w2", "Nusrat Jahan", "01819-556677"},
                                         std::tuple{"cus_w3", "মোঃ করিম উদ্দিন", "01912-445566"}}) {
    customers.push_back(Json{{"id", id}, {"name", name}, {"phone", phone}, {"status", "active"}, {"on_account_balance_minor", 0},
                             {"on_account_limit_minor", 0}, {"points_balance", 0}});
  }
  // The sale line's id is made by skipping the four characters of "sal_": sal_w1 gives sli_w1, so
  // each saleId has to keep that prefix. A product that the catalogue lacks leaves the price at 0.
  for (const DemoSoldDevice &device : kDemoSoldDevices) {
    qint64 price = 0;
    for (const Json &product : productsOf(slug)) {
      if (product.value("id", std::string()) == device.productId) price = product.value("selling_price_minor", qint64(0));
    }
    // Sold before the books began: the unit keeps its sale, which no sales list of the books holds.
    Json unit{{"id", device.unitId}, {"product_id", device.productId}, {"status", "sold"}, {"branch_id", "brn_bashundhara"},
              {"selling_price_minor", price}, {"warranty_days", 365},
              {"sold_before", {{"sale_id", device.saleId}, {"sale_item_id", std::string("sli_") + (device.saleId + 4)}, {"sale_no", device.saleNo},
                               {"sold_at", now - device.daysAgo * 86'400}, {"branch_id", "brn_bashundhara"},
                               {"customer_id", device.customerId ? Json(device.customerId) : Json()}}}};
    // Left out when null, as a string can't be assigned from a null pointer; soldDevices() later
    // reads the absent key as a JSON null.
    if (device.imei) unit["imei"] = device.imei;
    if (device.serial) unit["serial_no"] = device.serial;
    unitsOf(slug).push_back(std::move(unit));
  }
}

// Rebuilt from the state on every call: the sales come from two sources, are brought to one shape,
// and then give one device for each line whose unit is still marked sold. The result is a copy, so
// callers may change the state while they hold it.
ApiStandin::Json ApiStandin::soldDevices(const QString &slug) {
  using namespace api_standin_warranty_detail;
  const Json &workspace = state_["workspaces"][slug.toStdString()];
  // The sales that sold each unit: those on the books, and for a unit sold before the books began, its own.
  QList<Json> sold = sales(slug);
  // Units with a sale on the books that wasn't voided. For these the sale kept in the unit is
  // ignored, so a unit is not listed under both sales.
  std::set<std::string> soldOnBooks;
  for (const Json &sale : sold) {
    for (const Json &line : sale.value("lines", Json::array())) {
      if (!sale.contains("voided_at") && !textOf(line, "unit_id").empty()) soldOnBooks.insert(textOf(line, "unit_id"));
    }
  }
  for (const Json &unit : unitsOf(slug)) {
    const std::string id = textOf(unit, "id");
    if (!unit.contains("sold_before") || soldOnBooks.count(id)) continue;
    const Json &before = unit["sold_before"];
    // Takes the shape of a sale on the books, with applied_at in epoch seconds and a single line,
    // so the loop below needs no second case.
    sold.push_back(Json{{"server_id", before.value("sale_id", Json(""))}, {"sale_no", before.value("sale_no", Json(""))},
                        {"applied_at", before.value("sold_at", qint64(0))}, {"branch_id", before.value("branch_id", Json())},
                        {"customer_id", before.value("customer_id", Json())},
                        {"lines", Json::array({Json{{"unit_id", id}, {"server_id", before.value("sale_item_id", Json(""))},
                                                    {"warranty_days", unit.value("warranty_days", Json())}}})}});
  }
  Json devices = Json::array();
  for (const Json &sale : sold) {
    // The set above only decides which kept sales to add; voided sales are still in the list and
    // have to be passed over here.
    if (sale.contains("voided_at")) continue;
    for (const Json &line : sale.value("lines", Json::array())) {
      const Json *unit = unitOf(slug, textOf(line, "unit_id"));
      // Leaves out lines whose unit can't be found, and units whose status has changed since the
      // sale.
      if (!unit || textOf(*unit, "status") != "sold") continue;
      // The id is set first, so a product no longer in the catalogue still gives the device an id,
      // only without names.
      Json product{{"id", unit->value("product_id", Json(""))}};
      for (const Json &known : productsOf(slug)) {
        if (known.value("id", Json()) != product["id"]) continue;
        product["name"] = known.value("name", Json(""));
        product["name_bn"] = known.value("name_bn", Json(""));
      }
      Json customer;
      for (const Json &known : workspace.value("customers", Json::array())) {
        // The first test matters for a walk-in sale: with no customer id, textOf() gives "", which
        // would equal that of any customer row lacking an id.
        if (!textOf(sale, "customer_id").empty() && textOf(known, "id") == textOf(sale, "customer_id")) {
          customer = Json{{"id", known["id"]}, {"name", known.value("name", Json(""))}, {"phone", known.value("phone", Json(""))}};
        }
      }
      const qint64 soldAt = sale.value("applied_at", qint64(0));
      // The sale line's term wins whenever it is a number, even 0; otherwise the unit's applies.
      // The type is checked first because the line may hold a null, and value() with a number
      // default would throw on it.
      const qint64 days = line.value("warranty_days", Json()).is_number() ? line.value("warranty_days", qint64(0))
                                                                           : unit->value("warranty_days", qint64(0));
      // A walk-in's customer becomes an empty object instead of null, because the claim route
      // calls value() on it and that needs an object. The warranty's end is the sale plus its
      // days: sold 40 days ago with 365 days, it lies 325 days ahead. With no days it is null.
      Json device{{"imei", unit->value("imei", Json())}, {"serial_no", unit->value("serial_no", Json())},
                  {"sale", {{"sale_id", sale["server_id"]}, {"sale_item_id", line.value("server_id", Json(""))}, {"sale_no", sale["sale_no"]},
                            {"sold_at", isoAt(soldAt)}, {"branch_id", sale.value("branch_id", Json())}}},
                  {"customer", customer.is_null() ? Json::object() : customer}, {"product", product},
                  {"product_unit", {{"id", unit->value("id", Json(""))}, {"status", "sold"}}},
                  {"warranty_until", days > 0 ? Json(isoAt(soldAt + days * 86'400)) : Json()}};
      devices.push_back(std::move(device));
    }
  }
  return devices;
}

// Creates the warranty state on first use, which is when the demo claims get their dates. It does
// not save; the new state is written with the next change that does. The reference points into
// state_, so callers should not hold it across code that may add keys there.
ApiStandin::Json &ApiStandin::warrantyStateOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  Json &warranty = workspace["warranty"];
  if (!warranty.is_object()) {
    warranty = Json{{"claims", Json::array()}, {"next", 1}};
    // Seeding replaces the empty list and raises next from 1 to 4; other workspaces start with no
    // claims.
    if (slug == QLatin1String(kGadgets)) api_standin_warranty_detail::seedGadgets(warranty, QDateTime::currentSecsSinceEpoch());
  }
  return warranty;
}

// Registers the paths that are fixed; those holding a claim's id are answered by
// answerWarrantyPath(). The handlers capture this, so the object has to outlive its routes.
void ApiStandin::routeWarranty() {
  using namespace api_standin_warranty_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    // Without a status in the query this is empty and lets every claim through; otherwise the
    // match is exact.
    const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
    Json items = Json::array();
    for (const Json &claim : warrantyStateOf(caller.slug)["claims"]) {
      if (!status.empty() && claim.value("status", std::string()) != status) continue;
      // At most 50 claims are sent, from the front of the stored list and so the newest. The
      // answer is always page 1.
      if (items.size() < 50) items.push_back(claimRow(claim));
    }
    return okData(Json{{"items", items}, {"page", 1}, {"limit", 50}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    Json counts = Json::object();
    qint64 total = 0;
    for (const Json &claim : warrantyStateOf(caller.slug)["claims"]) {
      const std::string status = claim.value("status", std::string("requested"));
      // A status appears only once a claim has it, so the reader must take a missing one as 0. The
      // seeded shop gives inspecting, ready and delivered 1 each, with a total of 3.
      counts[status] = counts.value(status, 0) + 1;
      ++total;
    }
    return okData(Json{{"counts", counts}, {"total", total}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/warranty/lookup"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string imei = request.query.queryItemValue(QStringLiteral("imei")).toStdString();
    const std::string serial = request.query.queryItemValue(QStringLiteral("serial")).toStdString();
    const Json devices = soldDevices(caller.slug);
    // Taken after soldDevices(), which indexes state_ and may add a workspace to it; in an ordered
    // object an added key can move the other members and leave an earlier reference dangling.
    Json &warranty = warrantyStateOf(caller.slug);
    for (const Json &sold : devices) {
      // Either identifier is enough, and it must match in full. The empty tests are needed because
      // textOf() gives "" for a device without an IMEI, such as unit_w3, and an IMEI left out of
      // the query would otherwise match it.
      const bool match = (!imei.empty() && textOf(sold, "imei") == imei) ||
                         (!serial.empty() && textOf(sold, "serial_no") == serial);
      if (!match) continue;
      Json answer{{"found", true}, {"sale", sold["sale"]}, {"customer", sold["customer"]}, {"product", sold["product"]},
                  {"product_unit", sold["product_unit"]}};
      for (const Json &claim : warranty["claims"]) {
        const std::string status = claim.value("status", std::string());
        // Nulls are ruled out first, since a device and a claim that both lack an IMEI would
        // compare equal and tie unrelated phones together.
        const bool same = (!sold["imei"].is_null() && claim.value("imei", Json()) == sold["imei"]) ||
                          (!sold["serial_no"].is_null() && claim.value("serial_no", Json()) == sold["serial_no"]);
        // The first claim still open is reported, the newest one given the list's order. Looking
        // up F2LXK9Q1 in the seeded shop gives wcl_demo_3, while the phone of the delivered
        // wcl_demo_1 gets no open_claim.
        if (same && !isClosed(status)) {
          answer["open_claim"] = Json{{"id", claim["id"]}, {"claim_no", claim["claim_no"]}, {"status", status}};
          break;
        }
      }
      return okData(answer);
    }
    // An unknown device is a normal answer with status 200, not an error.
    return okData(Json{{"found", false}});
  });
  // The refusals come before a serial is taken, so a bad request uses up no claim number.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/warranty"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object()) return refused(400, "invalid_body", "Body must be a JSON object");
    if (!body.contains("imei") && !body.contains("serial_no")) return refused(400, "missing_identifier", "A serial or IMEI is needed");
    const Json devices = soldDevices(caller.slug);
    // As in the lookup, the reference is taken only after soldDevices() has finished with state_.
    Json &warranty = warrantyStateOf(caller.slug);
    const qint64 serial = warranty.value("next", 1);
    warranty["next"] = serial + 1;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const std::string number = claimNumber(now, serial);
    // Starts from the whole body, so fields this route doesn't know are kept. The id, number,
    // status and opening time are written afterwards and override whatever the body sent under
    // those names.
    Json claim = body;
    // The serial keeps two claims opened within the same second apart.
    claim["id"] = "wcl_" + std::to_string(now) + "_" + std::to_string(serial);
    claim["claim_no"] = number;
    claim["status"] = "requested";
    claim["opened_at"] = isoAt(now);
    for (const Json &sold : devices) {
      // Customer and sale details come from the sold device, not from the body. A body without a
      // sale_id compares as null, which matches no sale id held as text. Several units of one sale
      // match in turn and write the same values.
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
    // Inserted at the front to keep the list newest first, which the list's limit and the lookup
    // both rely on.
    claims.insert(claims.begin(), claim);
    save();
    return okData(Json{{"id", claim["id"]}, {"claim_no", claim["claim_no"]}, {"status", "requested"}});
  });
}

// Returns nullopt when the path or method is not one of these, so that the caller can go on to
// other handlers; any other outcome is a full response. The checks run from path to session to
// claim to body, and nothing is changed until all of them have passed.
std::optional<LoopbackHttpResponse> ApiStandin::answerWarrantyPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_warranty_detail;
  // "", "api", "warranty", id  or  ..., id, "transition"; the id one segment.
  QStringList segments = request.path.split(QLatin1Char('/'));
  // The leading slash gives an empty first segment, so "/api/warranty/wcl_demo_1" splits into
  // four. The bare "/api/warranty" has three and is left to the fixed routes.
  if (segments.size() < 4 || segments.at(1) != QLatin1String("api") || segments.at(2) != QLatin1String("warranty")) return std::nullopt;
  // A GET of the summary or lookup path has four segments too and would be taken here for a
  // claim's id, so the fixed routes have to be tried first.
  const bool one = segments.size() == 4 && (request.method == QLatin1String("GET") || request.method == QLatin1String("PATCH"));
  const bool move = segments.size() == 5 && segments.at(4) == QLatin1String("transition") && request.method == QLatin1String("PATCH");
  if (!one && !move) return std::nullopt;
  // These paths don't pass through routeSignedIn(), so the session is checked here.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &warranty = warrantyStateOf(caller->slug);
  // The id is decoded only after the split, so an encoded slash inside it can't add a segment.
  Json *claim = claimById(warranty, QUrl::fromPercentEncoding(segments.at(3).toLatin1()).toStdString());
  if (!claim) return refused(404, "not_found", "Claim not found");
  if (request.method == QLatin1String("GET")) {
    return okData(Json{{"claim", claimRow(*claim)}, {"events", claim->value("events", Json::array())}});
  }
  const Json body = request.bodyJson();
  if (!body.is_object()) return refused(400, "invalid_body", "Body must be a JSON object");
  // This time also goes into the event's id, together with the number of events already held, so
  // two changes in one second still get different ids.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The claim is an ordered object: adding a field may move its members, so its events are reached afresh
  // when the event is written rather than held from here.
  const std::string eventId = "wev_" + std::to_string(now) + "_" + std::to_string((*claim)["events"].size());
  if (move) {
    // Read before the status is overwritten, as the event has to record where the claim came from.
    const std::string from = claim->value("status", std::string("requested"));
    const std::string to = body.value("to_status", std::string());
    (*claim)["status"] = to;
    // Optional fields are copied only when sent, so a move that doesn't mention the estimate keeps
    // the one given earlier.
    if (body.contains("estimate_minor")) (*claim)["estimate_minor"] = body["estimate_minor"];
    if (body.contains("refund_minor")) (*claim)["refund_minor"] = body["refund_minor"];
    if (body.contains("void_reason")) (*claim)["void_reason"] = body["void_reason"];
    // The request gives these times in milliseconds, and they are stored as ISO text like the
    // claim's other times.
    if (body.contains("est_ready_from")) (*claim)["est_ready_from"] = isoAtMs(body.value("est_ready_from", qint64(0)));
    if (body.contains("est_ready_to")) (*claim)["est_ready_to"] = isoAtMs(body.value("est_ready_to", qint64(0)));
    if (to == "refunded") (*claim)["resolution_type"] = "refund";
    if (to == "rejected") (*claim)["resolution_type"] = "rejected";
    // Delivery only fills a gap: a resolution already there, such as part_replace, stays, while a
    // refund or rejection above replaces it.
    if (to == "delivered" && !claim->contains("resolution_type")) (*claim)["resolution_type"] = "repair";
    if (isClosed(to)) (*claim)["closed_at"] = isoAt(now);
    (*claim)["events"].push_back(Json{{"id", eventId}, {"from_status", from}, {"to_status", to}, {"note", body.value("note", Json())},
                          {"actor_role", caller->user.value("role", Json())}, {"at", isoAt(now)}});
  } else {
    QStringList changed;
    // Only these three fields can be corrected; other keys in the body are ignored, apart from the
    // reason, which goes into the note.
    for (const char *key : {"imei", "serial_no", "problem_description"}) {
      if (!body.contains(key)) continue;
      // The old value must be read before the new one is stored. Each part reads like "serial_no:
      // A1 → B2", and a field that was null shows nothing before the arrow.
      changed << QString::fromLatin1(key) + QStringLiteral(": ") + QString::fromStdString(textOf(*claim, key)) + QStringLiteral(" → ") +
                     QString::fromStdString(textOf(body, key));
      (*claim)[key] = body[key];
    }
    // Reached when the body holds none of the three keys; returning here leaves the timeline
    // without an empty entry.
    if (changed.isEmpty()) return refused(400, "no_op", "No field would change.");
    // The event carries the same status on both sides, so a correction shows in the timeline
    // without moving the claim. Its note joins the changes with "; " and ends with the reason.
    const std::string status = claim->value("status", std::string("requested"));
    (*claim)["events"].push_back(Json{{"id", eventId}, {"from_status", status}, {"to_status", status},
                          {"note", (changed.join(QStringLiteral("; ")) + QStringLiteral(" — ") +
                                    QString::fromStdString(textOf(body, "reason")))
                                       .toStdString()},
                          {"actor_role", caller->user.value("role", Json())}, {"at", isoAt(now)}});
  }
  // Shared by moves and corrections, after the claim and its event are both written, so they are
  // saved together.
  save();
  return okData(Json{{"ok", true}});
}

}  // namespace tavro::test
