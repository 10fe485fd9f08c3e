// The shop's IMEI wallet on the checker screen: its balance, the way to its ledger, and loading money into
// it. The top-up sheet asks for an amount (a preset or typed taka); the server starts a top-up and answers
// with a payment page, opened in the browser. When the program comes back to the front the card asks for
// the top-up every 2 seconds (never while an answer is still awaited) for at most 30 seconds and refreshes
// the balance once it is settled or the wait gives up.
#pragma once

#include "tavrolinde_mobile/src/state/imei_checker.h"

#include <QString>
#include <QUrl>
#include <QWidget>

namespace tavro {

class ProviderContainer;

// A notice on the window of `context`: on the danger colour for errors, else the plain one.
void imeiSnack(QWidget *context, const QString &message, bool danger = false);

// Opens a payment page through the program's URL launcher; a refusal or a throw is recorded in the crash
// log with `context` ("launch_url_failed:imei_checkout") and counts as not opened.
bool imeiLaunchPaymentPage(ProviderContainer &container, const QUrl &url, const QString &context);

}  // namespace tavro
