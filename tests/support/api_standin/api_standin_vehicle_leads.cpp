// The motors dealer's leads and test drives, with demo data for "demo-motors": the leads list (by status
// and assignee, newest first, paged by an offset cursor), the test-drive list (by status, soonest first) and
// the queued lead and test-drive writes applied to the stored records.
#include "tests/support/api_standin/api_standin_vehicle_leads.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::test {

using Json = nlohmann::ordered_json;

namespace api_standin_vehicle_leads_detail {

// Keeps leads and test drives as two JSON arrays, "vehicle_leads" and "vehicle_test_drives",
// inside a workspace object that the caller owns and passes by reference. Seeding replaces both
// arrays, a pushed change appends to or merges into them, and the two page functions filter
// copies, sort them and wrap them in the success envelope. Times are stored as UTC ISO text of one
// fixed width, so comparing strings orders them by time; the write path converts epoch seconds to
// that form for this reason. Nothing here saves the state, which is left to the caller.
LoopbackHttpResponse leadsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// A missing key, a null or a value that is not a string reads as empty text instead of throwing,
// so filters and sorts can run over incomplete records.
std::string leadText(const Json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Negative seconds give a time in the past. The form is like "2025-03-05T04:30:00.000Z", always
// UTC with milliseconds, which the string sorts depend on.
std::string isoFromNow(qint64 seconds) { return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs).toStdString(); }

// Optional values are left out rather than stored empty: a null or empty unit or message, or an
// offer of 0, adds no key. An hoursAgo of 2 puts created_at 7200 seconds before now.
Json demoLead(const char *id, const char *unitId, const char *type, qint64 offer, const char *message, const char *name, const char *phone,
              const char *source, const char *status, int hoursAgo, bool backup = false) {
  Json lead{{"id", id}, {"lead_type", type}, {"name", name}, {"phone", phone}, {"source", source}, {"status", status},
            {"is_backup", backup}, {"created_at", isoFromNow(-3600LL * hoursAgo)}};
  if (unitId && *unitId) lead["vehicle_unit_id"] = unitId;
  if (offer > 0) lead["offer_paisa"] = offer;
  if (message && *message) lead["message"] = message;
  return lead;
}

// The hour offset is signed: 26 schedules the drive 93600 seconds ahead, -70 puts it 252000
// seconds back.
Json demoDrive(const char *id, const char *leadId, const char *unitId, qint64 fromNowHours, const char *status, const char *note) {
  Json drive{{"id", id}, {"vehicle_lead_id", leadId}, {"vehicle_unit_id", unitId}, {"scheduled_at", isoFromNow(3600LL * fromNowHours)},
             {"status", status}, {"created_at", isoFromNow(-3600LL * 48)}};
  if (note && *note) drive["note"] = note;
  return drive;
}

// The pointer refers into the array itself, so writing through it changes the stored record. It
// must not be kept across a push_back, which may move the elements. The first match wins; null
// means no such id or no array.
Json *findById(Json &records, const std::string &id) {
  if (!records.is_array()) return nullptr;
  for (Json &record : records) {
    if (leadText(record, "id") == id) return &record;
  }
  return nullptr;
}

}  // namespace api_standin_vehicle_leads_detail

void seedVehicleLeads(Json &workspace) {
  using namespace api_standin_vehicle_leads_detail;
  // Ages count from the moment of seeding. Among the "new" leads they are 2, 5 and 9 hours, which
  // fixes their newest-first order; changing an age can reorder the list.
  workspace["vehicle_leads"] = Json::array({
      demoLead("vld_demo_offer", "veh_demo_axio", "offer", 160000000, "Can pay cash this week", "Shahidul Alam", "01712345678", "marketplace",
               "new", 2),
      demoLead("vld_demo_call", "veh_demo_xcorolla", "call_reveal", 0, "", "Farhana Akter", "01812345679", "storefront", "new", 5),
      demoLead("vld_demo_backup", "veh_demo_premio", "message", 0, "If the booking falls through, call me", "মোহাম্মদ রাকিব হাসান",
               "01912345670", "phone", "new", 9, true),
      demoLead("vld_demo_walkin", "veh_demo_fz", "test_drive", 0, "", "Tanvir Ahmed", "01612345671", "walk_in", "contacted", 20),
      demoLead("vld_demo_drive", "veh_demo_harrier", "test_drive", 0, "Weekend only", "Nusrat Jahan", "01512345672", "marketplace", "test_drive",
               30),
      demoLead("vld_demo_nego", "veh_demo_axio", "offer", 178000000, "", "Kamrul Hasan", "01312345673", "phone", "negotiating", 50),
      demoLead("vld_demo_won", "veh_demo_pulsar", "message", 0, "", "Sabbir Rahman", "01412345674", "walk_in", "won", 200),
      demoLead("vld_demo_lost", "veh_demo_axio", "call_reveal", 0, "", "Rezaul Karim", "01712345675", "storefront", "lost", 300),
  });
  workspace["vehicle_test_drives"] = Json::array({
      demoDrive("tdb_demo_requested", "vld_demo_walkin", "veh_demo_fz", 26, "requested", "Bring a helmet"),
      demoDrive("tdb_demo_confirmed", "vld_demo_drive", "veh_demo_harrier", 50, "confirmed", ""),
      demoDrive("tdb_demo_done", "vld_demo_nego", "veh_demo_axio", -70, "done", "Liked the ride"),
      demoDrive("tdb_demo_noshow", "vld_demo_lost", "veh_demo_axio", -120, "no_show", ""),
  });
}

