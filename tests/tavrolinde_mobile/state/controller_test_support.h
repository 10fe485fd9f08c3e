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

}  // namespace tavro::test::api_client_support
