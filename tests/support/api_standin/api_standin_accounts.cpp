// What the stand-in answers before and around a sign-in, as the server does: the sign-up's shop address check,
// its phone code and the sign-up itself (kept waiting for the e-mail verification), the password reset and
// verification mails with their hourly budget, the magic sign-in link (asked for, then spent once for a
// session as a password sign-in gives it), ending one session or every other one, a message to the support
// desk, the storefront version of a shop's host, a sale's receipt mailed and the program's cold-start sample. Every mail the server would send is kept in the order sent ("mails" of the state), so
// that a test or a person trying the program can follow its link.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

namespace tavro::test {

namespace api_standin_accounts_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse accountOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The keys of "extra" land beside "ok" and "error" at the top level, not inside "error", and
// replace a key of the same name. The default is null, which adds nothing.
LoopbackHttpResponse accountRefused(int status, const char *code, const char *message, const Json &extra = Json()) {
  Json body{{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
  if (extra.is_object()) {
    for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  }
  return LoopbackHttpResponse::json(status, body);
}

// Whatever is not text reads as empty, including a body that is no object, so handlers can read a
// field without checking the body first.
std::string accountText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Spaces at both ends go as well. Stored addresses are compared as they stand, so they have to be
// in this form to be found.
std::string lowered(const std::string &text) { return QString::fromStdString(text).trimmed().toLower().toStdString(); }

// A shop address: 3 to 40 lower-case letters, digits and inner dashes.
bool slugShaped(const QString &slug) {
  // One character, 1 to 38 in the middle and one at the end make 3 to 40. "a-b" fits, "ab" is too
  // short and "-ab" starts wrongly. "a--b" fits the pattern too, which is why double dashes are
  // tested separately.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9](?:[a-z0-9-]{1,38}[a-z0-9])")));
  return shape.match(slug).hasMatch() && !slug.contains(QLatin1String("--"));
}

// Bangladeshi mobile numbers: 01XXXXXXXXX, with or without +88 / 88.
std::optional<std::string> phoneE164(const std::string &phone) {
  QString digits = QString::fromStdString(phone);
  // Spaces and dashes go first, then the plus, then the 88; the order matters because each prefix
  // is looked for at the very start. "+88 01700-000000" becomes "+8801700000000", then
  // "8801700000000", then "01700000000".
  digits.remove(QRegularExpression(QStringLiteral("[\\s-]")));
  if (digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
  // A local number starts with 0, so this cannot cut into one written without the country code.
  if (digits.startsWith(QLatin1String("88"))) digits.remove(0, 2);
  static const QRegularExpression mobile(QRegularExpression::anchoredPattern(QStringLiteral("01[3-9][0-9]{8}")));
  if (!mobile.match(digits).hasMatch()) return std::nullopt;
  // However the number was typed, the result has one form, so the mail list and the tickets hold
  // the same text for the same phone.
  return "+88" + digits.toStdString();
}

// The budget is counted per kind of mail and address over the last 3600 seconds, not per clock
// hour. Messages to the support desk use the same figure, counted per sender.
constexpr int kMailsPerHour = 5;
constexpr qint64 kMagicLinkSeconds = 15 * 60;
// The phone code the stand-in "sends": it is also written to the mail list, where a person trying the sign-up
// reads it.
constexpr const char *kPhoneCode = "424242";

}  // namespace api_standin_accounts_detail

// The samples are returned as copies, in the order received. An unknown shop, or one that has sent
// none, gives an empty list.
QList<ApiStandin::Json> ApiStandin::clientPerfSamples(const QString &slug) const {
  QList<Json> list;
  const Json &workspaces = state_["workspaces"];
  if (const auto found = workspaces.find(slug.toStdString()); found != workspaces.end() && found->contains("client_perf")) {
    for (const Json &sample : (*found)["client_perf"]) list.append(sample);
  }
  return list;
}

QList<ApiStandin::Json> ApiStandin::mails() const {
  QList<Json> list;
  // The state is const here and a missing key cannot be added by reading it, so its presence is
  // checked first.
  if (state_.contains("mails")) {
    for (const Json &mail : state_["mails"]) list.append(mail);
  }
  return list;
}

void ApiStandin::routeAccounts() {
  using namespace api_standin_accounts_detail;
  // This registers a route that needs no sign-in. The check for being away runs at each request
  // and not at registration, so switching it takes effect on routes already in place.
  const auto open = [this](const char *method, const char *path, std::function<LoopbackHttpResponse(const LoopbackHttpRequest &)> handler) {
    http().route(QString::fromLatin1(method), QString::fromLatin1(path), [this, handler = std::move(handler)](const LoopbackHttpRequest &request) {
      if (away_) return LoopbackHttpResponse::connectionReset();
      return handler(request);
    });
  };
  // A mail as the server sends it, and how many of that kind went to that address within the last hour.
  const auto sendMail = [this](const std::string &kind, const std::string &to, Json fields) {
    // These three keys overwrite any the caller passed. The hourly count depends on all of them,
    // so a mail added without them would not be counted.
    fields["kind"] = kind;
    fields["to"] = to;
    fields["sent_at"] = QDateTime::currentSecsSinceEpoch();
    state_["mails"].push_back(std::move(fields));
    // This writes the whole state, so a handler that changes something else just before sending a
    // mail needs no save() of its own.
    save();
  };
  const auto mailsWithinHour = [this](const std::string &kind, const std::string &to) {
    int count = 0;
    // A mail sent exactly 3600 seconds ago no longer counts, since the comparison below is strict.
    const qint64 since = QDateTime::currentSecsSinceEpoch() - 3600;
    if (!state_.contains("mails")) return 0;
    for (const Json &mail : state_["mails"]) {
      if (accountText(mail, "kind") == kind && accountText(mail, "to") == to && mail.value("sent_at", qint64(0)) > since) ++count;
    }
    return count;
  };
  // The search covers every shop and stops at the first match. The user comes back as a copy
  // beside the shop's address, so changing it does not change the state.
  const auto userByEmail = [this](const std::string &email) -> std::optional<std::pair<std::string, Json>> {
    for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
      for (const Json &user : (*it)["users"]) {
        if (accountText(user, "email") == email) return std::make_pair(it.key(), user);
      }
    }
    return std::nullopt;
  };

  // --- Sign-up ---------------------------------------------------------------------------------------------
  open("GET", "/api/signup/check-slug", [this](const LoopbackHttpRequest &request) {
    // The address is trimmed and lower-cased as the sign-up does it, so both judge the same text.
    const QString slug = request.query.queryItemValue(QStringLiteral("slug"), QUrl::FullyDecoded).trimmed().toLower();
    Json data{{"slug", slug.toStdString()}, {"hostname", (slug + QStringLiteral(".tavrolinde.app")).toStdString()}};
    // A sign-up still waiting for its verification holds its address just as a finished shop does.
    const bool taken = state_["workspaces"].contains(slug.toStdString()) ||
                       (state_.contains("signups") && state_["signups"].contains(slug.toStdString()));
    // The shape is judged before the address is looked up as taken, so a malformed one is reported
    // as invalid and gets no suggestions.
    if (!slugShaped(slug)) {
      data["available"] = false;
      data["reason"] = "invalid";
    } else if (taken) {
      data["available"] = false;
      data["reason"] = "taken";
      Json suggestions = Json::array();
      // Numbers 2 to 19 are tried until three free addresses are found. If "rupa" and "rupa-2" are
      // both shops, the answer offers "rupa-3", "rupa-4" and "rupa-5". Fewer than three may come
      // back.
      for (int n = 2; suggestions.size() < 3 && n < 20; ++n) {
        const std::string next = slug.toStdString() + "-" + std::to_string(n);
        if (!state_["workspaces"].contains(next)) suggestions.push_back(next);
      }
      data["suggestions"] = suggestions;
    } else {
      data["available"] = true;
      data["reason"] = nullptr;
    }
    return accountOk(data);
  });
  // The mail helper is captured by copy because it is local to this method, while the handler runs
  // later, when a request arrives. The handlers below that use the helpers do the same.
  open("POST", "/api/signup/phone-otp/request", [sendMail](const LoopbackHttpRequest &request) {
    const std::optional<std::string> phone = phoneE164(accountText(request.bodyJson(), "phone"));
    if (!phone) return accountRefused(400, "invalid_phone", "Enter a Bangladeshi mobile number (01XXXXXXXXX)");
    sendMail("phone_code", *phone, Json{{"code", kPhoneCode}});
    return accountOk(Json{{"resend_after_seconds", 60}, {"delivery", "sent"}});
  });
  open("POST", "/api/signup/phone-otp/verify", [this](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::optional<std::string> phone = phoneE164(accountText(body, "phone"));
    if (!phone) return accountRefused(400, "invalid_phone", "Enter a Bangladeshi mobile number (01XXXXXXXXX)");
    if (accountText(body, "code") != kPhoneCode) return accountRefused(400, "invalid_code", "That code is not right");
    // The ticket is "pvt_" and 32 hexadecimal digits, without the braces and dashes of a UUID. The
    // sign-up looks it up by this key.
    const std::string ticket = "pvt_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    state_["phone_tickets"][ticket] = *phone;
    save();
    return accountOk(Json{{"verify_ticket", ticket}, {"phone_e164", *phone}});
  });
  // The shop is kept waiting for its owner's e-mail to be verified: the answer says so, and the mail
  // carries the link.
  open("POST", "/api/signup", [this, sendMail, userByEmail](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const QString slug = QString::fromStdString(accountText(body, "slug")).trimmed().toLower();
    const std::string email = lowered(accountText(body, "email"));
    if (!slugShaped(slug)) return accountRefused(422, "validation_failed", "That shop address is not valid");
    if (!email.empty() && email.find('@') == std::string::npos) return accountRefused(422, "validation_failed", "That e-mail address is not valid");
    if (accountText(body, "password").size() < 8) return accountRefused(422, "weak_password", "Use at least 8 characters");
    if (accountText(body, "virarozi_name").empty()) return accountRefused(422, "validation_failed", "Give the shop its name");
    // The key is tested before it is read, because reading a missing key of the state with square
    // brackets would add an empty entry.
    if (state_["workspaces"].contains(slug.toStdString()) || (state_.contains("signups") && state_["signups"].contains(slug.toStdString()))) {
      return accountRefused(409, "slug_taken", "That shop address is taken");
    }
    // An address used in any shop counts, not just one under the shop address asked for.
    if (userByEmail(email)) return accountRefused(409, "email_taken", "That e-mail address already has an account");
    const std::string ticket = accountText(body, "phone_verify_ticket");
    // The ticket is optional: a sign-up without one goes on, but one that is given must have been
    // issued by the phone check.
    if (!ticket.empty() && !(state_.contains("phone_tickets") && state_["phone_tickets"].contains(ticket))) {
      return accountRefused(422, "phone_not_verified", "Verify the phone number again");
    }
    // The body is kept as it was sent, except for the password, which is removed so that it is not
    // written to the state.
    Json pending = body;
    pending.erase("password");
    // The lower-cased address replaces the typed one. The resend route reads it from here, and
    // must find the same text that the mails were counted under.
    pending["email"] = email;
    // Mailing the link on the next line also saves this entry.
    state_["signups"][slug.toStdString()] = pending;
    sendMail("verify_email", email, Json{{"link", "https://" + slug.toStdString() + ".tavrolinde.app/verify-email?status=pending"}});
    return accountOk(Json{{"verification_required", true}, {"email", email}});
  });

  // --- Mails with an hourly budget --------------------------------------------------------------------------
  open("POST", "/api/auth/forgot-password", [this, sendMail, mailsWithinHour](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string slug = lowered(accountText(body, "slug"));
    const std::string email = lowered(accountText(body, "email"));
    if (!state_["workspaces"].contains(slug)) return accountRefused(404, "not_found", "No shop has that address");
    // The count is taken before anything is sent, so the sixth request within an hour is refused
    // after five mails.
    const int sent = mailsWithinHour("password_reset", email);
    if (sent >= kMailsPerHour) {
      // The waiting time stands at the top level of the answer, beside "error".
      return accountRefused(429, "rate_limited", "Too many reset mails: try again in an hour", Json{{"retry_after_seconds", 3600}});
    }
    // The same answer whether or not the address has an account there: nobody learns who has one.
    bool known = false;
    for (const Json &user : state_["workspaces"][slug]["users"]) known = known || accountText(user, "email") == email;
    if (known) sendMail("password_reset", email, Json{{"workspace", slug}});
    return accountOk(Json{{"accepted", true}, {"email", email}, {"limit", kMailsPerHour}, {"remaining", kMailsPerHour - sent - (known ? 1 : 0)}});
  });
  open("POST", "/api/auth/resend-verification", [this, sendMail, mailsWithinHour](const LoopbackHttpRequest &request) {
    const std::string slug = lowered(accountText(request.bodyJson(), "virarozi"));
    // The shop may be waiting for its verification or may already exist; an address that is
    // neither gets a 404.
    const bool waiting = state_.contains("signups") && state_["signups"].contains(slug);
    if (!waiting && !state_["workspaces"].contains(slug)) return accountRefused(404, "not_found", "No shop has that address");
    const std::string email = waiting ? accountText(state_["signups"][slug], "email") : std::string();
    // Without a waiting sign-up there is no address to count by, so the shop's own address stands
    // in. Verification mails go to e-mail addresses, so nothing is found under it and the full
    // budget is reported.
    const int sent = mailsWithinHour("verify_email", email.empty() ? slug : email);
    if (sent >= kMailsPerHour) {
      // Here "error" is plain text and there is no "ok", unlike the refusals built by
      // accountRefused.
      return LoopbackHttpResponse::json(429, Json{{"error", "rate_limited"}, {"retry_after_seconds", 3600},
                                                  {"limit", kMailsPerHour}, {"remaining", 0}});
    }
    // A shop already verified needs no mail; the budget stays as it was.
    if (waiting) sendMail("verify_email", email, Json{{"link", "https://" + slug + ".tavrolinde.app/verify-email?status=pending"}});
    // The figures stand at the top level, without a "data" wrapper. After 4 mails a waiting shop
    // gets its fifth and reads 5 - 4 - 1 = 0 remaining; the next request is refused.
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"limit", kMailsPerHour}, {"remaining", kMailsPerHour - sent - (waiting ? 1 : 0)}});
  });

  // --- The magic sign-in link --------------------------------------------------------------------------------
  open("POST", "/api/auth/magic-link/request", [this, sendMail, userByEmail](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string email = lowered(accountText(body, "email"));
    const std::string slug = lowered(accountText(body, "virarozi"));
    if (email.find('@') == std::string::npos) return accountRefused(422, "validation_failed", "That e-mail address is not valid");
    // The same answer for an address without an account: nobody learns who has one.
    if (const auto found = userByEmail(email); found && (slug.empty() || slug == found->first)) {
      // This is reached when the address has an account and the shop named, if any, is the one it
      // was found in. Otherwise no link is made, though the answer is the same.
      const std::string token = "ml_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
      // The link holds the user's id and not a copy of the user, so spending it works on the user
      // as stored by then. A new link does not cancel earlier ones.
      state_["magic_links"][token] = Json{{"slug", found->first}, {"user_id", accountText(found->second, "id")},
                                          {"expires_at", QDateTime::currentSecsSinceEpoch() + kMagicLinkSeconds}};
      sendMail("magic_link", email, Json{{"token", token}, {"link", "tavrolinde://magic-login?token=" + token}});
    }
    return accountOk(Json{{"sent", true}});
  });
  open("POST", "/api/auth/magic-link/consume", [this](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const std::string token = accountText(body, "token");
    // If no link was ever asked for, this creates an empty entry, and the search in it finds
    // nothing.
    Json &links = state_["magic_links"];
    const auto found = links.find(token);
    // The missing entry is tested before its expiry is read. The last second still counts: a link
    // made at 1000 expires at 1900, is accepted at 1900 and refused at 1901.
    if (token.empty() || found == links.end() || found->value("expires_at", qint64(0)) < QDateTime::currentSecsSinceEpoch()) {
      return accountRefused(400, "invalid_or_expired_token", "This sign-in link has expired or was used already");
    }
    // Both texts are copied out because the entry they come from is erased before the answer is
    // built.
    const std::string slug = accountText(*found, "slug");
    const std::string userId = accountText(*found, "user_id");
    // Naming the wrong shop is refused without spending the link, so it can still be used for the
    // right one.
    if (const std::string asked = lowered(accountText(body, "virarozi")); !asked.empty() && asked != slug) {
      return accountRefused(400, "invalid_or_expired_token", "This sign-in link is for another shop");
    }
    // This is a reference, so that the sign-in time set below reaches the stored user.
    Json &workspace = state_["workspaces"][slug];
    for (Json &user : workspace["users"]) {
      if (accountText(user, "id") != userId) continue;
      // A second factor is asked after the link, as after the password; the link stays good until it is given.
      if (user.contains("totp")) {
        const std::string totp = accountText(body, "totp");
        // A missing code and a wrong one have different error codes, so a client can tell when to
        // ask for the code and when to say that it was wrong.
        if (totp.empty()) return accountRefused(400, "2fa_required", "Enter the code from your authenticator app");
        if (totp != accountText(user, "totp")) return accountRefused(400, "invalid_2fa", "That code is not right");
      }
      // The link is spent once every check has passed. The iterator must not be used after this.
      links.erase(found);
      user["last_login_at"] = QDateTime::currentSecsSinceEpoch();
      // The answer starts from what issueTokens returns; the user and the shop are added to the
      // same object.
      Json data = issueTokens(QString::fromStdString(slug), user);
      data["user"] = shownUser(user, accountText(workspace, "business_type"));
      data["virarozi"] = Json{{"slug", slug}, {"name", workspace["name"]}, {"business_type", workspace["business_type"]}};
      return accountOk(data);
    }
    // The link was good but its user is no longer in the shop. The answer matches that for an
    // expired link.
    return accountRefused(400, "invalid_or_expired_token", "This sign-in link has expired or was used already");
  });

  // --- Before any sign-in: a message to the support desk, and which storefront a host serves -------------------
  open("POST", "/api/public/support-requests", [this](const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    const QString message = QString::fromStdString(accountText(body, "message")).trimmed();
    // The e-mail address is trimmed and lower-cased, while the phone number stays as typed.
    const std::string email = lowered(accountText(body, "contact_email")), phone = accountText(body, "contact_phone");
    if (message.isEmpty() || message.size() > 2000) {
      return accountRefused(422, "validation_failed", "Write a message of at most 2,000 characters");
    }
    if (email.empty() && phone.empty()) return accountRefused(422, "validation_failed", "Leave an e-mail address or a phone number");
    // Messages are counted under the e-mail address when there is one, and under the phone number
    // otherwise.
    const std::string from = email.empty() ? phone : email;
    int within = 0;
    const qint64 since = QDateTime::currentSecsSinceEpoch() - 3600;
    if (state_.contains("support_requests")) {
      // Each comparison adds 1 when true and 0 when false, so the sum is the number of this
      // sender's messages within the hour.
      for (const Json &asked : state_["support_requests"]) within += accountText(asked, "from") == from && asked.value("at", qint64(0)) > since;
    }
    if (within >= kMailsPerHour) {
      // This refusal has its text in a top-level "message" instead of an "error" object.
      return LoopbackHttpResponse::json(429, Json{{"ok", false}, {"message", "Too many messages: try again in an hour"}, {"retry_after_seconds", 3600}});
    }
    // A message was read from the body, so it is known to be an object that can take more keys.
    // "from" and "at" replace any sent under those names, as the hourly count relies on them.
    Json kept = body;
    kept["from"] = from;
    kept["at"] = QDateTime::currentSecsSinceEpoch();
    state_["support_requests"].push_back(std::move(kept));
    save();
    return accountOk(Json{{"received", true}});
  });
  // The version of the storefront a shop's host serves (1 until its site is published again); none for a host
  // no shop has.
  open("GET", "/api/public/tenants/storefront-version", [this](const LoopbackHttpRequest &request) {
    const QString host = request.query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded).trimmed().toLower();
    for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
      // The whole host must match: "rupa.tavrolinde.app" belongs to the shop "rupa", while the
      // same host with a port added belongs to none.
      if (host != QString::fromStdString(it.key()) + QStringLiteral(".tavrolinde.app")) continue;
      return accountOk(Json{{"host", host.toStdString()}, {"version", it->value("storefront_version", qint64(1))}});
    }
    // An unknown host is answered with status 200 and a null version, not with a 404.
    return accountOk(Json{{"host", host.toStdString()}, {"version", nullptr}});
  });

  // --- Sessions: one ended by its issue time, or every one but the caller's ----------------------------------
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The tests run from the outside in, so the number is read only from an object that has it. A
    // fraction or a number sent as text is refused.
    if (!body.is_object() || !body.contains("iat") || !body["iat"].is_number_integer()) {
      return accountRefused(400, "validation_failed", "iat missing");
    }
    const qint64 iat = body["iat"].get<qint64>();
    // The first 7 characters are "Bearer " with its space; what follows is the caller's own token.
    const std::string own = request.header("Authorization").mid(7).trimmed().toStdString();
    const std::string userId = accountText(caller.user, "id");
    // The issue time is matched together with the user and the shop, so another user's session
    // from the same moment is left alone. If the caller has several sessions with that time, all
    // of them match.
    const auto ended = [&](const std::string &, const Json &session) {
      return accountText(session, "user_id") == userId && accountText(session, "slug") == caller.slug.toStdString() &&
             session.value("iat", qint64(-1)) == iat;
    };
    bool revoked = false, current = false;
    // This pass only looks. It has to come before the sessions are ended, so that the answer can
    // say whether the caller's own was among them.
    for (const auto &[token, session] : state_["tokens"].items()) {
      if (!ended(token, session)) continue;
      current = current || token == own;
      revoked = true;
    }
    if (!revoked) return accountRefused(404, "not_found", "No such session");
    // The session's refresh token ends with it: a lost phone signed out stays signed out.
    endSessions(ended);
    return accountOk(Json{{"revoked", true}, {"current", current}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/auth/sessions/revoke-others"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string own = request.header("Authorization").mid(7).trimmed().toStdString();
    const std::string userId = accountText(caller.user, "id");
    qint64 count = 0;
    // The count goes up inside the test itself, so it is right only as long as endSessions asks
    // about each session once.
    endSessions([&](const std::string &token, const Json &session) {
      // A session is ended when it has the same user and shop but a different token. The caller's
      // own session stays, and so do sessions in another shop.
      const bool other = token != own && accountText(session, "user_id") == userId && accountText(session, "slug") == caller.slug.toStdString();
      count += other;
      return other;
    });
    return accountOk(Json{{"revoked_count", count}});
  });

  // --- The cold-start sample of a run -------------------------------------------------------------------------
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/telemetry/client-perf"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const Json body = request.bodyJson();
    // The type is tested before the value is read as a number. 0 is accepted; -1, 12.5 and "12" in
    // quotes are refused.
    if (!body.is_object() || accountText(body, "metric").empty() || !body.contains("value_ms") || !body["value_ms"].is_number_integer() ||
        body["value_ms"].get<qint64>() < 0) {
      return accountRefused(400, "validation_failed", "metric and a whole value_ms of 0 or more are needed");
    }
    Json sample = body;
    // The user and the time of receipt are set here, replacing any the client sent under those
    // names.
    sample["user_id"] = accountText(caller.user, "id");
    sample["received_at"] = QDateTime::currentSecsSinceEpoch();
    // The list is created with the shop's first sample and is the one that clientPerfSamples
    // reads.
    state_["workspaces"][caller.slug.toStdString()]["client_perf"].push_back(std::move(sample));
    save();
    return accountOk(Json{{"recorded", true}});
  });
}

