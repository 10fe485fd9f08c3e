// The pieces of the sign-up form with rules of their own: the workspace-slug filter, the e-mail domain
// check (its card and the submit guard), the live password rule, the optional tax and licence section and
// the brand panel of the wide layout. The form owns every state and passes it in.
#pragma once

#include "tavrolinde_shared/src/utils/email_domain_typo.h"

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

// What a user edit of the slug input keeps: lower case, without white space, underscores or any character
// outside a-z, 0-9 and "-", runs of dashes made one, no leading dash (a trailing one stays while typing).
QString filterSlugEdit(const QString &text);

// The domain suggestion still waiting for an answer: none when the acknowledged address is the typed one
// (case and surrounding spaces aside).
std::optional<EmailDomainSuggestion> pendingEmailDomainSuggestion(const QString &email,
                                                                  const std::optional<QString> &acknowledged);

// The text that stops a submission while a suggestion waits; none once a confirmation was requested.
std::optional<QString> emailDomainSubmitBlocker(const QWidget *context, bool confirmationRequested,
                                                const std::optional<QString> &acknowledged, const QString &email);

}  // namespace tavro
