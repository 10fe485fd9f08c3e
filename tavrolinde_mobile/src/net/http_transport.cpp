#include "tavrolinde_mobile/src/net/http_transport.h"

#include <QFile>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <utility>
#include <variant>
#include <vector>

namespace tavro {

// --- HttpHeaders -------------------------------------------------------------------------------------------

namespace http_transport_detail {

bool sameHeaderName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace http_transport_detail

HttpHeaders::HttpHeaders(std::initializer_list<std::pair<QByteArray, QByteArray>> fields) {
  for (const auto &[name, value] : fields) add(name, value);
}

void HttpHeaders::add(QByteArray name, QByteArray value) { fields_.append({std::move(name), std::move(value)}); }

void HttpHeaders::set(const QByteArray &name, QByteArray value) {
  remove(name);
  add(name, std::move(value));
}

void HttpHeaders::remove(QByteArrayView name) {
  fields_.removeIf([&](const Field &f) { return http_transport_detail::sameHeaderName(f.name, name); });
}

bool HttpHeaders::contains(QByteArrayView name) const {
  return std::any_of(fields_.begin(), fields_.end(),
                     [&](const Field &f) { return http_transport_detail::sameHeaderName(f.name, name); });
}

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const {
  for (const Field &f : fields_) {
    if (http_transport_detail::sameHeaderName(f.name, name)) return f.value;
  }
  return std::nullopt;
}

QList<QByteArray> HttpHeaders::values(QByteArrayView name) const {
  QList<QByteArray> out;
  for (const Field &f : fields_) {
    if (http_transport_detail::sameHeaderName(f.name, name)) out.append(f.value);
  }
  return out;
}

bool HttpHeaders::operator==(const HttpHeaders &other) const {
  if (fields_.size() != other.fields_.size()) return false;
  for (qsizetype i = 0; i < fields_.size(); ++i) {
    if (!http_transport_detail::sameHeaderName(fields_[i].name, other.fields_[i].name) ||
        fields_[i].value != other.fields_[i].value) {
      return false;
    }
  }
  return true;
}

// --- HttpCancelToken ---------------------------------------------------------------------------------------

void HttpCancelToken::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  const auto watchers = std::exchange(watchers_, {});
  for (const auto &[id, onCancel] : watchers) onCancel();
}

int HttpCancelToken::watch(std::function<void()> onCancel) {
  const int id = nextId_++;
  watchers_.append({id, std::move(onCancel)});
  return id;
}

void HttpCancelToken::unwatch(int id) {
  watchers_.removeIf([id](const auto &w) { return w.first == id; });
}

// --- Transport ---------------------------------------------------------------------------------------------

struct HttpTransport::Core {
  explicit Core(TimerFactory &t, QByteArray ua) : timers(t.handle()), userAgent(std::move(ua)) {
    nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  }

  QNetworkAccessManager nam;
  TimerFactoryHandle timers;  // exchanges may start after the factory is gone
  QByteArray userAgent;
};

namespace http_transport_detail {

constexpr qint64 kReadBufferBytes = 256 * 1024;

// A request body that can be read once only. Qt rewinds the body before it sends a request again on a new
// connection; this one refuses, so that request is never written twice. Qt reads it on this thread, once the
// connection stands and just before it writes what it read, so the body is the first to know that the request
// is going out (its network thread tells us only later): `onTaken(drained)` runs at each read, `drained` once
// the network stack holds all of it. Withheld, it gives nothing more.
//
// Its bytes come from pieces in turn; a file piece is read from the disk only as far as Qt asks, so a large
// file is never held whole. A file that gives less than it measured when opened ends the read with
// `onBroken`: the length already declared could not be met.
class OnceOnlyBody final : public QIODevice {
 public:
  struct Piece {
    QByteArray bytes;
    std::unique_ptr<QFile> file;
    qint64 size = 0;
  };

  OnceOnlyBody(std::vector<Piece> pieces, std::function<void(bool drained)> onTaken,
               std::function<void(QString why)> onBroken = {})
      : pieces_(std::move(pieces)), onTaken_(std::move(onTaken)), onBroken_(std::move(onBroken)) {
    for (const Piece &piece : pieces_) total_ += piece.size;
    open(QIODevice::ReadOnly);
  }

