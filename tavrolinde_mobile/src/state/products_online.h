// The shop's products as the server holds them, asked and changed at once (nothing here is queued but the
// received units): the duplicate probe, the gallery, a variant group's members and a product's link into
// one, the conversion of products and of the whole catalogue to per-unit tracking, repricing, the edit and
// the permanent deletion of a unit with its photos and record, and the catalogue pull that follows a write.
// Each answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace tavro {

class ProviderContainer;

// Whether the products can be asked for now: a workspace is active.
bool canAskProducts(ProviderContainer &container);

// The shop's products whose names match the typed text (at least 2 characters); empty on any failure.
QCoro::Task<std::optional<QList<ExistingProductMatch>>> findExistingProducts(ProviderContainer &container, QString name);

QCoro::Task<std::optional<ProductsResult<ProductGallery>>> readProductGallery(ProviderContainer &container, QString productId);
// Each gives the gallery's images after the change.
QCoro::Task<std::optional<ProductsResult<QList<ProductGalleryImage>>>> uploadProductPhoto(ProviderContainer &container,
                                                                                         CapturedPhoto photo, QString productId);
QCoro::Task<std::optional<ProductsResult<QList<ProductGalleryImage>>>> setProductPhotos(ProviderContainer &container,
                                                                                       QStringList keys, QString productId);

// The members of a variant group; empty for a blank id and on any failure. The group of each product the
// device holds decides, where the answer does not say, whether it still belongs.
QCoro::Task<std::optional<QList<VariantSiblingSummary>>> readVariantSiblings(ProviderContainer &container, QString groupId);
// Puts the product into a group (or, without a group id, out of its group) on the server; the local copy
// follows with the next catalogue pull. A missing-workspace error when no workspace is active.
QCoro::Task<ProductsResult<void>> linkProductToVariantGroup(ProviderContainer &container, QString productId,
                                                            ProductVariantLink link);

// Each gives the number of units created or repriced.
QCoro::Task<std::optional<ProductsResult<qint64>>> serializeProductUnits(ProviderContainer &container, QString productId,
                                                                        QList<SerializeUnitInput> units);
QCoro::Task<std::optional<ProductsResult<qint64>>> repriceProductUnitsOnline(ProviderContainer &container, QString productId);
QCoro::Task<std::optional<ProductsResult<BulkSerializeResult>>> serializeWholeCatalog(ProviderContainer &container);

// One sparse edit of a unit; gives its id.
QCoro::Task<std::optional<ProductsResult<QString>>> updateProductUnit(ProviderContainer &container, QString unitId,
                                                                     UpdateUnitInput input);
// The storage keys of the photos stored, in the order given; a photo that failed is left out. Throws when no
// workspace is active.
QCoro::Task<QStringList> uploadUnitPhotos(ProviderContainer &container, QList<CapturedPhoto> photos, QString unitId);
// The unit's record on the server, or none on any failure and without a workspace.
QCoro::Task<std::optional<Json>> readUnitDossier(ProviderContainer &container, QString unitId);
// Deletes the unit for good under the PIN of the manager `managerUserId`, sent as its attestation hash;
// once the server has deleted it the device's copy goes too (a failure there is reported, not answered).
QCoro::Task<std::optional<ProductsResult<QString>>> purgeProductUnit(ProviderContainer &container, QString unitId,
                                                                    QString managerUserId, QString pin,
                                                                    std::optional<QString> reason);

// Units received into stock, queued in one transaction: one outbox row of each kind and payload, or none when
// a statement fails (what it throws is rethrown). Whether they can be queued now: a database is open.
bool canQueueProductUnits(ProviderContainer &container);
void queueProductUnits(ProviderContainer &container, const QList<std::pair<QString, Json>> &rows, const QString &workspaceId);

// A forced pull of the catalogue by the current service after a write the server kept, started and not
// waited for: its failures are the sync status's business. `tag` names it in the crash log.
void pullCatalogAfterProductWrite(ProviderContainer &container, const QString &tag);

}  // namespace tavro
