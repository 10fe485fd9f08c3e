/*
 * Turns attachment answers into PaperAttachmentDto values, the list reader building each row with
 * the same fromJson that an upload's answer goes through.
 */
#include "tavrolinde_mobile/src/net/paper_attachment.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

PaperAttachmentDto PaperAttachmentDto::fromJson(const Json &o, const char *paperKey) {
  // The value is dropped on purpose: the call is made for the WireFieldTypeError a wrong kind
  // raises, which readPaperAnswer turns into an error.
  wireText(o, paperKey);
  return PaperAttachmentDto{wireText(o, "id").value_or(QString()), wireText(o, "filename").value_or(QString()),
                            wireText(o, "content_type").value_or(QStringLiteral("application/octet-stream")),
                            wireWholeNumber(o, "size_bytes").value_or(0), wireWholeNumber(o, "created_at").value_or(0)};
}

QList<PaperAttachmentDto> paperAttachmentRowsOf(const Json &data, const char *paperKey) {
  const Json *items = findField(data, "items");
  QList<PaperAttachmentDto> rows;
  const Json *list = asArray(data, items && !items->is_null() ? "items" : "attachments");
  if (!list) return rows;
  for (const Json &element : *list) {
    if (element.is_object()) rows.append(PaperAttachmentDto::fromJson(element, paperKey));
  }
  // One unreadable row throws out of the loop, so no partial list is returned.
  return rows;
}

}  // namespace tavro
