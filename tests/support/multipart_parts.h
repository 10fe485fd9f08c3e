// Reading back the multipart/form-data bodies a loopback server recorded: each part's name, file name,
// content type and bytes, in order.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavro::test {

struct FormPart {
  QString name;
  std::optional<QString> fileName;
  QByteArray contentType;
  QByteArray data;
};

// The parts of a multipart/form-data request, in order; empty when the request is not one.
inline QList<FormPart> formParts(const LoopbackHttpRequest &request) {
  QList<FormPart> parts;
  const QByteArray type = request.header("Content-Type");
  const qsizetype at = type.indexOf("boundary=");
  if (!type.startsWith("multipart/form-data") || at < 0) return parts;
  const QByteArray delimiter = "--" + type.mid(at + 9);
  const QByteArray &body = request.body;
  qsizetype start = body.indexOf(delimiter);
  while (start >= 0) {
    start += delimiter.size();
    if (body.mid(start, 2) == "--") break;  // the closing delimiter
    start += 2;                              // CRLF after the delimiter
    const qsizetype next = body.indexOf("\r\n" + delimiter, start);
    if (next < 0) break;
    const QByteArray chunk = body.mid(start, next - start);
    const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
    FormPart part;
    for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
      const QByteArray trimmed = line.trimmed();
      if (trimmed.startsWith("Content-Type:")) part.contentType = trimmed.mid(13).trimmed();
      if (trimmed.startsWith("Content-Disposition:")) {
        const qsizetype nameAt = trimmed.indexOf("name=\"");
        part.name = QString::fromUtf8(trimmed.mid(nameAt + 6, trimmed.indexOf('"', nameAt + 6) - nameAt - 6));
        const qsizetype fileAt = trimmed.indexOf("filename=\"");
        if (fileAt >= 0) {
          part.fileName =
              QString::fromUtf8(trimmed.mid(fileAt + 10, trimmed.indexOf('"', fileAt + 10) - fileAt - 10));
        }
      }
    }
    part.data = chunk.mid(headEnd + 4);
    parts.append(part);
    start = next + 2;
  }
  return parts;
}

inline const FormPart *findPart(const QList<FormPart> &parts, const QString &name) {
  for (const FormPart &part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

}  // namespace tavro::test
