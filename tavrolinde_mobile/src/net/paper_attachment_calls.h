// The four exchanges about a purchasing paper's files, the same for every paper: the list, the upload of one
// file, the download of one and its removal. Each paper's client keeps its own error type; it tells these
// calls how to name a failure through a `Faults` type with these static members:
//   Error called(const AuthApiError &)                          a JSON call that failed
//   std::optional<Error> refused(const HttpResult &)            a raw answer's refusal, by its body
//   Error failed(const QString &prefix, const HttpResult &)     any other failed raw exchange
//   Error unreadable(const std::exception &, const QString &prefix)   an answer of the wrong shape
//   Error unknown(QString), notFound(QString), unauthorized(QString)
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/paper_attachment.h"
#include "tavrolinde_mobile/src/net/paper_attachment_requests.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <variant>

namespace tavro {

// The reader's rows, or the paper's unreadable-answer error when a field holds a value of the wrong kind.
template <class Faults, class Read>
auto readPaperAnswer(Read read) -> Result<decltype(read()), decltype(Faults::unknown(QString()))> {
  try {
    return Ok(read());
  } catch (const WireFieldTypeError &bad) {
    return Err(Faults::unreadable(bad, QStringLiteral("Unexpected answer: ")));
  }
}

// GET `path` ("…/attachments"): the rows, "items" or "attachments", each naming its paper in `paperKey`.
template <class Faults>
auto listPaperAttachments(ApiClient &api, QString path, const char *paperKey)
    -> QCoro::Task<Result<QList<PaperAttachmentDto>, decltype(Faults::unknown(QString()))>> {
  const ApiResult answer = co_await api.getJson(std::move(path));
  if (answer.isErr()) co_return Err(Faults::called(answer.error()));
  co_return readPaperAnswer<Faults>([&] { return paperAttachmentRowsOf(answer.value(), paperKey); });
}

// The file as one multipart part to `path`, sent once; the stored attachment as answered. The same file sent
// again after a lost answer (its part's boundary is new each time) goes under the first key: one document.
template <class Faults>
auto uploadPaperAttachment(ApiClient &api, QString path, const char *paperKey, QString fileName, QString contentType,
                           QByteArray bytes) -> QCoro::Task<Result<PaperAttachmentDto, decltype(Faults::unknown(QString()))>> {
  const QString prefix = QStringLiteral("Upload failed: ");
  ApiRequest request;
  try {
    request = paperAttachmentUploadRequest(path, fileName, contentType, bytes);
  } catch (const MalformedMediaType &bad) {
    co_return Err(Faults::unreadable(bad, prefix));
  }
  const QByteArray intent = path.toUtf8() + '\n' + fileName.toUtf8() + '\n' + contentType.toUtf8() + '\n' + bytes;
  const HttpResult result = co_await api.sendKept(std::move(request), intent);
  if (const auto refused = Faults::refused(result)) co_return Err(*refused);
  if (result.isErr() || !isSuccessStatus(result.value().status)) co_return Err(Faults::failed(prefix, result));
  const std::optional<Json> answer = jsonObjectBody(result.value());
  if (!answer) co_return Err(Faults::unknown(QStringLiteral("Upload response was not JSON")));
  co_return readPaperAnswer<Faults>([&] { return PaperAttachmentDto::fromJson(rawAnswerData(*answer), paperKey); });
}

// GET "<path>/file": the answer with the file's bytes. A missing file and a lost session have texts of their
// own; the body of another refusal is read only where `refusalRead`.
template <class Faults>
auto downloadPaperAttachment(ApiClient &api, QString path, bool refusalRead)
    -> QCoro::Task<Result<HttpResponse, decltype(Faults::unknown(QString()))>> {
  ApiRequest request;
  request.path = path + QStringLiteral("/file");
  const HttpResult result = co_await api.send(std::move(request));
  if (result.isOk() && isSuccessStatus(result.value().status)) co_return Ok(result.value());
  const int status = result.isOk() ? result.value().status : 0;
  if (status == 404) co_return Err(Faults::notFound(QStringLiteral("Attachment not found")));
  if (status == 401) co_return Err(Faults::unauthorized(QStringLiteral("Unauthorized")));
  if (refusalRead) {
    if (const auto refused = Faults::refused(result)) co_return Err(*refused);
  }
  co_return Err(Faults::failed(QStringLiteral("Download failed: "), result));
}

// DELETE `path` ("…/attachments/<id>"), sent once under a fresh key.
template <class Faults>
auto deletePaperAttachment(ApiClient &api, QString path)
    -> QCoro::Task<Result<std::monostate, decltype(Faults::unknown(QString()))>> {
  const HttpResult result = co_await api.sendBooking(paperAttachmentDeleteRequest(path), IntentKey::fresh());
  if (const auto refused = Faults::refused(result)) co_return Err(*refused);
  if (result.isErr() || !isSuccessStatus(result.value().status)) co_return Err(Faults::failed(QStringLiteral("Delete failed: "), result));
  co_return Ok(std::monostate());
}

}  // namespace tavro
