#include "tests/support/loopback_http_server.h"

#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <exception>
#include <string_view>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace tavro::test {

namespace loopback_http_detail {

// Ignores ASCII case, and the lengths count too: "host" matches "Host" but not "Hosts".
bool namesEqual(QByteArrayView a, QByteArrayView b) {
  return qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// RFC 9110 token characters (method and header names).
bool isTokenChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(QByteArrayView text) {
  // all_of is true for an empty range, so an empty name has to be turned away first.
  if (text.isEmpty()) return false;
  return std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isFieldValue(QByteArrayView text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // char may be signed. Without the cast, bytes from 0x80 up would be negative and fail the 0x20
    // test; with it they are accepted, as is a tab.
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
  });
}

bool isVisibleAscii(QByteArrayView text) {
  // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned (above
  // 0x7f), so no cast is needed here.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

QByteArray stripLineEnd(QByteArray line) {
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

// The comma-separated, lower-cased tokens of every field of that name ("Connection", "Transfer-Encoding").
QList<QByteArray> headerTokens(const LoopbackHttpHeaders &headers, QByteArrayView name) {
  QList<QByteArray> tokens;
  for (const QByteArray &value : headers.values(name)) {
    for (const QByteArray &part : value.split(',')) {
      const QByteArray token = part.trimmed().toLower();
      if (!token.isEmpty()) tokens.append(token);
    }
  }
  return tokens;
}

// A run of decimal digits small enough not to overflow; -1 otherwise.
qint64 parseDecimalLength(const QByteArray &text) {
  // Eighteen nines stay below the qint64 maximum of about 9.22e18, while nineteen digits could
  // pass it.
  if (text.isEmpty() || text.size() > 18) return -1;
  // toLongLong would also take a sign or surrounding spaces, so "+5" has to be refused here.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return text.toLongLong();
}

qint64 parseHexLength(const QByteArray &text) {
  // Fifteen hex digits fill 60 bits, so the value stays positive and leaves room for adding the
  // body size already collected.
  if (text.isEmpty() || text.size() > 15) return -1;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return -1;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 16);
  return ok ? value : -1;
}

void resetSocket(QTcpSocket *socket) {
  // A zero linger time makes the close send RST instead of FIN: the client sees "connection reset".
  const qintptr fd = socket->socketDescriptor();
  // The descriptor is -1 when the socket is already closed, and then there is no option to set. It
  // has to be set before abort, since it takes effect at the close.
  if (fd != -1) {
    linger option{};
    option.l_onoff = 1;
    option.l_linger = 0;
#ifdef Q_OS_WIN
    ::setsockopt(SOCKET(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&option), sizeof option);
#else
    ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &option, sizeof option);
#endif
  }
  socket->abort();
}

}  // namespace loopback_http_detail

// ---------------------------------------------------------------------------------------------------------
// Headers, request, response

void LoopbackHttpHeaders::add(QByteArray name, QByteArray value) {
  fields_.append(Field{std::move(name), std::move(value)});
}

// Removes every field of that name, whatever its case, and appends the new one, so a replaced
// header moves to the end of the list.
void LoopbackHttpHeaders::set(const QByteArray &name, QByteArray value) {
  remove(name);
  add(name, std::move(value));
}

void LoopbackHttpHeaders::remove(QByteArrayView name) {
  fields_.removeIf([&](const Field &field) { return loopback_http_detail::namesEqual(field.name, name); });
}

bool LoopbackHttpHeaders::contains(QByteArrayView name) const {
  return std::any_of(fields_.begin(), fields_.end(), [&](const Field &f) { return loopback_http_detail::namesEqual(f.name, name); });
}

// The first match wins. A missing header and one with an empty value both come back empty;
// contains tells them apart.
QByteArray LoopbackHttpHeaders::value(QByteArrayView name) const {
  for (const Field &field : fields_) {
    if (loopback_http_detail::namesEqual(field.name, name)) return field.value;
  }
  return {};
}

QList<QByteArray> LoopbackHttpHeaders::values(QByteArrayView name) const {
  QList<QByteArray> found;
  for (const Field &field : fields_) {
    if (loopback_http_detail::namesEqual(field.name, name)) found.append(field.value);
  }
  return found;
}

// path keeps the percent-encoding the client sent, and routes are matched against that form:
// "/a%20b" is routed as it stands and only reads "/a b" here.
QString LoopbackHttpRequest::decodedPath() const { return QUrl::fromPercentEncoding(path.toLatin1()); }

