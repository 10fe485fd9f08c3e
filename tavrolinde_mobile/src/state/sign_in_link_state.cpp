#include "tavrolinde_mobile/src/state/sign_in_link_state.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"

namespace tavro {

QCoro::Task<std::optional<QString>> MagicLinkController::readPendingSlug() const {
  const std::shared_ptr<SecureStore> store = store_;
  try {
    co_return co_await store->read(QString::fromLatin1(kMagicPendingSlugKey));
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<void> MagicLinkController::clearPendingSlug() const {
  const std::shared_ptr<SecureStore> store = store_;
  try {
    co_await store->remove(QString::fromLatin1(kMagicPendingSlugKey));
  } catch (...) {
  }
}

const Provider<std::shared_ptr<MagicLinkController>> magicLinkControllerProvider{
    QStringLiteral("magicLinkControllerProvider"),
    [](Ref &ref) { return std::make_shared<MagicLinkController>(ref.read(secureStoreProvider)); }};

const Provider<std::shared_ptr<PasskeyService>> passkeyServiceProvider{
    QStringLiteral("passkeyServiceProvider"),
    [](Ref &) -> std::shared_ptr<PasskeyService> { return std::make_shared<PasskeyServiceUnsupported>(); }};

const StateNotifierProvider<PasskeyListController> passkeyListControllerProvider{
    QStringLiteral("passkeyListControllerProvider"), [](Ref &) { return std::make_shared<PasskeyListController>(); }};

}  // namespace tavro
