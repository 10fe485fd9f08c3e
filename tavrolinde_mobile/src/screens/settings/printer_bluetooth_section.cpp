// The Bluetooth printer: a scan for printers nearby, the found ones as rows (tapping one makes it the
// device's Bluetooth printer) and a test print on the printer receipts go to.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace bluetooth_section_detail {

QString scanErrorText(BtScanError error, bool bn) {
  switch (error) {
    case BtScanError::adapterOff:
      return trEnBn(bn, QStringLiteral("Bluetooth is off — turn it on."), QStringLiteral("Bluetooth বন্ধ — চালু করুন।"));
    case BtScanError::permissionDenied:
      return trEnBn(bn, QStringLiteral("Bluetooth permission denied — allow it in Settings."),
                    QStringLiteral("Bluetooth অনুমতি নেই — সেটিংস থেকে অনুমতি দিন।"));
    // Leaves the switch for the general text below. There is no default label, so a compiler can
    // warn when BtScanError gains a value that has no text here.
    case BtScanError::scanFailed:
      break;
  }
  return trEnBn(bn, QStringLiteral("Scan failed."), QStringLiteral("স্ক্যান ব্যর্থ হয়েছে।"));
}

}  // namespace bluetooth_section_detail

BluetoothPrinterSection::BluetoothPrinterSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), adapter_(container.read(btAdapterProvider)) {
  setObjectName(QStringLiteral("bt-printer-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("Bluetooth printer"), QStringLiteral("ব্লুটুথ প্রিন্টার")),
                                        std::nullopt, this);
  column->addWidget(frame);
  QVBoxLayout *body = frame->body();
  selected_ = settingsLabel(QString(), kitTextTheme().bodyMedium, 600, ColorToken::fg, this, true);
  selected_->setObjectName(QStringLiteral("bt-selected-device"));
  body->addWidget(selected_);
  auto *buttons = new QHBoxLayout;
  scanButton_ = new PrinterActionButton(QStringLiteral("bt-scan-button"),
                                        trEnBn(bn, QStringLiteral("Scan for printers"), QStringLiteral("প্রিন্টার খুঁজুন")),
                                        trEnBn(bn, QStringLiteral("Scanning…"), QStringLiteral("স্ক্যান হচ্ছে…")), this);
  buttons->addWidget(scanButton_, 1);
  test_ = new QPushButton(trEnBn(bn, QStringLiteral("Test print"), QStringLiteral("টেস্ট প্রিন্ট")), this);
  test_->setObjectName(QStringLiteral("bt-test-print"));
  test_->setProperty("variant", QStringLiteral("outlined"));
  test_->setMinimumHeight(40);
  buttons->addWidget(test_, 1);
  body->addLayout(buttons);
  error_line_ = settingsLabel(QString(), kitTextTheme().bodySmall, 600, ColorToken::danger, this, true);
  error_line_->setObjectName(QStringLiteral("bt-scan-error"));
  body->addWidget(error_line_);
  rows_ = new QVBoxLayout;
  rows_->setSpacing(2);
  body->addLayout(rows_);
  hint_ = printerMutedLine(trEnBn(bn, QStringLiteral("Turn the printer on, then tap \"Scan for printers\"."),
                                  QStringLiteral("প্রিন্টার চালু করে \"প্রিন্টার খুঁজুন\" চাপুন।")),
                           this);
  hint_->setObjectName(QStringLiteral("bt-hint"));
  body->addWidget(hint_);
  connect(scanButton_->button(), &QPushButton::clicked, this, [this] { scan(); });
  connect(test_, &QPushButton::clicked, this, [this] { fireAndForget(testPrint(), QStringLiteral("settings.bt_test")); });
  // Tapping a row only stores the id; the "Selected" line and the marked row change through this
  // callback once the stored id does.
  onSettingsChange(this, container_, lastUsedPrinterIdProvider, [this] { refresh(); });
  refresh();
}

BluetoothPrinterSection::~BluetoothPrinterSection() {
  // Leaving the page stops a scan that still runs.
  if (subscription_) {
    // Disconnecting comes before cancel(), so a signal sent while cancelling can't call endScan()
    // or refresh() on a section that is being destroyed.
    QObject::disconnect(subscription_.get(), nullptr, this, nullptr);
    subscription_->cancel();
  }
}

void BluetoothPrinterSection::scan() {
  // One scan at a time: scanning_ and subscription_ are set together here and cleared together in
  // endScan(), so the flag also tells whether a scan object is held.
  if (scanning_) return;
  if (subscription_) {
    subscription_->cancel();
    subscription_.release()->deleteLater();
  }
  scanning_ = true;
  // The error and rows of the previous scan go before the refresh() below, so the page doesn't
  // show old printers beside a running scan.
  error_.reset();
  results_.clear();
  subscription_ = scanForBtPrinters(*adapter_, *container_.read(timerFactoryProvider));
  BtPrinterScan *running = subscription_.get();
  follow(running);
  refresh();
  // Started last, with the signals connected and scanning_ set: a scan that fails at once inside
  // listen() still reaches endScan(). The raw pointer stays valid then, because endScan() deletes
  // the object only later through the event loop.
  running->listen();
}

// Connects a scan to this section. Both scan() and takeOver() use it, so a scan that was handed
// over behaves like one started here.
void BluetoothPrinterSection::follow(BtPrinterScan *running) {
  connect(running, &BtPrinterScan::candidates, this, [this](const QList<BtPrinterCandidate> &found) {
    // Each signal replaces the whole list instead of adding to it, so a printer reported again
    // doesn't get a second row.
    results_ = found;
    refresh();
  });
  connect(running, &BtPrinterScan::failed, this, [this](const BtScanException &failure) {
    // Stored before endScan(), whose refresh() then shows the error line and keeps the hint
    // hidden.
    error_ = failure.error;
    endScan();
  });
  connect(running, &BtPrinterScan::finished, this, [this] { endScan(); });
}

// Carries the state of another section into this one, so a scan goes on without a restart. Call it
// on a section that has no scan of its own: the move below would destroy a scan object already
// held here.
void BluetoothPrinterSection::takeOver(BluetoothPrinterSection &before) {
  results_ = before.results_;
  error_ = before.error_;
  if (before.scanning_ && before.subscription_) {
    // Cuts the old section off first; otherwise both sections would react to the same signals.
    QObject::disconnect(before.subscription_.get(), nullptr, &before, nullptr);
    subscription_ = std::move(before.subscription_);
    // With its flag cleared and its pointer moved away, the old section's destructor finds no scan
    // to cancel, and the scan runs on under this section.
    before.scanning_ = false;
    scanning_ = true;
    follow(subscription_.get());
  }
  refresh();
}

void BluetoothPrinterSection::endScan() {
  // Makes a second call harmless: if a scan reports both failed and finished, only the first one
  // ends it.
  if (!scanning_) return;
  scanning_ = false;
  // Ended from inside one of its own signals: deleted once that has returned.
  if (subscription_) subscription_.release()->deleteLater();
  refresh();
}

void BluetoothPrinterSection::refresh() {
  const bool bn = isBengaliContext(this);
  const std::optional<QString> chosen = container_.read(lastUsedPrinterIdProvider);
  // An empty stored id counts as no choice, the same as none at all: the "Selected" line is hidden
  // and the test button stays disabled.
  const bool hasChosen = chosen && !chosen->isEmpty();
  selected_->setVisible(hasChosen);
  if (hasChosen) selected_->setText(trEnBn(bn, QStringLiteral("Selected: "), QStringLiteral("নির্বাচিত: ")) + *chosen);
  scanButton_->setBusy(scanning_);
  scanButton_->setEnabled(!scanning_);
  test_->setEnabled(hasChosen && !testing_);
  test_->setText(testing_ ? trEnBn(bn, QStringLiteral("Printing…"), QStringLiteral("প্রিন্ট হচ্ছে…"))
                          : trEnBn(bn, QStringLiteral("Test print"), QStringLiteral("টেস্ট প্রিন্ট")));
  error_line_->setVisible(error_.has_value());
  if (error_) error_line_->setText(bluetooth_section_detail::scanErrorText(*error_, bn));
  // The rows are rebuilt from results_ on every call, so the list and the mark on the chosen row
  // can't drift apart from the state.
  clearSettingsLayout(rows_);
  for (const BtPrinterCandidate &candidate : results_) {
    // Copied so that the click handler below owns its id; the loop variable is gone by the time a
    // row is tapped.
    const QString id = candidate.deviceId;
    // A printer without a name shows its id as the title and passes an empty second text, so the
    // id doesn't appear twice. With no stored id, chosen == id is false for each row.
    QPushButton *row = printerChoiceRow(QStringLiteral("bt-device-") + id, candidate.name.isEmpty() ? id : candidate.name,
                                        candidate.name.isEmpty() ? QString() : id, chosen == id, this);
    connect(row, &QPushButton::clicked, this, [this, id] {
      fireAndForget(container_.notifier(lastUsedPrinterIdProvider).setId(id), QStringLiteral("settings.bt_pick"));
    });
    rows_->addWidget(row);
  }
  // The hint fills the empty list before the first scan and after one that found nothing; a
  // running scan or an error takes its place.
  hint_->setVisible(results_.isEmpty() && !scanning_ && !error_);
}

QCoro::Task<void> BluetoothPrinterSection::testPrint() {
  if (testing_) co_return;
  QPointer<BluetoothPrinterSection> self(this);
  const bool bn = isBengaliContext(this);
  // Set before the first co_await, so another click during the print returns at the check above.
  // refresh() then disables the button and changes its text.
  testing_ = true;
  refresh();
  TestPrintOutcome outcome;
  {
    SectionBusyGuard busy(this, [this] {
      testing_ = false;
      refresh();
    });
    outcome = co_await printPageTestReceipt(container_);
  }
  if (self) settingsSnack(self, testPrintOutcomeText(outcome, bn));
}

}  // namespace tavro
