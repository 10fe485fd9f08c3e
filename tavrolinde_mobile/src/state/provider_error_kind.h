// Recognising what a provider failed with. The container wraps the error of a failed dependency in a
// ProviderException when a dependent reads it; these helpers look through that wrapper.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_errors.h"

#include <QString>

#include <exception>

namespace tavro {

// Follows ProviderException wrappers to the innermost error that is not one.
std::exception_ptr unwrapProviderError(std::exception_ptr error);

// Whether the error, once unwrapped, is a T: `isProviderErrorOf<StateError>(e)` lets a screen go on as if
// there were no repository when reading one failed only because it is not ready.
template <class T>
bool isProviderErrorOf(std::exception_ptr error) {
  const std::exception_ptr inner = unwrapProviderError(error);
  if (!inner) return false;
  try {
    std::rethrow_exception(inner);
  } catch (const T &) {
    return true;
  } catch (...) {
    return false;
  }
}

// The server was unreachable or did not answer in time: a raw transport failure (HttpFailure), the API
// client's time-out, network or cancelled error, or any error whose class name marks it offline ("Network",
// "Timeout", "Offline", "Transient").
bool isTransportFailure(std::exception_ptr error);

// The server refused for lack of permission (wire code "forbidden").
bool isAuthorizationRefusal(std::exception_ptr error);

// The error's class name marks an offline failure.
bool isOfflineDomainError(std::exception_ptr error);

// The error only says that a provider was disposed while it was still working: its Ref used afterwards, its
// notifier set afterwards, or its container destroyed while its result was awaited.
bool isDisposalArtifact(std::exception_ptr error);

// The class name of the error (the family's typeName() where it has one, else the C++ type), for the
// breadcrumbs and the offline classification.
QString errorTypeName(std::exception_ptr error);

// The error's text for the crash log: what() of a standard exception, the family's class name and message
// otherwise.
QString describeProviderError(std::exception_ptr error);

// A provider's name for the crash log: its debug name, else its C++ type; cut to 120 units.
QString providerFailureLabel(const ProviderBase &provider);
// The same from the name the container reports ("provider" when it has none).
QString providerFailureLabel(const QString &providerName);

}  // namespace tavro
