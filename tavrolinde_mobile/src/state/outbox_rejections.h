// The changes the server refused, as the drain reports them and the pages show them: an event for every
// rejection the user must see, the last one of them, and the reason text kept in a rejected row's
// `last_error`. Plain state, so that the pages read it without the sync that fills it.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavro {

// A rejection the user must see. Never stored.
struct RejectedRecord {
  QString kind;    // the kind the server named, else the row's own kind
  QString reason;  // the server's reason, or "rejected"
  std::optional<QString> message;
  // The refused outbox row; none for a refusal that is not one (a shift operation's).
  std::optional<QString> localId = std::nullopt;

  bool operator==(const RejectedRecord &) const = default;
};

// The `last_error` of a finally rejected row: "rejected:" + reason, then (only for a non-empty details
// object) U+001F and the details as JSON.
QString encodeOutboxRejectError(const QString &reason, const std::optional<Json> &details = std::nullopt);
// The reason key of any `last_error` text: trimmed, without the "rejected:" prefix and anything from the
// first U+001F on. A text without the prefix ("http_503") gives itself trimmed.
QString outboxRejectKey(const QString &lastError);
// The details object after the first U+001F, or none (no separator, nothing after it, not JSON, not an
// object). Never fails.
std::optional<Json> outboxRejectDetails(const QString &lastError);

// What a refusal's details name, one line each in the language: for a stock receipt over its purchase order
// each product by its name and its figures ("Napa 500 — receiving 100 against an order for 10 (0 already
// received), 90 over"). Nothing for a refusal without such details.
QStringList outboxRejectSubjectLines(const QString &lastError, bool bengali);

// Broadcasts RejectedRecords to any number of listeners; each event reaches them on a later turn of the
// event loop, never inside add(). Events added after close() or while nobody listens are lost.
class RejectedEventsController {
 public:
  using Listener = std::function<void(const RejectedRecord &)>;

  RejectedEventsController();
  ~RejectedEventsController();
  RejectedEventsController(const RejectedEventsController &) = delete;
  RejectedEventsController &operator=(const RejectedEventsController &) = delete;

  void add(const RejectedRecord &record);
  // Returns an id for unlisten().
  int listen(Listener listener);
  void unlisten(int id);
  void close();
  bool isClosed() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

// The rejection events; closed when disposed.
extern const Provider<std::shared_ptr<RejectedEventsController>> rejectedEventsControllerProvider;

// The last rejection received since first read, or none; dismissLastRejection clears it until the next, and
// so does its row once it is no longer refused: sent again, put right or discarded.
class LastRejectionNotifier : public StateNotifier<std::optional<RejectedRecord>> {
 public:
  explicit LastRejectionNotifier(Ref ref);
  ~LastRejectionNotifier() override;
  void dismiss();
  // Clears the rejection when its row has left the set of refused rows. Read errors keep it.
  void recheck();

 private:
  bool stillRefused(const QString &localId);

  Ref ref_;
  std::shared_ptr<RejectedEventsController> controller_;
  int listenId_ = 0;
};
extern const StateNotifierProvider<LastRejectionNotifier> lastRejectionProvider;

// Sets lastRejectionProvider back to none.
void dismissLastRejection(ProviderContainer &container);

}  // namespace tavro
