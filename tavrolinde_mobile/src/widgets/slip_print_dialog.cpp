/*
 * Shows a slip as monospaced text for 58 or 80 mm paper and prints it either as ESC/POS bytes on
 * the thermal printer or as an A4 PDF through the system dialog. The caller's setup supplies the
 * texts and the builders, and the paper width comes from a provider unless a choice in the dialog
 * overrides it. Changes of width and language redraw the content through one path. The two print
 * jobs are coroutines that exclude each other through a pair of flags, and they check that the
 * dialog still exists after each wait before touching it.
 */
#include "tavrolinde_mobile/src/widgets/slip_print_dialog.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/services/app_settings_page_provider.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavro {

namespace slip_print_dialog_detail {

QPushButton *slipButton(QWidget *parent, const QString &text, const QString &key, const char *variant) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // The A4 spinner's position is worked out from this height, so the two change together.
  button->setMinimumHeight(36);
  return button;
}

// The dialog's content and the state of its print jobs. The container and the route are held by
// reference and must outlive it, while the setup is its own copy, replaced as a whole when the
// language changes.
class SlipPrintDialogContent final : public QWidget {
 public:
  SlipPrintDialogContent(ProviderContainer &container, SlipPrintSetup setup, ModalRoute<bool> &route, QWidget *parent)
      : QWidget(parent), container_(container), setup_(std::move(setup)), bn_(isBengaliContext(parent)) {
    // Read from the member because the parameter has already been moved from. The reference serves
    // the constructor only, since retell() later assigns a new setup over it.
    const QString &key = setup_.keyPrefix;
    setObjectName(key + QStringLiteral("-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedPixmap(QStringLiteral("receipt"), ColorToken::accent, 22, this));
    header->addWidget(icon);
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    title_->setMinimumWidth(40);
    // The title's own text width is ignored in the layout, so a long title is cut rather than
    // pushing the width buttons out; it keeps at least 40 pixels.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bindTextColor(title_, ColorToken::fg);
    header->addWidget(title_, 1);
    w58_ = slipButton(this, QStringLiteral("58mm"), key + QStringLiteral("-width-58"), "outlined");
    w80_ = slipButton(this, QStringLiteral("80mm"), key + QStringLiteral("-width-80"), "outlined");
    // A button group is exclusive by default, so checking one width unchecks the other.
    auto *widths = new QButtonGroup(this);
    for (QPushButton *segment : {w58_, w80_}) {
      segment->setCheckable(true);
      widths->addButton(segment);
      header->addWidget(segment);
    }
    header->setSpacing(4);
    column->addLayout(header);
    connect(w58_, &QPushButton::clicked, this, [this] { chooseWidth(ReceiptWidth::mm58); });
    connect(w80_, &QPushButton::clicked, this, [this] { chooseWidth(ReceiptWidth::mm80); });

    preview_ = new QLabel(this);
    preview_->setObjectName(key + QStringLiteral("-preview"));
    preview_->setTextFormat(Qt::PlainText);
    preview_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont mono(QStringLiteral("Noto Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(9);
    preview_->setFont(mono);
    preview_->setContentsMargins(8, 8, 8, 8);
    bindTextColor(preview_, ColorToken::fg);
    auto *frame = new QScrollArea(this);
    frame->setObjectName(key + QStringLiteral("-preview-frame"));
    frame->setWidgetResizable(true);
    frame->setWidget(preview_);
    frame->setMaximumHeight(320);
    frame->setMinimumHeight(200);
    // The object name must be set before this, because it is copied here to build the selectors.
    // They match this frame by name, so the border does not spread to its children.
    bindStyleSheet(frame, [name = frame->objectName()](const ViraroziColors &colors) {
      return QStringLiteral("QScrollArea#%1 { background: %2; border: 1px solid %3; border-radius: 8px; } "
                            "QScrollArea#%1 > QWidget > QWidget { background: %2; }")
          .arg(name, cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
    });
    column->addWidget(frame, 1);

    message_ = new QLabel(this);
    message_->setObjectName(key + QStringLiteral("-message"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setFont(kitFont(kitTextTheme().bodySmall));
    message_->hide();
    column->addWidget(message_);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    close_ = slipButton(this, trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")), key + QStringLiteral("-close"), "text");
    QPushButton *close = close_;
    actions->addWidget(close);
    actions->addStretch(1);
    a4_ = slipButton(this, QStringLiteral("A4"), key + QStringLiteral("-print-a4"), "outlined");
    a4_->setIcon(themedIcon(QStringLiteral("file-earmark-text"), ColorToken::accent, this));
    a4Spinner_ = new ButtonSpinner(14, ColorToken::accent, a4_);
    // The 14 pixel spinner sits in the middle of the 36 pixel height: (36 - 14) / 2 = 11.
    a4Spinner_->move(10, 11);
    a4Spinner_->hide();
    actions->addWidget(a4_);
    print_ = slipButton(this, QString(), key + QStringLiteral("-print-thermal"), "filled");
    print_->setIcon(themedIcon(QStringLiteral("printer"), ColorToken::accentFg, this));
    actions->addWidget(print_);
    column->addLayout(actions);
    // Closes with true, but the value has no meaning to the caller: awaitClosed() drops it.
    connect(close, &QPushButton::clicked, this, [&route] { route.close(true); });
    connect(a4_, &QPushButton::clicked, this, [this] { fireAndForget(printA4(), QStringLiteral("slip.print_a4")); });
    connect(print_, &QPushButton::clicked, this, [this] { fireAndForget(printThermal(), QStringLiteral("slip.print_thermal")); });

    title_->setText(setup_.texts.title);
    // The new value is ignored because rebuild() asks width() again, which lets a width chosen in
    // the dialog win over a change of the preference.
    watch(this, container_, paperWidthProvider, [this](const ReceiptWidth &) { rebuild(); });
    rebuild();
    watchLocale(this, [this] { retell(); });
  }

 private:
  // With no choice made here, the provider's width counts. After a tap on 58mm the answer stays 58
  // for this dialog even if the provider moves to 80, and the provider itself is not written.
  ReceiptWidth width() const { return widthOverride_.value_or(container_.read(paperWidthProvider)); }
  // Both print methods test this and set their flag before their first wait, so a second click
  // cannot start another job in between.
  bool running() const { return printingThermal_ || printingA4_; }

  void chooseWidth(ReceiptWidth width) {
    widthOverride_ = width;
    rebuild();
  }

  // Rewords the open dialog after a language switch. Without an inLanguage builder the dialog
  // keeps the texts it opened with, and a locale event that leaves the language as it was does
  // nothing.
  void retell() {
    if (!setup_.inLanguage || isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    // Kept aside and put back because the assignment replaces the whole setup, including this
    // function. If the new setup came without it, the next switch would find no builder.
    std::function<SlipPrintSetup(bool)> inLanguage = setup_.inLanguage;
    setup_ = inLanguage(bn_);
    setup_.inLanguage = std::move(inLanguage);
    title_->setText(setup_.texts.title);
    close_->setText(trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
    // The message is worded again from its stored function, after setup_ and bn_ have changed, so
    // that it picks up the new texts.
    if (message_->isVisible() && said_) message_->setText(said_(setup_.texts, bn_));
    rebuild();
  }

  // Brings the preview, the checked width and the buttons in line with the current state. The
  // preview uses the same thermal builder and width as printThermal(), so the text shown matches
  // the slip that is rendered.
  void rebuild() {
    const ReceiptWidth shown = width();
    preview_->setText(setup_.thermal(shown).asText());
    w58_->setChecked(shown == ReceiptWidth::mm58);
    w80_->setChecked(shown == ReceiptWidth::mm80);
    refreshButtons();
  }

  // Derives the print buttons from the two job flags, so call it after either flag or the language
  // changes. Both are disabled during a job, but only the one that started it shows progress.
  void refreshButtons() {
    const bool busy = running();
    print_->setEnabled(!busy);
    a4_->setEnabled(!busy);
    print_->setText(printingThermal_ ? trEnBn(bn_, QStringLiteral("Printing…"), QStringLiteral("প্রিন্ট হচ্ছে…"))
                                     : trEnBn(bn_, QStringLiteral("Print"), QStringLiteral("প্রিন্ট")));
    a4Spinner_->setVisible(printingA4_);
    a4_->setIcon(printingA4_ ? QIcon() : themedIcon(QStringLiteral("file-earmark-text"), ColorToken::accent, this));
    // The leading spaces keep the label clear of the spinner, which is drawn over the button where
    // the icon was.
    a4_->setText(printingA4_ ? QStringLiteral("     A4") : QStringLiteral("A4"));
  }

  // What the message line says, worded again when the language is switched.
  using Said = std::function<QString(const SlipPrintTexts &texts, bool bengali)>;
  // Holds which text to show, not the text itself, so after a language switch the same message
  // reads from the new setup.
  static Said saying(QString SlipPrintTexts::*text) {
    return [text](const SlipPrintTexts &texts, bool) { return texts.*text; };
  }
  static Said saying(const char *en, const char *bn) {
    return [en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](const SlipPrintTexts &, bool bengali) { return trEnBn(bengali, en, bn); };
  }

  // Stores how to word the message as well as showing it, for retell(). An empty function, which
  // is what nullptr becomes, hides the line and forgets the old message.
  void setMessage(Said text, bool error) {
    said_ = std::move(text);
    if (!said_) {
      message_->hide();
      return;
    }
    message_->setText(said_(setup_.texts, bn_));
    message_->setProperty("error", error);
    bindTextColor(message_, error ? ColorToken::danger : ColorToken::success);
    message_->show();
  }

  void notice(const QString &text) { showAppSnackBarOn(this, text); }

  // Renders the slip, connects the printer, sends the bytes and reports the outcome. The task may
  // outlive the dialog, so after each wait the QPointer is tested before a member is used. The
  // shared pointers keep the printer and the hardware alive across their own waits.
  QCoro::Task<void> printThermal() {
    if (running()) co_return;
    printingThermal_ = true;
    setMessage(nullptr, false);
    refreshButtons();
    QPointer<SlipPrintDialogContent> self(this);
    std::shared_ptr<Printer> printer;
    std::optional<PosHardwareError> connectError;
    bool sent = false;
    try {
      // The width is read here once, so choosing another width while the job runs changes the
      // preview but not this slip.
      const QByteArray bytes = co_await renderEscPos(setup_.thermal(width()));
      if (!self) co_return;
      printer = container_.read(posPrinterProvider);
      if (const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider)) {
        (void)co_await hardware->connectPrinter();
        if (!self) co_return;
        // A connection error is only remembered: the bytes are still offered to the printer, and
        // its answer decides the message line. The error adds a notice about Bluetooth permission.
        connectError = hardware->lastConnectError();
      }
      if (printer) sent = co_await printer->printBytes(bytes);
    } catch (...) {
      // A slip that cannot be rendered or sent is a failed print, told as one.
      sent = false;
    }
    if (!self) co_return;
    // An empty optional equals neither value, so no notice appears when the connection reported no
    // error. A permanent denial gets the notice with a button to the settings page, a plain denial
    // only a text.
    if (connectError == PosHardwareError::btPermissionPermanentlyDenied) {
      showBluetoothBlockedNotice(this, container_, bn_, setup_.keyPrefix + QStringLiteral("-open-settings"));
    } else if (connectError == PosHardwareError::btPermissionDenied) {
      notice(setup_.texts.bluetoothDenied);
    }
    printingThermal_ = false;
    // The fake printer can accept bytes without any paper coming out, so its success is told as
    // "no printer", in the error colour. The cast of a null printer gives null.
    const bool placeholder = dynamic_cast<FakePrinter *>(printer.get()) != nullptr;
    if (sent && !placeholder) {
      setMessage(saying("Sent to printer", "প্রিন্টারে পাঠানো হয়েছে"), false);
    } else if (sent) {
      // The order of the cases matters: a fake success stops here, then a refusal gives its own
      // reason, and the rest is the general failure. If rendering throws, printer is still null,
      // so no refusal is asked for and the general text appears.
      setMessage(saying(&SlipPrintTexts::noPrinter), true);
    } else if (const std::optional<PrintRefusal> why = printer ? printer->lastRefusal() : std::nullopt) {
      setMessage([refusal = *why](const SlipPrintTexts &, bool bengali) { return printRefusalText(refusal, bengali); }, true);
    } else {
      setMessage(saying("Print failed — check the printer and try again", "প্রিন্ট ব্যর্থ — প্রিন্টার চেক করে আবার চেষ্টা করুন"), true);
    }
    refreshButtons();
  }

  // Follows the same pattern as printThermal(), with three outcomes in `printed`: true when the
  // document was sent, false when the print call returned without printing, and no value when
  // something threw.
  QCoro::Task<void> printA4() {
    if (running()) co_return;
    printingA4_ = true;
    setMessage(nullptr, false);
    refreshButtons();
    QPointer<SlipPrintDialogContent> self(this);
    std::optional<bool> printed;
    try {
      const QByteArray pdf = co_await setup_.a4();
      if (!self) co_return;
      const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
      // Thrown into the handler below, so a missing print dialog ends the same way as a failed PDF
      // build.
      if (!dialogs) throw std::runtime_error("no system print dialog");
      printed = co_await printPdfDocument(*dialogs, pdf, setup_.a4JobName);
    } catch (...) {
      printed.reset();
    }
    if (!self) co_return;
    printingA4_ = false;
    // No value gives this notice and also the a4Failed message below; false gives the message
    // alone.
    if (!printed) notice(setup_.texts.a4BuildFailed);
    if (printed && *printed) {
      setMessage(saying(&SlipPrintTexts::a4Sent), false);
    } else {
      setMessage(saying(&SlipPrintTexts::a4Failed), true);
    }
    refreshButtons();
  }

  ProviderContainer &container_;
  SlipPrintSetup setup_;
  bool bn_;
  Said said_;
  QPushButton *close_ = nullptr;
  // Empty until a width button is clicked; see width().
  std::optional<ReceiptWidth> widthOverride_;
  bool printingThermal_ = false;
  bool printingA4_ = false;
  QLabel *title_;
  QPushButton *w58_;
  QPushButton *w80_;
  QLabel *preview_;
  QLabel *message_;
  QPushButton *a4_;
  ButtonSpinner *a4Spinner_;
  QPushButton *print_;
};

// Turns the sheet's optional result into a task without one. The inner task is taken by value so
// that this coroutine's frame owns it until the sheet closes.
QCoro::Task<void> awaitClosed(QCoro::Task<std::optional<bool>> shown) { (void)co_await std::move(shown); }

}  // namespace slip_print_dialog_detail

// The notice stays until it is dealt with and can outlast the dialog that raised it. Its action
// therefore captures the container and not the widget, and the container must live as long as the
// notice. With no settings page provided, the action does nothing.
void showBluetoothBlockedNotice(QWidget *context, ProviderContainer &container, bool bengali, const QString &actionKey) {
  ProviderContainer *shared = &container;
  AppSnackBarMessenger::of(context->window())
      .showPersistent(ViraroziColors::of(context),
                      trEnBn(bengali, QStringLiteral("Bluetooth blocked — open Settings to allow printing."),
                             QStringLiteral("Bluetooth ব্লক করা — প্রিন্ট করতে সেটিংস থেকে অনুমতি দিন।")),
                      trEnBn(bengali, QStringLiteral("Settings"), QStringLiteral("সেটিংস")), actionKey, [shared] {
                        if (const std::shared_ptr<AppSettingsPage> page = shared->read(appSettingsPageProvider)) {
                          fireAndForget(page->open(), QStringLiteral("print.open_settings"));
                        }
                      });
}

// Not a coroutine itself: the sheet is requested during the call, and the returned task finishes
// when it closes. The container must outlive the dialog.
QCoro::Task<void> showSlipPrintDialog(QWidget *context, ProviderContainer &container, SlipPrintSetup setup) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  options.backgroundColor = ColorToken::surface;
  ProviderContainer *shared = &container;
  ModalContentBuilder<bool> build = [shared, setup = std::move(setup)](ModalRoute<bool> &route) -> QWidget * {
    // The setup is copied, not moved, because the builder's own copy is const; each call of the
    // builder gives its content a full setup.
    return new slip_print_dialog_detail::SlipPrintDialogContent(*shared, setup, route, route.context());
  };
  return slip_print_dialog_detail::awaitClosed(showAppModalSheet<bool>(context, std::move(build), options));
}

}  // namespace tavro
