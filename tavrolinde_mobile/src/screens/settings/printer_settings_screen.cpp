/*
 * Assembles the printers page and keeps it in step with the device while it is open. One pass lays
 * out the header, the scroll area and the fixed sections, picking them by the user's role; a
 * second pass, which can be repeated, inserts or hides the sections that depend on hardware or on
 * a configured printer. Changes in those settings rerun only the second pass. A language switch
 * rebuilds everything, and the old sections stay alive just long enough to hand their running work
 * to the new ones.
 */
#include "tavrolinde_mobile/src/screens/settings/printer_settings_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

PrinterSettingsScreen::PrinterSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("printer-settings-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Must come after the outer layout is installed, which build() fetches through layout(), and
  // before the subscriptions, whose callback needs column_.
  build(isBengaliContext(parent ? parent : this));
  onSettingsChange(this, container_, sunmiAvailableProvider, [this] { placeSections(); });
  onSettingsChange(this, container_, printerConfiguredProvider, [this] { placeSections(); });
  // A language switched while the page is open: its sections are made again in it, with what was typed
  // into them kept (their settings are the printer's own, kept outside the page).
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bn_) return;
    // Collected while only the old fields exist, and restored after they are deleted, so old and
    // new fields are never mixed.
    const SettingsTypedFields typed = settingsTypedFieldsOf(this);
    // A scan or a listing that runs, and the printers found, move over to the sections made again.
    const QPointer<BluetoothPrinterSection> bluetooth = qobject_cast<BluetoothPrinterSection *>(bluetooth_.data());
    const QPointer<UsbPrinterSection> usb = qobject_cast<UsbPrinterSection *>(usb_.data());
    auto *outer = static_cast<QVBoxLayout *>(layout());
    QList<QWidget *> before;
    // takeAt gives up the layout item but leaves its widget a child of the page. The item is
    // deleted here; the widget waits in `before`.
    while (QLayoutItem *item = outer->takeAt(0)) {
      if (item->widget()) before.append(item->widget());
      delete item;
    }
    for (QWidget *widget : std::as_const(before)) widget->hide();
    build(isBengaliContext(this));
    // Both sections must be alive for the handover, so it stands between build() and the deletion.
    // Nothing moves if either one does not exist.
    if (auto *now = qobject_cast<BluetoothPrinterSection *>(bluetooth_.data()); now && bluetooth) now->takeOver(*bluetooth);
    if (auto *now = qobject_cast<UsbPrinterSection *>(usb_.data()); now && usb) now->takeOver(*usb);
    // Deletes the old header and scroll area, and with the latter every old section inside it.
    qDeleteAll(before);
    restoreSettingsTypedFields(this, typed);
  });
}

void PrinterSettingsScreen::build(bool bn) {
  bn_ = bn;
  auto *outer = static_cast<QVBoxLayout *>(layout());
  QToolButton *back = settingsBackButton(router_, QStringLiteral("printer-settings-back"), this);
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("Printers & hardware"), QStringLiteral("প্রিন্টার ও হার্ডওয়্যার")),
                                          QString(), {}, back, this));
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("printer-settings-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outer->addWidget(scroll, 1);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centre = new QHBoxLayout(sheet);
  centre->setContentsMargins(16, 8, 16, 24);
  auto *list = new QWidget(sheet);
  list->setMaximumWidth(760);
  column_ = new QVBoxLayout(list);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // Centred by stretches, not by alignment: an aligned item loses the height its wrapped texts need.
  centre->addStretch(1);
  // The list takes nearly all the width up to its limit of 760. With 968 pixels between the
  // margins its share would be about 949; the limit holds it at 760 and leaves 104 on each side.
  centre->addWidget(list, 100);
  centre->addStretch(1);
  scroll->setWidget(sheet);

  // In the page's order; the ones a platform or a setting decides are placed by placeSections.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // Nobody signed in means no right to manage. The role is compared exactly, case included, and
  // only once per build.
  manages_ = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  column_->addWidget(new ActivePrinterCard(container_, list));
  if (manages_) {
    column_->addWidget(new NetworkPrinterSection(container_, list));
    column_->addWidget(new PaperWidthSection(container_, list));
    column_->addWidget(new PrintStationSection(container_, list));
  } else {
    auto *note = settingsLabel(trEnBn(bn, QStringLiteral("Only an owner or admin can set up this device's printers, the print "
                                                         "station and the cash drawer."),
                                      QStringLiteral("শুধু মালিক বা অ্যাডমিন এই ডিভাইসের প্রিন্টার, প্রিন্ট স্টেশন ও ক্যাশ "
                                                     "ড্রয়ার সেট করতে পারেন।")),
                               kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, list, true);
    note->setObjectName(QStringLiteral("printer-settings-no-right"));
    column_->addWidget(note);
  }
  column_->addWidget(new ScannerSection(container_, list));
  column_->addStretch(1);
  // During a rebuild these still point at the old sections, which are not deleted yet. Without the
  // reset placeSections() would take the slots as filled and the new page would lack those
  // sections.
  builtIn_ = bluetooth_ = usb_ = drawer_ = nullptr;
  placeSections();
}

// Can run any number of times: a section is made when first wanted and afterwards only shown or
// hidden, so it keeps its state while hidden.
void PrinterSettingsScreen::placeSections() {
  if (!manages_) return;
  QWidget *list = column_->parentWidget();
  const PosHardwareCapabilities can = container_.read(posHardwareProvider)->capabilities();
  const AsyncValue<bool> builtIn = container_.read(sunmiAvailableProvider);
  const auto place = [&](QPointer<QWidget> &slot, bool wanted, int after, auto make) {
    if (wanted && !slot) {
      slot = make();
      // With the card at 0, the built-in section goes in at 1 and the network section moves from 1
      // to 2. That is why each call below looks its neighbour up afresh.
      column_->insertWidget(after + 1, slot);
    }
    if (slot) slot->setVisible(wanted);
  };
  const auto indexOf = [this](const char *name) {
    for (int i = 0; i < column_->count(); ++i) {
      // Null for the stretch at the end of the column, hence the check before the name is read.
      QWidget *widget = column_->itemAt(i)->widget();
      if (widget && widget->objectName() == QLatin1String(name)) return i;
    }
    // A name that is not found gives 0, which puts the new section right after the first item.
    return 0;
  };
  // While the probe is still loading the section is not wanted; the subscription calls again when
  // the answer arrives.
  place(builtIn_, !builtIn.isLoading() && builtIn.hasValue() && builtIn.value(), indexOf("active-printer-card"),
        [&] { return new SunmiPrinterSection(container_, list); });
  place(bluetooth_, can.bluetoothPrinter, indexOf("network-printer-section"),
        [&] { return new BluetoothPrinterSection(container_, list); });
  // A Bluetooth section counts as the neighbour even when hidden, since its slot stays filled.
  place(usb_, can.usbPrinter, bluetooth_ ? indexOf("bt-printer-section") : indexOf("network-printer-section"),
        [&] { return new UsbPrinterSection(container_, list); });
  // Either a drawer reported by the hardware or a configured printer is enough, so this section
  // can appear or vanish as printers are set up.
  place(drawer_, can.cashDrawer || container_.read(printerConfiguredProvider), indexOf("scanner-section"),
        [&] { return new CashDrawerSection(container_, list); });
}

}  // namespace tavro
