/*
 * Shows a finished sale's receipt as a paper preview and sends it out as thermal bytes, a printed
 * A4 invoice or a shared PDF. The dialog keeps one SalePrintDialogRequest and derives each
 * document from it on demand, together with the site configuration and shop type read from the
 * provider container. Changes of paper width or configuration run through rebuild, which redraws
 * the preview, the QR code and the buttons. The three output jobs are coroutines that exclude each
 * other through shared flags, and each reports its outcome in the status line.
 * installPosPrintDialog registers the dialog as the opener that other code reaches by
 * setSalePrintDialogOpener.
 */
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/widgets/send_statement_actions.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/counter_scan.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/pair_qr_view.h"
#include "tavrolinde_mobile/src/widgets/receipt_paper_view.h"
#include "tavrolinde_mobile/src/widgets/slip_print_dialog.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

// A sale with nothing put on account, that is an amount below 1 minor unit, has no snapshot, and
// the receipt then gets no account section data. A missing customer id or name becomes an empty
// string, and the dialog checks for the empty id before it offers a statement.
std::optional<KhataReceiptSnapshot> khataSnapshotOf(const LastCompletedSale &sale) {
  if (sale.onAccountMinor < 1) return std::nullopt;
  KhataReceiptSnapshot snapshot;
  snapshot.chargedMinor = sale.onAccountMinor;
  snapshot.balanceAfterMinor = sale.khataBalanceAfterMinor;
  snapshot.asOfText = sale.khataAsOf;
  snapshot.customerId = sale.khataCustomerId.value_or(QString());
  snapshot.customerName = sale.khataCustomerName.value_or(QString());
  // Only a starting value: receipt() replaces it with the shop's own setting once the
  // configuration is loaded.
  snapshot.showBalance = true;
  return snapshot;
}

// Maps the completed sale onto the dialog's request field by field. The print plan and the voided
// and refunded marks are not set here and keep the request's defaults, so a caller that needs them
// has to fill them in afterwards.
SalePrintDialogRequest salePrintRequestOf(QWidget *parent, const LastCompletedSale &sale, const QString &workspaceSlug,
                                          const std::optional<QString> &whatsAppNumber) {
  SalePrintDialogRequest request;
  request.parent = parent;
  request.branch = sale.branch;
  request.cart = sale.cart;
  request.createdAt = sale.saleTime;
  request.languageCode = sale.languageCode;
  request.payments = sale.payments;
  request.pharmacist = sale.pharmacist;
  request.saleNo = sale.no;
  request.workspaceSlug = workspaceSlug;
  request.whatsAppNumber = whatsAppNumber;
  request.isProvisional = sale.prov;
  request.loyaltyRedeemPoints = sale.loyaltyPointsRedeemed;
  request.loyaltyRedeemMinor = sale.loyaltyAmountRedeemedMinor;
  request.emiPlan = sale.emiPlan;
  request.saleComment = sale.saleComment;
  request.khata = khataSnapshotOf(sale);
  request.khataCustomerPhone = sale.customerPhone;
  request.khataCustomerEmail = sale.customerEmail;
  // Absent name or phone is passed as an empty string, since receiptPartyText takes plain strings.
  request.customer = receiptPartyText(sale.customerName.value_or(QString()), sale.customerPhone.value_or(QString()));
  request.publicReceiptUrl = sale.publicUrl;
  return request;
}

