// The two screens that write a supplier: "/home/purchasing/suppliers/new" creates one and
// "/home/purchasing/suppliers/:id/edit" changes or archives one. Both record their change in the outbox
// through the purchasing actions and confirm it "(queued)" at once.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// The money banner of the new screen: "Credit limit / opening balance: " and the check's message, for the
// credit limit when its text is not blank and fails, else for the opening balance likewise; none otherwise.
std::optional<QString> supplierNewMoneyError(const QString &creditText, const QString &openingText, bool bengali);
// The edit screen's banner: only a credit limit that is no amount at all, or above 10¹² paisa.
std::optional<QString> supplierEditMoneyError(const QString &creditText, bool bengali);

// The archive dialog: the typed PIN untrimmed, or none when cancelled.
QCoro::Task<std::optional<QString>> askSupplierArchivePin(QWidget *context, bool bengali);

}  // namespace tavro