nlohmann::ordered_json LoopbackHttpRequest::bodyJson() const {
  // The last argument turns exceptions off, so an empty or malformed body gives a discarded value,
  // which is_discarded() reports, instead of throwing.
  return nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
}

LoopbackHttpResponse LoopbackHttpResponse::json(int status, const nlohmann::ordered_json &body) {
  return json(status, QByteArray::fromStdString(body.dump()));
}

LoopbackHttpResponse LoopbackHttpResponse::json(int status, QByteArray body) {
  return text(status, std::move(body), QByteArrayLiteral("application/json"));
}

LoopbackHttpResponse LoopbackHttpResponse::text(int status, QByteArray body, QByteArray contentType) {
  LoopbackHttpResponse response;
  response.status = status;
  response.body = std::move(body);
  response.headers.add(QByteArrayLiteral("Content-Type"), std::move(contentType));
  return response;
}

LoopbackHttpResponse LoopbackHttpResponse::empty(int status) {
  LoopbackHttpResponse response;
  response.status = status;
  return response;
}

// The stall flag makes pump drop the answer unwritten and keep the socket open, so a client sees
// silence until its own time-out.
LoopbackHttpResponse LoopbackHttpResponse::stalled() {
  LoopbackHttpResponse response;
  response.stall = true;
  return response;
}

LoopbackHttpResponse LoopbackHttpResponse::connectionReset() {
  LoopbackHttpResponse response;
  response.reset = true;
  return response;
}

LoopbackHttpResponse &LoopbackHttpResponse::addHeader(QByteArray name, QByteArray value) {
  headers.add(std::move(name), std::move(value));
  return *this;
}

LoopbackHttpResponse &LoopbackHttpResponse::withDelay(int ms) {
  delayMs = ms;
  return *this;
}

LoopbackHttpResponse &LoopbackHttpResponse::heldBy(std::shared_ptr<LoopbackHttpGate> heldBy) {
  gate = std::move(heldBy);
  return *this;
}

void LoopbackHttpGate::release() {
  // A second release does nothing. The flag is set before the signal because the waiting
  // connections call pump from it, and pump asks isReleased again; with the flag still false they
  // would go back to waiting.
  if (released_) return;
  released_ = true;
  emit opened();
}

LoopbackHttpResponse &LoopbackHttpResponse::closingConnection() {
  closeAfter = true;
  return *this;
}

quint16 refusingLoopbackPort() {
#ifdef Q_OS_WIN
  const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (fd == INVALID_SOCKET) return 1;
  int length = sizeof(sockaddr_in);
#else
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 1;
  socklen_t length = sizeof(sockaddr_in);
#endif
  // Port 0 lets the system choose a free port, and getsockname reads the choice back. listen is
  // not called, so a connection attempt is refused while no other program can take the port. If a
  // step fails, the result is 1.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
    return 1;
  // Left open on purpose: the bound socket holds the port until the process ends.
  return ntohs(address.sin_port);
}

QByteArray loopbackReasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Unknown";
  }
}

