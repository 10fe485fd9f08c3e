// A container for the report state over a loopback server: the API client of a test workspace (swappable,
// as a change of workspace swaps it; none is signed out), the fake clock and timers, and the readers that
// run a provider to its value or its error.
#pragma once

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavro::test::report_state_support {

using namespace api_client_support;

// The test's stand-in for the active workspace's client.
inline const StateProvider<std::shared_ptr<ApiClient>> testWorkspaceClientProvider{
    QStringLiteral("testWorkspaceClientProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

class ReportStateFixture : public ApiClientFixture {
 protected:
  // Signed in unless told otherwise; `more` adds overrides of the test's own.
  ProviderContainer &makeContainer(bool signedIn = true, std::vector<Override> more = {}) {
    std::vector<Override> overrides{
        overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(testWorkspaceClientProvider); }),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))};
    for (Override &extra : more) overrides.push_back(std::move(extra));
    container_ = std::make_unique<ProviderContainer>(std::move(overrides));
    if (signedIn) container_->set(testWorkspaceClientProvider, makeClient());
    return *container_;
  }
  ProviderContainer &container() { return *container_; }

  // A different workspace's client (nullptr: signed out).
  void switchClient(std::shared_ptr<ApiClient> api) { container_->set(testWorkspaceClientProvider, std::move(api)); }

  template <class T>
  T value(const FutureProvider<T> &provider) {
    return run(readFuture(*container_, provider));
  }

  // The provider's failure, or none when it gave a value.
  template <class T>
  std::exception_ptr failure(const FutureProvider<T> &provider) {
    try {
      run(readFuture(*container_, provider));
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  // The AuthApiError the provider failed with; none for another failure or a value.
  template <class T>
  std::optional<AuthApiError> apiFailure(const FutureProvider<T> &provider) {
    const std::exception_ptr error = failure(provider);
    if (!error) return std::nullopt;
    try {
      std::rethrow_exception(error);
    } catch (const ApiErrorException &e) {
      return e.error();
    } catch (...) {
    }
    return std::nullopt;
  }

  std::unique_ptr<ProviderContainer> container_;
};

}  // namespace tavro::test::report_state_support
