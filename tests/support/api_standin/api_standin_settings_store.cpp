// The store settings pages as the stand-in keeps them: "/api/site-config" written by an owner or admin
// (the keys sent merged into the shop's document, the merged document answered) and the shop's logo
// ("/api/tenants/me/logo/image"), a picture for the pharmacy and none for the other demo shops.
#include "tests/support/api_standin/api_standin.h"

#include <QBuffer>
#include <QImage>

namespace tavro::test {

namespace api_standin_store_settings_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse storeOkData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse storeRefused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// The same rule as commerceManager, held separately for this group of routes, so a change to who
// may edit settings has to be made in both.
bool storeManager(const Json &user) {
  const auto role = user.find("role");
  return role != user.end() && role->is_string() && (*role == "owner" || *role == "admin");
}

// The keys the store settings pages write, with the JSON kind each must have.
bool storeKeyAccepted(const std::string &key, const Json &value) {
  // A key in this list is settled by its type alone and does not reach the payment check below.
  // Adding a name makes it writable as text through the site configuration route.
  static const char *texts[] = {"business_name", "legal_entity", "bin", "tin", "address", "receipt_header",
                                "receipt_footer", "receipt_width", "receipt_warranty_terms", "sale_print_default"};
  for (const char *name : texts) {
    if (key == name) return value.is_string();
  }
  // Both ends are included and fractions are allowed: 0, 7.5 and 100 pass, 100.5 does not.
  if (key == "vat_pct" || key == "cashier_max_discount_pct" || key == "manager_max_discount_pct") {
    return value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 100;
  }
  // Both times must be present as text; a missing one becomes null and fails. Their format is not
  // examined.
  if (key == "working_hours") return value.is_object() && value.value("open", Json()).is_string() && value.value("close", Json()).is_string();
  if (key == "vat_pct_ack") return value.is_boolean();
  // The website's brand colour preset.
  if (key == "theme_preset") return value.is_string() && !value.get<std::string>().empty();
  return paymentSettingAccepted(key, value);
}

// A small two-tone mark for the pharmacy's logo.
QByteArray storeLogoPng() {
  QImage image(96, 96, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The comparisons are strict, so each bar covers 19 by 63 pixels (39 to 57 and 17 to 79),
      // centred on pixel 48 of the 96.
      const bool cross = (x > 38 && x < 58 && y > 16 && y < 80) || (y > 38 && y < 58 && x > 16 && x < 80);
      image.setPixel(x, y, cross ? qRgb(255, 255, 255) : qRgb(15, 118, 110));
    }
  }
  QByteArray bytes;
  // The buffer writes straight into bytes, so bytes is declared first and outlives it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace api_standin_store_settings_detail

void ApiStandin::routeStoreSettings() {
  using namespace api_standin_store_settings_detail;
  routeSignedIn(QStringLiteral("POST"), QStringLiteral("/api/site-config"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    if (!storeManager(caller.user)) return storeRefused(403, "forbidden", "Only an owner or admin can change the shop's settings.");
    const Json body = request.bodyJson();
    if (!body.is_object()) return storeRefused(400, "invalid_body", "The settings must be a JSON object.");
    // Every key is checked before the first is written, so a refused request changes none of the
    // settings. A key passes as soon as one of the three checks accepts it.
    for (auto it = body.begin(); it != body.end(); ++it) {
      if (!storeKeyAccepted(it.key(), it.value()) && !commerceSiteConfigKeyAccepted(it.key(), it.value()) &&
          !metaSiteConfigKeyAccepted(it.key(), it.value())) return storeRefused(422, "invalid_setting", "A setting has the wrong kind of value.");
    }
    Json &config = state_["workspaces"][caller.slug.toStdString()]["site_config"];
    if (!config.is_object()) config = Json::object();
    for (auto it = body.begin(); it != body.end(); ++it) {
      // The acknowledgement is accepted but not kept in the document; applyPaymentSettings still
      // sees it, as it is given the body as sent.
      if (it.key() != "vat_pct_ack") config[it.key()] = it.value();
    }
    // Runs after the merge, so the config it receives already holds the new values, while the body
    // tells it which keys this request sent.
    applyPaymentSettings(config, body, state_["workspaces"][caller.slug.toStdString()].value("business_type", std::string()));
    return storeOkData(config);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/tenants/me/logo/image"), [this](const Caller &caller, const LoopbackHttpRequest &) {
    const Json &workspace = state_["workspaces"][caller.slug.toStdString()];
    // Compared as Json, so a shop without a business type is simply unequal and gets the 404.
    // There is no role test: any signed-in user of the shop may fetch the logo.
    if (workspace.value("business_type", Json()) != "virarozi") return storeRefused(404, "not_found", "No logo.");
    return LoopbackHttpResponse::text(200, storeLogoPng(), "image/png");
  });
}

}  // namespace tavro::test
