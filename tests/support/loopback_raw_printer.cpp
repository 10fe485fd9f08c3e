#include "tests/support/loopback_raw_printer.h"

#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavro::test {

LoopbackRawPrinter::LoopbackRawPrinter(int receiveBufferBytes, QObject *parent)
    : QObject(parent), server_(new QTcpServer(this)) {
  // The receive buffer is set on the listener, so accepted connections start with it (a window once
  // advertised does not shrink).
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (receiveBufferBytes > 0) ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
      !server_->setSocketDescriptor(listener)) {
    ::close(listener);
  }
  connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

LoopbackRawPrinter::~LoopbackRawPrinter() { qDeleteAll(connections_); }

quint16 LoopbackRawPrinter::port() const { return server_->serverPort(); }

bool LoopbackRawPrinter::isListening() const { return server_->isListening(); }

void LoopbackRawPrinter::queueBehaviours(std::initializer_list<Behaviour> behaviours) {
  behaviours_.insert(behaviours_.end(), behaviours.begin(), behaviours.end());
}

QList<QByteArray> LoopbackRawPrinter::connections() const {
  QList<QByteArray> all;
  for (const Connection *c : connections_) all.append(c->received);
  return all;
}

bool LoopbackRawPrinter::waitForClosed(int count, int timeoutMs) const {
  return processEventsUntil([&] { return closed_ >= count; }, timeoutMs);
}

void LoopbackRawPrinter::accept() {
  while (QTcpSocket *socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    const Behaviour behaviour = behaviours_.empty() ? Behaviour::record : behaviours_.front();
    if (!behaviours_.empty()) behaviours_.pop_front();
    auto *connection = new Connection{socket, {}};
    connections_.append(connection);
    if (behaviour == Behaviour::reset) {
      // Once the first bytes arrive; a linger of zero makes the close a reset.
      connect(socket, &QIODevice::readyRead, this, [connection] {
        if (!connection->socket) return;
        connection->received += connection->socket->readAll();
        const linger hard{1, 0};
        ::setsockopt(static_cast<int>(connection->socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        connection->socket->abort();
      });
      continue;
    }
    if (behaviour == Behaviour::stall) {
      // Qt stops reading from the system once its own buffer of one byte is full.
      socket->setReadBufferSize(1);
      continue;
    }
    connect(socket, &QIODevice::readyRead, this, [connection] { connection->received += connection->socket->readAll(); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, connection] {
      if (connection->socket) connection->received += connection->socket->readAll();
      ++closed_;
    });
  }
}

quint16 LoopbackRawPrinter::refusingPort() {
  // A socket bound and never listening, kept for the whole process: connecting is refused, and no other
  // server of a test running beside this one can be handed the port meanwhile (a port bound and closed again
  // could be, and then "nothing listens there" answered).
  static const quint16 port = [] {
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (holder < 0 || ::bind(holder, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(holder, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
      return quint16(0);
    }
    return quint16(ntohs(address.sin_port));
  }();
  return port;
}

HangingListener::HangingListener() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    return;
  }
  // Never accepted: these fill the queue, so the system drops the handshake of every later connect.
  for (int &filler : fillers_) {
    filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ::fcntl(filler, F_SETFL, O_NONBLOCK);
    ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
  }
  ::usleep(50 * 1000);
  port_ = ntohs(address.sin_port);
}

HangingListener::~HangingListener() {
  for (int filler : fillers_) {
    if (filler >= 0) ::close(filler);
  }
  if (listener_ >= 0) ::close(listener_);
}

}  // namespace tavro::test
