// Proving a Bangladeshi mobile number while creating a workspace, before any account exists: a one-time code
// is sent by SMS and exchanged for a verification ticket that the sign-up request carries. No sign-in and no
// bearer token; nothing is retried (the caller holds its resend button back by the seconds given).
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class SignupPhoneOtpClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{15000};

  // Sign-up for every business type talks to the one API origin (the build's setting).
  explicit SignupPhoneOtpClient(QString origin = apiOrigin(), TimerFactory &timers = systemTimerFactory())
      : origin_(std::move(origin)), timers_(&timers) {}

  // POST "/api/signup/phone-otp/request" with "phone" as given (the caller normalises it), and
  // "business_type" and "virarozi_name" when not empty. Never throws.
  QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpRequestResult>> requestCode(QString phone, QString businessType,
                                                                             QString businessName) const;
  // POST "/api/signup/phone-otp/verify" with "phone" and "code". Never throws.
  QCoro::Task<SignupPhoneOtpResult<SignupPhoneOtpVerifyResult>> verifyCode(QString phone, QString code,
                                                                           QString businessType) const;

 private:
  QString origin_;
  TimerFactory *timers_;
};

// One client for the whole program; it needs no workspace.
extern const Provider<std::shared_ptr<SignupPhoneOtpClient>> signupPhoneOtpClientProvider;

}  // namespace tavro
