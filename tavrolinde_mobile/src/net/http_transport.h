// One HTTP exchange over QNetworkAccessManager, with the rules every caller of the cloud API relies on:
//
// - Redirects are never followed: a 302 comes back as a response with status 302.
// - Our own timers bound each phase: connecting (until the first bytes of the request are written), sending
//   (until the whole request is written) and receiving (the longest quiet spell between two pieces of the
//   answer), and the whole exchange too, so an answer that trickles for ever still ends. The timers come from
//   the injected TimerFactory, so tests move them on a fake time line.
// - An answer's body is capped by the kind of request (HttpBodyCaps): one that declares or streams more ends
//   as `tooLarge` the moment it crosses the cap, and what was read of it is freed.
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
  // What the whole exchange may take beyond its three phases when no total is set: room for an answer that
  // arrives steadily but slowly.
  static constexpr std::chrono::milliseconds kAnswerAllowance{60000};

  std::chrono::milliseconds connect = kDefault;
  std::chrono::milliseconds send = kDefault;
  std::chrono::milliseconds receive = kDefault;
  // The whole exchange, from the start to the answer's last byte. None: the three phases plus the allowance,
  // so a caller who lengthens a phase is never cut short by the default.
  std::optional<std::chrono::milliseconds> total = std::nullopt;

  std::chrono::milliseconds totalLimit() const { return total.value_or(connect + send + receive + kAnswerAllowance); }
};

// The most of an answer's body a request keeps, by what it fetches. Every cap lives here.
struct HttpBodyCaps {
  static constexpr qint64 kMiB = 1024 * 1024;
  // A JSON answer of the API: the largest are catalogue pages and report lists, well under this.
  static constexpr qint64 kApiAnswer = 16 * kMiB;
  // A status, health, version or token answer: a few fields.
  static constexpr qint64 kSmallAnswer = kMiB / 4;
  // A picture from any host, redirect targets included.
  static constexpr qint64 kImage = 20 * kMiB;
};

// One piece of a streamed request body: bytes held here, or a whole file read from the disk as it goes out.
struct HttpBodyPiece {
  QByteArray bytes;
  QString filePath;  // when set, the file's bytes stand here instead of `bytes`
};

struct HttpRequest {
  QByteArray method = QByteArrayLiteral("GET");
  QUrl url;
  HttpHeaders headers;
  // None: no body at all. A body is sent as it is; the caller sets its content type.
  std::optional<QByteArray> body;
  // When not empty, sent instead of `body`: the pieces one after another, a file read a little at a time as
  // the socket takes it, so a large video never sits whole in memory. Its length is the pieces' sizes when
  // the exchange starts; a file that cannot be opened fails the exchange unsent, and one that shrinks while
  // it goes fails it. Such a body is always written at most once.
  QList<HttpBodyPiece> streamedBody;
  HttpTimeouts timeouts;
  // False: written at most once, never resent by the network stack behind our back.
  bool resendable = true;
  // A longer answer body fails as `tooLarge`.
  qint64 maxBodyBytes = HttpBodyCaps::kApiAnswer;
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
  tooLarge,           // the answer's body declared or reached more than the request's cap
  other,              // anything else the network stack reported
};

// `total`: the whole exchange ran past its limit.
enum class HttpTimeoutPhase { none, connect, send, receive, total };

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
