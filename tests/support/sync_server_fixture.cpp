/*
 * Answers pushes on a loopback server from scripts that tests set up by local id. The one route
 * leads to answer(), which takes the records of a push in order and rejects, applies or leaves out
 * each. What was applied is kept from push to push, so a record sent again is recognised, and the
 * reading methods let a test compare what the client sent with what the server took.
 */
#include "tests/support/sync_server_fixture.h"

namespace tavro::test {

SyncServerFixture::SyncServerFixture() {
  // The handler keeps `this`, so the fixture must stay at the same address for as long as the
  // server can take requests.
  server_.route(QStringLiteral("POST"), QString::fromUtf8(kPushPath),
                [this](const LoopbackHttpRequest &request) { return answer(request); });
}

// A second call for the same id replaces the first script along with its remaining count.
void SyncServerFixture::reject(const QString &localId, Json entry, int times) {
  entry["local_id"] = localId.toStdString();
  rejections_.insert(localId, Script{std::move(entry), times});
}

void SyncServerFixture::omitFromAnswer(const QString &localId, int times) { omissions_.insert(localId, times); }

void SyncServerFixture::acceptWith(const QString &localId, Json extra) { acceptExtras_.insert(localId, std::move(extra)); }

QSet<QString> SyncServerFixture::appliedIds() const {
  QSet<QString> ids;
  for (const auto &[id, payload] : applied_) ids.insert(id);
  return ids;
}

SyncServerFixture::Json SyncServerFixture::appliedPayload(const QString &localId) const {
  const auto found = applied_.find(localId);
  return found == applied_.end() ? Json(nullptr) : found->second;
}

QList<SyncServerFixture::Json> SyncServerFixture::pushBodies() const {
  QList<Json> bodies;
  for (const LoopbackHttpRequest &request :
       server_.requestsTo(QStringLiteral("POST"), QString::fromUtf8(kPushPath))) {
    bodies.append(request.bodyJson());
  }
  return bodies;
}

QList<QStringList> SyncServerFixture::pushedLocalIds() const {
  QList<QStringList> all;
  for (const Json &body : pushBodies()) {
    QStringList ids;
    if (body.is_object() && body.contains("records")) {
      for (const Json &record : body["records"]) ids.append(QString::fromStdString(record.value("local_id", "")));
    }
    // A push without records still adds an empty list, so the positions match those of
    // pushBodies().
    all.append(ids);
  }
  return all;
}

LoopbackHttpResponse SyncServerFixture::answer(const LoopbackHttpRequest &request) {
  const Json body = request.bodyJson();
  // Refused before anything is applied or counted down, so a malformed push does not use up a
  // pending connection drop.
  if (!body.is_object() || !body.contains("records") || !body["records"].is_array()) {
    return LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", "bad_request"}});
  }
  Json records = Json::array();
  Json rejected = Json::array();
  for (const Json &record : body["records"]) {
    const QString localId = QString::fromStdString(record.value("local_id", ""));
    const std::string kind = record.value("kind", "");
    // With `times` 2 the count goes 2, 1, 0 and the third push gets past this; a negative count is
    // never lowered. A rejected record is not applied and does not use up an omission.
    if (auto script = rejections_.find(localId); script != rejections_.end() && script->remaining != 0) {
      if (script->remaining > 0) --script->remaining;
      rejected.push_back(script->entry);
      continue;
    }
    // Applied at most once per local id; a repeat is only acknowledged.
    if (applied_.find(localId) == applied_.end()) {
      applied_[localId] = record.value("payload", Json::object());
      ++applyCounts_[localId];
    }
    // Checked after applying: the server has the record, but the client is told nothing about it.
    if (auto omission = omissions_.find(localId); omission != omissions_.end() && *omission != 0) {
      if (*omission > 0) --*omission;
      continue;
    }
    // Derived from the local id, so a repeat gets the same server id: "a1" gives "srv_a1" each
    // time.
    Json entry{{"local_id", localId.toStdString()}, {"kind", kind}, {"server_id", "srv_" + localId.toStdString()}};
    if (const auto extra = acceptExtras_.find(localId); extra != acceptExtras_.end()) {
      // Extra keys win over the standard ones, so a test can replace even "kind" or "server_id".
      for (auto it = extra->begin(); it != extra->end(); ++it) entry[it.key()] = it.value();
    }
    records.push_back(std::move(entry));
  }
  // After the loop, so the records are already applied when the connection breaks. It works for
  // one push, and a dropped push does not wait at the gate.
  if (dropNext_) {
    dropNext_ = false;
    return LoopbackHttpResponse::connectionReset();
  }
  LoopbackHttpResponse response =
      LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"records", records}, {"rejected_records", rejected}}}});
  if (gate_ && !gate_->isReleased()) response.heldBy(gate_);
  return response;
}

}  // namespace tavro::test
