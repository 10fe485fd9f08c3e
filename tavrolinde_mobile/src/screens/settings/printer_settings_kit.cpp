/*
 * Supplies the printer page's shared pieces: the framed card, the button that can show it is busy,
 * the row for a found printer, and two operations on the current printer. Those two take what they
 * need from the provider container when called and subscribe to nothing, so a caller that wants
 * fresh text has to ask again. The test print gives back an outcome rather than a message, and a
 * separate function turns that outcome into text in the wanted language. The widgets keep no
 * printer state; sections fill the card and drive the button through its busy and enabled setters.
 */
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"

#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/printer_test_doc.h"
#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/button_row_height.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

PrinterSectionFrame::PrinterSectionFrame(const QString &title, const std::optional<QString> &help, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  SectionHeader::Setup header;
  header.title = title;
  header.subtitle = help;
  header.insets = QMargins(4, 8, 4, 6);
  column->addWidget(new SectionHeader(header, this));
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  // This layout belongs to the card, so a widget added through body() becomes a child of the card,
  // even if it was created with the section as its parent.
  body_ = new QVBoxLayout(card);
  body_->setContentsMargins(16, 14, 16, 14);
  body_->setSpacing(10);
  column->addWidget(card);
}

// The first match returns, so a configured network printer hides every other choice.
ActivePrinterLine activePrinterLine(ProviderContainer &container, bool bn) {
  const PrinterNetworkSettings network = container.read(printerNetworkSettingsProvider);
  if (network.isConfigured()) {
    // Only the outer spaces of the host are dropped: " till " with port 9100 reads "till:9100".
    const QString address = network.host.trimmed() + QLatin1Char(':') + QString::number(network.port);
    return {trEnBn(bn, QStringLiteral("Network — "), QStringLiteral("নেটওয়ার্ক — ")) + address, QStringLiteral("printer"), true};
  }
  const std::optional<QString> usb = container.read(usbPrinterNameProvider);
  // An empty stored name counts as none and lets the Bluetooth id have its turn.
  if (usb && !usb->isEmpty()) return {QStringLiteral("USB — ") + *usb, QStringLiteral("printer"), true};
  const std::optional<QString> bluetooth = container.read(lastUsedPrinterIdProvider);
  if (bluetooth && !bluetooth->isEmpty()) {
    return {trEnBn(bn, QStringLiteral("Bluetooth — "), QStringLiteral("ব্লুটুথ — ")) + *bluetooth, QStringLiteral("printer"), true};
  }
  const AsyncValue<bool> builtIn = container.read(sunmiAvailableProvider);
  // The value is read only once the probe has finished with one. Until then the built-in printer
  // does not count, and the answer falls through to no printer.
  if (!builtIn.isLoading() && builtIn.hasValue() && builtIn.value() && container.read(sunmiEnabledProvider)) {
    return {trEnBn(bn, QStringLiteral("Sunmi — built-in printer"), QStringLiteral("সানমি — বিল্ট-ইন প্রিন্টার")),
            QStringLiteral("printer"), true};
  }
  return {trEnBn(bn, QStringLiteral("No printer configured"), QStringLiteral("কোনো প্রিন্টার সেট করা নেই")),
          QStringLiteral("wifi-off"), false};
}

QString testPrintOutcomeText(TestPrintOutcome outcome, bool bn) {
  switch (outcome) {
    case TestPrintOutcome::sent:
      return trEnBn(bn, QStringLiteral("Test print sent to the printer."), QStringLiteral("টেস্ট প্রিন্ট পাঠানো হয়েছে।"));
    case TestPrintOutcome::noPrinter:
      return trEnBn(bn, QStringLiteral("No printer configured"), QStringLiteral("কোনো প্রিন্টার সেট করা নেই"));
    case TestPrintOutcome::notReady:
      // Leaves the switch for the shared return below, which also answers for a value outside the
      // enum.
      break;
  }
  return trEnBn(bn, QStringLiteral("Printer not ready."), QStringLiteral("প্রিন্টার প্রস্তুত নয়।"));
}

