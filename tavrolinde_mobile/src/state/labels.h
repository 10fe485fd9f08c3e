// The shop's label templates and the label printing's server side, as the labels page, the template editor
// and the print buttons use them: the templates read, a template saved or deleted, barcodes assigned to the
// products about to be printed, and the product search of the labels page. Each request is sent at once.
#pragma once

#include "tavrolinde_mobile/src/net/labels_client.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

QCoro::Task<Result<QList<LabelTemplate>, LabelsError>> fetchLabelTemplates(ProviderContainer &container);
// An existing template (by `templateId`) is updated, otherwise a new one is made.
QCoro::Task<Result<LabelTemplate, LabelsError>> saveLabelTemplate(ProviderContainer &container, std::optional<QString> templateId,
                                                                  LabelTemplate label);
QCoro::Task<Result<void, LabelsError>> deleteLabelTemplate(ProviderContainer &container, QString templateId);
// The barcode of each product, made for those that have none yet.
QCoro::Task<Result<QHash<QString, AssignedCode>, LabelsError>> assignLabelBarcodes(ProviderContainer &container,
                                                                                   QStringList productIds);
QCoro::Task<QList<LabelProductRow>> searchLabelProducts(ProviderContainer &container, QString text);

}  // namespace tavro
