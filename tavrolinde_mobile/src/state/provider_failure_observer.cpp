/*
 * Sorts provider failures into breadcrumbs and crash reports. Adds and disposals keep a count per
 * provider name, while each failure passes through one classifier that compares it with a short
 * memory of earlier failures. The checks run from dependent failure to transport, refusal and
 * disposal, and the first match ends the work, so only what none of them claims is reported.
 */
#include "tavrolinde_mobile/src/state/provider_failure_observer.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/state/provider_errors.h"

#include <algorithm>

namespace tavro {

void ProviderFailureObserver::didAddProvider(const QString &name) { ++held_[name]; }

void ProviderFailureObserver::didDisposeProvider(const QString &name) {
  const auto it = held_.find(name);
  if (it == held_.end()) return;
  // Dropping the entry at zero keeps the table to names still held; with two adds, the first
  // disposal leaves 1 and the name still counts as held.
  if (--it.value() <= 0) held_.erase(it);
}

void ProviderFailureObserver::providerDidFail(const QString &name, std::exception_ptr error) {
  try {
    handle(name, error);
  } catch (...) {
  }
}

void ProviderFailureObserver::handle(const QString &name, std::exception_ptr error) {
  if (!error) return;  // nothing to classify (and rethrowing it would be undefined)
  const QString label = providerFailureLabel(name);
  const QString tag = QStringLiteral("provider");

  bool dependent = false;
  std::exception_ptr innermost = error;
  try {
    std::rethrow_exception(error);
  } catch (const ProviderException &) {
    dependent = true;
    innermost = unwrapProviderError(error);
  } catch (...) {
  }
  // A bare error object is matched by identity, not by its text: if A failed with object E and B
  // then reports E, B is a dependent.
  if (!dependent) {
    dependent = std::any_of(recentFailures_.begin(), recentFailures_.end(), [&](const auto &earlier) {
      return earlier.first == error && earlier.second != name;
    });
  }
  // Stored after the search, so a failure cannot match its own entry, and stored unwrapped, so a
  // later report of the bare inner error still matches.
  recentFailures_.emplace_back(innermost, name);
  while (recentFailures_.size() > kRememberedFailures) recentFailures_.pop_front();

  if (dependent) {
    // The dependency's own failure reaches this observer by itself.
    Breadcrumbs::add(tag, label + QStringLiteral(" dependent_fail ") +
                              (isTransportFailure(innermost) ? QStringLiteral("transport") : QStringLiteral("upstream")));
    return;
  }
  if (isTransportFailure(error)) {
    Breadcrumbs::add(tag, label + QStringLiteral(" transport_fail"));
    return;
  }
  if (isAuthorizationRefusal(error)) {
    Breadcrumbs::add(tag, label + QStringLiteral(" forbidden"));
    return;
  }
  // A disposal error counts as expected only once the name is no longer held; while it is held,
  // the failure goes on to the report below.
  if (isDisposalArtifact(error) && !holds(name)) {
    Breadcrumbs::add(tag, label + QStringLiteral(" stale_build_fail"));
    return;
  }
  reportError(describeProviderError(error), QString(), QStringLiteral("provider.") + label);
}

}  // namespace tavro