// The container is read only before the first co_await, so the job works on one fixed set of
// settings. Those reads stand outside the try: an exception from them reaches the awaiting caller
// instead of becoming notReady.
QCoro::Task<TestPrintOutcome> printPageTestReceipt(ProviderContainer &container) {
  ReceiptDoc doc =
      buildPrinterTestDoc(container.read(brandNameProvider), container.read(paperWidthProvider), *container.read(clockProvider));
  // The printer of this moment, not followed: a change while it prints does not redirect the job.
  const std::shared_ptr<Printer> printer = container.read(posPrinterProvider);
  // The placeholder prints nowhere: saying "sent" would tell the shop a printer works that is not there.
  if (!printer || dynamic_cast<FakePrinter *>(printer.get())) co_return TestPrintOutcome::noPrinter;
  try {
    // The document is moved away and cannot be used after this. The local shared_ptr keeps the
    // printer alive across both awaits.
    QByteArray bytes = co_await renderEscPos(std::move(doc));
    const bool printed = co_await printer->printBytes(std::move(bytes));
    // A printer that answers false and one that throws both end as notReady; only the throw is
    // reported.
    co_return printed ? TestPrintOutcome::sent : TestPrintOutcome::notReady;
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("printer test print"), std::current_exception());
  }
  co_return TestPrintOutcome::notReady;
}

PrinterActionButton::PrinterActionButton(const QString &key, const QString &text, const QString &busyText, QWidget *parent)
    : QWidget(parent), button_(new QPushButton(text, this)), text_(text), busyText_(busyText) {
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  button_->setObjectName(key);
  button_->setProperty("variant", QStringLiteral("outlined"));
  button_->setMinimumHeight(40);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The ring turns inside the button, where an icon would stand, before the words that say what it waits for.
  spinner_ = new ButtonSpinner(16, ColorToken::accent, button_);
  // The spinner's name comes from the button's: "scanner-test-button" gives
  // "scanner-test-button-busy".
  spinner_->setObjectName(key + QStringLiteral("-busy"));
  spinner_->hide();
  line->addWidget(button_, 1);
}

void PrinterActionButton::setBusy(bool busy) {
  // Both texts are stored, so repeated calls with the same value do no harm. The empty icon is
  // passed because this button has none of its own.
  button_->setText(busy ? busyText_ : text_);
  ButtonSpinner::showInIconPlace(button_, spinner_, busy, QIcon());
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer would disable
// the whole wrapper and skip the focus step.
void PrinterActionButton::setEnabled(bool enabled) {
  // Has to come before the disabling, since Qt takes the focus away from a widget once it is
  // disabled.
  if (!enabled) keepSettingsFocus(this);
  button_->setEnabled(enabled);
}

QPushButton *printerChoiceRow(const QString &key, const QString &name, const QString &subtitle, bool chosen, QWidget *parent) {
  auto *row = new QPushButton(parent);
  row->setObjectName(key);
  row->setProperty("variant", QStringLiteral("text"));
  // The name is drawn by a child label and the button's own text is empty, so a screen reader
  // needs it set here.
  row->setAccessibleName(name);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(10, 6, 10, 6);
  line->setSpacing(12);
  auto *icon = new QLabel(row);
  icon->setPixmap(themedIcon(QStringLiteral("printer"), ColorToken::fgMuted, parent).pixmap(20, 20));
  line->addWidget(icon);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(settingsLabel(name, kitTextTheme().bodyMedium, 600, ColorToken::fg, row));
  if (!subtitle.isEmpty()) texts->addWidget(settingsLabel(subtitle, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row));
  line->addLayout(texts, 1);
  if (chosen) {
    auto *check = new QLabel(row);
    check->setObjectName(key + QStringLiteral("-chosen"));
    check->setPixmap(themedIcon(QStringLiteral("check-circle-fill"), ColorToken::success, parent).pixmap(20, 20));
    line->addWidget(check);
  }
  // Clicks on a label must reach the button beneath. This runs after the check mark is added so
  // that it is covered too; findChildren also finds the labels placed through the nested layout.
  for (QLabel *label : row->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A push button sizes itself from its own text and icon, not from a layout inside it, so the
  // height is given: 44 for a name alone, 56 with a second line.
  holdButtonRowHeight(row, subtitle.isEmpty() ? 44 : 56);
  return row;
}

QLabel *printerMutedLine(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
}

}  // namespace tavro
