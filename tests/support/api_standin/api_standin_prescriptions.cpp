// The server's prescriptions as the stand-in keeps them: the review queue ("/api/prescriptions"), one
// prescription's read, its validation, rejection and machine reading, the scans behind their public token,
// the picture of a prescription the counter pushed ("/api/prescriptions/<local id>/image"),
// and online orders made from a validated prescription ("/api/orders"). The pharmacy starts with a handful
// of prescriptions in every state; validations, rejections and orders are kept in the workspace's state, so
// a walk through the program finds what it did.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/multipart_parts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPainterPath>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace tavro::test {

namespace api_standin_prescriptions_detail {

using Json = ApiStandin::Json;

// Answers prescription and online order requests from JSON kept per shop in state_, in an envelope
// of either "ok" with data or "ok" false with an error code. serverPrescriptionsOf() is the way in
// for signed-in requests: it fills a shop's list on first use and hands out a reference, so edits
// made through it change the state directly and last once save() is called. Fixed paths are
// registered by routePrescriptions(), while paths carrying an id are taken apart in
// answerPrescriptionPath(). A counter's pushed picture goes elsewhere, onto the matching record in
// the workspace's "applied" list.
LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a null, a value that is not a string and an object that is not one all come back
// as "", so callers can compare the result without checking types first.
std::string textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The time is written in UTC with milliseconds, which are zero because the input is whole seconds:
// 0 gives "1970-01-01T00:00:00.000Z".
std::string isoAt(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// A null dosage, qty or instructions becomes a JSON null with its key kept, as a null char pointer
// can't be turned into a JSON string. The id and generic text are passed on unchecked and must not
// be null.
Json item(const char *id, const char *generic, const char *dosage, const char *qty, const char *instructions) {
  return Json{{"id", id},
              {"product_id", nullptr},
              {"generic_text", generic},
              {"dosage_text", dosage ? Json(dosage) : Json()},
              {"qty_text", qty ? Json(qty) : Json()},
              {"instructions", instructions ? Json(instructions) : Json()}};
}

// The minimum grade is "A" whenever a class is given, whichever class it is, and null for a
// warning that is about an antibiotic alone. The itemId should be that of an item on the same
// prescription.
Json warning(const char *itemId, const char *ncdClass, bool antibiotic) {
  return Json{{"prescription_item_id", itemId},
              {"product_id", nullptr},
              {"ncd_class", ncdClass ? Json(ncdClass) : Json()},
              {"is_antibiotic", antibiotic},
              {"min_license_grade", ncdClass ? Json("A") : Json()}};
}

// The flag scanned decides three fields together: with a scan there is one storage key, one token
// and a "completed" reading, without one both arrays are empty and the reading is "pending". Items
// and warnings start as empty arrays for the caller to fill.
Json prescription(const char *id, const char *status, const char *customer, const char *phone, const char *address,
                  const char *doctor, const char *doctorPhone, qint64 created, bool scanned) {
  // For rx_srv_1001 the token is "scan-rx_srv_1001+v1/a". The "+" and "/" mean it must be
  // percent-encoded in a query, and the image route decodes it before comparing.
  const std::string token = std::string("scan-") + id + "+v1/a";
  return Json{{"id", id},
              {"customer_id", std::string("cus_") + id},
              {"customer_name", customer ? Json(customer) : Json()},
              {"customer_phone", phone ? Json(phone) : Json()},
              {"delivery_address", address ? Json(address) : Json()},
              {"doctor_name", doctor ? Json(doctor) : Json()},
              {"doctor_phone", doctorPhone ? Json(doctorPhone) : Json()},
              {"image_r2_keys", scanned ? Json::array({std::string("rx/") + id + "/page-1.jpg"}) : Json::array()},
              {"image_tokens", scanned ? Json::array({token}) : Json::array()},
              {"ocr_status", scanned ? "completed" : "pending"},
              {"status", status},
              {"validated_by_user_id", nullptr},
              {"notes", nullptr},
              {"created_at", isoAt(created)},
              {"updated_at", isoAt(created)},
              {"items", Json::array()},
              {"ncd_warnings", Json::array()}};
}

// Ages are counted back from now, so the queue looks recent whenever the state is first made. The
// list is served in the order built here and is not sorted by date: the last entry, half an hour
// old, is the newest.
Json seedPrescriptions(qint64 now) {
  Json list = Json::array();
  Json first = prescription("rx_srv_1001", "pending_review", "রহিম উদ্দিন আহমেদ", "+8801711223344",
                            "বাড়ি ১২, রোড ৫, ধানমন্ডি, ঢাকা ১২০৫", "Dr. Farhana Rahman", "+8801711000101", now - 2 * 3600, true);
  first["items"] = Json::array({item("rxi_1001_1", "Amoxicillin 500 mg", "1 capsule", "21", "Three times daily after meals, 7 days"),
                                item("rxi_1001_2", "Losartan 50 mg", "1 tablet", "30", "Once daily in the morning")});
  // This warning has no class, so a signed-in member who is not the owner can validate the first
  // prescription.
  first["ncd_warnings"] = Json::array({warning("rxi_1001_1", nullptr, true)});
  first["notes"] = "Patient asked for home delivery in the evening.";
  list.push_back(first);
  Json second = prescription("rx_srv_1002", "pending_review", "Nusrat Jahan Chowdhury", "+8801819556677",
                             "Flat 4B, House 27, Road 11, Banani, Dhaka", "ডা. শিরিন আক্তার", nullptr, now - 6 * 3600, true);
  second["items"] = Json::array({item("rxi_1002_1", "Clonazepam 0.5 mg", "1 tablet", "10", "At bedtime"),
                                 item("rxi_1002_2", "Azithromycin 500 mg", "1 tablet", "3", "Once daily, 3 days"),
                                 item("rxi_1002_3", "Metformin 500 mg", nullptr, "60", nullptr)});
  // The class B warning is what keeps this prescription for the owner; the class C one would not
  // do so by itself.
  second["ncd_warnings"] = Json::array({warning("rxi_1002_1", "B", false), warning("rxi_1002_2", nullptr, true),
                                        warning("rxi_1002_3", "C", false)});
  list.push_back(second);
  Json third = prescription("rx_srv_1003", "validated", "Kamrul Hasan", "01911000303", "Mirpur 10, Dhaka", "Dr. Kamal Hossain",
                            "+8801811000202", now - 26 * 3600, true);
  third["items"] = Json::array({item("rxi_1003_1", "Paracetamol 500 mg", "1-2 tablets", "20", "Every 6 hours when needed"),
                                item("rxi_1003_2", "Omeprazole 20 mg", "1 capsule", "14", "Before breakfast")});
  third["validated_by_user_id"] = "usr_owner_pharmacy";
  list.push_back(third);
  Json fourth = prescription("rx_srv_1004", "dispensed", "Shahana Begum", "+8801555123456", nullptr, "Dr. Nasima Akter", nullptr,
                             now - 3 * 86400, true);
  fourth["items"] = Json::array({item("rxi_1004_1", "Cetirizine 10 mg", "1 tablet", "10", "At night")});
  fourth["validated_by_user_id"] = "usr_owner_pharmacy";
  list.push_back(fourth);
  Json fifth = prescription("rx_srv_1005", "voided", nullptr, nullptr, nullptr, nullptr, nullptr, now - 5 * 86400, false);
  fifth["customer_name"] = nullptr;
  list.push_back(fifth);
  // A pending prescription without scan or items: it can be validated or rejected, but a machine
  // reading of it is refused with "no_image".
  list.push_back(prescription("rx_srv_1006", "pending_review", "Walk-in customer", "+8801700000000", nullptr, "Dr. Anisul Haque",
                              nullptr, now - 30 * 60, false));
  return list;
}

// What the server's reader makes of a scan.
Json readingOf(const Json &rx) {
  // The reading is built from the prescription's own items, one line for each, rather than from
  // the picture. Nothing is stored, so asking again gives the same reading as long as the items
  // stay the same.
  Json lines = Json::array();
  for (const Json &entry : rx.value("items", Json::array())) {
    const std::string generic = textOf(entry, "generic_text");
    Json line{{"raw_text", "Tab. " + generic + " — " + textOf(entry, "instructions")},
              {"name_guess", generic},
              {"strength", nullptr},
              {"form", "tablet"},
              {"dosage_instruction", entry.value("instructions", Json())},
              {"qty_guess", nullptr},
              {"candidates", Json::array({Json{{"product_id", nullptr}, {"name", generic + " (Square)"}, {"mrp_minor", 1250}},
                                          Json{{"product_id", nullptr}, {"name", generic + " (Beximco)"}, {"mrp_minor", 1180}}})}};
    const std::string qty = textOf(entry, "qty_text");
    // Only a quantity made of digits alone becomes a number, so "21" gives 21 while "2 strips"
    // leaves the guess null. The test for empty comes first because all_of is true for an empty
    // string, and stoll throws on one.
    if (!qty.empty() && std::all_of(qty.begin(), qty.end(), [](char c) { return c >= '0' && c <= '9'; })) line["qty_guess"] = std::stoll(qty);
    lines.push_back(line);
  }
  return Json{{"id", rx["id"]}, {"ocr_status", "succeeded"}, {"assistive_only", true}, {"doctor_name", rx["doctor_name"]},
              {"doctor_phone", rx["doctor_phone"]}, {"lines", lines}};
}

// A stand-in scan: a pad with a letterhead and handwritten-looking lines, drawn without fonts.
QByteArray scanPng() {
  QImage image(480, 600, QImage::Format_RGB32);
  image.fill(QColor(0xfb, 0xf8, 0xf0));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRect(0, 0, 480, 70), QColor(0x1f, 0x6f, 0x8b));
  painter.setPen(QPen(QColor(0x2a, 0x3a, 0x8c), 3));
  // Nine wavy lines stand 48 pixels apart, from y 130 down to 514 on a page 600 high. Their right
  // ends step back by row: 420, 360, 300, then 420 again.
  for (int row = 0; row < 9; ++row) {
    const int y = 130 + row * 48;
    QPainterPath path(QPointF(40, y));
    for (int x = 40; x < 420 - (row % 3) * 60; x += 20) path.quadTo(QPointF(x + 10, y - 8), QPointF(x + 20, y));
    painter.drawPath(path);
  }
  // The painter must be finished before the image is saved, so that all drawing is in it.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The picture of a prescription the counter pushed, booked on that prescription's record as its storage key
// (the same bytes give the same key, so a repeated upload books nothing twice). The prescription must be in
// the books first; the file must be a picture of at most 8 MB.
LoopbackHttpResponse storeCounterImage(Json &workspace, const std::string &localId, const LoopbackHttpRequest &request) {
  // The pointer leads into the workspace itself, so what is written through it is kept. If several
  // records match, the last one wins. A workspace without "applied" gets a null there, which loops
  // zero times and ends in the 404.
  Json *record = nullptr;
  for (Json &candidate : workspace["applied"]) {
    if (textOf(candidate, "kind") == "prescription" && textOf(candidate, "local_id") == localId) record = &candidate;
  }
  if (!record) return refused(404, "prescription_not_found", "No prescription with that id has been recorded");
  std::optional<test::FormPart> file;
  for (const test::FormPart &part : test::formParts(request)) {
    if (part.name == QLatin1String("file")) file = part;
  }
  if (!file || file->data.isEmpty()) return refused(400, "validation_error", "file is required");
  // Exactly 8 * 1024 * 1024 bytes still pass. The size is checked before decoding, so an oversized
  // upload is turned away without the work of reading it as a picture.
  if (file->data.size() > 8 * 1024 * 1024) return refused(413, "file_too_large", "The image must be 8 MB or smaller");
  const QImage image = QImage::fromData(file->data);
  if (image.isNull()) return refused(400, "invalid_image", "The file is not an image");
  const std::string serverId = textOf((*record)["answer"], "server_id");
  const std::string type = file->contentType.toStdString();
  // The extension follows the content type the sender declared, not the decoded picture; anything
  // other than PNG or WebP is filed as "jpg".
  const std::string extension = type == "image/png" ? "png" : type == "image/webp" ? "webp" : "jpg";
  // The name is the first 16 hex digits of the content's SHA-256, which gives a key of the form
  // "rx/<server id>/<16 digits>.png".
  const std::string key = "rx/" + serverId + "/" +
                          QCryptographicHash::hash(file->data, QCryptographicHash::Sha256).toHex().left(16).toStdString() +
                          "." + extension;
  // The list may be absent or null on a record without pictures yet; it has to be an array before
  // it is searched and appended to.
  Json &keys = (*record)["image_r2_keys"];
  if (!keys.is_array()) keys = Json::array();
  if (std::find(keys.begin(), keys.end(), Json(key)) == keys.end()) {
    keys.push_back(key);
    (*record)["images"].push_back(Json{{"key", key}, {"bytes", file->data.size()}, {"content_type", type},
                                       {"width", image.width()}, {"height", image.height()}});
  }
  // Read again: adding "images" to the record may have moved its members (an ordered object is a vector), and
  // `keys` with them.
  return okData(Json{{"prescription_id", serverId}, {"image_r2_key", key}, {"image_r2_keys", (*record)["image_r2_keys"]}});
}

}  // namespace api_standin_prescriptions_detail

// The first call for a shop seeds its list, sets the order counter to 1 and saves; later calls
// return what is there. Only the kPharmacy shop gets sample prescriptions, any other starts with
// an empty array. The reference points into the workspace, so adding new members to that workspace
// can leave it dangling.
ApiStandin::Json &ApiStandin::serverPrescriptionsOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("server_prescriptions")) {
    workspace["server_prescriptions"] = slug == QLatin1String(kPharmacy)
                                            ? api_standin_prescriptions_detail::seedPrescriptions(QDateTime::currentSecsSinceEpoch())
                                            : Json::array();
    workspace["next_order"] = 1;
    save();
  }
  return workspace["server_prescriptions"];
}

