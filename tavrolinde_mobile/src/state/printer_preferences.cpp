/*
 * Keeps this device's printer choices as observable state and mirrors them to the secure store as
 * short texts. A provider builds its notifier through restored(), which starts hydrate() without
 * waiting for it, so readers first see the initial value and get the stored one later, if decode()
 * accepts it. Setters prepare both the new state and its text and hand them to publish(), which
 * changes the state before it writes. The flag changedBeforeRead_ joins the two paths: once
 * publish() has run, a read still under way no longer touches the state.
 */
#include "tavrolinde_mobile/src/state/printer_preferences.h"

#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace tavro {

namespace printer_preferences_detail {

// Turns an empty text into none, so one result can serve both as the unset state and as
// publish()'s signal to delete the key.
std::optional<QString> nonEmpty(const QString &stored) {
  if (stored.isEmpty()) return std::nullopt;
  return stored;
}

// Yields a whole int, not a checked port number: the text "0" comes back as 0, and it is
// isConfigured() that then treats the printer as not set up.
int portOf(const Json *value) {
  if (!value || value->is_null()) return 9100;
  if (value->is_number()) {
    const double number = std::trunc(value->get<double>());
    // The range test has to come before the cast, because converting a double outside int's range
    // is undefined behaviour; isfinite() also turns away NaN and infinities. A stored 9100.7 is
    // already 9100 here, while 1e12 falls back to the default.
    if (std::isfinite(number) && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return int(number);
    }
    return 9100;
  }
  // Values that are neither number nor text are dumped as JSON and fail the parse: true becomes
  // "true", which toInt() rejects, so the result is 9100.
  const QString text = value->is_string() ? qStringFromUtf8(value->get<std::string>()) : qStringFromUtf8(value->dump());
  bool ok = false;
  const int parsed = text.toInt(&ok);
  return ok ? parsed : 9100;
}

template <class N>
std::shared_ptr<N> restored(Ref &ref) {
  auto notifier = std::make_shared<N>(ref.watch(secureStoreProvider));
  // The provider has to return its notifier at once, so the read runs detached and its result
  // arrives through setState().
  fireAndForget(notifier->hydrate(), QStringLiteral("printer preference read"));
  return notifier;
}

}  // namespace printer_preferences_detail

using namespace printer_preferences_detail;

bool PrinterNetworkSettings::isConfigured() const { return enabled && !host.trimmed().isEmpty() && port > 0; }

Json PrinterNetworkSettings::toJson() const {
  Json object = Json::object();
  object["enabled"] = enabled;
  object["host"] = utf8FromQString(host);
  object["port"] = port;
  return object;
}

PrinterNetworkSettings PrinterNetworkSettings::fromJson(const Json &object) {
  PrinterNetworkSettings settings;
  // Comparing optionals makes an empty result count as off, just like a stored false.
  settings.enabled = readBool(object, "enabled") == std::optional<bool>(true);
  settings.host = readString(object, "host").value_or(QString()).trimmed();
  settings.port = portOf(findField(object, "port"));
  return settings;
}

// Copies the whole value, so host and port survive switching the printer off and on again.
PrinterNetworkSettings PrinterNetworkSettings::copyWith(bool enabledNow) const {
  PrinterNetworkSettings next = *this;
  next.enabled = enabledNow;
  return next;
}

// Covers the same three fields as the defaulted ==, so equal settings hash alike. A field added to
// the struct joins == by itself but joins the hash only when listed here.
size_t qHash(const PrinterNetworkSettings &settings, size_t seed) noexcept {
  return qHashMulti(seed, settings.enabled, settings.host, settings.port);
}

// Ends quietly with the state unchanged when the read throws, nothing is stored, or decode()
// throws or returns none.
template <class T>
QCoro::Task<void> StoredDevicePreference<T>::hydrate() {
  // Held in the coroutine frame across the co_await, so the notifier's members are still valid
  // when the read resumes, even if its owner has let go of it.
  const auto alive = this->keepAlive();
  std::optional<QString> stored;
  try {
    stored = co_await store_->read(key_);
  } catch (const std::exception &) {
    co_return;
  }
  // Tested after the await because both flags can change while the read is suspended. If the store
  // holds "true" and setEnabled(false) runs meanwhile, the read may still deliver "true", but the
  // state stays false.
  if (!this->mounted() || changedBeforeRead_ || !stored) co_return;
  std::optional<T> value;
  try {
    value = decode(*stored);
  } catch (const std::exception &) {
    co_return;
  }
  // When T is itself an optional, the outer level only says whether to touch the state; the inner
  // one is the new value.
  if (value) this->setState(std::move(*value));
}

