// The requests that change a purchasing paper's attachments, the same for every paper: the upload of one
// file and the removal of one attachment.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"

#include <QByteArray>
#include <QString>

namespace tavro {

// A multipart POST of the file as "file" to the paper's attachments path, with the longer time-outs a file
// needs. Throws MalformedMediaType for a content type that cannot be sent.
ApiRequest paperAttachmentUploadRequest(const QString &path, const QString &fileName, const QString &contentType,
                                        const QByteArray &bytes);

// A DELETE of the attachment at `path`.
ApiRequest paperAttachmentDeleteRequest(const QString &path);

}  // namespace tavro
