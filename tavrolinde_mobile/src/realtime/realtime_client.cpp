/*
 * Keeps one websocket open for as long as it is wanted. open() reads a token, startChannel() dials
 * with it and onReady() resets the back-off; a loss goes through onClosed() to
 * scheduleReconnect(), whose timer calls open() again. Three guards keep late callbacks harmless:
 * the wanted_ and disposed_ flags, the comparison of a signal's socket with socket_, and
 * openGeneration_ for token reads. Events and statuses leave as queued calls, so a listener can
 * disconnect or dispose the client without re-entering the code that reported them.
 */
#include "tavrolinde_mobile/src/realtime/realtime_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/token_claims.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QAbstractSocket>
#include <QMetaObject>
#include <QNetworkRequest>
#include <QWebSocket>

#include <stdexcept>

namespace tavro {

namespace realtime_client_detail {

// `api` is taken by value so that the coroutine's frame owns it across the waits; `clock` is a
// plain pointer and must outlive them. A token whose claims cannot be decoded is returned
// unchanged, like one without "exp".
QCoro::Task<std::optional<QString>> readLiveToken(std::shared_ptr<ApiClient> api, const Clock *clock) {
  std::optional<QString> token = co_await api->readJwt();
  if (!token || token->isEmpty()) co_return std::nullopt;
  const std::optional<JwtClaims> claims = decodeJwtClaims(*token);
  // A token the server would refuse at once is rotated first; a token without "exp" is tried as it is.
  if (!claims || !claims->exp || !claims->isExpired(*clock)) co_return token;
  if (co_await api->rotateSession() != RotateResult::healed) co_return std::nullopt;
  co_return co_await api->readJwt();
}

}  // namespace realtime_client_detail

// The socket comes back without a parent and still connecting; startChannel() adopts it, and
// success or failure arrives later through its signals.
QWebSocket *defaultRealtimeChannelFactory(const QUrl &uri, const HttpHeaders &headers) {
  auto *socket = new QWebSocket();
  QNetworkRequest request(uri);
  for (const HttpHeaders::Field &field : headers.fields()) request.setRawHeader(field.name, field.value);
  socket->open(request);
  return socket;
}

RealtimeClient::RealtimeClient(Config config) : config_(std::move(config)) {
  if (!config_.openChannel) config_.openChannel = defaultRealtimeChannelFactory;
  if (!config_.random) config_.random = systemRealtimeRandom();
  TimerFactory &timers = *config_.timers;
  reconnectTimer_ = timers.createTimer(TimerKind::SingleShot, [this] {
    fireAndForget(open(), QStringLiteral("realtime.open"));
  });
  pingTimer_ = timers.createTimer(TimerKind::Repeating, [this] {
    if (socket_) socket_->sendTextMessage(QString::fromLatin1(kRealtimePingText));
  });
  // Passes the current socket, so the comparison in onClosed() holds and a timeout takes the same
  // path as a lost connection.
  handshakeTimer_ = timers.createTimer(TimerKind::SingleShot, [this] { onClosed(socket_); });
}

RealtimeClient::~RealtimeClient() { dispose(); }

void RealtimeClient::connect() {
  if (disposed_ || wanted_) return;
  wanted_ = true;
  attempt_ = 0;
  fireAndForget(open(), QStringLiteral("realtime.open"));
}

// wanted_ is cleared first, so an open() still waiting for its token stops when it resumes.
void RealtimeClient::disconnect() {
  if (disposed_) return;
  wanted_ = false;
  reconnectTimer_->stop();
  stopPing();
  teardownSocket();
  publishStatus(RealtimeStatus::idle);
}

// disposed_ also silences events and statuses already queued, because their delivery checks it
// again.
void RealtimeClient::dispose() {
  if (disposed_) return;
  disposed_ = true;
  wanted_ = false;
  reconnectTimer_->stop();
  stopPing();
  teardownSocket();
}

QUrl RealtimeClient::liveUri() const { return realtimeLiveUri(config_.apiOrigin); }

QCoro::Task<void> RealtimeClient::open() {
  if (disposed_ || !wanted_) co_return;
  // disconnect() followed by connect() during a token read leaves two openings waiting with
  // wanted_ true. Only the one whose number is still the latest goes on, so two sockets are never
  // dialled for them.
  const quint64 generation = ++openGeneration_;
  publishStatus(attempt_ == 0 ? RealtimeStatus::connecting : RealtimeStatus::reconnecting);
  const QPointer<RealtimeClient> self(this);
  std::optional<QString> token;
  try {
    if (config_.readToken) token = co_await config_.readToken();
  } catch (...) {
    token.reset();  // a reader that fails is a missing token: the back-off tries again
  }
  // `self` must be tested first: the client may have been deleted during the wait, and the other
  // conditions read its members.
  if (!self || disposed_ || !wanted_ || generation != openGeneration_) co_return;
  if (!token || token->isEmpty()) {
    scheduleReconnect();
    co_return;
  }
  try {
    startChannel(*token);
  } catch (...) {
    teardownSocket();
    scheduleReconnect();
  }
}

// Throws when the factory gives no socket; open() turns that into a reconnect. Any earlier socket
// is torn down first, so there is at most one at a time.
void RealtimeClient::startChannel(const QString &token) {
  teardownSocket();
  HttpHeaders headers;
  headers.set(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8());
  QWebSocket *socket = config_.openChannel(liveUri(), headers);
  if (!socket) throw std::runtime_error("the channel could not be opened");
  socket->setParent(this);
  socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
  socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
  socket_ = socket;
  const std::optional<JwtClaims> claims = decodeJwtClaims(token);
  // Taken from the very token sent in the header, so the tenant check in onMessage() always
  // matches the socket in use.
  socketTenant_ = claims ? claims->viraroziId : std::nullopt;
  // Each slot carries its own socket, which lets the handlers recognise a signal from one that has
  // been replaced.
  QObject::connect(socket, &QWebSocket::connected, this, [this, socket] { onReady(socket); });
  QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                   [this, socket](const QString &text) { onMessage(socket, text); });
  QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                   [this, socket](QAbstractSocket::SocketError) { onClosed(socket); });
  // One loss can raise both error and disconnected. The first to arrive clears socket_, so the
  // second does not match and only one reconnect is scheduled.
  QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] { onClosed(socket); });
  handshakeTimer_->start(config_.handshakeTimeout);
}

