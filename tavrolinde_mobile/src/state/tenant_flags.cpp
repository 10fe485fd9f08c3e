/*
 * Holds a workspace's settings as notifiers that start from a default, take the value stored on
 * the device and give way to the server's. The provider builds a notifier for the active slug and
 * starts hydrate() in the background, while the server's values come in through refresh(), which
 * also writes them to the store. The two can overlap: refreshed_ makes the server's value win
 * whichever ends first. Derived classes supply the text form through encode() and decode(), and
 * the currency also drives the display currency of Money.
 */
#include "tavrolinde_mobile/src/state/tenant_flags.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

// Base key "flag" and slug "acme" give "flag:acme", so workspaces do not share an entry; the bare
// base key is the device-wide entry that hydrate() takes over.
QString tenantFlagStoreKey(const char *baseKey, const QString &slug) {
  return QString::fromLatin1(baseKey) + QLatin1Char(':') + slug;
}

// An absent argument keeps the current value, and allowLooseSale is carried over as it is.
TenantComplianceFlags TenantComplianceFlags::copyWith(std::optional<bool> ncd, std::optional<bool> arc,
                                                      std::optional<bool> rx) const {
  return TenantComplianceFlags{ncd.value_or(ncdStrictMode), arc.value_or(arcStrictMode), rx.value_or(rxStrictMode),
                               allowLooseSale};
}

// The key names must match those in fromStoredText(), where a key that is not found silently
// becomes its default.
QString TenantComplianceFlags::toStoredText() const {
  Json json = Json::object();
  json["ncd_strict_mode"] = ncdStrictMode;
  json["arc_strict_mode"] = arcStrictMode;
  json["rx_strict_mode"] = rxStrictMode;
  json["allow_loose_sale"] = allowLooseSale;
  return dumpJson(json);
}

std::optional<TenantComplianceFlags> TenantComplianceFlags::fromStoredText(const QString &text) {
  if (text.isEmpty()) return std::nullopt;
  const std::optional<Json> json = parseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  // The defaults differ: a missing strict flag reads as false, a missing allow_loose_sale as true.
  // So {"rx_strict_mode": true} gives false, false, true, true.
  return TenantComplianceFlags{readBool(*json, "ncd_strict_mode") == true, readBool(*json, "arc_strict_mode") == true,
                               readBool(*json, "rx_strict_mode") == true, readBool(*json, "allow_loose_sale") != false};
}

// The code is also the stored form of the currency, so it has to stay readable by
// currencyFromCode().
QString currencyCode(Currency currency) {
  switch (currency) {
    case Currency::bdt: return QStringLiteral("BDT");
    case Currency::usd: return QStringLiteral("USD");
    case Currency::eur: return QStringLiteral("EUR");
    case Currency::inr: return QStringLiteral("INR");
  }
  return QStringLiteral("BDT");
}

namespace tenant_flags_detail {

// An empty context means no report: the currency notifier passes empty ones, so its store failures
// stay silent.
void reportStoreFailure(const QString &context, const std::exception &error) {
  if (context.isEmpty()) return;
  reportError(QString::fromUtf8(error.what()), QString(), context);
}

}  // namespace tenant_flags_detail

// --- The shared machinery ---------------------------------------------------------------------------------

template <class S>
TenantFlagNotifier<S>::TenantFlagNotifier(S initial, std::shared_ptr<SecureStore> store, std::optional<QString> slug,
                                          Keys keys)
    : StateNotifier<S>(std::move(initial)), store_(std::move(store)), slug_(std::move(slug)), keys_(std::move(keys)) {}