// A payload without "fields" counts as having empty ones, so a create still adds a record, while
// "fields" of another type, null included, drops the change. Unknown kinds and empty ids are
// ignored silently too.
void applyVehicleLeadChange(Json &workspace, const std::string &kind, const Json &payload) {
  using namespace api_standin_vehicle_leads_detail;
  const Json fields = payload.value("fields", Json::object());
  if (!fields.is_object()) return;
  if (kind == "vehicle_lead.create" || kind == "vehicle_lead.update") {
    // Indexing a missing key creates it as null, so this also sets up a workspace that was never
    // seeded.
    if (!workspace["vehicle_leads"].is_array()) workspace["vehicle_leads"] = Json::array();
    const std::string id = leadText(payload, "vehicle_lead_id");
    if (id.empty()) return;
    if (kind == "vehicle_lead.create") {
      Json lead = fields;
      // Set after the fields are copied, so an id, status or creation time sent by the client is
      // overwritten.
      lead["id"] = id;
      lead["status"] = "new";
      lead["created_at"] = isoFromNow(0);
      workspace["vehicle_leads"].push_back(std::move(lead));
    } else if (Json *lead = findById(workspace["vehicle_leads"], id)) {
      // A shallow merge: keys not sent keep their values and nested values are replaced whole. A
      // null sent for assigned_user_id is stored as null, which leadText reads as empty, so the
      // lead counts as unassigned again.
      for (const auto &item : fields.items()) (*lead)[item.key()] = item.value();
    }
    return;
  }
  if (kind != "test_drive.create" && kind != "test_drive.update") return;
  if (!workspace["vehicle_test_drives"].is_array()) workspace["vehicle_test_drives"] = Json::array();
  const std::string id = leadText(payload, "test_drive_id");
  if (id.empty()) return;
  Json changes = fields;
  // Writes carry epoch seconds but the list sorts text, so 1741149000 becomes
  // "2025-03-05T04:30:00.000Z". A value that is not an integer is stored as it came.
  if (changes.contains("scheduled_at") && changes["scheduled_at"].is_number_integer()) {
    changes["scheduled_at"] = QDateTime::fromSecsSinceEpoch(changes["scheduled_at"].get<qint64>(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  }
  if (kind == "test_drive.create") {
    changes["id"] = id;
    changes["status"] = "requested";
    changes["created_at"] = isoFromNow(0);
    workspace["vehicle_test_drives"].push_back(std::move(changes));
  } else if (Json *drive = findById(workspace["vehicle_test_drives"], id)) {
    for (const auto &item : changes.items()) (*drive)[item.key()] = item.value();
  }
}

LoopbackHttpResponse vehicleLeadsPage(Json &workspace, const LoopbackHttpRequest &request) {
  using namespace api_standin_vehicle_leads_detail;
  const QUrlQuery &query = request.query;
  const std::string status = query.queryItemValue(QStringLiteral("status")).toStdString();
  const std::string assignee = query.queryItemValue(QStringLiteral("assigned_user_id")).toStdString();
  // A missing, unreadable or negative cursor starts at the first lead.
  const int offset = qMax(0, query.queryItemValue(QStringLiteral("cursor")).toInt());
  // With limit given, 0 or unreadable text becomes 1 and 200 becomes 30; without it the page holds
  // 30.
  const int limit = query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, query.queryItemValue(QStringLiteral("limit")).toInt(), 30) : 30;
  std::vector<Json> matching;
  if (workspace["vehicle_leads"].is_array()) {
    for (const Json &lead : workspace["vehicle_leads"]) {
      if (!status.empty() && leadText(lead, "status") != status) continue;
      const std::string assigned = leadText(lead, "assigned_user_id");
      // "unassigned" is a reserved filter value, so it is never compared with a user id. An empty
      // filter lets everyone's leads through.
      if (assignee == "unassigned" && !assigned.empty()) continue;
      if (!assignee.empty() && assignee != "unassigned" && assigned != assignee) continue;
      matching.push_back(lead);
    }
  }
  // Sorting comes before paging because the cursor is an index into this order. Leads with equal
  // times keep their stored order, and one without a time sorts last.
  std::stable_sort(matching.begin(), matching.end(), [](const Json &a, const Json &b) { return leadText(a, "created_at") > leadText(b, "created_at"); });
  Json items = Json::array();
  for (int i = offset; i < int(matching.size()) && int(items.size()) < limit; ++i) items.push_back(matching[size_t(i)]);
  Json data{{"items", items}};
  // With three matches and a limit of 2, the first page sends "2"; the page from 2 holds one item,
  // 2 + 1 is not below 3, and no cursor follows. An offset past the end gives an empty page
  // without a cursor.
  if (offset + int(items.size()) < int(matching.size())) data["next_cursor"] = std::to_string(offset + int(items.size()));
  return leadsOk(data);
}

LoopbackHttpResponse vehicleTestDrivesPage(Json &workspace, const LoopbackHttpRequest &request) {
  using namespace api_standin_vehicle_leads_detail;
  const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
  const int limit = request.query.hasQueryItem(QStringLiteral("limit")) ? qBound(1, request.query.queryItemValue(QStringLiteral("limit")).toInt(), 100) : 100;
  std::vector<Json> matching;
  if (workspace["vehicle_test_drives"].is_array()) {
    for (const Json &drive : workspace["vehicle_test_drives"]) {
      if (!status.empty() && leadText(drive, "status") != status) continue;
      matching.push_back(drive);
    }
  }
  // A drive without a scheduled time compares as empty text and so comes first.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const Json &a, const Json &b) { return leadText(a, "scheduled_at") < leadText(b, "scheduled_at"); });
  Json items = Json::array();
  for (const Json &drive : matching) {
    if (int(items.size()) >= limit) break;
    items.push_back(drive);
  }
  return leadsOk(Json{{"items", items}});
}

}  // namespace tavro::test
