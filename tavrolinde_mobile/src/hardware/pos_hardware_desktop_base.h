// The desktop's hardware: a keyboard-wedge scanner, the system's printers and a USB-serial cash drawer.
// No camera and no Bluetooth.
#pragma once

#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavro {

class Clock;

// What the desktop's scanning needs of the floors that draw: the full-window page of one scanOnce and the
// application-wide keyboard wedge are widgets (widgets/desktop_scan_page.h, widgets/keyboard_barcode_capture.h).
// The composition root hands them here once at start (wireFloors()); scanning before then is a programming
// fault.
struct DesktopScanSurface {
  // Shows the scan page over `context`'s window and answers the first code typed on it or added to
  // `stream`, or none when it is closed, its window goes, the stream ends or `context` has no window.
  std::function<QCoro::Task<std::optional<QString>>(QWidget *context, const Clock &clock, ScanCodeStream &stream)>
      scanOnPage;
  // Watches every key the application receives and hands each burst of at least `minLength` keys, none
  // more than `maxGap` apart and closed by Enter, to `onScan` until the object returned is destroyed. None
  // where the application has no widgets.
  std::function<std::unique_ptr<QObject>(std::function<void(const QString &)> onScan, int minLength,
                                         std::chrono::milliseconds maxGap, const Clock &clock)>
      watchWedge;

  explicit operator bool() const { return scanOnPage && watchWedge; }
};
void setDesktopScanSurface(DesktopScanSurface surface);

class PosHardwareDesktopBase : public PosHardware {
 public:
  static constexpr quint16 kDrawerVendorId = 0x0483;
  static constexpr quint16 kDrawerProductId = 0x5740;
  static constexpr qint32 kDrawerBaudRate = 9600;
  static constexpr char kDrawerKickByte = char(0xCC);
  static constexpr int kScanMinLength = 4;
  static constexpr std::chrono::milliseconds kScanMaxGap{100};

  // `clock` times the scan page's keystrokes; the seams give the drawer's port and the printers (tests
  // pass their own).
  explicit PosHardwareDesktopBase(const Clock &clock, UsbSerialPortLookup drawerLookup = findUsbSerialPort,
                                  PrintSpooler &spooler = systemPrintSpooler());
  ~PosHardwareDesktopBase() override;

  QCoro::Task<void> init() override;
  PosHardwareCapabilities capabilities() const override;
  ScanCodeStream &scanStream() override { return *scan_; }
  QCoro::Task<std::optional<QString>> scanOnce(QWidget *context) override;
  QCoro::Task<bool> connectPrinter() override;
  QCoro::Task<bool> openCashDrawer() override;
  std::optional<PosHardwareError> lastConnectError() const override { return lastConnectError_; }
  void dispose() override;

  bool initialised() const { return initialised_; }
  // Null until init.
  UsbThermalPrinter *usbPrinter() const { return usbPrinter_.get(); }
  SerialCashDrawer *cashDrawer() const { return cashDrawer_.get(); }

 private:
  const Clock &clock_;
  UsbSerialPortLookup drawerLookup_;
  PrintSpooler &spooler_;
  std::unique_ptr<ScanCodeStream> scan_;
  // Publishes wedge bursts on the stream while it has listeners.
  std::unique_ptr<QObject> wedge_;
  std::unique_ptr<UsbThermalPrinter> usbPrinter_;
  std::unique_ptr<SerialCashDrawer> cashDrawer_;
  bool initialised_ = false;
  std::optional<PosHardwareError> lastConnectError_;
};

// The Windows hardware is the desktop base as it stands.
class PosHardwareWindows final : public PosHardwareDesktopBase {
 public:
  using PosHardwareDesktopBase::PosHardwareDesktopBase;
};

// Makes the running platform's hardware: on the desktop a new, uninitialised PosHardwareWindows with an
// open scan stream. Nothing is opened here.
struct PosHardwareFactory {
  static std::shared_ptr<PosHardware> create(const Clock &clock);
};

}  // namespace tavro
