// A receipt printer transport. Every thermal job (receipt, voucher, slip, drawer pulse) is one call of
// printBytes with the finished ESC/POS bytes. Transports answer false on failure and never throw; the
// caller words the failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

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

 protected:
  Printer() = default;
};

}  // namespace tavro