Result<LoopbackHttpRequest, QString> parseLoopbackRequestHead(QByteArrayView head) {
  // A head that ends in a line feed leaves an empty last piece after the split. Empty lines are
  // trimmed at both ends only; one left between header lines is an error further down.
  QList<QByteArray> lines;
  for (const QByteArray &line : head.toByteArray().split('\n')) lines.append(loopback_http_detail::stripLineEnd(line));
  while (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  while (!lines.isEmpty() && lines.constFirst().isEmpty()) lines.removeFirst();
  if (lines.isEmpty()) return Err(QStringLiteral("empty request"));

  LoopbackHttpRequest request;
  // The split keeps empty pieces, so two spaces in a row give four parts and the line is refused.
  const QList<QByteArray> parts = lines.constFirst().split(' ');
  if (parts.size() != 3) return Err(QStringLiteral("malformed request line"));
  if (!loopback_http_detail::isToken(parts[0])) return Err(QStringLiteral("malformed method"));
  if (parts[1].isEmpty() || !loopback_http_detail::isVisibleAscii(parts[1])) return Err(QStringLiteral("malformed request target"));
  if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") return Err(QStringLiteral("unsupported HTTP version"));
  request.method = QString::fromLatin1(parts[0]);
  request.target = parts[1];
  request.version = parts[2];

  const QByteArray &target = request.target;
  if (target.startsWith('/')) {
    // "/a?x=1&y=2" has its mark at 2, which gives path "/a" and rawQuery "x=1&y=2". Without a mark
    // the whole target is the path and rawQuery stays empty.
    const qsizetype mark = target.indexOf('?');
    request.path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    if (mark >= 0) request.rawQuery = target.mid(mark + 1);
  } else if (target == "*" && request.method == QLatin1String("OPTIONS")) {
    request.path = QStringLiteral("*");
  } else if (target.startsWith("http://") || target.startsWith("https://")) {
    const QUrl url(QString::fromLatin1(target), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return Err(QStringLiteral("malformed request target"));
    request.path = url.path(QUrl::FullyEncoded);
    if (request.path.isEmpty()) request.path = QStringLiteral("/");
    if (url.hasQuery()) request.rawQuery = url.query(QUrl::FullyEncoded).toLatin1();
  } else {
    return Err(QStringLiteral("malformed request target"));
  }
  request.query = QUrlQuery(QString::fromLatin1(request.rawQuery));

  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray &line = lines[i];
    if (line.isEmpty()) return Err(QStringLiteral("empty line inside the header block"));
    if (line.startsWith(' ') || line.startsWith('\t')) return Err(QStringLiteral("folded header line"));
    const qsizetype colon = line.indexOf(':');
    // The index is -1 without a colon and 0 with an empty name. The token check also refuses "Host
    // : a", because a space is not a token character.
    if (colon <= 0 || !loopback_http_detail::isToken(QByteArrayView(line).first(colon)))
      return Err(QStringLiteral("malformed header line"));
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (!loopback_http_detail::isFieldValue(value)) return Err(QStringLiteral("control character in a header value"));
    request.headers.add(line.left(colon), value);
  }
  // Only HTTP/1.1 demands a Host header; a 1.0 request passes without one.
  if (request.version == "HTTP/1.1" && !request.headers.contains("Host"))
    return Err(QStringLiteral("missing Host header"));
  return Ok(std::move(request));
}

// ---------------------------------------------------------------------------------------------------------
// One accepted connection: reads requests as they arrive and writes the answers back in request order.

class LoopbackHttpConnection : public QObject {
 public:
  LoopbackHttpConnection(LoopbackHttpServer *server, QTcpSocket *socket, int id)
      : QObject(server), server_(server), socket_(socket), id_(id) {
    // The socket arrives as a child of the QTcpServer. Taking it over ties its life to this
    // connection, until handOver lets it go.
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readAvailable(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
      disconnected_ = true;
      // While readAvailable is on the stack the deletion is left to its end, which checks
      // disconnected_ again.
      if (busy_ == 0) deleteLater();
    });
    // Bytes that came in before readyRead was connected would not be announced again until more
    // arrive, so they are read at once.
    if (socket_->bytesAvailable() > 0) readAvailable();
  }

  // The handedOver_ test comes first because the new owner may have deleted the socket by then,
  // and socket_ must not be touched.
  bool isOpen() const { return !handedOver_ && socket_->state() == QAbstractSocket::ConnectedState; }

 private:
  // A request starts in Head and goes to FixedBody or ChunkSize, or is finished at once when it
  // has no body. ChunkSize and ChunkData alternate until a chunk of size 0 leads to Trailer.
  // finishRequest sets the stage back to Head.
  enum class Stage { Head, FixedBody, ChunkSize, ChunkData, Trailer };

  struct Outgoing {
    LoopbackHttpResponse response;
    bool interim = false;      // "100 Continue"
    bool headRequest = false;  // answer without the body
    bool close = false;
    bool delayDone = false;
  };

  void readAvailable() {
    // Read before the test below, so that a stopped connection still drains its socket.
    const QByteArray data = socket_->readAll();
    if (stopped_) return;  // closing, stalled or rejected: later bytes are not requests we answer
    // A handler may run the event loop, and the client may go away meanwhile: the connection is deleted
    // only once it is no longer on the stack.
    ++busy_;
    buffer_.append(data);
    parse();
    const bool lineScan = stage_ == Stage::Head || stage_ == Stage::Trailer;
    // parseHead slices the block from headStart_, and both line stages measure its size from
    // there, so those bytes must stay. In the body stages only pos_ counts; the other two may turn
    // negative here, but they are set from pos_ before they are used again. After a 40-byte
    // request followed by "GET /b", all three stand at 40: 40 bytes are dropped, 6 stay and the
    // positions become 0.
    const qsizetype consumed = lineScan ? std::min(pos_, headStart_) : pos_;
    if (!stopped_ && consumed > 0) {
      buffer_.remove(0, consumed);
      pos_ -= consumed;
      scan_ -= consumed;
      headStart_ -= consumed;
    }
    --busy_;
    if (busy_ == 0 && disconnected_) deleteLater();
  }

  void parse() {
    // One read may hold several requests, or only part of one. The loop goes on until a step needs
    // more bytes or the connection stops.
    while (!stopped_) {
      const bool progressed = [&] {
        switch (stage_) {
          case Stage::Head: return parseHead();
          case Stage::FixedBody: return parseFixedBody();
          case Stage::ChunkSize: return parseChunkSize();
          case Stage::ChunkData: return parseChunkData();
          case Stage::Trailer: return parseTrailer();
        }
        return false;
      }();
      if (!progressed) return;
    }
  }

  // Each parse step consumes what it can and answers whether it made progress.
  bool parseHead() {
    const qsizetype newline = buffer_.indexOf('\n', scan_);
    if (newline < 0) {
      // Checked without a line end too, or a client that never sends one could make the buffer
      // grow without limit.
      if (buffer_.size() - headStart_ > server_->maxHeaderBytes()) reject(431, QStringLiteral("header block too large"));
      return false;
    }
    const qsizetype lineStart = scan_;
    scan_ = newline + 1;
    if (scan_ - headStart_ > server_->maxHeaderBytes()) {
      reject(431, QStringLiteral("header block too large"));
      return false;
    }
    // In "GET / HTTP/1.1\r\nHost: a\r\n\r\n" the third line starts at 25 and its line feed is at
    // 26, with '\r' between, so it is blank. The head passed on is bytes 0 to 24, and the body
    // would start at 27.
    const bool blank = newline == lineStart || (newline == lineStart + 1 && buffer_.at(lineStart) == '\r');
    if (!blank) return true;
    if (lineStart == headStart_) {  // empty lines before a request line are ignored
      headStart_ = pos_ = scan_;
      return true;
    }
    auto parsed = parseLoopbackRequestHead(QByteArrayView(buffer_).sliced(headStart_, lineStart - headStart_));
    pos_ = scan_;
    if (parsed.isErr()) {
      reject(400, parsed.error());
      return false;
    }
    current_ = std::move(parsed.value());
    // Without an upgrade handler such a request is answered like an ordinary one. With one it
    // leaves before handle is reached, so it is not among the recorded requests.
    if (server_->upgradeHandler_ &&
        loopback_http_detail::headerTokens(current_.headers, "Upgrade").contains("websocket")) {
      return handOver();
    }
    return startBody();
  }

  // The connection leaves this server with the bytes read from it so far (the upgrade request first).
  bool handOver() {
    LoopbackHttpRequest request = std::move(current_);
    request.connectionId = id_;
    // Copied from headStart_ before the buffer is cleared: the new owner needs the upgrade request
    // itself and whatever came behind it.
    const QByteArray received = buffer_.mid(headStart_);
    stopped_ = true;
    handedOver_ = true;
    buffer_.clear();
    pos_ = scan_ = headStart_ = 0;
    QTcpSocket *socket = socket_;
    // The signals are cut and the parent removed so that deleting this connection neither closes
    // the socket nor reacts to it.
    socket->disconnect(this);
    socket->setParent(nullptr);
    // This connection goes once it is off the stack; the new owner gets the socket on a later turn.
    disconnected_ = true;
    // Everything is captured by value because this connection may be gone when the timer fires.
    // The QPointer is null if the socket was deleted meanwhile, and with server_ as context
    // nothing is called after the server's end.
    QTimer::singleShot(0, server_, [handler = server_->upgradeHandler_, socket = QPointer<QTcpSocket>(socket),
                                    received, request] {
      if (socket) handler(socket, received, request);
    });
    return false;
  }

  bool startBody() {
    const QList<QByteArray> codings = loopback_http_detail::headerTokens(current_.headers, "Transfer-Encoding");
    const QList<QByteArray> lengths = current_.headers.values("Content-Length");
    if (!codings.isEmpty()) {
      // The two headers could disagree about where the body ends, and with it where the next
      // request begins, so a request with both is refused.
      if (!lengths.isEmpty()) return reject(400, QStringLiteral("both Content-Length and Transfer-Encoding"));
      if (codings != QList<QByteArray>{"chunked"}) {
        if (codings.contains("chunked")) return reject(400, QStringLiteral("chunked is not the final coding"));
        return reject(501, QStringLiteral("unsupported transfer coding"));
      }
      current_.chunked = true;
      stage_ = Stage::ChunkSize;
      expectContinue();
      return true;
    }
    remaining_ = 0;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
      const qint64 length = loopback_http_detail::parseDecimalLength(lengths[i]);
      if (length < 0) return reject(400, QStringLiteral("malformed Content-Length"));
      // Repeated lengths are accepted when they agree: "5" and "5" give 5, "5" and "6" give a 400.
      // With no length at all, remaining_ stays 0 and the request is complete.
      if (i > 0 && length != remaining_) return reject(400, QStringLiteral("conflicting Content-Length values"));
      remaining_ = length;
    }
    // Checked before expectContinue, so a body that is too large is refused without first inviting
    // the client to send it.
    if (remaining_ > server_->maxBodyBytes()) return reject(413, QStringLiteral("request body too large"));
    if (remaining_ == 0) return finishRequest();
    stage_ = Stage::FixedBody;
    expectContinue();
    return true;
  }

  void expectContinue() {
    if (current_.version != "HTTP/1.1") return;
    if (!loopback_http_detail::headerTokens(current_.headers, "Expect").contains("100-continue")) return;
    Outgoing interim;
    interim.interim = true;
    // The interim answer takes its place in the queue like the others, so it cannot overtake the
    // answer to an earlier request on this connection.
    outgoing_.push_back(std::move(interim));
    pump();
  }

  bool parseFixedBody() {
    // Nothing is consumed until the whole body has arrived; each later read tries again from the
    // same pos_.
    if (buffer_.size() - pos_ < remaining_) return false;
    current_.body = buffer_.mid(pos_, remaining_);
    pos_ += remaining_;
    return finishRequest();
  }

  bool parseChunkSize() {
    const qsizetype newline = buffer_.indexOf('\n', pos_);
    if (newline < 0) {
      // Bounds a size line that has no end yet.
      if (buffer_.size() - pos_ > 1024) reject(400, QStringLiteral("chunk size line too long"));
      return false;
    }
    QByteArray line = loopback_http_detail::stripLineEnd(buffer_.mid(pos_, newline - pos_));
    pos_ = newline + 1;
    const qsizetype extension = line.indexOf(';');
    // Chunk extensions are dropped: "1a;name=v" becomes "1a", which is 26 bytes.
    if (extension >= 0) line.truncate(extension);
    const qint64 size = loopback_http_detail::parseHexLength(line.trimmed());
    if (size < 0) return reject(400, QStringLiteral("malformed chunk size"));
    if (size == 0) {
      stage_ = Stage::Trailer;
      // The trailer is measured from its own start, and the line search has to resume there, since
      // the chunk stages moved only pos_.
      headStart_ = scan_ = pos_;
      return true;
    }
    // The limit applies to the sum of the chunks and is tested from the announced size, before the
    // data is waited for.
    if (current_.body.size() + size > server_->maxBodyBytes())
      return reject(413, QStringLiteral("request body too large"));
    remaining_ = size;
    stage_ = Stage::ChunkData;
    return true;
  }

  bool parseChunkData() {
    // The chunk's bytes, then its line end (CRLF, or a bare LF).
    const qsizetype available = buffer_.size() - pos_;
    // At least one byte past the data is needed to see how the chunk ends. For "hello\r\n" with
    // size 5, available is 7, the byte at offset 5 is '\r' and the next is '\n', so lineEnd is 2
    // and pos_ moves on by 7.
    if (available < remaining_ + 1) return false;
    const char first = buffer_.at(pos_ + remaining_);
    qsizetype lineEnd = 0;
    if (first == '\n') {
      lineEnd = 1;
    } else if (first == '\r') {
      if (available < remaining_ + 2) return false;
      if (buffer_.at(pos_ + remaining_ + 1) != '\n') return reject(400, QStringLiteral("chunk not followed by CRLF"));
      lineEnd = 2;
    } else {
      return reject(400, QStringLiteral("chunk longer than its size"));
    }
    current_.body.append(QByteArrayView(buffer_).sliced(pos_, remaining_));
    pos_ += remaining_ + lineEnd;
    stage_ = Stage::ChunkSize;
    return true;
  }

  bool parseTrailer() {
    // Trailer fields are read past and dropped; their size counts against the header limit.
    const qsizetype newline = buffer_.indexOf('\n', scan_);
    if (newline < 0) {
      if (buffer_.size() - headStart_ > server_->maxHeaderBytes()) reject(431, QStringLiteral("trailer too large"));
      return false;
    }
    const qsizetype lineStart = scan_;
    // pos_ passes each trailer line while headStart_ stays at the first, so the limit covers the
    // trailer as a whole and not each line.
    scan_ = pos_ = newline + 1;
    if (scan_ - headStart_ > server_->maxHeaderBytes()) return reject(431, QStringLiteral("trailer too large"));
    const bool blank = newline == lineStart || (newline == lineStart + 1 && buffer_.at(lineStart) == '\r');
    if (blank) return finishRequest();
    return true;
  }

  bool finishRequest() {
    LoopbackHttpRequest request = std::move(current_);
    // The parser is made ready for the next request before the handler runs, since the handler may
    // run the event loop.
    current_ = LoopbackHttpRequest{};
    stage_ = Stage::Head;
    headStart_ = scan_ = pos_;
    request.connectionId = id_;

    const QList<QByteArray> connectionTokens = loopback_http_detail::headerTokens(request.headers, "Connection");
    // HTTP/1.1 keeps the connection unless "close" is named; HTTP/1.0 closes it unless
    // "keep-alive" is.
    const bool clientCloses = connectionTokens.contains("close") ||
                              (request.version == "HTTP/1.0" && !connectionTokens.contains("keep-alive"));
    Outgoing out;
    out.headRequest = request.method == QLatin1String("HEAD");
    out.response = server_->handle(std::move(request));
    out.close = clientCloses || out.response.closeAfter;
    // Nothing after a closing, stalled or reset answer is read as a request.
    if (out.close || out.response.stall || out.response.reset) stopped_ = true;
    outgoing_.push_back(std::move(out));
    // The answer may go out at once or wait behind others. Reading does not depend on that: later
    // requests are still handled while an earlier answer is held back.
    pump();
    return !stopped_;
  }

  // Answers a request that cannot be read and closes the connection after the answers before it.
  bool reject(int status, const QString &reason) {
    server_->noteProtocolError(reason);
    stopped_ = true;
    // The positions go back to 0 with the buffer, so a caller must return right after this and not
    // use an offset it computed before. The result is false so that a parse step can return it
    // directly.
    buffer_.clear();
    pos_ = scan_ = headStart_ = 0;
    Outgoing out;
    out.response = LoopbackHttpResponse::text(status, reason.toUtf8());
    out.close = true;
    outgoing_.push_back(std::move(out));
    pump();
    return false;
  }

  void pump() {
    // Only the front answer is looked at, and waiting_ keeps a second call from passing it, so one
    // delayed answer holds up those behind it. When a response has both a gate and a delay, the
    // delay starts after the gate has opened.
    while (!waiting_ && !outgoing_.empty()) {
      Outgoing &next = outgoing_.front();
      if (next.response.gate && !next.response.gate->isReleased()) {
        waiting_ = true;
        connect(
            next.response.gate.get(), &LoopbackHttpGate::opened, this,
            [this] {
              waiting_ = false;
              pump();
            },
            Qt::SingleShotConnection);
        return;
      }
      if (next.response.delayMs > 0 && !next.delayDone) {
        waiting_ = true;
        QTimer::singleShot(next.response.delayMs, this, [this] {
          waiting_ = false;
          // The front is still the same answer, because nothing is taken from the queue while
          // waiting_ is set. Without the mark pump would start the same delay again.
          outgoing_.front().delayDone = true;
          pump();
        });
        return;
      }
      Outgoing item = std::move(next);
      outgoing_.pop_front();
      // The client may have left during a wait; then none of the remaining answers can be
      // delivered.
      if (!isOpen()) {
        outgoing_.clear();
        return;
      }
      if (item.interim) {
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        continue;
      }
      if (item.response.stall) {  // held open, never answered
        outgoing_.clear();
        return;
      }
      if (item.response.reset) {
        outgoing_.clear();
        loopback_http_detail::resetSocket(socket_);
        return;
      }
      socket_->write(serialize(item));
      if (item.close) {
        outgoing_.clear();
        // disconnectFromHost first sends what write has queued, so the client gets the full answer
        // before the close. abort, as used for a reset, would throw it away.
        socket_->disconnectFromHost();
        return;
      }
    }
  }

  static QByteArray serialize(const Outgoing &item) {
    const LoopbackHttpResponse &response = item.response;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     (response.reason.isEmpty() ? loopbackReasonPhrase(response.status) : response.reason) + "\r\n";
    for (const auto &field : response.headers.fields()) {
      // Framing and connection fields are the server's to write, so the answer always parses.
      if (loopback_http_detail::namesEqual(field.name, "Content-Length") || loopback_http_detail::namesEqual(field.name, "Transfer-Encoding") ||
          loopback_http_detail::namesEqual(field.name, "Connection"))
        continue;
      out += field.name + ": " + field.value + "\r\n";
    }
    // Answers with 1xx, 204 and 304 carry no body, so neither a length nor content is written,
    // even if the response has one.
    const bool bodyless = response.status < 200 || response.status == 204 || response.status == 304;
    if (!bodyless) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (item.close) out += "Connection: close\r\n";
    out += "\r\n";
    // A HEAD answer names the length of the body it leaves out: for "{}" it says Content-Length: 2
    // and ends after the blank line.
    if (!bodyless && !item.headRequest) out += response.body;
    return out;
  }

  LoopbackHttpServer *server_;
  QTcpSocket *socket_;
  int id_;
  QByteArray buffer_;
  qsizetype pos_ = 0;        // first byte not yet consumed
  qsizetype scan_ = 0;       // where the search for the next line end resumes
  qsizetype headStart_ = 0;  // start of the header block (or trailer) being read
  qint64 remaining_ = 0;     // body or chunk bytes still wanted
  Stage stage_ = Stage::Head;
  LoopbackHttpRequest current_;
  std::deque<Outgoing> outgoing_;
  // Also set while the front answer waits for its gate.
  bool waiting_ = false;  // a delay timer is running for the front answer
  // No more requests are read, but answers already queued are still written.
  bool stopped_ = false;
  // Deletion is due. handOver sets it as well, so that both cases end through the same check in
  // readAvailable.
  bool disconnected_ = false;
  bool handedOver_ = false;  // the socket belongs to the upgrade handler
  int busy_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// The server