template <class S>
QCoro::Task<void> TenantFlagNotifier<S>::hydrate() {
  // Holds the notifier through the waits below, since its provider may let go of it when the
  // workspace changes.
  const auto alive = this->keepAlive();
  if (!slug_ || !store_) {
    restored_ = true;
    co_return;
  }
  const QString key = tenantFlagStoreKey(keys_.baseKey, *slug_);
  const QString sharedKey = QString::fromLatin1(keys_.baseKey);
  std::optional<QString> text;
  try {
    text = co_await store_->read(key);
    // Checked again after the wait: a notifier already disposed must not claim the shared value
    // for a workspace that was left.
    if (!text && this->mounted()) {
      // A value kept by an earlier build for the whole device: it becomes this workspace's.
      const std::optional<QString> shared = co_await store_->read(sharedKey);
      if (shared) {
        // A refresh that came first already wrote the current value; the old one only goes away.
        if (!refreshed_) co_await store_->write(key, *shared);
        // Reached only once any needed write went through: a failed write throws past this line
        // and leaves the shared value for the next hydrate.
        co_await store_->remove(sharedKey);
        text = shared;
      }
    }
  } catch (const std::exception &error) {
    tenant_flags_detail::reportStoreFailure(keys_.hydrateContext, error);
  }
  // Set after a store failure too, so it says that the attempt has ended, not that a value was
  // found.
  restored_ = true;
  // The server's value, once it arrived, is the current one.
  if (!this->mounted() || refreshed_ || !text) co_return;
  // Text that does not decode leaves the initial value in place.
  if (const std::optional<S> value = decode(*text)) {
    this->setState(*value);
    onRestored();
  }
}

template <class S>
void TenantFlagNotifier<S>::refresh(S next) {
  // Set before the comparison, because an unchanged value from the server must also beat the
  // stored one. With initial false, server false and "true" in the store, a hydrate still running
  // would otherwise switch the state to true.
  refreshed_ = true;
  if (next == this->state()) return;
  this->setState(std::move(next));
  persist();
}

template <class S>
void TenantFlagNotifier<S>::persist() {
  if (!slug_ || !store_) return;
  // The lambda captures nothing and takes all it needs as parameters, which the coroutine keeps as
  // its own copies. The write can therefore finish after the notifier is gone, and it stores the
  // state as it was at this call.
  fireAndForget(
      [](std::shared_ptr<SecureStore> store, QString key, QString text, QString context) -> QCoro::Task<void> {
        try {
          co_await store->write(key, text);
        } catch (const std::exception &error) {
          tenant_flags_detail::reportStoreFailure(context, error);
        }
      }(store_, tenantFlagStoreKey(keys_.baseKey, *slug_), encode(this->state()), keys_.persistContext),
      QStringLiteral("tenant flag persist"));
}

// The member bodies are in this source file, so each state type needs its instantiation here; a
// new one without it fails to link.
template class TenantFlagNotifier<TenantComplianceFlags>;
template class TenantFlagNotifier<bool>;
template class TenantFlagNotifier<Currency>;

// --- The four flags ---------------------------------------------------------------------------------------

ComplianceFlagsNotifier::ComplianceFlagsNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug)
    : TenantFlagNotifier(TenantComplianceFlags{}, std::move(store), std::move(slug),
                         Keys{kComplianceFlagsStoreKey, QStringLiteral("site_config.compliance_flags_hydrate"),
                              QStringLiteral("site_config.compliance_flags_persist")}) {}

void ComplianceFlagsNotifier::updateFromSiteConfig(bool ncdStrictMode, bool arcStrictMode, bool rxStrictMode,
                                                   bool allowLooseSale) {
  refresh(TenantComplianceFlags{ncdStrictMode, arcStrictMode, rxStrictMode, allowLooseSale});
}

QString ComplianceFlagsNotifier::encode(const TenantComplianceFlags &state) const { return state.toStoredText(); }

std::optional<TenantComplianceFlags> ComplianceFlagsNotifier::decode(const QString &text) const {
  return TenantComplianceFlags::fromStoredText(text);
}

QString StoredBoolFlagNotifier::encode(const bool &state) const {
  return state ? QStringLiteral("true") : QStringLiteral("false");
}

// Never empty: other text, such as "TRUE" or "1", reads as false and still counts as a restored
// value.
std::optional<bool> StoredBoolFlagNotifier::decode(const QString &text) const { return text == QLatin1String("true"); }

