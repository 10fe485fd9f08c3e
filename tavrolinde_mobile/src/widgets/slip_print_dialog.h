// The print dialog of a counter slip (a warranty claim slip, a buyback payout voucher): the thermal slip
// previewed as it prints, a 58/80 mm choice for this dialog only (the device's paper setting is never
// changed), the slip on the receipt printer, and the A4 page through the system print dialog. One job runs
// at a time; the outcome of the last one stays in the dialog's message line.
//
// The receipt printer gets the bytes even when connecting it reported a Bluetooth refusal; the refusal is
// told in a notice as well, a permanent one with "Settings", which opens the program's page in the system
// settings (appSettingsPageProvider). A slip that fails to render or send ends as "Print failed", never as a
// dialog stuck on "Printing…".
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavro {

class ProviderContainer;

struct SlipPrintTexts {
  QString title;                 // "Claim slip"
  QString noPrinter;             // "No printer configured — slip was not printed"
  QString bluetoothDenied;       // "Bluetooth permission denied — grant it to print the slip."
  QString a4Sent;                // "A4 slip sent to printer"
  QString a4Failed;              // "A4 print failed — try again"
  QString a4BuildFailed;         // the notice when the page cannot be made: "Could not build the A4 slip"
};

struct SlipPrintSetup {
  // Object names: "<keyPrefix>-print-thermal", "-print-a4", "-close", "-width-58", "-width-80",
  // "-preview", "-message".
  QString keyPrefix;
  SlipPrintTexts texts;
  std::function<ReceiptDoc(ReceiptWidth)> thermal;
  std::function<QCoro::Task<QByteArray>()> a4;
  QString a4JobName;
  // The same setup in a language (true: Bengali), for a language switched while the dialog shows: its texts
  // and the slip turn to it, the width picked and the last outcome kept. None: it keeps the one it opened in.
  std::function<SlipPrintSetup(bool bengali)> inLanguage;
};

// The notice for a printer whose Bluetooth permission is blocked for good: it stays until dismissed, and its
// "Settings" action (named `actionKey`) opens the program's page in the system settings.
void showBluetoothBlockedNotice(QWidget *context, ProviderContainer &container, bool bengali, const QString &actionKey);

// Shows the dialog over `context` and completes when it closes.
QCoro::Task<void> showSlipPrintDialog(QWidget *context, ProviderContainer &container, SlipPrintSetup setup);

}  // namespace tavro