void LoopbackHttpServer::refuseConnections() { server_->close(); }

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent), server_(new QTcpServer(this)) {
  defaultHandler_ = [](const LoopbackHttpRequest &request) {
    nlohmann::ordered_json body;
    body["ok"] = false;
    body["error"]["code"] = "not_found";
    body["error"]["message"] = ("No route for " + request.method + ' ' + request.path).toStdString();
    return LoopbackHttpResponse::json(404, body);
  };
  connect(server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptConnections);
  // Port 0 takes any free port, so several servers can run side by side. A failure is not reported
  // here but through isListening and errorString.
  server_->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  server_->close();
  // As children of this object the connections would otherwise be deleted by the QObject base
  // destructor, after the server's own members. Those already gone are null pointers here, which
  // delete ignores.
  for (const QPointer<LoopbackHttpConnection> &connection : std::as_const(connections_)) delete connection.data();
}

bool LoopbackHttpServer::isListening() const { return server_->isListening(); }

QString LoopbackHttpServer::errorString() const { return server_->errorString(); }

quint16 LoopbackHttpServer::port() const { return server_->serverPort(); }

QString LoopbackHttpServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

QUrl LoopbackHttpServer::url(const QString &pathAndQuery) const {
  const QString path = pathAndQuery.startsWith(QLatin1Char('/')) ? pathAndQuery : QLatin1Char('/') + pathAndQuery;
  return QUrl(origin() + path);
}

