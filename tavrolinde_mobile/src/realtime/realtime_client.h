// The one live connection of a device to its active workspace's API: a websocket at "/api/live" opened
// with the workspace's bearer token, kept alive with a ping every 25 seconds, reopened after any loss with
// an exponential back-off plus random jitter, and turned into typed events.
//
// Nothing fails towards the listeners: losses become status changes and reconnects, and a missing token
// (or a token reader that fails) is retried like a lost connection, so the channel comes up by itself once
// a token exists. Events and status changes are Qt signals delivered on a later turn of the event loop.
//
// An event whose tenant ("virarozi_id") is not the tenant of the token its socket was opened with is
// dropped like a malformed one: a late frame of an old socket, or a fault of the server, must never write
// another tenant's stock or payment here. A token without a tenant claim checks nothing.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/realtime/realtime_event.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace tavro {

// The current bearer token, or none.
using RealtimeTokenReader = std::function<QCoro::Task<std::optional<QString>>()>;
// Starts opening a websocket at the address with those headers on the upgrade request; the client owns
// the socket it returns.
using RealtimeChannelFactory = std::function<QWebSocket *(const QUrl &uri, const HttpHeaders &headers)>;

// QWebSocket::open with the headers on its request.
QWebSocket *defaultRealtimeChannelFactory(const QUrl &uri, const HttpHeaders &headers);

class RealtimeClient final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDefaultHandshakeTimeout{15000};
  // The live channel carries small events: a larger message or frame from outside closes the channel.
  static constexpr quint64 kMaxMessageBytes = 256 * 1024;
  static constexpr quint64 kMaxFrameBytes = 256 * 1024;

  struct Config {
    QString apiOrigin;
    RealtimeTokenReader readToken;
    RealtimeChannelFactory openChannel;  // empty: defaultRealtimeChannelFactory
    RealtimeRandom random;               // empty: systemRealtimeRandom
    TimerFactory *timers = &systemTimerFactory();
    // A handshake that has not finished by then counts as a lost connection.
    std::chrono::milliseconds handshakeTimeout = kDefaultHandshakeTimeout;
  };

  explicit RealtimeClient(Config config);
  ~RealtimeClient() override;

  // Wants the socket open: opens it now, starting the back-off afresh. Nothing when already wanted or
  // disposed.
  void connect();
  // No longer wanted: cancels the reconnect and the ping, closes the socket and reports `idle`. The client
  // stays usable.
  void disconnect();
  // For good: like disconnect, but no status is reported and every later call does nothing.
  void dispose();

  QUrl liveUri() const;
  bool isWanted() const { return wanted_; }
  bool isDisposed() const { return disposed_; }
  // Whether a socket is open or opening.
  bool hasChannel() const { return socket_ != nullptr; }
  int attempt() const { return attempt_; }

 signals:
  void eventReceived(const tavro::RealtimeEvent &event);
  void statusChanged(tavro::RealtimeStatus status);

 private:
  QCoro::Task<void> open();
  void startChannel(const QString &token);
  void onReady(QWebSocket *socket);
  void onMessage(QWebSocket *socket, const QString &text);
  void onClosed(QWebSocket *socket);
  void teardownSocket();
  void scheduleReconnect();
  void startPing();
  void stopPing();
  void publishStatus(RealtimeStatus status);

  Config config_;
  QWebSocket *socket_ = nullptr;
  std::optional<QString> socketTenant_;  // the "virarozi_id" claim of the token the socket opened with
  std::unique_ptr<Timer> reconnectTimer_;
  std::unique_ptr<Timer> pingTimer_;
  std::unique_ptr<Timer> handshakeTimer_;
  int attempt_ = 0;
  quint64 openGeneration_ = 0;  // a newer opening supersedes an older one still reading its token
  bool wanted_ = false;
  bool disposed_ = false;
};

// The token reader of a workspace's API client: its stored bearer token; one whose "exp" has passed on
// `clock` is rotated first and read again, and a rotation that does not heal gives none.
RealtimeTokenReader realtimeTokenReaderFor(std::shared_ptr<ApiClient> api, const Clock *clock);

// The client of the active workspace (its API origin and its API client's token), or none without a
// workspace or API client. It does not connect by itself; a discarded client is disposed.
extern const Provider<std::shared_ptr<RealtimeClient>> realtimeClientProvider;

}  // namespace tavro
