/*
 * Loads a shop's configuration from the server, parses it, and keeps the last good answer in the
 * secure store. The load first watches the API client and the session, then sends the request. A
 * good answer is parsed, pushed into the cached tenant flags and written to the store as raw JSON;
 * a failed request goes to the kept copy and then to the built-in defaults. All three sources go
 * through SiteConfig::fromJson, so a change to the parsing affects old kept copies too.
 */
#include "tavrolinde_mobile/src/state/site_config.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "platform/secure_store.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavro {

namespace site_config_detail {

// Reads the text keys: a string, or absent or null (the default). Any other value fails the whole answer,
// so a server that changed a field's type is noticed instead of shown as blank.
class SiteConfigReader {
 public:
  explicit SiteConfigReader(const Json &object) : object_(object) {}

  QString text(const char *key, const QString &fallback = QString()) { return optionalText(key).value_or(fallback); }

  std::optional<QString> optionalText(const char *key) {
    const Json *field = findField(object_, key);
    if (!field || field->is_null()) return std::nullopt;
    if (!field->is_string()) {
      // Only the first wrong type is recorded. If business_name and bin are both numbers, the
      // error names business_name, which fromJson reads first.
      if (error_.isEmpty()) error_ = QStringLiteral("%1 must be a text").arg(QString::fromLatin1(key));
      return std::nullopt;
    }
    return qStringFromUtf8(field->get_ref<const std::string &>());
  }

  // The value, or JSON null when the key is absent.
  const Json &value(const char *key) const {
    // Static because the function returns a reference, which must still be valid after the call
    // when the key is absent.
    static const Json nullValue;
    const Json *field = findField(object_, key);
    return field ? *field : nullValue;
  }

  // The two flag readers differ when the key is absent: this one gives false, the next one true.
  // Choosing between them therefore sets the default of a switch.
  bool exactlyTrue(const char *key) const { return readBool(object_, key) == true; }
  bool unlessExactlyFalse(const char *key) const { return readBool(object_, key) != false; }

  const QString &error() const { return error_; }

 private:
  // Held by reference, so the JSON object must outlive the reader.
  const Json &object_;
  QString error_;
};

QStringList quickKeysFrom(const Json &value) {
  QStringList keys;
  if (!value.is_array()) return keys;
  for (const Json &entry : value) {
    const std::optional<QString> key = readString(entry);
    // Trimming only decides whether an entry is blank; the key is stored with its spaces. Order
    // and duplicates are kept as they came.
    if (key && !trimText(*key).isEmpty()) keys.append(*key);
  }
  return keys;
}

}  // namespace site_config_detail

std::optional<qint64> bpsFromPct(const Json &value) {
  const std::optional<double> pct = readReal(value);
  // The finite check is needed for NaN, which would pass both range comparisons because each of
  // them is false for it.
  if (!pct || !std::isfinite(*pct) || *pct < 0.0 || *pct > 100.0) return std::nullopt;
  // 7.5 becomes 750 and 0.125 becomes 12.5, rounded to 13. The range check above keeps the result
  // between 0 and 10000.
  return std::llround(*pct * 100.0);
}

