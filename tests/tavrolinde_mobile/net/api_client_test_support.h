// A loopback server, a store in a temporary folder, fake time and helpers that run API client calls to
// their end while stepping the fake timers through the back-off waits.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <ostream>
#include <memory>
#include <optional>
#include <vector>

namespace tavro {

// Readable failures in test output.
inline void PrintTo(const AuthApiError &error, std::ostream *out) {
  *out << error.typeName().toStdString() << "(status " << error.status() << ", code "
       << error.code().value_or(QStringLiteral("none")).toStdString() << ", \"" << error.message().toStdString()
       << "\"" << (error.details() ? ", details " + error.details()->dump() : std::string()) << ")";
}

}  // namespace tavro

namespace tavro::test::api_client_support {

using namespace std::chrono_literals;

using test::makeLoopbackApiClient;
using test::refusingLoopbackOrigin;
using test::refusingLoopbackPort;

// The outcome slot of a task started now and finished later: its value, or the exception it ended in (read
// back by value(), so a failing call fails the test rather than hanging its loop).
template <class T>
struct Running {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
  };
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
  std::optional<QCoro::Task<void>> task;

  bool done() const { return outcome->value.has_value() || outcome->error; }
  const T &value() const {
    if (outcome->error) std::rethrow_exception(outcome->error);
    return *outcome->value;
  }
};

// One coroutine frame per value type: every test file that runs client calls stamps this out for each of
// them, so the catching is done here rather than by a second wrapper around the task.
template <class T>
Running<T> startTask(QCoro::Task<T> task) {
  Running<T> running;
  running.task.emplace([](QCoro::Task<T> inner, std::shared_ptr<typename Running<T>::Outcome> out) -> QCoro::Task<void> {
    try {
      out->value.emplace(co_await std::move(inner));
    } catch (...) {
      out->error = std::current_exception();
    }
  }(std::move(task), running.outcome));
  return running;
}

class ApiClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
    ASSERT_TRUE(folder.isValid());
    store = std::make_shared<SecureStore>(folder.path());
    QObject::connect(&server, &LoopbackHttpServer::requestReceived, &server,
                     [this](const LoopbackHttpRequest &) { arrivalsMicros.push_back(clock.nowMicros()); });
  }

  std::shared_ptr<ApiClient> makeClient(const QString &slug = QStringLiteral("shop"),
                                        ApiClient::OnUnauthorized onUnauthorized = {}) {
    return makeLoopbackApiClient(server.origin(), store, timers, slug, std::move(onUnauthorized));
  }

  void storeTokens(const QString &slug, const QString &bearer, const std::optional<QString> &refresh) {
    awaitTask(store->write(QStringLiteral("jwt_") + slug, bearer));
    if (refresh) awaitTask(store->write(QStringLiteral("refresh_token_") + slug, *refresh));
  }
  std::optional<QString> stored(const QString &key) { return awaitTask(store->read(key)); }

  // Waits until the timer due is at least `ahead` away. The server has a request before the client has seen it
  // written, and until then the due timer is the send time-out: moving the time past it then ends a stalled
  // exchange as a stalled send, not after its answer's longer time-out.
  bool answerWaitArmed(std::chrono::seconds ahead) {
    return processEventsUntil([&] {
      const std::optional<qint64> due = timers.nextDueMicros();
      return due && *due - clock.nowMicros() >= std::chrono::microseconds(ahead).count();
    });
  }

  // Whether a back-off wait (anything well short of the 8-second time-outs) is the next timer due.
  bool backOffPending() const {
    const std::optional<qint64> due = timers.nextDueMicros();
    return due && *due - clock.nowMicros() <= 1000 * 1000;
  }

  // Runs the tasks to their end, stepping over each back-off wait as soon as it starts; the waits stepped
  // over are recorded. Fails the test when the tasks hang.
  template <class... R>
  void finish(R &...running) {
    for (int guard = 0; guard < 50; ++guard) {
      const bool settled = processEventsUntil([&] { return (running.done() && ...) || backOffPending(); });
      ASSERT_TRUE(settled) << "the calls neither finished nor waited to retry";
      if ((running.done() && ...)) return;
      const qint64 wait = *timers.nextDueMicros() - clock.nowMicros();
      backOffWaits.push_back(std::chrono::milliseconds(wait / 1000));
      timers.advance(std::chrono::microseconds(wait));
    }
    FAIL() << "too many back-off waits";
  }

  // A task that ends in an exception rethrows it here (rather than hanging the loop).
  template <class T>
  T run(QCoro::Task<T> task) {
    Running<T> running = startTask(std::move(task));
    finish(running);
    if (!running.done()) throw std::runtime_error("the call did not finish");
    return running.value();
  }

  // Gaps between the arrivals of the requests, on the fake clock.
  std::vector<std::chrono::milliseconds> arrivalGaps() const {
    std::vector<std::chrono::milliseconds> gaps;
    for (size_t i = 1; i < arrivalsMicros.size(); ++i) {
      gaps.push_back(std::chrono::milliseconds((arrivalsMicros[i] - arrivalsMicros[i - 1]) / 1000));
    }
    return gaps;
  }

  LoopbackHttpServer server;
  FakeClock clock;
  FakeTimerFactory timers{clock};
  QTemporaryDir folder;
  std::shared_ptr<SecureStore> store;
  std::vector<std::chrono::milliseconds> backOffWaits;
  std::vector<qint64> arrivalsMicros;
};

inline LoopbackHttpResponse okData(const Json &data) {
  Json body = Json::object();
  body["ok"] = true;
  body["data"] = data;
  return LoopbackHttpResponse::json(200, body);
}

inline LoopbackHttpResponse errorCode(int status, const char *code, const char *message = nullptr) {
  Json error = Json::object();
  error["code"] = code;
  if (message) error["message"] = message;
  Json body = Json::object();
  body["ok"] = false;
  body["error"] = error;
  return LoopbackHttpResponse::json(status, body);
}

}  // namespace tavro::test::api_client_support
