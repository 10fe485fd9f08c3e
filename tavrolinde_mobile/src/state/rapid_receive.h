// Taking stock in by scanning: every scan adds a line found in the device's own catalogue (so it works
// offline), the user completes each line with a batch number, quantity, expiry and perhaps a corrected MRP,
// and one finalize queues all lines as a single "rapid_receive.finalize" outbox row. The server books the
// stock when the row is pushed. Lines live only while the screen is open.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace tavro {

struct RapidReceiveLine {
  QString lineId;
  std::optional<Product> product;
  QString barcode;
  QString batchNo;
  qint64 qty = 1;
  std::optional<QDateTime> expiryDate;
  std::optional<qint64> mrpMinor;
  bool mrpInvalid = false;

  bool isComplete() const;
  // The line's entry of the finalize payload. Throws StateError on an incomplete line.
  Json toPayloadEntry() const;
  bool operator==(const RapidReceiveLine &) const = default;
};

enum class RapidReceiveErrorKind { noLines, noWorkspace, incompleteLine, mrpValidationFailed, writeFailed };

class RapidReceiveError {
 public:
  RapidReceiveError(RapidReceiveErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  RapidReceiveErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "RapidReceiveNoLines", "RapidReceiveNoWorkspace", "RapidReceiveIncompleteLine",
  // "RapidReceiveMrpValidationFailed", "RapidReceiveWriteFailed".
  QString typeName() const;
  bool operator==(const RapidReceiveError &) const = default;

 private:
  RapidReceiveErrorKind kind_;
  QString message_;
};

struct RapidReceiveFinalized {
  qint64 lineCount = 0;
  bool operator==(const RapidReceiveFinalized &) const = default;
};
struct RapidReceiveRejected {
  RapidReceiveError error;
  bool operator==(const RapidReceiveRejected &) const = default;
};
using RapidReceiveOutcome = std::variant<RapidReceiveFinalized, RapidReceiveRejected>;

class RapidReceiveController : public StateNotifier<QList<RapidReceiveLine>> {
 public:
  explicit RapidReceiveController(Ref ref) : StateNotifier(QList<RapidReceiveLine>{}), ref_(std::move(ref)) {}

  // Appends a line for the trimmed code (none for a blank code); a code scanned before gets a line of its own.
  std::optional<RapidReceiveLine> onScan(const QString &code);
  void resolveLine(const QString &lineId, const Product &product);
  void removeLine(const QString &lineId);
  // Below 1 is stored as 1.
  void editQty(const QString &lineId, qint64 qty);
  void editBatchNo(const QString &lineId, const QString &batchNo);
  void editExpiry(const QString &lineId, const QDateTime &expiry);
  // The MRP is kept only when it is valid and at least 1.
  void editMrp(const QString &lineId, std::optional<qint64> mrpMinor, bool invalid);
  void clear();
  // Refused with the first line to fix, every line kept; once the row is stored the list empties, and a
  // failed MRP confirmation after that is only reported.
  RapidReceiveOutcome finalize();

 private:
  template <class Change>
  void editLine(const QString &lineId, Change change);

  Ref ref_;
  qint64 scanCounter_ = 0;
};

extern const StateNotifierProvider<RapidReceiveController> rapidReceiveControllerProvider;

}  // namespace tavro