std::optional<QString> nullIfBlank(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Reads every field before looking at the reader's error, so one check at the end covers all the
// text keys. A new text key should go through the same reader to be covered as well.
Result<SiteConfig, QString> SiteConfig::fromJson(const Json &object, bool isFallback) {
  site_config_detail::SiteConfigReader in(object);
  SiteConfig config;
  config.businessName = in.text("business_name");
  config.legalEntity = in.text("legal_entity");
  config.bin = in.text("bin");
  config.tin = in.text("tin");
  config.address = in.text("address");
  // Unlike a text key, a VAT rate that cannot be read as a number does not fail the answer; it
  // counts as 0.
  config.vatPct = readReal(in.value("vat_pct")).value_or(0.0);
  config.statutoryIdentityConfirmedAt = in.optionalText("statutory_identity_confirmed_at");
  config.themePreset = in.text("theme_preset", QStringLiteral("emerald-trust"));
  config.currency = in.text("currency", QStringLiteral("BDT"));
  config.receiptWidth = in.text("receipt_width", QStringLiteral("58mm"));
  config.salePrintDefault = readSalePrintDefault(in.value("sale_print_default"));
  config.receiptHeader = in.text("receipt_header");
  config.receiptFooter = in.text("receipt_footer");
  config.receiptWarrantyTerms = in.text("receipt_warranty_terms");
  config.receiptShowKhataBalance = in.unlessExactlyFalse("receipt_show_khata_balance");
  config.ncdStrictMode = in.exactlyTrue("ncd_strict_mode");
  config.arcStrictMode = in.exactlyTrue("arc_strict_mode");
  config.rxStrictMode = in.exactlyTrue("rx_strict_mode");
  config.allowLooseSale = in.unlessExactlyFalse("allow_loose_sale");
  config.requireShift = in.exactlyTrue("require_shift");
  config.tradeInKycStrict = in.exactlyTrue("trade_in_kyc_strict");
  config.whatsappWaMeNumber = nullIfBlank(in.optionalText("whatsapp_wa_me_number"));
  config.bkashMerchantMsisdn = nullIfBlank(in.optionalText("bkash_merchant_msisdn"));
  config.nagadMerchantMsisdn = nullIfBlank(in.optionalText("nagad_merchant_msisdn"));
  config.bkashQrImageUrl = nullIfBlank(in.optionalText("bkash_qr_image_url"));
  config.nagadQrImageUrl = nullIfBlank(in.optionalText("nagad_qr_image_url"));
  config.posQuickKeys = site_config_detail::quickKeysFrom(in.value("pos_quick_keys"));
  config.posQuickDiscounts = QuickDiscountPreset::listFromJson(in.value("pos_quick_discounts"));
  // None stays distinct from a limit of 0: a missing percentage sets no value, while 0 gives 0
  // basis points.
  config.cashierMaxDiscountBps = bpsFromPct(in.value("cashier_max_discount_pct"));
  config.emi = EmiConfig::fromJson(in.value("emi"));
  config.isFallback = isFallback;
  // text() hands out its fallback even for a wrong type, so without this check such an answer
  // would pass as one holding defaults.
  if (!in.error().isEmpty()) return Err(in.error());
  return Ok(std::move(config));
}

// Keys left out here take the defaults of fromJson, for example loose sale allowed and no shift
// required.
Json builtInSiteConfigJson() {
  Json json = Json::object();
  json["business_name"] = "";
  json["legal_entity"] = "";
  json["bin"] = "";
  json["tin"] = "";
  json["address"] = "";
  json["theme_preset"] = "emerald-trust";
  json["locale"] = "bn";
  json["currency"] = "BDT";
  json["timezone"] = "Asia/Dhaka";
  json["receipt_width"] = "58mm";
  json["sale_print_default"] = "thermal";
  return json;
}

// Reading and writing both build the key here. A changed prefix would leave the copies already on
// devices unfound.
QString keptSiteConfigKey(const QString &slug) { return QStringLiteral("site_config_v1:") + slug; }

// Takes value() without a check, which relies on each text key in the built-in JSON holding a
// string.
SiteConfig fallbackSiteConfig() { return SiteConfig::fromJson(builtInSiteConfigJson(), true).value(); }

namespace site_config_detail {

// The flags follow the active workspace; a notifier already rebuilt for another one is left alone.
template <class N>
N *flagsOf(Ref &ref, const StateNotifierProvider<N> &provider, const QString &slug) {
  N &notifier = ref.notifier(provider);
  return notifier.workspaceSlug() == slug ? &notifier : nullptr;
}

// Runs only for a fresh server answer, never for a kept copy or the defaults, so an offline load
// leaves the flags as they were. The slug is that of the shop that was asked: if the workspace
// changed from one shop to another during the request, the notifiers no longer match and are
// skipped.
void pushCachedFlags(Ref &ref, const SiteConfig &config, const QString &slug) {
  if (auto *compliance = flagsOf(ref, tenantComplianceFlagsProvider, slug)) {
    compliance->updateFromSiteConfig(config.ncdStrictMode, config.arcStrictMode, config.rxStrictMode,
                                     config.allowLooseSale);
  }
  if (auto *shift = flagsOf(ref, requireShiftProvider, slug)) shift->updateFromSiteConfig(config.requireShift);
  if (auto *tradeIn = flagsOf(ref, tradeInKycStrictProvider, slug)) tradeIn->updateFromSiteConfig(config.tradeInKycStrict);
  if (auto *currency = flagsOf(ref, tenantCurrencyProvider, slug)) currency->updateFromSiteConfig(config.currency);
}

// Who is signed in to which shop, and whether the server has answered for that session yet: a sign-in, a
// sign-out or an offline session that comes online asks for the configuration again, with its own token.
const Provider<std::optional<QString>> siteConfigSessionProvider{
    QStringLiteral("siteConfigSessionProvider"), [](Ref &ref) -> std::optional<QString> {
      const AuthState state = ref.watch(authNotifierProvider);
      const auto *signedIn = std::get_if<Authenticated>(&state);
      if (!signedIn) return std::nullopt;
      // An offline session reads like "shop/7/offline" and becomes "shop/7" once online; that
      // change of value is what triggers a new load.
      return signedIn->workspace.slug + QLatin1Char('/') + signedIn->user.id +
             (signedIn->offline ? QStringLiteral("/offline") : QString());
    }};

// The shop's last good answer as this device kept it; none when nothing readable is kept.
QCoro::Task<std::optional<SiteConfig>> keptSiteConfig(std::shared_ptr<SecureStore> store, QString slug) {
  if (!store || slug.isEmpty()) co_return std::nullopt;
  std::optional<QString> text;
  try {
    text = co_await store->read(keptSiteConfigKey(slug));
  } catch (...) {
    // A store that cannot be read counts as having no copy, so the caller still gets a
    // configuration.
    co_return std::nullopt;
  }
  if (!text) co_return std::nullopt;
  const std::optional<Json> kept = parseJson(*text);
  if (!kept || !kept->is_object()) co_return std::nullopt;
  Result<SiteConfig, QString> parsed = SiteConfig::fromJson(*kept, false);
  if (parsed.isErr()) co_return std::nullopt;
  SiteConfig config = std::move(parsed.value());
  // Set after parsing because the stored JSON is the server's own answer and says nothing about
  // being a copy.
  config.isKeptCopy = true;
  co_return config;
}

// Ref is taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<SiteConfig> loadSiteConfig(Ref ref) {
  // Shared with the dispose callback, which may run while the coroutine waits and may also outlast
  // it.
  auto disposed = std::make_shared<bool>(false);
  ref.onDispose([disposed] { *disposed = true; });
  // Both watches come before the early return and the first wait, so a load that ends in the
  // defaults for want of a client is still run again when a client or session appears.
  const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
  (void)ref.watch(siteConfigSessionProvider);
  if (!client) co_return fallbackSiteConfig();
  // Fixed before the request, so the answer is kept under the shop it was asked for, even if
  // another becomes active meanwhile.
  const QString slug = client->slug();
  const std::shared_ptr<SecureStore> store = ref.read(secureStoreProvider);

  const ApiResult answer = co_await client->getJson(QStringLiteral("/api/site-config"));
  if (answer.isErr()) {
    // A failed read is no news about the shop: the last good answer stands, never the blank defaults.
    std::optional<SiteConfig> kept = co_await keptSiteConfig(store, slug);
    co_return kept ? std::move(*kept) : fallbackSiteConfig();
  }
  Result<SiteConfig, QString> parsed = SiteConfig::fromJson(answer.value(), false);
  // A malformed answer surfaces as an error and does not fall back to the kept copy, which stays
  // untouched.
  if (parsed.isErr()) throw SiteConfigFormatError(parsed.error());
  SiteConfig config = std::move(parsed.value());
  // Once disposed, the load still returns its result but neither touches the flags through ref nor
  // writes to the store.
  if (*disposed || !ref.mounted()) co_return config;
  // Done before the store write, because that is another wait during which ref could be disposed.
  pushCachedFlags(ref, config, slug);
  if (store && !slug.isEmpty()) {
    try {
      // Keeps the whole answer, not the parsed struct, so keys that fromJson does not read survive
      // as well.
      co_await store->write(keptSiteConfigKey(slug), dumpJson(answer.value()));
    } catch (...) {
      // Without the kept copy an offline start prints the built-in blank until the server answers again.
    }
  }
  co_return config;
}

}  // namespace site_config_detail

const FutureProvider<SiteConfig> siteConfigProvider{
    QStringLiteral("siteConfigProvider"),
    [](Ref ref) { return site_config_detail::loadSiteConfig(std::move(ref)); }, Lifetime::autoDispose};

bool canSaveSiteConfig(ProviderContainer &container) { return container.read(apiClientProvider) != nullptr; }

// None means nothing was sent, while a failed request comes back as an ApiResult holding the
// error. siteConfigProvider is not invalidated here; a caller that wants the new values loaded
// does that itself.
QCoro::Task<std::optional<ApiResult>> saveSiteConfig(ProviderContainer &container, Json fields) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  co_return co_await api->postJson(QStringLiteral("/api/site-config"), std::move(fields));
}

}  // namespace tavro
