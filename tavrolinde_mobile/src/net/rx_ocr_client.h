// The server's machine reading of a stored prescription ("/api/prescriptions/<id>/ocr") and the list of
// the server's recent prescriptions to pick one from. The server reads the images it already holds, so
// nothing is uploaded. Both calls go over the raw exchange and read the envelope here; nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct OcrProductCandidate {
  std::optional<QString> productId;
  QString name;
  std::optional<QString> strength;
  std::optional<qint64> mrpMinor;

  static OcrProductCandidate fromJson(const Json &object);
  bool operator==(const OcrProductCandidate &) const = default;
};

struct OcrLine {
  QString rawText;
  std::optional<QString> nameGuess;
  std::optional<QString> strength;
  std::optional<QString> form;
  std::optional<QString> dosageInstruction;
  std::optional<qint64> qtyGuess;
  QList<OcrProductCandidate> candidates;

  static OcrLine fromJson(const Json &object);
  bool operator==(const OcrLine &) const = default;
};

struct OcrResult {
  QString id;
  std::optional<QString> ocrStatus;
  bool assistiveOnly = true;  // false only when the server says exactly false
  std::optional<QString> doctorName;
  std::optional<QString> doctorPhone;
  QList<OcrLine> lines;

  static OcrResult fromJson(const Json &object);
  bool operator==(const OcrResult &) const = default;
};

struct ServerPrescriptionSummary {
  QString id;
  QString status;
  QString ocrStatus;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> doctorName;
  std::optional<QDateTime> createdAt;  // UTC; none for 0 or less

  // The part after the last "_" (when something follows it), shown whole up to 8 characters, else its
  // last 8.
  QString shortId() const;
  static ServerPrescriptionSummary fromJson(const Json &object);
  bool operator==(const ServerPrescriptionSummary &) const = default;
};

enum class RxOcrErrorKind { aiUnavailable, aiFailed, noImage, imageTooLarge, unauthorized, server, network, missingWorkspace };

struct RxOcrError {
  RxOcrErrorKind kind = RxOcrErrorKind::network;
  QString message;
  QString code = {};  // aiFailed: the server's code, or "ai_timeout"

  // "RxOcrAiUnavailable", "RxOcrAiFailed", "RxOcrNoImage", "RxOcrImageTooLarge", "RxOcrUnauthorized",
  // "RxOcrServerError", "RxOcrNetworkError", "RxOcrMissingWorkspace".
  QString typeName() const;
  bool operator==(const RxOcrError &) const = default;
};

class RxOcrClient {
 public:
  // How long a reading may take to send and to answer.
  static constexpr std::chrono::milliseconds kReadTimeout{45000};

  explicit RxOcrClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/api/prescriptions/<trimmed id>/ocr" without a body. A blank id is refused unsent.
  QCoro::Task<Result<OcrResult, RxOcrError>> run(QString prescriptionId);
  // GET "/api/prescriptions?page=1&limit=30": the summaries with an id, in the server's order.
  QCoro::Task<Result<QList<ServerPrescriptionSummary>, RxOcrError>> listServerPrescriptions();

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<RxOcrClient>> rxOcrClientProvider;

}  // namespace tavro
