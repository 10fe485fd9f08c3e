// The Settings area as the stand-in keeps it: the shop's tenant settings ("/api/tenants/me", read, and
// changed under the signed-in owner's or admin's own manager PIN), the user's own manager PIN
// ("/api/users/me/pin", set or changed with the current one) and the outside sign-in accounts linked to the
// user ("/api/auth/oauth/identities", and linking a Google account with its identity token).
#include "tests/support/api_standin/api_standin.h"

#include <QCryptographicHash>

#include <string>

namespace tavro::test {

namespace api_standin_settings_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string textAt(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string settingsSha256(const std::string &value) {
  return QCryptographicHash::hash(QByteArray::fromStdString(value), QCryptographicHash::Sha256).toHex().toStdString();
}

// One digit repeated, or a plain ascending or descending run.
bool weakPin(const std::string &pin) {
  bool same = true, up = true, down = true;
  for (std::size_t i = 1; i < pin.size(); ++i) {
    same = same && pin[i] == pin[0];
    up = up && pin[i] == pin[i - 1] + 1;
    down = down && pin[i] == pin[i - 1] - 1;
  }
  return same || up || down;
}

bool digitsOnly(const std::string &pin) {
  if (pin.size() < 4 || pin.size() > 6) return false;
  for (char c : pin) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// What each demo shop starts with: the marketplace and seller checks off, the assistant's writes on.
Json demoTenantSettings(const std::string &slug) {
  return Json{{"slug", slug},
              {"daily_digest_enabled", false},
              {"marketplace_enabled", false},
              {"public_listing_opt_in", false},
              {"license_grade", "C"},
              {"allow_loose_sale", true},
              {"pharmacist_on_duty", false},
              {"gpt_writes_enabled", true},
              {"external_ai_extraction_enabled", false},
              {"trade_in_kyc_strict", false},
              // The assistants' links: the shop's ChatGPT app and chat and its Claude connector.
              {"chatgpt_app_url", "https://chatgpt.com/apps/tavrolinde-" + slug},
              {"gpt_public_url", "https://chatgpt.com/g/g-tavrolinde-" + slug},
              {"claude_connector_url", "https://claude.ai/connectors/tavrolinde-" + slug}};
}

}  // namespace api_standin_settings_detail

void ApiStandin::routeSettings() {
  using namespace api_standin_settings_detail;
  const auto tenantOf = [this](const QString &slug) -> Json & {
    Json &workspace = state_["workspaces"][slug.toStdString()];
    if (!workspace.contains("tenant_settings")) workspace["tenant_settings"] = demoTenantSettings(slug.toStdString());
    return workspace["tenant_settings"];
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                [tenantOf](const Caller &caller, const LoopbackHttpRequest &) { return okData(tenantOf(caller.slug)); });
  // A change is taken from an owner or admin whose own PIN hash ("<user id>:<pin>") matches.
  routeSignedIn(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), [this, tenantOf](const Caller &caller,
                                                                                              const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string role = textAt(caller.user, "role");
    if (role != "owner" && role != "admin") return refused(403, "forbidden", "Only owners and admins change these settings");
    const std::string userId = textAt(caller.user, "id");
    if (textAt(body, "manager_user_id") != userId || !caller.user.contains("pin") ||
        settingsSha256(userId + ":" + textAt(caller.user, "pin")) != textAt(body, "manager_pin_hash")) {
      return refused(422, "invalid_manager_pin", "The manager PIN is not right");
    }
    Json &settings = tenantOf(caller.slug);
    for (auto it = body.begin(); it != body.end(); ++it) {
      if (it.key() == "manager_pin_hash" || it.key() == "manager_user_id" || it.key() == "reason") continue;
      settings[it.key()] = it.value();
    }
    // The counter's drug-law rules reach the devices through the site configuration as well.
    Json &siteConfig = state_["workspaces"][caller.slug.toStdString()]["site_config"];
    for (const char *rule : {"allow_loose_sale", "rx_strict_mode", "arc_strict_mode", "ncd_strict_mode"}) {
      if (body.contains(rule) && siteConfig.is_object()) siteConfig[rule] = body[rule];
    }
    save();
    return okData(settings);
  });
  // The user's own PIN: 4 to 6 digits, not a repeated digit or a plain run; changing one takes the current.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), [this](const Caller &caller,
                                                                                   const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string pin = textAt(body, "pin");
    if (!digitsOnly(pin)) return refused(422, "invalid_pin", "A PIN has 4 to 6 digits");
    if (weakPin(pin)) return refused(422, "weak_pin", "Choose a less predictable PIN");
    Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    for (Json &user : workspace["users"]) {
      if (textAt(user, "id") != textAt(caller.user, "id")) continue;
      if (user.contains("pin")) {
        if (!body.contains("current_pin")) return refused(422, "current_pin_required", "Enter your current PIN");
        if (textAt(body, "current_pin") != textAt(user, "pin")) return refused(422, "current_pin_invalid", "Current PIN is incorrect");
      }
      user["pin"] = pin;
      save();
      return okData(Json{{"has_pin", true}});
    }
    return refused(404, "not_found", "No such user");
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/auth/oauth/identities"), [this](const Caller &caller,
                                                                                            const LoopbackHttpRequest &) {
    const Json &identities = state_["workspaces"][caller.slug.toStdString()]["oauth_identities"];
    const std::string userId = textAt(caller.user, "id");
    const Json linked = identities.is_object() && identities.contains(userId) ? identities[userId] : Json::array();
    return okData(Json{{"identities", linked}});
  });
  // Any identity token links the user's Google account, under the user's own e-mail.
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/link"), [this](const Caller &caller,
                                                                                              const LoopbackHttpRequest &request) {
    if (textAt(request.bodyJson(), "id_token").empty()) return refused(422, "invalid_token", "The sign-in token is missing");
    Json &identities = state_["workspaces"][caller.slug.toStdString()]["oauth_identities"];
    Json &linked = identities[textAt(caller.user, "id")];
    if (!linked.is_array()) linked = Json::array();
    linked.push_back(Json{{"provider", "google"}, {"email", textAt(caller.user, "email")}});
    save();
    return okData(Json{{"linked", true}});
  });
  // The authenticator-app second factor. Every enrolment gets the same demo secret; its code is always
  // "246810", the code sign-in asks of a user with the factor on.
  const auto ownUser = [this](const Caller &caller) -> Json * {
    for (Json &user : state_["workspaces"][caller.slug.toStdString()]["users"]) {
      if (textAt(user, "id") == textAt(caller.user, "id")) return &user;
    }
    return nullptr;
  };
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"), [](const Caller &caller, const LoopbackHttpRequest &) {
    const std::string email = textAt(caller.user, "email");
    return okData(Json{{"secret", "JBSWY3DPEHPK3PXP"},
                       {"otpauth_url", "otpauth://totp/Tavrolinde:" + email + "?secret=JBSWY3DPEHPK3PXP&issuer=Tavrolinde"}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), [this, ownUser](const Caller &caller,
                                                                                                const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    Json *user = ownUser(caller);
    if (!user) return refused(404, "not_found", "No such user");
    if (textAt(body, "secret") != "JBSWY3DPEHPK3PXP") return refused(400, "not_enrolled", "Start the enrolment again");
    if (textAt(body, "code") != "246810") return refused(400, "invalid_2fa", "That code is not right");
    if (body.contains("password") && textAt(body, "password") != textAt(*user, "password")) {
      return refused(400, "reauth_required", "Confirm your password");
    }
    (*user)["totp"] = "246810";
    save();
    return okData(Json{{"enabled", true}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/disable"), [this, ownUser](const Caller &caller,
                                                                                                 const LoopbackHttpRequest &request) {
    Json *user = ownUser(caller);
    if (!user || !user->contains("totp")) return refused(400, "not_enrolled", "Two-factor is not on");
    if (textAt(request.bodyJson(), "code") != textAt(*user, "totp")) return refused(400, "invalid_2fa", "That code is not right");
    user->erase("totp");
    save();
    return okData(Json{{"enabled", false}});
  });
}

}  // namespace tavro::test