  qint64 totalSize() const { return total_; }
  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  bool seek(qint64) override { return false; }
  qint64 bytesAvailable() const override { return (total_ - position_) + QIODevice::bytesAvailable(); }
  bool atEnd() const override { return position_ >= total_ && QIODevice::bytesAvailable() == 0; }
  void withhold() { withheld_ = true; }

 protected:
  qint64 readData(char *out, qint64 maxSize) override {
    if (withheld_ || position_ >= total_) return -1;
    qint64 given = 0;
    while (given < maxSize && current_ < pieces_.size()) {
      Piece &piece = pieces_[current_];
      const qint64 left = piece.size - inPiece_;
      if (left <= 0) {
        piece.file.reset();  // a file is closed as soon as it is read through
        ++current_;
        inPiece_ = 0;
        continue;
      }
      const qint64 want = std::min(left, maxSize - given);
      qint64 n = want;
      if (piece.file) {
        n = piece.file->read(out + given, want);
        if (n <= 0) {
          withheld_ = true;
          if (onBroken_) onBroken_(QStringLiteral("The file being sent changed: %1").arg(piece.file->fileName()));
          return -1;
        }
      } else {
        std::memcpy(out + given, piece.bytes.constData() + inPiece_, size_t(n));
      }
      inPiece_ += n;
      given += n;
    }
    position_ += given;
    if (onTaken_) onTaken_(position_ >= total_);
    return given;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  std::vector<Piece> pieces_;
  std::function<void(bool)> onTaken_;
  std::function<void(QString)> onBroken_;
  qint64 total_ = 0;
  qint64 position_ = 0;
  size_t current_ = 0;
  qint64 inPiece_ = 0;
  bool withheld_ = false;
};

// The pieces of a streamed body, each file opened and measured now; the path that cannot be opened, if any.
std::variant<std::vector<OnceOnlyBody::Piece>, QString> openBodyPieces(const HttpRequest &request) {
  std::vector<OnceOnlyBody::Piece> pieces;
  if (request.streamedBody.isEmpty()) {
    OnceOnlyBody::Piece only;
    only.bytes = request.body.value_or(QByteArray());
    only.size = only.bytes.size();
    pieces.push_back(std::move(only));
    return pieces;
  }
  for (const HttpBodyPiece &from : request.streamedBody) {
    OnceOnlyBody::Piece piece;
    if (from.filePath.isEmpty()) {
      piece.bytes = from.bytes;
      piece.size = from.bytes.size();
    } else {
      piece.file = std::make_unique<QFile>(from.filePath);
      if (!piece.file->open(QIODevice::ReadOnly)) {
        return QStringLiteral("Cannot read %1: %2").arg(from.filePath, piece.file->errorString());
      }
      piece.size = piece.file->size();
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

struct Exchange {
  QPointer<QNetworkReply> reply;
  QPointer<OnceOnlyBody> body;  // a write's body
  bool uploads = false;         // the request has a body (perhaps empty) after its head
  HttpTimeouts timeouts;
  qint64 maxBody = HttpBodyCaps::kApiAnswer;
  QByteArray received;  // the answer's body read so far
  HttpTimeoutPhase phase = HttpTimeoutPhase::connect;
  std::optional<HttpFailure> cause;  // why we ended it ourselves
  bool written = false;              // some of the request went (or was handed) to the socket
  bool finished = false;
  std::coroutine_handle<> waiter;
  std::unique_ptr<Timer> timer;       // the phase's
  std::unique_ptr<Timer> totalTimer;  // the whole exchange's
};

struct ExchangeFinished {
  Exchange &exchange;
  bool await_ready() const noexcept { return exchange.finished; }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept { exchange.waiter = awaiting; }
  void await_resume() const noexcept {}
};

std::chrono::milliseconds phaseTimeout(const Exchange &ex) {
  switch (ex.phase) {
    case HttpTimeoutPhase::connect: return ex.timeouts.connect;
    case HttpTimeoutPhase::send: return ex.timeouts.send;
    case HttpTimeoutPhase::receive: return ex.timeouts.receive;
    case HttpTimeoutPhase::total: return ex.timeouts.totalLimit();
    case HttpTimeoutPhase::none: break;
  }
  return ex.timeouts.receive;
}

QString phaseName(HttpTimeoutPhase phase) {
  switch (phase) {
    case HttpTimeoutPhase::connect: return QStringLiteral("Connect");
    case HttpTimeoutPhase::send: return QStringLiteral("Send");
    case HttpTimeoutPhase::receive: return QStringLiteral("Receive");
    case HttpTimeoutPhase::total: return QStringLiteral("Total");
    case HttpTimeoutPhase::none: break;
  }
  return QStringLiteral("Request");
}

// (Re)starts the timer of the phase the exchange is in now.
void enterPhase(Exchange &ex, HttpTimeoutPhase phase) {
  if (ex.finished || ex.cause) return;
  ex.phase = phase;
  if (ex.timer) ex.timer->start(phaseTimeout(ex));
}

// The request is going out: sending from its first bytes, receiving once all of it is written. A report that
// comes late never moves the exchange back.
void requestWent(Exchange &ex, bool whole) {
  ex.written = true;
  if (whole) {
    enterPhase(ex, HttpTimeoutPhase::receive);
  } else if (ex.phase == HttpTimeoutPhase::connect || ex.phase == HttpTimeoutPhase::send) {
    enterPhase(ex, HttpTimeoutPhase::send);
  }
}

void endByUs(Exchange &ex, HttpFailure why) {
  if (ex.finished || ex.cause) return;
  ex.cause = std::move(why);
  if (ex.timer) ex.timer->stop();
  if (ex.totalTimer) ex.totalTimer->stop();
  ex.received = QByteArray();
  // Whatever we tell of this exchange now stays true: nothing more of its body goes out.
  if (ex.body) ex.body->withhold();
  if (ex.reply) ex.reply->abort();  // finished is delivered queued, after this returns
}

bool isHttpLevelError(QNetworkReply::NetworkError error) {
  using E = QNetworkReply::NetworkError;
  switch (error) {
    case E::NoError:
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
    case E::ContentNotFoundError:
    case E::AuthenticationRequiredError:
    case E::ContentConflictError:
    case E::ContentGoneError:
    case E::UnknownContentError:
    case E::ProtocolInvalidOperationError:
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ServiceUnavailableError:
    case E::UnknownServerError:
      return true;
    default:
      return false;
  }
}

HttpFailure classifyNetworkError(QNetworkReply::NetworkError error, bool written, QString message) {
  using E = QNetworkReply::NetworkError;
  HttpFailure failure;
  failure.message = std::move(message);
  switch (error) {
    case E::ConnectionRefusedError:
    case E::HostNotFoundError:
    case E::SslHandshakeFailedError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyNotFoundError:
    case E::ProxyAuthenticationRequiredError:
      // A refusal after something was written means Qt was sending the request again on a new connection:
      // the first connection may have delivered it.
      failure.kind = written ? HttpFailureKind::resetAfterSending : HttpFailureKind::connectionFailed;
      break;
    case E::RemoteHostClosedError:
    case E::ContentReSendError:
    case E::ProxyConnectionClosedError:
      failure.kind = HttpFailureKind::resetAfterSending;
      break;
    default:
      failure.kind = HttpFailureKind::other;
      break;
  }
  return failure;
}

HttpFailure bodyTooLarge(const Exchange &ex) {
  return HttpFailure{HttpFailureKind::tooLarge, HttpTimeoutPhase::none,
                     QStringLiteral("Answer larger than %1 bytes").arg(ex.maxBody)};
}

// Takes what the network stack holds of the answer into the exchange, ending it once past its cap. Reading
// as it arrives keeps the stack's own buffer small (see kReadBufferBytes).
void takeBody(QNetworkReply &reply, Exchange &ex) {
  if (ex.cause) return;
  const qint64 room = ex.maxBody - ex.received.size();
  const qint64 waiting = reply.bytesAvailable();
  if (waiting > room) {
    if (!ex.finished) {
      endByUs(ex, bodyTooLarge(ex));
    } else {  // the last piece came with the end: nothing is left to abort
      ex.cause = bodyTooLarge(ex);
      ex.received = QByteArray();
    }
    return;
  }
  if (waiting > 0) ex.received += reply.read(waiting);
}

// A declared length past the cap fails at once, before any of the body is read.
void checkDeclaredLength(QNetworkReply &reply, Exchange &ex) {
  const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
  bool ok = false;
  const qint64 length = declared.toLongLong(&ok);
  if (declared.isValid() && ok && length > ex.maxBody) endByUs(ex, bodyTooLarge(ex));
}

HttpHeaders responseHeaders(const QNetworkReply &reply) {
  HttpHeaders out;
  for (const auto &[name, value] : reply.rawHeaderPairs()) out.add(name, value);
  return out;
}

// Follows the reply's progress. Every connection has `reply` as its context: the slots (and the exchange they
// share) go with it.
void listenToExchange(QNetworkReply *reply, const std::shared_ptr<Exchange> &ex) {
  // A once-only body tells of its own end (the totals reported for it only count what went so far); a
  // buffered one ends when all of its bytes are reported.
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [raw = ex](qint64 sent, qint64 total) {
    if (sent > 0) requestWent(*raw, !raw->body && sent == total);
  });
  // Told once the head is written: the whole request only when no body follows it.
  QObject::connect(reply, &QNetworkReply::requestSent, reply, [raw = ex] { requestWent(*raw, !raw->uploads); });
  const auto answerMoved = [raw = ex] { enterPhase(*raw, HttpTimeoutPhase::receive); };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, answerMoved);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, raw = ex] { checkDeclaredLength(*reply, *raw); });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, answerMoved);
  QObject::connect(reply, &QIODevice::readyRead, reply, [reply, raw = ex] { takeBody(*reply, *raw); });
  // Delivered queued: the coroutine never resumes inside abort() or a network-stack callback.
  QObject::connect(
      reply, &QNetworkReply::finished, reply,
      [raw = ex] {
        if (raw->finished) return;
        raw->finished = true;
        if (raw->timer) raw->timer->stop();
        if (raw->totalTimer) raw->totalTimer->stop();
        if (const auto waiter = std::exchange(raw->waiter, {})) waiter.resume();
      },
      Qt::QueuedConnection);
}

QCoro::Task<HttpResult> runExchange(std::shared_ptr<HttpTransport::Core> core, HttpRequest request,
                                    std::shared_ptr<HttpCancelToken> cancel) {
  if (cancel && cancel->isCancelled()) {
    co_return Err(HttpFailure{HttpFailureKind::cancelled, HttpTimeoutPhase::none, QStringLiteral("Request cancelled")});
  }
  // Without its timers an exchange could not be bounded: its owner is ending, so it is called off unsent.
  TimerFactory *timers = core->timers.get();
  if (!timers) {
    co_return Err(HttpFailure{HttpFailureKind::cancelled, HttpTimeoutPhase::none,
                              QStringLiteral("Request cancelled: its timers are gone")});
  }

  QNetworkRequest qreq(request.url);
  qreq.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  qreq.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  qreq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Qt can send one header name only once: repeated fields go as one comma-joined value.
  QList<QByteArray> names;
  for (const auto &field : request.headers.fields()) {
    if (std::none_of(names.begin(), names.end(), [&](const QByteArray &n) { return sameHeaderName(n, field.name); })) {
      names.append(field.name);
    }
  }
  for (const QByteArray &name : names) qreq.setRawHeader(name, request.headers.values(name).join(", "));
  if (!core->userAgent.isEmpty() && !request.headers.contains("User-Agent")) {
    qreq.setRawHeader("User-Agent", core->userAgent);
  }

  auto ex = std::make_shared<Exchange>();
  bool silentUntilAnswered = false;
  ex->timeouts = request.timeouts;
  ex->maxBody = std::max<qint64>(0, request.maxBodyBytes);
  const bool streamed = !request.streamedBody.isEmpty();
  const bool onceOnly = !request.resendable || streamed;
  ex->uploads = request.body.has_value() || onceOnly;
  QNetworkReply *reply = nullptr;
  if (onceOnly) {
    // Even without a body a write gets an empty once-only body, so that nothing lets Qt resend it.
    auto opened = openBodyPieces(request);
    if (auto *unreadable = std::get_if<QString>(&opened)) {
      co_return Err(HttpFailure{HttpFailureKind::other, HttpTimeoutPhase::none, *unreadable});
    }
    auto *device = new OnceOnlyBody(
        std::move(std::get<std::vector<OnceOnlyBody::Piece>>(opened)),
        [weak = std::weak_ptr<Exchange>(ex)](bool drained) {
          if (const auto live = weak.lock()) requestWent(*live, drained);
        },
        [weak = std::weak_ptr<Exchange>(ex)](QString why) {
          // Told from inside Qt's read of the body: the reply is aborted on the next turn, not under it.
          QTimer::singleShot(0, [weak, why = std::move(why)] {
            if (const auto live = weak.lock()) endByUs(*live, HttpFailure{HttpFailureKind::other, HttpTimeoutPhase::none, why});
          });
        });
    // Of a write with an empty body the network stack tells nothing until the answer: not its head going out,
    // not that it connected. Its connecting cannot be told from its waiting, so it is never called a connect
    // time-out (that would claim it surely never left): it waits on the receive timer from the start.
    silentUntilAnswered = device->totalSize() == 0;
    qreq.setHeader(QNetworkRequest::ContentLengthHeader, device->totalSize());
    qreq.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    ex->body = device;
    reply = core->nam.sendCustomRequest(qreq, request.method, device);
    device->setParent(reply);
  } else if (request.body) {
    reply = core->nam.sendCustomRequest(qreq, request.method, *request.body);
  } else {
    reply = core->nam.sendCustomRequest(qreq, request.method);
  }
  ex->reply = reply;
  // The network stack stops reading the socket while this much of the answer waits for us, so a fast sender
  // never runs ahead of the cap check.
  reply->setReadBufferSize(kReadBufferBytes);
  ex->timer = timers->createTimer(TimerKind::SingleShot, [weak = std::weak_ptr<Exchange>(ex)] {
    const auto live = weak.lock();
    if (!live) return;
    endByUs(*live, HttpFailure{HttpFailureKind::timeout, live->phase,
                               QStringLiteral("%1 time-out after %2 ms")
                                   .arg(phaseName(live->phase))
                                   .arg(qint64(phaseTimeout(*live).count()))});
  });
  enterPhase(*ex, silentUntilAnswered ? HttpTimeoutPhase::receive : HttpTimeoutPhase::connect);
  ex->totalTimer = timers->createTimer(TimerKind::SingleShot, [weak = std::weak_ptr<Exchange>(ex)] {
    const auto live = weak.lock();
    if (!live) return;
    endByUs(*live, HttpFailure{HttpFailureKind::timeout, HttpTimeoutPhase::total,
                               QStringLiteral("Total time-out after %1 ms").arg(qint64(live->timeouts.totalLimit().count()))});
  });
  ex->totalTimer->start(ex->timeouts.totalLimit());

  listenToExchange(reply, ex);
  if (reply->isFinished()) ex->finished = true;  // finished before we could listen

  int cancelWatch = 0;
  if (cancel) {
    cancelWatch = cancel->watch([weak = std::weak_ptr<Exchange>(ex)] {
      if (const auto live = weak.lock()) {
        endByUs(*live, HttpFailure{HttpFailureKind::cancelled, HttpTimeoutPhase::none,
                                   QStringLiteral("Request cancelled")});
      }
    });
  }

  co_await ExchangeFinished{*ex};

  if (cancel) cancel->unwatch(cancelWatch);
  ex->timer.reset();
  ex->totalTimer.reset();
  takeBody(*reply, *ex);  // what came with the end
  reply->deleteLater();

  if (ex->cause) co_return Err(*ex->cause);

  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  if (statusAttribute.isValid() && isHttpLevelError(error)) {
    HttpResponse response;
    response.status = statusAttribute.toInt();
    response.headers = responseHeaders(*reply);
    response.body = std::exchange(ex->received, QByteArray());
    co_return Ok(std::move(response));
  }
  co_return Err(classifyNetworkError(error, ex->written, reply->errorString()));
}

}  // namespace http_transport_detail

HttpTransport::HttpTransport(TimerFactory &timers, QByteArray userAgent)
    : core_(std::make_shared<Core>(timers, std::move(userAgent))) {}

HttpTransport::~HttpTransport() = default;

QCoro::Task<HttpResult> HttpTransport::send(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel) {
  return http_transport_detail::runExchange(core_, std::move(request), std::move(cancel));
}

}  // namespace tavro