// Picks a sentence for the plan's mode and appends the device remark when this device overrides
// the shop. A mode other than "a4", "ask" and "none" falls to the thermal sentence, including one
// this code does not know.
QString salePrintDialogNote(const SalePrintPlan &plan, bool bengali) {
  QString note;
  if (plan.mode == QLatin1String("a4")) {
    note = trEnBn(bengali, QStringLiteral("Your shop gives an A4 invoice after each sale."),
                  QStringLiteral("আপনার দোকান প্রতিটি বিক্রয়ের পর A4 ইনভয়েস দেয়।"));
  } else if (plan.mode == QLatin1String("ask")) {
    note = trEnBn(bengali, QStringLiteral("Your shop asks every time — choose this customer's copy."),
                  QStringLiteral("আপনার দোকান প্রতিবার জিজ্ঞেস করে — এই ক্রেতার কপি বেছে নিন।"));
  } else if (plan.mode == QLatin1String("none")) {
    note = trEnBn(bengali,
                  QStringLiteral("Your shop prints nothing automatically. Use a button below if this customer wants a copy."),
                  QStringLiteral("আপনার দোকান স্বয়ংক্রিয়ভাবে কিছু প্রিন্ট করে না। ক্রেতা কপি চাইলে নিচের বাটন ব্যবহার করুন।"));
  } else {
    note = trEnBn(bengali, QStringLiteral("Your shop gives the thermal receipt."), QStringLiteral("আপনার দোকান থার্মাল রসিদ দেয়।"));
  }
  if (plan.deviceOverride) note += trEnBn(bengali, QStringLiteral(" (set on this device)"), QStringLiteral(" (এই ডিভাইসে নির্ধারিত)"));
  return note;
}

