// The USB printer: one of the printers installed on this computer, listed on request and picked by a tap.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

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
  connect(list_->button(), &QPushButton::clicked, this, [this] { fireAndForget(list(), QStringLiteral("settings.usb_list")); });
  onSettingsChange(this, container_, usbPrinterNameProvider, [this] { refresh(); });
  refresh();
}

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
}

void UsbPrinterSection::takeOver(const UsbPrinterSection &before) {
  candidates_ = before.candidates_;
  refresh();
  if (before.listing_) fireAndForget(list(), QStringLiteral("settings.usb_list"));
}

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
    QPushButton *row = printerChoiceRow(QStringLiteral("usb-printer-") + url, candidate.name, marks.join(QStringLiteral(" · ")),
                                        chosen == url, this);
    connect(row, &QPushButton::clicked, this, [this, url] {
      fireAndForget(container_.notifier(usbPrinterNameProvider).setUrl(url), QStringLiteral("settings.usb_pick"));
    });
    rows_->addWidget(row);
  }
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
