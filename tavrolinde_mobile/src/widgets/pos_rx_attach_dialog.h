// Records the prescription behind a sale of a prescription-only medicine (doctor, registration number, its
// picture from an image file or the phone used as the camera, patient), stores it with its outbox row and the
// picture's upload in one step and marks the sale as carrying a validated prescription.
#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

// True when a prescription was attached.
QCoro::Task<bool> showRxAttachDialog(QWidget *context, ProviderContainer &container);

}  // namespace tavro
