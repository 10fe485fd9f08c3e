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

// Whether `host` names a machine on the shop's own network, the only place a receipt printer is: an address
// for private use (10/8, 172.16/12, 192.168/16, IPv6 fc00::/7), a link-local one (169.254/16, fe80::/10),
// this machine (127/8, ::1, "localhost"), or a name ending in ".local" (found by multicast DNS on the local
// link). Any other name or address, public ones included, is not: receipts carry customers' names and
// phones, and another counter's jobs are printed there.
bool isShopNetworkHost(const QString &host);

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

  // False for an empty host, a host off the shop's network (isShopNetworkHost) or a port below 1 (no socket
  // is opened), a failed or timed-out connect, a send
  // error or a chunk not flushed in time; a close that fails or times out after every chunk went out still
  // answers true.
  QCoro::Task<bool> printBytes(QByteArray job) override;
  // hostOffShopNetwork after a job refused for its host.
  std::optional<PrintRefusal> lastRefusal() const override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro
