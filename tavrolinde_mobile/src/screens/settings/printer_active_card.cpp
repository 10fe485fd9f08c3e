// The active printer card: which printer receipts go to now, and the page's test print on it.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

ActivePrinterCard::ActivePrinterCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("active-printer-card"));
  // The language is read once for the fixed texts: the title and both captions of the test button
  // are set here and not touched by refresh(), which sets only the status line again.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("Active printer"), QStringLiteral("সক্রিয় প্রিন্টার")),
                                        std::nullopt, this);
  column->addWidget(frame);
  auto *line = new QHBoxLayout;
  line->setSpacing(12);
  tile_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, this);
  tile_->setFixedSize(40, 40);
  auto *tileLine = new QHBoxLayout(tile_);
  tileLine->setContentsMargins(0, 0, 0, 0);
  icon_ = new QLabel(tile_);
  icon_->setObjectName(QStringLiteral("active-printer-icon"));
  icon_->setAlignment(Qt::AlignCenter);
  tileLine->addWidget(icon_);
  line->addWidget(tile_);
  status_ = settingsLabel(QString(), kitTextTheme().bodyLarge, 600, ColorToken::fg, this, true);
  status_->setObjectName(QStringLiteral("active-printer-status"));
  line->addWidget(status_, 1);
  frame->body()->addLayout(line);
  test_ = new PrinterActionButton(QStringLiteral("active-printer-test-print"),
                                  trEnBn(bn, QStringLiteral("Test print"), QStringLiteral("টেস্ট প্রিন্ট")),
                                  trEnBn(bn, QStringLiteral("Printing…"), QStringLiteral("প্রিন্ট হচ্ছে…")), this);
  frame->body()->addWidget(test_);
  connect(test_->button(), &QPushButton::clicked, this,
          [this] { fireAndForget(testPrint(), QStringLiteral("settings.printer_test")); });
  // The five settings below share one callback, because refresh() rebuilds the whole line from the
  // container and doesn't need to know which of them changed.
  const auto again = [this] { refresh(); };
  onSettingsChange(this, container_, printerNetworkSettingsProvider, again);
  onSettingsChange(this, container_, usbPrinterNameProvider, again);
  onSettingsChange(this, container_, lastUsedPrinterIdProvider, again);
  onSettingsChange(this, container_, sunmiAvailableProvider, again);
  onSettingsChange(this, container_, sunmiEnabledProvider, again);
  // Needed for the first display: until this call the status label is empty and the icon has no
  // pixmap.
  refresh();
}

// Draws the card from the container and printing_ alone, so it can be called at any time and
// repeated without effect. Whoever changes printing_ must call it afterwards.
void ActivePrinterCard::refresh() {
  const bool bn = isBengaliContext(this);
  const ActivePrinterLine line = activePrinterLine(container_, bn);
  status_->setText(line.text);
  const ColorToken tone = line.active ? ColorToken::accent : ColorToken::fgMuted;
  icon_->setPixmap(themedIcon(line.icon, tone, this).pixmap(22, 22));
  tile_->setTones(line.active ? ColorToken::accentSubtle : ColorToken::surfaceSunken, std::nullopt);
  test_->setBusy(printing_);
  test_->setEnabled(!printing_);
}

QCoro::Task<void> ActivePrinterCard::testPrint() {
  // printing_ is set before the first co_await, so a second click during a print ends here instead
  // of sending another receipt.
  if (printing_) co_return;
  // The card can be destroyed while the print is awaited. The pointer then turns null, and the
  // language is read now because the widget may be gone later.
  QPointer<ActivePrinterCard> self(this);
  const bool bn = isBengaliContext(this);
  printing_ = true;
  refresh();
  TestPrintOutcome outcome;
  {
    // The inner block ends the guard's life before the message is shown. If the print throws, the
    // guard is still destroyed on the way out, and the exception leaves this task without a
    // message.
    SectionBusyGuard busy(this, [this] {
      printing_ = false;
      refresh();
    });
    outcome = co_await printPageTestReceipt(container_);
  }
  if (!self) co_return;
  settingsSnack(self, testPrintOutcomeText(outcome, bn));
}

}  // namespace tavro
