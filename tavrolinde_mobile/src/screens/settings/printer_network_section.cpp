// The network printer: a raw-TCP receipt printer on the shop's LAN, by host and port. The fields follow
// the stored settings only when those change, so text being typed survives everything else.
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavro {

// Reads a port from typed text, or gives none. "9100" builds up as 9, 91, 910, 9100 and is
// accepted; "70000" passes the digit check but fails the range check; "00080" gives 80.
std::optional<int> NetworkPrinterSection::parsePort(const QString &text) {
  const QString trimmed = trimText(text);
  // Five characters are enough for 65535 and keep the sum at 99999 or below, so the int can't
  // overflow in the loop. The price is that "009100" is refused for its length.
  if (trimmed.isEmpty() || trimmed.size() > 5) return std::nullopt;
  int port = 0;
  for (const QChar ch : trimmed) {
    // Only ASCII digits count. Bengali digits such as "৯১০০" lie outside this range and are
    // refused, and so are signs and inner spaces.
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    port = port * 10 + (ch.unicode() - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// Checks only that there is a text without white space in it; it doesn't judge whether the host is
// a real address. save() adds the check that it belongs to the shop's network.
std::optional<QString> NetworkPrinterSection::parseHost(const QString &text) {
  const QString trimmed = trimText(text);
  // The Unicode option lets \s match spaces beyond ASCII too, such as a no-break space pasted
  // along with an address. The expression is static, so it is built once.
  static const QRegularExpression space(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
  if (trimmed.isEmpty() || trimmed.contains(space)) return std::nullopt;
  return trimmed;
}

NetworkPrinterSection::NetworkPrinterSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("network-printer-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(
      trEnBn(bn, QStringLiteral("Network printer (WiFi/LAN)"), QStringLiteral("নেটওয়ার্ক প্রিন্টার (WiFi/LAN)")),
      trEnBn(bn,
             QStringLiteral("One LAN printer can be shared by every counter device — recommended for multi-device pharmacies "
                            "(Xprinter/Rongta ~৳6,000-8,000)."),
             QStringLiteral("একটি LAN প্রিন্টার প্রতিটি কাউন্টার ডিভাইস শেয়ার করতে পারে — একাধিক ডিভাইসের ফার্মেসির জন্য সুপারিশকৃত "
                            "(Xprinter/Rongta ~৳৬,০০০-৮,০০০)।")),
      this);
  column->addWidget(frame);
  QVBoxLayout *body = frame->body();

  auto *row = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Enable network printer"), QStringLiteral("নেটওয়ার্ক প্রিন্টার চালু")),
                                 kitTextTheme().bodyMedium, 600, ColorToken::fg, this, true));
  texts->addWidget(printerMutedLine(trEnBn(bn, QStringLiteral("When enabled, this printer takes priority over USB/Bluetooth."),
                                           QStringLiteral("চালু থাকলে এটি USB/Bluetooth-এর বদলে ব্যবহার হবে।")),
                                    this));
  row->addLayout(texts, 1);
  enable_ = new QCheckBox(this);
  enable_->setObjectName(QStringLiteral("network-printer-enable"));
  enable_->setAccessibleName(trEnBn(bn, QStringLiteral("Enable network printer"), QStringLiteral("নেটওয়ার্ক প্রিন্টার চালু")));
  row->addWidget(enable_, 0, Qt::AlignVCenter);
  body->addLayout(row);

  // Builds one labelled input and adds it to the given row. It captures by reference, so it must
  // not be kept beyond this constructor. The stretch values 3 and 1 give the host three parts of
  // the spare width for each part of the port.
  const auto field = [&](const char *key, const QString &label, const char *hint, int stretch, QHBoxLayout *into) {
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(settingsLabel(label, kitTextTheme().labelMedium, std::nullopt, ColorToken::fgMuted, this));
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setPlaceholderText(QString::fromLatin1(hint));
    edit->setAccessibleName(label);
    edit->setMinimumHeight(38);
    box->addWidget(edit);
    into->addLayout(box, stretch);
    return edit;
  };
  auto *fields = new QHBoxLayout;
  fields->setSpacing(12);
  host_ = field("network-printer-host", trEnBn(bn, QStringLiteral("Printer host/IP"), QStringLiteral("প্রিন্টার হোস্ট/IP")),
                "192.168.1.50", 3, fields);
  port_ = field("network-printer-port", trEnBn(bn, QStringLiteral("Port"), QStringLiteral("পোর্ট")), "9100", 1, fields);
  // Only a hint to on-screen keyboards: other text can still be typed or pasted, so parsePort()
  // remains the real check.
  port_->setInputMethodHints(Qt::ImhDigitsOnly);
  body->addLayout(fields);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // Adds each button to the row as it is made, so the order of the calls below is the order on the
  // page.
  const auto button = [&](const char *key, const QString &text, const char *variant) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(key));
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setMinimumHeight(38);
    buttons->addWidget(b);
    return b;
  };
  save_ = button("network-printer-save", trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সেভ করুন")), "filled");
  clear_ = button("network-printer-clear", trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("মুছুন")), "outlined");
  test_ = button("network-printer-test", trEnBn(bn, QStringLiteral("Test print"), QStringLiteral("টেস্ট প্রিন্ট")), "outlined");
  buttons->addStretch(1);
  body->addLayout(buttons);
  status_ = printerMutedLine(QString(), this);
  status_->setObjectName(QStringLiteral("network-printer-status"));
  body->addWidget(status_);

  // clicked fires for the user's own action only, so the setChecked() in refresh() doesn't start
  // another write.
  connect(enable_, &QCheckBox::clicked, this,
          [this](bool on) { fireAndForget(setEnabledTo(on), QStringLiteral("settings.network_printer")); });
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("settings.network_printer")); });
  connect(clear_, &QPushButton::clicked, this, [this] { fireAndForget(clear(), QStringLiteral("settings.network_printer")); });
  connect(test_, &QPushButton::clicked, this, [this] { fireAndForget(testPrint(), QStringLiteral("settings.network_printer")); });
  onSettingsChange(this, container_, printerNetworkSettingsProvider, [this] { refresh(); });
  refresh();
}

