// Finding the serial port of a USB-serial device (a cash drawer's adapter) by its vendor and product id.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavro {

// The system name of the first serial port whose USB device has these ids (what QSerialPort opens), or
// none.
using UsbSerialPortLookup = std::function<std::optional<QString>(quint16 vendorId, quint16 productId)>;

// The system's serial port list (QSerialPortInfo).
std::optional<QString> findUsbSerialPort(quint16 vendorId, quint16 productId);

}  // namespace tavro
