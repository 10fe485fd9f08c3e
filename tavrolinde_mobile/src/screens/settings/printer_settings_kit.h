// What the sections of the printers page share: the section frame (a title over a bordered card), the
// name of the printer receipts go to now, the page's test print, a row to pick a found printer by, and
// the guard that clears a section's busy flag however its work ends.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace tavro {

// Which printer receipts go to, in the order the receipt printer is chosen: a configured network printer,
// a stored system printer (a text of spaces counts), a stored Bluetooth id, the built-in printer once the
// probe said there is one and it is switched on; else none.
struct ActivePrinterLine {
  QString text;
  QString icon;
  bool active = false;
};
ActivePrinterLine activePrinterLine(ProviderContainer &container, bool bn);

enum class TestPrintOutcome { sent, notReady, noPrinter };
// "Test print sent to the printer.", "Printer not ready." or "No printer configured".
QString testPrintOutcomeText(TestPrintOutcome outcome, bool bn);

// The test receipt at this device's width and brand, on the printer chosen at this moment. The placeholder
// printer is not printed on (noPrinter); a printer that throws is reported to the crash log and counts
// as not ready.
QCoro::Task<TestPrintOutcome> printPageTestReceipt(ProviderContainer &container);

// Clears a section's flag when the work ends, by return or by exception, while the section still exists.
class SectionBusyGuard {
 public:
  SectionBusyGuard(QWidget *section, std::function<void()> release) : section_(section), release_(std::move(release)) {}
  ~SectionBusyGuard() {
    if (section_) release_();
  }
  SectionBusyGuard(const SectionBusyGuard &) = delete;
  SectionBusyGuard &operator=(const SectionBusyGuard &) = delete;

 private:
  QPointer<QWidget> section_;
  std::function<void()> release_;
};

// A tappable row of a found printer: a printer icon, its name, an optional muted line and a check mark
// when it is the chosen one.
QPushButton *printerChoiceRow(const QString &key, const QString &name, const QString &subtitle, bool chosen,
                              QWidget *parent);

// A muted line of a section.
QLabel *printerMutedLine(const QString &text, QWidget *parent);

}  // namespace tavro