void NetworkPrinterSection::refresh() {
  const bool bn = isBengaliContext(this);
  const PrinterNetworkSettings settings = container_.read(printerNetworkSettingsProvider);
  // synced_ holds the settings last copied into the fields. While the stored ones equal it, for
  // example when only busy_ changed, the typed text is left alone; a real change overwrites both
  // fields.
  if (synced_ != settings) {
    synced_ = settings;
    host_->setText(settings.host);
    port_->setText(QString::number(settings.port));
  }
  // Must come before the setEnabled() calls below, because Qt takes the keyboard focus away from a
  // widget when it is disabled.
  if (busy_) keepSettingsFocus(this);
  enable_->setChecked(settings.enabled);
  enable_->setEnabled(!busy_);
  host_->setEnabled(settings.enabled && !busy_);
  port_->setEnabled(settings.enabled && !busy_);
  save_->setEnabled(settings.enabled && !busy_);
  clear_->setEnabled(!busy_);
  // Depends on the stored settings, not on the text in the fields, so a host that was typed but
  // not saved doesn't enable the test.
  test_->setEnabled(settings.isConfigured() && !busy_);
  status_->setText(settings.isConfigured()
                       ? trEnBn(bn, QStringLiteral("Active: "), QStringLiteral("সক্রিয়: ")) + settings.host + QLatin1Char(':') +
                             QString::number(settings.port)
                       : trEnBn(bn, QStringLiteral("No network printer configured yet."),
                                QStringLiteral("এখনও কোনো নেটওয়ার্ক প্রিন্টার সেট করা নেই।")));
}

QCoro::Task<void> NetworkPrinterSection::setEnabledTo(bool enabled) {
  if (busy_) co_return;
  busy_ = true;
  // The click has already flipped the box. This call sets it back to the stored value and disables
  // it, so it shows the new state only once the setting is stored.
  refresh();
  SectionBusyGuard busy(this, [this] {
    busy_ = false;
    refresh();
  });
  co_await container_.notifier(printerNetworkSettingsProvider).setEnabled(enabled);
}

QCoro::Task<void> NetworkPrinterSection::save() {
  // Saving needs the printer switched on, the same rule that refresh() applies to the button and
  // the two fields.
  if (busy_ || !container_.read(printerNetworkSettingsProvider).enabled) co_return;
  const std::optional<QString> host = parseHost(host_->text());
  const std::optional<int> port = parsePort(port_->text());
  // Both values must be valid before either is stored. busy_ isn't set yet, so this return and the
  // next one have nothing to undo, and the typed text stays for correction.
  if (!host || !port) {
    settingsSnack(this, trEnBn(this, QStringLiteral("Enter a valid host/IP and port (1–65535)."),
                               QStringLiteral("বৈধ হোস্ট/IP এবং পোর্ট (১–৬৫৫৩৫) দিন।")));
    co_return;
  }
  // Receipts carry customers' names and phones: they go only to a printer on the shop's own network.
  if (!isShopNetworkHost(*host)) {
    settingsSnack(this, trEnBn(this,
                               QStringLiteral("Enter a printer on this shop's network: a local address such as 192.168.1.50, "
                                              "or a name ending in .local."),
                               QStringLiteral("এই দোকানের নেটওয়ার্কের প্রিন্টার দিন: 192.168.1.50-এর মতো লোকাল ঠিকানা, "
                                              "অথবা .local দিয়ে শেষ হওয়া নাম।")));
    co_return;
  }
  // Blocks the other writes from here on. Host and port were copied out of the fields above, so
  // nothing later in the task reads the widgets' text.
  busy_ = true;
  refresh();
  SectionBusyGuard busy(this, [this] {
    busy_ = false;
    refresh();
  });
  co_await container_.notifier(printerNetworkSettingsProvider).setSettings(*host, *port);
}

// Unlike save(), this works while the printer is switched off, so an old address can be removed
// without enabling it first. The fields then take whatever the cleared settings hold, through
// refresh().
QCoro::Task<void> NetworkPrinterSection::clear() {
  if (busy_) co_return;
  busy_ = true;
  refresh();
  SectionBusyGuard busy(this, [this] {
    busy_ = false;
    refresh();
  });
  co_await container_.notifier(printerNetworkSettingsProvider).clear();
}

QCoro::Task<void> NetworkPrinterSection::testPrint() {
  QPointer<NetworkPrinterSection> self(this);
  const bool bn = isBengaliContext(this);
  // Only the container is passed on, so text not yet saved in the fields has no part in the test.
  const TestPrintOutcome outcome = co_await printPageTestReceipt(container_);
  // The page may have been closed during the print; then the outcome is dropped without a message.
  if (self) settingsSnack(self, testPrintOutcomeText(outcome, bn));
}

}  // namespace tavro