namespace pos_print_dialog_detail {

QPushButton *actionButton(QWidget *parent, const QString &icon, const QString &text, const QString &key,
                          const char *variant) {
  QPushButton *button = posDialogButton(parent, text, key, variant);
  if (!icon.isEmpty()) {
    // The icon has to contrast with the button's face: a filled button gets the accent's
    // foreground colour, the others the normal text colour. qstrcmp compares the characters; == on
    // the two pointers would compare addresses.
    const ColorToken tone = qstrcmp(variant, "filled") == 0 ? ColorToken::accentFg : ColorToken::fg;
    button->setIcon(themedIcon(icon, tone, parent));
  }
  return button;
}

// The request is the dialog's own copy, so the sale it came from may change or go away while the
// dialog is open.
class PrintDialogContent final : public QWidget {
 public:
  // Builds the widgets from top to bottom and starts the watches last, because their callback
  // reaches into nearly all of them.
  PrintDialogContent(ProviderContainer &container, SalePrintDialogRequest request, ModalRoute<bool> &route,
                     QWidget *parent)
      : QWidget(parent), container_(container), request_(std::move(request)), route_(route) {
    setObjectName(QStringLiteral("pos-print-dialog"));
    bn_ = isBengaliContext(parent);
    // Looked up once and used for both the thermal receipt and the A4 invoice, so the two papers
    // state the same warranty days.
    warranty_ = warrantyDaysByUnitId(container_, request_.cart);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("printer"), ColorToken::fg, this).pixmap(22, 22));
    titleRow->addWidget(icon);
    auto *title = new QLabel(trEnBn(bn_, QStringLiteral("Print receipt"), QStringLiteral("রসিদ প্রিন্ট করুন")), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    setTextTone(title, ColorToken::fg);
    titleRow->addWidget(title, 1);
    w58_ = widthSegment(QStringLiteral("58mm"), QStringLiteral("pos-print-width-58"));
    w80_ = widthSegment(QStringLiteral("80mm"), QStringLiteral("pos-print-width-80"));
    auto *segments = new QButtonGroup(this);
    // Keeps one width chosen at a time. Which one is checked is set in rebuild from the finished
    // document, not from the click.
    segments->setExclusive(true);
    segments->addButton(w58_);
    segments->addButton(w80_);
    titleRow->addWidget(w58_);
    titleRow->addWidget(w80_);
    column->addLayout(titleRow);
    connect(w58_, &QPushButton::clicked, this, [this] { chooseWidth(ReceiptWidth::mm58); });
    connect(w80_, &QPushButton::clicked, this, [this] { chooseWidth(ReceiptWidth::mm80); });

    // The shop's plan is explained only when it departs from the thermal receipt this dialog is
    // mainly about; without a plan there is no note.
    if (request_.salePrint && request_.salePrint->mode != QLatin1String("thermal")) {
      QLabel *note = posLabel(this, salePrintDialogNote(*request_.salePrint, bn_), true, true);
      note->setObjectName(QStringLiteral("sale-print-dialog-note"));
      note->setWordWrap(true);
      column->addWidget(note);
    }

    preview_ = new ReceiptPaperView(this);
    preview_->setObjectName(QStringLiteral("pos-print-preview"));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pos-print-preview-frame"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(preview_);
    // Room for the actions below it on a laptop screen; longer receipts scroll.
    scroll->setFixedHeight(240);
    // The background is fixed white, as paper, and does not follow the theme; only the border
    // colour does.
    bindStyleSheet(scroll, [](const ViraroziColors &colors) {
      return QStringLiteral("QScrollArea#pos-print-preview-frame { background: #ffffff; border: 1px solid %1; border-radius: 8px; }")
          .arg(cssColor(colors, ColorToken::border));
    });
    column->addWidget(scroll);

    // Stays empty here: rebuild fills it with the QR code, or hides it when the receipt has none.
    qrHolder_ = new QWidget(this);
    auto *qrRow = new QHBoxLayout(qrHolder_);
    qrRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(qrHolder_);

    status_ = posLabel(this, QString(), false, true);
    status_->setObjectName(QStringLiteral("pos-print-status"));
    status_->setWordWrap(true);
    status_->hide();
    column->addWidget(status_);

    const std::optional<KhataReceiptSnapshot> &khata = request_.khata;
    // The statement can be shared only for a known customer who was charged on this sale. The id
    // is tested separately because khataSnapshotOf can deliver a charge with an empty id.
    if (khata && khata->chargedMinor > 0 && !khata->customerId.isEmpty()) {
      auto *divider = new QFrame(this);
      divider->setFrameShape(QFrame::HLine);
      column->addWidget(divider);
      QLabel *caption = posLabel(this,
                                 trEnBn(bn_, QStringLiteral("Due account (khata) — share the live statement"),
                                        QStringLiteral("বাকির খাতা — লাইভ বিবরণী পাঠান")),
                                 true, true);
      column->addWidget(caption);
      column->addWidget(makeSendStatementActions(container_, khata->customerId, khata->dueAfterMinor(),
                                                 request_.khataCustomerPhone, request_.khataCustomerEmail, std::nullopt,
                                                 this));
    }

    auto *actions = posDialogActions();
    close_ = actionButton(this, QString(), trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")),
                          QStringLiteral("pos-print-close"), "text");
    actions->addWidget(close_);
    // Decides which button is the filled one: with an "a4" plan the invoice leads and Print is
    // outlined, otherwise the reverse. It also changes the invoice button's object name.
    const bool a4Primary = a4IsPrimary();
    // A voided or refunded sale gets no invoice buttons. a4_ and share_ then both stay null, and
    // they are created only together, which refreshButtons depends on.
    if (!request_.isVoided && !request_.isRefunded) {
      a4_ = actionButton(this, QStringLiteral("file-earmark-text"),
                         trEnBn(bn_, QStringLiteral("A4 invoice"), QStringLiteral("A4 ইনভয়েস")),
                         a4Primary ? QStringLiteral("a4-invoice-primary") : QStringLiteral("pos-print-a4"),
                         a4Primary ? "filled" : "outlined");
      share_ = actionButton(this, QStringLiteral("send"), trEnBn(bn_, QStringLiteral("Share PDF"), QStringLiteral("PDF শেয়ার")),
                            QStringLiteral("pos-print-share"), "outlined");
      actions->addWidget(a4_);
      actions->addWidget(share_);
      connect(a4_, &QPushButton::clicked, this, [this] { fireAndForget(printA4(), QStringLiteral("pos.print_a4")); });
      connect(share_, &QPushButton::clicked, this, [this] { fireAndForget(shareA4(), QStringLiteral("pos.share_a4")); });
    }
    // Created without text, because refreshButtons switches the caption between "Print" and
    // "Printing…".
    print_ = actionButton(this, QStringLiteral("printer"), QString(), QStringLiteral("pos-print-print"),
                          a4Primary ? "outlined" : "filled");
    actions->addWidget(print_);
    column->addLayout(actions);
    // The value has no meaning to the opener: showPosPrintDialog drops the answer.
    connect(close_, &QPushButton::clicked, this, [this] { route_.close(true); });
    connect(print_, &QPushButton::clicked, this, [this] { fireAndForget(printThermal(), QStringLiteral("pos.print_receipt")); });

    // These have to stay at the end. rebuild uses the preview, the width buttons, the QR holder
    // and print_, and several of those pointers have no value until the lines above have run.
    watch(this, container_, paperWidthProvider, [this](const ReceiptWidth &) { rebuild(); });
    watch(this, container_, siteConfigProvider, [this](const auto &) { rebuild(); });
  }

