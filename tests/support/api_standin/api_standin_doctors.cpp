// The register of prescribing doctors as the stand-in keeps it ("/api/doctors", one doctor's read and
// patch, the sales-by-doctor report). The pharmacy starts with a few demo doctors and a month of sales
// attributed to them; the other shops start with none. Doctors are added, edited, archived and restored in
// the workspace's state, so a walk through the program finds what it saved.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>

#include <map>

namespace tavro::test {

namespace api_standin_doctors_detail {

using Json = ApiStandin::Json;

// Success envelope: the payload goes under "data" beside "ok": true. The status is 200 for
// creations too.
LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A missing key, a null and a non-string all read as an empty QString, so callers need no separate
// check for the nullable fields.
QString textOf(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// phone, bmdc and chamber may be null pointers and then become JSON null. id, name and specialty
// are passed straight on as strings, so they must not be null.
Json doctor(const char *id, const char *name, const char *phone, const char *bmdc, const char *specialty,
            const char *chamber, qint64 created) {
  return Json{{"id", id},           {"name", name},       {"phone", phone ? Json(phone) : Json()},
              {"bmdc_reg_no", bmdc ? Json(bmdc) : Json()}, {"specialty", specialty}, {"chamber", chamber ? Json(chamber) : Json()},
              {"notes", nullptr},   {"status", "active"}, {"archived_at", nullptr},
              {"created_at", created}, {"updated_at", created}};
}

// The pharmacy's register and a month of prescriptions sold against it, a few each day.
void seedPharmacyDoctors(Json &workspace, qint64 now) {
  // Times are in seconds since the epoch, so 30 * 86'400 is thirty days.
  const qint64 monthAgo = now - 30 * 86'400;
  Json doctors = Json::array({
      doctor("doc_farhana", "Dr. Farhana Rahman", "+8801711000101", "A-12345", "Cardiology",
             "Popular Diagnostic Centre, Dhanmondi", monthAgo),
      doctor("doc_kamal", "Dr. Kamal Hossain", "+8801811000202", "B-54321", "General Medicine",
             "City Care Clinic, Mirpur 10", monthAgo),
      doctor("doc_shirin", "ডা. শিরিন আক্তার", "01911000303", "A-67890", "শিশু রোগ", "মা ও শিশু হাসপাতাল, ধানমন্ডি", monthAgo),
      doctor("doc_nasima", "Dr. Nasima Akter", nullptr, nullptr, "Dermatology", nullptr, monthAgo),
  });
  // Index 3 is doc_nasima, the last entry above. Reordering the array would archive someone else.
  doctors[3]["status"] = "archived";
  doctors[3]["archived_at"] = now - 7 * 86'400;
  workspace["doctors"] = std::move(doctors);
  Json sales = Json::array();
  // Each doctor sells once every everyHours hours, starting a month ago. Over 720 hours a step of
  // 9 gives 80 sales, 13 gives 56, 21 gives 35 and 70 gives 11; `now` itself is left out.
  const struct {
    const char *id;
    int everyHours;
    qint64 paisa;
  } patterns[] = {{"doc_farhana", 9, 184'500}, {"doc_kamal", 13, 62'000}, {"doc_shirin", 21, 45'050}, {"doc_nasima", 70, 98'000}};
  for (const auto &pattern : patterns) {
    for (qint64 at = monthAgo; at < now; at += pattern.everyHours * 3600) {
      // The hour number modulo 7 adds 0 to 6'000 paisa, so doc_farhana's sales run from 184'500 to
      // 190'500. Steps of 21 and 70 hours are multiples of 7, so those two doctors get the same
      // addition on each sale.
      sales.push_back(Json{{"doctor_id", pattern.id}, {"at", at}, {"revenue_paisa", pattern.paisa + (at / 3600) % 7 * 1'000}});
    }
  }
  workspace["doctor_sales"] = std::move(sales);
  // The counter can start at 1 because the seeded ids end in words, so "doc_1" is still free.
  workspace["next_doctor"] = 1;
}

bool archived(const Json &doctor) { return textOf(doctor, "status") == QLatin1String("archived"); }

// An empty query matches everyone. Otherwise one field containing the text is enough, whatever its
// case; a null phone or bmdc_reg_no reads as empty and cannot match.
bool matches(const Json &doctor, const QString &q) {
  if (q.isEmpty()) return true;
  for (const char *key : {"name", "phone", "specialty", "bmdc_reg_no"}) {
    if (textOf(doctor, key).contains(q, Qt::CaseInsensitive)) return true;
  }
  return false;
}

// A field of a body: a trimmed text, or null for a blank one or an explicit null.
Json fieldValue(const Json &value) {
  // A value of another type, such as the number 5, also becomes null instead of being refused, so
  // sending one clears the field.
  if (!value.is_string()) return nullptr;
  const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
  return text.isEmpty() ? Json() : Json(text.toStdString());
}

// Another doctor of the workspace holding `value` in `key`.
bool takenByAnother(const Json &doctors, const char *key, const Json &value, const std::string &except) {
  // Null is never taken, so several doctors may have no phone or registration number.
  if (!value.is_string()) return false;
  for (const Json &other : doctors) {
    // `except` keeps a doctor from clashing with its own stored value. The comparison is exact:
    // "+8801711000101" and "01711000101" count as different phones.
    if (other.value("id", std::string()) != except && other.value(key, Json()) == value) return true;
  }
  return false;
}

}  // namespace api_standin_doctors_detail

// Gives a reference into state_, so changes made through it alter the kept register, but a caller
// that makes them has to call save() itself.
ApiStandin::Json &ApiStandin::doctorsOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // The presence of the key, not the length of the list, shows that the workspace was set up. A
  // shop with an empty register is therefore not seeded again.
  if (!workspace.contains("doctors")) {
    if (slug == QLatin1String(kPharmacy)) {
      api_standin_doctors_detail::seedPharmacyDoctors(workspace, QDateTime::currentSecsSinceEpoch());
    } else {
      workspace["doctors"] = Json::array();
      workspace["doctor_sales"] = Json::array();
      workspace["next_doctor"] = 1;
    }
    save();
  }
  return workspace["doctors"];
}

void ApiStandin::routeDoctors() {
  using namespace api_standin_doctors_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/doctors"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const QString status = request.query.queryItemValue(QStringLiteral("status"));
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    Json items = Json::array();
    for (const Json &known : doctorsOf(caller.slug)) {
      // "all" keeps everyone and "archived" keeps the archived ones. Any other status, or none,
      // makes the right side false and keeps only those not archived.
      if (status != QLatin1String("all") && archived(known) != (status == QLatin1String("archived"))) continue;
      if (!matches(known, q)) continue;
      items.push_back(known);
      // The cap counts matches, not doctors looked at, so a match late in the register is still
      // found when few precede it.
      if (items.size() >= 50) break;
    }
    return okData(Json{{"items", items}, {"page", 1}, {"limit", 50}, {"has_more", false}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/doctors"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // value() throws on anything but an object, hence the test. A body that is not an object ends
    // as a null name and is refused on the next line, so the later body.value() calls only see
    // objects.
    const Json name = body.is_object() ? fieldValue(body.value("name", Json())) : Json();
    if (name.is_null()) return refused(400, "validation_error", "Name is required");
    // This call comes first because it sets up the list and the counter that the handler goes on
    // to use.
    Json &doctors = doctorsOf(caller.slug);
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const std::string id = "doc_" + std::to_string(workspace.value("next_doctor", 1));
    // The blanks are placeholders: the name and the five optional fields are overwritten just
    // below, and what remains is the id, the status and the times.
    Json made = doctor(id.c_str(), "", nullptr, nullptr, "", nullptr, now);
    made["name"] = name;
    for (const char *key : {"phone", "bmdc_reg_no", "specialty", "chamber", "notes"}) made[key] = fieldValue(body.value(key, Json()));
    // Checked before the counter moves and the doctor is added, so a refused request uses up no id
    // and changes nothing in the register.
    if (takenByAnother(doctors, "phone", made["phone"], id)) return refused(409, "phone_taken", "A doctor with this phone already exists");
    // A shared registration number does not stop the creation, unlike a shared phone; the answer
    // only reports it.
    const bool duplicate = takenByAnother(doctors, "bmdc_reg_no", made["bmdc_reg_no"], id);
    workspace["next_doctor"] = workspace.value("next_doctor", 1) + 1;
    doctors.push_back(made);
    save();
    // Set after the push and the save, so the flag goes out in the answer but is not stored with
    // the doctor.
    made["bmdc_duplicate"] = duplicate;
    return okData(Json{{"doctor", made}});
  });
  // Sale counts and revenue per doctor in [from, to), most revenue first.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/doctors/sales-report"),
                [this](const Caller &caller, const LoopbackHttpRequest &request) {
                  // Needed before the sales are read: on first use this call also creates
                  // "doctor_sales".
                  const Json &doctors = doctorsOf(caller.slug);
                  bool hasFrom = false;
                  bool hasTo = false;
                  // A missing or unreadable bound leaves its flag false, and the range is then
                  // open on that side.
                  const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong(&hasFrom);
                  const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong(&hasTo);
                  std::map<std::string, std::pair<qint64, qint64>> totals;
                  for (const Json &sale : state_["workspaces"][caller.slug.toStdString()].value("doctor_sales", Json::array())) {
                    const qint64 at = sale.value("at", qint64(0));
                    // A sale exactly at `to` belongs to the next range, so adjacent ranges do not
                    // count it twice.
                    if ((hasFrom && at < from) || (hasTo && at >= to)) continue;
                    // A doctor's first sale creates the entry with both numbers at zero.
                    auto &[count, revenue] = totals[sale.value("doctor_id", std::string())];
                    count += 1;
                    revenue += sale.value("revenue_paisa", qint64(0));
                  }
                  std::vector<Json> rows;
                  for (const Json &known : doctors) {
                    const auto found = totals.find(known.value("id", std::string()));
                    // Doctors with no sale in the range get no row. Archived doctors keep theirs,
                    // and sales whose doctor is not in the register are dropped.
                    if (found == totals.end()) continue;
                    rows.push_back(Json{{"doctor_id", known["id"]}, {"doctor_name", known["name"]},
                                        {"specialty", known["specialty"]}, {"bmdc_reg_no", known["bmdc_reg_no"]},
                                        {"status", known["status"]}, {"sale_count", found->second.first},
                                        {"revenue_paisa", found->second.second}});
                  }
                  // The stable sort leaves doctors with equal revenue in register order.
                  std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
                    return a["revenue_paisa"].get<qint64>() > b["revenue_paisa"].get<qint64>();
                  });
                  Json items = Json::array();
                  for (Json &row : rows) items.push_back(std::move(row));
                  return okData(Json{{"items", items}});
                });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerDoctorPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_doctors_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "doctors", id
  // "/api/doctors/sales-report" has this shape too and would be looked up as an id, so its own
  // route has to be tried before this method.
  const bool oneDoctor = segments.size() == 4 && segments.at(2) == QLatin1String("doctors") &&
                         (request.method == QLatin1String("GET") || request.method == QLatin1String("PATCH"));
  // No value means the request is not for this method, which is different from a 404 for an
  // unknown doctor.
  if (!oneDoctor) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  // This path is not registered through routeSignedIn, so the session is checked here.
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  const std::string id = segments.at(3).toStdString();
  Json &doctors = doctorsOf(caller->slug);
  for (Json &known : doctors) {
    if (known.value("id", std::string()) != id) continue;
    if (request.method == QLatin1String("GET")) return okData(Json{{"doctor", known}});
    const Json body = request.bodyJson();
    if (!body.is_object()) return refused(400, "validation_error", "Body must be an object");
    // Edits go to a copy, so a refusal part way through the body leaves the stored doctor
    // untouched.
    Json changed = known;
    for (const auto &[key, value] : body.items()) {
      if (key == "name") {
        if (fieldValue(value).is_null()) return refused(400, "validation_error", "Name is required");
        changed["name"] = fieldValue(value);
      } else if (key == "status") {
        // Any value other than "archived" restores the doctor and clears archived_at. Archiving
        // again sets a new time.
        const bool archive = value == "archived";
        changed["status"] = archive ? "archived" : "active";
        changed["archived_at"] = archive ? Json(QDateTime::currentSecsSinceEpoch()) : Json();
      } else if (key == "phone" || key == "bmdc_reg_no" || key == "specialty" || key == "chamber" || key == "notes") {
        // Keys not named in this chain, such as "id" or "created_at", are ignored, so a patch
        // cannot change them.
        changed[key] = fieldValue(value);
      }
    }
    if (takenByAnother(doctors, "phone", changed["phone"], id)) {
      return refused(409, "phone_taken", "A doctor with this phone already exists");
    }
    changed["updated_at"] = QDateTime::currentSecsSinceEpoch();
    // `known` refers to the element in the register, so this assignment is what stores the patch.
    known = changed;
    save();
    return okData(Json{{"doctor", known}});
  }
  return refused(404, "not_found", "Doctor not found");
}

}  // namespace tavro::test