// POST "/api/sales/<id>/email-receipt": the receipt of a sale the server holds, mailed to the address given.
std::optional<LoopbackHttpResponse> ApiStandin::answerReceiptMailPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_accounts_detail;
  // The path is decoded before it is split, so an encoded slash in the id makes an extra segment
  // and the path is then not taken as this one.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "sales", id, "email-receipt"
  if (request.method != QLatin1String("POST") || segments.size() != 5 || segments.at(2) != QLatin1String("sales") ||
      segments.at(4) != QLatin1String("email-receipt")) {
    return std::nullopt;
  }
  // The sign-in is checked after the path has matched, so a request meant for another route gets
  // an empty result and not a 401.
  const std::optional<Caller> caller = callerOf(request);
  if (!caller) return accountRefused(401, "unauthenticated", "Session expired");
  const std::string email = lowered(accountText(request.bodyJson(), "email"));
  static const QRegularExpression address(QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")));
  if (!address.match(QString::fromStdString(email)).hasMatch()) return accountRefused(422, "validation_failed", "That e-mail address is not valid");
  // The sale is looked for in the caller's own shop, so an id that exists only in another shop is
  // answered as not found.
  const Json *sale = appliedSale(state_["workspaces"][caller->slug.toStdString()], segments.at(3).toStdString());
  if (!sale) return accountRefused(404, "not_found", "No such sale");
  // The mail helper is local to routeAccounts, so the entry is built by hand with the same "kind",
  // "to" and "sent_at" keys. Receipts have no hourly budget.
  Json mail{{"kind", "receipt"}, {"to", email}, {"sent_at", QDateTime::currentSecsSinceEpoch()}, {"sale_id", segments.at(3).toStdString()}};
  state_["mails"].push_back(std::move(mail));
  save();
  return accountOk(Json{{"sent", true}, {"email", email}});
}

}  // namespace tavro::test
