// The small dialogs a claim's status change or correction collects its values in, each answering a value
// or nothing (cancelled): the note before advancing, the estimate, the refund amount and method, and the
// correction of the intake identifiers; the settings of the three manager-PIN prompts; and the texts of the
// server's refusals of a correction. None of them sends anything.
#pragma once

#include "tavrolinde_mobile/src/state/warranty.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"

#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

// Opens a date chooser limited to [first, last] at `initial`; none when dismissed.
using WarrantyDatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;

// The instant a picked ready date stands for: that day's midnight in Dhaka (UTC+6), in epoch milliseconds.
qint64 warrantyReadyDateMs(QDate day);

struct WarrantyEstimateInput {
  qint64 amountMinor = 0;
  std::optional<QString> note;
  std::optional<qint64> readyFromMs;
  std::optional<qint64> readyToMs;
  bool operator==(const WarrantyEstimateInput &) const = default;
};

struct WarrantyRefundInput {
  qint64 amount = 0;
  QString method = QStringLiteral("cash");
  bool operator==(const WarrantyRefundInput &) const = default;
};

struct WarrantyCorrectionInput {
  QString reason;
  // Absent: unchanged; an empty text clears the value.
  std::optional<QString> imei;
  std::optional<QString> serialNo;
  std::optional<QString> problemDescription;
  bool operator==(const WarrantyCorrectionInput &) const = default;
};

// The refund methods in menu order: wire value and its label.
const QStringList &warrantyRefundMethods();
QString warrantyRefundMethodLabel(const QString &method, bool bn);

// The trimmed note, possibly empty; none when cancelled.
QCoro::Task<std::optional<QString>> promptWarrantyNote(QWidget *context, bool bn, QString title);
// `today`: the Dhaka day the picker's range is counted from.
QCoro::Task<std::optional<WarrantyEstimateInput>> showWarrantyEstimateDialog(QWidget *context, bool bn, QDate today,
                                                                             WarrantyDatePicker picker);
QCoro::Task<std::optional<WarrantyRefundInput>> showWarrantyRefundDialog(QWidget *context, bool bn);
// `linked`: the claim is tied to a stock unit or a sale, so clearing both identifiers does not orphan it.
QCoro::Task<std::optional<WarrantyCorrectionInput>> showWarrantyCorrectDialog(QWidget *context, std::optional<QString> imei,
                                                                              std::optional<QString> serial,
                                                                              std::optional<QString> problem, bool bn, bool linked);

// The text shown when a correction was refused: the four known codes get their own, anything else its
// message.
QString warrantyCorrectionErrorMessage(const WarrantyError &error, bool bn);

enum class WarrantyPinUse { correction, refund, rejection };
struct WarrantyPinPrompt {
  QString title;
  ManagerPinOptions options;
};
WarrantyPinPrompt warrantyPinPrompt(WarrantyPinUse use, bool bn);

}  // namespace tavro
