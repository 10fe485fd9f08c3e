// The shop's business licence documents on the server: the drug licence, the trade licence, the NCD permit,
// the TIN and the BIN, each with its number, issue and expiry times, a note and maybe a scanned file. This
// client lists them (one page of at most 100), reads one, reads the feed of documents that have expired or
// expire within 60 days, creates and changes them (with a scan as a multipart form, else as JSON), deletes
// one under a manager PIN hash, and downloads a document's scan.
//
// Each call ends in Ok or Err with a LicenseDocsError. A document whose keys hold values of the wrong kind
// (a number where text is due, a "has_file" that is no boolean) is a malformed answer: reading it throws
// WireFieldTypeError. The writes and the download are sent once through ApiClient::send and read here; a
// scan whose content type is no media type throws MalformedMediaType before anything is sent.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

enum class LicenseDocType { drugLicense, tradeLicense, ncdPermit, tin, bin };

// "drug_license", "trade_license", "ncd_permit", "tin", "bin".
QString licenseDocTypeWireName(LicenseDocType type);
// Any other value, or none, is the drug licence.
LicenseDocType licenseDocTypeFromWire(const std::optional<QString> &wire);

struct LicenseDoc {
  QString id;
  QString branchId;
  LicenseDocType docType = LicenseDocType::drugLicense;
  std::optional<QString> title;
  QString docNumber;
  std::optional<qint64> issuedAt;   // Unix seconds
  std::optional<qint64> expiresAt;  // Unix seconds
  bool hasFile = false;
  std::optional<QString> note;
  std::optional<qint64> daysToExpiry;  // negative once expired

  static LicenseDoc fromJson(const Json &object);
  bool operator==(const LicenseDoc &) const = default;
};

// What a create or an update sends.
struct LicenseDocInput {
  LicenseDocType docType = LicenseDocType::drugLicense;
  QString branchId;
  QString title;
  QString docNumber;
  std::optional<qint64> issuedAt;   // Unix seconds
  std::optional<qint64> expiresAt;  // Unix seconds
  std::optional<QString> note;      // sent trimmed; a blank note counts as none
  bool operator==(const LicenseDocInput &) const = default;
};

// A scan to upload with a create or an update.
struct LicenseDocUpload {
  QByteArray bytes;
  QString fileName;     // trimmed on the way out; a blank one goes as "scan"
  QString contentType;  // a media type; empty: "application/octet-stream"
  bool operator==(const LicenseDocUpload &) const = default;
};

// A downloaded scan.
struct LicenseDocFile {
  QByteArray bytes;
  QString contentType;  // the media type without its parameters
  bool isImage() const { return contentType.startsWith(QLatin1String("image/")); }
  bool operator==(const LicenseDocFile &) const = default;
};

struct LicenseDocsPage {
  QList<LicenseDoc> items;  // server order
  bool operator==(const LicenseDocsPage &) const = default;
};

struct LicenseExpiringFeed {
  QList<LicenseDoc> items;
  qint64 expiredCount = 0;
  qint64 expiringCount = 0;
  bool hasWarnings() const { return !items.isEmpty(); }
  bool operator==(const LicenseExpiringFeed &) const = default;
};

enum class LicenseDocsErrorKind {
  validation,        // a refusal with its code
  pinRejected,       // a code starting "pin_invalid"
  branchNotFound,    // "branch_not_found"
  notFound,          // "not_found"
  unauthorized,
  server,            // with its status
  network,
  missingWorkspace,  // never made by the client: "No active workspace"
};

class LicenseDocsError {
 public:
  static LicenseDocsError fromApiError(const AuthApiError &error);
  // A refusal the client read itself, by its code: "not_found", a code starting "pin_invalid",
  // "branch_not_found", the three sign-in codes, else a validation error with the code.
  static LicenseDocsError fromRefusal(const QString &code, const QString &message);
  static LicenseDocsError network(QString message);
  static LicenseDocsError server(int status, QString message);
  // "No active workspace".
  static LicenseDocsError missingWorkspace();

  LicenseDocsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Set for the validation case only.
  const std::optional<QString> &code() const { return code_; }
  // The server case only.
  int status() const { return status_; }
  // "LicenseDocsValidationError", "LicenseDocsPinRejectedError", "LicenseDocsBranchNotFoundError",
  // "LicenseDocsNotFoundError", "LicenseDocsUnauthorizedError", "LicenseDocsServerError",
  // "LicenseDocsNetworkError", "LicenseDocsMissingWorkspaceError".
  QString typeName() const;

  bool operator==(const LicenseDocsError &) const = default;

 private:
  LicenseDocsError(LicenseDocsErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  LicenseDocsErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  int status_ = 0;
};

template <class T>
using LicenseDocsResult = Result<T, LicenseDocsError>;

class LicenseDocsClient {
 public:
  explicit LicenseDocsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/license-docs" with "page" 1, "limit" 100 and "doc_type" when a type is given.
  QCoro::Task<LicenseDocsResult<LicenseDocsPage>> list(std::optional<LicenseDocType> type = std::nullopt);
  // GET "/api/license-docs/expiring" with "within_days" 60.
  QCoro::Task<LicenseDocsResult<LicenseExpiringFeed>> expiring();
  // GET "/api/license-docs/<id>" (the id as one encoded segment); the document is the answer's "data"
  // object when it holds one.
  QCoro::Task<LicenseDocsResult<LicenseDoc>> get(QString id);
  // POST "/api/license-docs": a multipart form with the scan, else JSON. The stored document.
  QCoro::Task<LicenseDocsResult<LicenseDoc>> create(LicenseDocInput input, std::optional<LicenseDocUpload> file = std::nullopt);
  // PATCH "/api/license-docs/<id>", the same bodies (a blank note goes as null in JSON).
  QCoro::Task<LicenseDocsResult<LicenseDoc>> update(QString id, LicenseDocInput input,
                                                    std::optional<LicenseDocUpload> file = std::nullopt);
  // DELETE "/api/license-docs/<id>" with "manager_pin_hash" and, when not empty, "manager_user_id".
  QCoro::Task<LicenseDocsResult<std::monostate>> remove(QString id, QString managerPinHash, QString managerUserId);
  // GET "/api/license-docs/<id>/file": the bytes and their media type.
  QCoro::Task<LicenseDocsResult<LicenseDocFile>> fetchFile(QString id);

  // The bodies as they are sent, for the checks of the wire format.
  static Json jsonBody(const LicenseDocInput &input, bool update);

 private:
  QCoro::Task<LicenseDocsResult<LicenseDoc>> sendDoc(QByteArray method, QString path, LicenseDocInput input,
                                                     std::optional<LicenseDocUpload> file, bool update);

  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<LicenseDocsClient>> licenseDocsClientProvider;

}  // namespace tavro
