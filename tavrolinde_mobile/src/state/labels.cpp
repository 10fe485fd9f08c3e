/*
 * Passes the label screens' requests to the labels client. Each function reads the current client
 * from the container, holds it through the await and returns the client's answer unchanged.
 * Nothing is cached or reloaded here, so a caller that wants to see a saved or deleted template
 * reflected fetches the list again.
 */
#include "tavrolinde_mobile/src/state/labels.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<Result<QList<LabelTemplate>, LabelsError>> fetchLabelTemplates(ProviderContainer &container) {
  // The local pointer keeps the client alive until the answer, even if the provider replaces it
  // meanwhile.
  const std::shared_ptr<LabelsClient> client = container.read(labelsClientProvider);
  co_return co_await client->fetchTemplates();
}

QCoro::Task<Result<LabelTemplate, LabelsError>> saveLabelTemplate(ProviderContainer &container, std::optional<QString> templateId,
                                                                  LabelTemplate label) {
  const std::shared_ptr<LabelsClient> client = container.read(labelsClientProvider);
  // The presence of an id alone decides. This branch returns, so the label is moved from only
  // once.
  if (templateId) co_return co_await client->updateTemplate(std::move(*templateId), std::move(label));
  co_return co_await client->createTemplate(std::move(label));
}

QCoro::Task<Result<void, LabelsError>> deleteLabelTemplate(ProviderContainer &container, QString templateId) {
  const std::shared_ptr<LabelsClient> client = container.read(labelsClientProvider);
  co_return co_await client->deleteTemplate(std::move(templateId));
}

QCoro::Task<Result<QHash<QString, AssignedCode>, LabelsError>> assignLabelBarcodes(ProviderContainer &container,
                                                                                   QStringList productIds) {
  const std::shared_ptr<LabelsClient> client = container.read(labelsClientProvider);
  co_return co_await client->assignBarcodes(std::move(productIds));
}

// Unlike the calls above, the return type has no error side to read a cause from. The text goes on
// as typed, neither trimmed nor tested for being blank here.
QCoro::Task<QList<LabelProductRow>> searchLabelProducts(ProviderContainer &container, QString text) {
  const std::shared_ptr<LabelsClient> client = container.read(labelsClientProvider);
  co_return co_await client->searchProducts(std::move(text));
}

}  // namespace tavro
