/*
 * Each preference is watched only when the choices before it came up empty, so with a configured
 * network printer a change of the Bluetooth id rebuilds nothing. USB and Bluetooth printers are
 * handed out while their connection is still being made; the network and built-in ones are
 * returned without a connect call. printerConfiguredProvider walks the same chain without making a
 * printer, so a change to the order or conditions in one must be made in the other too.
 */
#include "tavrolinde_mobile/src/state/pos_printer.h"

#include "tavrolinde_mobile/src/hardware/printer/bt_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/sunmi_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace pos_printer_detail {

// Watches the built-in printer switch only once the probe has answered that there is such a printer.
bool sunmiActive(Ref &ref) {
  const AsyncValue<bool> available = ref.watch(sunmiAvailableProvider);
  // While the probe runs, or if it gave no value, the answer is false; because the probe is
  // watched, a later true makes the choice run again.
  if (available.isLoading() || !available.hasValue() || !available.value()) return false;
  return ref.watch(sunmiEnabledProvider);
}

// A stored empty string counts as no printer chosen, the same as an absent one.
bool present(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// Both arguments are taken by value so the suspended coroutine owns them after the caller's
// references are gone.
QCoro::Task<void> connectInBackground(std::shared_ptr<Printer> printer, QString address) {
  (void)co_await printer->connect(std::move(address));
}

// Starts the connection without waiting and releases the printer when this choice is replaced or dropped.
void holdConnected(Ref &ref, const std::shared_ptr<Printer> &printer, const QString &address) {
  fireAndForget(connectInBackground(printer, address), QStringLiteral("receipt printer connect"));
  // The callback's own pointer keeps the printer alive until its disconnect has been started.
  ref.onDispose([printer] { fireAndForget(printer->disconnect(), QStringLiteral("receipt printer release")); });
}

}  // namespace pos_printer_detail

using namespace pos_printer_detail;

const FutureProvider<bool> sunmiAvailableProvider{QStringLiteral("sunmiAvailableProvider"),
                                                  [](Ref) -> QCoro::Task<bool> { co_return co_await probeSunmiAvailable(); }};

const Provider<std::function<std::shared_ptr<Printer>()>> builtInPrinterFactoryProvider{
    QStringLiteral("builtInPrinterFactoryProvider"), [](Ref &) -> std::function<std::shared_ptr<Printer>()> {
      // It binds to the terminal's printer service on its first job.
      return [] { return std::make_shared<SunmiBuiltInPrinter>([] { return false; }); };
    }};

const Provider<std::shared_ptr<Printer>> posPrinterProvider{
    QStringLiteral("posPrinterProvider"), [](Ref &ref) -> std::shared_ptr<Printer> {
      const PrinterNetworkSettings network = ref.watch(printerNetworkSettingsProvider);
      if (network.isConfigured()) {
        return std::make_shared<LanThermalPrinter>(network.host.trimmed(), network.port, *ref.read(timerFactoryProvider));
      }
      const std::optional<QString> usbUrl = ref.watch(usbPrinterNameProvider);
      if (present(usbUrl)) {
        // The brand name is read, not watched, so a new brand name alone does not drop a working
        // connection.
        auto usb = std::make_shared<UsbThermalPrinter>(ref.read(brandNameProvider) + QStringLiteral(" Receipt"));
        holdConnected(ref, usb, *usbUrl);
        return usb;
      }
      const std::optional<QString> bluetoothId = ref.watch(lastUsedPrinterIdProvider);
      if (present(bluetoothId)) {
        auto bluetooth = std::make_shared<BtThermalPrinter>();
        holdConnected(ref, bluetooth, *bluetoothId);
        return bluetooth;
      }
      if (sunmiActive(ref)) {
        std::shared_ptr<Printer> builtIn = ref.read(builtInPrinterFactoryProvider)();
        // Registered here directly, since holdConnected would also start a connection.
        ref.onDispose([builtIn] { fireAndForget(builtIn->disconnect(), QStringLiteral("receipt printer release")); });
        return builtIn;
      }
      return std::make_shared<FakePrinter>();
    }};

const Provider<bool> printerConfiguredProvider{QStringLiteral("printerConfiguredProvider"), [](Ref &ref) {
  if (ref.watch(printerNetworkSettingsProvider).isConfigured()) return true;
  if (present(ref.watch(usbPrinterNameProvider))) return true;
  if (present(ref.watch(lastUsedPrinterIdProvider))) return true;
  return sunmiActive(ref);
}};

}  // namespace tavro
