/*
 * Turns a refusal into the text kept with its row and back, and carries live refusals to the page
 * state. The encoder joins reason and details with U+001F, and the reading functions split at the
 * first one. A live record passes through RejectedEventsController to its listeners on a later
 * event loop turn. LastRejectionNotifier is such a listener: it keeps the newest record whose row
 * is still refused and looks at that row again at each change of syncHealthBumpProvider.
 */
#include "tavrolinde_mobile/src/state/outbox_rejections.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"

#include <QTimer>

#include <exception>

namespace tavro {

namespace outbox_rejections_detail {
// JSON must escape control characters inside strings, so the encoded details never contain this
// one. The first U+001F is the border as long as the reason holds none.
constexpr QChar kUnitSeparator(0x1F);
const QString kRejectedPrefix = QStringLiteral("rejected:");
}  // namespace outbox_rejections_detail

// Reason "price_changed" with details {"a":1} gives "rejected:price_changed", U+001F, then
// {"a":1}; with {} or no details it stays "rejected:price_changed".
QString encodeOutboxRejectError(const QString &reason, const std::optional<Json> &details) {
  QString text = outbox_rejections_detail::kRejectedPrefix + reason;
  if (details && details->is_object() && !details->empty()) {
    try {
      // The right side is built in full before the append, so a throw leaves prefix and reason
      // without a dangling separator.
      text += outbox_rejections_detail::kUnitSeparator + dumpJson(*details);
    } catch (...) {
      // Details that cannot be encoded are left out; the reason alone still says what happened.
    }
  }
  return text;
}

QString outboxRejectKey(const QString &lastError) {
  QString text = lastError.trimmed();
  if (text.startsWith(outbox_rejections_detail::kRejectedPrefix)) text = text.mid(outbox_rejections_detail::kRejectedPrefix.size());
  const qsizetype separator = text.indexOf(outbox_rejections_detail::kUnitSeparator);
  if (separator >= 0) text.truncate(separator);
  return text.trimmed();
}

std::optional<Json> outboxRejectDetails(const QString &lastError) {
  const qsizetype separator = lastError.indexOf(outbox_rejections_detail::kUnitSeparator);
  if (separator < 0) return std::nullopt;
  const QString rest = lastError.mid(separator + 1).trimmed();
  if (rest.isEmpty()) return std::nullopt;
  std::optional<Json> parsed = parseJson(rest);
  // An array or a bare number is valid JSON but counts as no details, so callers may look up keys
  // without testing the type.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

QStringList outboxRejectSubjectLines(const QString &lastError, bool bengali) {
  const std::optional<Json> details = outboxRejectDetails(lastError);
  if (!details) return {};
  const auto found = details->find("po_variance");
  if (found == details->end() || !found->is_array()) return {};
  // A missing or non-string field reads as empty text, so an incomplete entry still yields a line
  // instead of an exception.
  const auto text = [](const Json &entry, const char *key) {
    const auto value = entry.find(key);
    return value != entry.end() && value->is_string() ? QString::fromStdString(value->get<std::string>()).trimmed() : QString();
  };
  const auto number = [](const Json &entry, const char *key) {
    const auto value = entry.find(key);
    return value != entry.end() && value->is_number() ? QString::number(value->get<qint64>()) : QStringLiteral("0");
  };
  QStringList lines;
  for (const Json &entry : *found) {
    if (!entry.is_object()) continue;
    const QString name = text(entry, "product_name").isEmpty() ? text(entry, "product_id") : text(entry, "product_name");
    const QString received = number(entry, "qty_received");
    // A product that is not on the purchase order has no ordered amount to compare with, so its
    // line gives the received amount alone.
    if (text(entry, "kind") == QLatin1String("off_po")) {
      lines.append(bengali ? name + QStringLiteral(" — ") + received + QStringLiteral(" নেওয়া হচ্ছে, অর্ডারে নেই")
                           : name + QStringLiteral(" — receiving ") + received + QStringLiteral(", not on the order"));
      continue;
    }
    // The excess is the server's `over_by`, not worked out here. Ordered 10, previously received
    // 4, received 9 and over_by 3 read "receiving 9 against an order for 10 (4 already received) —
    // 3 over". A figure that is missing shows as 0.
    const QString ordered = number(entry, "qty_ordered"), before = number(entry, "qty_previously_received"),
                  over = number(entry, "over_by");
    lines.append(bengali ? name + QStringLiteral(" — ") + ordered + QStringLiteral(" অর্ডারের বিপরীতে ") + received +
                               QStringLiteral(" (") + before + QStringLiteral(" আগেই নেওয়া) — ") + over + QStringLiteral(" বেশি")
                         : name + QStringLiteral(" — receiving ") + received + QStringLiteral(" against an order for ") + ordered +
                               QStringLiteral(" (") + before + QStringLiteral(" already received) — ") + over + QStringLiteral(" over"));
  }
  return lines;
}

// Held by shared_ptr so that a delivery still waiting in the event loop can find out through a
// weak reference that the controller is gone. Ids start at 1 and are not reused, so 0 names no
// listener.
struct RejectedEventsController::Core {
  bool closed = false;
  int nextId = 1;
  std::map<int, Listener> listeners;
};

RejectedEventsController::RejectedEventsController() : core_(std::make_shared<Core>()) {}
RejectedEventsController::~RejectedEventsController() { close(); }

void RejectedEventsController::add(const RejectedRecord &record) {
  if (core_->closed || core_->listeners.empty()) return;
  std::weak_ptr<Core> weak = core_;
  // The record is copied because the caller's may be gone when the timer fires, and the core is
  // held weakly so that a waiting event does not keep it alive. Listeners are looked up at
  // delivery: one that joins between add() and that turn gets the event too.
  QTimer::singleShot(0, [weak, record] {
    const std::shared_ptr<Core> core = weak.lock();
    if (!core || core->closed) return;
    // A copy: a listener may stop listening from inside its call.
    const auto listeners = core->listeners;
    for (const auto &[id, listener] : listeners) {
      // The copy still holds listeners that an earlier one removed during this round. If listener
      // 1 unlistens 2, this test skips 2, whose captured object may already be destroyed.
      if (core->listeners.count(id) == 0) continue;
      try {
        // An exception is swallowed per listener, so the later ones still get the record and
        // nothing escapes into the event loop.
        listener(record);
      } catch (...) {
      }
    }
  });
}

int RejectedEventsController::listen(Listener listener) {
  const int id = core_->nextId++;
  core_->listeners.emplace(id, std::move(listener));
  return id;
}

// Erasing an id that is not there does nothing, so this may be called after close() has emptied
// the map.
void RejectedEventsController::unlisten(int id) { core_->listeners.erase(id); }

// Runs both on disposal and from the destructor, so it must stay harmless when repeated. The flag
// also stops deliveries already queued, which test it before calling a listener.
void RejectedEventsController::close() {
  core_->closed = true;
  core_->listeners.clear();
}

bool RejectedEventsController::isClosed() const { return core_->closed; }

const Provider<std::shared_ptr<RejectedEventsController>> rejectedEventsControllerProvider{
    QStringLiteral("rejectedEventsControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<RejectedEventsController>();
      // Other holders of the shared_ptr can outlive the provider, so disposal closes the
      // controller explicitly instead of relying on its destructor.
      ref.onDispose([controller] { controller->close(); });
      return controller;
    }};

LastRejectionNotifier::LastRejectionNotifier(Ref ref) : StateNotifier(std::nullopt), ref_(std::move(ref)) {
  // The notifier keeps its own reference, so its destructor can still unlisten after the provider
  // has let the controller go.
  controller_ = ref_.read(rejectedEventsControllerProvider);
  // The destructor stops listening, so a queued event never reaches a notifier that is gone.
  listenId_ = controller_->listen([this](const RejectedRecord &record) {
    // A refusal whose row was already put right or withdrawn (a refund given again at once) is not news.
    if (mounted() && (!record.localId || stillRefused(*record.localId))) setState(record);
  });
}

LastRejectionNotifier::~LastRejectionNotifier() {
  if (controller_) controller_->unlisten(listenId_);
}

void LastRejectionNotifier::dismiss() {
  if (mounted()) setState(std::nullopt);
}

// False once no row with this local id matches outboxFailedSetCondition, whether the row is gone
// or has merely left that set. When the read fails a newly arrived refusal is shown as well, since
// the listener asks the same question.
bool LastRejectionNotifier::stillRefused(const QString &localId) {
  try {
    const std::shared_ptr<OutboxWriter> writer = ref_.read(outboxWriterProvider);
    return writer->database()
        .connection()
        .queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE local_id = ? AND ") + outboxFailedSetCondition(), localId)
        .has_value();
  } catch (const std::exception &) {
    return true;  // no database now: the banner stays until it can be read again
  }
}

void LastRejectionNotifier::recheck() {
  // A refusal without a local id has no row to look up, so only dismiss() or a newer refusal
  // replaces it.
  if (!mounted() || !state() || !state()->localId) return;
  if (!stillRefused(*state()->localId)) setState(std::nullopt);
}

const StateNotifierProvider<LastRejectionNotifier> lastRejectionProvider{
    QStringLiteral("lastRejectionProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<LastRejectionNotifier>(ref);
      // Every retry, discard and drain outcome bumps the counter: the banner looks at its row again.
      std::weak_ptr<LastRejectionNotifier> weak = notifier;
      // The subscription holds the notifier weakly, so it does not keep alive one that the
      // provider has dropped.
      ref.listen(syncHealthBumpProvider, [weak](const std::optional<qint64> &, qint64) {
        if (const std::shared_ptr<LastRejectionNotifier> last = weak.lock()) last->recheck();
      });
      return notifier;
    }};

void dismissLastRejection(ProviderContainer &container) { container.notifier(lastRejectionProvider).dismiss(); }

}  // namespace tavro
