// Taking the business's tables out as CSV files: the list of exportable tables the server offers (with row
// counts and download addresses) and the controller that downloads one table as raw bytes and names its
// file. Nothing is kept on disk or between calls; saving the file is the page's job. Both work online only,
// through the API client of the workspace active at the moment of the call.
//
// A success answered without a body is told from one of zero bytes by its status: 204 and 205 carry no body
// by definition, so they are "Empty response body"; any other success with zero bytes is an empty file.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct ExportEntity {
  QString entity;       // the server's name of the table ("products", "sale_items"); empty when absent
  qint64 rowCount = 0;  // 0 when absent or unreadable
  QString downloadUrl;  // relative to the API origin or absolute; empty when absent

  // "row_count": an integer as it is, another number cut toward zero, a text read as a decimal integer,
  // anything else 0. "entity" or "download_url" present but not text throws WireFieldTypeError.
  static ExportEntity fromJson(const Json &object);
  bool operator==(const ExportEntity &) const = default;
};

struct ExportManifest {
  QList<ExportEntity> entities;  // in the server's order
  bool operator==(const ExportManifest &) const = default;
};

// The manifest from the envelope's data: each object of "entities" (other elements skipped; no array gives
// an empty list). A "note" that is present but not text throws WireFieldTypeError.
ExportManifest parseExportManifest(const Json &data);

struct DownloadedCsv {
  QByteArray bytes;  // exactly as received
  QString fileName;  // the entity key and ".csv"
  bool operator==(const DownloadedCsv &) const = default;
};

enum class DataExportErrorKind { noWorkspace, offline, rejected, tooLarge };

class DataExportError {
 public:
  static DataExportError noWorkspace() { return DataExportError(DataExportErrorKind::noWorkspace, QStringLiteral("No active workspace")); }
  static DataExportError offline(QString message) { return DataExportError(DataExportErrorKind::offline, std::move(message)); }
  // The table is larger than one download keeps (dataExportCsvCapProvider); nothing of it is kept.
  static DataExportError tooLarge(qint64 capBytes) {
    return DataExportError(DataExportErrorKind::tooLarge, QStringLiteral("Export larger than %1 bytes").arg(capBytes));
  }
  static DataExportError rejected(QString message, QString code) {
    DataExportError error(DataExportErrorKind::rejected, std::move(message));
    error.code_ = std::move(code);
    return error;
  }

  DataExportErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The server's machine code; empty for the other kinds.
  const QString &code() const { return code_; }
  // "DataExportNoWorkspace", "DataExportOffline", "DataExportRejected", "DataExportTooLarge".
  QString typeName() const;
  bool operator==(const DataExportError &) const = default;

 private:
  DataExportError(DataExportErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  DataExportErrorKind kind_;
  QString message_;
  QString code_;
};

using DataExportResult = Result<DownloadedCsv, DataExportError>;

// The manifest's GET answered with an API error; what() is that error's message.
class ExportManifestLoadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error body as a JSON object: none for zero bytes, for text that does not begin with "{" once leading
// white space is stripped (malformed UTF-8 replaced), and for anything that does not parse as an object.
std::optional<Json> dataExportTryJson(const QByteArray &body);
// The refusal an error status carries: the body's "error" object ("code", "message") or bare code text,
// with "Export failed (HTTP <status>)" and "http_<status>" for what it lacks. A "code" or "message" present
// but not text is not a refusal the page can word: that gives DataExportOffline "Download failed: …".
DataExportError dataExportDecodeBody(const QByteArray &body, int status);

// The largest file one download keeps; a bigger table fails instead of filling the memory.
inline constexpr qint64 kMaxExportCsvBytes = 512LL * 1024 * 1024;

// The cap one download is held to: kMaxExportCsvBytes (a test gives a small one). The request carries it, so
// a body that declares or streams more ends the download as it crosses the cap and what was read is freed.
extern const Provider<qint64> dataExportCsvCapProvider;

// What the page says of a download larger than the cap, in English or Bengali.
QString dataExportTooLargeText(qint64 capBytes, bool bengali);

class DataExportController {
 public:
  explicit DataExportController(Ref ref) : ref_(std::move(ref)) {}
  // Never throws: every failure is an Err.
  QCoro::Task<DataExportResult> downloadCsv(ExportEntity entity);

 private:
  Ref ref_;
};

// None without an API client (no request made); an error state for an API error or a field of the wrong
// kind. Follows the API client; disposed when no page watches it.
extern const FutureProvider<std::optional<ExportManifest>> exportManifestProvider;
extern const Provider<std::shared_ptr<DataExportController>> dataExportControllerProvider;

}  // namespace tavro
