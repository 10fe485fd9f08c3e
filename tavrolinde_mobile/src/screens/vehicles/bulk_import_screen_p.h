// Many vehicles into stock at once ("/home/vehicles/bulk-import"): a CSV or XLSX file is picked and read on
// the device, its header and rows are checked and previewed, and all rows go to the server's bulk import in
// one online request, whose per-row results show on the preview. Also hands out the CSV template. Nothing is
// stored locally or queued.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_bulk_import_types.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;

class VehicleBulkImportScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPreviewRows = 15;

  VehicleBulkImportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool isImporting() const { return importing_; }
  const QList<VehicleBulkImportCells> &rows() const { return rows_; }

 private:
  void showGate();
  QWidget *page();
  void refresh();
  void pickFile();
  QCoro::Task<void> downloadTemplate();
  QCoro::Task<void> submit();
  QWidget *previewRow(int index, QWidget *parent) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  // Which body shows: 0 not motors, 1 not allowed, 2 the import page.
  int gate_ = -1;

  std::optional<QString> fileName_;
  QList<VehicleBulkImportCells> rows_;
  // In either language: a page switched to the other one tells it again.
  std::function<QString(bool bn)> parseError_;
  bool importing_ = false;
  // In either language, as the parse error; a server's message reads the same in both.
  std::function<QString(bool bn)> importError_;
  QMap<qint64, VehicleBulkImportRowResult> results_;
  std::optional<VehicleBulkImportSuccess> summary_;

  QWidget *body_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  QPushButton *pickButton_ = nullptr;
  QPushButton *templateButton_ = nullptr;
  QWidget *loaded_ = nullptr;
  QPushButton *cancelButton_ = nullptr;
  QPushButton *importButton_ = nullptr;
  QLabel *importLabel_ = nullptr;
  ButtonSpinner *importSpinner_ = nullptr;
};

}  // namespace tavro
