// A file attached to a purchasing paper (a goods receipt, a supplier return), as the papers' attachment
// lists and uploads answer it. Both papers keep their files the same way; only the field naming the paper
// differs, and it is read for its kind alone.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

namespace tavro {

struct PaperAttachmentDto {
  QString id;
  QString filename;
  QString contentType = QStringLiteral("application/octet-stream");
  qint64 sizeBytes = 0;
  qint64 createdAt = 0;
  bool isImage() const { return contentType.startsWith(QLatin1String("image/")); }
  // `paperKey` is the paper's id field ("grn_id", "supplier_return_id"): a value of the wrong kind there
  // makes the answer unreadable, as any other field's would.
  static PaperAttachmentDto fromJson(const Json &object, const char *paperKey);
  bool operator==(const PaperAttachmentDto &) const = default;
};

// The rows of an attachment list answer: "items", or "attachments" when "items" is absent or null; a value
// that is not a list gives none, and elements that are not objects are skipped.
QList<PaperAttachmentDto> paperAttachmentRowsOf(const Json &data, const char *paperKey);

}  // namespace tavro
