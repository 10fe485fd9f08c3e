// Each vehicle unit's paperwork checklist (one record per document type, table vehicle_unit_documents) and
// photo gallery (table vehicle_unit_media): mirrored from the unit page's fetch, edited offline (a document's
// status and expiry, queued as an outbox row), and filled by online uploads of photos and scans. It also
// says whether a unit meets the listing gate: at least three photos, one of them the cover.
//
// A photo row goes when its delete succeeds on the server or when a detail fetch no longer lists it; a fetched
// document never replaces one whose own change still waits in the outbox.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class VehicleMediaRepository : public VehicleRepositoryBase {
 public:
  VehicleMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                         const Clock &clock = systemClock());

  // By document type.
  QList<VehicleUnitDocumentRow> documentsFor(const QString &unitId) const;
  // By sort order.
  QList<VehicleUnitMediaRow> mediaFor(const QString &unitId) const;
  VehicleListingGate listingGateStatus(const QString &unitId) const;

  // Queues "vehicle_document.upsert" and writes what it sends: a new record (a "vdc_" id, kept for the type
  // from then on) is "missing" unless a status is given; a stored one changes only in the given status and
  // expiry, so its scan key stays.
  void enqueueDocumentUpsert(OutboxWriter &outbox, const VehicleDocumentEdit &edit);
  // The server's record of the type replaces the stored one (status, expiry, key). False (nothing written)
  // while an edit of the stored record made on this device still waits in the outbox: the fetch predates it.
  bool upsertDocumentFromFetch(const QString &unitId, const VehicleUnitDocumentDto &document);
  // False for an empty id.
  bool upsertMediaFromFetch(const QString &unitId, const VehicleUnitMediaDto &media);
  // Drops the unit's photo rows whose ids a detail fetch no longer lists; the number dropped.
  qint64 removeMediaNotIn(const QString &unitId, const QStringList &fetchedIds);
  // Drops one photo row (its delete went through on the server).
  void removeMedia(const QString &mediaId);

  // Uploads the photo and stores it last in the gallery (the first photo of a unit becomes its cover).
  // False, storing nothing, when the upload gives no result. MalformedMediaType for a content type that is
  // not a media type.
  QCoro::Task<bool> uploadPhotoOnline(std::shared_ptr<VehicleClient> client, QByteArray bytes, QString contentType,
                                      QString fileName, QString unitId);
  // Uploads the scan and marks the unit's document of that type present with the new key, keeping its id and
  // expiry. False, storing nothing, when the upload gives no key.
  QCoro::Task<bool> uploadDocumentScanOnline(std::shared_ptr<VehicleClient> client, QByteArray bytes,
                                             QString contentType, QString docType, QString fileName, QString unitId);

 private:
  // The stored record's id for the unit and type, or a new "vdc_" id.
  QString documentIdFor(const QString &unitId, const QString &docType) const;
};

}  // namespace tavro
