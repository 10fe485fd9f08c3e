// The notification panel the bell opens: the notifications page by page as the list scrolls, read and
// unread at a glance, a tap that marks one read and opens the page it is about, and the header's "Mark all
// read" and "Clear read notifications". Each opening starts with an empty list and a fresh first page.
#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;
class Router;

// Opens the panel over `context` and completes when it closes.
QCoro::Task<void> showNotificationsPanel(ProviderContainer &container, Router *router, QWidget *context);
// Makes the bell open the panel on `container`, until `owner` goes.
void installNotificationsPanelOpener(ProviderContainer &container, QObject *owner);

}  // namespace tavro
