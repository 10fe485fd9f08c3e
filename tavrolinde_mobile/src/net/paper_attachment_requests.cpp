/*
 * Builds the upload and delete requests without sending them. Neither sets a key: the callers
 * supply what it rests on when sending, through sendKept for an upload and sendBooking for a
 * removal.
 */
#include "tavrolinde_mobile/src/net/paper_attachment_requests.h"

#include "tavrolinde_mobile/src/net/media_client.h"

#include <chrono>

namespace tavro {

ApiRequest paperAttachmentUploadRequest(const QString &path, const QString &fileName, const QString &contentType,
                                        const QByteArray &bytes) {
  MultipartForm form;
  form.addFile(QStringLiteral("file"), fileName, contentType, bytes);
  ApiRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = path;
  // The header names the boundary that separates the parts, so it must come from the same form as
  // the body.
  request.headers.add("Content-Type", form.contentTypeHeader());
  request.body = form.body();
  request.sendTimeout = std::chrono::seconds(30);
  request.receiveTimeout = std::chrono::seconds(30);
  return request;
}

ApiRequest paperAttachmentDeleteRequest(const QString &path) {
  ApiRequest request;
  request.method = QByteArrayLiteral("DELETE");
  request.path = path;
  return request;
}

}  // namespace tavro
