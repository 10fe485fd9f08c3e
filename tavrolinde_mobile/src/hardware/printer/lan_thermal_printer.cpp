#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"

#include "platform/socket_send_queue.h"
#include "tavrolinde_mobile/src/hardware/one_shot_wait.h"

#include <QHostAddress>

#include <algorithm>

namespace tavro {

namespace {

constexpr std::chrono::milliseconds kLanPollInterval{20};

// True once `satisfied` holds, checked after every signal of the socket (and every poll interval when
// `poll`); false on a socket error before that, or when `timeout` passes.
QCoro::Task<bool> awaitSocket(QTcpSocket &socket, TimerFactory &timers, std::chrono::milliseconds timeout,
                              std::function<bool()> satisfied, bool poll = false) {
  if (satisfied()) co_return true;
  auto wait = std::make_shared<OneShotWait>();
  QObject scope;
  const auto check = [wait, satisfied] {
    if (satisfied()) wait->finish(true);
  };
  QObject::connect(&socket, &QAbstractSocket::connected, &scope, check);
  QObject::connect(&socket, &QIODevice::bytesWritten, &scope, check);
  QObject::connect(&socket, &QAbstractSocket::disconnected, &scope, check);
  QObject::connect(&socket, &QAbstractSocket::stateChanged, &scope, check);
  QObject::connect(&socket, &QAbstractSocket::errorOccurred, &scope, [wait, satisfied] { wait->finish(satisfied()); });
  std::unique_ptr<Timer> deadline = timers.createTimer(TimerKind::SingleShot, [wait] { wait->finish(false); });
  deadline->start(timeout);
  std::unique_ptr<Timer> poller;
  if (poll) {
    // The system mostly sends what it holds within a millisecond or two, so the first looks come soon after
    // one another, doubling up to the poll interval: a fixed interval made every job wait a whole one.
    auto next = std::make_shared<std::chrono::milliseconds>(1);
    auto self = std::make_shared<Timer *>(nullptr);
    poller = timers.createTimer(TimerKind::SingleShot, [check, wait, next, self] {
      check();
      if (wait->done) return;
      *next = std::min(*next * 2, kLanPollInterval);
      (*self)->start(*next);
    });
    *self = poller.get();
    poller->start(*next);
  }
  OneShotAwaiter awaiter{wait};
  co_return co_await awaiter;
}

// Never waits for the peer: the socket is dropped, errors ignored.
void destroySocket(std::unique_ptr<QTcpSocket> &socket) {
  if (!socket) return;
  socket->abort();
  // Its signals may still be queued for this turn.
  socket.release()->deleteLater();
}

bool isShopNetworkIpv4(quint32 a) {
  const auto in = [a](quint32 network, int bits) { return (a >> (32 - bits)) == (network >> (32 - bits)); };
  return in(0x0A000000u, 8) || in(0xAC100000u, 12) || in(0xC0A80000u, 16) || in(0xA9FE0000u, 16) || in(0x7F000000u, 8);
}

}  // namespace

bool isShopNetworkHost(const QString &host) {
  QString name = host.trimmed().toLower();
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  if (name.isEmpty()) return false;
  if (name == QLatin1String("localhost")) return true;
  // An IPv6 address may come in brackets.
  if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
  const QHostAddress address(name);
  if (address.isNull()) {
    // A multicast-DNS name: one or more labels of letters, digits and hyphens before ".local".
    static const QLatin1String local(".local");
    if (!name.endsWith(local) || name.size() == local.size()) return false;
    const QStringList labels = name.left(name.size() - local.size()).split(QLatin1Char('.'));
    return std::all_of(labels.begin(), labels.end(), [](const QString &label) {
      if (label.isEmpty() || label.size() > 63) return false;
      return std::all_of(label.begin(), label.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               c == QLatin1Char('-');
      });
    });
  }
  bool mapped = false;
  const quint32 v4 = address.toIPv4Address(&mapped);
  if (mapped) return isShopNetworkIpv4(v4);
  if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
  return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast();
}

