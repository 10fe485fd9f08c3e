// The counter's checkout without its dialogs: the shift a sale goes into, the prescription-only medicines
// sold without a prescription, the drug-law findings a pharmacist let through, and then the sale itself:
// the tenders taken, the number drawn, the one transaction of the sale with its audit entries and the
// manager's approval, the customer's cached balance, the push, and a clean till. After the sale the quick
// settle learns the server's number within 4 seconds when nothing older waited, and the receipt's snapshot
// is published. The pay bar opens the dialogs and calls these in order.
#pragma once

#include "tavrolinde_mobile/src/net/shifts_client.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class Clock;

// "line_<i>" for every line with an override reason; "discount" with the discount's wire form when given.
Json buildSaleAuditEntries(const Cart &cart, const std::optional<CartDiscount> &discount);

enum class SaleStoreErrorKind {
  // The branch is the demo placeholder: the writer refused the sale and wrote nothing.
  placeholderBranch,
  // The number could not be drawn or the sale's transaction failed (rolled back): nothing was queued.
  notSaved,
  // No active workspace: nothing was drawn past the number, nothing stored.
  noWorkspace,
  // An NCD Class A or B medicine with no Grade-A pharmacist on duty: nothing was drawn or stored.
  noGradeAPharmacist,
};

struct SaleStoreError {
  SaleStoreErrorKind kind;
  // What failed, for the crash log; empty for a refusal.
  QString message;

  // "SalePlaceholderBranch", "SaleNotSaved", "SaleNoWorkspace", "SaleNoGradeAPharmacist".
  QString typeName() const;
  bool operator==(const SaleStoreError &) const = default;
};

// A sale stored on the device and the values its receipt keeps, fixed when it was stored (later changes of
// the till do not reach the receipt).
struct StoredSale {
  QString localId;
  // As drawn; the receipt shows it without "PROV-".
  QString saleNo;
  // The workspace's rows that waited before this sale.
  qint64 backlog = 0;
  // The drain that pushes it; none when there was none to ask.
  std::shared_ptr<OutboxDrainHandle> sync;
  QString slug;
  QDateTime completedAt;
  QString languageCode;
  // The cart as sold, each line naming the lots it was taken from.
  Cart cart;
  QList<Payment> payments;
  std::optional<PharmacistSession> pharmacist;
  std::optional<BranchContext> branch;
  std::optional<PosAttachedCustomer> customer;
  qint64 onAccountMinor = 0;
  qint64 redeemPoints = 0;
  qint64 redeemMinor = 0;
  std::optional<EmiPlan> emiPlan;
  std::optional<QString> note;
};

using SaleStoreResult = Result<StoredSale, SaleStoreError>;

// The receipt's snapshot of a stored sale under the number `no`, made at the clock's now.
LastCompletedSale saleSnapshot(const StoredSale &sale, const Clock &clock, const QString &no, bool prov, bool settling,
                               std::optional<QString> publicUrl = std::nullopt,
                               const std::optional<KhataBalance> &khata = std::nullopt);

class SaleCheckoutController {
 public:
  explicit SaleCheckoutController(Ref ref) : ref_(std::move(ref)) {}

  // The till's open shift as the shift gate reads it; a failure to read it counts as none.
  QCoro::Task<std::optional<Shift>> currentShift();
  // The shift a sale goes into when none was asked for: the one shown open at the till, else the one the
  // device opened itself at the branch; none when neither (the server then books it to the branch's).
  std::optional<QString> tillShiftId(const QString &branchId);

  // The names of the cart's prescription-only medicines while no prescription is attached, each once; none
  // outside pharmacies.
  QStringList medicinesWithoutPrescription();
  // Whether the shop sells those only with a prescription attached.
  bool prescriptionRequired();
  // The names of the cart's NCD Class A and B medicines, each once, while no Grade-A pharmacist is on duty;
  // none outside pharmacies. Such a cart is not sold: the cashier is offered the pharmacist sign-in.
  QStringList controlledDrugsWithoutPharmacist();
  // Records on the cart's line that a pharmacist let the finding through, with the reason and PIN typed.
  void attachOverride(const ComplianceBlock &block, const QString &reason, const QString &pin);
  // Takes the lines of findings that forbid the sale out of the cart, the highest index first.
  void removeBlockedLines(const QList<ComplianceBlock> &hard);

  // Stores the sale of the cart with what the payment sheet took, booked to `shiftId`, and leaves a clean
  // till; the sale number is used up even when the sale then fails to store. On a failure the cart, its
  // discount and the customer are as they were (the tenders stay as taken).
  SaleStoreResult store(const PosPaymentResult &paid, const std::optional<QString> &shiftId, const QString &languageCode);

  // Publishes the stored sale's receipt snapshot: provisional first and, when nothing older waited, settled
  // by a push within 4 seconds (the server's number, the public link, the customer's balance after it);
  // every failure there keeps the provisional number. The snapshot published last; none when `alive` went
  // meanwhile, after which nothing more is read or written.
  QCoro::Task<std::optional<LastCompletedSale>> settle(std::shared_ptr<const StoredSale> sale, QPointer<QObject> alive);

  // The shop's WhatsApp number for the receipt's QR code: the loaded site configuration's, else the one it
  // loads within 2 seconds; none otherwise.
  QCoro::Task<std::optional<QString>> whatsAppNumber();
  // The device's receipt choice over the shop's default.
  SalePrintPlan printPlan();

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<SaleCheckoutController>> saleCheckoutControllerProvider;

}  // namespace tavro
