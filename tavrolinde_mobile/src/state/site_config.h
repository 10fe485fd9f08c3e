// The tenant's shop-level setup held by the server ("/api/site-config"): business identity and tax
// numbers, receipt layout and texts, theme preset, currency, payment wallets, point-of-sale quick keys and
// discounts, the cashier's discount limit, the instalment offer and the compliance and shift switches.
//
// siteConfigProvider loads it for the active workspace, and again at every sign-in and sign-out, so that the
// request carries the session's own token. Each good answer is kept on the device for its shop; when the
// request fails that kept copy stands in (isKeptCopy), and only without one the built-in defaults with
// isFallback set (never an error). An answer with a wrong type under a text key is an error. Every
// successful load also refreshes the cached tenant flags (tenant_flags.h).
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/emi_config.h"
#include "tavrolinde_mobile/src/pos/quick_discount_preset.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavro {

struct SiteConfig {
  QString businessName;
  QString legalEntity;
  QString bin;
  QString tin;
  QString address;
  double vatPct = 0.0;
  std::optional<QString> statutoryIdentityConfirmedAt;
  QString themePreset = QStringLiteral("emerald-trust");
  QString currency = QStringLiteral("BDT");  // the code as the server sent it
  QString receiptWidth = QStringLiteral("58mm");
  QString salePrintDefault = QStringLiteral("thermal");
  QString receiptHeader;
  QString receiptFooter;
  QString receiptWarrantyTerms;
  bool receiptShowKhataBalance = true;
  bool ncdStrictMode = false;
  bool arcStrictMode = false;
  bool rxStrictMode = false;
  bool allowLooseSale = true;
  bool requireShift = false;
  bool tradeInKycStrict = false;
  std::optional<QString> whatsappWaMeNumber;
  std::optional<QString> bkashMerchantMsisdn;
  std::optional<QString> nagadMerchantMsisdn;
  std::optional<QString> bkashQrImageUrl;
  std::optional<QString> nagadQrImageUrl;
  QStringList posQuickKeys;
  QList<QuickDiscountPreset> posQuickDiscounts;
  std::optional<qint64> cashierMaxDiscountBps;
  std::optional<EmiConfig> emi;
  // Built from the built-in defaults instead of the server's answer.
  bool isFallback = false;
  // The last answer the server gave this device for the shop, read because the server could not be asked
  // now (offline, or before anyone signed in).
  bool isKeptCopy = false;

  Currency currencyValue() const { return currencyFromCode(currency); }

  // Err names the key whose value has the wrong type ("business_name must be a text").
  static Result<SiteConfig, QString> fromJson(const Json &object, bool isFallback);

  bool operator==(const SiteConfig &) const = default;
};

// The answer the program assumes without the server: empty identity, "emerald-trust", "bn", "BDT",
// "Asia/Dhaka", "58mm", "thermal".
Json builtInSiteConfigJson();
// SiteConfig::fromJson of the built-in defaults, with isFallback set.
SiteConfig fallbackSiteConfig();

// A percentage (any JSON number from 0 to 100) in basis points, halves away from zero; none otherwise.
std::optional<qint64> bpsFromPct(const Json &value);
// The trimmed text, or none when nothing is left.
std::optional<QString> nullIfBlank(const std::optional<QString> &text);

// Whether the shop's setup can be changed now: the active workspace has an API client (someone is signed in).
bool canSaveSiteConfig(ProviderContainer &container);
// Sends changed fields of the shop's setup (POST "/api/site-config") and hands back the server's answer;
// none without an API client, when nothing is sent.
QCoro::Task<std::optional<ApiResult>> saveSiteConfig(ProviderContainer &container, Json fields);

// The error value of siteConfigProvider when the server's answer cannot be read.
class SiteConfigFormatError : public std::runtime_error {
 public:
  explicit SiteConfigFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The encrypted store's key of a shop's kept configuration: "site_config_v1:" and its slug.
QString keptSiteConfigKey(const QString &slug);

// Auto-disposed; rebuilt when the API client or the signed-in session changes, or a writer invalidates it.
extern const FutureProvider<SiteConfig> siteConfigProvider;

}  // namespace tavro
