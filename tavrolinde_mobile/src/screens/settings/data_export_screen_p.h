// The widgets behind data_export_screen.h (DataExportEntityTile, DataExportScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/data_export_screen.h"

#include "tavrolinde_mobile/src/state/data_export.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderWatch;
class Router;

// One table of the list: its icon, label and row count, and at its end the share icon or, while it is being
// exported, a spinner. Disabled (inert) while any export runs or when it has no rows; muted without rows.
class DataExportEntityTile final : public QFrame {
  Q_OBJECT
 public:
  DataExportEntityTile(const ExportEntity &entity, const QString &label, bool bn, std::function<void()> onTap, QWidget *parent);
  void setState(bool busy, bool anyRunning);
  bool busy() const { return busy_; }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::function<void()> onTap_;
  qint64 rowCount_ = 0;
  bool busy_ = false;
  QLabel *share_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

class DataExportScreen final : public QWidget {
  Q_OBJECT
 public:
  DataExportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The entity key of the table being exported; none when no export runs.
  const std::optional<QString> &exporting() const { return exporting_; }

 private:
  void applyGate();
  QWidget *makeHeader(bool bn);
  void showManifest(const AsyncValue<std::optional<ExportManifest>> &value);
  void setBody(QWidget *body);
  QWidget *listBody(const ExportManifest &manifest, bool bn);
  void refreshTiles();
  QCoro::Task<void> exportEntity(ExportEntity entity);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QVBoxLayout *bodyHost_ = nullptr;
  QWidget *header_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<ProviderWatch> manifestWatch_;
  std::optional<bool> allowed_;
  QHash<QString, QPointer<DataExportEntityTile>> tiles_;
  std::optional<QString> exporting_;
};

}  // namespace tavro
