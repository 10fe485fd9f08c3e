// The files attached to a goods receipt and to a supplier return as their sections change them, each request
// sent at once: adding one, fetching one to open and deleting one. Each answers none when no workspace is
// active, and then sends nothing; an addition or a deletion the server kept reads the attachment list again
// (the lists and their counters are in grn_actions.h).
#pragma once

#include "tavrolinde_mobile/src/state/grn_actions.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace tavro {

class ProviderContainer;

// Whether attachments can be asked for now: a workspace is active.
bool canAskGoodsReceiptAttachments(ProviderContainer &container);
bool canAskSupplierReturnAttachments(ProviderContainer &container);

QCoro::Task<std::optional<PurchasingResult<GoodsReceiptAttachmentDto>>> addGoodsReceiptAttachment(ProviderContainer &container,
                                                                                                 QString grnId, QByteArray bytes,
                                                                                                 QString contentType,
                                                                                                 QString fileName);
QCoro::Task<std::optional<PurchasingResult<GoodsReceiptAttachmentFile>>> fetchGoodsReceiptAttachment(ProviderContainer &container,
                                                                                                    QString grnId,
                                                                                                    QString attachmentId,
                                                                                                    QString fileName);
QCoro::Task<std::optional<PurchasingResult<std::monostate>>> deleteGoodsReceiptAttachment(ProviderContainer &container, QString grnId,
                                                                                         QString attachmentId);

QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnAttachmentDto>>> addSupplierReturnAttachment(
    ProviderContainer &container, QString returnId, QByteArray bytes, QString fileName, QString contentType);
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnAttachmentFile>>> fetchSupplierReturnAttachment(
    ProviderContainer &container, QString returnId, QString attachmentId, QString fileName);
QCoro::Task<std::optional<SupplierReturnsResult<std::monostate>>> deleteSupplierReturnAttachment(ProviderContainer &container,
                                                                                                QString returnId,
                                                                                                QString attachmentId);

}  // namespace tavro
