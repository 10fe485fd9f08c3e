#include "tavrolinde_mobile/src/state/api_client_provider.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/session_epoch.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include <QObject>
#include <QTimer>

namespace tavro {

namespace api_client_provider_detail {

// Posts signals into the container that built it, and stops when that container goes away: a client
// dropped by the provider may still meet a refusal later.
class SignalPoster final : public QObject {
 public:
  explicit SignalPoster(ProviderContainer &container) : container_(&container) {}
  void detach() { container_ = nullptr; }
  void post(const UnauthorizedSignal &signal) {
    if (container_) container_->set(unauthorizedSignalStateProvider, signal);
  }
  void postRightsRefusal(const QString &slug) {
    if (container_) container_->set(rightsRefusalSignalProvider, RightsRefusalSignal{slug, ++rightsRefusals_});
  }

 private:
  ProviderContainer *container_;
  quint64 rightsRefusals_ = 0;
};

// One poster per container, kept for the container's life.
const Provider<std::shared_ptr<api_client_provider_detail::SignalPoster>> signalPosterProvider{
    QStringLiteral("unauthorizedSignalPosterProvider"), [](Ref &ref) {
      auto poster = std::make_shared<api_client_provider_detail::SignalPoster>(ref.container());
      ref.onDispose([poster] { poster->detach(); });
      return poster;
    }};

}  // namespace api_client_provider_detail

std::shared_ptr<ApiClient> activeWorkspaceApiClient(Ref &ref) {
  const std::optional<Workspace> workspace = ref.watch(activeWorkspaceProvider);
  if (!activeWorkspaceSlug(workspace)) return nullptr;

  const std::weak_ptr<api_client_provider_detail::SignalPoster> poster =
      ref.watch(api_client_provider_detail::signalPosterProvider);
  Clock *clock = ref.watch(clockProvider);
  ApiClient::Config config;
  config.workerUrl = workspace->workerUrl;
  config.slug = workspace->slug;
  config.store = ref.watch(secureStoreProvider);
  config.timers = ref.watch(timerFactoryProvider);
  config.onUnauthorized = [poster, clock](const QString &slug) {
    const UnauthorizedSignal signal{slug, clock->nowMillis()};
    const auto live = poster.lock();
    if (!live) return;
    // Listeners never run inside the interceptor or while a provider is being built.
    // A session begun meanwhile is not the one this request was refused for.
    const quint64 epoch = sessionEpoch();
    QTimer::singleShot(0, live.get(), [poster, signal, epoch] {
      if (sessionEpoch() != epoch) return;
      if (const auto stillLive = poster.lock()) stillLive->post(signal);
    });
  };
  config.onRefusedForRights = [poster](const QString &slug) {
    const auto live = poster.lock();
    if (!live) return;
    const quint64 epoch = sessionEpoch();
    QTimer::singleShot(0, live.get(), [poster, slug, epoch] {
      if (sessionEpoch() != epoch) return;
      if (const auto stillLive = poster.lock()) stillLive->postRightsRefusal(slug);
    });
  };
  return std::make_shared<ApiClient>(std::move(config));
}

}  // namespace tavro
