// What the sign-up page sends before any account exists: whether a workspace address is still free, and the
// one-time code that proves the owner's mobile number, asked for and then exchanged for a verification
// ticket. No bearer token goes with any of them and nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_mobile/src/net/slug_availability_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// None for a blank slug or one the slug rule refuses (nothing sent), and for any failure.
QCoro::Task<std::optional<SlugAvailability>> checkSignupSlug(ProviderContainer &container, QString slug, QString businessType);
// `phone` in the form normalizeBdMsisdn gives; the shop's name trimmed by the caller.
QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpRequestResult>> requestSignupPhoneCode(ProviderContainer &container, QString phone,
                                                                                      QString businessType, QString shopName);
QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpVerifyResult>> verifySignupPhoneCode(ProviderContainer &container, QString phone,
                                                                                    QString code, QString businessType);

}  // namespace tavro
