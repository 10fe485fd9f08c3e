// The identity media of a full-KYC buyback on the device: the identity photos by kind, the consent video
// received from a phone written to its durable file, and the queueing of all of them for upload once the
// purchase is recorded. The upload itself is the sync engine's.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

namespace trade_in {

// The identity photo kinds, in their order on the form; the only photos queued as identity media.
inline const QStringList kKycPhotoKinds{"seller_id_front", "seller_id_back", "nominee_id_front", "nominee_id_back", "seller_selfie"};

// "webm" for exactly "video/webm", else "mp4".
QString consentVideoExtension(const QString &contentType);

}  // namespace trade_in

class TradeInMediaQueue;

// Identity photos by kind, in the order first taken; a photo that replaces another keeps its place.
class KycPhotos {
 public:
  void set(const QString &kind, CapturedPhoto photo);
  void remove(const QString &kind);
  bool contains(const QString &kind) const { return find(kind) != nullptr; }
  const CapturedPhoto *find(const QString &kind) const;
  const QList<std::pair<QString, CapturedPhoto>> &entries() const { return entries_; }
  qsizetype size() const { return entries_.size(); }

 private:
  QList<std::pair<QString, CapturedPhoto>> entries_;
};

// The application's documents folder, under which the consent videos are kept.
extern const Provider<QString> consentVideoDocumentsFolderProvider;

// Writes the bytes to <documents>/trade_in_media/<slug>/<intake>/consent_video.<webm|mp4> (both names made
// path-safe, the folders made), replacing an earlier file, flushed to disk. The path, or none on any failure
// (nothing half-written is left under that name).
std::optional<QString> writeDurableConsentVideoBytes(const QString &documentsFolder, const QByteArray &bytes, const QString &contentType,
                                                     const QString &intakeId, const QString &workspaceSlug);

// Why the identity media were not all queued: the item (its kind; empty without a queue) and the cause.
struct KycMediaQueueFailure {
  QString kind;
  QString reason;
  bool operator==(const KycMediaQueueFailure &) const = default;
};

// Queues the identity photos (in order; kinds outside the five identity kinds skipped) and then the consent
// video (its file hashed as a stream, its length read) for the intake, each replacing an earlier row of its
// kind. Ok with the number of rows written; an Err names the first item that could not be hashed or stored,
// or says there is no queue. Rows written before a failure stay. Never throws.
QCoro::Task<Result<int, KycMediaQueueFailure>> enqueueKycMediaToQueue(std::optional<CapturedVideo> video, QString intakeId, KycPhotos photos,
                                                                      std::shared_ptr<TradeInMediaQueue> queue,
                                                                      QString unitId);

}  // namespace tavro
