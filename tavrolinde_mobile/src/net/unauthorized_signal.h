// Raised when a workspace's refusal cannot be healed by a token refresh: the session state listens and signs
// that workspace out.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

struct UnauthorizedSignal {
  QString slug;
  qint64 at = 0;  // milliseconds since the epoch when it was raised

  bool operator==(const UnauthorizedSignal &) const = default;
  // "UnauthorizedSignal(slug: <slug>, at: <at>)"
  QString toString() const;
};

// The writable last signal (none at first), kept for the container's life. Only the API client provider
// writes it.
inline const StateProvider<std::optional<UnauthorizedSignal>> unauthorizedSignalStateProvider{
    QStringLiteral("unauthorizedSignalStateProvider"),
    [](Ref &) -> std::optional<UnauthorizedSignal> { return std::nullopt; }};

// What listeners follow: the last signal, read-only.
inline const Provider<std::optional<UnauthorizedSignal>> unauthorizedSignalProvider{
    QStringLiteral("unauthorizedSignalProvider"),
    [](Ref &ref) { return ref.watch(unauthorizedSignalStateProvider); }};

// A request of a workspace refused for the signed-in person's rights: `serial` counts them, so that each
// refusal is a new value for the session state, which reads her rights again.
struct RightsRefusalSignal {
  QString slug;
  quint64 serial = 0;

  bool operator==(const RightsRefusalSignal &) const = default;
};

// The last refusal (none at first), kept for the container's life; only the API client provider writes it.
inline const StateProvider<std::optional<RightsRefusalSignal>> rightsRefusalSignalProvider{
    QStringLiteral("rightsRefusalSignalProvider"), [](Ref &) -> std::optional<RightsRefusalSignal> { return std::nullopt; }};

}  // namespace tavro
