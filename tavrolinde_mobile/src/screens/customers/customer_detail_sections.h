// The cards of a customer's profile: who the customer is with the due against the limit, the family group,
// the loyalty points with their recent ledger and what the customer bought in the last year. Each is built
// from its inputs; only the loyalty card follows a provider of its own.
#pragma once

#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QString>
#include <QWidget>

namespace tavro {

// "Head" for "head", "Member" for "member" and an empty role, any other role as sent.
QString familyRoleLabel(const QString &role, bool bn);
// "Earned", "Redeemed", "Refund reversal"; "Adjustment" for anything else.
QString loyaltyReasonLabel(const QString &reason, bool bn);
// "+N" for 0 or more, the number with its own minus below 0.
QString loyaltyPointsText(qint64 points);

// The header card and the fact rows, the pharmacy-only placeholder, the family group card and the purchase
// history card, top to bottom; the loyalty card goes between the family and the purchases.
QWidget *customerIdentitySections(const CustomerDetailSnapshot &snapshot, bool nonPharmacy, QWidget *parent);
QWidget *customerFamilyGroupCard(const QList<CustomerFamilyMembership> &memberships, QWidget *parent);
QWidget *customerPurchaseHistoryCard(const QList<CustomerDrugProfileEntry> &entries, QWidget *parent);

}  // namespace tavro
