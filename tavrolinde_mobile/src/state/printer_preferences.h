// The receipt-printer preferences of this device (not of a workspace: every key is one fixed text shared
// by all workspaces signed in here): the network printer, the installed system printer, the last Bluetooth
// printer, the built-in printer switch, the paper width, the print-station switch and the device's choice
// of how sale receipts print. Each lives in the encrypted store and in a notifier that publishes a change
// at once and then writes it; store failures are ignored.
//
// A notifier starts with its unset value and reads the stored one. A setter called before that read ends
// wins: the read then leaves the state alone, since the store already holds the setter's value.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

inline constexpr const char *kPrinterNetworkKey = "pos_printer_network_v1";
inline constexpr const char *kPrinterUsbUrlKey = "pos_printer_usb_url_v1";
inline constexpr const char *kLastUsedPrinterKey = "pos.last_used_printer_id";
inline constexpr const char *kSunmiEnabledKey = "pos_printer_sunmi_enabled_v1";
inline constexpr const char *kPaperWidthKey = "pos_printer_paper_width_mm_v1";
inline constexpr const char *kPrintStationEnabledKey = "pos_print_station_enabled_v1";
inline constexpr const char *kSalePrintDeviceChoiceKey = "pos_sale_print_device_choice_v1";

struct PrinterNetworkSettings {
  bool enabled = false;
  QString host;
  int port = 9100;

  // Enabled, a host that is not blank and a port above 0.
  bool isConfigured() const;
  // {"enabled", "host", "port"} as they are.
  Json toJson() const;
  // "enabled" only when JSON true; "host" trimmed when a text; "port" a number truncated, else the integer
  // its text reads as, else 9100.
  static PrinterNetworkSettings fromJson(const Json &object);
  PrinterNetworkSettings copyWith(bool enabledNow) const;
  bool operator==(const PrinterNetworkSettings &) const = default;
};
size_t qHash(const PrinterNetworkSettings &settings, size_t seed = 0) noexcept;

// A preference held in the encrypted store under one key.
template <class T>
class StoredDevicePreference : public StateNotifier<T> {
 public:
  // Reads the stored value into the state unless a setter ran first.
  QCoro::Task<void> hydrate();

 protected:
  StoredDevicePreference(std::shared_ptr<SecureStore> store, QString key, T initial)
      : StateNotifier<T>(std::move(initial)), store_(std::move(store)), key_(std::move(key)) {}
  // The value a stored text stands for; none leaves the state as it is.
  virtual std::optional<T> decode(const QString &stored) const = 0;
  // The state now; then the text written, or the key deleted for none.
  QCoro::Task<void> publish(T value, std::optional<QString> stored);

 private:
  std::shared_ptr<SecureStore> store_;
  QString key_;
  bool changedBeforeRead_ = false;
};

class PrinterNetworkSettingsNotifier final : public StoredDevicePreference<PrinterNetworkSettings> {
 public:
  explicit PrinterNetworkSettingsNotifier(std::shared_ptr<SecureStore> store);
  // Enabled, with the host trimmed; the caller checks host and port.
  QCoro::Task<void> setSettings(QString host, int port);
  QCoro::Task<void> setEnabled(bool enabled);
  // The unset value; the key deleted.
  QCoro::Task<void> clear();

 protected:
  std::optional<PrinterNetworkSettings> decode(const QString &stored) const override;
};

class UsbPrinterNameNotifier final : public StoredDevicePreference<std::optional<QString>> {
 public:
  explicit UsbPrinterNameNotifier(std::shared_ptr<SecureStore> store);
  // An empty text clears the choice (and deletes the key); a url is kept as given.
  QCoro::Task<void> setUrl(QString url);

 protected:
  std::optional<std::optional<QString>> decode(const QString &stored) const override;
};

// The Bluetooth printer receipts go to when no network or system printer is set: the device found by a
// scan and picked in the printer settings.
class LastUsedPrinterNotifier final : public StoredDevicePreference<std::optional<QString>> {
 public:
  explicit LastUsedPrinterNotifier(std::shared_ptr<SecureStore> store);
  // An empty id clears the choice (and deletes the key).
  QCoro::Task<void> setId(QString id);

 protected:
  std::optional<std::optional<QString>> decode(const QString &stored) const override;
};

// The built-in printer switch: on unless "false" or "0" is stored.
class SunmiEnabledNotifier final : public StoredDevicePreference<bool> {
 public:
  explicit SunmiEnabledNotifier(std::shared_ptr<SecureStore> store);
  QCoro::Task<void> setEnabled(bool enabled);

 protected:
  std::optional<bool> decode(const QString &stored) const override;
};

// Off unless "true" or "1" is stored.
class PrintStationEnabledNotifier final : public StoredDevicePreference<bool> {
 public:
  explicit PrintStationEnabledNotifier(std::shared_ptr<SecureStore> store);
  QCoro::Task<void> setEnabled(bool enabled);

 protected:
  std::optional<bool> decode(const QString &stored) const override;
};

// "80" is 80 mm; anything else 58 mm.
class PaperWidthNotifier final : public StoredDevicePreference<ReceiptWidth> {
 public:
  explicit PaperWidthNotifier(std::shared_ptr<SecureStore> store);
  QCoro::Task<void> setWidth(ReceiptWidth width);

 protected:
  std::optional<ReceiptWidth> decode(const QString &stored) const override;
};

// "follow", "thermal", "a4", "ask" or "none"; "follow" is never stored (choosing it deletes the key).
class SalePrintDeviceChoiceNotifier final : public StoredDevicePreference<QString> {
 public:
  explicit SalePrintDeviceChoiceNotifier(std::shared_ptr<SecureStore> store);
  // Anything outside the five reads as "follow".
  QCoro::Task<void> setChoice(QString choice);

 protected:
  std::optional<QString> decode(const QString &stored) const override;
};

// Each made on first read, restored from the store at once, kept while the app runs.
extern const StateNotifierProvider<PrinterNetworkSettingsNotifier> printerNetworkSettingsProvider;
extern const StateNotifierProvider<UsbPrinterNameNotifier> usbPrinterNameProvider;
extern const StateNotifierProvider<LastUsedPrinterNotifier> lastUsedPrinterIdProvider;
extern const StateNotifierProvider<SunmiEnabledNotifier> sunmiEnabledProvider;
extern const StateNotifierProvider<PrintStationEnabledNotifier> printStationEnabledProvider;
extern const StateNotifierProvider<PaperWidthNotifier> paperWidthProvider;
extern const StateNotifierProvider<SalePrintDeviceChoiceNotifier> salePrintDeviceChoiceProvider;

}  // namespace tavro
