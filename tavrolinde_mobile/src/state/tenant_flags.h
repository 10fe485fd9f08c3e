// The four values of the site configuration that must be known offline and before the configuration has
// loaded: the compliance flags, whether sales need an open shift, the strict identity check of trade-ins
// and the tenant currency.
//
// Each is a state notifier that keeps the last value of the active workspace in the encrypted store under
// its key followed by ":" and the workspace slug ("require_shift_v1:dhaka-pharma"), restores it when it is
// made, and is refreshed by every successful site-configuration load. The providers follow the active
// workspace: after a switch they are rebuilt for the new workspace, so its stored values (or the defaults)
// hold at once, never the previous workspace's. Without an active workspace they hold the defaults and
// store nothing.
//
// Earlier builds kept one value per device under the bare key; the first workspace that reads a flag it has
// no value of yet takes that value over, and the bare key is removed, so it moves to exactly one workspace.
//
// The tenant currency also sets the app-wide display currency (Money::setDisplayCurrency) whenever it is
// made, restored or refreshed. Keep it listened to for the whole run (the root view does), so that it is
// rebuilt at the moment the workspace changes.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

inline constexpr const char *kComplianceFlagsStoreKey = "compliance_flags_v1";
inline constexpr const char *kRequireShiftStoreKey = "require_shift_v1";
inline constexpr const char *kTradeInKycStrictStoreKey = "trade_in_kyc_strict_v1";
inline constexpr const char *kTenantCurrencyStoreKey = "tenant_currency_v1";

// The store key of one flag for one workspace: base + ":" + slug.
QString tenantFlagStoreKey(const char *baseKey, const QString &slug);

struct TenantComplianceFlags {
  bool ncdStrictMode = false;
  bool arcStrictMode = false;
  bool rxStrictMode = false;
  bool allowLooseSale = true;

  // The loose-sale flag is carried over unchanged.
  TenantComplianceFlags copyWith(std::optional<bool> ncd = std::nullopt, std::optional<bool> arc = std::nullopt,
                                 std::optional<bool> rx = std::nullopt) const;

  // {"ncd_strict_mode":…, "arc_strict_mode":…, "rx_strict_mode":…, "allow_loose_sale":…}
  QString toStoredText() const;
  // The three strict modes are true only when exactly true, loose sale true unless exactly false; none
  // when the text is empty or not a JSON object.
  static std::optional<TenantComplianceFlags> fromStoredText(const QString &text);

  bool operator==(const TenantComplianceFlags &) const = default;
};

// What the four notifiers share: the workspace they belong to, restoring (with the move of the old shared
// key) and writing.
template <class S>
class TenantFlagNotifier : public StateNotifier<S> {
 public:
  // The workspace whose value this holds; none without an active workspace.
  const std::optional<QString> &workspaceSlug() const { return slug_; }
  // Whether restoring has ended (with a value, without one, or failed).
  bool restored() const { return restored_; }

  // Reads the stored value; the provider starts it once after making the notifier.
  QCoro::Task<void> hydrate();

 protected:
  struct Keys {
    const char *baseKey;
    // Contexts of the crash-log entries for failed reads and writes; empty: failures are silent.
    QString hydrateContext;
    QString persistContext;
  };

  TenantFlagNotifier(S initial, std::shared_ptr<SecureStore> store, std::optional<QString> slug, Keys keys);

  // Sets a refreshed value: a restore that ends later no longer replaces it. Writes only a changed value.
  void refresh(S next);

  virtual QString encode(const S &state) const = 0;
  virtual std::optional<S> decode(const QString &text) const = 0;
  // After the state was set from the store.
  virtual void onRestored() {}

 private:
  void persist();

  std::shared_ptr<SecureStore> store_;
  std::optional<QString> slug_;
  Keys keys_;
  bool refreshed_ = false;
  bool restored_ = false;
};

class ComplianceFlagsNotifier final : public TenantFlagNotifier<TenantComplianceFlags> {
 public:
  ComplianceFlagsNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug);
  void updateFromSiteConfig(bool ncdStrictMode, bool arcStrictMode, bool rxStrictMode, bool allowLooseSale);

 protected:
  QString encode(const TenantComplianceFlags &state) const override;
  std::optional<TenantComplianceFlags> decode(const QString &text) const override;
};

// A flag stored as "true" or "false"; only the text "true" restores true.
class StoredBoolFlagNotifier : public TenantFlagNotifier<bool> {
 public:
  void updateFromSiteConfig(bool value) { refresh(value); }

 protected:
  using TenantFlagNotifier<bool>::TenantFlagNotifier;
  QString encode(const bool &state) const override;
  std::optional<bool> decode(const QString &text) const override;
};

class RequireShiftNotifier final : public StoredBoolFlagNotifier {
 public:
  RequireShiftNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug);
};

class TradeInKycStrictNotifier final : public StoredBoolFlagNotifier {
 public:
  TradeInKycStrictNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug);
};

class TenantCurrencyNotifier final : public TenantFlagNotifier<Currency> {
 public:
  // Sets the display currency to BDT until a stored value says otherwise.
  TenantCurrencyNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug);
  // Sets the display currency in every case; stores only a changed currency. Failed writes are ignored.
  void updateFromSiteConfig(const QString &currencyCode);

 protected:
  QString encode(const Currency &state) const override;
  std::optional<Currency> decode(const QString &text) const override;
  void onRestored() override;
};

// The code stored for a currency: "BDT", "USD", "EUR", "INR".
QString currencyCode(Currency currency);

// Never disposed; rebuilt (and restored) when the active workspace's slug changes.
extern const StateNotifierProvider<ComplianceFlagsNotifier> tenantComplianceFlagsProvider;
extern const StateNotifierProvider<RequireShiftNotifier> requireShiftProvider;
extern const StateNotifierProvider<TradeInKycStrictNotifier> tradeInKycStrictProvider;
extern const StateNotifierProvider<TenantCurrencyNotifier> tenantCurrencyProvider;

// The same providers under the names the point of sale, the cart guard and the trade-in intake read.
inline const StateNotifierProvider<ComplianceFlagsNotifier> &complianceFlagsProvider = tenantComplianceFlagsProvider;
inline const StateNotifierProvider<RequireShiftNotifier> &requireShiftStoreProvider = requireShiftProvider;
inline const StateNotifierProvider<TradeInKycStrictNotifier> &tradeInKycStrictStoreProvider = tradeInKycStrictProvider;
inline const StateNotifierProvider<TenantCurrencyNotifier> &tenantCurrencyStoreProvider = tenantCurrencyProvider;

}  // namespace tavro
