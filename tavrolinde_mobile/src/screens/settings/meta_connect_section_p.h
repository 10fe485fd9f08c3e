// The widgets behind meta_connect_section.h (MetaConnectSection), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/meta_connect_section.h"

#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

class MetaConnectSection final : public QWidget {
  Q_OBJECT
 public:
  MetaConnectSection(ProviderContainer &container, const MetaCommerceConfig &config, QWidget *parent = nullptr);

  // The page's configuration reloaded; the section's own state stays.
  void setConfig(const MetaCommerceConfig &config);
  const std::optional<MetaSyncSummary> &lastSync() const { return lastSync_; }
  // The outcome of a sync run from the section made before this one, shown here too (a language switched while the
  // page is open makes the section again).
  void showLastSync(const std::optional<MetaSyncSummary> &summary);

 private:
  void rebuild();
  QWidget *disconnectedBody(QWidget *parent);
  QWidget *connectedBody(QWidget *parent);
  QWidget *syncSummary(const MetaSyncSummary &summary, QWidget *parent);
  QCoro::Task<void> startConnect();
  QCoro::Task<void> openDialogUrl(QString address);
  QCoro::Task<void> syncNow();
  QCoro::Task<void> disconnectCatalog();

  ProviderContainer &container_;
  MetaCommerceConfig config_;
  QVBoxLayout *column_ = nullptr;
  bool connecting_ = false;
  bool syncing_ = false;
  bool disconnecting_ = false;
  std::optional<MetaSyncSummary> lastSync_;
};

}  // namespace tavro
