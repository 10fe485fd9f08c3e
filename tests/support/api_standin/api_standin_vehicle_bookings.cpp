// The motors dealer's bookings and sales, with demo bookings for "demo-motors": the bookings list (filtered by
// outcome, newest first, paged by an offset cursor), the queued booking writes (create, release) applied to
// the stored bookings and units, and the sale of a unit ("/api/vehicles/units/<id>/sell"), which numbers the
// sale, marks the unit sold and completes its booking.
#include "tests/support/api_standin/api_standin_vehicle_bookings.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::test {

using Json = nlohmann::ordered_json;

namespace api_standin_vehicle_bookings_detail {

// Keeps the motors bookings, units and sales of one workspace as JSON arrays and answers requests
// over them. Seeding fills the bookings and the sale counter. A queued change then edits a booking
// together with the status of its unit, and a sale edits the unit, the booking, the counter, the
// sales and perhaps a customer's balance. The sale makes all its checks before its first change,
// so the order of its steps matters. The list works on copies and leaves the stored order alone.
// Answers share one envelope, with "ok" beside either "data" or an "error" object.
LoopbackHttpResponse bookingOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse bookingRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a value that is not a text and an object that is not a JSON object all give the
// empty string, so callers need just one check for empty.
std::string bookingText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The text is UTC with milliseconds and of fixed width, so comparing two of them as strings
// compares their times. The newest-first sort of the list depends on that.
std::string bookingIsoHoursAgo(int hours) {
  return QDateTime::currentDateTimeUtc().addSecs(-3600LL * hours).toString(Qt::ISODateWithMs).toStdString();
}

// The "hold_until" key is present only for a positive holdDays; with 0 the booking has no such key
// at all, rather than an empty one.
Json demoBooking(const char *id, const char *unitId, const char *name, const char *phone, qint64 agreed, qint64 deposit,
                 const char *outcome, int hoursAgo, int holdDays) {
  Json booking{{"id", id},           {"vehicle_unit_id", unitId}, {"buyer_name", name},   {"buyer_phone", phone},
               {"agreed_price_paisa", agreed}, {"deposit_paisa", deposit}, {"outcome", outcome}, {"created_at", bookingIsoHoursAgo(hoursAgo)}};
  if (holdDays > 0) booking["hold_until"] = QDateTime::currentDateTimeUtc().addDays(holdDays).toString(Qt::ISODateWithMs).toStdString();
  return booking;
}

}  // namespace api_standin_vehicle_bookings_detail

void seedVehicleBookings(Json &workspace) {
  using namespace api_standin_vehicle_bookings_detail;
  // The ages of 30, 400 and 900 hours fix the listed order: premio, pulsar, axio. This assignment
  // replaces any bookings already there.
  workspace["vehicle_bookings"] = Json::array({
      demoBooking("vbk_demo_premio", "veh_demo_premio", "Rafiqul Islam", "01711000111", 240000000, 10000000, "pending", 30, 5),
      demoBooking("vbk_demo_pulsar", "veh_demo_pulsar", "মোহাম্মদ আব্দুল্লাহ আল মামুন", "01811000222", 20500000, 2000000, "completed", 400, 0),
      demoBooking("vbk_demo_axio", "veh_demo_axio", "Nusrat Jahan", "01911000333", 182000000, 5000000, "walked_deposit_kept", 900, 0),
  });
  // The counter holds the last number given out, so it must agree with the seeded sale "V-0041";
  // the next sale becomes "V-0042".
  workspace["vehicle_sale_count"] = 41;
  // The pulsar's sale, as the reports count it.
  workspace["vehicle_sales"] = Json::array({Json{{"sale_no", "V-0041"}, {"unit_id", "veh_demo_pulsar"},
                                                 {"sold_at", QDateTime::currentSecsSinceEpoch() - 400 * 3600},
                                                 {"sale_price_paisa", 20500000}, {"cost_paisa", 16800000},
                                                 {"cashier_user_id", "usr_demo_owner"}, {"cashier_name", "Owner"}}});
}

