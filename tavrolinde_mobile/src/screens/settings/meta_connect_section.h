// The one-click catalog connection of the Facebook & Instagram page: it starts the Facebook sign-in in the
// browser, shows the connection's catalog, Business Manager, last sync and health, runs a sync on demand and
// shows its result, and disconnects. It keeps only its busy flags and the last sync's result; everything
// else follows the page's configuration as last loaded.
#pragma once

#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

// The text shown for a failed connect, sync or disconnect.
QString metaConnectErrorMessage(bool bengali, const MetaCommerceError &error);

class MetaConnectSection final : public QWidget {
  Q_OBJECT
 public:
  MetaConnectSection(ProviderContainer &container, const MetaCommerceConfig &config, QWidget *parent = nullptr);

  // The page's configuration reloaded; the section's own state stays.
  void setConfig(const MetaCommerceConfig &config);
  const std::optional<MetaSyncSummary> &lastSync() const { return lastSync_; }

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
