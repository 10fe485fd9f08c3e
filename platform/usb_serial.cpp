/*
 * Walks the system's serial port list afresh on each call and stops at the first port whose two
 * ids match.
 */
#include "platform/usb_serial.h"

#include <QSerialPortInfo>

namespace tavro {

std::optional<QString> findUsbSerialPort(quint16 vendorId, quint16 productId) {
  const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo &port : ports) {
    // Ports without USB ids report 0 for them, so the has-checks keep a search for id 0 from
    // matching one.
    if (port.hasVendorIdentifier() && port.hasProductIdentifier() && port.vendorIdentifier() == vendorId &&
        port.productIdentifier() == productId) {
      return port.systemLocation();
    }
  }
  return std::nullopt;
}

}  // namespace tavro
