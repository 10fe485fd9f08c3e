/*
 * Turns a report request into files on disk and an AsyncValue that tells how far the export has
 * come. generate() publishes loading, awaits the client, then passes the bundle to persistBundle()
 * and publishes data only if that reports no error. The provider at the end watches both the
 * client and the folder, so a change of either builds a new controller that starts idle.
 */
#include "tavrolinde_mobile/src/state/sales_report_export.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"

#include <exception>

namespace tavro {

SalesReportExportController::SalesReportExportController(std::shared_ptr<SalesReportExportClient> client, QString folder)
    : StateNotifier(AsyncValue<SalesReportExportState>::data(SalesReportExportState{})),
      client_(std::move(client)),
      folder_(std::move(folder)) {}

// Only the state is replaced; csvPath_ and pdfPath_ keep their values, so savedPath() still
// answers after a reset.
void SalesReportExportController::reset() { setState(AsyncValue<SalesReportExportState>::data(SalesReportExportState{})); }

std::optional<ExportWriteFailed> SalesReportExportController::persistBundle(const SalesReportBundle &bundle) {
  const QString baseName = QLatin1String(kSalesReportExportBaseName);
  // Both paths are cleared before the first write, so a CSV-only bundle leaves pdfPath_ empty
  // instead of naming an earlier export's file. If the CSV is saved and the PDF then fails,
  // csvPath_ stays set although the state becomes an error.
  csvPath_.clear();
  pdfPath_.clear();
  if (bundle.csv) {
    Result<QString, ExportWriteFailed> saved = writeExportFile(folder_, baseName + QStringLiteral(".csv"), *bundle.csv);
    if (saved.isErr()) return saved.error();
    csvPath_ = saved.value();
  }
  if (bundle.pdf) {
    Result<QString, ExportWriteFailed> saved = writeExportFile(folder_, baseName + QStringLiteral(".pdf"), *bundle.pdf);
    if (saved.isErr()) return saved.error();
    pdfPath_ = saved.value();
  }
  return std::nullopt;
}

QCoro::Task<void> SalesReportExportController::generate(SalesReportRequest request) {
  using State = AsyncValue<SalesReportExportState>;
  if (!client_) {
    setState(State::failure(std::make_exception_ptr(SalesReportExportNoWorkspace())));
    co_return;
  }
  // Needed because mounted() is called on this object after the co_await, when the provider may
  // already have let go of it.
  const auto alive = keepAlive();
  setState(State::loading());
  const std::shared_ptr<SalesReportExportClient> client = client_;
  const Result<SalesReportBundle, AuthApiError> answer = co_await client->generateReport(std::move(request));
  // A change of workspace meanwhile replaced this controller: its export is no longer anyone's.
  if (!mounted()) co_return;
  if (answer.isErr()) {
    setState(State::failure(std::make_exception_ptr(ApiErrorException(answer.error()))));
    co_return;
  }
  if (std::optional<ExportWriteFailed> failed = persistBundle(answer.value())) {
    setState(State::failure(std::make_exception_ptr(*failed)));
    co_return;
  }
  setState(State::data(SalesReportExportState{answer.value()}));
}

const StateNotifierProvider<SalesReportExportController> salesReportExportControllerProvider{
    QStringLiteral("salesReportExportControllerProvider"), [](Ref &ref) {
      return std::make_shared<SalesReportExportController>(ref.watch(salesReportExportClientProvider),
                                                           ref.watch(exportFolderProvider));
    }};

}  // namespace tavro
