// The counter's prescription log ("/home/rx"): the prescriptions captured on this device, awaiting dispense
// and dispensed, each with its options (read with AI, edit, mark dispensed, delete); capturing a new one;
// the way to the server's review queue. Every change is written with its outbox row by the repository and
// then reloads the list.
#pragma once

#include "tavrolinde_mobile/src/db/rx_record.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// The reading sheet over the server's prescriptions; completes when it closes.
QCoro::Task<void> showRxOcrSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
