// The desktop's hardware: a keyboard-wedge scanner, the system's printers and a USB-serial cash drawer.
// No camera and no Bluetooth.
#pragma once

#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/scanner/keyboard_barcode_capture.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tavro {

class Clock;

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
  std::unique_ptr<KeyboardBarcodeCapture> wedge_;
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

// The full-window page of one scanOnce: a top bar with a close cross and the title, and the instruction in
// the middle, all inside a keyboard capture (4 characters at least, 100 ms between keys at most).
class DesktopScanPage final : public QWidget {
 public:
  DesktopScanPage(const Clock &clock, std::function<void(std::optional<QString>)> onDone, QWidget *window);
  ~DesktopScanPage() override;

  // Ends the page with `code` (none: closed without one). Later calls do nothing.
  void finish(std::optional<QString> code);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::function<void(std::optional<QString>)> onDone_;
};

}  // namespace tavro
