// The VAT return exports (the monthly Mushak return and the quarterly NBR return) as state: each
// controller runs its export when asked and holds idle, working, done or failed for the export page.
//
// On success the bundle's two files are saved in the export folder (Documents/Tavrolinde, where the owner
// finds them) as "tavrolinde_mushak_<month>" or "tavrolinde_nbr_<quarter>" with ".csv" and ".pdf", the
// period as the client checked it (trimmed), so only digits, "-" and "Q" reach a file name; an earlier
// export of that name is kept and the new one numbered beside it. Each file is written whole through
// QSaveFile. The state is data only when every
// file is on disk; a file that cannot be written is the error state with the write error's text (so the
// page never says "Saved … to:" a path that is missing or old).
//
// The state's error is an ExportNoWorkspace (no workspace: at once, no loading, no file), an
// ApiErrorException with the client's AuthApiError, or an ExportWriteFailed.
#pragma once

#include "tavrolinde_mobile/src/net/mushak_export_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// The folder the export files are saved in: "Tavrolinde" in the user's documents folder. Tests set their own.
extern const Provider<QString> exportFolderProvider;

// "<documents>/Tavrolinde": where exports a person keeps are saved.
QString personalExportFolder();

// A file of an export could not be saved. message() is the platform's text for the failure.
class ExportWriteFailed : public std::runtime_error {
 public:
  ExportWriteFailed(QString path, QString message)
      : std::runtime_error(message.toStdString()), path_(std::move(path)), message_(std::move(message)) {}
  const QString &path() const { return path_; }
  const QString &message() const { return message_; }
  QString typeName() const { return QStringLiteral("ExportWriteFailed"); }

 private:
  QString path_;
  QString message_;
};

// Saves the bytes in `folder` (made when missing) as fileName, whole or not at all and synced to disk; when
// a file of that name is there already it stays, and the new one is "<name> (2).<ext>", "(3)" and so on.
// Ok with the path written; Err with the ExportWriteFailed of the first step that failed.
Result<QString, ExportWriteFailed> writeExportFile(const QString &folder, const QString &fileName, const QByteArray &bytes);

// "No active workspace"; its text form "ExportNoWorkspace(No active workspace)".
class ExportNoWorkspace : public std::runtime_error {
 public:
  ExportNoWorkspace() : std::runtime_error("No active workspace") {}
  QString message() const { return QStringLiteral("No active workspace"); }
  QString typeName() const { return QStringLiteral("ExportNoWorkspace"); }
  QString toString() const { return QStringLiteral("ExportNoWorkspace(No active workspace)"); }
};

// The last VAT export: its bundle and the period it was made for; the empty state has neither.
struct ExportState {
  std::optional<ExportBundle> bundle;
  std::optional<QString> period;  // "YYYY-MM" or "YYYY-Qn"

  bool isEmpty() const { return !bundle && !period; }
  bool operator==(const ExportState &other) const;
};

// "tavrolinde_mushak_" + month and "tavrolinde_nbr_" + quarter.
QString mushakExportBaseName(const QString &month);
QString nbrExportBaseName(const QString &quarter);

class ExportsController : public StateNotifier<AsyncValue<ExportState>> {
 public:
  ExportsController(std::shared_ptr<MushakExportClient> client, QString folder);

  // Runs the export of a month ("YYYY-MM"); completes when the state is final.
  QCoro::Task<void> generateMushak(QString period);
  // The same for a quarter ("YYYY-Q1" to "YYYY-Q4").
  QCoro::Task<void> generateNbr(QString period);
  // Back to idle; the saved files stay.
  void reset();

  const QString &folder() const { return folder_; }
  // The file the last export saved, CSV or PDF; empty before one.
  const QString &savedPath(bool pdf) const { return pdf ? pdfPath_ : csvPath_; }

 private:
  enum class Kind { mushak, nbr };
  QCoro::Task<void> run(Kind kind, QString period);
  // Both files of the bundle; the first failure.
  std::optional<ExportWriteFailed> persistBundle(const QString &baseName, const ExportBundle &bundle);

  std::shared_ptr<MushakExportClient> client_;
  QString folder_;
  QString csvPath_;
  QString pdfPath_;
};

// Each its own controller, for the whole run; both watch the VAT export client, so a change of workspace
// brings them back to idle.
extern const StateNotifierProvider<ExportsController> mushakExportControllerProvider;
extern const StateNotifierProvider<ExportsController> nbrExportControllerProvider;

}  // namespace tavro
