// A small stand-in for the server's outbox push endpoint on a loopback HTTP server: it applies each pushed
// record once per local id (a repeat is answered as accepted again, never applied twice), answers with the
// accepted records and the rejections the test scripted, and can drop the connection after applying, leave a
// record out of its answer, or give canned whole-request answers through the underlying server.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>

namespace tavro::test {

class SyncServerFixture {
 public:
  using Json = nlohmann::ordered_json;

  static constexpr const char *kPushPath = "/api/sync/push";

  SyncServerFixture();

  LoopbackHttpServer &server() { return server_; }
  QString origin() const { return server_.origin(); }

  // The rejection entry for `localId` on every push that carries it ("local_id" is filled in). `times` < 0:
  // always; otherwise that many pushes, after which the record is applied normally.
  void reject(const QString &localId, Json entry, int times = -1);
  // Left out of the answer entirely (neither accepted nor rejected), `times` pushes (< 0: always).
  void omitFromAnswer(const QString &localId, int times = -1);
  // Extra keys merged into the accepted entry of that record ("sale_no", "kind": "unknown", ...).
  void acceptWith(const QString &localId, Json extra);
  // The next push is applied and then answered by resetting the connection.
  void dropConnectionAfterNextApply() { dropNext_ = true; }
  // Pushes are applied at once and answered only once `gate` is released: a push in flight for as long as the
  // test needs.
  void holdAnswersUntil(std::shared_ptr<LoopbackHttpGate> gate) { gate_ = std::move(gate); }

  // How many times a record was applied (0 or 1 for a sound client and server).
  int applyCount(const QString &localId) const { return applyCounts_.value(localId); }
  QSet<QString> appliedIds() const;
  // The payload the server applied for a record (null when never applied).
  Json appliedPayload(const QString &localId) const;
  // Every push request so far, parsed.
  QList<Json> pushBodies() const;
  QList<QStringList> pushedLocalIds() const;
  int pushCount() const { return server_.requestCount(QStringLiteral("POST"), QString::fromUtf8(kPushPath)); }

 private:
  LoopbackHttpResponse answer(const LoopbackHttpRequest &request);

  struct Script {
    Json entry;
    int remaining = -1;
  };

  LoopbackHttpServer server_;
  QHash<QString, Script> rejections_;
  QHash<QString, int> omissions_;
  QHash<QString, Json> acceptExtras_;
  QHash<QString, int> applyCounts_;
  std::map<QString, Json> applied_;
  bool dropNext_ = false;
  std::shared_ptr<LoopbackHttpGate> gate_;
  int nextServerId_ = 1;
};

}  // namespace tavro::test