  // The document the preview shows and "Print" sends.
  ReceiptDoc receipt() const {
    // Starts from what the request alone can tell and adds what only the container knows. It is
    // called for each preview and again for printing, so it must not change any state.
    SaleReceiptInput in = saleReceiptInputOf(request_);
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    // Until the configuration has loaded, the receipt is built without the shop's tax details; the
    // watch on siteConfigProvider redraws it when they arrive.
    const std::optional<SiteConfig> site = config.hasValue() ? std::optional<SiteConfig>(config.value()) : std::nullopt;
    if (site) {
      // The presence of a branch decides, not whether its number is filled in: a branch with an
      // empty bin still wins over the site's. The confirmation time and the VAT rate come from the
      // site in either case.
      in.standing.bin = request_.branch ? std::optional<QString>(request_.branch->bin) : std::optional<QString>(site->bin);
      in.standing.tin = request_.branch ? std::optional<QString>(request_.branch->tin) : std::optional<QString>(site->tin);
      in.standing.identityConfirmedAt = site->statutoryIdentityConfirmedAt;
      in.standing.vatPercentage = site->vatPct;
    }
    in.signedInName = signedInName();
    in.brandName = container_.read(brandNameProvider);
    in.width = width();
    in.warrantyDaysByUnitId = warranty_;
    // Overrides the snapshot's own flag. Without a loaded configuration the balance is shown; with
    // one, the shop's setting decides.
    if (in.khata) in.khata->showBalance = site ? site->receiptShowKhataBalance : true;
    in.isPharmacy = !container_.read(isNonViraroziProvider);
    in.isMotors = container_.read(isMotorsProvider);
    return buildReceipt(in);
  }

 private:
  QPushButton *widthSegment(const QString &text, const QString &key) {
    QPushButton *button = posDialogButton(this, text, key, "outlined");
    button->setCheckable(true);
    return button;
  }

  // The voided and refunded tests match the condition under which the invoice button exists.
  // Without them Print would be outlined with no filled button beside it.
  bool a4IsPrimary() const {
    return request_.salePrint && request_.salePrint->mode == QLatin1String("a4") && !request_.isVoided &&
           !request_.isRefunded;
  }

  // A width picked in this dialog beats the stored preference. With 80mm stored and 58mm clicked
  // the result is 58mm, and it stays so even if the preference changes while the dialog is open.
  ReceiptWidth width() const { return widthOverride_.value_or(container_.read(paperWidthProvider)); }

  // Who is signed in at this till: the receipt's cashier when no pharmacist is on duty.
  QString signedInName() const {
    // With nobody signed in the name is empty.
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    return user ? user->displayName() : QString();
  }

  // Changes this dialog only; the stored paper width is not written, so the next dialog starts
  // from the preference again.
  void chooseWidth(ReceiptWidth width) {
    widthOverride_ = width;
    rebuild();
  }

  // The single gate for all three jobs: while one runs, the others return at their start and the
  // buttons are disabled.
  bool anyRunning() const { return printing_ || printingA4_ || sharing_; }

  // Brings the whole dialog in line with a newly built receipt. Call it after anything that
  // receipt() reads has changed.
  void rebuild() {
    const ReceiptDoc doc = receipt();
    preview_->setColumns(ReceiptWidthChars::cols(doc.width));
    preview_->setText(doc.asText());
    // setChecked does not emit clicked, so marking the width here does not lead back into
    // chooseWidth.
    w58_->setChecked(doc.width == ReceiptWidth::mm58);
    w80_->setChecked(doc.width == ReceiptWidth::mm80);
    // The QR view is replaced only when its address changes, so switching between 58mm and 80mm
    // leaves it in place.
    if (doc.qrUrl != shownQr_) {
      shownQr_ = doc.qrUrl;
      // takeAt hands the layout item to the caller, and the item does not own its widget, so both
      // have to be deleted.
      while (QLayoutItem *item = qrHolder_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
      }
      if (!doc.qrUrl.isEmpty()) {
        auto *qr = new PairQrView(doc.qrUrl, 120, qrHolder_);
        qr->setObjectName(QStringLiteral("whatsapp-receipt-qr"));
        qrHolder_->layout()->addWidget(qr);
        qrHolder_->layout()->setAlignment(qr, Qt::AlignHCenter);
      }
      qrHolder_->setVisible(!doc.qrUrl.isEmpty());
    }
    refreshButtons();
  }

