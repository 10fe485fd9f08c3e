// Magic sign-in links that reach the program as app links: the controller parks the link that arrived and
// opens the magic sign-in screen, which takes the link from the holder (so each link is used once).
#pragma once

#include "platform/app_links.h"
#include "tavrolinde_mobile/src/deeplink/deep_links.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace tavro {

class Router;

// The link that arrived and was not yet taken by the screen. Kept for the run.
extern const StateProvider<std::optional<MagicLoginLink>> incomingMagicLoginProvider;

// The workspace to redeem a link for: the pending slug when it is saved, else the active slug when it is
// saved, else none.
std::optional<QString> resolveMagicConsumeSlug(const std::optional<QString> &activeSlug, const QSet<QString> &knownSlugs,
                                               const std::optional<QString> &pendingSlug);

class MagicLoginDeepLinkController final : public QObject {
 public:
  MagicLoginDeepLinkController(ProviderContainer &container, std::shared_ptr<AppLinkSource> source,
                               std::shared_ptr<Router> router);
  // Handles the launch link, then every link that arrives, until dispose().
  void start();
  // A magic link replaces the parked one and opens "/login/magic"; any other link is passed over.
  void handle(const QUrl &link);
  void dispose();

 private:
  ProviderContainer &container_;
  std::shared_ptr<AppLinkSource> source_;
  std::shared_ptr<Router> router_;
  QMetaObject::Connection subscription_;
};

// Created and started on first read; the root view reads it at start.
extern const Provider<std::shared_ptr<MagicLoginDeepLinkController>> magicLoginDeepLinkControllerProvider;

}  // namespace tavro
