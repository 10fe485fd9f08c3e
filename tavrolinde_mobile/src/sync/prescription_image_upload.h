// The pictures of prescriptions attached at the counter, queued on the device until the server holds the
// prescription, and the routine that uploads them once it does. A picture leaves the queue only once the
// server booked it against its prescription; until then it stays, however often the upload fails, since it
// is the shop's evidence of a controlled sale.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

class PrescriptionsClient;

struct QueuedPrescriptionImage {
  qint64 id = 0;  // the queue row
  CapturedPhoto image;
  qint64 attemptCount = 0;

  bool operator==(const QueuedPrescriptionImage &) const = default;
};

// The rows of table queued_prescription_images of one workspace (written with the prescription by
// OutboxWriter::enqueuePrescription). Store errors throw.
class QueuedPrescriptionImagesRepository final {
 public:
  // StateError for an empty workspace id.
  QueuedPrescriptionImagesRepository(std::shared_ptr<AppDatabase> database, QString workspaceId);

  const QString &workspaceId() const { return workspaceId_; }

  // The prescription's queued pictures, oldest first.
  QList<QueuedPrescriptionImage> imagesFor(const QString &prescriptionLocalId) const;
  bool hasFor(const QString &prescriptionLocalId) const;
  // Counts one failed upload of that row and keeps why.
  void recordFailure(qint64 id, const QString &error);
  // The row the server took; whether one went.
  bool remove(qint64 id);
  // The prescriptions of the workspace with pictures queued whose own row the server has taken: no
  // "prescription" row of theirs waits in the outbox (pending, held or failed). Oldest first.
  QStringList prescriptionsReadyToUpload() const;
  qint64 pendingCount() const;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
};

// None until the database is open and a workspace with a slug is active.
extern const Provider<std::shared_ptr<QueuedPrescriptionImagesRepository>> queuedPrescriptionImagesRepositoryProvider;

// Uploads the prescription's queued pictures one at a time and removes each the server booked; a failed one
// has its failure counted and stays for the next try. Does nothing without a client, a repository or queued
// pictures. Never throws: errors are reported under "sync.prescription_images".
QCoro::Task<void> uploadQueuedPrescriptionImages(std::shared_ptr<PrescriptionsClient> client,
                                                 std::shared_ptr<QueuedPrescriptionImagesRepository> repository,
                                                 QString prescriptionLocalId);

}  // namespace tavro
