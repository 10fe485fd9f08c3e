// The small form under the outside-account buttons when no workspace matches the identity: a business name
// and a workspace slug, and "Create with <provider>", which runs the outside-account sign-in again in
// sign-up mode.
#pragma once

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/util/vertical.h"

namespace tavro {

// 3 to 30 characters that isValidSignupSlugShape accepts.
bool isValidSignupSlug(const QString &slug);
// Groups of a-z and 0-9 joined by single hyphens.
bool isValidSlugShape(const QString &slug);
// Keeps only a-z, 0-9 and "-" (upper-case letters are dropped, not lowered).
QString filterSlugInput(const QString &text);

}  // namespace tavro
