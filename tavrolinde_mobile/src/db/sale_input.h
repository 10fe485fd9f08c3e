// What a sale at the counter is stored with, in one transaction with its outbox row: the cart, tenders and
// the people and approvals it records; and the one refusal of a sale that carries no real branch.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

namespace tavro {

// A sale recorded without a real branch (none, empty, or the development placeholder). Nothing is written;
// the counter asks the user to reconnect and sign in once.
class PlaceholderBranchSaleError : public std::runtime_error {
 public:
  PlaceholderBranchSaleError() : std::runtime_error("sale recorded without a real branch") {}
};

// The pharmacist on duty, as much of it as a sale records.
struct SalePharmacist {
  QString userId;
  LicenseGrade grade = LicenseGrade::c;
};

// A manager's approval of a sale above the cashier's limits. Recorded only with both PIN and user id.
struct SaleOverride {
  std::optional<QString> pin;
  std::optional<QString> userId;
  std::optional<QString> reason;
};

struct SaleInput {
  Json audit = Json::object();
  std::optional<BranchContext> branch;
  Cart cart;
  std::optional<EmiPlan> emi;
  QString localSaleNo;
  qint64 loyaltyRedeemPoints = 0;
  SaleOverride managerOverride;
  QList<Payment> tenders;
  std::optional<SalePharmacist> pharmacist;
  // The prescription attached at the counter for this sale, by its local id: the registers name its doctor,
  // and the sale goes after it.
  std::optional<QString> prescriptionLocalId;
  std::optional<QString> receiptNote;
  // The drawer shift the sale's cash went into: the server's id, or the device's own while its open is still
  // queued (the open's replay puts the server's id in its place). A sale that arrives days later is booked
  // to it, not to whichever shift the branch has open then.
  std::optional<QString> shiftId;
  QString workspaceId;
};

}  // namespace tavro
