#include "tavrolinde_mobile/src/hardware/cash_drawer.h"

#include <QSerialPort>

namespace tavro {

namespace cash_drawer_detail {

// What the kept port may hold of what the drawer's adapter sends: it is read and dropped as it comes, so
// a chatty device never fills the program's memory.
constexpr qint64 kDrawerReadBufferBytes = 4096;

}  // namespace cash_drawer_detail

SerialCashDrawer::SerialCashDrawer(quint16 vendorId, quint16 productId, QByteArray kickBytes, qint32 baudRate,
                                   UsbSerialPortLookup lookup)
    : vendorId_(vendorId), productId_(productId), kickBytes_(std::move(kickBytes)), baudRate_(baudRate),
      lookup_(std::move(lookup)) {}

SerialCashDrawer::~SerialCashDrawer() { dispose(); }

void SerialCashDrawer::dispose() {
  if (port_) port_->close();
  port_.reset();
}

QCoro::Task<bool> SerialCashDrawer::openOnce() {
  dispose();
  try {
    const std::optional<QString> location = lookup_ ? lookup_(vendorId_, productId_) : std::nullopt;
    if (!location) co_return false;
    auto port = std::make_unique<QSerialPort>(*location);
    if (!port->open(QIODevice::ReadWrite)) {
      port->close();
      co_return false;
    }
    const bool configured = port->setBaudRate(baudRate_) && port->setDataBits(QSerialPort::Data8) &&
                            port->setStopBits(QSerialPort::OneStop) && port->setParity(QSerialPort::NoParity) &&
                            port->setFlowControl(QSerialPort::NoFlowControl);
    // One write; the drawer's adapter is a local device, so waiting for it to drain is short.
    const bool written = configured && port->write(kickBytes_) == kickBytes_.size() &&
                         (port->bytesToWrite() == 0 || port->waitForBytesWritten(1000));
    if (!written) {
      port->close();
      co_return false;
    }
    // Nothing the device sends is wanted: read and dropped, never kept.
    port->setReadBufferSize(cash_drawer_detail::kDrawerReadBufferBytes);
    QSerialPort *kept = port.get();
    // Reading (not skipping) takes the port's reading up again once its small buffer was full.
    QObject::connect(kept, &QIODevice::readyRead, kept, [kept] { (void)kept->readAll(); });
    (void)kept->readAll();
    port_ = std::move(port);
    co_return true;
  } catch (...) {
    port_.reset();
    co_return false;
  }
}

}  // namespace tavro
