// The custom sales report export as state: the controller runs the export when asked and holds idle,
// working, done or failed for the export page.
//
// On success the files the bundle holds are saved in the export folder as "tavrolinde_sales_report.csv"
// and/or ".pdf" (fixed names: each export replaces the last one's files of its formats; a CSV-only export
// leaves an older PDF). Files are written whole as the VAT exports' are (exports.h); the state is data
// only when every file the bundle holds is on disk, else the error state with the write error's text.
//
// The state's error is a SalesReportExportNoWorkspace (at once, no loading, no file), an
// ApiErrorException with the client's AuthApiError, or an ExportWriteFailed.
#pragma once

#include "tavrolinde_mobile/src/net/sales_report_export_client.h"
#include "tavrolinde_mobile/src/state/exports.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// "No active workspace"; its text form "SalesReportExportNoWorkspace(No active workspace)".
class SalesReportExportNoWorkspace : public std::runtime_error {
 public:
  SalesReportExportNoWorkspace() : std::runtime_error("No active workspace") {}
  QString message() const { return QStringLiteral("No active workspace"); }
  QString typeName() const { return QStringLiteral("SalesReportExportNoWorkspace"); }
  QString toString() const { return QStringLiteral("SalesReportExportNoWorkspace(No active workspace)"); }
};

// The last sales report export; the empty state has no bundle.
struct SalesReportExportState {
  std::optional<SalesReportBundle> bundle;
  bool isEmpty() const { return !bundle; }
  bool operator==(const SalesReportExportState &) const = default;
};

// "tavrolinde_sales_report".
inline constexpr const char *kSalesReportExportBaseName = "tavrolinde_sales_report";

class SalesReportExportController : public StateNotifier<AsyncValue<SalesReportExportState>> {
 public:
  SalesReportExportController(std::shared_ptr<SalesReportExportClient> client, QString folder);

  // Passes the request to the client unchanged; completes when the state is final.
  QCoro::Task<void> generate(SalesReportRequest request);
  // Back to idle; the saved files stay.
  void reset();

  const QString &folder() const { return folder_; }
  // The file the last export saved, CSV or PDF; empty when it held none.
  const QString &savedPath(bool pdf) const { return pdf ? pdfPath_ : csvPath_; }

 private:
  std::optional<ExportWriteFailed> persistBundle(const SalesReportBundle &bundle);

  std::shared_ptr<SalesReportExportClient> client_;
  QString folder_;
  QString csvPath_;
  QString pdfPath_;
};

// For the whole run; watches the sales report export client, so a change of workspace brings it back to
// idle.
extern const StateNotifierProvider<SalesReportExportController> salesReportExportControllerProvider;

}  // namespace tavro
