// Records the prescription behind a sale of a prescription-only medicine (doctor, registration number,
// image reference, patient), stores it with its outbox row in one step and marks the sale as carrying a
// validated prescription.
#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

// True when a prescription was attached.
QCoro::Task<bool> showRxAttachDialog(QWidget *context, ProviderContainer &container);

}  // namespace tavro
