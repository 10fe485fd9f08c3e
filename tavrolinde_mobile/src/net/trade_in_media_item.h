// One identity item of a trade-in intake as the device queues it and the upload sends it, and the hash of
// a file such an item names.
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// One queued item as the upload needs it. A photo carries its bytes; the consent video a durable file.
struct QueuedTradeInMedia {
  qint64 id = 0;  // the queue row
  QString kind;   // "seller_id_front", "seller_id_back", "nominee_id_front", "nominee_id_back", "seller_selfie",
                  // "consent_video"
  std::optional<QByteArray> blob;
  std::optional<QString> filePath;
  QString digestHex;
  QString contentType = QStringLiteral("application/octet-stream");
  qint64 byteSize = 0;
  std::optional<qint64> durationMs;

  bool isVideo() const { return kind == QLatin1String("consent_video") || (filePath && !filePath->isEmpty()); }
  bool operator==(const QueuedTradeInMedia &) const = default;
};

// The SHA-256 of the whole file as 64 lowercase hexadecimal digits, read in pieces (never held whole).
// Throws std::runtime_error when the file cannot be opened or read.
QCoro::Task<QString> sha256HexOfFileStreamed(QString path);

}  // namespace tavro
