// The built-in printer of a terminal that has one: its switch and a test print on the built-in printer
// itself, whichever printer receipts go to.
#include "tavrolinde_mobile/src/hardware/printer/printer_test_doc.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace builtin_section_detail {

// The test on a printer made for it; released afterwards however the print ended.
QCoro::Task<bool> printOnNewBuiltIn(ProviderContainer &container) {
  // The container is used only up to the creation of the printer, before the first co_await, so
  // the rest of the task runs on local values alone.
  ReceiptDoc doc =
      buildPrinterTestDoc(container.read(brandNameProvider), container.read(paperWidthProvider), *container.read(clockProvider));
  // Held in the coroutine's own frame, so the printer lives until the task ends even if the page
  // is closed meanwhile.
  const std::shared_ptr<Printer> printer = container.read(builtInPrinterFactoryProvider)();
  bool printed = false;
  // Faults from rendering and from sending are both reported and end as false, since printed
  // changes only after printBytes() has returned.
  try {
    QByteArray bytes = co_await renderEscPos(std::move(doc));
    printed = co_await printer->printBytes(std::move(bytes));
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("built-in printer test print"), std::current_exception());
  }
  // Stands after the try block because C++ allows no co_await inside a catch handler. Both the
  // normal and the failed path come through here, which is what releases the printer after a
  // fault.
  co_await printer->disconnect();
  co_return printed;
}

}  // namespace builtin_section_detail

SunmiPrinterSection::SunmiPrinterSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("sunmi-printer-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(
      trEnBn(bn, QStringLiteral("Built-in printer (Sunmi)"), QStringLiteral("বিল্ট-ইন প্রিন্টার (সানমি)")),
      trEnBn(bn,
             QStringLiteral("A built-in thermal printer was detected on this Sunmi device — receipts print straight to it, no "
                            "pairing needed."),
             QStringLiteral("এই সানমি ডিভাইসে বিল্ট-ইন থার্মাল প্রিন্টার শনাক্ত হয়েছে — রসিদ সরাসরি এখানে প্রিন্ট হবে, কোনো পেয়ারিং লাগবে না।")),
      this);
  column->addWidget(frame);
  auto *row = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Use the built-in printer"), QStringLiteral("বিল্ট-ইন প্রিন্টার ব্যবহার করুন")),
                                 kitTextTheme().bodyMedium, 600, ColorToken::fg, this, true));
  texts->addWidget(printerMutedLine(trEnBn(bn, QStringLiteral("Turn off to use an external Bluetooth / network printer instead."),
                                           QStringLiteral("বন্ধ করলে বাইরের ব্লুটুথ/নেটওয়ার্ক প্রিন্টার ব্যবহার হবে।")),
                                    this));
  row->addLayout(texts, 1);
  toggle_ = new QCheckBox(this);
  toggle_->setObjectName(QStringLiteral("sunmi-builtin-toggle"));
  toggle_->setAccessibleName(trEnBn(bn, QStringLiteral("Use the built-in printer"), QStringLiteral("বিল্ট-ইন প্রিন্টার ব্যবহার করুন")));
  row->addWidget(toggle_, 0, Qt::AlignVCenter);
  frame->body()->addLayout(row);
  // Listens to clicked, not toggled: refresh() calls setChecked(), which emits toggled but not
  // clicked, so showing the stored value never writes it back.
  connect(toggle_, &QCheckBox::clicked, this, [this](bool on) {
    fireAndForget(container_.notifier(sunmiEnabledProvider).setEnabled(on), QStringLiteral("settings.sunmi_switch"));
  });
  test_ = new PrinterActionButton(QStringLiteral("sunmi-test-print"), trEnBn(bn, QStringLiteral("Test print"), QStringLiteral("টেস্ট প্রিন্ট")),
                                  trEnBn(bn, QStringLiteral("Printing…"), QStringLiteral("প্রিন্ট হচ্ছে…")), this);
  frame->body()->addWidget(test_);
  connect(test_->button(), &QPushButton::clicked, this,
          [this] { fireAndForget(testPrint(), QStringLiteral("settings.sunmi_test")); });
  // The switch is stored asynchronously, and this callback brings the result back to the page: the
  // test button becomes usable once the stored value is on.
  onSettingsChange(this, container_, sunmiEnabledProvider, [this] { refresh(); });
  refresh();
}

void SunmiPrinterSection::refresh() {
  const bool on = container_.read(sunmiEnabledProvider);
  // The box follows the stored setting, not the last click, so any refresh() puts it back in line
  // with the store.
  toggle_->setChecked(on);
  test_->setBusy(printing_);
  // Two conditions must hold: the built-in printer is switched on and no test is running. With the
  // switch off the button is disabled even when idle.
  test_->setEnabled(on && !printing_);
}

QCoro::Task<void> SunmiPrinterSection::testPrint() {
  // Repeats the button's conditions against the stored value, because the switch may have changed
  // since the button was last drawn.
  if (printing_ || !container_.read(sunmiEnabledProvider)) co_return;
  // The print may outlast the page. After the await the section is reached only through this
  // pointer, and the language is fixed beforehand.
  QPointer<SunmiPrinterSection> self(this);
  const bool bn = isBengaliContext(this);
  printing_ = true;
  refresh();
  bool printed = false;
  {
    SectionBusyGuard busy(this, [this] {
      printing_ = false;
      refresh();
    });
    // Goes straight to a new built-in printer instead of through printPageTestReceipt(), which is
    // why the result is a plain bool with two messages and not a TestPrintOutcome.
    printed = co_await builtin_section_detail::printOnNewBuiltIn(container_);
  }
  // The print has run to its end by now; a closed page only loses the message.
  if (!self) co_return;
  settingsSnack(self, printed ? trEnBn(bn, QStringLiteral("Test print sent"), QStringLiteral("টেস্ট প্রিন্ট পাঠানো হয়েছে"))
                              : trEnBn(bn, QStringLiteral("Test print failed — check the printer"),
                                       QStringLiteral("টেস্ট প্রিন্ট ব্যর্থ — প্রিন্টার চেক করুন")));
}

}  // namespace tavro
