// Starting a call on a list controller that finishes on the event loop, for tests that let two loads
// overlap.
#pragma once

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <memory>

namespace tavro::test::api_client_support {

// `call(controller)` gives the controller's task; the outcome is set once it has ended.
template <class Controller, class Call>
Running<bool> startControllerCall(std::shared_ptr<Controller> controller, Call call) {
  return startTask([](std::shared_ptr<Controller> c, Call f) -> QCoro::Task<bool> {
    co_await f(*c);
    co_return true;
  }(std::move(controller), std::move(call)));
}

// A list controller over a client of the loopback server, with the answers of its list path queued.
template <class Controller>
class ListControllerTest : public ApiClientFixture {
 protected:
  virtual QString listPath() const = 0;

  void SetUp() override {
    ApiClientFixture::SetUp();
    controller = std::make_shared<Controller>(makeClient());
  }
  void enqueue(const LoopbackHttpResponse &response) { server.enqueue(QStringLiteral("GET"), listPath(), response); }
  template <class Call>
  Running<bool> start(Call call) {
    return startControllerCall(controller, std::move(call));
  }
  template <class Call>
  void runCall(Call call) {
    Running<bool> running = start(std::move(call));
    finish(running);
  }
  const auto &state() const { return controller->state(); }

  std::shared_ptr<Controller> controller;
};

}  // namespace tavro::test::api_client_support
