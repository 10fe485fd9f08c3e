// The alerts page ("/home/settings/alerts"): how the shop's owner alerts reach the owner. The Telegram
// connection card, the channel of every alert kind with its test, and the nightly quiet hours. Only an owner
// or admin may use it. It loads the alert settings once (they outlive the page), keeps a working copy and
// writes every change at once, showing it before the server answers and taking it back when refused.
// Nothing here is stored offline.
#pragma once

#include <QString>

namespace tavro {

// A test alert's text as the notice shows it: at most 140 characters, then "…"; a surrogate pair is never cut.
QString truncateAlertText(const QString &text);

}  // namespace tavro
