// A raw-TCP receipt printer on 127.0.0.1 for the network printer tests: it records the bytes of each
// connection, and can be told per connection to stall (stop reading, so the sender's buffers fill) or to
// reset the connection as soon as its first bytes arrive. A second listener whose accept queue is kept full makes connects hang,
// and a port with nobody listening refuses them.
#pragma once

#include "tests/support/event_loop.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>

class QTcpServer;
class QTcpSocket;

namespace tavro::test {

class LoopbackRawPrinter final : public QObject {
 public:
  enum class Behaviour { record, stall, reset };

  // `receiveBufferBytes` > 0 shrinks the connections' receive buffers, so a stall shows soon.
  explicit LoopbackRawPrinter(int receiveBufferBytes = 0, QObject *parent = nullptr);
  ~LoopbackRawPrinter() override;

  quint16 port() const;
  bool isListening() const;

  // Behaviours of the next connections, in the order they are accepted; later ones record.
  void queueBehaviours(std::initializer_list<Behaviour> behaviours);

  // One entry per accepted connection, in accept order: the bytes it has received so far.
  QList<QByteArray> connections() const;
  // Connections the sender has closed.
  int closedConnections() const { return closed_; }
  // Runs the event loop (bounded, real time) until `count` connections were closed by the sender.
  bool waitForClosed(int count, int timeoutMs = waitDeadlineMs()) const;

  // A port on 127.0.0.1 where nothing listens (connecting is refused).
  static quint16 refusingPort();

 private:
  struct Connection {
    QPointer<QTcpSocket> socket;
    QByteArray received;
  };
  void accept();

  QTcpServer *server_;
  std::deque<Behaviour> behaviours_;
  QList<Connection *> connections_;
  int closed_ = 0;
};

// A listener on 127.0.0.1 whose accept queue is full: a new connect stays unanswered until it times out.
class HangingListener {
 public:
  HangingListener();
  ~HangingListener();
  HangingListener(const HangingListener &) = delete;
  HangingListener &operator=(const HangingListener &) = delete;

  quint16 port() const { return port_; }
  bool ok() const { return port_ != 0; }

 private:
  int listener_ = -1;
  int fillers_[4] = {-1, -1, -1, -1};
  quint16 port_ = 0;
};

}  // namespace tavro::test