void ApiStandin::routePrescriptions() {
  using namespace api_standin_prescriptions_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    bool hasLimit = false;
    // A readable limit is held between 1 and 100: 500 becomes 100 and 0 becomes 1. hasLimit
    // records whether there was a number at all, and the loop below stops at 20 rows when there
    // was none.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(&hasLimit), 1, 100);
    Json items = Json::array();
    for (const Json &rx : serverPrescriptionsOf(caller.slug)) {
      if (int(items.size()) >= (hasLimit ? limit : 20)) break;
      items.push_back(Json{{"id", rx["id"]}, {"status", rx["status"]}, {"ocr_status", rx["ocr_status"]},
                           {"customer_id", rx["customer_id"]}, {"customer_name", rx["customer_name"]},
                           {"doctor_name", rx["doctor_name"]}, {"created_at", rx["created_at"]},
                           {"updated_at", rx["updated_at"]}, {"validated_by_user_id", rx["validated_by_user_id"]}});
    }
    return okData(Json{{"items", items}, {"page", 1}, {"limit", limit}, {"has_more", false}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/orders"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    if (!body.is_object() || !body.contains("items") || !body["items"].is_array() || body["items"].empty()) {
      return refused(400, "validation_error", "An order needs at least one item");
    }
    const Json customer = body.value("customer", Json::object());
    if (!customer.is_object() || textOf(customer, "phone").empty()) return refused(400, "validation_error", "Phone is required");
    const std::string prescriptionId = textOf(body, "prescription_id");
    // An order without a prescription id skips this check. An id that isn't in the caller's own
    // list leaves validated false, so it gets the same 409 as one still waiting for review.
    if (!prescriptionId.empty()) {
      bool validated = false;
      for (const Json &rx : serverPrescriptionsOf(caller.slug)) {
        if (textOf(rx, "id") != prescriptionId) continue;
        const std::string status = textOf(rx, "status");
        validated = status == "validated" || status == "dispensed";
      }
      if (!validated) return refused(409, "prescription_not_validated", "Prescription must be validated before ordering");
    }
    // Called only for its effect: it makes sure the shop is seeded and the counter exists. It must
    // run before the workspace reference is taken, since seeding adds members to the workspace and
    // could move them.
    serverPrescriptionsOf(caller.slug);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // The counter starts at 1, so a shop's first order is "ord_1001" with the number "WEB-1001"
    // and the next one ends in 1002. Each shop counts for itself, so two shops can hold the same
    // order id.
    const qint64 n = workspace.value("next_order", 1);
    workspace["next_order"] = n + 1;
    const std::string id = "ord_" + std::to_string(1000 + n);
    // The order keeps everything the client sent. The server's id, number and time are written
    // over the copy afterwards, so values the client sent under those names don't survive.
    Json order = body;
    order["id"] = id;
    order["order_no"] = "WEB-" + std::to_string(1000 + n);
    order["placed_at"] = QDateTime::currentSecsSinceEpoch();
    workspace["online_orders"].push_back(order);
    // The shop is told, as the server tells it: a notification behind the bell and a word on the live channel.
    Json &notifications = ordersStateOf(caller.slug)["notifications"];
    // Two pieces at 1250 and one at 500 give a total of 3000 and a count of 3: the count is of
    // pieces, not of lines. A missing qty or price counts as zero.
    qint64 total = 0, count = 0;
    for (const Json &item : body["items"]) {
      total += item.value("qty", qint64(0)) * item.value("price_paisa", qint64(0));
      count += item.value("qty", qint64(0));
    }
    const Json note{{"id", "ntf_" + id}, {"kind", "order_placed"},
                    {"payload", {{"order_no", order["order_no"]}, {"total_minor", total}, {"item_count", count},
                                 {"payment_method", body.value("payment_method", Json("cod"))}}},
                    {"severity", "info"}, {"created_at", order["placed_at"]}, {"read", false}, {"branch_id", nullptr}};
    // New notifications go in at the front, which keeps the newest first.
    notifications.insert(notifications.begin(), note);
    // The state is saved before the event is published, so a listener who reacts to the event
    // finds the order already booked.
    save();
    publish(caller.slug, QStringLiteral("order.created"), Json{{"order_id", id}, {"order_no", order["order_no"]}});
    return okData(Json{{"order_id", id}, {"order_no", order["order_no"]}});
  });
  // The scans are public: the token in the address is their whole permission.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/public/prescriptions/image"), [this](const LoopbackHttpRequest &request) {
    // While away_ is set the connection is dropped, so the client sees a network failure and not
    // an HTTP error.
    if (away_) return LoopbackHttpResponse::connectionReset();
    const std::string token = request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toStdString();
    // With no signed-in caller there is no shop to look in, so all workspaces are searched. Only
    // lists already in the state are read; this route doesn't seed, and the pharmacy's tokens are
    // unknown until something has called serverPrescriptionsOf() for it.
    for (auto &[slug, workspace] : state_["workspaces"].items()) {
      for (const Json &rx : workspace.value("server_prescriptions", Json::array())) {
        for (const Json &known : rx.value("image_tokens", Json::array())) {
          if (known.is_string() && known.get<std::string>() == token) {
            // Every known token is answered with the same drawn picture, whichever prescription it
            // belongs to.
            return LoopbackHttpResponse::text(200, scanPng(), QByteArrayLiteral("image/png"));
          }
        }
      }
    }
    return refused(404, "image_not_found", "No scan for this token");
  });
}

