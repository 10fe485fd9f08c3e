// "/home/settings/two-factor": the signed-in user turns authenticator-app codes on or off for their own
// account. Enrolment shows the server's secret and its otpauth link as plain, copyable text (no QR code),
// then takes the app's first code and, when the server wants it, the account password. Turning it off takes
// the current code and a confirmation. Every call goes through the active workspace's two-factor client;
// everything else is this page's own state.
#pragma once

#include <QString>

namespace tavro {

// A text the page shows in both languages (a server's message is the same in both).
struct TwoFactorWords {
  QString en;
  QString bn;
};

// Exactly six characters, each '0' to '9'.
bool isSixDigitCode(const QString &text);

}  // namespace tavro
