// The counter and payment settings as the stand-in keeps them: the payment-method switches and the shift
// rule, the quick discounts (each business type's standard presets until a shop saves its own list, and
// again after a reset) and quick keys in each shop's site configuration; the wallet merchant numbers and
// their QR pictures; and the shop's own payment gateways ("/api/payment-config"), whose every save is
// confirmed with the user's own manager PIN and whose credentials are kept but never answered.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

namespace tavro::test {

namespace api_standin_payment_settings_detail {

using Json = ApiStandin::Json;

// Wraps the data in the success envelope; paymentRefused() builds its counterpart, with "ok" false
// and an error code and message in place of the data.
LoopbackHttpResponse paymentOk(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse paymentRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Amounts are in paisa, a hundredth of a taka: flatPreset(2000) takes 20 taka off.
Json flatPreset(qint64 paisa) { return Json{{"kind", "flat"}, {"amount_paisa", paisa}}; }
// Rates are in basis points, a hundredth of a percent: percentPreset(500) takes 5% off.
Json percentPreset(qint64 bps) { return Json{{"kind", "percent"}, {"bps", bps}}; }

// What a shop of that business type gets until it saves its own list.
Json standardPresets(const std::string &businessType) {
  if (businessType == "supermarket") return Json::array({flatPreset(2000), flatPreset(5000), flatPreset(10000), percentPreset(500)});
  if (businessType == "gadget") return Json::array({flatPreset(50000), flatPreset(100000), percentPreset(200), percentPreset(500)});
  // Any other business type, an empty one included, gets this list.
  return Json::array({flatPreset(1000), flatPreset(2000), flatPreset(5000), percentPreset(200), percentPreset(500)});
}

// The first entry of a row is the gateway's name, the rest its credential fields, padded with
// nullptr to six. The routes are registered from these rows too, so a new row adds both a PUT
// route and its credential check.
const char *const kGatewayFields[][6] = {
    {"bkash", "app_key", "app_secret", "username", "password", "base_url"},
    {"nagad", "merchant_id", "private_key", "public_key", "base_url", nullptr},
    {"sslcommerz", "store_id", "store_passwd", nullptr, nullptr, nullptr},
};

// Every credential field of the gateway given as non-blank text, and nothing else.
bool credentialsComplete(const std::string &gateway, const Json &credentials) {
  if (!credentials.is_object()) return false;
  for (const auto &row : kGatewayFields) {
    if (gateway != row[0]) continue;
    size_t count = 0;
    // Ends at the padding or at the end of a full row: count reaches 5 for bkash, which has no
    // nullptr to stop at, and 2 for sslcommerz.
    for (int i = 1; i < 6 && row[i]; ++i, ++count) {
      const auto found = credentials.find(row[i]);
      if (found == credentials.end() || !found->is_string() || found->get<std::string>().empty()) return false;
    }
    // Every named field has been found by now, so an equal size means there is no extra one.
    return credentials.size() == count;
  }
  return false;
}

// A scannable QR of the wallet's payment text on a white square.
QByteArray walletQrPng(const QString &payload) {
  const std::optional<QrModules> modules = qrModules(payload);
  const int quiet = 4;
  const int scale = 8;
  // The quiet zone is four modules on each side and a module is 8 pixels wide: a symbol of 21
  // modules gives (21 + 8) * 8 = 232 pixels. When the payload could not be encoded, the picture is
  // a plain white square of 64.
  const int side = modules ? (modules->size + 2 * quiet) * scale : 64;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (modules) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // Pixel 32 maps to 32 / 8 - 4 = 0, the first module. Pixels in the margin ask for
        // coordinates below 0 or past the last module, so isDark() has to answer false there for
        // the border to stay white.
        if (modules->isDark(x / scale - quiet, y / scale - quiet)) image.setPixel(x, y, qRgb(20, 20, 20));
      }
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A missing role, or one that is not text, counts as neither.
bool ownerOrAdmin(const Json &user) {
  const auto role = user.find("role");
  return role != user.end() && role->is_string() && (*role == "owner" || *role == "admin");
}

}  // namespace api_standin_payment_settings_detail

// Tells whether a value may be stored under that settings key. A key not handled here is refused,
// so a new setting needs its own branch.
bool paymentSettingAccepted(const std::string &key, const ApiStandin::Json &value) {
  using Json = ApiStandin::Json;
  if (key == "features") {
    if (!value.is_object()) return false;
    // Any switch name passes as long as its value is a boolean; an empty object passes too.
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!it.value().is_boolean()) return false;
    }
    return true;
  }
  if (key == "require_shift") return value.is_boolean();
  if (key == "pos_quick_keys") {
    if (!value.is_array() || value.size() > 60) return false;
    for (const Json &id : value) {
      if (!id.is_string() || id.get<std::string>().empty()) return false;
    }
    return true;
  }
  if (key == "pos_quick_discounts") {
    // Null is a valid value here, meaning a return to the standard presets. An empty array is
    // accepted as well but means something else: the shop's own list, with nothing in it.
    if (value.is_null()) return true;
    if (!value.is_array() || value.size() > 6) return false;
    for (const Json &preset : value) {
      if (!preset.is_object()) return false;
      const std::string kind = preset.value("kind", std::string());
      // The kind picks which field holds the amount; an unknown or absent kind leaves nullptr, and
      // the preset is refused. Fractions such as 2.5 are refused too, since only integers pass.
      const char *amount = kind == "flat" ? "amount_paisa" : kind == "percent" ? "bps" : nullptr;
      if (!amount || !preset.contains(amount) || !preset[amount].is_number_integer()) return false;
      const qint64 n = preset[amount].get<qint64>();
      // A flat discount may be 1 to 10,000,000 paisa (100,000 taka), a percentage 1 to 10,000
      // basis points (100%).
      if (n < 1 || n > (kind == "flat" ? 10'000'000 : 10'000)) return false;
    }
    return true;
  }
  return false;
}

// Keeps pos_quick_discounts_is_custom in step with a save of the presets; a body that does not
// name them changes nothing. For a list it sets only the flag and does not copy the list into the
// config.
void applyPaymentSettings(ApiStandin::Json &config, const ApiStandin::Json &body, const std::string &businessType) {
  using namespace api_standin_payment_settings_detail;
  const auto presets = body.find("pos_quick_discounts");
  if (presets == body.end()) return;
  // A null list drops the shop's own presets: the standard ones are served again.
  if (presets->is_null()) {
    config["pos_quick_discounts"] = standardPresets(businessType);
    config["pos_quick_discounts_is_custom"] = false;
  } else {
    config["pos_quick_discounts_is_custom"] = true;
  }
}

// Gives every workspace its starting settings, varied by business type so that different cases are
// at hand: one type has a configured gateway beside an unconfigured one, another has quick keys,
// and the rest start with no gateways at all.
void ApiStandin::seedPaymentSettings() {
  using namespace api_standin_payment_settings_detail;
  for (auto it = state_["workspaces"].begin(); it != state_["workspaces"].end(); ++it) {
    Json &workspace = it.value();
    const std::string type = workspace.value("business_type", std::string());
    Json &config = workspace["site_config"];
    config["features"] = Json{{"delivery", type != "virarozi"}, {"cash", true}, {"bkash", true}, {"nagad", type != "gadget"},
                              {"card", type != "virarozi"}, {"on_account", true}};
    config["require_shift"] = false;
    config["pos_quick_discounts"] = standardPresets(type);
    config["pos_quick_discounts_is_custom"] = false;
    Json gateways = Json::array();
    if (type == "virarozi") {
      config["bkash_merchant_msisdn"] = "01711-555123";
      config["bkash_qr_image_url"] = "/api/settings/payment-qr/bkash.png";
      config["nagad_merchant_msisdn"] = "01819-444987";
      gateways.push_back(Json{{"provider", "bkash"}, {"enabled", true}, {"mode", "sandbox"}, {"configured", true}, {"merchant_id", "SHANTI-BK-01"}});
      gateways.push_back(Json{{"provider", "sslcommerz"}, {"enabled", false}, {"mode", "sandbox"}, {"configured", false}});
    } else if (type == "supermarket") {
      config["nagad_qr_image_url"] = "/api/settings/payment-qr/nagad.png";
      // The loose goods at the scale first, then the everyday packs.
      config["pos_quick_keys"] = Json::array({"prd_000042", "prd_000001", "prd_000002"});
    }
    workspace["payment_gateways"] = std::move(gateways);
  }
}

void ApiStandin::routePaymentSettings() {
  using namespace api_standin_payment_settings_detail;
  for (const char *wallet : {"bkash", "nagad"}) {
    // The handler runs long after this loop has ended, so it captures its own copy of the name.
    const std::string name = wallet;
    routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/settings/payment-qr/%1.png").arg(QLatin1String(wallet)),
                  [this, name](const Caller &caller, const LoopbackHttpRequest &) {
                    const Json &config = state_["workspaces"][caller.slug.toStdString()]["site_config"];
                    // The picture is drawn on each request from the number stored at that moment,
                    // so a changed number shows at once. The payload reads like
                    // "bkash:01711-555123"; a shop with no number stored gets "nagad:0" and still
                    // receives a picture.
                    const std::string number = config.value(name + "_merchant_msisdn", std::string("0"));
                    return LoopbackHttpResponse::text(200, walletQrPng(QStringLiteral("%1:%2").arg(QString::fromStdString(name), QString::fromStdString(number))),
                                                      "image/png");
                  });
  }
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/payment-config"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    if (!ownerOrAdmin(caller.user)) return paymentRefused(403, "forbidden", "Only an owner or admin can see the payment gateways.");
    Json providers = Json::array();
    for (const Json &gateway : state_["workspaces"][caller.slug.toStdString()]["payment_gateways"]) {
      // The credentials are erased from a copy; the stored gateway keeps them.
      Json shown = gateway;
      shown.erase("credentials");
      providers.push_back(std::move(shown));
    }
    return paymentOk(Json{{"providers", providers}});
  });
  // Each gateway has a route of its own, so a name outside the table never reaches this handler.
  for (const auto &row : kGatewayFields) {
    const std::string gateway = row[0];
    routeSignedIn(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/%1").arg(QLatin1String(row[0])),
                  [this, gateway](const Caller &caller, const LoopbackHttpRequest &request) {
                    if (!ownerOrAdmin(caller.user)) return paymentRefused(403, "forbidden", "Only an owner or admin can change the payment gateways.");
                    const Json body = request.bodyJson();
                    if (!body.is_object()) return paymentRefused(400, "invalid_body", "The gateway must be a JSON object.");
                    const std::string userId = caller.user.value("id", std::string());
                    const std::string pin = caller.user.value("pin", std::string());
                    // The client sends the hash, not the PIN: lower-case hex SHA-256 over "<user
                    // id>:<pin>". With the id in the text, the same PIN gives a different hash for
                    // each user.
                    const std::string expected =
                        QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
                    // The empty-PIN test matters: without it a user who has no PIN could confirm
                    // with the hash of the id and a colon alone. The manager named must also be
                    // the caller, so another manager's PIN does not count.
                    if (pin.empty() || body.value("manager_user_id", std::string()) != userId ||
                        body.value("manager_pin_hash", std::string()) != expected) {
                      return paymentRefused(422, "pin_invalid", "The manager PIN is not right.");
                    }
                    Json &list = state_["workspaces"][caller.slug.toStdString()]["payment_gateways"];
                    Json *stored = nullptr;
                    for (Json &entry : list) {
                      if (entry.value("provider", std::string()) == gateway) stored = &entry;
                    }
                    const bool configured = stored && stored->value("configured", false);
                    const auto credentials = body.find("credentials");
                    // Credentials may be left out, but when the key is present they must be
                    // complete; an explicit null is refused like a partial set.
                    if (credentials != body.end() && !credentialsComplete(gateway, *credentials)) {
                      return paymentRefused(422, "invalid_credentials", "Some credential fields are missing or blank.");
                    }
                    const bool enabled = body.value("enabled", false);
                    // Turning a gateway on needs credentials from this request or an earlier one.
                    // The seeded sslcommerz entry is unconfigured, so enabling it without them is
                    // refused, while the seeded bkash entry can be switched freely. This is the
                    // last check, and nothing has been written before it, so a refused save leaves
                    // the stored gateway as it was.
                    if (enabled && !configured && credentials == body.end()) {
                      return paymentRefused(422, "credentials_required", "Credentials are needed before the gateway is turned on.");
                    }
                    if (!stored) {
                      list.push_back(Json{{"provider", gateway}});
                      // The pointer is taken after the push, since growing the array can move its
                      // entries.
                      stored = &list.back();
                    }
                    (*stored)["enabled"] = enabled;
                    (*stored)["mode"] = body.value("mode", std::string()) == "live" ? "live" : "sandbox";
                    // For the other gateways a save replaces the merchant id: a body without one,
                    // or with one that is not text, sets it to null.
                    if (gateway != "sslcommerz") {
                      const auto merchant = body.find("merchant_id");
                      (*stored)["merchant_id"] = merchant != body.end() && merchant->is_string() ? *merchant : Json();
                    }
                    // Leaving the credentials out keeps those stored earlier, so the switch or the
                    // mode can change without sending them again.
                    if (credentials != body.end()) {
                      (*stored)["credentials"] = *credentials;
                      (*stored)["configured"] = true;
                    } else {
                      (*stored)["configured"] = configured;
                    }
                    save();
                    // Answers with a copy for the same reason as the listing: erasing from the
                    // stored entry would lose the credentials.
                    Json answer = *stored;
                    answer.erase("credentials");
                    return paymentOk(answer);
                  });
  }
}

}  // namespace tavro::test
