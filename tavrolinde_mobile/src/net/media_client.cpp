#include "tavrolinde_mobile/src/net/media_client.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace tavro {

namespace media_client_detail {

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
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+\\s*(;.*)?")));
  return pattern.match(contentType.trimmed()).hasMatch();
}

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

MultipartForm::MultipartForm(QByteArray boundary) : boundary_(std::move(boundary)) {}

void MultipartForm::addField(const QString &name, const QString &value) {
  parts_ += "--" + boundary_ + "\r\n";
  parts_ += "Content-Disposition: form-data; name=" + media_client_detail::quotedHeaderValue(name) + "\r\n\r\n";
  parts_ += value.toUtf8() + "\r\n";
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QString &contentType,
                            const QByteArray &data) {
  if (!isValidMediaType(contentType)) {
    throw MalformedMediaType("not a media type: " + contentType.toStdString());
  }
  parts_ += "--" + boundary_ + "\r\n";
  parts_ += "Content-Disposition: form-data; name=" + media_client_detail::quotedHeaderValue(name) +
            "; filename=" + media_client_detail::quotedHeaderValue(fileName) + "\r\n";
  parts_ += "Content-Type: " + contentType.trimmed().toUtf8() + "\r\n\r\n";
  parts_ += data + "\r\n";
}

QByteArray MultipartForm::contentTypeHeader() const { return "multipart/form-data; boundary=" + boundary_; }

QByteArray MultipartForm::body() const { return parts_ + "--" + boundary_ + "--\r\n"; }

QCoro::Task<std::optional<Json>> sendMultipart(ApiClient &client, MultipartUpload upload) {
  ApiRequest request;
  request.method = upload.method;
  request.path = upload.path;
  request.headers.add("Content-Type", upload.form.contentTypeHeader());
  request.body = upload.form.body();
  request.sendTimeout = upload.sendTimeout;
  request.receiveTimeout = upload.receiveTimeout;
  const HttpResult result = co_await client.send(std::move(request));
  if (result.isErr()) co_return std::nullopt;
  const HttpResponse &response = result.value();
  if (response.status < 200 || response.status > 299) co_return std::nullopt;
  std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) co_return std::nullopt;
  co_return body;
}

}  // namespace tavro
