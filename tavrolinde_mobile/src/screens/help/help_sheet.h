// The help of a screen: the topic's introduction, its video and the articles of the topic's category, each
// readable inside the sheet, in English or Bengali whatever the program's language. Every opening fetches
// anew; answers that come after the sheet closed change nothing.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// The article category a screen's topic reads ("sales" and "orders" → "pos", "reports" → "billing", ...);
// "other" for a topic the table does not name.
QString articleCategoryForTopic(const QString &topic);

// "Couldn't load help. Check your connection and try again." in the program's language.
QString helpLoadFailedText(bool bengali);

// Opens the sheet for `topic` (a dialog on wide windows, a bottom sheet otherwise) and ends when it closes.
QCoro::Task<void> showHelpSheetFor(ProviderContainer &container, QWidget *context, QString topic);

// Makes the sheet what every help button opens, reading `container`, until `owner` (which outlives no
// container it reads) is destroyed; help buttons then only note their topic again.
void installHelpSheetOpener(ProviderContainer &container, QObject *owner);

}  // namespace tavro
