// What the pages before a sign-in send for a visitor: a password-reset e-mail, another verification e-mail
// and a message to the support team, each for the workspace slug the visitor typed. No bearer token goes
// with any of them and nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/forgot_password_client.h"
#include "tavrolinde_mobile/src/net/public_support_client.h"
#include "tavrolinde_mobile/src/net/resend_verification_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Asks for a reset link for `email` in the workspace `slug`, both as typed (the client trims them and puts
// them in lower case). A slug no workspace can have is a server error, nothing sent.
QCoro::Task<ForgotPasswordResult> requestPasswordReset(ProviderContainer &container, QString email, QString slug);

// Whether a verification e-mail can be asked for `slug`: the slug rule accepts it.
bool canResendVerification(ProviderContainer &container, const QString &slug);
// Sends the owner's verification e-mail of `slug` again; a slug the rule refuses is a server error, nothing
// sent (ask canResendVerification first).
QCoro::Task<ResendVerificationResult> resendVerification(ProviderContainer &container, QString slug);

// The support team's published contact; the empty contact when it cannot be had.
QCoro::Task<SupportContact> fetchPublicSupportContact(ProviderContainer &container, QString slug);
// Files a support request from the signed-out help sheet: the business type and kind as given, the rest
// trimmed, blank ones left out.
QCoro::Task<PublicSupportResult> submitPublicSupportRequest(ProviderContainer &container, QString slug, QString businessType,
                                                            QString contactEmail, QString contactPhone, QString kind,
                                                            QString message);

}  // namespace tavro
