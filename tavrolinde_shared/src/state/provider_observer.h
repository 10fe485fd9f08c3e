// Told what happens to the providers of a container: the crash log listens for failures, tests for the rest.
#pragma once

#include <QString>
#include <exception>

namespace tavro {

class ProviderObserver {
 public:
  virtual ~ProviderObserver() = default;

  // The provider got its first value (or failed for the first time).
  virtual void didAddProvider(const QString & /*name*/) {}
  // The provider's value changed after that.
  virtual void didUpdateProvider(const QString & /*name*/) {}
  // The provider's state was dropped (auto-dispose, or the container went away).
  virtual void didDisposeProvider(const QString & /*name*/) {}
  // A create function threw, or an asynchronous computation ended in an error.
  virtual void providerDidFail(const QString & /*name*/, std::exception_ptr /*error*/) {}
};

}  // namespace tavro
