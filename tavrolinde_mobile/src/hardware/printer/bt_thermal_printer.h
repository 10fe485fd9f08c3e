// Receipts over Bluetooth LE. The desktop offers no Bluetooth LE stack: connect always fails, no write
// channel is ever held and every job answers false (the capabilities report no Bluetooth printer).
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"

#include <optional>

namespace tavro {

class BtThermalPrinter final : public Printer {
 public:
  static constexpr int kMaxChunkBytes = 180;

  BtThermalPrinter() = default;

  // Remembers `deviceId` as the last used device; false here.
  QCoro::Task<bool> connect(QString deviceId) override;
  QCoro::Task<void> disconnect() override;
  // Reconnects to the last used device when no channel is held; false without a channel.
  QCoro::Task<bool> printBytes(QByteArray job) override;

  bool isConnected() const { return false; }
  const std::optional<QString> &lastDeviceId() const { return lastDeviceId_; }

 private:
  std::optional<QString> lastDeviceId_;
};

}  // namespace tavro
