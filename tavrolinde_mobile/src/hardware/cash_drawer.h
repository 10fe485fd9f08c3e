// The cash drawer on a USB-serial adapter: a kick opens the port, sets 9600 baud 8N1 and writes the kick
// byte. A drawer plugged into the receipt printer is opened by the printer pulse instead
// (kCashDrawerPulse through printBytes, a job of its own).
#pragma once

#include "platform/usb_serial.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <memory>

class QSerialPort;

namespace tavro {

// ESC p 0 25 250: pin 2, 50 ms on, 500 ms off.
inline const QByteArray kCashDrawerPulse = QByteArray::fromRawData("\x1b\x70\x00\x19\xfa", 5);

class SerialCashDrawer final {
 public:
  SerialCashDrawer(quint16 vendorId, quint16 productId, QByteArray kickBytes, qint32 baudRate,
                   UsbSerialPortLookup lookup = findUsbSerialPort);
  ~SerialCashDrawer();
  SerialCashDrawer(const SerialCashDrawer &) = delete;
  SerialCashDrawer &operator=(const SerialCashDrawer &) = delete;

  quint16 vendorId() const { return vendorId_; }
  quint16 productId() const { return productId_; }
  const QByteArray &kickBytes() const { return kickBytes_; }
  qint32 baudRate() const { return baudRate_; }
  // The port of the last successful kick, still open; null when none is kept. What the device sends on it
  // is read and dropped as it arrives.
  QSerialPort *port() const { return port_.get(); }

  // One kick; true when the kick bytes were written. The port kept from the last kick is closed first (a
  // serial port is held by one opener at a time), and the new one is kept open until the next kick or
  // dispose. Every failure answers false and keeps no port.
  QCoro::Task<bool> openOnce();
  // Closes the kept port; errors are ignored.
  void dispose();

 private:
  quint16 vendorId_;
  quint16 productId_;
  QByteArray kickBytes_;
  qint32 baudRate_;
  UsbSerialPortLookup lookup_;
  std::unique_ptr<QSerialPort> port_;
};

}  // namespace tavro
