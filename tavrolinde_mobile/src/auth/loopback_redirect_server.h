// The small HTTP server that the browser sign-in and the human check open on 127.0.0.1 for one flow: the
// system picks the port, each connection may send one request head (no body is read), the answer is
// written and the connection closed. Nothing but the loopback address is ever bound.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tavro {

struct LoopbackRequest {
  QString method;  // "GET"
  QString path;    // decoded, without the query
  QUrlQuery query;

  // The decoded value of a query parameter; empty when missing.
  QString queryValue(const QString &name) const {
    return query.queryItemValue(name, QUrl::FullyDecoded);
  }
  bool hasQuery(const QString &name) const { return query.hasQueryItem(name); }
};

struct LoopbackAnswer {
  int status = 200;
  QByteArray body;  // sent as "text/html; charset=utf-8"
};

class LoopbackRedirectServer final : public QObject {
 public:
  // A request head larger than this is answered 431 and not handed on.
  static constexpr qsizetype kMaxHeadBytes = 8 * 1024;

  using Handler = std::function<LoopbackAnswer(const LoopbackRequest &)>;

  explicit LoopbackRedirectServer(Handler handler, QObject *parent = nullptr);
  ~LoopbackRedirectServer() override;

  // Listens on 127.0.0.1, port 0. False with errorString() when the socket cannot be opened.
  bool listen();
  QString errorString() const;
  quint16 port() const;
  // Stops listening and drops every open connection; later requests are not answered.
  void close();

 private:
  void accept();
  void readFrom(QTcpSocket *socket);

  Handler handler_;
  QTcpServer *server_;
  bool closed_ = false;
};

// Escapes "&" (first), "<", ">" and the double quote for HTML text.
QString escapeHtml(const QString &text);

}  // namespace tavro
