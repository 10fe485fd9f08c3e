// The server side of using a phone as a desktop screen's camera: a short-lived capture session minted for a
// draft id, whose capture link the desktop shows as a QR code; the phone uploads photos into a staging area
// named after the draft id, which the desktop reads back, downloads photo by photo and clears once a photo
// was taken over.
//
// There is no error family: every call answers a value or nothing, and the caller simply tries again at its
// next turn. The capture token is a credential of the phone's upload: it is never written to a log.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct ReceiptHandoffSession {
  QString token;
  QString captureUrl;
  qint64 expiresAt = 0;  // whole seconds since 1970
  qint64 maxPhotos = 5;

  // The text of the QR code: the capture link carrying the token.
  QString qrPayload() const;
  // None unless "token" and "capture_url" are texts and "expires_at" an integer.
  static std::optional<ReceiptHandoffSession> fromJson(const Json &data);
  bool operator==(const ReceiptHandoffSession &) const = default;
};

struct StagedReceiptPhoto {
  QString id;
  QString contentType;

  // "receipt-<id>.<png|webp|avif|jpg>" by the exact content type; jpg for any other.
  QString filename() const;
  // None unless "id" and "content_type" are texts and "bytes" and "uploaded_at" integers.
  static std::optional<StagedReceiptPhoto> fromJson(const Json &entry);
  bool operator==(const StagedReceiptPhoto &) const = default;
};

struct ReceiptHandoffReadback {
  QList<StagedReceiptPhoto> photos;
  // Only the boolean true of "session"."live".
  bool live = false;
  std::optional<qint64> expiresAt;

  static ReceiptHandoffReadback fromJson(const Json &data);
  bool operator==(const ReceiptHandoffReadback &) const = default;
};

// A capture URL with a scheme gets its query parameter "t" set to the token (the query re-encoded); one
// without a scheme gets "?t=" or "&t=" and the token appended as they are.
QString buildHandoffCaptureUrl(const QString &captureUrl, const QString &token);

class ReceiptHandoffClient {
 public:
  explicit ReceiptHandoffClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<std::optional<ReceiptHandoffSession>> mint(QString draftId);
  QCoro::Task<std::optional<ReceiptHandoffReadback>> readback(QString draftId);
  // The bytes of a 200 answer that is not empty; 120 s to answer.
  QCoro::Task<std::optional<QByteArray>> downloadStagedPhoto(QString draftId, QString photoId);
  // Every failure is swallowed.
  QCoro::Task<void> clearStagedPhoto(QString draftId, QString photoId);
  QCoro::Task<void> revoke(QString draftId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without a workspace client; rebuilt when the workspace's client changes.
extern const Provider<std::shared_ptr<ReceiptHandoffClient>> receiptHandoffClientProvider;

}  // namespace tavro
