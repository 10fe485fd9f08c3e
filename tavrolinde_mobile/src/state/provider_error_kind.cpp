/*
 * Classifies and names errors held as exception_ptr by rethrowing them and catching by type.
 * unwrapProviderError strips the container's wrappers, and isDisposalArtifact calls it itself. The
 * transport, authorization and naming functions take the error as given, so a caller holding a
 * wrapped one unwraps it first. The offline check rests on errorTypeName, so renaming an error
 * class can change how it is classified.
 */
#include "tavrolinde_mobile/src/state/provider_error_kind.h"

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/offline_fallback.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tavro {

namespace provider_error_kind_detail {

constexpr int kMaxLabelLength = 120;

QString demangled(const std::type_info &type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
  // the mangled name is used, so there is still a label.
  std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
  return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(type.name());
}

QString cutLabel(QString label) {
  if (label.size() > kMaxLabelLength) label.truncate(kMaxLabelLength);
  return label;
}

// The container's own texts for work that outlived its provider.
constexpr const char *kDisposalTexts[] = {
    "its Ref was used after the provider was rebuilt or disposed",
    "state set after the notifier was disposed",
    "the container was destroyed while its result was awaited",
};

}  // namespace provider_error_kind_detail

std::exception_ptr unwrapProviderError(std::exception_ptr error) {
  // Bounded: a wrapper that (wrongly) contains itself must not loop forever.
  for (int depth = 0; error && depth < 64; ++depth) {
    try {
      std::rethrow_exception(error);
    } catch (const ProviderException &wrapped) {
      // A wrapper with nothing inside is returned itself, so a non-null error does not become
      // null.
      if (!wrapped.original()) return error;
      // For A wrapping B wrapping C, the first two turns step to B and C, and the third returns C.
      error = wrapped.original();
    } catch (...) {
      return error;
    }
  }
  return error;
}

QString errorTypeName(std::exception_ptr error) {
  if (!error) return QString();
  try {
    std::rethrow_exception(error);
  } catch (const AuthApiError &e) {
    return e.typeName();
  } catch (const ErrorValue &e) {
    return e.typeName();
  } catch (const HttpFailure &) {
    return QStringLiteral("HttpFailure");
  } catch (...) {
    // Gives a type only while an exception is being handled, so this must stay inside the catch
    // block.
    const std::type_info *type = abi::__cxa_current_exception_type();
    return type ? provider_error_kind_detail::demangled(*type) : QString();
  }
}

bool isOfflineDomainError(std::exception_ptr error) { return isOfflineErrorTypeName(errorTypeName(error)); }

bool isTransportFailure(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const HttpFailure &) {
    return true;
  } catch (const AuthApiError &e) {
    if (e.isTimeout() || e.isNetwork()) return true;
  } catch (const ErrorValue &e) {
    if (e.kind() == ErrorValue::Kind::transport && e.transportFailure()) return true;
    if (e.authApi() && (e.authApi()->isTimeout() || e.authApi()->isNetwork())) return true;
  } catch (...) {
  }
  // Reached also by family errors that failed the checks above; their class name can still mark
  // them offline.
  return isOfflineDomainError(error);
}

bool isAuthorizationRefusal(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const AuthApiError &e) {
    // Converted so that one overload, the one for ErrorValue, decides for both types.
    return isAuthorizationRefusal(ErrorValue(e));
  } catch (const ErrorValue &e) {
    return isAuthorizationRefusal(e);
  } catch (...) {
    return false;
  }
}

bool isDisposalArtifact(std::exception_ptr error) {
  const std::exception_ptr inner = unwrapProviderError(error);
  if (!inner) return false;
  try {
    std::rethrow_exception(inner);
  } catch (const StateError &e) {
    const QString message = e.message();
    for (const char *text : provider_error_kind_detail::kDisposalTexts) {
      // A substring match, so a longer message around the text still counts; rewording the
      // container's message without changing the list would end the match.
      if (message.contains(QLatin1String(text))) return true;
    }
    return false;
  } catch (...) {
    return false;
  }
}

QString describeProviderError(std::exception_ptr error) {
  if (!error) return QStringLiteral("unknown error");
  try {
    // Handlers are tried in order, so a type derived from std::exception gives its what() even if
    // a later handler names it.
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (const AuthApiError &e) {
    return e.typeName() + QStringLiteral(": ") + e.message();
  } catch (const HttpFailure &e) {
    return QStringLiteral("HttpFailure: ") + e.message;
  } catch (...) {
  }
  const QString type = errorTypeName(error);
  return type.isEmpty() ? QStringLiteral("unknown error") : type;
}

QString providerFailureLabel(const ProviderBase &provider) {
  if (!provider.name().isEmpty()) return provider_error_kind_detail::cutLabel(provider.name());
  return provider_error_kind_detail::cutLabel(provider_error_kind_detail::demangled(typeid(provider)));
}

// With no provider object there is no C++ type to fall back on, hence the fixed word.
QString providerFailureLabel(const QString &providerName) {
  return provider_error_kind_detail::cutLabel(providerName.isEmpty() ? QStringLiteral("provider") : providerName);
}

}  // namespace tavro
