// Receipts over raw TCP (port 9100 on most network printers). Each job opens its own connection, sends
// the bytes in 1024-byte chunks, each flushed within 6 seconds, and closes. Jobs to one printer never
// overlap: each starts when the one before it has ended, whatever that one answered.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

// Opens a TCP connection to host and port: the connected socket, or null.
using LanConnectFunction = std::function<QCoro::Task<std::unique_ptr<QTcpSocket>>(QString host, int port)>;

// Connects `socket` (a new QTcpSocket when null) within `timeout` on `timers`; null on refusal, error or
// time-out (the socket is then destroyed).
QCoro::Task<std::unique_ptr<QTcpSocket>> lanDefaultConnect(TimerFactory &timers, QString host, int port,
                                                           std::unique_ptr<QTcpSocket> socket = nullptr,
                                                           std::chrono::milliseconds timeout = std::chrono::seconds(4));

class LanThermalPrinter final : public Printer {
 public:
  static constexpr int kChunkBytes = 1024;
  static constexpr std::chrono::milliseconds kConnectTimeout{4000};
  static constexpr std::chrono::milliseconds kFlushTimeout{6000};
  static constexpr std::chrono::milliseconds kCloseTimeout{6000};

  // `host` is used as given (the creator trims it). Without a connect function the default one is used.
  LanThermalPrinter(QString host, int port, TimerFactory &timers, LanConnectFunction connect = {});
  ~LanThermalPrinter() override;

  const QString &host() const;
  int port() const;

  // False for an empty host or a port below 1 (no socket is opened), a failed or timed-out connect, a send
  // error or a chunk not flushed in time; a close that fails or times out after every chunk went out still
  // answers true.
  QCoro::Task<bool> printBytes(QByteArray job) override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro
