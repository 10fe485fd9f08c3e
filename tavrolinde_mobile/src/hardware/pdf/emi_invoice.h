// The A4 instalment (EMI) invoice of an online order paid by instalments: the shop, the plan's facts, the
// schedule of due dates and amounts worked out here, a disclaimer and two signing lines.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct EmiInvoiceData {
  // The order number.
  QString invoiceNumber;
  qint64 totalPriceMinor = 0;
  int months = 1;
  qint64 monthlyInstallmentMinor = 0;
  qint64 downPaymentMinor = 0;
  std::optional<QString> provider;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  QDateTime placedAt;

  // The total price less the down payment (at most the price); the whole price when the down payment is
  // negative.
  qint64 financedMinor() const;
};

struct EmiInvoiceShop {
  // The business name, or the brand name when there is none.
  QString shopName;
  std::optional<QString> bin;
  std::optional<QString> tin;
  std::optional<QString> address;
};

struct EmiInstallment {
  int number = 0;
  QDate dueDate;
  qint64 amountMinor = 0;

  bool operator==(const EmiInstallment &) const = default;
};

// One instalment per month (at least one): each pays the monthly step (the given instalment, else the
// financed amount over the months rounded up) until the financed amount is used up; the last pays what
// remains. Due dates count whole months from the Dhaka date of the order.
QList<EmiInstallment> buildEmiSchedule(const EmiInvoiceData &data);

// The date `months` later; the month's last day when it is shorter (31 January + 1 → end of February).
QDate addMonthsClamped(const QDate &date, int months);

// The facts table of the invoice, in order.
QList<pdf::KeyValue> emiInvoiceFactRows(const EmiInvoiceData &data, bool bengali, const QString &moneyLocale);
// "in_house" → "In-house" / "নিজস্ব"; anything else as it comes (trimmed).
QString emiProviderLabel(const QString &provider, bool bengali);
// The trimmed name and address when not empty, then the statutory line when the BIN or TIN is printable.
QStringList emiInvoiceHeaderLines(const EmiInvoiceShop &shop, bool bengali);

pdf::PdfDocumentSpec emiInvoiceDocument(const EmiInvoiceData &data, bool bengali, const EmiInvoiceShop &shop);
QCoro::Task<QByteArray> renderEmiInvoiceA4Pdf(EmiInvoiceData data, bool bengali, EmiInvoiceShop shop);

}  // namespace tavro
