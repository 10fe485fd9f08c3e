// The offline writes still on their way to the server, as the counter shows them: the indicator in the app
// bar ("Synced" or how many wait), the sheet of the waiting rows with "Sync now", and the banner of the last
// row the server refused, with "Open shift" when the refusal was for want of an open shift.
#pragma once

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;
struct OutboxRecord;

// The user's text for a stored error: the reason key of it ("rejected:" and details removed) in words.
QString humanOutboxErrorText(const QString &code, bool bengali);
// True when the key has no text of its own (the generic "Something went wrong" text stands in).
bool outboxErrorIsGeneric(const QString &code, bool bengali);

// The bundled icon of a kind.
QString outboxKindIcon(const QString &kind);
// How long ago a row was made, in whole minutes, hours or days ("just now" under a minute).
QString outboxAgeLabel(const QDateTime &createdAt, const QDateTime &now, bool bengali);
// A row that has an error, or three or more attempts.
bool outboxRowFailing(const OutboxRecord &record);

// The waiting rows of the active workspace (the oldest 100), with "Close" and "Sync now"; completes when it
// closes.
QCoro::Task<void> showOutboxPendingSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
