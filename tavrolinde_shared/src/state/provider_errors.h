// Errors raised by the provider container.
#pragma once

#include <QString>
#include <exception>
#include <string>

#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

// Reading a provider whose create function threw. The failure is cached until the provider is invalidated
// (or a provider it watches changes). `original()` is the error the create function threw, so
// `std::rethrow_exception(e.original())` recovers it; when the create failed because a provider it watched
// failed, `original()` is that first, root error.
class ProviderException : public std::exception {
 public:
  ProviderException(QString providerName, std::exception_ptr original);

  const QString &providerName() const { return providerName_; }
  std::exception_ptr original() const { return original_; }
  const char *what() const noexcept override { return message_.c_str(); }

 private:
  QString providerName_;
  std::exception_ptr original_;
  std::string message_;
};

// A provider that (through others) watches itself. Raised instead of recursing without end; the providers
// on the cycle fail with it.
class CircularDependencyError : public StateError {
 public:
  using StateError::StateError;
};

}  // namespace tavro