// An empty result means the request is not one of these paths, which leaves it for the caller to
// handle; a refusal is a real answer. "/api/prescriptions/rx_srv_1001/ocr" splits into five
// segments and is taken here, while "/api/prescriptions" has three and is not.
std::optional<LoopbackHttpResponse> ApiStandin::answerPrescriptionPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_prescriptions_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "prescriptions", id[, action]
  if (segments.size() < 4 || segments.size() > 5 || segments.at(1) != QLatin1String("api") ||
      segments.at(2) != QLatin1String("prescriptions")) {
    return std::nullopt;
  }
  const QString action = segments.size() == 5 ? segments.at(4) : QString();
  // The id in an image upload is the counter's local id, looked up among the applied records, and
  // not the server id used by the other actions. That is why this branch leaves before the search
  // through the server's prescriptions.
  if (request.method == QLatin1String("PUT") && action == QLatin1String("image")) {
    const std::optional<Caller> caller = callerOf(request);
    if (!caller) return refused(401, "unauthenticated", "Session expired");
    LoopbackHttpResponse answer =
        storeCounterImage(state_["workspaces"][caller->slug.toStdString()], segments.at(3).toStdString(), request);
    save();
    return answer;
  }
  const bool read = request.method == QLatin1String("GET") && action.isEmpty();
  const bool move = request.method == QLatin1String("POST") &&
                    (action == QLatin1String("validate") || action == QLatin1String("reject") || action == QLatin1String("ocr"));
  // Method and action are settled before the session is looked at, so an unknown action gives an
  // empty result even without a valid sign-in, not a 401.
  if (!read && !move) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(3).toStdString();
  // Only the caller's shop is searched, so another shop's prescription id ends in the same 404 as
  // one that doesn't exist. The loop variable is a reference because the changes below are made in
  // place.
  for (Json &rx : serverPrescriptionsOf(caller->slug)) {
    if (textOf(rx, "id") != id) continue;
    const std::string status = textOf(rx, "status");
    if (read) return okData(rx);
    // A reading is given in any status, a rejected prescription included; it needs only a scan
    // token and leaves the record unchanged.
    if (action == QLatin1String("ocr")) {
      if (rx.value("image_tokens", Json::array()).empty()) return refused(404, "no_image", "This prescription has no image");
      return okData(readingOf(rx));
    }
    if (action == QLatin1String("validate")) {
      // A dispensed prescription has been validated earlier, so it gets this more exact code.
      // After this line the general state check is left to catch a voided one.
      if (status == "validated" || status == "dispensed") return refused(409, "already_validated", "Already validated");
      if (status != "pending_review") return refused(409, "invalid_state", "Only a prescription pending review can be validated");
      bool ncdAB = false;
      // One warning of class A or B is enough. Class C and a null class, which textOf() reads as
      // "", don't count, so a prescription with only antibiotic warnings passes for any role.
      for (const Json &w : rx.value("ncd_warnings", Json::array())) ncdAB = ncdAB || textOf(w, "ncd_class") == "A" || textOf(w, "ncd_class") == "B";
      if (ncdAB && textOf(caller->user, "role") != "owner") {
        return refused(403, "pharmacist_grade_insufficient", "A Grade-A pharmacist is required for NCD class A/B items");
      }
      rx["status"] = "validated";
      rx["validated_by_user_id"] = caller->user.value("id", Json("usr_unknown"));
    } else {
      // A second rejection gets its own code, so it must be tested before the general check.
      // Validated and dispensed prescriptions fall to that check and can't be rejected any more.
      if (status == "voided") return refused(409, "already_rejected", "Already rejected");
      if (status != "pending_review") return refused(409, "invalid_state", "Only a prescription pending review can be rejected");
      rx["status"] = "voided";
      const Json body = request.bodyJson();
      // The reason is optional: without one, or with one that is not text, the old notes stay.
      // With one it replaces them, so "blurred" leaves "Rejected: blurred" and the patient's
      // earlier note is gone.
      if (body.is_object() && body.contains("reason") && body["reason"].is_string()) rx["notes"] = "Rejected: " + body["reason"].get<std::string>();
    }
    // Both moves end here, and refusals have returned before it, so the time of change moves only
    // when the status did.
    rx["updated_at"] = isoAt(QDateTime::currentSecsSinceEpoch());
    save();
    return okData(Json{{"id", rx["id"]}, {"status", rx["status"]}});
  }
  return refused(404, "not_found", "Prescription not found");
}

}  // namespace tavro::test