void LoopbackHttpServer::route(const QString &method, const QString &path, LoopbackHttpHandler handler) {
  // Replaces the handler of an exact method and path and leaves queued responses in place; they
  // are still used up first. The query string is not part of the key.
  routes_[RouteKey(method, path)].handler = std::move(handler);
}

void LoopbackHttpServer::route(const QString &method, const QString &path, const LoopbackHttpResponse &response) {
  // The stored response is copied for each request, but the copies share one gate, so a single
  // release frees them all.
  route(method, path, [response](const LoopbackHttpRequest &) { return response; });
}

void LoopbackHttpServer::enqueue(const QString &method, const QString &path, const LoopbackHttpResponse &response) {
  // Each queued response answers one request. When the queue is empty the route's handler takes
  // over, or the default handler if the route was made only by enqueue.
  routes_[RouteKey(method, path)].queue.push_back(response);
}

void LoopbackHttpServer::enqueue(const QString &method, const QString &path,
                                 const QList<LoopbackHttpResponse> &responses) {
  for (const LoopbackHttpResponse &response : responses) enqueue(method, path, response);
}

int LoopbackHttpServer::queuedCount(const QString &method, const QString &path) const {
  const auto found = routes_.find(RouteKey(method, path));
  return found == routes_.end() ? 0 : int(found->second.queue.size());
}

