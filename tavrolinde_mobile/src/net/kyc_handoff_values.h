// A phone hand-off of a buyback's identity captures: the session a QR code opens on the seller's phone, what the
// phone has staged, and one capture downloaded for the intake form.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct KycHandoffSession {
  QString token;
  QString captureUrl;
  qint64 expiresAt = 0;  // epoch seconds

  // The text of the QR code: the capture link carrying the token as "t".
  QString qrPayload() const;
  // None unless "token" and "capture_url" are texts and "expires_at" a JSON integer.
  static std::optional<KycHandoffSession> fromJson(const Json &data);
  bool operator==(const KycHandoffSession &) const = default;
};

// One object the phone staged.
struct KycStagedDescriptor {
  QString kind;  // "seller_id_front", …, "consent_video", or "device_photo_…"
  QString contentType;
  qint64 uploadedAt = 0;  // the server's, only compared between readbacks
  std::optional<qint64> durationMs;

  // None unless "kind" and "content_type" are texts and "bytes" and "uploaded_at" JSON integers.
  static std::optional<KycStagedDescriptor> fromJson(const Json &entry);
  bool operator==(const KycStagedDescriptor &) const = default;
};

struct KycHandoffReadback {
  QList<KycStagedDescriptor> staged;  // in server order
  bool live = false;                  // only a JSON true of "session"."live"
  std::optional<qint64> expiresAt;    // only a JSON integer

  static KycHandoffReadback fromJson(const Json &data);
  bool operator==(const KycHandoffReadback &) const = default;
};

// One downloaded capture, handed to the intake form.
struct HandoffCapture {
  QString kind;
  QByteArray bytes;
  QString contentType;
  std::optional<qint64> durationMs;
  bool operator==(const HandoffCapture &) const = default;
};

}  // namespace tavro
