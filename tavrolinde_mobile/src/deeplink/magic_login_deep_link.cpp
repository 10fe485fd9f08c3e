/*
 * Carries a sign-in link from the platform's link source to the screen: each link is parsed,
 * parked in the provider, and followed by navigation. The launch link and later links take the
 * same path through handle(). Reading the controller's provider builds and starts it, and the
 * provider's disposal ends the subscription.
 */
#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"

#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_provider.h"

namespace tavro {

const StateProvider<std::optional<MagicLoginLink>> incomingMagicLoginProvider{
    QStringLiteral("incomingMagicLoginProvider"), [](Ref &) -> std::optional<MagicLoginLink> { return std::nullopt; }};

std::optional<QString> resolveMagicConsumeSlug(const std::optional<QString> &activeSlug, const QSet<QString> &knownSlugs,
                                               const std::optional<QString> &pendingSlug) {
  // A slug that is empty or not among the known ones is passed over, not returned: with "a"
  // pending, "b" active and only "b" known, the result is "b".
  if (pendingSlug && !pendingSlug->isEmpty() && knownSlugs.contains(*pendingSlug)) return pendingSlug;
  if (activeSlug && !activeSlug->isEmpty() && knownSlugs.contains(*activeSlug)) return activeSlug;
  return std::nullopt;
}

MagicLoginDeepLinkController::MagicLoginDeepLinkController(ProviderContainer &container,
                                                           std::shared_ptr<AppLinkSource> source,
                                                           std::shared_ptr<Router> router)
    : container_(container), source_(std::move(source)), router_(std::move(router)) {}

// Call it once: a second call would connect again, and dispose() ends only the connection stored
// last. Without a source nothing is subscribed.
void MagicLoginDeepLinkController::start() {
  if (!source_) return;
  try {
    // An exception from the launch link is dropped here so that the subscription below is still
    // made.
    if (const std::optional<QUrl> launch = source_->initialLink()) handle(*launch);
  } catch (...) {
  }
  subscription_ = connect(source_.get(), &AppLinkSource::linkReceived, this, [this](const QUrl &link) {
    try {
      handle(link);
    } catch (...) {
    }
  });
}

void MagicLoginDeepLinkController::handle(const QUrl &link) {
  std::optional<MagicLoginLink> magic = parseMagicLoginDeepLink(link);
  if (!magic) return;
  // Parked before navigating, so the link is already in place when the screen opens.
  container_.set(incomingMagicLoginProvider, std::move(magic));
  if (router_) router_->go(QStringLiteral("/login/magic"));
}

void MagicLoginDeepLinkController::dispose() { disconnect(subscription_); }

const Provider<std::shared_ptr<MagicLoginDeepLinkController>> magicLoginDeepLinkControllerProvider{
    QStringLiteral("magicLoginDeepLinkControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<MagicLoginDeepLinkController>(ref.container(), ref.read(appLinkSourceProvider),
                                                                       ref.read(routerProvider));
      controller->start();
      // The callback holds a plain pointer, so it does not itself keep the controller alive.
      ref.onDispose([raw = controller.get()] { raw->dispose(); });
      return controller;
    }};

}  // namespace tavro
