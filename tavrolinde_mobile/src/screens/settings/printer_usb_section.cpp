// The USB printer: one of the printers installed on this computer, listed on request and picked by a tap.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

// Creates fixed widgets plus an empty rows_ layout that refresh() fills. Printers are not listed
// here, only after a press of the button; what does run at once is the check of the stored choice,
// so a missing printer is reported without a listing.
UsbPrinterSection::UsbPrinterSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("usb-printer-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("USB printer"), QStringLiteral("USB প্রিন্টার")),
                                        trEnBn(bn, QStringLiteral("Pick one of the printers installed on this computer."),
                                               QStringLiteral("সিস্টেমে ইনস্টল করা প্রিন্টার থেকে একটি বেছে নিন।")),
                                        this);
  column->addWidget(frame);
  list_ = new PrinterActionButton(QStringLiteral("usb-refresh-button"),
                                  trEnBn(bn, QStringLiteral("List printers"), QStringLiteral("প্রিন্টার তালিকা")),
                                  trEnBn(bn, QStringLiteral("Listing…"), QStringLiteral("খোঁজা হচ্ছে…")), this);
  frame->body()->addWidget(list_);
  rows_ = new QVBoxLayout;
  rows_->setSpacing(2);
  frame->body()->addLayout(rows_);
  hint_ = printerMutedLine(QString(), this);
  hint_->setObjectName(QStringLiteral("usb-printer-hint"));
  frame->body()->addWidget(hint_);
  // A chosen printer that is gone (renamed, reinstalled as a copy) prints nothing: the section says so.
  missing_ = settingsLabel(QString(), kitTextTheme().bodySmall, 600, ColorToken::danger, this, true);
  missing_->setObjectName(QStringLiteral("usb-printer-missing"));
  missing_->hide();
  frame->body()->addWidget(missing_);
  connect(list_->button(), &QPushButton::clicked, this, [this] { fireAndForget(list(), QStringLiteral("settings.usb_list")); });
  // On a new choice refresh() moves the selection mark at once, and checkChosen() then asks
  // whether that printer is installed and refreshes again with the answer.
  onSettingsChange(this, container_, usbPrinterNameProvider, [this] {
    refresh();
    fireAndForget(checkChosen(), QStringLiteral("settings.usb_check"));
  });
  refresh();
  fireAndForget(checkChosen(), QStringLiteral("settings.usb_check"));
}

// Asks the system whether the chosen printer is installed and remembers the answer for refresh().
// With no choice, or an empty one, there is nothing to ask and it returns early.
QCoro::Task<void> UsbPrinterSection::checkChosen() {
  QPointer<UsbPrinterSection> self(this);
  const std::optional<QString> chosen = container_.read(usbPrinterNameProvider);
  if (!chosen || chosen->isEmpty()) co_return;
  const QString url = *chosen;
  const std::optional<bool> installed = co_await systemPrinterInstalled(url);
  // The section can be destroyed while the coroutine waits, so no member may be touched after a
  // wait until the QPointer has been tested.
  if (!self) co_return;
  // An empty answer means the system could not tell, and the earlier answer stays. The url is
  // stored beside the answer because the choice may have changed during the wait.
  if (installed) chosenInstalled_ = std::make_pair(url, *installed);
  refresh();
}

// Fetches the installed printers and shows them as rows. The listing_ flag keeps a second run from
// starting while one is waiting, and refresh() uses it for the busy button.
QCoro::Task<void> UsbPrinterSection::list() {
  if (listing_) co_return;
  QPointer<UsbPrinterSection> self(this);
  listing_ = true;
  refresh();
  QList<UsbPrinterCandidate> found = co_await listSystemPrinters();
  if (!self) co_return;
  candidates_ = std::move(found);
  listing_ = false;
  refresh();
  // Checks the choice again, since a printer may have been installed or removed since the last
  // check.
  co_await checkChosen();
}

// Carries the found printers over from the section this one replaces, so the user need not list
// them again. The installed check is not copied, because the constructor has started one of its
// own.
void UsbPrinterSection::takeOver(const UsbPrinterSection &before) {
  candidates_ = before.candidates_;
  refresh();
  // A listing still running in the old section delivers its result to that section only, so this
  // one starts its own.
  if (before.listing_) fireAndForget(list(), QStringLiteral("settings.usb_list"));
}

// Rebuilds the rows from candidates_ and decides between the missing warning and the hint. The old
// rows are cleared first; otherwise each call would add the same printers again.
void UsbPrinterSection::refresh() {
  const bool bn = isBengaliContext(this);
  const std::optional<QString> chosen = container_.read(usbPrinterNameProvider);
  list_->setBusy(listing_);
  list_->setEnabled(!listing_);
  clearSettingsLayout(rows_);
  for (const UsbPrinterCandidate &candidate : candidates_) {
    QStringList marks;
    if (candidate.isDefault) marks << trEnBn(bn, QStringLiteral("Default"), QStringLiteral("ডিফল্ট"));
    if (!candidate.isAvailable) marks << trEnBn(bn, QStringLiteral("Offline"), QStringLiteral("অফলাইন"));
    const QString url = candidate.url;
    // An empty choice equals no url, so no row is marked then. The marks read, for example,
    // "Default · Offline", and an offline printer can still be picked.
    QPushButton *row = printerChoiceRow(QStringLiteral("usb-printer-") + url, candidate.name, marks.join(QStringLiteral(" · ")),
                                        chosen == url, this);
    connect(row, &QPushButton::clicked, this, [this, url] {
      fireAndForget(container_.notifier(usbPrinterNameProvider).setUrl(url), QStringLiteral("settings.usb_pick"));
    });
    rows_->addWidget(row);
  }
  // The warning needs a definite "not installed" for the very printer now chosen. If the stored
  // answer is for printer A and the choice is now B, nothing is shown until the check for B
  // returns.
  const bool missing = chosen && !chosen->isEmpty() && chosenInstalled_ && chosenInstalled_->first == *chosen &&
                       !chosenInstalled_->second;
  missing_->setVisible(missing);
  if (missing) {
    missing_->setText(trEnBn(bn, QStringLiteral("The chosen printer is missing: \"%1\" is no longer installed on this computer. "
                                                "Receipts are not printed until you choose a printer from the list."),
                             QStringLiteral("বেছে নেওয়া প্রিন্টারটি নেই: \"%1\" এই কম্পিউটারে আর ইনস্টল করা নেই। "
                                            "তালিকা থেকে একটি প্রিন্টার বেছে না নেওয়া পর্যন্ত রসিদ প্রিন্ট হবে না।"))
                          .arg(*chosen));
  }
  // With rows on screen the selection is visible there, so the hint with the stored choice is
  // needed only when no list is shown and none is being fetched.
  const bool showHint = candidates_.isEmpty() && !listing_;
  hint_->setVisible(showHint);
  if (showHint) {
    hint_->setText(chosen && !chosen->isEmpty()
                       ? trEnBn(bn, QStringLiteral("Selected: "), QStringLiteral("নির্বাচিত: ")) + *chosen
                       : trEnBn(bn, QStringLiteral("Tap \"List printers\" to choose one."),
                                QStringLiteral("তালিকা দেখতে \"প্রিন্টার তালিকা\" চাপুন।")));
  }
}

}  // namespace tavro
