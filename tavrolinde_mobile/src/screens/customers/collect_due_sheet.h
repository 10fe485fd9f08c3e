// The collect due sheet: a payment against a customer's on-account due, in one tender or split over several,
// posted straight to the server (nothing is queued: without a connection it says so). After the server
// accepts it the sheet shows the settlement number and the new due and offers the payment confirmation.
#pragma once

#include "tavrolinde_mobile/src/state/due_collection.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The amount the form starts with: the due exactly, in taka with the paisa when it has any ("1250.50",
// "1250"); "0" when nothing is due.
QString collectDuePrefill(qint64 dueMinor);

// Holds the result of a settlement that went through while the sheet was open, for a dismissal that hands
// back nothing; written only while the sheet is open.
struct CollectDueHolder {
  std::optional<SettlementResult> result;
  bool closed = false;
};

// Opens the sheet over `context` and waits for it to close: the result "Done" handed back, or on any other
// dismissal the result of a settlement that succeeded meanwhile; none when nothing was settled.
QCoro::Task<std::optional<SettlementResult>> showCollectDueSheet(QWidget *context, ProviderContainer &container, QString customerId,
                                                                 QString phone, qint64 dueMinor,
                                                                 std::optional<QString> customerEmail = std::nullopt);

}  // namespace tavro
