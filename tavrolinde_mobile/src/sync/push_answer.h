// What the server's reply to a push means, decided from the reply alone: first the reply as a whole (sent on
// to the rows, or one mark for every row), then, for an answer the server vouched for, each row by the answer's
// two lists. Nothing here touches the database or the network, so every reply shape is a plain value; a body
// that is not what the server sends is one of these values too, never an exception.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_record.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// What becomes of every row of a push before the rows are looked at one by one.
enum class PushRowsMark {
  judge,  // the answer says what became of each row
  hold,   // trouble that passes: every row waits, its attempts unchanged
  fail,   // every row counts a failure
  split,  // a refusal of several rows: each is sent again on its own, so only the bad one counts
};

// Why, as far as the reports and the auth flag need to know.
enum class PushReplyCause {
  answered,             // 2xx, a JSON object, "ok" true
  unreachable,          // no answer at all (time-out, refused connection, dropped, cancelled)
  nonJsonBody,          // 2xx whose body is not a JSON object (a page put in front of the server)
  envelopeNotOk,        // 2xx JSON object whose "ok" is not true
  deviceAuthRefused,    // 401 or 403 to the device's own credentials
  operatorAuthRefused,  // 401 or 403 to the operator's token
  serverBusy,           // 408, 429 or 5xx
  refused,              // any other answer outside 2xx
};

struct PushReplyVerdict {
  PushRowsMark mark = PushRowsMark::hold;
  PushReplyCause cause = PushReplyCause::unreachable;
  QString lastError;   // what every row's `last_error` becomes (empty with `judge`)
  int status = 0;      // the HTTP status; 0 without an answer
  QString deviceCode;  // the server's error code, for a refused device
  std::optional<Json> answer;  // the answer object, with `judge`
};

// `deviceMode`: the push went with the device's own credentials. `splittable`: a refused push of several rows
// may be sent again row by row (not when it already is one of those single rows).
PushReplyVerdict classifyPushReply(const HttpResult &reply, bool deviceMode, bool splittable);

// A text field that is present and not empty.
std::optional<QString> nonEmptyJsonText(const Json &object, const char *key);

// A row the answer neither accepted nor rejected is held this many drains in a row, then counted.
inline constexpr int kMissingDrainsBeforeCounting = 3;

enum class PushRowVerdict {
  sent,
  missingHeld,        // left out of the answer: held (the server may not have applied it)
  missingCounted,     // left out again and again: counted like any failure
  behindRefusedStep,  // an earlier step of its record in this push was refused: it only waits, unmarked
  saleInProgress,     // retriable "sale_in_progress": held, silently
  forbidden,          // held for the user, with an event
  retriable,          // counted; its event waits until the row turns "failed"
  parked,             // refused for good: failed at once, with an event
  refused,            // refused for good: counted, with an event each time
};

struct PushRowJudgement {
  qint64 rowId = 0;
  PushRowVerdict verdict = PushRowVerdict::sent;
  QString lastError;
  std::optional<RejectedRecord> event;  // the rejection the user is told of (now, or once the row fails)
};

// What an accepted entry taught about a record: its server id and, for a sale, its number and the customer's
// balance after it.
struct LearnedServerId {
  QString localId;
  QString serverId;
  std::optional<QString> saleNo;
  std::optional<KhataBalance> balance;
  // The number the server gave a count it opened.
  std::optional<QString> stockTakeNo;
};

struct PushAnswerJudgement {
  QList<PushRowJudgement> rows;  // one per pushed row, in push order
  QList<LearnedServerId> learned;
  // The streaks of rows left out of answers, after this one (rows it answered for are dropped).
  QHash<QString, int> missingStreak;

  OutboxMarks marks() const;
  QList<qint64> sentRowIds() const;
};

// Judges an answer whose "ok" is true (classifyPushReply's `judge`) for the rows pushed, given the rows' earlier
// streaks of being left out of answers.
PushAnswerJudgement judgePushAnswer(const Json &answer, const QList<OutboxRecord> &rows,
                                    const QHash<QString, int> &missingStreak);

}  // namespace tavro
