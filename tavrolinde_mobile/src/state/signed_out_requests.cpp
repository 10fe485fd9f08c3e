/*
 * Sends a signed-out visitor's requests through clients looked up by the typed slug, since no
 * signed-in session supplies a workspace. Each task holds its client in a local shared_ptr, which
 * keeps it alive while the answer is awaited.
 */
#include "tavrolinde_mobile/src/state/signed_out_requests.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <optional>

namespace tavro {

QCoro::Task<ForgotPasswordResult> requestPasswordReset(ProviderContainer &container, QString email, QString slug) {
  // The slug picks the client first and is moved into the request only afterwards; the other order
  // could look up a client for an emptied slug.
  const std::shared_ptr<ForgotPasswordClient> client = container.read(forgotPasswordClientProvider(slug));
  if (!client) co_return Err(ForgotPasswordError{ForgotPasswordErrorKind::server, QString(), std::nullopt});
  co_return co_await client->requestReset(std::move(email), std::move(slug));
}

bool canResendVerification(ProviderContainer &container, const QString &slug) {
  // Reads the same provider as resendVerification, so both apply one rule to a slug.
  return container.read(resendVerificationClientProvider(slug)) != nullptr;
}

QCoro::Task<ResendVerificationResult> resendVerification(ProviderContainer &container, QString slug) {
  const std::shared_ptr<ResendVerificationClient> client = container.read(resendVerificationClientProvider(slug));
  if (!client) {
    ResendVerificationError refused;
    refused.kind = ResendVerificationErrorKind::server;
    co_return Err(refused);
  }
  // No argument is needed: the client was already chosen by slug.
  co_return co_await client->resend();
}

QCoro::Task<SupportContact> fetchPublicSupportContact(ProviderContainer &container, QString slug) {
  const std::shared_ptr<PublicSupportClient> client = container.read(publicSupportClientProvider(slug));
  co_return co_await client->fetchContact();
}

QCoro::Task<PublicSupportResult> submitPublicSupportRequest(ProviderContainer &container, QString slug, QString businessType,
                                                            QString contactEmail, QString contactPhone, QString kind,
                                                            QString message) {
  const std::shared_ptr<PublicSupportClient> client = container.read(publicSupportClientProvider(slug));
  // The slug comes first in this function but last in submit. All six values are QString, so the
  // compiler would not notice two of them swapped.
  co_return co_await client->submit(std::move(businessType), std::move(contactEmail), std::move(contactPhone), std::move(kind),
                                    std::move(message), std::move(slug));
}

}  // namespace tavro