void LoopbackHttpServer::setDefaultHandler(LoopbackHttpHandler handler) { defaultHandler_ = std::move(handler); }

void LoopbackHttpServer::setUpgradeHandler(LoopbackUpgradeHandler handler) { upgradeHandler_ = std::move(handler); }

int LoopbackHttpServer::requestCount(const QString &method, const QString &path) const {
  return int(std::count_if(requests_.begin(), requests_.end(), [&](const LoopbackHttpRequest &r) {
    return r.method == method && r.path == path;
  }));
}

QList<LoopbackHttpRequest> LoopbackHttpServer::requestsTo(const QString &method, const QString &path) const {
  QList<LoopbackHttpRequest> found;
  for (const LoopbackHttpRequest &request : requests_) {
    if (request.method == method && request.path == path) found.append(request);
  }
  return found;
}

bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs) {
  // Counts the recorded requests of all routes, including those from before the call. A request is
  // recorded before its handler runs, so the count can be reached while the answer is still
  // outstanding.
  return processEventsUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

int LoopbackHttpServer::openConnectionCount() const {
  return int(std::count_if(connections_.begin(), connections_.end(),
                           [](const QPointer<LoopbackHttpConnection> &c) { return c && c->isOpen(); }));
}

void LoopbackHttpServer::acceptConnections() {
  // Deleted connections leave null entries, which are cleared out whenever a new client comes.
  connections_.removeIf([](const QPointer<LoopbackHttpConnection> &c) { return c.isNull(); });
  // Several clients may be waiting behind one signal, so the queue is emptied each time.
  while (server_->hasPendingConnections()) {
    QTcpSocket *socket = server_->nextPendingConnection();
    connections_.append(new LoopbackHttpConnection(this, socket, nextConnectionId_++));
  }
}

LoopbackHttpResponse LoopbackHttpServer::handle(LoopbackHttpRequest request) {
  // The sequence number is the request's index in the recorded list, starting at 0 and counted
  // across connections.
  request.sequence = int(requests_.size());
  requests_.append(std::move(request));
  // A copy: a handler that runs the event loop may see more requests appended meanwhile.
  const LoopbackHttpRequest recorded = requests_.constLast();

  // The function is copied, so a handler that replaces its own route or the default while running
  // does not destroy the code being executed.
  LoopbackHttpHandler handler = defaultHandler_;
  const auto found = routes_.find(RouteKey(recorded.method, recorded.path));
  std::optional<LoopbackHttpResponse> response;
  if (found != routes_.end()) {
    if (!found->second.queue.empty()) {
      response = std::move(found->second.queue.front());
      found->second.queue.pop_front();
    } else if (found->second.handler) {
      handler = found->second.handler;
    }
  }
  if (!response) {
    // A handler that throws would otherwise take the whole test program down from inside a socket signal.
    try {
      response = handler(recorded);
    } catch (const std::exception &error) {
      ADD_FAILURE() << "handler for " << recorded.method.toStdString() << ' ' << recorded.path.toStdString()
                    << " threw: " << error.what();
      response = LoopbackHttpResponse::text(500, QByteArrayLiteral("handler threw"));
    } catch (...) {
      ADD_FAILURE() << "handler for " << recorded.method.toStdString() << ' ' << recorded.path.toStdString()
                    << " threw";
      response = LoopbackHttpResponse::text(500, QByteArrayLiteral("handler threw"));
    }
  }
  // Emitted after the handler has returned but before the connection gets the answer, so a slot
  // runs before the client can see the response.
  emit requestReceived(recorded);
  return std::move(*response);
}

}  // namespace tavro::test