void RealtimeClient::onReady(QWebSocket *socket) {
  if (disposed_ || !wanted_ || socket != socket_) return;
  handshakeTimer_->stop();
  // Reset only after a finished handshake: dials that keep failing must go on lengthening the
  // delay.
  attempt_ = 0;
  publishStatus(RealtimeStatus::connected);
  startPing();
}

void RealtimeClient::onMessage(QWebSocket *socket, const QString &text) {
  if (disposed_ || socket != socket_) return;
  const std::optional<RealtimeFrame> frame = RealtimeFrame::parse(text);
  if (!frame || frame->hello) return;
  for (const RealtimeEvent &event : frame->events) {
    // Skips this event alone; the others in the frame are still delivered.
    if (socketTenant_ && event.viraroziId() != *socketTenant_) continue;
    QMetaObject::invokeMethod(
        this, [this, event] {
          if (!disposed_) emit eventReceived(event);
        },
        Qt::QueuedConnection);
  }
}

void RealtimeClient::onClosed(QWebSocket *socket) {
  // The null test matters because the handshake timer passes socket_ itself, and null would equal
  // null.
  if (disposed_ || !socket || socket != socket_) return;
  stopPing();
  teardownSocket();
  if (wanted_) scheduleReconnect();
}

void RealtimeClient::teardownSocket() {
  handshakeTimer_->stop();
  // socket_ is emptied before close(), and the signals are cut as well, so closing on purpose
  // cannot come back through onClosed() and schedule a reconnect.
  QWebSocket *socket = std::exchange(socket_, nullptr);
  socketTenant_.reset();
  if (!socket) return;
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->close();
  // Not deleted here: this may run inside one of the socket's own signals.
  socket->deleteLater();
}

void RealtimeClient::scheduleReconnect() {
  if (disposed_ || !wanted_) return;
  publishStatus(RealtimeStatus::reconnecting);
  reconnectTimer_->stop();
  // The delay uses the count before it is raised: the first loss waits 1 to 1.5 seconds, the
  // second 2 to 3. The raised count also makes the next open() report `reconnecting`.
  const std::chrono::milliseconds delay = realtimeBackoffWithJitter(attempt_, config_.random);
  ++attempt_;
  reconnectTimer_->start(delay);
}

void RealtimeClient::startPing() {
  pingTimer_->stop();
  pingTimer_->start(kRealtimePingInterval);
}

void RealtimeClient::stopPing() { pingTimer_->stop(); }

void RealtimeClient::publishStatus(RealtimeStatus status) {
  if (disposed_) return;
  QMetaObject::invokeMethod(
      this, [this, status] {
        if (!disposed_) emit statusChanged(status);
      },
      Qt::QueuedConnection);
}

// The returned reader shares ownership of the API client, so it stays usable for as long as the
// realtime client holds it.
RealtimeTokenReader realtimeTokenReaderFor(std::shared_ptr<ApiClient> api, const Clock *clock) {
  return [api = std::move(api), clock] { return realtime_client_detail::readLiveToken(api, clock); };
}

const Provider<std::shared_ptr<RealtimeClient>> realtimeClientProvider{
    QStringLiteral("realtimeClientProvider"), [](Ref &ref) -> std::shared_ptr<RealtimeClient> {
      // The workspace and API client are watched, so a change of either builds a new client; the
      // clock and timers are only read.
      const std::optional<Workspace> workspace = ref.watch(activeWorkspaceProvider);
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!workspace || !api) return nullptr;
      RealtimeClient::Config config;
      config.apiOrigin = workspace->workerUrl;
      config.readToken = realtimeTokenReaderFor(api, ref.read(clockProvider));
      config.timers = ref.read(timerFactoryProvider);
      // Deleted on a later turn: the provider may be rebuilt from inside one of the client's signals.
      std::shared_ptr<RealtimeClient> client(new RealtimeClient(std::move(config)), [](RealtimeClient *c) {
        c->dispose();
        c->deleteLater();
      });
      // A weak pointer, so the callback does not keep the client alive. The deleter calling
      // dispose() again is harmless, as the second call returns at once.
      ref.onDispose([weak = std::weak_ptr<RealtimeClient>(client)] {
        if (const std::shared_ptr<RealtimeClient> c = weak.lock()) c->dispose();
      });
      return client;
    }};

}  // namespace tavro