// Stores a create without checking that the unit is free, and returns no verdict, so a caller that
// has to refuse a booking must decide before calling. The payload must be a JSON object, because
// value() throws on other types. A row without an id, or with "fields" that are not an object,
// changes nothing.
void applyVehicleBookingChange(Json &workspace, const std::string &kind, const Json &payload) {
  using namespace api_standin_vehicle_bookings_detail;
  if (!workspace["vehicle_bookings"].is_array()) workspace["vehicle_bookings"] = Json::array();
  Json &bookings = workspace["vehicle_bookings"];
  Json &units = workspace["vehicle_units"];
  const std::string id = bookingText(payload, "vehicle_booking_id");
  const Json fields = payload.value("fields", Json::object());
  if (id.empty() || !fields.is_object()) return;
  // The status moves only if the unit is in the `from` state. A release that comes after the sale
  // therefore finds "sold" instead of "booked" and does not put the unit back on offer.
  const auto setUnitStatus = [&units](const std::string &unitId, const char *from, const char *to) {
    if (!units.is_array()) return;
    for (Json &unit : units) {
      if (bookingText(unit, "id") == unitId && bookingText(unit, "status") == from) unit["status"] = to;
    }
  };
  if (kind == "vehicle_booking.create") {
    // The row's fields are copied first and the id, outcome and creation time set over them, so
    // values sent under those keys do not survive.
    Json booking = fields;
    booking["id"] = id;
    booking["outcome"] = "pending";
    booking["created_at"] = bookingIsoHoursAgo(0);
    // A pushed hold time is in epoch seconds, while stored bookings carry ISO text: 1741149000
    // becomes "2025-03-05T04:30:00.000Z". A hold that is already a text is kept as it came.
    if (booking.contains("hold_until") && booking["hold_until"].is_number_integer()) {
      booking["hold_until"] =
          QDateTime::fromSecsSinceEpoch(booking["hold_until"].get<qint64>(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    }
    setUnitStatus(bookingText(fields, "vehicle_unit_id"), "available", "booked");
    bookings.push_back(std::move(booking));
    return;
  }
  if (kind != "vehicle_booking.release") return;
  // An unknown id matches no booking, so neither a booking nor a unit changes. The unit is found
  // through the stored booking, not through the pushed fields.
  for (Json &booking : bookings) {
    if (bookingText(booking, "id") != id) continue;
    booking["outcome"] = bookingText(fields, "outcome");
    setUnitStatus(bookingText(booking, "vehicle_unit_id"), "booked", "available");
  }
}

std::optional<LoopbackHttpResponse> answerVehicleSalePath(Json &workspaces, const LoopbackHttpRequest &request,
                                                          const std::optional<QString> &callerSlug, const Json &cashier) {
  using namespace api_standin_vehicle_bookings_detail;
  // The leading slash gives an empty first segment, which is why the path has six segments and the
  // unit's id is at index 4.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));
  // "/api/vehicles/units/<id>/sell"
  if (request.method != QLatin1String("POST") || segments.size() != 6 || segments.at(2) != QLatin1String("vehicles") ||
      segments.at(3) != QLatin1String("units") || segments.at(5) != QLatin1String("sell")) {
    return std::nullopt;
  }
  // The session is checked only after the path has matched, so a request for another path gets
  // nullopt and not a 401.
  if (!callerSlug) return bookingRefused(401, "unauthenticated", "Session expired");
  const Json body = request.bodyJson();
  // The object check comes first because value() throws on anything else. A price sent as text or
  // as a fraction is refused like a missing one.
  if (!body.is_object() || bookingText(body, "buyer_name").empty() || !body.value("sale_price_paisa", Json()).is_number_integer()) {
    return bookingRefused(400, "bad_request", "Buyer name and price are required");
  }
  Json &workspace = workspaces[callerSlug->toStdString()];
  // The pointer refers to the stored unit itself, so setting its status later changes the
  // workspace.
  Json *unit = nullptr;
  if (workspace["vehicle_units"].is_array()) {
    for (Json &stored : workspace["vehicle_units"]) {
      if (bookingText(stored, "id") == segments.at(4).toStdString()) unit = &stored;
    }
  }
  if (!unit) return bookingRefused(404, "unit_not_found", "No such unit");
  const std::string status = bookingText(*unit, "status");
  // Any other status goes on, so a unit that is "booked" can be sold as well as one that is
  // "available".
  if (status == "sold" || status == "returned") return bookingRefused(409, "unit_not_sellable", "The unit is not for sale");
  // Without a booking id the sale goes ahead with `booking` null, and no booking is completed.
  const std::string bookingId = bookingText(body, "booking_id");
  Json *booking = nullptr;
  if (!bookingId.empty() && workspace["vehicle_bookings"].is_array()) {
    for (Json &stored : workspace["vehicle_bookings"]) {
      if (bookingText(stored, "id") == bookingId) booking = &stored;
    }
    if (!booking || bookingText(*booking, "outcome") != "pending") return bookingRefused(409, "booking_not_pending", "The booking is not pending");
  }
  const Json tenders = body.value("tenders", Json::array());
  Json *customer = nullptr;
  if (workspace["customers"].is_array()) {
    for (Json &known : workspace["customers"]) {
      // The check for an empty id keeps a customer record that has no text id from matching a sale
      // that names no customer.
      if (!bookingText(body, "customer_id").empty() && bookingText(known, "id") == bookingText(body, "customer_id")) customer = &known;
    }
  }
  // What is left due on account: the tenders' own amounts, and a tender without one takes the rest of the price
  // after the deposit and the other tenders.
  const qint64 price = body["sale_price_paisa"].get<qint64>();
  qint64 tendered = 0, onAccount = 0;
  bool onAccountTakesTheRest = false;
  for (const Json &tender : tenders) {
    const bool due = bookingText(tender, "method") == "on_account";
    // Refusing here ensures that `customer` is set whenever something ends up on account, which
    // the balance update at the end relies on when it dereferences the pointer.
    if (due && !customer) return bookingRefused(422, "customer_required", "A customer is needed for the due");
    if (!tender.value("amount_paisa", Json()).is_number_integer()) {
      // Only an "on_account" tender without an amount takes the rest; another method without one
      // adds nothing to the sums.
      onAccountTakesTheRest = onAccountTakesTheRest || due;
      continue;
    }
    (due ? onAccount : tendered) += tender["amount_paisa"].get<qint64>();
  }
  const Json depositGiven = body.value("deposit_adjust_paisa", Json());
  const qint64 deposit = std::max<qint64>(0, depositGiven.is_number_integer() ? depositGiven.get<qint64>() : 0);
  // The deposit settled is money the booking took: no more than it holds, and no more than the price.
  const qint64 held = booking ? std::max<qint64>(0, booking->value("deposit_paisa", qint64(0))) : 0;
  // With 10,000,000 held and a price of 9,000,000 the limit is 9,000,000. Without a booking `held`
  // is 0, so any positive deposit is refused.
  if (deposit > std::min(held, price)) return bookingRefused(422, "deposit_exceeds_booking", "The deposit settled is more than the booking holds");
  // The tenders pay what is left once the deposit is settled, never more.
  if (tendered + onAccount > price - deposit) {
    return bookingRefused(422, "tender_mismatch", "The tenders are more than the price less the deposit settled");
  }
  // For a price of 240,000,000, a deposit of 10,000,000 and cash of 200,000,000, an on-account
  // tender without an amount takes 30,000,000.
  if (onAccountTakesTheRest) onAccount += std::max<qint64>(0, price - deposit - tendered - onAccount);
  // No refusal follows this point, so a refused sale uses up no number and leaves the unit and its
  // booking as they were. A workspace without a counter starts at 1.
  const int number = workspace.value("vehicle_sale_count", 0) + 1;
  workspace["vehicle_sale_count"] = number;
  (*unit)["status"] = "sold";
  (*unit)["listed"] = false;
  if (booking) (*booking)["outcome"] = "completed";
  // The number is padded to four digits, so 42 gives "V-0042", and a longer number is written in
  // full.
  const std::string saleNo = QStringLiteral("V-%1").arg(number, 4, 10, QLatin1Char('0')).toStdString();
  Json sale{{"sale_no", saleNo}, {"unit_id", segments.at(4).toStdString()}, {"body", body},
            {"sold_at", QDateTime::currentSecsSinceEpoch()}, {"sale_price_paisa", price}};
  // A unit without a whole-number cost gives a sale with no "cost_paisa" key, which differs from a
  // cost of 0.
  if (unit->value("acquisition_cost_paisa", Json()).is_number_integer()) sale["cost_paisa"] = (*unit)["acquisition_cost_paisa"];
  if (cashier.is_object()) {
    sale["cashier_user_id"] = bookingText(cashier, "id");
    sale["cashier_name"] = bookingText(cashier, "name");
  }
  workspace["vehicle_sales"].push_back(std::move(sale));
  Json answer{{"sale_no", saleNo}};
  // What is due lowers the balance, so a customer at 0 who leaves 30,000,000 due ends at
  // -30,000,000. The answer carries the new balance only in this case.
  if (onAccount > 0) {
    (*customer)["on_account_balance_minor"] = customer->value("on_account_balance_minor", Json(0)).get<qint64>() - onAccount;
    answer["on_account_balance_after_minor"] = (*customer)["on_account_balance_minor"];
  }
  return bookingOk(answer);
}

// The cursor is a position in the filtered and sorted matches, which are rebuilt for each request,
// so it has meaning only together with the same outcome filter.
LoopbackHttpResponse vehicleBookingsPage(Json &workspace, const LoopbackHttpRequest &request) {
  using namespace api_standin_vehicle_bookings_detail;
  const QUrlQuery &query = request.query;
  const std::string outcome = query.queryItemValue(QStringLiteral("outcome")).toStdString();
  const int offset = qMax(0, query.queryItemValue(QStringLiteral("cursor")).toInt());
  // An absent limit gives 30; a given one is held between 1 and 30, so 0 or a text that is no
  // number gives 1.
  const int limit = query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, query.queryItemValue(QStringLiteral("limit")).toInt(), 30) : 30;
  std::vector<Json> matching;
  if (workspace["vehicle_bookings"].is_array()) {
    for (const Json &booking : workspace["vehicle_bookings"]) {
      if (!outcome.empty() && bookingText(booking, "outcome") != outcome) continue;
      matching.push_back(booking);
    }
  }
  // Bookings with the same creation time keep their stored order, which keeps the pages consistent
  // with one another.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const Json &a, const Json &b) { return bookingText(a, "created_at") > bookingText(b, "created_at"); });
  Json items = Json::array();
  for (int i = offset; i < int(matching.size()) && int(items.size()) < limit; ++i) items.push_back(matching[size_t(i)]);
  Json data{{"items", items}};
  // The cursor is sent only while matches remain. With three bookings and a limit of 2, the first
  // page gives "2"; the second reaches 2 + 1 = 3 and gives none.
  if (offset + int(items.size()) < int(matching.size())) data["next_cursor"] = std::to_string(offset + int(items.size()));
  return bookingOk(data);
}

}  // namespace tavro::test
