// A ready Z report on the counter's thermal printer: a fixed run of headed blocks (totals, sales channels,
// vehicle money, payments, cashiers, compliance, the cash drawer, signatures) in 32 or 48 columns, in
// English or Bengali, with times at the fixed offset UTC+6. printNow renders it to ESC/POS and sends it to
// the printer the printer preferences chose; every problem comes back as an outcome.
#pragma once

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/printer.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_mobile/src/state/z_report.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

enum class ZReportPrintOutcomeKind { ok, noPrinter, noSummary, failed };

struct ZReportPrintOutcome {
  ZReportPrintOutcomeKind kind = ZReportPrintOutcomeKind::ok;
  QString message;  // failed only
  bool operator==(const ZReportPrintOutcome &) const = default;
};

struct ZReceiptInput {
  std::optional<ZReportCashAdjustment> adjustment;
  std::optional<QString> bin;
  QString businessName;
  std::optional<QString> cashierName;
  QString languageCode;
  QDateTime printedAt;
  ZReportSummary summary;
  std::optional<QString> tin;
  ReceiptWidth width = ReceiptWidth::mm58;
};

ReceiptDoc buildZReceiptDoc(const ZReceiptInput &input);

// The text in pieces of exactly `width` code points (the last shorter), cut anywhere; one piece when it fits.
QStringList zReceiptWrap(const QString &text, int width);

class ZReportPrintController {
 public:
  using StateReader = std::function<ZReportState()>;

  ZReportPrintController(std::shared_ptr<PosHardware> hardware, std::shared_ptr<Printer> printer, StateReader readState,
                         QString businessName, std::optional<QString> bin, std::optional<QString> tin,
                         std::optional<QString> cashierName, const Clock &clock = systemClock());

  QCoro::Task<ZReportPrintOutcome> printNow(QString languageCode, ReceiptWidth width);

 private:
  std::shared_ptr<PosHardware> hardware_;
  std::shared_ptr<Printer> printer_;
  StateReader readState_;
  QString businessName_;
  std::optional<QString> bin_;
  std::optional<QString> tin_;
  std::optional<QString> cashierName_;
  const Clock *clock_;
};

// Built from the hardware, the branch (business name, BIN, TIN), the pharmacist on duty (the cashier), the
// chosen receipt printer and the brand name; it reads the Z report state when it prints.
extern const Provider<std::shared_ptr<ZReportPrintController>> zReportPrintControllerProvider;

}  // namespace tavro
