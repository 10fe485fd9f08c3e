/*
 * Collects identity photos by kind, writes a received consent video to disk and hands both to the
 * media queue. Each queued row carries a SHA-256 digest, a content type and a size. A photo row
 * holds the image bytes themselves, while the video row holds only a path, so the video's file has
 * to outlast the call. Photos go first and the video last, and the first failure ends the run.
 */
#include "tavrolinde_mobile/src/state/trade_in_kyc_media.h"

#include "tavrolinde_mobile/src/net/trade_in_media_item.h"
#include "tavrolinde_mobile/src/state/media_queues.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

namespace tavro {

namespace trade_in {

QString consentVideoExtension(const QString &contentType) {
  return contentType == QLatin1String("video/webm") ? QStringLiteral("webm") : QStringLiteral("mp4");
}

}  // namespace trade_in

// Keeps at most one entry per kind, which find and remove rely on.
void KycPhotos::set(const QString &kind, CapturedPhoto photo) {
  for (auto &[existing, held] : entries_) {
    if (existing == kind) {
      held = std::move(photo);
      return;
    }
  }
  entries_.append({kind, std::move(photo)});
}

// An absent kind is no error. A kind removed and then set again goes to the end of the order.
void KycPhotos::remove(const QString &kind) {
  entries_.removeIf([&kind](const auto &entry) { return entry.first == kind; });
}

// The pointer refers into the list, so it must not be kept across a later set or remove.
const CapturedPhoto *KycPhotos::find(const QString &kind) const {
  for (const auto &[existing, held] : entries_) {
    if (existing == kind) return &held;
  }
  return nullptr;
}

const Provider<QString> consentVideoDocumentsFolderProvider{
    QStringLiteral("consentVideoDocumentsFolderProvider"),
    [](Ref &) { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }};

std::optional<QString> writeDurableConsentVideoBytes(const QString &documentsFolder, const QByteArray &bytes, const QString &contentType,
                                                     const QString &intakeId, const QString &workspaceSlug) {
  // Qt reports an undeterminable location as an empty string; without this check the path would
  // start at the root of the file system.
  if (documentsFolder.isEmpty()) return std::nullopt;
  const QString folder = documentsFolder + QStringLiteral("/trade_in_media/") + safePathSegment(workspaceSlug) + QLatin1Char('/') +
                         safePathSegment(intakeId);
  if (!QDir().mkpath(folder)) return std::nullopt;
  const QString path = folder + QStringLiteral("/consent_video.") + trade_in::consentVideoExtension(contentType);
  // Written beside the old file and swapped in only once complete and flushed.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  // On a short write the file is never committed: QSaveFile discards its temporary file when
  // destroyed, and an earlier video stays as it was.
  if (file.write(bytes) != bytes.size() || !file.commit()) return std::nullopt;
  return path;
}

// The arguments are taken by value because the coroutine suspends while the video is hashed and
// the caller's objects may be gone by then.
QCoro::Task<Result<int, KycMediaQueueFailure>> enqueueKycMediaToQueue(std::optional<CapturedVideo> video, QString intakeId, KycPhotos photos,
                                                                      std::shared_ptr<TradeInMediaQueue> queue,
                                                                      QString unitId) {
  if (!queue) co_return Err(KycMediaQueueFailure{QString(), QStringLiteral("The media queue is not open")});
  // Counts only rows really stored. An Err does not carry this count, but a repeat can start from
  // the beginning, since a row replaces the earlier one of its kind.
  int written = 0;
  for (const auto &[kind, photo] : photos.entries()) {
    if (!trade_in::kKycPhotoKinds.contains(kind)) continue;
    QueuedTradeInMedia item;
    item.kind = kind;
    item.blob = photo.bytes;
    item.digestHex = QString::fromLatin1(QCryptographicHash::hash(photo.bytes, QCryptographicHash::Sha256).toHex());
    item.contentType = photo.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : photo.contentType;
    item.byteSize = photo.bytes.size();
    try {
      queue->enqueue(intakeId, unitId, item);
    } catch (const std::exception &error) {
      co_return Err(KycMediaQueueFailure{kind, QString::fromUtf8(error.what())});
    }
    ++written;
  }
  if (!video) co_return Ok(written);
  QueuedTradeInMedia item;
  item.kind = QStringLiteral("consent_video");
  item.filePath = video->path;
  item.contentType = video->contentType.isEmpty() ? QStringLiteral("application/octet-stream") : video->contentType;
  // A duration of 0 or less is left unset instead of being queued as a real length.
  if (video->durationMs > 0) item.durationMs = video->durationMs;
  const QFileInfo info(video->path);
  item.byteSize = info.exists() ? info.size() : 0;
  std::optional<QString> failure;
  try {
    // Hashed before the row is stored, so a video whose hashing fails never gets a row.
    item.digestHex = co_await sha256HexOfFileStreamed(video->path);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  if (failure) co_return Err(KycMediaQueueFailure{item.kind, *failure});
  try {
    queue->enqueue(intakeId, unitId, item);
  } catch (const std::exception &error) {
    co_return Err(KycMediaQueueFailure{item.kind, QString::fromUtf8(error.what())});
  }
  // With three photos, one of them of a kind outside the list, this gives 2 + 1 = 3.
  co_return Ok(written + 1);
}

}  // namespace tavro