// Takes both parameters by value, so they live in the coroutine frame and outlast the caller's
// variables while the write is suspended.
template <class T>
QCoro::Task<void> StoredDevicePreference<T>::publish(T value, std::optional<QString> stored) {
  const auto alive = this->keepAlive();
  // Set before the first co_await, so a hydrate() that resumes during the write already sees it.
  // It is never reset.
  changedBeforeRead_ = true;
  this->setState(std::move(value));
  try {
    if (stored) {
      co_await store_->write(key_, *stored);
    } else {
      co_await store_->remove(key_);
    }
  } catch (const std::exception &) {
    // The new value stays in memory; the stored one comes back at the next start.
  }
}

// The template's bodies are in this .cpp, so each T in use needs an instantiation here; a notifier
// with a new T would otherwise fail to link. One line can serve several notifiers, as bool does
// for both switches.
template class StoredDevicePreference<PrinterNetworkSettings>;
template class StoredDevicePreference<std::optional<QString>>;
template class StoredDevicePreference<bool>;
template class StoredDevicePreference<ReceiptWidth>;
template class StoredDevicePreference<QString>;

PrinterNetworkSettingsNotifier::PrinterNetworkSettingsNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kPrinterNetworkKey), PrinterNetworkSettings{}) {}

QCoro::Task<void> PrinterNetworkSettingsNotifier::setSettings(QString host, int port) {
  PrinterNetworkSettings next;
  next.enabled = true;
  next.host = host.trimmed();
  next.port = port;
  // The text is made while next still holds its values; the call below moves them away.
  std::optional<QString> text = dumpJson(next.toJson());
  co_await publish(std::move(next), std::move(text));
}

QCoro::Task<void> PrinterNetworkSettingsNotifier::setEnabled(bool enabled) {
  PrinterNetworkSettings next = state().copyWith(enabled);
  std::optional<QString> text = dumpJson(next.toJson());
  co_await publish(std::move(next), std::move(text));
}

QCoro::Task<void> PrinterNetworkSettingsNotifier::clear() {
  PrinterNetworkSettings unset;
  std::optional<QString> none;
  co_await publish(std::move(unset), std::move(none));
}

// Rejects only text that is not a JSON object; within an object each field falls back by itself.
// {"host":" till ","port":"9101"} gives a disabled printer with host "till" and port 9101.
std::optional<PrinterNetworkSettings> PrinterNetworkSettingsNotifier::decode(const QString &stored) const {
  if (stored.isEmpty()) return std::nullopt;
  const std::optional<Json> decoded = parseJson(stored);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return PrinterNetworkSettings::fromJson(*decoded);
}

UsbPrinterNameNotifier::UsbPrinterNameNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kPrinterUsbUrlKey), std::nullopt) {}

QCoro::Task<void> UsbPrinterNameNotifier::setUrl(QString url) {
  std::optional<QString> next = nonEmpty(url);
  // A copy, since the value is needed twice: next becomes the state, text decides between writing
  // and deleting.
  std::optional<QString> text = next;
  co_await publish(std::move(next), std::move(text));
}

// None on the outside means nothing usable was stored; a present outer value carries the name
// itself.
std::optional<std::optional<QString>> UsbPrinterNameNotifier::decode(const QString &stored) const {
  if (stored.isEmpty()) return std::nullopt;
  return std::optional<QString>(stored);
}

LastUsedPrinterNotifier::LastUsedPrinterNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kLastUsedPrinterKey), std::nullopt) {}

QCoro::Task<void> LastUsedPrinterNotifier::setId(QString id) {
  std::optional<QString> next = nonEmpty(id);
  std::optional<QString> text = next;
  co_await publish(std::move(next), std::move(text));
}

std::optional<std::optional<QString>> LastUsedPrinterNotifier::decode(const QString &stored) const {
  if (stored.isEmpty()) return std::nullopt;
  return std::optional<QString>(stored);
}

SunmiEnabledNotifier::SunmiEnabledNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kSunmiEnabledKey), true) {}

QCoro::Task<void> SunmiEnabledNotifier::setEnabled(bool enabled) {
  std::optional<QString> text = enabled ? QStringLiteral("true") : QStringLiteral("false");
  co_await publish(enabled, std::move(text));
}

// Depends on the constructor's initial true: a stored "true" returns none and simply leaves that
// value standing. With another initial value, "true" would need a branch of its own.
std::optional<bool> SunmiEnabledNotifier::decode(const QString &stored) const {
  if (stored == QLatin1String("false") || stored == QLatin1String("0")) return false;
  return std::nullopt;
}

