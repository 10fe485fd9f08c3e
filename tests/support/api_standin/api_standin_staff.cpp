// The staff side as the stand-in keeps it: the workspace's users ("/api/users", one user, invite resends and
// PIN resets), its roles ("/api/roles" with custom roles written and removed), the activity log
// ("/api/activity", by cursor) and the staff rows the outbox pushes (invited, edited, suspended, archived,
// deleted, each suspension, archive and deletion attested by the manager's own PIN). Each demo shop starts
// with a few staff besides its sign-ins (one suspended, one invited and not yet set up) and a custom role.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_rights.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::test {

namespace api_standin_staff_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// Details are placed beside the error object, at the top level of the body, and left out when
// null.
LoopbackHttpResponse refused(int status, const char *code, const char *message, const Json &details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (!details.is_null()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

// Reads an optional text field. A missing key, a null, another type or a value that is no object
// gives an empty string, so the code below treats "not set" and "null" alike, as with role_id or
// branch_id.
std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The same leniency for numbers, with 0 for anything missing; a fraction is cut off.
qint64 numberOf(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// The caller's rights as her role gives them now: a custom role's own keys.
bool may(const Json &user, const char *permission) { return ApiStandin::holds(user, permission); }

// Names the missing permission in the details, so the client can tell which right the role lacks.
LoopbackHttpResponse forbidden(const char *permission) {
  return refused(403, "forbidden", "Your role does not allow this",
                 Json{{"reason", "missing_permission"}, {"required_permission", permission}});
}

// What a role's keys were and are, as the activity log keeps the change.
Json rolePermissionsDiff(const Json &before, const Json &after) {
  // A missing list reads as an empty one. A new role passes an empty object as "before" and so is
  // logged as going from no keys to its first ones.
  return Json{{"from", before.value("permissions", Json::array())}, {"to", after.value("permissions", Json::array())}};
}

// The number of resends one invite may have; the first sending is not counted.
constexpr int kResendLimit = 5;
// In seconds, as are all times in this code: 604800.
constexpr qint64 kWeek = 7 * 86'400;

Json demoStaff(const char *id, const char *name, const char *email, const char *phone, const char *role, const char *branch,
               const char *status, qint64 created) {
  // A null phone or branch becomes a JSON null and not a missing key, so each staff row has the
  // same fields.
  Json staff{{"id", id},         {"name", name},         {"email", email},        {"phone", phone ? Json(phone) : Json()},
             {"role", role},     {"branch_id", branch ? Json(branch) : Json()}, {"status", status},
             {"created_at", created}, {"updated_at", created}};
  return staff;
}

// The argument is the moment the invite was sent, which may lie in the past. An invite seeded as
// sent one day ago expires six days from the seeding. The account's own status is a separate field
// and stays "active" while the invite is pending.
void invitePending(Json &staff, qint64 now) {
  staff["invite_status"] = "pending";
  staff["invite_expires_at"] = now + kWeek;
  staff["invite_email_status"] = "sent";
  staff["invite_last_sent_at"] = now;
  staff["invite_resend_count"] = 0;
  staff["invite_delivery_tracking"] = true;
}

Json customRole(const char *id, const char *name, const char *base, std::vector<std::string> permissions, const char *description) {
  Json keys = Json::array();
  // Filled by push_back into an explicit array, so a role without keys still holds [] and not
  // null.
  for (std::string &key : permissions) keys.push_back(std::move(key));
  return Json{{"id", id}, {"name", name}, {"base_role", base}, {"permissions", keys}, {"is_system", false},
              {"description", description ? Json(description) : Json()}};
}

// The pharmacy's night pharmacist, the phone shop's repair desk: one custom role each, with members.
void seedStaff(const std::string &slug, Json &workspace, qint64 now) {
  const qint64 monthAgo = now - 30 * 86'400;
  Json &users = workspace["users"];
  // The shop's sign-ins are there already; only fields they lack are filled in, so values they
  // have are kept.
  for (Json &known : users) {
    if (!known.contains("status")) known["status"] = "active";
    if (!known.contains("created_at")) known["created_at"] = monthAgo;
    if (!known.contains("updated_at")) known["updated_at"] = monthAgo;
  }
  Json roles = Json::array();
  if (slug == ApiStandin::kPharmacy) {
    Json farzana = demoStaff("usr_pharm_farzana", "Farzana Akter", "farzana@demo-pharmacy.test", "+8801811000002", "pharmacist",
                             "brn_dhanmondi", "active", monthAgo);
    farzana["pharmacist_grade"] = "B";
    farzana["pharmacist_reg_no"] = "BPC-B-2002";
    // A custom role is held through role_id, while role keeps the base role beside it. Both are
    // needed: roleSummary() counts a member with a role_id under the custom role and not under the
    // base one.
    farzana["role_id"] = "role_night_pharmacist";
    farzana["password"] = "pharmacist-pass-1";
    farzana["pin"] = "2580";
    users.push_back(std::move(farzana));
    Json sohel = demoStaff("usr_pharm_sohel", "Sohel Rana", "sohel@demo-pharmacy.test", nullptr, "cashier", "brn_mirpur",
                           "suspended", monthAgo);
    // He knows his password still: the suspension, not the password, keeps him out.
    sohel["password"] = "cashier-pass-2";
    users.push_back(std::move(sohel));
    Json nusrat = demoStaff("usr_pharm_nusrat", "নুসরাত জাহান", "nusrat@demo-pharmacy.test", "01911000003", "supervisor",
                            "brn_dhanmondi", "active", now - 86'400);
    // Sent a day ago, matching the creation time above, so the invite is still open for six more
    // days.
    invitePending(nusrat, now - 86'400);
    users.push_back(std::move(nusrat));
    roles.push_back(customRole("role_night_pharmacist", "Night pharmacist", "pharmacist",
                               {"pos.operate", "sales.view", "sales.refund", "inventory.view", "prescriptions.view",
                                "prescriptions.manage", "compliance.view"},
                               "Evening shift, no purchasing"));
  } else if (slug == ApiStandin::kGadgets) {
    Json tanvir = demoStaff("usr_gad_tanvir", "Tanvir Ahmed", "tanvir@demo-gadgets.test", "+8801711000303", "supervisor",
                            nullptr, "active", monthAgo);
    tanvir["role_id"] = "role_repair_desk";
    // No password is stored for this person; the flag alone makes staffView() report one.
    tanvir["has_password"] = true;
    users.push_back(std::move(tanvir));
    Json mitu = demoStaff("usr_gad_mitu", "Mitu Das", "mitu@demo-gadgets.test", nullptr, "cashier", nullptr, "active", now - 2 * 86'400);
    invitePending(mitu, now - 2 * 86'400);
    users.push_back(std::move(mitu));
    roles.push_back(customRole("role_repair_desk", "Repair desk", "supervisor", {"pos.operate", "imei.check", "customers.view"},
                               nullptr));
  } else if (slug == ApiStandin::kSupermarket) {
    Json karim = demoStaff("usr_super_karim", "Karim Mia", "karim@demo-supermarket.test", "01611000404", "supervisor", nullptr,
                           "active", monthAgo);
    karim["has_password"] = true;
    users.push_back(std::move(karim));
  }
  // Written even when the shop has no custom role, so the loops over the list find an empty array.
  workspace["custom_roles"] = std::move(roles);
  // A running counter and not the size of the list, so the id of a deleted role is not handed out
  // again.
  workspace["next_role"] = 1;
  // Maps the temporary id a device gave an invited person to the id the server assigned;
  // applyStaffChange() fills and reads it.
  workspace["staff_temp_ids"] = Json::object();
  // staffOf() looks at this flag to decide whether to seed; without it the demo staff would be
  // added again at the next request.
  workspace["staff_seeded"] = true;
}

// The user as the staff endpoints show it: no password, PIN or second-factor secret.
Json staffView(const Json &stored) {
  // Works on a copy, so the erasures below leave the stored sign-in data alone. The three flags
  // tell the client whether something is set without showing it.
  Json shown = stored;
  shown["has_password"] = stored.value("has_password", false) || stored.contains("password");
  shown["has_pin"] = stored.contains("pin");
  shown["has_totp"] = stored.contains("totp");
  shown.erase("password");
  shown.erase("pin");
  shown.erase("totp");
  return shown;
}

// Key and shown name of the built-in roles, in the order they are listed. They are not stored in a
// workspace; their ids are made from the key.
const char *kSystemRoles[][2] = {{"owner", "Owner"},           {"admin", "Admin"},     {"pharmacist", "Pharmacist"},
                                 {"supervisor", "Supervisor"}, {"cashier", "Cashier"}, {"viewer", "Viewer"}};

// Points into the users array, so the pointer holds only until someone is added to or removed from
// it. Null when nobody has the id.
Json *staffById(Json &workspace, const std::string &id) {
  for (Json &known : workspace["users"]) {
    if (textOf(known, "id") == id) return &known;
  }
  return nullptr;
}

// An activity entry as the log lists it.
Json activity(const std::string &id, const std::string &action, const Json &actor, const Json &actorName, const Json &table,
              const std::string &target, qint64 at) {
  // Actor, name and table are taken as Json so that each can be null, for instance when the system
  // and no person did it.
  return Json{{"id", id},         {"actor_user_id", actor}, {"actor_name", actorName}, {"action", action},
              {"target_table", table}, {"target_id", target}, {"created_at", at}};
}

// A pushed record as an activity entry: the sales by their outcome, the rest by their kind; done by the person
// it was booked to (its maker), named as the staff list names them.
Json activityOfApplied(const Json &workspace, const Json &applied, std::size_t index) {
  const std::string kind = textOf(applied, "kind");
  const Json payload = applied.value("payload", Json::object());
  std::string action = kind;
  // The record the server keeps for the kind, as its log names it; the outbox is the device's, never the server's.
  static const std::pair<const char *, const char *> kTables[] = {
      {"sale", "sales"},  {"user", "users"}, {"customer", "customers"}, {"product_unit", "product_units"},
      {"product", "products"}, {"batch_receipt", "goods_receipts"}, {"grn", "goods_receipts"},
      {"rapid_receive", "goods_receipts"}, {"po", "purchase_orders"}, {"supplier", "suppliers"},
      {"invoice", "supplier_invoices"}, {"payment", "supplier_payments"}, {"branch", "branches"},
      {"stock_take", "stock_takes"}, {"stock_transfer", "transfers"}, {"expense", "expenses"},
      {"cash_drop", "cash_drops"}, {"prescription", "prescriptions"}, {"vehicle_unit", "vehicle_units"},
      {"vehicle_document", "vehicle_unit_documents"}, {"vehicle_booking", "vehicle_bookings"},
      {"vehicle_lead", "vehicle_leads"}, {"test_drive", "test_drive_bookings"}};
  // The part before the first dot, so "user.suspend" gives "user". A kind without a dot is kept
  // whole, because find() then returns npos.
  std::string record = kind.substr(0, kind.find('.'));
  if (record.rfind("prescription", 0) == 0) record = "prescription";  // "prescription_update", "prescription_delete"
  Json table;
  for (const auto &[prefix, name] : kTables) {
    // Compared as a whole word, so "product_unit" is not taken for "product". A kind that is not
    // in the table leaves the table null.
    if (record == prefix) table = name;
  }
  // The bare kind "sales" is not in the table, which knows "sale", so both forms get their action
  // and table here. A refund finds "sales" by its first part and needs just the action.
  if (kind == "sales" || kind == "sale.create") {
    action = "sale.completed";
    table = "sales";
  } else if (kind == "sale.refund") {
    action = "sale.refunded";
  }
  Json actor;
  // The person the record was booked to comes first. The payload's own fields are tried after
  // that, in the order of the list, and the null test keeps a later one from replacing the first
  // found.
  if (!textOf(applied, "booked_to_user_id").empty()) actor = textOf(applied, "booked_to_user_id");
  for (const char *key : {"created_by", "updated_by", "suspended_by", "archived_by", "manager_user_id", "cashier_id"}) {
    if (actor.is_null() && !textOf(payload, key).empty()) actor = textOf(payload, key);
  }
  Json actorName;
  Json actorRole;
  // Someone who has been deleted since is not found here, so the name stays null and the role
  // falls back to "staff" below.
  for (const Json &user : workspace.value("users", Json::array())) {
    if (!actor.is_string() || textOf(user, "id") != actor.get<std::string>()) continue;
    actorName = user.value("name", Json());
    actorRole = user.value("role", Json());
  }
  std::string target = textOf(payload, "user_id");
  if (target.empty()) target = textOf(payload, "customer_id");
  if (target.empty()) target = textOf(payload, "sale_id");
  if (target.empty()) target = textOf(payload, "id");
  if (target.empty()) target = textOf(payload, "local_id");
  // Last resort when the payload names nothing: the record's own local id.
  if (target.empty()) target = textOf(applied, "local_id");
  // The id comes from the position in the applied list, so an entry keeps its id from one request
  // to the next as long as that list only grows.
  Json entry = activity("act_applied_" + std::to_string(index + 1), action, actor, actorName, table, target,
                        numberOf(applied, "applied_at"));
  // An entry without an actor carries neither role nor device key.
  if (!actor.is_null()) {
    entry["actor_role"] = actorRole.is_null() ? Json("staff") : actorRole;
    entry["device_id"] = textOf(applied, "device_id").empty() ? Json("dev_unknown") : applied["device_id"];
  }
  return entry;
}

// A few days of the shop's own history, newest first.
std::vector<Json> demoActivity(const std::string &slug, const Json &workspace, qint64 now) {
  std::string owner;
  std::string cashier;
  for (const Json &known : workspace["users"]) {
    // Takes the first user with the role; the emptiness test keeps later ones from replacing it.
    if (owner.empty() && textOf(known, "role") == "owner") owner = textOf(known, "id");
    if (cashier.empty() && textOf(known, "role") == "cashier") cashier = textOf(known, "id");
  }
  const Json ownerId = owner.empty() ? Json() : Json(owner);
  const Json cashierId = cashier.empty() ? Json() : Json(cashier);
  std::vector<Json> entries;
  int n = 0;
  // Each entry as the counter recorded it: who (and in which role), from which device and address, and the
  // change it made when it made one.
  const auto add = [&](const char *action, const Json &actor, const char *name, const char *table, const char *target, qint64 ago,
                       const char *diff = nullptr) {
    // Numbered in the order of the calls below, before the sorting, so an id says nothing about
    // how recent the entry is. Times count back in seconds from the moment passed in.
    Json entry = activity("act_demo_" + std::to_string(++n), action, actor, name ? Json(name) : Json(), table, target, now - ago);
    const bool system = actor.is_null();
    entry["actor_role"] = system ? "system" : (std::string(name ? name : "") == "Owner" ? "owner" : "cashier");
    entry["device_id"] = system ? Json() : Json(actor == ownerId ? "dev_demo_office" : "dev_demo_counter_1");
    entry["ip"] = system ? Json() : Json(actor == ownerId ? "203.0.113.10" : "203.0.113.24");
    // The change is stored as a string holding JSON, not as a nested object.
    if (diff) entry["diff_json"] = diff;
    entries.push_back(std::move(entry));
  };
  // The sales, voids and their overrides are the books' own (the pushed records below): none is made up here,
  // so the log and the sales history tell the same sales.
  add("product.updated", ownerId, "Owner", "products", "prd_demo_napa", 20'000, R"({"old_price":1050,"new_price":1200})");
  add("user.suspend", ownerId, "Owner", "users", "usr_demo_suspended", 86'400, R"({"from":"active","to":"suspended"})");
  add("security.login_failed", Json(), nullptr, "sessions", "sess_demo", 2 * 86'400, R"({"email":"unknown@example.com","attempts":5})");
  if (slug == ApiStandin::kPharmacy) {
    add("compliance.violation.expired_batch", Json(), nullptr, "batches", "bat_demo_expired", 3 * 86'400,
        R"({"batch":"BX-001","expiry":"2026-04-30"})");
    // An hour ago and therefore the newest entry, although it is added last; the sort below puts
    // it in front.
    add("batch.recalled", ownerId, "Owner", "batches", "bat_000002_1", 3600, R"({"batch_no":"B2-1","reason":"Dissolution test failed"})");
  }
  if (slug == ApiStandin::kGadgets) add("device.revoked", ownerId, "Owner", "devices", "dev_demo_old", 5 * 86'400);
  // Larger times first. Being stable, the sort keeps entries of the same second in the order they
  // were added.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Json &a, const Json &b) { return numberOf(a, "created_at") > numberOf(b, "created_at"); });
  return entries;
}

Json roleSummary(const char *id, const char *name, const std::string &base, const Json &permissions, bool system,
                 const Json &users, const Json &description) {
  qint64 members = 0;
  for (const Json &known : users) {
    // Archived people no longer count as members; suspended ones still do.
    if (textOf(known, "status") == "archived") continue;
    // A built-in role counts those who hold it directly, a custom role those who carry its id. The
    // seeded night pharmacist has the role "pharmacist" and a role_id, so the custom role gets
    // that member and Pharmacist does not, and nobody is counted twice.
    if (system ? textOf(known, "role") == base && textOf(known, "role_id").empty() : textOf(known, "role_id") == id) ++members;
  }
  return Json{{"id", id},         {"name", name},         {"base_role", base}, {"permissions", permissions},
              {"is_system", system}, {"member_count", members}, {"description", description}};
}

// A trimmed text of the body, or "" when missing.
std::string trimmedOf(const Json &body, const char *key) {
  return QString::fromStdString(textOf(body, key)).trimmed().toStdString();
}

}  // namespace api_standin_staff_detail

ApiStandin::Json &ApiStandin::staffOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  // Seeds on first use and saves at once, so the demo staff are added a single time per workspace.
  // The staff code reaches the workspace through here and can therefore rely on the lists and
  // counters that seedStaff() creates. The reference leads into the stored state, and changes made
  // through it need a save().
  if (!workspace.value("staff_seeded", false)) {
    api_standin_staff_detail::seedStaff(slug.toStdString(), workspace, QDateTime::currentSecsSinceEpoch());
    save();
  }
  return workspace;
}

void ApiStandin::routeStaff() {
  using namespace api_standin_staff_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/users"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!may(caller.user, "staff.view")) return forbidden("staff.view");
    const std::string status = request.query.queryItemValue(QStringLiteral("status")).toStdString();
    const std::string role = request.query.queryItemValue(QStringLiteral("role")).toStdString();
    // A missing or unreadable page gives 0 from toInt() and is lifted to 1, the first page.
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
    // A limit out of range falls back to 50 and is not cut to the nearest bound: 500 gives 50, not
    // 200.
    if (limit < 1 || limit > 200) limit = 50;
    std::vector<Json> matching;
    for (const Json &known : staffOf(caller.slug)["users"]) {
      // Filters run before paging, so page and has_more refer to the matching staff. Without a
      // status filter archived people are listed too.
      if (!status.empty() && textOf(known, "status") != status) continue;
      if (!role.empty() && textOf(known, "role") != role) continue;
      matching.push_back(staffView(known));
    }
    Json items = Json::array();
    // Page 3 with a limit of 50 starts at index 100. A page past the end gives an empty list and
    // has_more false.
    const std::size_t from = std::size_t(page - 1) * std::size_t(limit);
    for (std::size_t i = from; i < matching.size() && i < from + std::size_t(limit); ++i) items.push_back(matching[i]);
    return okData(Json{{"items", items}, {"page", page}, {"limit", limit}, {"has_more", from + std::size_t(limit) < matching.size()}});
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/roles"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    // Managing staff is enough to read the roles, as someone who assigns them must see them;
    // changing them takes roles.manage.
    if (!may(caller.user, "roles.manage") && !may(caller.user, "staff.manage")) return forbidden("roles.manage");
    const Json &workspace = staffOf(caller.slug);
    Json items = Json::array();
    for (const auto &[base, name] : kSystemRoles) {
      // The same "role_sys_" prefix by which answerStaffPath() recognises a role that cannot be
      // changed.
      const std::string id = std::string("role_sys_") + base;
      items.push_back(roleSummary(id.c_str(), name, base, rolePermissions(base), true, workspace["users"], Json()));
    }
    for (const Json &custom : workspace["custom_roles"]) {
      // The c_str() pointers belong to temporaries that live until the end of the full expression,
      // so they stay valid throughout the call.
      items.push_back(roleSummary(textOf(custom, "id").c_str(), textOf(custom, "name").c_str(), textOf(custom, "base_role"),
                                  custom.value("permissions", Json::array()), false, workspace["users"],
                                  custom.value("description", Json())));
    }
    return okData(Json{{"items", items}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/roles"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!may(caller.user, "roles.manage")) return forbidden("roles.manage");
    const Json body = request.bodyJson();
    const std::string name = trimmedOf(body, "name");
    if (name.empty()) return refused(400, "validation_error", "Name is required");
    Json &workspace = staffOf(caller.slug);
    for (const Json &custom : workspace["custom_roles"]) {
      // Letter case is ignored, so "night PHARMACIST" clashes with "Night pharmacist". The names
      // of the built-in roles are not compared.
      if (QString::fromStdString(textOf(custom, "name")).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
        return refused(409, "name_taken", "Name taken");
      }
    }
    const std::string id = "role_custom_" + std::to_string(workspace.value("next_role", 1));
    workspace["next_role"] = workspace.value("next_role", 1) + 1;
    // Anything but an array is taken as no permissions at all.
    Json permissions = body.is_object() && body.value("permissions", Json()).is_array() ? body["permissions"] : Json::array();
    const std::string description = trimmedOf(body, "description");
    // customRole() takes a list of strings, so the role is made without keys and the request's own
    // array is put in just below.
    workspace["custom_roles"].push_back(customRole(id.c_str(), name.c_str(), textOf(body, "base_role").c_str(), {},
                                                   description.empty() ? nullptr : description.c_str()));
    workspace["custom_roles"].back()["permissions"] = std::move(permissions);
    noteActivity(caller.slug, caller.user, "role.created", "roles", id,
                 rolePermissionsDiff(Json::object(), workspace["custom_roles"].back()));
    save();
    return okData(Json{{"role", workspace["custom_roles"].back()}});
  });
  // The shop's activity, newest first, 50 a page at most; the cursor is where the next page starts.
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/activity"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!may(caller.user, "compliance.view")) return forbidden("compliance.view");
    const Json &workspace = staffOf(caller.slug);
    // The first look at the log fixes the moment the demo history counts back from. With the
    // current time instead, those entries would move forward at each request and never grow older.
    if (!workspace.contains("activity_seeded_at")) {
      state_["workspaces"][caller.slug.toStdString()]["activity_seeded_at"] = QDateTime::currentSecsSinceEpoch();
      save();
    }
    // Built anew for each request and not stored. The moment was written through state_ because
    // this reference is const, but both lead to the same workspace.
    std::vector<Json> entries = demoActivity(caller.slug.toStdString(), workspace, numberOf(workspace, "activity_seeded_at"));
    const Json applied = workspace.value("applied", Json::array());
    for (std::size_t i = 0; i < applied.size(); ++i) entries.push_back(activityOfApplied(workspace, applied[i], i));
    // What was changed by a direct call (a role, a PIN reset, a stock correction) is logged as it was made.
    for (const Json &entry : workspace.value("online_activity", Json::array())) entries.push_back(entry);
    // Brings the three sources into one order. Within the same second the demo entries come first,
    // then the pushed records, then the direct calls, so pages do not shuffle between requests.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Json &a, const Json &b) { return numberOf(a, "created_at") > numberOf(b, "created_at"); });
    // The flag separates a missing or unreadable value from a real 0. An entry made exactly at
    // "since" is included.
    bool hasSince = false;
    const qint64 since = request.query.queryItemValue(QStringLiteral("since")).toLongLong(&hasSince);
    const std::string kind = request.query.queryItemValue(QStringLiteral("kind"), QUrl::FullyDecoded).toStdString();
    int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt();
    if (limit < 1 || limit > 50) limit = 50;
    // The cursor is a plain offset into the filtered list; a missing or negative one starts at the
    // beginning.
    const std::size_t from = std::size_t(std::max(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt()));
    std::vector<Json> matching;
    for (Json &entry : entries) {
      if (hasSince && numberOf(entry, "created_at") < since) continue;
      // Matches by beginning, so "user" finds "user.suspend" as well as "user.pin_reset".
      if (!kind.empty() && textOf(entry, "action").rfind(kind, 0) != 0) continue;
      matching.push_back(std::move(entry));
    }
    Json items = Json::array();
    for (std::size_t i = from; i < matching.size() && i < from + std::size_t(limit); ++i) items.push_back(matching[i]);
    const bool more = from + std::size_t(limit) < matching.size();
    // With 120 entries and a limit of 50 the cursors are "50" and "100", and null on the last
    // page. It is sent as text and read back by toInt().
    return okData(Json{{"items", items}, {"has_more", more}, {"next_cursor", more ? Json(std::to_string(from + std::size_t(limit))) : Json()}});
  });
}

// Serves the staff paths that carry an id. An empty optional means the request is not meant for
// this handler. Otherwise the order is sign-in, then the right, then whether the thing exists,
// then its state, and only after that a change.
std::optional<LoopbackHttpResponse> ApiStandin::answerStaffPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_staff_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "users" or "roles", id, ...
  if (segments.size() < 4 || (segments.at(2) != QLatin1String("users") && segments.at(2) != QLatin1String("roles"))) {
    return std::nullopt;
  }
  const bool users = segments.at(2) == QLatin1String("users");
  // Whatever follows the id, as in "pin/reset"; empty when the path ends with the id.
  const QString tail = segments.mid(4).join(QLatin1Char('/'));
  // Decided before the sign-in check, so a path or method not served here is passed on instead of
  // being answered with a 401.
  const bool known = users ? (request.method == QLatin1String("GET") && tail.isEmpty()) ||
                                 (request.method == QLatin1String("POST") &&
                                  (tail == QLatin1String("invite/resend") || tail == QLatin1String("pin/reset")))
                           : tail.isEmpty() && (request.method == QLatin1String("PATCH") || request.method == QLatin1String("DELETE"));
  if (!known) return std::nullopt;
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return refused(401, "unauthenticated", "Session expired");
  Json &workspace = staffOf(caller->slug);
  const std::string id = segments.at(3).toStdString();
  const qint64 now = QDateTime::currentSecsSinceEpoch();

  if (!users) {
    if (!may(caller->user, "roles.manage")) return forbidden("roles.manage");
    // Built-in roles are not in the custom list and would otherwise come out as not found; this
    // gives the true reason.
    if (id.rfind("role_sys_", 0) == 0) {
      return refused(403, "system_role", "System roles cannot be changed");
    }
    Json &roles = workspace["custom_roles"];
    for (auto it = roles.begin(); it != roles.end(); ++it) {
      if (textOf(*it, "id") != id) continue;
      if (request.method == QLatin1String("DELETE")) {
        for (const Json &member : workspace["users"]) {
          // Archived members do not hold a role back, but suspended ones do, because they may
          // return to it.
          if (textOf(member, "role_id") == id && textOf(member, "status") != "archived") {
            return refused(409, "role_in_use", "Move the staff on this role to another role first");
          }
        }
        // Erasing invalidates the iterator, so this branch returns without touching it again.
        roles.erase(it);
        save();
        return okData(Json{{"deleted", true}});
      }
      const Json body = request.bodyJson();
      const std::string name = trimmedOf(body, "name");
      if (name.empty()) return refused(400, "validation_error", "Name is required");
      for (const Json &other : roles) {
        // The role itself is left out of the comparison, so it can be saved under its own name or
        // with just the letter case changed.
        if (textOf(other, "id") != id &&
            QString::fromStdString(textOf(other, "name")).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
          return refused(409, "name_taken", "Name taken");
        }
      }
      // A copy taken before the edits; a reference would show the new keys on both sides of the
      // logged change.
      const Json before = *it;
      (*it)["name"] = name;
      if (!textOf(body, "base_role").empty()) (*it)["base_role"] = textOf(body, "base_role");
      // A missing base role or permission list leaves the stored one as it is. The description
      // below works differently: left out, it is cleared to null.
      if (body.is_object() && body.value("permissions", Json()).is_array()) (*it)["permissions"] = body["permissions"];
      const std::string description = trimmedOf(body, "description");
      (*it)["description"] = description.empty() ? Json() : Json(description);
      noteActivity(caller->slug, caller->user, "role.updated", "roles", id, rolePermissionsDiff(before, *it));
      save();
      // Each member of the role holds its new keys from her next request; her devices are told now.
      for (const Json &member : workspace["users"]) {
        // Runs after save(), so the new keys are already stored when the members' devices hear of
        // them.
        if (textOf(member, "role_id") == id) memberChanged(caller->slug, textOf(member, "id"));
      }
      return okData(Json{{"role", *it}});
    }
    return refused(404, "not_found", "Role not found");
  }

  // Looked up early but judged late: a caller without the right is refused before learning whether
  // the id exists.
  Json *staff = staffById(workspace, id);
  if (request.method == QLatin1String("GET")) {
    if (!may(caller->user, "staff.view")) return forbidden("staff.view");
    if (!staff) return refused(404, "not_found", "User not found");
    return okData(Json{{"user", staffView(*staff)}});
  }
  if (!may(caller->user, "staff.manage")) return forbidden("staff.manage");
  if (!staff) return refused(404, "not_found", "User not found");
  if (tail == QLatin1String("pin/reset")) {
    if (textOf(*staff, "status") != "active") return refused(400, "user_inactive", "This staff member is not active");
    // bounded(9000) gives 0 to 8999, so the PIN lies between 1000 and 9999 and has four digits
    // without a leading zero.
    const std::string pin = std::to_string(1000 + QRandomGenerator::global()->bounded(9000));
    (*staff)["pin"] = pin;
    (*staff)["updated_at"] = now;
    // A fresh PIN starts with no wrong tries against it.
    if (workspace.contains("pin_attempts") && workspace["pin_attempts"].is_object()) workspace["pin_attempts"].erase(id);
    // The log records that a reset took place and for whom; the PIN is not passed to it.
    noteActivity(caller->slug, caller->user, "user.pin_reset", "users", id);
    save();
    // The one answer among these endpoints that shows the PIN; staffView() later tells no more
    // than that one is set.
    return okData(Json{{"pin", pin}});
  }
  if (textOf(*staff, "status") != "active") return refused(400, "user_inactive", "This staff member is not active");
  // Someone who was never invited has no invite status and gets the same answer as one who has
  // accepted.
  if (textOf(*staff, "invite_status") != "pending") return refused(409, "already_accepted", "The invite was already accepted");
  const qint64 count = numberOf(*staff, "invite_resend_count");
  // With a count of 4 the fifth resend still goes through and leaves 0 remaining; at 5 it is
  // refused and nothing is changed.
  if (count >= kResendLimit) {
    return refused(429, "rate_limited", "Too many invites sent; try again later", Json{{"retry_after_seconds", 3600}});
  }
  (*staff)["invite_resend_count"] = count + 1;
  (*staff)["invite_last_sent_at"] = now;
  (*staff)["invite_expires_at"] = now + kWeek;
  (*staff)["invite_email_status"] = "sent";
  save();
  const std::string token = QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
  return okData(Json{{"setup_token", token},
                     {"setup_url", "https://" + caller->slug.toStdString() + ".example/setup?token=" + token},
                     {"setup_expires_at", now + kWeek},
                     {"invite_email_status", "sent"},
                     {"invite_resend_count", count + 1},
                     {"limit", kResendLimit},
                     {"remaining", kResendLimit - count - 1},
                     {"invite_delivery_tracking", true}});
}

// Applies one pushed staff row. An empty result means it was applied; otherwise the pair holds an
// error code and a message. The server id is used by an invite alone, as the id of the new person.
// Each refusal returns before anything in the row is changed.
std::optional<std::pair<std::string, std::string>> ApiStandin::applyStaffChange(const QString &slug, const std::string &kind,
                                                                                const Json &payload, const std::string &serverId) {
  using namespace api_standin_staff_detail;
  if (!payload.is_object()) return std::pair{std::string("invalid"), std::string("The payload is not an object")};
  Json &workspace = staffOf(slug);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (kind == "user.invite") {
    // Trimmed and put in lower case before both the comparison and the storing, so the same
    // address in capitals is recognised as taken by an earlier invite.
    const std::string email = QString::fromStdString(textOf(payload, "email")).trimmed().toLower().toStdString();
    if (email.empty() || trimmedOf(payload, "name").empty()) return std::pair{std::string("validation_error"), std::string("E-mail and name are required")};
    for (const Json &known : workspace["users"]) {
      if (textOf(known, "email") == email) return std::pair{std::string("email_taken"), std::string("Someone on the staff has this e-mail")};
    }
    Json made{{"id", serverId}, {"email", email}, {"name", trimmedOf(payload, "name")}, {"role", textOf(payload, "role")},
              {"phone", payload.value("phone", Json())}, {"branch_id", payload.value("branch_id", Json())},
              {"pharmacist_grade", payload.value("pharmacist_grade", Json())},
              {"pharmacist_reg_no", payload.value("pharmacist_reg_no", Json())},
              {"status", "active"}, {"created_at", now}, {"updated_at", now}};
    // Must come before the next line, which moves the row away.
    invitePending(made, now);
    workspace["users"].push_back(std::move(made));
    workspace["staff_temp_ids"][textOf(payload, "client_temp_id")] = serverId;
    save();
    return std::nullopt;
  }
  // A row queued before its user's invite was pushed names the temporary id.
  std::string id = textOf(payload, "user_id");
  // An id that is not in the map is taken as a real one and used unchanged.
  if (const auto mapped = workspace["staff_temp_ids"].find(id); mapped != workspace["staff_temp_ids"].end()) id = mapped->get<std::string>();
  Json *staff = staffById(workspace, id);
  if (!staff) return std::pair{std::string("not_found"), std::string("No such staff member")};
  if (kind == "user.update") {
    const Json fields = payload.value("fields", Json::object());
    // Only these fields can be edited. A status, PIN or password in the payload is ignored, so an
    // update cannot stand in for a suspension or a PIN reset.
    for (const char *key : {"email", "name", "role", "phone", "branch_id", "pharmacist_grade", "pharmacist_reg_no"}) {
      // Tests for the key and not its value, so a null that is sent clears the field while a
      // missing key leaves it alone.
      if (fields.contains(key)) (*staff)[key] = fields[key];
    }
    // A newly assigned role ends the custom one; a role_id left behind would keep counting the
    // person under the old custom role.
    if (fields.contains("role")) staff->erase("role_id");
    (*staff)["updated_at"] = now;
    save();
    memberChanged(slug, id);
    return std::nullopt;
  }
  // Suspensions, archives and deletions carry the manager's own PIN, as the hash of "<user id>:<pin>": the
  // push checked it with the sender's rights before the record came here.
  if (textOf(*staff, "role") == "owner") return std::pair{std::string("forbidden"), std::string("The owner cannot be removed")};
  if (kind == "user.delete") {
    Json &all = workspace["users"];
    // The staff pointer must not be used past this point, since erasing shifts the array under it;
    // the rest of the function works with the id.
    all.erase(std::remove_if(all.begin(), all.end(), [&id](const Json &known) { return textOf(known, "id") == id; }), all.end());
  } else if (kind == "user.suspend" || kind == "user.archive") {
    (*staff)["status"] = kind == "user.suspend" ? "suspended" : "archived";
    (*staff)["updated_at"] = now;
    // An archived person stays in the list with the time of leaving, whereas a deletion removes
    // the row.
    if (kind == "user.archive") (*staff)["deleted_at"] = now;
  } else {
    // Returns before the save and the notice below, so an unknown kind leaves no trace.
    return std::pair{std::string("unknown_kind"), std::string("Unknown staff change")};
  }
  // Her access ends with the account: a suspended or archived member's sessions, refreshes and sign-ins are
  // refused from now on ("user_inactive"); a deleted one's sessions end here.
  if (kind == "user.delete") endMemberSessions(slug, id);
  memberChanged(slug, id);
  save();
  return std::nullopt;
}

}  // namespace tavro::test
