// The values of proving a Bangladeshi mobile number by a one-time code: the number in the form the
// verification expects, what a request and a verification answer, and their closed error family.
#pragma once

#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <optional>

namespace tavro {

// The digits of a typed number in the 13-digit form "8801…" the verification expects: "01" and 9 digits
// gain "88", "8801" and 9 digits stay; anything else is none. Every character but the ASCII digits is
// dropped first, so "+880 1712-345678" and "01712 345678" both pass.
std::optional<QString> normalizeBdMsisdn(const QString &text);

struct SignupPhoneOtpRequestResult {
  qint64 resendAfterSeconds = 60;
  QString delivery;  // "sent" when the server does not say
  bool operator==(const SignupPhoneOtpRequestResult &) const = default;
};

struct SignupPhoneOtpVerifyResult {
  QString verifyTicket;
  QString phoneE164;
  bool operator==(const SignupPhoneOtpVerifyResult &) const = default;
};

enum class SignupPhoneOtpErrorKind {
  invalidPhone,
  resendTooSoon,
  rateLimited,
  invalidCode,
  expired,
  tooManyAttempts,
  server,
  network,
};

struct SignupPhoneOtpError {
  SignupPhoneOtpErrorKind kind = SignupPhoneOtpErrorKind::network;
  QString message{};
  qint64 retryAfterSeconds = 0;  // resend-too-soon and rate-limited only

  QString typeName() const;
  bool operator==(const SignupPhoneOtpError &) const = default;
};

template <class T>
using SignupPhoneOtpResult = Result<T, SignupPhoneOtpError>;

}  // namespace tavro
