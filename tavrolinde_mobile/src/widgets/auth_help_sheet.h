// The signed-out help sheet: the support team's published phone and WhatsApp numbers, and a short form that
// files a support request without an account.
#pragma once

#include "tavrolinde_mobile/src/net/support_contact.h"

#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The wait of a rate limit in whole minutes, rounded up and held between 1 and 999.
qint64 supportRetryMinutes(qint64 seconds);
// "tel:" and the number's digits, with its leading "+" when it has one; none without a digit.
std::optional<QUrl> supportTelUrl(const QString &phone);
// WhatsApp's chat link: the number in "8801" form when it normalises, else its digits; none without a digit.
std::optional<QUrl> supportWhatsAppUrl(const QString &number);

// Opens the sheet (a dialog from 900 pixels of window width, else a bottom sheet) and completes when it is
// closed.
QCoro::Task<void> showAuthHelpSheet(ProviderContainer &container, QWidget *context, QString businessType, QString slug);

}  // namespace tavro
