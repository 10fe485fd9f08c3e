// Sending a staff member a fresh setup link: a confirmation, one request to the server (never queued, never
// repeated by the client: each resend replaces the link and counts against the day's limit), then either the
// reason the server refused or the new link and code, shown this once, to copy or to share on WhatsApp.
#pragma once

#include "tavrolinde_mobile/src/net/user_invite.h"
#include "tavrolinde_mobile/src/net/users_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

// Runs the flow from `page`; it stops silently once `page` is gone.
QCoro::Task<void> showResendInviteFlow(QWidget *page, ProviderContainer &container, User account);

// The WhatsApp message that carries the setup link, in the language of the page.
QString inviteShareMessage(const QString &name, const QString &brand, const QString &link, bool bengali);
// The chat with the account's number when it is a Bangladeshi mobile number, else WhatsApp's chat picker;
// either way with the message.
QString inviteShareUrl(const std::optional<QString> &phone, const QString &message);
// "2 of 3 resends left today" when both numbers are given; none otherwise.
std::optional<QString> inviteResendsLeftLabel(const InviteResendResult &result, bool bengali);

}  // namespace tavro
