/*
 * Requests and consumes sign-in links, keeping the pending workspace in the secure store between
 * the two, while the passkey controllers answer with fixed results. A request goes through sending
 * to idle, sent or failed, as the client's outcome decides, and touches the store only after
 * acceptance. Failures of the store are swallowed, so they change neither the state nor the result
 * of a request. Consuming a link sets no state and leaves the pending workspace in place; clearing
 * it is a separate call.
 */
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/magic_link_client.h"
#include "tavrolinde_mobile/src/net/passkey_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/client_providers.h"

namespace tavro {

QCoro::Task<MagicLinkRequestResult> MagicLinkController::requestLink(QString email, std::optional<QString> slug,
                                                                      std::optional<QString> turnstileToken) {
  const auto alive = keepAlive();
  const std::shared_ptr<MagicLinkClient> client = ref_.read(magicLinkClientProvider);
  if (!client) {
    setState(MagicLinkFailed{QStringLiteral("no_workspace")});
    co_return MagicLinkRequestResult::failed;
  }
  setState(MagicLinkSending{});
  const MagicRequestOutcome outcome = co_await client->request(std::move(email), std::move(turnstileToken));
  // State can no longer be set, but the caller still learns whether the link was accepted; a
  // demand for the human check is reported as failed here.
  if (!mounted()) co_return outcome == MagicRequestOutcome::accepted ? MagicLinkRequestResult::accepted : MagicLinkRequestResult::failed;
  switch (outcome) {
    case MagicRequestOutcome::turnstileRequired:
      setState(MagicLinkIdle{});
      co_return MagicLinkRequestResult::turnstileRequired;
    case MagicRequestOutcome::accepted: {
      const std::shared_ptr<SecureStore> store = store_;
      const QString key = QString::fromLatin1(kMagicPendingSlugKey);
      try {
        if (slug && !slug->isEmpty()) {
          co_await store->write(key, *slug);
        } else {
          // An entry left from an earlier request would otherwise be taken for the workspace of
          // this link.
          co_await store->remove(key);
        }
      } catch (...) {
        // The link is on its way; only the landing workspace is not remembered.
      }
      // Tested again because the store was awaited since the last test.
      if (!mounted()) co_return MagicLinkRequestResult::accepted;
      // The clock counts microseconds and the state milliseconds: 5,000,000 becomes 5,000, and
      // with the minute added the resend is offered from 65,000.
      const qint64 nowMs = ref_.read(clockProvider)->nowMicros() / 1000;
      setState(MagicLinkSent{nowMs + kResendAfterMs});
      co_return MagicLinkRequestResult::accepted;
    }
    case MagicRequestOutcome::failed:
      break;
  }
  setState(MagicLinkFailed{QStringLiteral("network")});
  co_return MagicLinkRequestResult::failed;
}

QCoro::Task<MagicConsumeOutcome> MagicLinkController::consumeLink(QString token, std::optional<QString> totp) {
  const std::shared_ptr<MagicLinkClient> client = ref_.read(magicLinkClientProvider);
  // Without a client the outcome is an error at once, and the token is not sent.
  if (!client) co_return MagicConsumeOutcome::of(MagicConsumeKind::error);
  co_return co_await client->consume(std::move(token), std::move(totp));
}

QCoro::Task<std::optional<QString>> MagicLinkController::readPendingSlug() const {
  // No keepAlive() is taken here, so this copy of the pointer is what holds the store through the
  // await.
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

const StateNotifierProvider<MagicLinkController> magicLinkControllerProvider{
    QStringLiteral("magicLinkControllerProvider"),
    [](Ref &ref) { return std::make_shared<MagicLinkController>(ref, ref.read(secureStoreProvider)); }};

QCoro::Task<PasskeySignInResult> PasskeyLoginController::signIn(std::optional<QString>) {
  (void)ref_.read(passkeyServiceProvider);
  // The answer is fixed and does not depend on isSupported(), so another service behind the
  // provider would not change it.
  co_return PasskeySignInResult{PasskeySignInStatus::unsupported, std::nullopt};
}

QCoro::Task<PasskeySignInResult> PasskeyLoginController::submitTotp() {
  (void)ref_.read(passkeyClientProvider);
  co_return PasskeySignInResult{PasskeySignInStatus::error, std::nullopt};
}

const Provider<std::shared_ptr<PasskeyLoginController>> passkeyLoginControllerProvider{
    QStringLiteral("passkeyLoginControllerProvider"), [](Ref &ref) { return std::make_shared<PasskeyLoginController>(ref); }};

const Provider<std::shared_ptr<PasskeyService>> passkeyServiceProvider{
    QStringLiteral("passkeyServiceProvider"),
    [](Ref &) -> std::shared_ptr<PasskeyService> { return std::make_shared<PasskeyServiceUnsupported>(); }};

const StateNotifierProvider<PasskeyListController> passkeyListControllerProvider{
    QStringLiteral("passkeyListControllerProvider"), [](Ref &) { return std::make_shared<PasskeyListController>(); }};

}  // namespace tavro
