// Rights, sessions and PINs at the stand-in: the keys each member holds now (a custom role's within what its
// base role may ever hold), the right each pushed kind needs of the one whose session sends it, the owner-only
// staff changes, a discount above the cashier's limit and its manager's approval, the PIN lock-out, the end of
// a suspended member's access and of a revoked session, and the activity entries of the changes made online.
#include "tests/support/api_standin/api_standin_rights.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <set>

namespace tavro::test {

namespace standin_rights {

namespace {

std::string textIn(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 wholeIn(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number()) return 0;
  return found->is_number_integer() ? found->get<qint64>() : qint64(std::llround(found->get<double>()));
}

std::string rightsSha256(const std::string &value) {
  return QCryptographicHash::hash(QByteArray::fromStdString(value), QCryptographicHash::Sha256).toHex().toStdString();
}

Json *memberIn(Json &workspace, const std::string &userId) {
  if (userId.empty() || !workspace.contains("users")) return nullptr;
  for (Json &user : workspace["users"]) {
    if (textIn(user, "id") == userId) return &user;
  }
  return nullptr;
}

LoopbackHttpResponse refusedWith(int status, const char *code, const std::string &message, const Json &details = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (details.is_object()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}

// `attempt`: what was tried, as a hash: the same wrong PIN sent again (a queued record retried by its till)
// is one wrong try, not one more.
PinCheck checkPin(Json &workspace, const std::string &userId, bool given, const std::string &attempt,
                  const std::function<bool(const std::string &)> &matches) {
  Json *user = memberIn(workspace, userId);
  if (!user) return {given ? PinVerdict::noSuchUser : PinVerdict::missing};
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The tries are kept with the workspace ("pin_attempts", made before any handler runs, so that no record
  // held while a booking runs moves); only a wrong PIN writes them.
  const Json &kept = workspace.value("pin_attempts", Json::object());
  const Json tries = kept.is_object() && kept.contains(userId) && kept[userId].is_object() ? kept[userId] : Json::object();
  if (wholeIn(tries, "locked_until") > now) return {PinVerdict::locked, wholeIn(tries, "locked_until") - now};
  if (!given) return {PinVerdict::missing};
  if (!memberActive(*user)) return {PinVerdict::inactive};
  if (textIn(*user, "pin").empty()) return {PinVerdict::notSet};
  if (matches(textIn(*user, "pin"))) {
    if (wholeIn(tries, "wrong") > 0) workspace["pin_attempts"][userId] = Json::object();
    return {PinVerdict::ok};
  }
  Json seen = tries.value("seen", Json::array());
  if (std::find(seen.begin(), seen.end(), Json(attempt)) != seen.end()) return {PinVerdict::mismatch};
  seen.push_back(attempt);
  const qint64 wrong = wholeIn(tries, "wrong") + 1;
  if (wrong >= kPinTriesBeforeLock) {
    workspace["pin_attempts"][userId] = Json{{"wrong", 0}, {"locked_until", now + kPinLockSeconds}};
    return {PinVerdict::locked, kPinLockSeconds};
  }
  workspace["pin_attempts"][userId] = Json{{"wrong", wrong}, {"seen", seen}};
  return {PinVerdict::mismatch};
}

}  // namespace

bool memberActive(const Json &user) {
  const std::string status = textIn(user, "status");
  return status != "suspended" && status != "archived";
}

PinCheck checkPinHash(Json &workspace, const std::string &userId, const std::string &hash) {
  return checkPin(workspace, userId, !hash.empty(), hash,
                  [&](const std::string &pin) { return rightsSha256(userId + ":" + pin) == hash; });
}

PinCheck checkPlainPin(Json &workspace, const std::string &userId, const std::string &pin) {
  const std::string typed = QString::fromStdString(pin).trimmed().toStdString();
  return checkPin(workspace, userId, !typed.empty(), rightsSha256(userId + ":" + typed),
                  [&](const std::string &own) { return own == typed; });
}

const char *pinReasonOf(PinVerdict verdict) {
  switch (verdict) {
    case PinVerdict::noSuchUser: return "manager_not_found";
    case PinVerdict::inactive: return "manager_inactive";
    case PinVerdict::notSet: return "manager_pin_not_set";
    case PinVerdict::missing: return "manager_user_id_missing";
    case PinVerdict::ok:
    case PinVerdict::mismatch:
    case PinVerdict::locked: break;
  }
  return "pin_mismatch";
}

LoopbackHttpResponse pinRefusal(const PinCheck &check, const char *mismatchCode) {
  if (check.verdict == PinVerdict::locked) {
    return refusedWith(429, "too_many_attempts", "Too many wrong PINs: try again later",
                       Json{{"retry_after_seconds", check.retryAfterSeconds}});
  }
  if (check.verdict == PinVerdict::missing) {
    return refusedWith(403, "manager_pin_required", "Manager PIN required", Json{{"pin_reason", pinReasonOf(check.verdict)}});
  }
  return refusedWith(403, mismatchCode, "The manager PIN is not right", Json{{"pin_reason", pinReasonOf(check.verdict)}});
}

LoopbackHttpResponse forbiddenResponse(const std::string &permission, const Json &actor) {
  return refusedWith(403, "forbidden", "Missing permission '" + permission + "'",
                     Json{{"reason", "missing_permission"}, {"required_permission", permission},
                          {"actor_role", textIn(actor, "role")}});
}

LoopbackHttpResponse ownerOnlyResponse(const Json &actor) {
  return refusedWith(403, "forbidden", "Only the owner can do this",
                     Json{{"reason", "role_floor"}, {"required_roles", Json::array({"owner"})}, {"actor_role", textIn(actor, "role")}});
}

bool approvesOverrides(const Json &user) {
  const std::string role = textIn(user, "role");
  return role == "owner" || role == "admin" || role == "manager";
}

std::optional<LoopbackHttpResponse> approvalRefusal(Json &workspace, const Json &body, const std::string &requesterId) {
  const std::string approverId = textIn(body, "manager_user_id");
  if (!approverId.empty() && approverId == requesterId) {
    return refusedWith(403, "self_approval", "The one who asked cannot approve it: another manager must enter their PIN");
  }
  const PinCheck check = checkPinHash(workspace, approverId, textIn(body, "manager_pin_hash"));
  if (check.verdict == PinVerdict::locked) return pinRefusal(check);
  if (!check.ok()) return refusedWith(422, "invalid_manager_pin", "The manager PIN is not right");
  if (!approvesOverrides(*memberIn(workspace, approverId))) {
    return refusedWith(403, "role_insufficient", "This user's role cannot approve it");
  }
  return std::nullopt;
}

}  // namespace standin_rights

namespace api_standin_rights_detail {

using Json = ApiStandin::Json;
using standin_rights::textIn;

// The right each pushed kind needs of the one whose session sends it: the staff, the branches, the website's
// look, the customers and the purchase orders and suppliers need the right of the page that queues them; the
// counter's own records (a sale and its rows, a drop) the counter. The other kinds (stock, purchasing, prescriptions, vehicles, expenses) are
// judged by the attestations and the checks their books make; they need a member of the shop, no key more.
const char *rightForKind(const std::string &kind) {
  static const std::pair<const char *, const char *> kPrefixes[] = {
      {"user.", "staff.manage"},         {"branch.", "branches.manage"}, {"theme.", "themes.manage"},
      {"customer.", "customers.manage"}, {"sale_lines", "pos.operate"},  {"payments", "pos.operate"},
      {"sales", "pos.operate"},          {"sale.create", "pos.operate"}, {"cash_drop.", "pos.operate"},
      {"cash_drawer.", "pos.operate"},
      // An order's approval or rejection is the approver's, whose right is checked with her PIN.
      {"po.approve", nullptr},           {"po.reject", nullptr},         {"po.", "purchasing.manage"},
      {"supplier.", "purchasing.manage"},
  };
  for (const auto &[prefix, right] : kPrefixes) {
    if (kind.rfind(prefix, 0) == 0) return right;
  }
  return nullptr;
}

// A system role's name by its base role; a custom role's own.
const Json *customRoleOf(const Json &workspace, const Json &user) {
  const std::string roleId = textIn(user, "role_id");
  if (roleId.empty() || !workspace.contains("custom_roles")) return nullptr;
  for (const Json &role : workspace["custom_roles"]) {
    if (textIn(role, "id") == roleId) return &role;
  }
  return nullptr;
}

// Whether a base role may ever hold the key, whatever a custom role on it ticks. A floor over one feature of
// a key (bulk price editing) leaves the rest of it to every base role.
bool floorAllows(const std::string &base, const std::string &key) {
  for (const PermissionRoleFloorRow &floor : kPermissionRoleFloors) {
    if (floor.key != key || !floor.featureEn.empty()) continue;
    for (int i = 0; i < floor.roleCount; ++i) {
      if (floor.roles[std::size_t(i)] == base) return true;
    }
    return false;
  }
  return true;
}

}  // namespace api_standin_rights_detail

ApiStandin::Json ApiStandin::permissionsOf(const Json &workspace, const Json &user) {
  using namespace api_standin_rights_detail;
  const std::string base = textIn(user, "role");
  if (base == "owner") return rolePermissions("owner");
  const Json *custom = customRoleOf(workspace, user);
  if (!custom) return rolePermissions(base);
  Json keys = Json::array();
  for (const Json &key : custom->value("permissions", Json::array())) {
    if (key.is_string() && floorAllows(base, key.get<std::string>())) keys.push_back(key);
  }
  return keys;
}

bool ApiStandin::holds(const Json &user, const std::string &permission) {
  const std::string role = api_standin_rights_detail::textIn(user, "role");
  if (role == "owner") return true;
  const auto attached = user.is_object() ? user.find("permissions") : user.end();
  const Json keys = user.is_object() && attached != user.end() && attached->is_array() ? *attached : rolePermissions(role);
  return std::find(keys.begin(), keys.end(), Json(permission)) != keys.end();
}

ApiStandin::Json ApiStandin::withRights(const Json &workspace, const Json &user) {
  Json member = user;
  member["permissions"] = permissionsOf(workspace, user);
  return member;
}

ApiStandin::Json ApiStandin::shownUser(const Json &stored, const std::string &businessType) const {
  using namespace api_standin_rights_detail;
  Json shown = stored;
  shown.erase("password");
  shown.erase("totp");
  shown["has_pin"] = shown.contains("pin");
  shown.erase("pin");
  shown["business_type"] = businessType;
  // The member's rights as her role gives them now: a custom role's own keys, under its own name.
  const std::string id = textIn(stored, "id");
  for (const auto &[slug, workspace] : state_["workspaces"].items()) {
    for (const Json &user : workspace.value("users", Json::array())) {
      if (textIn(user, "id") != id) continue;
      shown["permissions"] = permissionsOf(workspace, user);
      if (const Json *custom = customRoleOf(workspace, user)) shown["role_name"] = custom->value("name", Json());
      return shown;
    }
  }
  shown["permissions"] = rolePermissions(textIn(stored, "role"));
  return shown;
}

LoopbackHttpResponse ApiStandin::signedOutRefusal(const LoopbackHttpRequest &request) const {
  // A live token of a member who was suspended or archived since: her access ended with her account.
  const QByteArray authorization = request.header("Authorization");
  const std::string token = authorization.startsWith("Bearer ") ? authorization.mid(7).trimmed().toStdString() : std::string();
  const Json &tokens = state_["tokens"];
  if (const auto found = tokens.find(token); !token.empty() && found != tokens.end()) {
    const Json &workspaces = state_["workspaces"];
    if (const auto workspace = workspaces.find(api_standin_rights_detail::textIn(*found, "slug")); workspace != workspaces.end()) {
      for (const Json &user : workspace->value("users", Json::array())) {
        if (api_standin_rights_detail::textIn(user, "id") == api_standin_rights_detail::textIn(*found, "user_id") &&
            !standin_rights::memberActive(user)) {
          // The session is over, as any ended session is; the refresh and the sign-in say why.
          return standin_rights::refusedWith(401, "unauthenticated", "This account has been suspended");
        }
      }
    }
  }
  return standin_rights::refusedWith(401, "unauthenticated", "Session expired");
}

void ApiStandin::keepPinAttemptsOf(const QString &slug) {
  Json &workspace = state_["workspaces"][slug.toStdString()];
  if (!workspace.contains("pin_attempts") || !workspace["pin_attempts"].is_object()) workspace["pin_attempts"] = Json::object();
}

void ApiStandin::endSessions(const std::function<bool(const std::string &token, const Json &owner)> &ends) {
  // A session is its bearer token and the refresh token handed out with it: both end together, and the
  // refresh token is kept as revoked, so that it never buys a new session.
  std::set<std::string> ended;
  Json &tokens = state_["tokens"];
  for (auto it = tokens.begin(); it != tokens.end();) {
    if (ends(it.key(), *it)) {
      ended.insert(it.key());
      it = tokens.erase(it);
    } else {
      ++it;
    }
  }
  for (auto &[refresh, owner] : state_["refresh_tokens"].items()) {
    if (ended.count(api_standin_rights_detail::textIn(owner, "access"))) owner["revoked"] = true;
  }
  save();
}

void ApiStandin::endMemberSessions(const QString &slug, const std::string &userId) {
  endSessions([&](const std::string &, const Json &owner) {
    return api_standin_rights_detail::textIn(owner, "slug") == slug.toStdString() &&
           api_standin_rights_detail::textIn(owner, "user_id") == userId;
  });
  for (auto &[refresh, owner] : state_["refresh_tokens"].items()) {
    if (api_standin_rights_detail::textIn(owner, "slug") == slug.toStdString() &&
        api_standin_rights_detail::textIn(owner, "user_id") == userId) {
      owner["revoked"] = true;
    }
  }
  save();
}

void ApiStandin::memberChanged(const QString &slug, const std::string &userId) {
  publish(slug, QStringLiteral("user.changed"), Json{{"user_id", userId}});
}

void ApiStandin::noteActivity(const QString &slug, const Json &actor, const std::string &action, const char *table,
                              const std::string &target, const Json &diff) {
  using namespace api_standin_rights_detail;
  Json &log = state_["workspaces"][slug.toStdString()]["online_activity"];
  if (!log.is_array()) log = Json::array();
  Json entry{{"id", "act_online_" + std::to_string(log.size() + 1)},
             {"actor_user_id", textIn(actor, "id")},
             {"actor_name", actor.value("name", Json())},
             {"actor_role", actor.value("role", Json("staff"))},
             {"action", action},
             {"target_table", table},
             {"target_id", target},
             {"created_at", QDateTime::currentSecsSinceEpoch()},
             // A direct call names no till: the log shows it as an unknown device.
             {"device_id", "dev_unknown"}};
  if (!diff.is_null()) entry["diff_json"] = diff.dump();
  log.push_back(std::move(entry));
  save();
}

std::optional<ApiStandin::Refusal> ApiStandin::pushRightsRefusal(const Caller &sender, const Caller &maker, Json &workspace,
                                                                const std::string &kind, const Json &payload) {
  using namespace api_standin_rights_detail;
  // A member's session vouches for what it sends; a paired till names no person, so each record goes with
  // the rights of the member who made it.
  const bool device = textIn(sender.user, "id").empty();
  Json actor = device ? maker.user : sender.user;
  const char *right = rightForKind(kind);
  if (textIn(actor, "id").empty()) {
    Refusal nobody{"forbidden", "The record names nobody of this shop", false, Json::object()};
    if (right) nobody.details = Json{{"reason", "missing_permission"}, {"required_permission", right}};
    return nobody;
  }
  if (!actor.contains("permissions")) actor = withRights(workspace, actor);
  const auto missing = [&](const std::string &permission) {
    return Refusal{"forbidden", "Missing permission '" + permission + "'", false,
                   Json{{"reason", "missing_permission"}, {"required_permission", permission}, {"actor_role", textIn(actor, "role")}}};
  };
  if (right && !holds(actor, right)) return missing(right);
  if (kind.rfind("user.", 0) != 0) return std::nullopt;

  // The staff: the owner's and the admins' accounts, and the owner's and an admin's role, are the owner's to
  // change; anyone's rights stop at what the sender's own role may give.
  const bool owner = textIn(actor, "role") == "owner";
  const Refusal ownerOnly{"forbidden", "Only the owner can do this", false,
                          Json{{"reason", "role_floor"}, {"required_roles", Json::array({"owner"})}, {"actor_role", textIn(actor, "role")}}};
  const auto high = [](const std::string &role) { return role == "owner" || role == "admin"; };
  std::string given = textIn(payload, "role");
  if (kind == "user.update" && payload.value("fields", Json::object()).is_object()) given = textIn(payload["fields"], "role");
  if (high(given) && !owner) return ownerOnly;
  std::string targetId = textIn(payload, "user_id");
  if (const Json &temp = workspace.value("staff_temp_ids", Json::object()); temp.contains(targetId) && temp[targetId].is_string()) {
    targetId = temp[targetId].get<std::string>();
  }
  for (const Json &user : workspace.value("users", Json::array())) {
    if (textIn(user, "id") == targetId && high(textIn(user, "role")) && !owner) return ownerOnly;
  }
  // A suspension, archive or deletion is attested by a manager who may make it, with her own PIN.
  if (kind == "user.suspend" || kind == "user.archive" || kind == "user.delete") {
    const char *attesterKey = kind == "user.suspend" ? "suspended_by" : kind == "user.archive" ? "archived_by" : "manager_user_id";
    const std::string attesterId = textIn(payload, attesterKey);
    for (const Json &user : workspace.value("users", Json::array())) {
      if (textIn(user, "id") == attesterId && !holds(withRights(workspace, user), "staff.manage")) return missing("staff.manage");
    }
    const standin_rights::PinCheck check = standin_rights::checkPinHash(workspace, attesterId, textIn(payload, "manager_pin_hash"));
    if (check.verdict == standin_rights::PinVerdict::locked) {
      return Refusal{"too_many_attempts", "Too many wrong PINs: try again later", false, Json{{"retry_after_seconds", check.retryAfterSeconds}}};
    }
    if (!check.ok()) return Refusal{"invalid_pin", "The manager PIN is not right", false, Json{{"pin_reason", standin_rights::pinReasonOf(check.verdict)}}};
  }
  return std::nullopt;
}

std::optional<LoopbackHttpResponse> ApiStandin::stockCorrectionRefusal(const Caller &caller, const Json &body) {
  using namespace api_standin_rights_detail;
  if (!holds(caller.user, "inventory.manage")) return standin_rights::forbiddenResponse("inventory.manage", caller.user);
  Json &workspace = state_["workspaces"][caller.slug.toStdString()];
  // Without a manager named, the PIN is the caller's own, as the correction sheets hash it.
  std::string managerId = textIn(body, "manager_user_id");
  if (managerId.empty()) managerId = textIn(caller.user, "id");
  const standin_rights::PinCheck check = standin_rights::checkPinHash(workspace, managerId, textIn(body, "manager_pin_hash"));
  if (!check.ok()) return standin_rights::pinRefusal(check);
  const Json *manager = standin_rights::memberIn(workspace, managerId);
  if (!holds(withRights(workspace, *manager), "inventory.manage")) {
    return standin_rights::refusedWith(403, "manager_pin_invalid", "This manager may not correct stock",
                                       Json{{"pin_reason", "role_insufficient"}});
  }
  return std::nullopt;
}

std::optional<ApiStandin::Refusal> ApiStandin::saleOverrideRefusal(const Caller &sender, const Caller &maker, Json &workspace,
                                                                  const Json &payload) {
  using namespace api_standin_rights_detail;
  // A discount above the cashier's limit stands only with a manager's approval, unless the one who gave it
  // (and the session that sends it) is an owner or admin.
  const auto exempt = [](const Json &user) {
    const std::string role = textIn(user, "role");
    return role == "owner" || role == "admin";
  };
  const bool device = textIn(sender.user, "id").empty();
  if (exempt(maker.user) && (device || exempt(sender.user))) return std::nullopt;
  const qint64 subtotal = standin_rights::wholeIn(payload, "subtotal_minor");
  // The cashier's discount on the whole cart and on its lines, measured against the cart's subtotal.
  qint64 discount = standin_rights::wholeIn(payload, "discount_minor");
  for (const Json &item : payload.value("items", Json::array())) discount += std::max<qint64>(0, standin_rights::wholeIn(item, "line_discount_minor"));
  if (discount < 1) return std::nullopt;
  const Json &config = workspace.value("site_config", Json::object());
  const double capPct = config.contains("cashier_max_discount_pct") && config["cashier_max_discount_pct"].is_number()
                            ? config["cashier_max_discount_pct"].get<double>()
                            : 5.0;
  const qint64 capBps = qint64(std::llround(capPct * 100.0));
  const qint64 appliedBps = subtotal <= 0 ? (qint64(1) << 30) : qint64(std::llround(double(discount) * 10000.0 / double(subtotal)));
  if (appliedBps <= capBps) return std::nullopt;
  const std::string approverId = textIn(payload, "override_user_id");
  const std::string pin = textIn(payload, "override_pin");
  if (approverId.empty() || pin.empty()) {
    return Refusal{"override_required", "The discount is above the cashier's limit: a manager must approve it", false,
                   Json{{"applied_bps", appliedBps}, {"cap_bps", capBps}}};
  }
  const standin_rights::PinCheck check = standin_rights::checkPlainPin(workspace, approverId, pin);
  if (check.verdict == standin_rights::PinVerdict::locked) {
    return Refusal{"too_many_attempts", "Too many wrong PINs: try again later", false, Json{{"retry_after_seconds", check.retryAfterSeconds}}};
  }
  if (!check.ok()) {
    return Refusal{"override_pin_invalid", "The manager PIN of the discount is not right", false,
                   Json{{"pin_reason", standin_rights::pinReasonOf(check.verdict)}}};
  }
  for (const Json &user : workspace.value("users", Json::array())) {
    if (textIn(user, "id") == approverId && !standin_rights::approvesOverrides(user)) {
      return Refusal{"override_pin_invalid", "This user's role cannot approve a discount", false, Json{{"pin_reason", "role_insufficient"}}};
    }
  }
  return std::nullopt;
}

}  // namespace tavro::test
