// The one short sentence a sign-in or sign-up screen shows for a refusal's machine code, in the language of
// the screen (`bengali`: the screen shows Bengali). Codes a current app never causes read as an out-of-date app; unknown codes get a general text.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

// The text of the code (compared exactly, case matters), without side effects.
QString authErrorCopyForCode(bool bengali, const std::optional<QString> &code);
// Records the code as an "auth_error" breadcrumb, then answers authErrorCopyForCode.
QString authErrorCopy(bool bengali, const std::optional<QString> &code);
void logAuthErrorForDiagnostics(const std::optional<QString> &code);

}  // namespace tavro
