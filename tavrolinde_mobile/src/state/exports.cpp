/*
 * Runs a VAT export from request to saved files and publishes the outcome as state. Both public
 * generate methods go through run, which sets loading, awaits the client, hands the bundle to
 * persistBundle and publishes data only once that reports no failure. persistBundle saves the CSV
 * and then the PDF through writeExportFile, which picks an unused name and reports errors as a
 * Result instead of throwing. run wraps such errors as exceptions, the form the state's failure
 * takes.
 */
#include "tavrolinde_mobile/src/state/exports.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

namespace tavro {

QString personalExportFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tavrolinde");
}

const Provider<QString> exportFolderProvider{QStringLiteral("exportFolderProvider"), [](Ref &) { return personalExportFolder(); }};

namespace exports_detail {

// The first of "name.ext", "name (2).ext", … that is not in the folder yet.
QString freeExportPath(const QDir &folder, const QString &fileName) {
  // The suffix is what follows the last dot, so "a.b.csv" splits into "a.b" and "csv" and is
  // numbered "a.b (2).csv". A name without a suffix gets the number at its end.
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
  QString candidate = folder.filePath(fileName);
  for (int n = 2; QFileInfo::exists(candidate); ++n) {
    candidate = folder.filePath(stem + QStringLiteral(" (%1)").arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
  }
  return candidate;
}

}  // namespace exports_detail

Result<QString, ExportWriteFailed> writeExportFile(const QString &folder, const QString &fileName, const QByteArray &bytes) {
  const QDir dir(folder);
  // Creates the folder with its missing parents and also succeeds when it already exists.
  if (!dir.mkpath(QStringLiteral("."))) {
    return Err(ExportWriteFailed(dir.filePath(fileName), QStringLiteral("The folder could not be made")));
  }
  const QString path = exports_detail::freeExportPath(dir, fileName);
  // QSaveFile collects the bytes in a temporary file, and only commit gives them the final name.
  // Every return before that leaves no partial export at the path.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Err(ExportWriteFailed(path, file.errorString()));
  if (file.write(bytes) != bytes.size()) {
    // The text is taken before cancelWriting, so that it describes the failed write.
    const QString error = file.errorString();
    file.cancelWriting();
    return Err(ExportWriteFailed(path, error));
  }
  if (!file.commit()) return Err(ExportWriteFailed(path, file.errorString()));
  return Ok(path);
}

// Once the first check has passed, the bundles are both present or both absent, so the comparison
// below can dereference both.
bool ExportState::operator==(const ExportState &other) const {
  if (period != other.period || bundle.has_value() != other.bundle.has_value()) return false;
  if (!bundle) return true;
  return bundle->csv == other.bundle->csv && bundle->pdf == other.bundle->pdf && bundle->summary == other.bundle->summary;
}

QString mushakExportBaseName(const QString &month) { return QStringLiteral("tavrolinde_mushak_") + month; }
QString nbrExportBaseName(const QString &quarter) { return QStringLiteral("tavrolinde_nbr_") + quarter; }

ExportsController::ExportsController(std::shared_ptr<MushakExportClient> client, QString folder)
    : StateNotifier(AsyncValue<ExportState>::data(ExportState{})), client_(std::move(client)), folder_(std::move(folder)) {}

QCoro::Task<void> ExportsController::generateMushak(QString period) { return run(Kind::mushak, std::move(period)); }

QCoro::Task<void> ExportsController::generateNbr(QString period) { return run(Kind::nbr, std::move(period)); }

// Only the state changes: savedPath still answers with the last export's files.
void ExportsController::reset() { setState(AsyncValue<ExportState>::data(ExportState{})); }

// The paths are stored together after both writes, so savedPath never pairs a new CSV with an
// older PDF. If the PDF fails, the CSV already written stays on disk and the paths keep their
// earlier values. Each file finds its own free number, so the two may differ; take names from the
// paths, not from baseName.
std::optional<ExportWriteFailed> ExportsController::persistBundle(const QString &baseName, const ExportBundle &bundle) {
  Result<QString, ExportWriteFailed> csv = writeExportFile(folder_, baseName + QStringLiteral(".csv"), bundle.csv);
  if (csv.isErr()) return csv.error();
  Result<QString, ExportWriteFailed> pdf = writeExportFile(folder_, baseName + QStringLiteral(".pdf"), bundle.pdf);
  if (pdf.isErr()) return pdf.error();
  csvPath_ = csv.value();
  pdfPath_ = pdf.value();
  return std::nullopt;
}

QCoro::Task<void> ExportsController::run(Kind kind, QString period) {
  if (!client_) {
    setState(AsyncValue<ExportState>::failure(std::make_exception_ptr(ExportNoWorkspace())));
    co_return;
  }
  // Held until the coroutine ends, because the code after the await still uses this object,
  // starting with the mounted check, even if the provider has let go of it.
  const auto alive = keepAlive();
  setState(AsyncValue<ExportState>::loading());
  const std::shared_ptr<MushakExportClient> client = client_;
  // The period is passed without being moved, since it is needed again for the file names after
  // the answer.
  QCoro::Task<Result<ExportBundle, AuthApiError>> request =
      kind == Kind::mushak ? client->generateMushakExport(period) : client->generateNbrExport(period);
  const Result<ExportBundle, AuthApiError> answer = co_await std::move(request);
  // A change of workspace meanwhile replaced this controller: its export is no longer anyone's.
  if (!mounted()) co_return;
  if (answer.isErr()) {
    setState(AsyncValue<ExportState>::failure(std::make_exception_ptr(ApiErrorException(answer.error()))));
    co_return;
  }
  // The client accepted the period trimmed: that form, never the typed text, names the files.
  const QString checked = trimText(period);
  const QString baseName = kind == Kind::mushak ? mushakExportBaseName(checked) : nbrExportBaseName(checked);
  if (std::optional<ExportWriteFailed> failed = persistBundle(baseName, answer.value())) {
    setState(AsyncValue<ExportState>::failure(std::make_exception_ptr(*failed)));
    co_return;
  }
  // The state carries the trimmed period too, so it agrees with the file names: " 2025-01 " is
  // kept as "2025-01".
  setState(AsyncValue<ExportState>::data(ExportState{answer.value(), checked}));
}

// The folder is watched as well, so a new folder also replaces the controller. The provider does
// not fix the kind of export; that depends on which generate method the caller uses.
const StateNotifierProvider<ExportsController> mushakExportControllerProvider{
    QStringLiteral("mushakExportControllerProvider"), [](Ref &ref) {
      return std::make_shared<ExportsController>(ref.watch(mushakExportClientProvider), ref.watch(exportFolderProvider));
    }};

const StateNotifierProvider<ExportsController> nbrExportControllerProvider{
    QStringLiteral("nbrExportControllerProvider"), [](Ref &ref) {
      return std::make_shared<ExportsController>(ref.watch(mushakExportClientProvider), ref.watch(exportFolderProvider));
    }};

}  // namespace tavro
