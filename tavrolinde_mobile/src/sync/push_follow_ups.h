// What rows the server accepted ask of the device next: the media of an accepted intake and the picture of an
// accepted prescription may be uploaded, and the
// units and lots the server made from accepted receipts must be fetched back before the counter can sell them.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct AcceptedIntakeMedia {
  std::optional<QString> unitId;    // the unit whose queued photos may go
  std::optional<QString> intakeId;  // the trade-in whose seller identity media may go
};

struct PushFollowUps {
  QList<AcceptedIntakeMedia> intakes;  // one per accepted serialized-unit intake, in push order
  QStringList receivedModels;          // models of accepted new-unit stock-ins, each once
  QStringList finalizedReceipts;       // goods receipts whose finalize was accepted, each once
  QStringList prescriptions;           // local ids of accepted prescriptions, whose picture may go now
  QStringList finalizedStockTakes;     // stock takes whose finalize was accepted, each once
  bool purchasingBooked = false;       // an order, supplier, invoice, payment or receipt row was accepted
};

PushFollowUps followUpsOfAccepted(const QList<const OutboxRecord *> &accepted);

// A row of an order, supplier, invoice, payment or goods receipt: the purchasing pages show what it changes.
bool isPurchasingKind(const QString &kind);

}  // namespace tavro
