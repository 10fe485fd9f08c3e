// The barcode scanner this device has, and one test scan.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The texts and the scanner's name are chosen once, here; refresh() later touches only the button.
ScannerSection::ScannerSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("scanner-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("Scanner"), QStringLiteral("স্ক্যানার")), std::nullopt, this);
  column->addWidget(frame);
  const PosHardwareCapabilities can = container_.read(posHardwareProvider)->capabilities();
  QString name = trEnBn(bn, QStringLiteral("No scanner"), QStringLiteral("কোনো স্ক্যানার নেই"));
  QString icon = QStringLiteral("keyboard");
  // The camera wins when the device has both kinds. The keyboard branch sets no icon because
  // "keyboard" is already the default, which also stands beside "No scanner".
  if (can.cameraScanner) {
    name = trEnBn(bn, QStringLiteral("Camera scanner"), QStringLiteral("ক্যামেরা স্ক্যানার"));
    icon = QStringLiteral("camera");
  } else if (can.keyboardScanner) {
    name = trEnBn(bn, QStringLiteral("USB keyboard scanner"), QStringLiteral("USB কীবোর্ড স্ক্যানার"));
  }
  auto *line = new QHBoxLayout;
  line->setSpacing(10);
  auto *mark = new QLabel(this);
  mark->setPixmap(themedIcon(icon, ColorToken::fgMuted, parent ? parent : this).pixmap(20, 20));
  line->addWidget(mark);
  QLabel *kind = settingsLabel(name, kitTextTheme().bodyMedium, 600, ColorToken::fg, this);
  kind->setObjectName(QStringLiteral("scanner-kind"));
  line->addWidget(kind, 1);
  frame->body()->addLayout(line);
  test_ = new PrinterActionButton(QStringLiteral("scanner-test-button"), trEnBn(bn, QStringLiteral("Test scan"), QStringLiteral("টেস্ট স্ক্যান")),
                                  trEnBn(bn, QStringLiteral("Scanning…"), QStringLiteral("স্ক্যান হচ্ছে…")), this);
  frame->body()->addWidget(test_);
  connect(test_->button(), &QPushButton::clicked, this, [this] { fireAndForget(testScan(), QStringLiteral("settings.test_scan")); });
  refresh();
}

void ScannerSection::refresh() {
  const PosHardwareCapabilities can = container_.read(posHardwareProvider)->capabilities();
  test_->setBusy(scanning_);
  // Needs an idle section and at least one scanner: with only a keyboard scanner the button is
  // enabled while idle and disabled during a scan.
  test_->setEnabled(!scanning_ && (can.cameraScanner || can.keyboardScanner));
}

QCoro::Task<void> ScannerSection::testScan() {
  // A second call during a scan ends at once. Nothing suspends between this check and setting the
  // flag, so two clicks cannot both get through.
  if (scanning_) co_return;
  // The section can be deleted while the scan is awaited, for instance when the page is made again
  // in another language. The language is read now for the same reason: `this` may be gone
  // afterwards.
  QPointer<ScannerSection> self(this);
  const bool bn = isBengaliContext(this);
  // The hardware of this moment, kept alive for the length of the scan.
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  scanning_ = true;
  refresh();
  std::optional<QString> code;
  {
    // The inner block ends the guard before the message is shown, so the button is free again by
    // then. If the section is gone, the guard skips the release, which would otherwise write
    // through a dead `this`.
    SectionBusyGuard busy(this, [this] {
      scanning_ = false;
      refresh();
    });
    try {
      // A throw leaves `code` empty, so after the report the user gets the same message as for a
      // scan that caught nothing.
      code = co_await hardware->scanOnce(this);
    } catch (...) {
      reportUnhandledTaskError(QStringLiteral("scanner test scan"), std::current_exception());
    }
  }
  if (!self) co_return;
  // Both no value and an empty text count as no scan; a code 12345 shows as "Scanned: 12345".
  settingsSnack(self, code && !code->isEmpty() ? trEnBn(bn, QStringLiteral("Scanned: "), QStringLiteral("স্ক্যান: ")) + *code
                                                : trEnBn(bn, QStringLiteral("No scan captured."), QStringLiteral("কোনো স্ক্যান হয়নি।")));
}

}  // namespace tavro