QCoro::Task<std::unique_ptr<QTcpSocket>> lanDefaultConnect(TimerFactory &timers, QString host, int port,
                                                           std::unique_ptr<QTcpSocket> socket,
                                                           std::chrono::milliseconds timeout) {
  if (!socket) socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(host, static_cast<quint16>(port));
  QTcpSocket &s = *socket;
  const bool connected = co_await awaitSocket(s, timers, timeout, [&s] {
    return s.state() == QAbstractSocket::ConnectedState;
  });
  if (!connected) {
    destroySocket(socket);
    co_return std::unique_ptr<QTcpSocket>();
  }
  co_return std::move(socket);
}

struct LanThermalPrinter::Core {
  QString host;
  int port = 0;
  TimerFactory &timers;
  LanConnectFunction connect;
  // The newest job's end, or none: the next job waits for it.
  std::shared_ptr<OneShotWait> pending;
  std::optional<PrintRefusal> refusal;
};

namespace {

QCoro::Task<bool> lanPrintLocked(std::shared_ptr<LanThermalPrinter::Core> core, QByteArray job) {
  if (core->host.isEmpty() || core->port <= 0 || !isShopNetworkHost(core->host)) co_return false;
  std::unique_ptr<QTcpSocket> socket;
  try {
    socket = co_await core->connect(core->host, core->port);
  } catch (...) {
    socket.reset();
  }
  if (!socket) co_return false;
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

  for (qsizetype offset = 0; offset < job.size(); offset += LanThermalPrinter::kChunkBytes) {
    const QByteArray chunk = job.mid(offset, LanThermalPrinter::kChunkBytes);
    QTcpSocket &s = *socket;
    if (s.write(chunk) != chunk.size()) {
      destroySocket(socket);
      co_return false;
    }
    // Out of Qt's buffer and into the system's before the time-out, on a socket still connected.
    const bool flushed = co_await awaitSocket(s, core->timers, LanThermalPrinter::kFlushTimeout, [&s] {
      return s.bytesToWrite() == 0 && s.state() == QAbstractSocket::ConnectedState &&
             s.error() == QAbstractSocket::UnknownSocketError;
    });
    if (!flushed) {
      destroySocket(socket);
      co_return false;
    }
  }

  // Closing waits for the printer to take what the system still holds, for at most the close time-out;
  // the job counts as printed either way.
  QTcpSocket &s = *socket;
  const qintptr descriptor = s.socketDescriptor();
  co_await awaitSocket(
      s, core->timers, LanThermalPrinter::kCloseTimeout,
      [&s, descriptor] {
        if (s.state() != QAbstractSocket::ConnectedState) return true;
        return unsentSocketBytes(descriptor).value_or(0) == 0;
      },
      true);
  if (s.state() == QAbstractSocket::ConnectedState) s.disconnectFromHost();
  destroySocket(socket);
  co_return true;
}

}  // namespace

LanThermalPrinter::LanThermalPrinter(QString host, int port, TimerFactory &timers, LanConnectFunction connect)
    : core_(std::make_shared<Core>(Core{std::move(host), port, timers, std::move(connect), nullptr, std::nullopt})) {
  if (!core_->connect) {
    TimerFactory *factory = &timers;
    core_->connect = [factory](QString h, int p) { return lanDefaultConnect(*factory, std::move(h), p); };
  }
}

LanThermalPrinter::~LanThermalPrinter() = default;

const QString &LanThermalPrinter::host() const { return core_->host; }

int LanThermalPrinter::port() const { return core_->port; }

std::optional<PrintRefusal> LanThermalPrinter::lastRefusal() const { return core_->refusal; }

QCoro::Task<bool> LanThermalPrinter::printBytes(QByteArray job) {
  // The frame keeps the core: a job in flight outlives a printer that is dropped meanwhile.
  std::shared_ptr<Core> core = core_;
  std::shared_ptr<OneShotWait> previous = core->pending;
  auto mine = std::make_shared<OneShotWait>();
  core->pending = mine;
  if (previous) {
    OneShotAwaiter before{previous};
    co_await before;
  }
  bool ok = false;
  core->refusal.reset();
  if (!core->host.isEmpty() && !isShopNetworkHost(core->host)) core->refusal = PrintRefusal::hostOffShopNetwork;
  try {
    ok = co_await lanPrintLocked(core, std::move(job));
  } catch (...) {
    ok = false;
  }
  if (core->pending == mine) core->pending.reset();
  mine->finish(ok);
  co_return ok;
}

}  // namespace tavro
