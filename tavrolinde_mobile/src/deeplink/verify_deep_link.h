// E-mail verification results that come back as app links: the controller remembers the outcome and opens
// the sign-in page, whose card shows it in a banner until it is dismissed.
#pragma once

#include "platform/app_links.h"
#include "tavrolinde_mobile/src/deeplink/deep_links.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tavro {

class Router;

// The links of this run. The entry point puts the host's source in place; without one no link arrives.
extern const Provider<std::shared_ptr<AppLinkSource>> appLinkSourceProvider;

// The outcome of the last verification link, until the sign-in card clears it. Kept for the run.
extern const StateProvider<std::optional<VerifyStatus>> verifyDeepLinkStatusProvider;

class VerifyDeepLinkController final : public QObject {
 public:
  VerifyDeepLinkController(ProviderContainer &container, std::shared_ptr<AppLinkSource> source,
                           std::shared_ptr<Router> router);
  // Handles the launch link, then every link that arrives.
  void start();
  // A verification link sets the status and opens "/login"; any other link is passed over.
  void handle(const QUrl &link);

 private:
  ProviderContainer &container_;
  std::shared_ptr<AppLinkSource> source_;
  std::shared_ptr<Router> router_;
};

// Created and started on first read; the root view reads it at start.
extern const Provider<std::shared_ptr<VerifyDeepLinkController>> verifyDeepLinkControllerProvider;

}  // namespace tavro
