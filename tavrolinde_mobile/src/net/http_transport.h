// One HTTP exchange over QNetworkAccessManager, with the rules every caller of the cloud API relies on:
//
// - Redirects are never followed: a 302 comes back as a response with status 302.
// - Our own timers bound each phase: connecting (until the first bytes of the request are written), sending
//   (until the whole request is written) and receiving (the longest quiet spell between two pieces of the
//   answer). The timers come from the injected TimerFactory, so tests move them on a fake time line.
// - Why an exchange ended is recorded by us, not guessed from Qt's error code: a time-out of ours, a
//   caller's cancel and a dropped connection all reach Qt as an aborted reply, and we tell them apart.
// - Every HTTP status is a response (4xx and 5xx included); a failure means no complete answer came.
//
// A failure says whether the request surely never reached the origin (`connectionFailed`: refused, no such
// host, TLS handshake failed, all before any byte of the request was written). Every other failure may have
// reached it, which is what decides whether a write may be sent again.
//
// Qt's HTTP stack silently sends a request again on a fresh connection when the first connection drops
// before any answer arrives. A request marked `resendable = false` is written at most once: its body goes
// through a device that cannot be rewound, so Qt's own resend fails instead (seen here as
// `resetAfterSending`).
#pragma once

#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

// Header fields in order, repeatable; names compare case-insensitively (ASCII).
class HttpHeaders {
 public:
  struct Field {
    QByteArray name;
    QByteArray value;
  };

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<std::pair<QByteArray, QByteArray>> fields);

  void add(QByteArray name, QByteArray value);
  // Replaces every field of that name by one (added at the end when there was none).
  void set(const QByteArray &name, QByteArray value);
  void remove(QByteArrayView name);

  bool contains(QByteArrayView name) const;
  // The first value of that name; empty when there is none.
  std::optional<QByteArray> value(QByteArrayView name) const;
  QList<QByteArray> values(QByteArrayView name) const;

  const QList<Field> &fields() const { return fields_; }
  qsizetype size() const { return fields_.size(); }
  bool isEmpty() const { return fields_.isEmpty(); }

  bool operator==(const HttpHeaders &other) const;

 private:
  QList<Field> fields_;
};

struct HttpTimeouts {
  static constexpr std::chrono::milliseconds kDefault{8000};

  std::chrono::milliseconds connect = kDefault;
  std::chrono::milliseconds send = kDefault;
  std::chrono::milliseconds receive = kDefault;
};

struct HttpRequest {
  QByteArray method = QByteArrayLiteral("GET");
  QUrl url;
  HttpHeaders headers;
  // None: no body at all. A body is sent as it is; the caller sets its content type.
  std::optional<QByteArray> body;
  HttpTimeouts timeouts;
  // False: written at most once, never resent by the network stack behind our back.
  bool resendable = true;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  QByteArray body;
};

enum class HttpFailureKind {
  timeout,            // one of our timers ran out (see `phase`)
  connectionFailed,   // refused, unknown host, TLS failed: nothing of the request was written
  resetAfterSending,  // the connection dropped once the request was (or may have been) written
  cancelled,          // the caller cancelled
  other,              // anything else the network stack reported
};

enum class HttpTimeoutPhase { none, connect, send, receive };

struct HttpFailure {
  HttpFailureKind kind = HttpFailureKind::other;
  HttpTimeoutPhase phase = HttpTimeoutPhase::none;  // for time-outs
  QString message;                                   // the network stack's text, or ours

  // Only a connection that failed before any byte was written proves the origin never saw the request.
  bool surelyNotSent() const { return kind == HttpFailureKind::connectionFailed; }
};

using HttpResult = Result<HttpResponse, HttpFailure>;

// Cancels the exchanges it is given to. Cancelling is sticky: an exchange started with a token that is
// already cancelled ends at once as cancelled, without touching the network.
class HttpCancelToken {
 public:
  static std::shared_ptr<HttpCancelToken> create() { return std::make_shared<HttpCancelToken>(); }

  void cancel();
  bool isCancelled() const { return cancelled_; }

  // For the transport: called once on cancel while an exchange is in flight. Returns an id for unwatch().
  int watch(std::function<void()> onCancel);
  void unwatch(int id);

 private:
  bool cancelled_ = false;
  int nextId_ = 1;
  QList<std::pair<int, std::function<void()>>> watchers_;
};

class HttpTransport {
 public:
  // `userAgent` is sent unless a request sets its own; empty sends the network stack's default. The timers
  // are held weakly: an exchange started once they are gone ends as cancelled without being sent.
  explicit HttpTransport(TimerFactory &timers = systemTimerFactory(), QByteArray userAgent = {});
  ~HttpTransport();
  HttpTransport(const HttpTransport &) = delete;
  HttpTransport &operator=(const HttpTransport &) = delete;

  // Never throws for anything the network does. Exchanges in flight finish normally when the transport is
  // destroyed meanwhile.
  QCoro::Task<HttpResult> send(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel = nullptr);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tavro
