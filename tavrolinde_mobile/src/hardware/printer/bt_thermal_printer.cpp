/*
 * Keeps the last device id on each connect and answers false, so a print job retries that device
 * once and still fails.
 */
#include "tavrolinde_mobile/src/hardware/printer/bt_thermal_printer.h"

namespace tavro {

QCoro::Task<bool> BtThermalPrinter::connect(QString deviceId) {
  lastDeviceId_ = std::move(deviceId);
  co_return false;
}

QCoro::Task<void> BtThermalPrinter::disconnect() { co_return; }

QCoro::Task<bool> BtThermalPrinter::printBytes(QByteArray) {
  if (lastDeviceId_) co_await connect(*lastDeviceId_);
  co_return false;
}

}  // namespace tavro