  // Derives captions and enabled states from the three flags, so it must run after each change of
  // them. The widths are locked as well, which keeps the preview equal to what is being printed.
  void refreshButtons() {
    const bool running = anyRunning();
    print_->setEnabled(!running);
    print_->setText(printing_ ? trEnBn(bn_, QStringLiteral("Printing…"), QStringLiteral("প্রিন্ট হচ্ছে…"))
                              : trEnBn(bn_, QStringLiteral("Print"), QStringLiteral("প্রিন্ট")));
    w58_->setEnabled(!running);
    w80_->setEnabled(!running);
    // Stands for both invoice buttons, as they exist either together or not at all.
    if (a4_) {
      a4_->setEnabled(!running);
      share_->setEnabled(!running);
      a4_->setText((printingA4_ ? QStringLiteral("… ") : QString()) +
                   trEnBn(bn_, QStringLiteral("A4 invoice"), QStringLiteral("A4 ইনভয়েস")));
      share_->setText((sharing_ ? QStringLiteral("… ") : QString()) +
                      trEnBn(bn_, QStringLiteral("Share PDF"), QStringLiteral("PDF শেয়ার")));
    }
  }

  // No message hides the line, which frees its space in the layout; the error flag has no effect
  // then.
  void setStatus(const std::optional<QString> &message, bool error) {
    if (!message) {
      status_->hide();
      return;
    }
    status_->setText(*message);
    setTextTone(status_, error ? ColorToken::danger : ColorToken::success);
    status_->show();
  }

