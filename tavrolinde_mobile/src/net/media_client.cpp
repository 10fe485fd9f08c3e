/*
 * Builds multipart/form-data bodies as a list of pieces, each either bytes in memory or the path
 * of a file, and sends them. The add methods append parts in call order, all using the one
 * boundary chosen at construction. The closing delimiter is never stored: body and pieces add it
 * to their own result, so a form can be read repeatedly or extended afterwards. sendMultipart
 * picks between those two by whether any piece is a file.
 */
#include "tavrolinde_mobile/src/net/media_client.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace tavro {

namespace media_client_detail {

// The 16 raw bytes are filled as four quint32 values, so the size must stay a multiple of 4. Their
// hex form has 32 characters, which with the 11 of the prefix makes 43, within the 70 that
// multipart allows. Part data is not searched for the boundary; its randomness is what keeps the
// two apart.
QByteArray randomBoundary() {
  QByteArray raw(16, Qt::Uninitialized);
  QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(raw.data()),
                                       reinterpret_cast<quint32 *>(raw.data() + raw.size()));
  return QByteArrayLiteral("tavrolinde-") + raw.toHex();
}

// Quotes and line breaks would end the header parameter early; a file name never needs them.
QByteArray quotedHeaderValue(const QString &text) {
  QByteArray utf8 = text.toUtf8();
  utf8.replace('"', "%22");
  utf8.replace('\r', "%0D");
  utf8.replace('\n', "%0A");
  return '"' + utf8 + '"';
}

}  // namespace media_client_detail

bool isValidMediaType(const QString &contentType) {
  // The pattern is compiled once and must cover the whole trimmed text, so "image" fails for want
  // of a slash. Parameters are accepted after a semicolon without being parsed.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+\\s*(;.*)?")));
  return pattern.match(contentType.trimmed()).hasMatch();
}

// Parameters are not stripped, so "video/mp4; codecs=avc1" is a valid media type but gives "bin".
QString mediaFileExtension(const QString &contentType) {
  if (contentType == QLatin1String("video/webm")) return QStringLiteral("webm");
  if (contentType == QLatin1String("video/mp4")) return QStringLiteral("mp4");
  if (contentType == QLatin1String("image/png")) return QStringLiteral("png");
  if (contentType == QLatin1String("image/webp")) return QStringLiteral("webp");
  if (contentType == QLatin1String("image/avif")) return QStringLiteral("avif");
  if (contentType == QLatin1String("image/jpeg")) return QStringLiteral("jpg");
  return QStringLiteral("bin");
}

MultipartForm::MultipartForm() : boundary_(media_client_detail::randomBoundary()) {}

// The given boundary is used unchecked; it must not occur in the data of any part.
MultipartForm::MultipartForm(QByteArray boundary) : boundary_(std::move(boundary)) {}

namespace media_client_detail {

// Opens a new piece only when the list is empty or ends in a file, and otherwise extends the last
// one. A field, a file from a path and another field thus make three pieces: the field with the
// file's head, the path, and the line break with the second field.
void appendBytes(QList<HttpBodyPiece> &pieces, const QByteArray &bytes) {
  if (pieces.isEmpty() || !pieces.last().filePath.isEmpty()) pieces.append(HttpBodyPiece{});
  pieces.last().bytes += bytes;
}

}  // namespace media_client_detail

// Only the name is escaped. The value goes in as plain UTF-8, because it stands in the part's
// content and not in a header.
void MultipartForm::addField(const QString &name, const QString &value) {
  media_client_detail::appendBytes(parts_, "--" + boundary_ + "\r\n" + "Content-Disposition: form-data; name=" +
                                               media_client_detail::quotedHeaderValue(name) + "\r\n\r\n" +
                                               value.toUtf8() + "\r\n");
}

void MultipartForm::addPartHead(const QString &name, const QString &fileName, const QString &contentType) {
  // Checked before anything is appended, so a throw leaves the form as it was.
  if (!isValidMediaType(contentType)) {
    throw MalformedMediaType("not a media type: " + contentType.toStdString());
  }
  media_client_detail::appendBytes(parts_, "--" + boundary_ + "\r\n" + "Content-Disposition: form-data; name=" +
                                               media_client_detail::quotedHeaderValue(name) + "; filename=" +
                                               media_client_detail::quotedHeaderValue(fileName) + "\r\n" +
                                               "Content-Type: " + contentType.trimmed().toUtf8() + "\r\n\r\n");
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QString &contentType,
                            const QByteArray &data) {
  addPartHead(name, fileName, contentType);
  media_client_detail::appendBytes(parts_, data + "\r\n");
}

void MultipartForm::addFileFromPath(const QString &name, const QString &fileName, const QString &contentType,
                                    const QString &path) {
  addPartHead(name, fileName, contentType);
  // The path takes a piece of its own with no bytes. The line break that ends the part then has to
  // start a new piece, as it must follow the file's content.
  parts_.append(HttpBodyPiece{QByteArray(), path});
  media_client_detail::appendBytes(parts_, "\r\n");
}

QByteArray MultipartForm::contentTypeHeader() const { return "multipart/form-data; boundary=" + boundary_; }

bool MultipartForm::streamsAFile() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const HttpBodyPiece &piece) { return !piece.filePath.isEmpty(); });
}

QByteArray MultipartForm::body() const {
  QByteArray out;
  for (const HttpBodyPiece &piece : parts_) out += piece.bytes;
  return out + "--" + boundary_ + "--\r\n";
}

QList<HttpBodyPiece> MultipartForm::pieces() const {
  // Works on a copy, so the closing delimiter does not end up in the form itself.
  QList<HttpBodyPiece> out = parts_;
  media_client_detail::appendBytes(out, "--" + boundary_ + "--\r\n");
  return out;
}

// The upload is owned by the coroutine, but the client is only referenced and must outlive the
// task.
QCoro::Task<std::optional<Json>> sendMultipart(ApiClient &client, MultipartUpload upload) {
  ApiRequest request;
  request.method = upload.method;
  request.path = upload.path;
  // The header must name the same boundary that delimits the parts, so it is taken from the form.
  request.headers.add("Content-Type", upload.form.contentTypeHeader());
  if (upload.form.streamsAFile()) {
    request.streamedBody = upload.form.pieces();
  } else {
    request.body = upload.form.body();
  }
  request.sendTimeout = upload.sendTimeout;
  request.receiveTimeout = upload.receiveTimeout;
  const HttpResult result = co_await client.send(std::move(request));
  // Callers get no reason for a failure: a broken exchange, a status outside 200 to 299 and an
  // unusable body all give none.
  if (result.isErr()) co_return std::nullopt;
  const HttpResponse &response = result.value();
  if (response.status < 200 || response.status > 299) co_return std::nullopt;
  std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) co_return std::nullopt;
  co_return body;
}

}  // namespace tavro
