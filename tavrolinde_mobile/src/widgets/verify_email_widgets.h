// The button on the sign-in pages that asks the server to send the verification e-mail again (with the
// server's cooldown and the resends left). The outcome of a verification link has its banner in the widget
// kit (widgets/verify_email_banner.h).
#pragma once

#include <QString>

class QWidget;

namespace tavro {

class ProviderContainer;

// The resend button of the workspace `slug`, its parts named `keyPrefix`-"button" and `keyPrefix`-"budget".
QWidget *makeResendVerificationAction(ProviderContainer &container, QString slug, QString keyPrefix,
                                      QWidget *parent = nullptr);

}  // namespace tavro