PrintStationEnabledNotifier::PrintStationEnabledNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kPrintStationEnabledKey), false) {}

QCoro::Task<void> PrintStationEnabledNotifier::setEnabled(bool enabled) {
  std::optional<QString> text = enabled ? QStringLiteral("true") : QStringLiteral("false");
  co_await publish(enabled, std::move(text));
}

// The mirror of the built-in printer's switch: the initial value is false, so only the "on" texts
// need decoding and a stored "false" returns none.
std::optional<bool> PrintStationEnabledNotifier::decode(const QString &stored) const {
  if (stored == QLatin1String("true") || stored == QLatin1String("1")) return true;
  return std::nullopt;
}

PaperWidthNotifier::PaperWidthNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kPaperWidthKey), ReceiptWidth::mm58) {}

QCoro::Task<void> PaperWidthNotifier::setWidth(ReceiptWidth width) {
  // Must write texts that decode() knows; every width other than mm80 is stored as "58".
  std::optional<QString> text = width == ReceiptWidth::mm80 ? QStringLiteral("80") : QStringLiteral("58");
  co_await publish(width, std::move(text));
}

// Unknown text returns none, which ends as 58 mm only because the constructor starts there.
std::optional<ReceiptWidth> PaperWidthNotifier::decode(const QString &stored) const {
  if (stored == QLatin1String("80")) return ReceiptWidth::mm80;
  if (stored == QLatin1String("58")) return ReceiptWidth::mm58;
  return std::nullopt;
}

SalePrintDeviceChoiceNotifier::SalePrintDeviceChoiceNotifier(std::shared_ptr<SecureStore> store)
    : StoredDevicePreference(std::move(store), QString::fromLatin1(kSalePrintDeviceChoiceKey), QStringLiteral("follow")) {}

QCoro::Task<void> SalePrintDeviceChoiceNotifier::setChoice(QString choice) {
  // Normalised before use, so the state and the stored text come from the same cleaned value.
  QString normalised = readDeviceSalePrintChoice(Json(utf8FromQString(choice)));
  std::optional<QString> text;
  // Copied before normalised is moved below. For "follow" text stays empty, and publish() removes
  // the key.
  if (normalised != QLatin1String("follow")) text = normalised;
  co_await publish(std::move(normalised), std::move(text));
}

// Runs stored text through the same normaliser as setChoice(), so it never returns none: a text
// the normaliser does not know still ends as a valid choice.
std::optional<QString> SalePrintDeviceChoiceNotifier::decode(const QString &stored) const {
  return readDeviceSalePrintChoice(Json(utf8FromQString(stored)));
}

// These go through restored() because constructing a notifier alone does not start its read; it
// would stay at its initial value. The header's extern declarations give these const objects
// external linkage, which namespace-scope constants lack by default.
const StateNotifierProvider<PrinterNetworkSettingsNotifier> printerNetworkSettingsProvider{
    QStringLiteral("printerNetworkSettingsProvider"), [](Ref &ref) { return restored<PrinterNetworkSettingsNotifier>(ref); }};
const StateNotifierProvider<UsbPrinterNameNotifier> usbPrinterNameProvider{
    QStringLiteral("usbPrinterNameProvider"), [](Ref &ref) { return restored<UsbPrinterNameNotifier>(ref); }};
const StateNotifierProvider<LastUsedPrinterNotifier> lastUsedPrinterIdProvider{
    QStringLiteral("lastUsedPrinterIdProvider"), [](Ref &ref) { return restored<LastUsedPrinterNotifier>(ref); }};
const StateNotifierProvider<SunmiEnabledNotifier> sunmiEnabledProvider{
    QStringLiteral("sunmiEnabledProvider"), [](Ref &ref) { return restored<SunmiEnabledNotifier>(ref); }};
const StateNotifierProvider<PrintStationEnabledNotifier> printStationEnabledProvider{
    QStringLiteral("printStationEnabledProvider"), [](Ref &ref) { return restored<PrintStationEnabledNotifier>(ref); }};
const StateNotifierProvider<PaperWidthNotifier> paperWidthProvider{
    QStringLiteral("paperWidthProvider"), [](Ref &ref) { return restored<PaperWidthNotifier>(ref); }};
const StateNotifierProvider<SalePrintDeviceChoiceNotifier> salePrintDeviceChoiceProvider{
    QStringLiteral("salePrintDeviceChoiceProvider"), [](Ref &ref) { return restored<SalePrintDeviceChoiceNotifier>(ref); }};

}  // namespace tavro
