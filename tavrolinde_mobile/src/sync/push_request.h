// The request of one push: the rows of one credential group as the server takes them, with the token, the
// device id and (for the device's own credentials) the fingerprint that go with that group.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

namespace tavro {

enum class PushAuth { operatorToken, device };

struct PushCredentials {
  PushAuth auth = PushAuth::operatorToken;
  QString token;
  QString deviceId;
  QString fingerprint;  // sent only with the device's own credentials

  bool deviceMode() const { return auth == PushAuth::device; }
};

// One pushed record: local id, kind, the payload as an object (an empty one when the stored text is not a
// JSON object) and the row's creation time in the one ISO-8601 UTC form.
Json pushedRecordOf(const OutboxRecord &row);

// POST /api/sync/push on the workspace's API origin. Its body is written once and never re-sent by the network
// stack: whether a push whose connection dropped goes again is the drain's decision, and the server keys what it
// applies by local id, so a repeat is harmless.
HttpRequest buildPushRequest(const QString &workerUrl, const QList<OutboxRecord> &rows, const PushCredentials &credentials);

}  // namespace tavro
