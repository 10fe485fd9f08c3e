// What the file sections of stock receipts and supplier returns share: the size text, one file's tile with
// its open and delete buttons (a spinner in their place while the file is busy), the empty and failed
// boxes, and the delete question. Each section passes its own key prefix.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

namespace tavro {

// "1,023 B", "1.0 KB", "1.5 MB" (Bengali digits in Bengali).
QString grnAttachmentSize(qint64 bytes, bool bengali);

struct AttachmentTileInput {
  QString id;
  QString filename;
  bool image = false;
  qint64 sizeBytes = 0;
  qint64 createdAt = 0;  // epoch seconds
  // "grn-attachment-": the tile is "<prefix><id>", its buttons "<prefix>open-<id>" and "<prefix>delete-<id>".
  QString keyPrefix;
  bool busy = false;
  std::function<void()> onOpen;
  std::function<void()> onDelete;
};

QWidget *attachmentTile(const AttachmentTileInput &input, bool bengali, const QLocale &locale, QWidget *parent);
// "No attachments yet", keyed `key`.
QWidget *attachmentEmptyBox(const QString &key, bool bengali, QWidget *parent);
// The message with a Retry button: "<sectionKey>-error", "<sectionKey>-error-text", "<sectionKey>-retry".
QWidget *attachmentErrorBox(const QString &message, const QString &sectionKey, bool bengali, std::function<void()> onRetry,
                            QWidget *parent);
// "Delete attachment?" about the named file; its buttons "<prefix>delete-cancel" and "<prefix>delete-confirm".
GrnQuestion attachmentDeleteQuestion(const QString &filename, const QString &keyPrefix, bool bengali);

}  // namespace tavro
