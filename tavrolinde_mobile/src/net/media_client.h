// What the media upload clients share: a multipart/form-data body built in memory, the file-name extension
// of a media type, and one PUT of such a form through the workspace's API client.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tavro {

// A content type that is not "type/subtype" made of token characters (parameters aside). The upload clients
// raise it to their caller: the item was queued with a type no server would take.
class MalformedMediaType : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Whether `contentType` reads as a media type ("image/jpeg", "video/mp4; codecs=avc1").
bool isValidMediaType(const QString &contentType);

// The file-name extension of a media type, compared exactly: webm, mp4, png, webp, avif, jpg; "bin" for
// anything else.
QString mediaFileExtension(const QString &contentType);

class MultipartForm {
 public:
  // A fresh random boundary.
  MultipartForm();
  explicit MultipartForm(QByteArray boundary);

  void addField(const QString &name, const QString &value);
  // A file part. Throws MalformedMediaType when `contentType` is not a media type.
  void addFile(const QString &name, const QString &fileName, const QString &contentType, const QByteArray &data);
  // A file part whose bytes stay on the disk until the body is sent (see `pieces`). Throws
  // MalformedMediaType when `contentType` is not a media type.
  void addFileFromPath(const QString &name, const QString &fileName, const QString &contentType, const QString &path);

  const QByteArray &boundary() const { return boundary_; }
  // "multipart/form-data; boundary=…"
  QByteArray contentTypeHeader() const;
  // Whether a part's bytes stay in a file: then only `pieces` gives the body.
  bool streamsAFile() const;
  // The whole body with its closing delimiter, in memory. A form that streams a file has its parts' heads
  // here but not the file's bytes: send such a form by its pieces.
  QByteArray body() const;
  // The whole body with its closing delimiter as pieces to stream, each file part's bytes as its path.
  QList<HttpBodyPiece> pieces() const;

 private:
  void addPartHead(const QString &name, const QString &fileName, const QString &contentType);

  QByteArray boundary_;
  QList<HttpBodyPiece> parts_;  // bytes pieces never follow each other: a new one joins the last
};

struct MultipartUpload {
  QByteArray method = QByteArrayLiteral("PUT");
  QString path;
  MultipartForm form;
  // None: the API client's 8 seconds.
  std::optional<std::chrono::milliseconds> sendTimeout;
  std::chrono::milliseconds receiveTimeout{30000};
};

// Sends the form once (uploads are not repeated behind the caller's back). The JSON object of a 2xx answer
// whose body is one; none for any other status, a body that is not a JSON object, or a failed exchange.
QCoro::Task<std::optional<Json>> sendMultipart(ApiClient &client, MultipartUpload upload);

}  // namespace tavro