  // Renders the receipt, tries to connect the printer, sends the bytes and reports the result.
  // Failures along the way are gathered and told at the end, so each path that still has a dialog
  // also releases the buttons.
  QCoro::Task<void> printThermal() {
    if (anyRunning()) co_return;
    printing_ = true;
    refreshButtons();
    // The dialog may be closed during any of the awaits, and the members are gone with it. self is
    // tested before the container is used again and once more before the widgets are.
    QPointer<PrintDialogContent> self(this);
    // Built before the first await and kept in the coroutine's frame, so a configuration change
    // during rendering does not alter this print.
    const ReceiptDoc doc = receipt();
    std::shared_ptr<Printer> printer;
    bool sent = false;
    std::optional<PosHardwareError> connectError;
    try {
      const QByteArray bytes = co_await renderEscPos(doc);
      if (!self) co_return;
      // The shared pointers keep the printer and the hardware alive across the awaits even if the
      // providers let go of them. The steps after this point use only such locals, so a job
      // already under way is completed when the dialog closes.
      printer = container_.read(posPrinterProvider);
      const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
      if (hardware) {
        (void)co_await hardware->connectPrinter();
        // A failed connection does not stop the attempt to print. The error is remembered only to
        // explain a missing Bluetooth permission below.
        connectError = hardware->lastConnectError();
      }
      if (printer) sent = co_await printer->printBytes(bytes);
    } catch (...) {
      // An exception counts as not sent. Letting it escape would leave printing_ set and the
      // buttons disabled.
      sent = false;
    }
    if (!self) co_return;
    // The permission notice comes in addition to the status line, which still tells whether the
    // bytes were sent.
    if (connectError == PosHardwareError::btPermissionDenied) {
      showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Bluetooth permission denied — grant it to print receipts."),
                                 QStringLiteral("Bluetooth অনুমতি নেই — রসিদ প্রিন্ট করতে অনুমতি দিন।")));
    } else if (connectError == PosHardwareError::btPermissionPermanentlyDenied) {
      showBluetoothBlockedNotice(this, container_, bn_, QStringLiteral("pos-print-open-settings"));
    }
    printing_ = false;
    // The fake printer accepts bytes without putting anything on paper, so its success has to be
    // told apart. With no printer at all the cast gives null and sent is false, which leads to the
    // failure text.
    const bool fake = dynamic_cast<FakePrinter *>(printer.get()) != nullptr;
    if (sent && !fake) {
      setStatus(trEnBn(bn_, QStringLiteral("Sent to printer"), QStringLiteral("প্রিন্টারে পাঠানো হয়েছে")), false);
    } else if (sent) {
      setStatus(trEnBn(bn_, QStringLiteral("No printer configured — receipt was not printed"),
                       QStringLiteral("কোনো প্রিন্টার সেট করা নেই — রসিদ প্রিন্ট হয়নি")),
                true);
    } else if (const std::optional<PrintRefusal> why = printer ? printer->lastRefusal() : std::nullopt) {
      // The queue the system reports stopped, or the chosen printer gone: not printed, and why.
      setStatus(printRefusalText(*why, bn_), true);
    } else {
      setStatus(trEnBn(bn_, QStringLiteral("Print failed — check the printer and try again"),
                       QStringLiteral("প্রিন্ট ব্যর্থ — প্রিন্টার চেক করে আবার চেষ্টা করুন")),
                true);
    }
    refreshButtons();
  }

  // Built afresh from the request when a job starts, using the same names, shop type and warranty
  // days as the thermal receipt.
  ReceiptA4Invoice a4Invoice() const {
    ReceiptA4InvoiceInput in = a4InvoiceInputOf(request_);
    in.signedInName = signedInName();
    in.brandName = container_.read(brandNameProvider);
    in.isMotors = container_.read(isMotorsProvider);
    in.isPharmacy = !container_.read(isNonViraroziProvider);
    // Unit identities are shown for gadget shops and for motors shops.
    in.showUnitIdentities = container_.read(isGadgetProvider) || in.isMotors;
    in.warrantyDaysByUnitId = warranty_;
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    // Without a loaded configuration the input keeps its default terms.
    if (config.hasValue()) in.warrantyTerms = config.value().receiptWarrantyTerms;
    return buildReceiptA4Invoice(in);
  }

  // A sale numbered S-12 gives "invoice-S-12.pdf".
  QString pdfName() const { return QStringLiteral("invoice-") + request_.saleNo + QStringLiteral(".pdf"); }

  QCoro::Task<void> printA4() { return runA4(false); }
  QCoro::Task<void> shareA4() { return runA4(true); }

  // Printing and sharing use the same rendered PDF and differ only in the last step, the flag they
  // raise and the texts they show.
  QCoro::Task<void> runA4(bool share) {
    if (anyRunning()) co_return;
    (share ? sharing_ : printingA4_) = true;
    // Takes away the result of the previous job, so it is not read as the result of this one.
    setStatus(std::nullopt, false);
    refreshButtons();
    QPointer<PrintDialogContent> self(this);
    // Has three states: empty when something threw before an answer came, false when the system
    // dialogs answered no, true when they answered yes. The first gets a snack bar as well as a
    // status text, the others only the status.
    std::optional<bool> outcome;
    try {
      // The invoice is a named local because it has to stay alive in the frame while the PDF is
      // being rendered.
      const ReceiptA4Invoice invoice = a4Invoice();
      const QByteArray pdf = co_await renderReceiptA4InvoicePdf(invoice);
      if (!self) co_return;
      const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
      // Thrown so that missing dialogs take the same path as a failed rendering.
      if (!dialogs) throw StateError("no system dialogs");
      outcome = share ? co_await shareDataFile(*dialogs, pdf, pdfName()) : co_await printPdfDocument(*dialogs, pdf, pdfName());
    } catch (...) {
      outcome.reset();
    }
    if (!self) co_return;
    (share ? sharing_ : printingA4_) = false;
    if (!outcome) {
      if (share) {
        showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not share the A4 invoice"), QStringLiteral("A4 ইনভয়েস শেয়ার করা যায়নি")));
        setStatus(trEnBn(bn_, QStringLiteral("Share failed — try again"), QStringLiteral("শেয়ার ব্যর্থ — আবার চেষ্টা করুন")), true);
      } else {
        showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not build the A4 invoice — nothing was sent to the printer"),
                                   QStringLiteral("A4 ইনভয়েস তৈরি করা যায়নি — প্রিন্টারে কিছু পাঠানো হয়নি")));
        setStatus(trEnBn(bn_, QStringLiteral("A4 failed — print the 58/80mm receipt instead, or try Share"),
                         QStringLiteral("A4 ব্যর্থ — বদলে ৫৮/৮০ মিমি রসিদ প্রিন্ট করুন, অথবা শেয়ার চেষ্টা করুন")),
                  true);
      }
    } else if (share) {
      // A share that was cancelled in the save dialog is not an error: nothing was sent, and the cashier sees so.
      if (*outcome) {
        setStatus(trEnBn(bn_, QStringLiteral("A4 invoice shared"), QStringLiteral("A4 ইনভয়েস শেয়ার করা হয়েছে")), false);
      } else {
        setStatus(trEnBn(bn_, QStringLiteral("Share failed — try again"), QStringLiteral("শেয়ার ব্যর্থ — আবার চেষ্টা করুন")), true);
      }
    } else if (*outcome) {
      setStatus(trEnBn(bn_, QStringLiteral("A4 invoice sent to printer"), QStringLiteral("A4 ইনভয়েস প্রিন্টে পাঠানো হয়েছে")), false);
    } else {
      setStatus(trEnBn(bn_, QStringLiteral("A4 was not printed — try again, or use Share to send the PDF"),
                       QStringLiteral("A4 প্রিন্ট হয়নি — আবার চেষ্টা করুন, অথবা শেয়ার দিয়ে PDF পাঠান")),
                true);
    }
    refreshButtons();
  }

  // The container and the route are references and must outlive the dialog.
  ProviderContainer &container_;
  SalePrintDialogRequest request_;
  ModalRoute<bool> &route_;
  bool bn_ = false;
  QHash<QString, qint64> warranty_;
  // Empty until a width button is clicked; from then on it hides the stored preference.
  std::optional<ReceiptWidth> widthOverride_;
  // At most one of the three flags is set at a time, as each job checks anyRunning first.
  bool printing_ = false;
  bool printingA4_ = false;
  bool sharing_ = false;
  // A start value that is neither empty nor a link, so the first rebuild enters the QR branch even
  // for a receipt without one and hides the empty holder.
  QString shownQr_ = QStringLiteral("\x01");
  QPushButton *w58_;
  QPushButton *w80_;
  ReceiptPaperView *preview_;
  QWidget *qrHolder_;
  QLabel *status_;
  QPushButton *close_;
  // Null for a voided or refunded sale; check before use.
  QPushButton *a4_ = nullptr;
  QPushButton *share_ = nullptr;
  QPushButton *print_;
};

}  // namespace pos_print_dialog_detail

// Opens the dialog and answers with a task that finishes when it closes. The container is passed
// on as a pointer and has to live that long; the request is copied into the builder.
QCoro::Task<void> showPosPrintDialog(ProviderContainer &container, SalePrintDialogRequest request) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  options.scrollableContent = true;
  ProviderContainer *shared = &container;
  QWidget *context = request.parent;
  // Built outside a coroutine: g++ 12 mishandles a lambda that takes over a coroutine's parameter.
  ModalContentBuilder<bool> build = [shared, request](ModalRoute<bool> &route) -> QWidget * {
    return new pos_print_dialog_detail::PrintDialogContent(*shared, request, route, route.context());
  };
  return discardModalAnswer(showAppModalSheet<bool>(context, std::move(build), options));
}

// Registers this dialog for callers that know only the opener. The pointer to the container stays
// inside the registered function, so the container must outlive it or be replaced by a later call.
void installPosPrintDialog(ProviderContainer &container) {
  ProviderContainer *shared = &container;
  setSalePrintDialogOpener([shared](SalePrintDialogRequest request) -> QCoro::Task<void> {
    return showPosPrintDialog(*shared, std::move(request));
  });
}

}  // namespace tavro
