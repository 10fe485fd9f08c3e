// A receipt printer transport. Every thermal job (receipt, voucher, slip, drawer pulse) is one call of
// printBytes with the finished ESC/POS bytes. Transports answer false on failure and never throw; the
// caller words the failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// Why a job was not printed, where the transport knows more than "false": the system reports the
// printer's queue stopped or not taking jobs, the chosen queue is no longer installed, or the network
// printer's address is not on the shop's own network.
enum class PrintRefusal { queueOffline, queueMissing, hostOffShopNetwork };

// What the cashier is told: "not printed" and why, in English or Bengali.
QString printRefusalText(PrintRefusal refusal, bool bengali);

class Printer {
 public:
  virtual ~Printer() = default;
  Printer(const Printer &) = delete;
  Printer &operator=(const Printer &) = delete;

  // Selects the device at `address` (a system printer's address, a Bluetooth device id); answers whether
  // one was selected. Transports without a connection step answer true.
  virtual QCoro::Task<bool> connect(QString address);
  // Forgets the selection; never fails.
  virtual QCoro::Task<void> disconnect();
  // True when every byte was handed to the device or its queue.
  virtual QCoro::Task<bool> printBytes(QByteArray job) = 0;
  // Why the last printBytes answered false, when the transport knows; none after a success.
  virtual std::optional<PrintRefusal> lastRefusal() const { return std::nullopt; }

 protected:
  Printer() = default;
};

}  // namespace tavro
