// A route of a loopback server that books what it is sent as a server honouring "Idempotency-Key" does,
// and loses the answers to its first requests the way shop links lose them: the work is done, then the
// connection drops (or the answer never comes). A request whose key was seen before books nothing and is
// answered from the record; a request without a key is always a new booking.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace tavro::test {

class BookingRoute {
 public:
  enum class Loss { drop, stall };

  // `answer` is what the server answers; the answers to the first `lostAnswers` requests are lost.
  BookingRoute(LoopbackHttpServer &server, const QString &method, const QString &path, LoopbackHttpResponse answer,
               Loss loss = Loss::drop, int lostAnswers = 1)
      : state_(std::make_shared<State>()) {
    server.route(method, path, handler(std::move(answer), loss, lostAnswers));
  }
  // Books every request no route answers.
  BookingRoute(LoopbackHttpServer &server, LoopbackHttpResponse answer, Loss loss = Loss::drop, int lostAnswers = 1)
      : state_(std::make_shared<State>()) {
    server.setDefaultHandler(handler(std::move(answer), loss, lostAnswers));
  }

  // How many times the work was done.
  int bookings() const { return state_->bookings; }
  // The "Idempotency-Key" of every request, in order (empty for a request without one).
  const QList<QByteArray> &keys() const { return state_->keys; }
  int requests() const { return int(state_->keys.size()); }

 private:
  LoopbackHttpHandler handler(LoopbackHttpResponse answer, Loss loss, int lostAnswers) {
    state_->answer = std::move(answer);
    state_->loss = loss;
    state_->lostAnswers = lostAnswers;
    std::shared_ptr<State> state = state_;
    return [state](const LoopbackHttpRequest &request) {
      const QByteArray key = request.header("Idempotency-Key");
      state->keys.append(key);
      if (key.isEmpty() || !state->booked.contains(key)) {
        ++state->bookings;
        if (!key.isEmpty()) state->booked.insert(key, true);
      }
      if (state->keys.size() <= state->lostAnswers) {
        return state->loss == Loss::drop ? LoopbackHttpResponse::connectionReset() : LoopbackHttpResponse::stalled();
      }
      return state->answer;
    };
  }

  struct State {
    LoopbackHttpResponse answer;
    Loss loss = Loss::drop;
    int lostAnswers = 1;
    int bookings = 0;
    QList<QByteArray> keys;
    QHash<QByteArray, bool> booked;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tavro::test
