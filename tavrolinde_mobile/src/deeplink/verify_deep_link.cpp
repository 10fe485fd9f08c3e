/*
 * Turns an arriving app link into a stored verification outcome and a move to the sign-in page.
 * The provider builds the controller and starts it at once; the launch link and the later signals
 * all end in handle(), which parses the link, stores the status and then navigates.
 */
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_provider.h"

namespace tavro {

namespace verify_link_detail {

class NoAppLinks final : public AppLinkSource {
 public:
  std::optional<QUrl> initialLink() const override { return std::nullopt; }
};

}  // namespace verify_link_detail

const Provider<std::shared_ptr<AppLinkSource>> appLinkSourceProvider{
    QStringLiteral("appLinkSourceProvider"),
    [](Ref &) -> std::shared_ptr<AppLinkSource> { return std::make_shared<verify_link_detail::NoAppLinks>(); }};

const StateProvider<std::optional<VerifyStatus>> verifyDeepLinkStatusProvider{
    QStringLiteral("verifyDeepLinkStatusProvider"), [](Ref &) -> std::optional<VerifyStatus> { return std::nullopt; }};

VerifyDeepLinkController::VerifyDeepLinkController(ProviderContainer &container, std::shared_ptr<AppLinkSource> source,
                                                   std::shared_ptr<Router> router)
    : container_(container), source_(std::move(source)), router_(std::move(router)) {}

void VerifyDeepLinkController::start() {
  try {
    // The launch link goes first, so a link that arrives later overwrites its status, not the
    // other way round. A throw here must not keep the connection below from being made.
    if (const std::optional<QUrl> launch = source_->initialLink()) handle(*launch);
  } catch (...) {
  }
  // The controller is the connection's context object, so its destruction ends delivery and the
  // captured `this` cannot dangle. Each call of start() adds a connection, so a second call would
  // handle each link twice.
  connect(source_.get(), &AppLinkSource::linkReceived, this, [this](const QUrl &link) {
    try {
      handle(link);
    } catch (...) {
    }
  });
}

void VerifyDeepLinkController::handle(const QUrl &link) {
  const std::optional<VerifyStatus> status = parseVerifyDeepLink(link);
  if (!status) return;
  // Set before the navigation, so the page that opens already finds the outcome.
  container_.set(verifyDeepLinkStatusProvider, status);
  if (router_) router_->go(QStringLiteral("/login"));
}

const Provider<std::shared_ptr<VerifyDeepLinkController>> verifyDeepLinkControllerProvider{
    QStringLiteral("verifyDeepLinkControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<VerifyDeepLinkController>(ref.container(), ref.read(appLinkSourceProvider),
                                                                   ref.read(routerProvider));
      controller->start();
      return controller;
    }};

}  // namespace tavro
