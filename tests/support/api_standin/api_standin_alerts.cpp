// The communications settings as the stand-in keeps them: the owner's Telegram alerts
// ("/api/notifications/telegram": the link, the delivery mode, each alert kind's channel, the quiet hours, a
// test message and the one-time connect link) and the customer's receipt SMS
// ("/api/notifications/customer-receipt"). Every shop starts with Telegram set up but no chat linked; a chat
// is linked at the first status read after a connect link was made, as if the owner had pressed Start in the
// messenger. Changes are an owner's or admin's.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QUuid>

namespace tavro::test {

namespace api_standin_alerts_detail {

using Json = ApiStandin::Json;

// Wraps a successful result as {"ok": true, "data": ...} with status 200; together with
// alertsRefused it gives the routes below a single envelope shape.
LoopbackHttpResponse alertsOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse alertsRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// A user record with no role, or with a role that is not text, counts as not allowed, so
// incomplete data never grants a change.
bool mayChange(const Json &user) {
  const auto role = user.find("role");
  return role != user.end() && role->is_string() && (*role == "owner" || *role == "admin");
}

// The kinds the server raises, with their defaults; the program hides the ones a shop has no use for.
Json seedAlertKinds() {
  // The order here is the order in the status answer; the tests read stock_digest at index 0 and
  // expect 18 entries, so a row added or moved changes both. "auto" occurs only as a default:
  // isChannel does not accept it as a choice.
  const char *const kinds[][2] = {
      {"stock_digest", "auto"},        {"expiry_warning", "telegram"},   {"device_offline", "telegram"},   {"shift_closed", "off"},
      {"domain_expiring", "telegram"}, {"daily_digest", "auto"},         {"order_placed", "telegram"},     {"payment_received", "off"},
      {"rx_uploaded", "telegram"},     {"void_refund", "auto"},          {"sms_credits_low", "sms"},       {"access_token_alert", "telegram"},
      {"weekly_summary", "off"},       {"access_token_digest", "off"},   {"vehicle_lead_new", "telegram"}, {"vehicle_booking_new", "telegram"},
      {"test_drive_new", "telegram"},  {"vehicle_doc_expiring", "off"},
  };
  Json list = Json::array();
  // A null channel means the shop has chosen nothing for this kind, which keeps an untouched kind
  // apart from one set to the same value as its default.
  for (const auto &kind : kinds) list.push_back(Json{{"kind", kind[0]}, {"default_channel", kind[1]}, {"channel", nullptr}});
  return list;
}

// Quiet hours are minutes after midnight: 1320 is 22 * 60, so 22:00, and 420 is 07:00, a window
// that runs over midnight. pending_link is bookkeeping between the connect-token route and the
// next status read, and publicStatus keeps it out of answers.
Json seedTelegram() {
  return Json{{"configured", true},
              {"connected", false},
              {"telegram_username", nullptr},
              {"mode", "telegram"},
              {"connected_at", nullptr},
              {"alerts", seedAlertKinds()},
              {"quiet_hours", {{"quiet_start_min", 1320}, {"quiet_end_min", 420}}},
              {"pending_link", false}};
}

bool isChannel(const Json &value) {
  return value.is_string() && (value == "off" || value == "telegram" || value == "sms" || value == "both");
}

// The type is tested first because get<qint64>() throws on text or null. The range is 0 (00:00) to
// 1439 (23:59), so 1440 fails, and so does a fraction such as 420.5.
bool isMinute(const Json &value) { return value.is_number_integer() && value.get<qint64>() >= 0 && value.get<qint64>() <= 1439; }

// What a test alert of that kind says.
std::string testText(const std::string &kind) { return "[Test] This is how a \"" + kind + "\" alert reaches you on Telegram."; }

}  // namespace api_standin_alerts_detail

void ApiStandin::routeAlerts() {
  using namespace api_standin_alerts_detail;
  // Hands back a reference into state_, so a handler's writes land in the stored state and need
  // only a save() to follow. The first call for a shop seeds its settings. Handlers capture this
  // lambda by value, so their copy does not depend on routeAlerts still running.
  const auto telegramOf = [this](const QString &slug) -> Json & {
    Json &workspace = state_["workspaces"][slug.toStdString()];
    if (!workspace.contains("telegram_alerts")) workspace["telegram_alerts"] = seedTelegram();
    return workspace["telegram_alerts"];
  };
  // Works on a copy: erasing pending_link from the stored object would lose a link that is still
  // waiting.
  const auto publicStatus = [](const Json &telegram) {
    Json shown = telegram;
    shown.erase("pending_link");
    return shown;
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/notifications/telegram"), [this, telegramOf, publicStatus](const Caller &caller, const LoopbackHttpRequest &) {
    Json &telegram = telegramOf(caller.slug);
    // This read plays the part of the owner pressing Start. Clearing the flag makes the link
    // happen once, so later reads leave connected_at as it was, and state is saved only when
    // something changed. The handler checks no role, so a read by any user it is called for
    // completes the link.
    if (telegram.value("pending_link", false)) {
      telegram["pending_link"] = false;
      telegram["connected"] = true;
      telegram["telegram_username"] = "demo_owner";
      telegram["connected_at"] = QDateTime::currentSecsSinceEpoch();
      save();
    }
    return alertsOk(publicStatus(telegram));
  });
  routeSignedIn(QStringLiteral("PATCH"), QStringLiteral("/api/notifications/telegram"), [this, telegramOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins change alert settings");
    const Json body = request.bodyJson();
    // body is const, and operator[] on a const object requires the key to exist, hence the
    // contains() test. A body without a mode becomes null and is refused below.
    const Json mode = body.is_object() && body.contains("mode") ? body["mode"] : Json();
    if (!mode.is_string() || (mode != "telegram" && mode != "both")) return alertsRefused(422, "invalid_mode", "Mode must be telegram or both");
    telegramOf(caller.slug)["mode"] = mode;
    save();
    return alertsOk(Json{{"mode", mode}});
  });
  routeSignedIn(QStringLiteral("PATCH"), QStringLiteral("/api/notifications/telegram/prefs"), [this, telegramOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins change alert settings");
    const Json body = request.bodyJson();
    // is_object() comes first because value() throws on anything but an object. The checks run
    // channel, then link, then kind: an unknown kind with channel "telegram" in an unlinked shop
    // is answered telegram_not_connected, not unknown_kind.
    if (!body.is_object() || !isChannel(body.value("channel", Json()))) return alertsRefused(422, "invalid_channel", "Unknown channel");
    Json &telegram = telegramOf(caller.slug);
    // "off" and "sms" reach no chat, so they can be set before Telegram is linked.
    const bool needsChat = body["channel"] == "telegram" || body["channel"] == "both";
    if (needsChat && !telegram.value("connected", false)) return alertsRefused(422, "telegram_not_connected", "Connect Telegram first");
    // Iterates by reference so that the new channel is written into the stored list; a copy would
    // be answered correctly but never kept.
    for (Json &pref : telegram["alerts"]) {
      if (pref.value("kind", std::string()) != body.value("kind", std::string())) continue;
      pref["channel"] = body["channel"];
      save();
      return alertsOk(pref);
    }
    return alertsRefused(404, "unknown_kind", "No such alert kind");
  });
  routeSignedIn(QStringLiteral("PATCH"), QStringLiteral("/api/notifications/telegram/settings"), [this, telegramOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins change alert settings");
    const Json body = request.bodyJson();
    const Json start = body.is_object() ? body.value("quiet_start_min", Json()) : Json();
    const Json end = body.is_object() ? body.value("quiet_end_min", Json()) : Json();
    // A missing field reads as null, so leaving both out clears the window just as two explicit
    // nulls do. One null beside a minute is refused: with 1320 and null, off is false and
    // isMinute(null) fails. Start may be later than end, since a window can cross midnight.
    const bool off = start.is_null() && end.is_null();
    if (!off && !(isMinute(start) && isMinute(end))) return alertsRefused(422, "invalid_quiet_hours", "Quiet hours need a start and an end between 00:00 and 23:59");
    telegramOf(caller.slug)["quiet_hours"] = Json{{"quiet_start_min", start}, {"quiet_end_min", end}};
    save();
    return alertsOk(Json{{"quiet_start_min", start}, {"quiet_end_min", end}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/test"), [telegramOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins send test alerts");
    // Sending a test alters no settings, so the reference is const and nothing is saved.
    const Json &telegram = telegramOf(caller.slug);
    if (!telegram.value("connected", false)) return alertsRefused(422, "telegram_not_connected", "Connect Telegram first");
    const std::string kind = request.bodyJson().value("kind", std::string());
    return alertsOk(Json{{"sent", true}, {"text", testText(kind)}});
  });
  routeSignedIn(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/telegram"), [this, telegramOf](const Caller &caller, const LoopbackHttpRequest &) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins change alert settings");
    Json &telegram = telegramOf(caller.slug);
    telegram["connected"] = false;
    telegram["telegram_username"] = nullptr;
    telegram["connected_at"] = nullptr;
    // Drops a connect link not yet used; otherwise the next status read would link the chat again
    // right after the disconnect. Mode, channels and quiet hours survive and apply again after a
    // new link.
    telegram["pending_link"] = false;
    save();
    return alertsOk(Json{{"disconnected", true}});
  });
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/notifications/telegram/connect-token"), [this, telegramOf](const Caller &caller, const LoopbackHttpRequest &) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins link Telegram");
    Json &telegram = telegramOf(caller.slug);
    // Only marks the link as waiting; connected stays as it is until the next GET of the status.
    telegram["pending_link"] = true;
    save();
    // Id128 gives 32 hex digits without braces or dashes, of which 16 are kept, so the code fits
    // into the link's query without escaping. It is not stored: linking depends on pending_link
    // alone.
    const std::string code = QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
    return alertsOk(Json{{"deep_link", "https://t.me/tavrolinde_alerts_bot?start=" + code}, {"bot_username", "tavrolinde_alerts_bot"}, {"expires_in", 600}});
  });
  // The customer's receipt SMS: off by the platform's default until the shop switches it on.
  const auto receiptOf = [this](const QString &slug) -> Json & {
    // Same pattern as telegramOf: seeded on first use, then returned as a reference into state_.
    Json &workspace = state_["workspaces"][slug.toStdString()];
    if (!workspace.contains("customer_receipt")) workspace["customer_receipt"] = Json{{"channel", "off"}, {"default_channel", "off"}};
    return workspace["customer_receipt"];
  };
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/notifications/customer-receipt"),
                [receiptOf](const Caller &caller, const LoopbackHttpRequest &) { return alertsOk(receiptOf(caller.slug)); });
  routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/notifications/customer-receipt"), [this, receiptOf](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!mayChange(caller.user)) return alertsRefused(403, "forbidden", "Only owners and admins change receipt messages");
    const Json channel = request.bodyJson().value("channel", Json());
    if (!channel.is_string() || (channel != "off" && channel != "sms")) return alertsRefused(422, "invalid_channel", "Channel must be off or sms");
    Json &receipt = receiptOf(caller.slug);
    // Only channel is written, so default_channel still tells the platform's default after the
    // shop has switched.
    receipt["channel"] = channel;
    save();
    return alertsOk(receipt);
  });
}

}  // namespace tavro::test
