// The printers page in the real program's window: the settings fixture with the hardware, the Bluetooth
// adapter, the built-in printer and its probe a test may replace, the page opened above Settings as its
// row opens it, and the ways the tests set the device's printer preferences.
#pragma once

#include "tests/support/event_loop.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/bt_printer_scan.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_screen_p.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QCheckBox>
#include <QPushButton>

namespace tavro::settings_test {

// Hardware whose capabilities and drawer answer the test decides.
class FakePosHardware final : public PosHardware {
 public:
  enum class Drawer { opens, fails, unsupported };
  PosHardwareCapabilities can{false, true, false, true, true};
  Drawer drawer = Drawer::fails;
  int drawerKicks = 0;

  QCoro::Task<void> init() override { co_return; }
  PosHardwareCapabilities capabilities() const override { return can; }
  ScanCodeStream &scanStream() override { return stream_; }
  QCoro::Task<std::optional<QString>> scanOnce(QWidget *) override { co_return std::nullopt; }
  QCoro::Task<bool> connectPrinter() override { co_return false; }
  QCoro::Task<bool> openCashDrawer() override {
    ++drawerKicks;
    if (drawer == Drawer::unsupported) throw UnsupportedHardwareOperation("no serial drawer on this platform");
    co_return drawer == Drawer::opens;
  }
  std::optional<PosHardwareError> lastConnectError() const override { return std::nullopt; }
  void dispose() override {}

 private:
  ScanCodeStream stream_;
};

// A Bluetooth adapter in the state the test gives, whose found printers the test delivers.
class ScriptedAdapter final : public BtAdapter {
 public:
  BtAdapterState state = BtAdapterState::on;
  std::function<void(const QList<BtPrinterCandidate> &)> deliver;
  int stops = 0;
  void watchState(std::function<void(BtAdapterState)> onState) override { onState(state); }
  void startScan(std::function<void(const QList<BtPrinterCandidate> &)> onResults, std::function<void(const QString &)>) override {
    deliver = std::move(onResults);
  }
  void stopScan() override { ++stops; }
};

// A printer that keeps what it is given and what happened to it.
class RecordingPrinter final : public Printer {
 public:
  bool answer = true;
  bool throws = false;
  QList<QByteArray> jobs;
  int disconnects = 0;
  QCoro::Task<bool> printBytes(QByteArray job) override {
    if (throws) throw std::logic_error("printer driver fault");
    jobs.append(job);
    co_return answer;
  }
  QCoro::Task<void> disconnect() override {
    ++disconnects;
    co_return;
  }
};

struct PrinterPageSetup {
  std::shared_ptr<PosHardware> hardware{};  // none: the desktop's own
  std::shared_ptr<BtAdapter> adapter{};     // none: the desktop's
  std::optional<bool> builtIn{};            // the probe's answer; none: the desktop's probe
  std::function<std::shared_ptr<Printer>()> builtInFactory{};
  std::shared_ptr<Printer> printer{};       // replaces the printer chosen from the preferences
  bool bengali = false;
  Brightness brightness = Brightness::light;
  QSize size{1180, 900};
  std::optional<SettingsUser> user = SettingsUser{};
  std::shared_ptr<AppDatabase> database{};  // none: the world's own
};

inline SettingsSetup printerSettingsSetup(const PrinterPageSetup &page) {
  SettingsSetup setup;
  setup.realTimers = true;
  setup.bengali = page.bengali;
  setup.brightness = page.brightness;
  setup.size = page.size;
  setup.user = page.user;
  if (page.hardware) setup.extra.push_back(overrideWithValue(posHardwareProvider, page.hardware));
  if (page.adapter) setup.extra.push_back(overrideWithValue(btAdapterProvider, page.adapter));
  if (page.builtIn) setup.extra.push_back(overrideWithValue(sunmiAvailableProvider, *page.builtIn));
  if (page.builtInFactory) setup.extra.push_back(overrideWithValue(builtInPrinterFactoryProvider, page.builtInFactory));
  if (page.printer) setup.extra.push_back(overrideWithValue(posPrinterProvider, page.printer));
  if (page.database) setup.extra.push_back(overrideWithValue(appDatabaseProvider, page.database));
  return setup;
}

class PrinterPageFixture : public SettingsFixture {
 public:
  explicit PrinterPageFixture(PrinterPageSetup page = {}) : SettingsFixture(printerSettingsSetup(page)) {}

  void openPage() {
    router().go(QStringLiteral("/home/settings"));
    settle();
    router().push(QStringLiteral("/home/settings/printers"));
    settle(120);
  }
  void closePage() {
    router().pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(60);
  }
  void setNetwork(const QString &host, int port) {
    test::awaitTask(container.notifier(printerNetworkSettingsProvider).setSettings(host, port));
    settle();
  }
  void setUsb(const QString &url) {
    test::awaitTask(container.notifier(usbPrinterNameProvider).setUrl(url));
    settle();
  }
  QString text(const char *name) {
    auto *label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  bool enabled(const char *name) {
    auto *widget = shown<QWidget>(name);
    return widget && widget->isEnabled();
  }
  // Presses the button and waits for the notice it ends with.
  QString pressAndWait(const char *name, int ms = test::waitDeadlineMs()) {
    click(name);
    settleUntil([&] { return !snack().isEmpty(); }, ms);
    return snack();
  }
};

}  // namespace tavro::settings_test
