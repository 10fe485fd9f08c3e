// The card on the landing page of a pharmacy when the download of the shared drug catalogue failed: a
// retry and a close. A dismissed failure stays hidden; a new failure (even with the same cause) shows again.
// Nothing shows outside the pharmacy vertical, while no download failed, or while a retry runs.
#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class CatalogBootstrapService;
class ProviderContainer;

class CatalogSyncBanner final : public QWidget {
  Q_OBJECT

 public:
  explicit CatalogSyncBanner(ProviderContainer &container, QWidget *parent = nullptr);

  // Shows the card when it should, else takes no space.
  void refresh();

 private:
  void retry();
  QCoro::Task<void> runRetry(std::shared_ptr<CatalogBootstrapService> service);
  void build();

  ProviderContainer &container_;
  // The number of the failure the user closed.
  std::optional<quint64> dismissed_;
  // A retry's download is under way: the card stays hidden until it ends.
  bool retrying_ = false;
  QWidget *card_ = nullptr;
};

}  // namespace tavro
