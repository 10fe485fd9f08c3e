/*
 * Passes the sign-up page's questions to their network clients and returns the answers unchanged.
 * Unlike clients looked up by slug, these come from plain providers, because the shop does not
 * exist yet. Nothing is remembered between asking for a code and verifying it, so the caller
 * passes the phone and business type again.
 */
#include "tavrolinde_mobile/src/state/signup_requests.h"

#include "tavrolinde_mobile/src/net/signup_phone_otp_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<SlugAvailability>> checkSignupSlug(ProviderContainer &container, QString slug, QString businessType) {
  const std::shared_ptr<SlugAvailabilityClient> client = container.read(slugAvailabilityClientProvider);
  co_return co_await client->check(std::move(slug), std::move(businessType));
}

QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpRequestResult>> requestSignupPhoneCode(ProviderContainer &container, QString phone,
                                                                                      QString businessType, QString shopName) {
  const std::shared_ptr<SignupPhoneOtpClient> client = container.read(signupPhoneOtpClientProvider);
  // The business type is second here but third in verifyCode, and all the arguments are QString,
  // so a mix-up would still compile.
  co_return co_await client->requestCode(std::move(phone), std::move(businessType), std::move(shopName));
}

QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpVerifyResult>> verifySignupPhoneCode(ProviderContainer &container, QString phone,
                                                                                    QString code, QString businessType) {
  // The local shared_ptr keeps the client alive until the awaited answer arrives.
  const std::shared_ptr<SignupPhoneOtpClient> client = container.read(signupPhoneOtpClientProvider);
  co_return co_await client->verifyCode(std::move(phone), std::move(code), std::move(businessType));
}

}  // namespace tavro