RequireShiftNotifier::RequireShiftNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug)
    : StoredBoolFlagNotifier(false, std::move(store), std::move(slug),
                             Keys{kRequireShiftStoreKey, QStringLiteral("site_config.require_shift_hydrate"),
                                  QStringLiteral("site_config.require_shift_persist")}) {}

TradeInKycStrictNotifier::TradeInKycStrictNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug)
    : StoredBoolFlagNotifier(false, std::move(store), std::move(slug),
                             Keys{kTradeInKycStrictStoreKey, QStringLiteral("site_config.trade_in_kyc_hydrate"),
                                  QStringLiteral("site_config.trade_in_kyc_persist")}) {}

TenantCurrencyNotifier::TenantCurrencyNotifier(std::shared_ptr<SecureStore> store, std::optional<QString> slug)
    : TenantFlagNotifier(Currency::bdt, std::move(store), std::move(slug), Keys{kTenantCurrencyStoreKey, {}, {}}) {
  // A workspace without a stored currency shows taka, not the currency of the one before it.
  Money::setDisplayCurrency(Currency::bdt);
}

void TenantCurrencyNotifier::updateFromSiteConfig(const QString &currencyCodeText) {
  const Currency currency = currencyFromCode(currencyCodeText);
  // Set ahead of refresh(), so that listeners told of the new state already find amounts shown in
  // the new currency.
  Money::setDisplayCurrency(currency);
  refresh(currency);
}

QString TenantCurrencyNotifier::encode(const Currency &state) const { return currencyCode(state); }

std::optional<Currency> TenantCurrencyNotifier::decode(const QString &text) const { return currencyFromCode(text); }

// Runs after the state is set, so state() is the restored currency. It is skipped when a refresh
// came first, as updateFromSiteConfig() has then set the display currency already.
void TenantCurrencyNotifier::onRestored() { Money::setDisplayCurrency(state()); }

// --- Providers --------------------------------------------------------------------------------------------

namespace tenant_flags_detail {

// Watching the slug and the store means that a change of either builds a new notifier. Hydration
// starts only after construction because it calls decode() and onRestored(), which the derived
// class overrides; it is not waited for, so readers may see the default first.
template <class N>
std::shared_ptr<N> makeFlagNotifier(Ref &ref, const QString &tag) {
  std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
  auto notifier = std::make_shared<N>(ref.watch(secureStoreProvider), std::move(slug));
  fireAndForget(notifier->hydrate(), tag);
  return notifier;
}

}  // namespace tenant_flags_detail

const StateNotifierProvider<ComplianceFlagsNotifier> tenantComplianceFlagsProvider{
    QStringLiteral("tenantComplianceFlagsProvider"), [](Ref &ref) {
      return tenant_flags_detail::makeFlagNotifier<ComplianceFlagsNotifier>(ref,
                                                                             QStringLiteral("compliance flags hydrate"));
    }};

const StateNotifierProvider<RequireShiftNotifier> requireShiftProvider{
    QStringLiteral("requireShiftProvider"), [](Ref &ref) {
      return tenant_flags_detail::makeFlagNotifier<RequireShiftNotifier>(ref, QStringLiteral("require shift hydrate"));
    }};

const StateNotifierProvider<TradeInKycStrictNotifier> tradeInKycStrictProvider{
    QStringLiteral("tradeInKycStrictProvider"), [](Ref &ref) {
      return tenant_flags_detail::makeFlagNotifier<TradeInKycStrictNotifier>(ref,
                                                                              QStringLiteral("trade-in kyc hydrate"));
    }};

// Building this notifier has an effect beyond its own state: the display currency goes back to
// taka until a stored or served one arrives.
const StateNotifierProvider<TenantCurrencyNotifier> tenantCurrencyProvider{
    QStringLiteral("tenantCurrencyProvider"), [](Ref &ref) {
      return tenant_flags_detail::makeFlagNotifier<TenantCurrencyNotifier>(ref,
                                                                            QStringLiteral("tenant currency hydrate"));
    }};

}  // namespace tavro
