// Registered on the root provider container: sees every provider failure. Expected failures (offline, a
// permission refusal, a failed dependency, work cut short by disposal) become "provider" breadcrumbs; every
// other failure is reported to the crash log as "provider.<label>".
#pragma once

#include "tavrolinde_shared/src/state/provider_observer.h"

#include <QHash>
#include <QString>

#include <deque>
#include <exception>
#include <utility>

namespace tavro {

class ProviderFailureObserver final : public ProviderObserver {
 public:
  void didAddProvider(const QString &name) override;
  void didDisposeProvider(const QString &name) override;
  // Never throws into the container.
  void providerDidFail(const QString &name, std::exception_ptr error) override;

  // Whether the container holds a state for a provider of this name now.
  bool holds(const QString &name) const { return held_.value(name) > 0; }

 private:
  void handle(const QString &name, std::exception_ptr error);

  // The container reports a dependent's failure with the very error object its dependency failed with;
  // the last few failures tell a dependent from the provider that really failed.
  static constexpr std::size_t kRememberedFailures = 32;
  std::deque<std::pair<std::exception_ptr, QString>> recentFailures_;
  QHash<QString, int> held_;
};

}  // namespace tavro
