/*
 * Ties the scanner, printer and drawer to one object whose parts appear in stages: the scan stream
 * with the constructor, the keyboard watch with the first listener, the printer and drawer with
 * init. Before init the printer check and the drawer answer false. Scanning goes through the
 * surface given to setDesktopScanSurface, so that has to be set before a screen listens or asks
 * for a code.
 */
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

namespace {

const DesktopScanSurface &desktopScanSurface() {
  return FloorHook<DesktopScanSurface>::wired("PosHardwareDesktopBase: no scan page or keyboard wedge wired (wireFloors)");
}

}  // namespace

void setDesktopScanSurface(DesktopScanSurface surface) { FloorHook<DesktopScanSurface>::set(std::move(surface)); }

const Provider<std::shared_ptr<PosHardware>> posHardwareProvider{
    QStringLiteral("posHardwareProvider"), [](Ref &ref) -> std::shared_ptr<PosHardware> {
      std::shared_ptr<PosHardware> hardware = PosHardwareFactory::create(*ref.read(clockProvider));
      // The lambda holds its own shared pointer, which keeps the hardware alive until the
      // container disposes it.
      ref.onDispose([hardware] { hardware->dispose(); });
      return hardware;
    }};

std::shared_ptr<PosHardware> PosHardwareFactory::create(const Clock &clock) {
  return std::make_shared<PosHardwareWindows>(clock);
}

PosHardwareDesktopBase::PosHardwareDesktopBase(const Clock &clock, UsbSerialPortLookup drawerLookup,
                                               PrintSpooler &spooler)
    : clock_(clock), drawerLookup_(std::move(drawerLookup)), spooler_(spooler),
      scan_(std::make_unique<ScanCodeStream>()) {
  // Every wedge burst the application receives goes out on the stream, but only while a screen listens:
  // the capture exists only then.
  scan_->setListeningHook([this](bool listening) {
    if (!listening) {
      // release empties wedge_ at once while the object goes on a later turn, so a listener
      // connecting in between gets a new watch instead of one about to be deleted.
      if (wedge_) wedge_.release()->deleteLater();
      return;
    }
    if (wedge_) return;
    ScanCodeStream *stream = scan_.get();
    wedge_ = desktopScanSurface().watchWedge(
        [stream](const QString &code) {
          if (stream->hasListeners()) stream->add(code);
        },
        kScanMinLength, kScanMaxGap, clock_);
  });
}

PosHardwareDesktopBase::~PosHardwareDesktopBase() {
  // The hook captures this; clearing it first keeps a late change of listeners from reaching
  // wedge_ while the members are destroyed.
  scan_->setListeningHook({});
}

QCoro::Task<void> PosHardwareDesktopBase::init() {
  if (initialised_) co_return;
  initialised_ = true;
  usbPrinter_ = std::make_unique<UsbThermalPrinter>(QStringLiteral("Tavrolinde Receipt"), spooler_);
  // The count-and-fill constructor makes the kick a single byte, 0xCC.
  cashDrawer_ = std::make_unique<SerialCashDrawer>(kDrawerVendorId, kDrawerProductId, QByteArray(1, kDrawerKickByte),
                                                   kDrawerBaudRate, drawerLookup_);
}

PosHardwareCapabilities PosHardwareDesktopBase::capabilities() const {
  return PosHardwareCapabilities{false, true, false, true, true};
}

QCoro::Task<bool> PosHardwareDesktopBase::connectPrinter() {
  // A printer not yet made by init counts the same as one without a selection.
  if (!usbPrinter_ || !usbPrinter_->selected()) {
    lastConnectError_ = PosHardwareError::noPairedDevice;
    co_return false;
  }
  lastConnectError_.reset();
  co_return true;
}

QCoro::Task<bool> PosHardwareDesktopBase::openCashDrawer() {
  if (!cashDrawer_) co_return false;
  co_return co_await cashDrawer_->openOnce();
}

void PosHardwareDesktopBase::dispose() {
  // The printer only forgets its selection; nothing waits in its disconnect.
  if (usbPrinter_) usbPrinter_->disconnect();
  if (cashDrawer_) cashDrawer_->dispose();
  if (!scan_->isClosed()) scan_->close();
}

QCoro::Task<std::optional<QString>> PosHardwareDesktopBase::scanOnce(QWidget *context) {
  return desktopScanSurface().scanOnPage(context, clock_, *scan_);
}

}  // namespace tavro
