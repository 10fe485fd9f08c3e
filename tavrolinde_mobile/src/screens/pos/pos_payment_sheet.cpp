/*
 * Runs the payment step of a sale, from the first cash row to the result handed back to the
 * caller. Typed text, cart changes, settings and loyalty answers all lead to refresh, which works
 * out the figures and writes them into the widgets. Confirming refreshes once more, computes the
 * figures again and closes the route with payments, redeemed points, an instalment plan and a
 * note. The tender drafts are the shared state: the rows hold pointers to them, while the
 * calculations take copies. Loyalty points load in the background and join the figures when they
 * arrive.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_payment_sheet.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"

#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_footer_p.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_payment_qr_panel_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_tender_row_p.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace tavro {

namespace {
// "point" for one, "points" for any other count (Bengali has one word for both).
QString englishPoints(qint64 count) { return count == 1 ? QStringLiteral("point") : QStringLiteral("points"); }
}  // namespace

namespace payment_sheet_detail {

// The key serves as both object name and style selector, which keeps the background on this frame
// alone. QLabel derives from QFrame, so an unnamed rule would also paint the labels inside the
// box.
QFrame *shadedBox(QWidget *parent, const QString &key, ColorToken background) {
  auto *box = new QFrame(parent);
  box->setObjectName(key);
  bindStyleSheet(box, [key, background](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }").arg(key, cssColor(colors, background));
  });
  return box;
}

QLabel *iconLabel(QWidget *parent, const QString &icon, ColorToken tone, int side = 16) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(side, side));
  return label;
}

QLabel *toneLabel(QWidget *parent, const QString &key, ColorToken tone, bool small = true) {
  QLabel *label = posLabel(parent, QString(), false, small);
  label->setObjectName(key);
  label->setWordWrap(true);
  setTextTone(label, tone);
  return label;
}

// Scrolls the sheet's tenders and summaries while asking for their whole height, so the panel is as tall
// as the content when the window allows and the pinned Confirm below it stays in view when it does not.
class WholeContentScrollArea final : public QScrollArea {
 public:
  // The content takes the viewport's width and there is no sideways scrolling, so the height for a
  // given width is the one measure that matters. The transparent viewport lets the panel's own
  // background show through.
  explicit WholeContentScrollArea(QWidget *parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  }
  bool hasHeightForWidth() const override { return widget() != nullptr; }
  int heightForWidth(int width) const override {
    if (!widget()) return 0;
    return widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : widget()->sizeHint().height();
  }
  // QScrollArea bounds its own size hint, which would keep a long sheet short even in a tall
  // window. This one passes on the content's preferred width and the height the content needs at
  // that width, and falls back to the base class while no content is set.
  QSize sizeHint() const override {
    return widget() ? QSize(widget()->sizeHint().width(), heightForWidth(widget()->sizeHint().width()))
                    : QScrollArea::sizeHint();
  }

 protected:
  // The content grows after the sheet has opened (a cash row's quick amounts, the summary's lines): the
  // sheet is asked to fit it again, else its last lines stay cut off below the part that shows.
  bool eventFilter(QObject *watched, QEvent *event) override {
    // QScrollArea installs itself as event filter on the widget it is given, so the content's
    // layout requests arrive here without further wiring. The base class still has to see the
    // event to resize the content.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

// The body of the sheet. Its rule is that state changes first and refresh follows: handlers store
// what was typed or chosen, and refresh alone brings the visible figures and the Confirm button
// into line. Rebuilt parts, such as the customer line and the instalment section, read their
// content back from providers or members, so nothing is kept only in a widget that may be deleted.
class PaymentSheetView final : public QWidget {
 public:
  PaymentSheetView(ProviderContainer &container, ModalRoute<PosPaymentResult> &route, QWidget *parent)
      : QWidget(parent), container_(container), route_(route), bn_(isBengaliContext(parent)) {
    // The widgets must exist before addRow, because adding a row ends in refresh, which writes to
    // nearly all of them. The prefilled text is also set first, so that the first refresh finds
    // the cash row holding exactly that text and lets it follow the amount due.
    build();
    prefilledText_ = tenderEditText(container_.read(posCartProvider).total().minor());
    addRow(PaymentKind::cash, prefilledText_);
    watch(this, container_, posCartProvider, [this](const Cart &) { refresh(); });
    watch(this, container_, posAttachedCustomerProvider, [this](const std::optional<PosAttachedCustomer> &) {
      rebuildCustomerLine();
      // Another customer's points are neither shown nor offered; theirs are loaded instead.
      if (loyaltyStarted_ && customerIdNow() != loyaltyFor_) {
        account_.reset();
        fireAndForget(loadLoyalty(), QStringLiteral("payment sheet loyalty"));
      }
      refresh();
    });
    watch(this, container_, isGadgetProvider, [this](bool) { refresh(); });
    watch(this, container_, siteConfigProvider, [this](const AsyncValue<SiteConfig> &) { refresh(); });
    // A scan while the sheet is open is the next customer's item, never money for this sale: its digits
    // never stay in a field and its Enter never confirms.
    new KeyboardScanRefusal(
        this,
        [this] {
          showAppSnackBarOn(this, t("Finish this sale first", "আগে এই বিক্রিটি শেষ করুন"),
                            QStringLiteral("pos-payment-scan-refused"));
        },
        PosHardwareDesktopBase::kScanMinLength, PosHardwareDesktopBase::kScanMaxGap, *container_.read(clockProvider));
    // The sheet opens on the first tender's cash given: the cashier types what the customer handed over.
    QTimer::singleShot(0, this, [this] {
      if (!rows_.isEmpty()) rows_.first()->focusEntry();
    });
    // The first load is also left to the event loop. Until the flag is set, the customer watch
    // does not start a load of its own, so the opening sheet asks once.
    QTimer::singleShot(0, this, [this] {
      loyaltyStarted_ = true;
      fireAndForget(loadLoyalty(), QStringLiteral("payment sheet loyalty"));
    });
  }

 protected:
  // Key presses that the focused child leaves unhandled come up to this view. Enter goes through
  // the same confirmSale as the button, so it does nothing while the sale is not confirmable. Both
  // keys are accepted so that they do not travel on to the parent.
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      confirmSale();
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      route_.dismiss();
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  // One consistent reading of the sale, in minor units. The due is the total less the redeemed
  // value and never below 0, and the payment check is made against that due, not against the
  // total.
  struct Figures {
    qint64 total = 0;
    qint64 redeemValue = 0;
    qint64 due = 0;
    std::optional<QString> redeemError;
    PosPayCheck check;
  };

  QString t(const char *en, const char *bn) const { return bn_ ? QString::fromUtf8(bn) : QString::fromUtf8(en); }

  void build() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new WholeContentScrollArea(this);
    scroll->setObjectName(QStringLiteral("pos-payment-scroll"));
    // Fields and labels are created with the view as parent, but adding them to this body's
    // layouts moves them into the body once it has its layout, so they scroll. The footer is a
    // separate layout below the scroll area, which is what keeps Confirm in place.
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 10);
    column->setSpacing(10);
    auto *title = new QLabel(t("Take payment", "পেমেন্ট নিন"), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    total_ = posLabel(this, QString());
    total_->setObjectName(QStringLiteral("pos-payment-total"));
    total_->setFont(kitFont(kitTextTheme().headlineSmall, QFont::Bold));
    setTextTone(total_, ColorToken::accent);
    column->addWidget(total_);

    customerLine_ = new QWidget(this);
    // The host widgets for the customer line, the instalment section and the errors need a
    // QVBoxLayout from the start: the code that refills them casts layout() to that type without a
    // check.
    new QVBoxLayout(customerLine_);
    customerLine_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(customerLine_);

    loyaltyLoading_ = new QWidget(this);
    loyaltyLoading_->setObjectName(QStringLiteral("pos-loyalty-loading"));
    auto *loadingRow = new QHBoxLayout(loyaltyLoading_);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(posLabel(loyaltyLoading_, t("Loading loyalty points…", "লয়্যালটি পয়েন্ট লোড হচ্ছে…"), true, true));
    loadingRow->addStretch(1);
    column->addWidget(loyaltyLoading_);

    buildRedeemSection(column);
    emiHost_ = new QWidget(this);
    new QVBoxLayout(emiHost_);
    emiHost_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(emiHost_);

    nothingDue_ = toneLabel(this, QStringLiteral("pos-pay-nothing-due"), ColorToken::success, false);
    column->addWidget(nothingDue_);
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(8);
    column->addLayout(rowsColumn_);
    addTender_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this),
                                 t("Add another tender", "আরেকটি পেমেন্ট যোগ করুন"), this);
    addTender_->setObjectName(QStringLiteral("pos-add-tender"));
    addTender_->setProperty("variant", QStringLiteral("text"));
    // Auto-default buttons can take Enter for themselves inside a dialog. It is turned off on the
    // sheet's push buttons so that Enter reaches keyPressEvent and means confirm.
    addTender_->setAutoDefault(false);
    connect(addTender_, &QPushButton::clicked, this, [this] { addTender(); });
    column->addWidget(addTender_, 0, Qt::AlignLeft);

    qr_ = new PosPaymentQrPanel(container_, bn_, this);
    column->addWidget(qr_);
    summaryHost_ = new QVBoxLayout;
    column->addLayout(summaryHost_);
    errors_ = new QWidget(this);
    errors_->setObjectName(QStringLiteral("pos-pay-errors"));
    new QVBoxLayout(errors_);
    errors_->layout()->setContentsMargins(0, 0, 0, 0);
    errors_->layout()->setSpacing(2);
    column->addWidget(errors_);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget paints it with the window colour; the panel's shows
    outer->addWidget(scroll, 1);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(24, 10, 24, 20);
    footer->setSpacing(10);
    outer->addLayout(footer);
    confirm_ = new QPushButton(themedIcon(QStringLiteral("check-circle"), ColorToken::accentFg, this), QString(), this);
    confirm_->setObjectName(QStringLiteral("pos-payment-confirm"));
    confirm_->setProperty("variant", QStringLiteral("filled"));
    confirm_->setMinimumHeight(52);
    confirm_->setAutoDefault(false);
    connect(confirm_, &QPushButton::clicked, this, [this] { confirmSale(); });
    footer->addWidget(confirm_);
    vat_ = toneLabel(this, QStringLiteral("pos-vat-included-note"), ColorToken::fgMuted);
    vat_->setAlignment(Qt::AlignCenter);
    footer->addWidget(vat_);
    note_ = new SaleNoteField(QString(), this);
    footer->addWidget(note_);
    // Comes last because it fills customerLine_, and it runs before the watches are set, so the
    // line is right from the first showing.
    rebuildCustomerLine();
  }

  void buildRedeemSection(QVBoxLayout *column) {
    redeem_ = shadedBox(this, QStringLiteral("pos-loyalty-redeem-section"), ColorToken::surfaceSunken);
    auto *box = new QVBoxLayout(redeem_);
    box->setContentsMargins(12, 10, 12, 10);
    box->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->addWidget(iconLabel(redeem_, QStringLiteral("award"), ColorToken::accent));
    balance_ = posLabel(redeem_, QString());
    balance_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    head->addWidget(balance_, 1);
    box->addLayout(head);
    redeemCaption_ = posLabel(redeem_, QString(), true, true);
    box->addWidget(redeemCaption_);
    redeemField_ = new QLineEdit(redeem_);
    redeemField_->setObjectName(QStringLiteral("pos-loyalty-redeem-field"));
    redeemField_->setPlaceholderText(localizedInt(0, bn_));
    // Accepts the digits 0 to 9 and the Bengali digits U+09E6 to U+09EF, with no sign or decimal
    // point. The empty text passes as well and means that nothing is redeemed. Range, minimum and
    // balance are checked later in validateAndSetRedeem.
    redeemField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{09E6}-\\x{09EF}]*")), redeemField_));
    // textEdited fires for the user's typing only, textChanged also when code sets the text.
    // Tidying the text hangs on the first and recalculating on the second, so a change made by
    // code still reaches the figures.
    connect(redeemField_, &QLineEdit::textEdited, this,
            [this](const QString &text) { tender_row_detail::takeTenderText(redeemField_, text, bn_); });
    connect(redeemField_, &QLineEdit::textChanged, this, [this] { refresh(); });
    box->addWidget(redeemField_);
    redeemError_ = toneLabel(redeem_, QStringLiteral("pos-loyalty-redeem-error"), ColorToken::danger);
    box->addWidget(redeemError_);
    redeemPreview_ = toneLabel(redeem_, QStringLiteral("pos-loyalty-redeem-preview"), ColorToken::success);
    box->addWidget(redeemPreview_);
    earnHint_ = new QWidget(redeem_);
    earnHint_->setObjectName(QStringLiteral("pos-loyalty-earn-hint"));
    auto *earnRow = new QHBoxLayout(earnHint_);
    earnRow->setContentsMargins(0, 0, 0, 0);
    earnRow->addWidget(iconLabel(earnHint_, QStringLiteral("star-fill"), ColorToken::accent, 12));
    earnText_ = posLabel(earnHint_, QString(), true, true);
    earnRow->addWidget(earnText_, 1);
    box->addWidget(earnHint_);
    column->addWidget(redeem_);
  }

  // Builds the section for one offered configuration and replaces the former one. The toggle, the
  // chosen tenure and the typed down payment live in emiOn_, emiMonths_ and emiDownText_, so they
  // outlast the widgets and are put back here.
  void buildEmiSection(const EmiConfig &config) {
    // refresh compares the offer with this copy and rebuilds only when they differ. Without it
    // each keystroke in the down payment field would end in a rebuild that deletes the field being
    // typed into.
    emiConfig_ = config;
    auto *host = static_cast<QVBoxLayout *>(emiHost_->layout());
    while (QLayoutItem *item = host->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    QFrame *section = shadedBox(emiHost_, QStringLiteral("pos-emi-section"), ColorToken::surfaceSunken);
    auto *box = new QVBoxLayout(section);
    box->setContentsMargins(12, 10, 12, 10);
    box->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->addWidget(iconLabel(section, QStringLiteral("calendar3"), ColorToken::accent));
    QLabel *title = posLabel(section, t("EMI plan", "কিস্তি প্ল্যান"));
    title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    head->addWidget(title, 1);
    emiToggle_ = new QCheckBox(section);
    emiToggle_->setObjectName(QStringLiteral("pos-emi-toggle"));
    emiToggle_->setChecked(emiOn_);
    head->addWidget(emiToggle_);
    box->addLayout(head);
    if (!config.providerNote.isEmpty()) {
      QLabel *note = posLabel(section, config.providerNote, true, true);
      note->setWordWrap(true);
      box->addWidget(note);
    }
    emiBody_ = new QWidget(section);
    auto *body = new QVBoxLayout(emiBody_);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(posLabel(emiBody_, t("Tenure (months)", "মেয়াদ (মাস)"), true, true));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The old chips were deleted with the old section, so their pointers have to go before new
    // ones are added.
    emiChips_.clear();
    for (const int months : config.months) {
      auto *chip = new QToolButton(emiBody_);
      chip->setObjectName(QStringLiteral("pos-emi-tenure-") + QString::number(months));
      chip->setText(localizedInt(months, bn_) + (bn_ ? QStringLiteral(" মাস") : QStringLiteral(" mo")));
      chip->setCheckable(true);
      chip->setMinimumHeight(32);
      stylePosToolButton(chip, ColorToken::surface, true);
      // A click on the chip already chosen would switch it off, as it is checkable. The refresh
      // sets all chips again from emiMonths_, so exactly the chosen tenure stays marked.
      connect(chip, &QToolButton::clicked, this, [this, months] {
        emiMonths_ = months;
        refresh();
      });
      chips->addWidget(chip);
      emiChips_.insert(months, chip);
    }
    chips->addStretch(1);
    body->addLayout(chips);
    // The caption names the currency the amounts are shown in, in the page's language's form of its sign.
    QLabel *downCaption = posLabel(
        emiBody_, t("Down payment (", "ডাউন পেমেন্ট (") + sessionCurrencySymbol(bn_) + QLatin1Char(')'), true, true);
    downCaption->setObjectName(QStringLiteral("pos-emi-down-caption"));
    body->addWidget(downCaption);
    emiDown_ = new QLineEdit(emiBody_);
    emiDown_->setObjectName(QStringLiteral("pos-emi-down-field"));
    emiDown_->setPlaceholderText(localizedInt(0, bn_));
    // The kept text is shown before the signals are connected, so restoring it does not count as
    // an edit.
    tender_row_detail::showTenderText(emiDown_, emiDownText_, bn_);
    connect(emiDown_, &QLineEdit::textEdited, this,
            [this](const QString &text) { tender_row_detail::takeTenderText(emiDown_, text, bn_); });
    connect(emiDown_, &QLineEdit::textChanged, this, [this](const QString &text) {
      // Kept in Latin digits whatever the page language, which is the form emiDownMinor gives to
      // parseMoney.
      emiDownText_ = tender_row_detail::tenderLatinDigits(text);
      refresh();
    });
    body->addWidget(emiDown_);
    emiPreview_ = toneLabel(emiBody_, QStringLiteral("pos-emi-monthly-preview"), ColorToken::success, false);
    body->addWidget(emiPreview_);
    emiPreviewNote_ = posLabel(emiBody_,
                               t("EMI finances the same total — tenders below still collect what you take now (e.g. the down payment).",
                                 "কিস্তি একই মোট অর্থায়ন করে — নিচের পেমেন্ট এখন যা নিচ্ছেন তা-ই নেয় (যেমন ডাউন পেমেন্ট)।"),
                               true, true);
    emiPreviewNote_->setWordWrap(true);
    body->addWidget(emiPreviewNote_);
    box->addWidget(emiBody_);
    connect(emiToggle_, &QCheckBox::toggled, this, [this](bool on) {
      emiOn_ = on;
      // Switching the plan on takes the first tenure if none was chosen yet: with months 3, 6 and
      // 12 it starts on 3. Switching it off keeps the tenure, so the choice is still there when it
      // is switched on again.
      if (on && !emiMonths_ && !emiConfig_->months.isEmpty()) emiMonths_ = emiConfig_->months.first();
      refresh();
    });
    host->addWidget(section);
  }

  // Empties the line and builds it from the attached customer: a single add button when there is
  // none, otherwise a card with name, due, limit and a change button. It is called from build and
  // from the customer watch, and leaves the money figures to refresh.
  void rebuildCustomerLine() {
    auto *line = static_cast<QVBoxLayout *>(customerLine_->layout());
    while (QLayoutItem *item = line->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    const std::optional<PosAttachedCustomer> customer = container_.read(posAttachedCustomerProvider);
    if (!customer) {
      auto *add = new QPushButton(themedIcon(QStringLiteral("person"), ColorToken::accent, this),
                                  t("Add customer", "গ্রাহক যোগ করুন"), customerLine_);
      add->setObjectName(QStringLiteral("pos-pay-add-customer"));
      add->setProperty("variant", QStringLiteral("outlined"));
      add->setAutoDefault(false);
      connect(add, &QPushButton::clicked, this, [this] { fireAndForget(attachCustomer(), QStringLiteral("payment sheet customer")); });
      line->addWidget(add, 0, Qt::AlignLeft);
      return;
    }
    auto *row = new QWidget(customerLine_);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *card = shadedBox(row, QStringLiteral("pos-payment-attached-customer"), ColorToken::accentSubtle);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(10, 8, 10, 8);
    cardRow->addWidget(iconLabel(card, QStringLiteral("person-circle"), ColorToken::accent, 20));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new PosElidedLabel(customer->displayName.isEmpty() ? customer->phone : customer->displayName, card);
    name->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    texts->addWidget(name);
    // A negative balance is money the customer owes, shown as a positive due: -45000 gives 45000.
    // A balance of 0 or more gives 0, so credit in the customer's favour is never shown as a due.
    const qint64 due = customer->onAccountBalanceMinor < 0 ? -customer->onAccountBalanceMinor : 0;
    texts->addWidget(posLabel(card,
                              t("Due", "বাকি") + QStringLiteral(": ") + posMoney(due, bn_, false) + QStringLiteral(" · ") +
                                  t("Limit", "সীমা") + QStringLiteral(": ") + posMoney(customer->onAccountLimitMinor, bn_, false),
                              true, true));
    if (customer->suspended) {
      QLabel *suspended = posLabel(card, suspendedOnAccountText(bn_), false, true);
      suspended->setObjectName(QStringLiteral("pos-payment-customer-suspended"));
      suspended->setWordWrap(true);
      setTextTone(suspended, ColorToken::danger);
      texts->addWidget(suspended);
    }
    cardRow->addLayout(texts, 1);
    rowLayout->addWidget(card, 1);
    auto *change = new QPushButton(t("Change", "পরিবর্তন"), row);
    change->setObjectName(QStringLiteral("pos-pay-change-customer"));
    change->setProperty("variant", QStringLiteral("text"));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, [this] { fireAndForget(attachCustomer(), QStringLiteral("payment sheet customer")); });
    rowLayout->addWidget(change);
    line->addWidget(row);
  }

  // Adds a draft and its row at the end of two lists that must stay in step: tenders_[i] is the
  // data of rows_[i]. Ids count up and are not reused after a removal, while the object name
  // carries the position and is renewed when a row goes.
  void addRow(PaymentKind kind, const QString &amountText) {
    auto draft = std::make_unique<TenderDraft>();
    draft->id = ++lastRowId_;
    draft->kind = kind;
    draft->amountText = amountText;
    // The row and its remove callback keep this plain pointer. It stays valid while the vector
    // grows because the draft lives on the heap and only the unique_ptr moves.
    TenderDraft *raw = draft.get();
    tenders_.push_back(std::move(draft));
    auto *row = new PosTenderRow(raw, bn_, [this] { refresh(); }, [this, raw] { removeTender(raw); }, this);
    row->setObjectName(QStringLiteral("pos-tender-row-") + QString::number(rows_.size()));
    rows_.append(row);
    rowsColumn_->addWidget(row);
    refresh();
  }

  void addTender() {
    const Cart cart = container_.read(posCartProvider);
    // Offers what is still uncovered as the new row's amount. With a total of 100000, points worth
    // 10000 and other tenders counted at 50000, the due is 90000 and the row starts with 40000.
    // When nothing is left the field starts empty instead of showing zero or a negative amount.
    const qint64 due = cart.total().minor() - redeemValueMinor();
    const qint64 remainder = due - nonCreditTenderTotalMinor(snapshot(), due);
    addRow(PaymentKind::bkash, remainder < 1 ? QString() : tenderEditText(remainder));
  }

  void removeTender(TenderDraft *draft) {
    // The last row cannot be removed, so there is always a tender to type into. refresh passes the
    // same limit of two rows to each row's sync.
    if (tenders_.size() < 2) return;
    for (size_t i = 0; i < tenders_.size(); ++i) {
      if (tenders_[i].get() != draft) continue;
      PosTenderRow *row = rows_.takeAt(qsizetype(i));
      row->setObjectName(QString());
      row->hide();
      // The request comes out of the row's own callback, so the row may not be deleted on the
      // spot; it goes once control is back in the event loop. Until then it is hidden and has no
      // name, so it cannot be mistaken for the row that takes over its position.
      row->deleteLater();
      tenders_.erase(tenders_.begin() + qsizetype(i));
      break;
    }
    // Rows behind the removed one have moved up, so the names are given again by position: after
    // removing row 0 of three, the others become 0 and 1.
    for (qsizetype i = 0; i < rows_.size(); ++i) rows_[i]->setObjectName(QStringLiteral("pos-tender-row-") + QString::number(i));
    refresh();
  }

  // Copies the drafts in row order. The index in onAccountIndex, found from such a copy, therefore
  // fits rows_ as well.
  QList<TenderDraft> snapshot() const {
    QList<TenderDraft> rows;
    for (const auto &draft : tenders_) rows.append(*draft);
    return rows;
  }

  // True only with a loaded, enabled programme and a loaded account. The functions below read
  // program_ and account_ without further checks once this has passed.
  bool loyaltyReady() const { return program_ && program_->enabled && account_.has_value(); }

  // Uses the points that validateAndSetRedeem last accepted, not the text in the field. That
  // method bounds the points by division first, which keeps this product within range. For
  // example, 120 points at 50 each are worth 6000.
  qint64 redeemValueMinor() const {
    if (!loyaltyReady() || redeemPoints_ <= 0 || program_->redeemPaisaPerPoint <= 0) return 0;
    return redeemPoints_ * program_->redeemPaisaPerPoint;
  }

  // Sets the points to redeem from the typed text and answers what is wrong with it.
  std::optional<QString> validateAndSetRedeem(qint64 discountableMinor) {
    // Cleared first, so each early return, with an error or without, leaves nothing redeemed.
    // Points count only after passing every check below.
    redeemPoints_ = 0;
    // The field is hidden in this state, so text left in it must neither redeem anything nor block
    // the sale with an error nobody can see.
    if (!loyaltyReady()) return std::nullopt;
    const QString text = tender_row_detail::tenderLatinDigits(redeemField_->text().trimmed());
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 points = text.toLongLong(&ok);
    // A number too long for 64 bits fails the conversion and ends up here too, with the same
    // message.
    if (!ok || points < 0) return t("Enter a valid point count.", "সঠিক পয়েন্ট সংখ্যা দিন।");
    if (points == 0) return std::nullopt;
    if (points < program_->minRedeemPoints) {
      const QString min = localizedInt(program_->minRedeemPoints, bn_);
      return bn_ ? QStringLiteral("সর্বনিম্ন %1 পয়েন্ট রিডিম করতে হবে।").arg(min) : QStringLiteral("Minimum %1 %2 to redeem.").arg(min, englishPoints(program_->minRedeemPoints));
    }
    if (points > account_->pointsBalance) {
      const QString balance = localizedInt(account_->pointsBalance, bn_);
      return bn_ ? QStringLiteral("ব্যালেন্স মাত্র %1 পয়েন্ট।").arg(balance) : QStringLiteral("Only %1 %2 available.").arg(balance, englishPoints(account_->pointsBalance));
    }
    const qint64 rate = program_->redeemPaisaPerPoint < 1 ? 0 : program_->redeemPaisaPerPoint;
    // points × rate > discountable, without forming a product that could overflow.
    if (rate > 0 && points > discountableMinor / rate) return redeemTooLarge(discountableMinor);
    redeemPoints_ = points;
    return std::nullopt;
  }

  QString redeemTooLarge(qint64 discountableMinor) const {
    const QString amount = formatPayTotal(discountableMinor, bn_);
    return bn_ ? QStringLiteral("রিডিম মূল্য ছাড়যোগ্য পরিমাণ (%1)-এর বেশি হতে পারে না।").arg(amount)
               : QStringLiteral("Redeem value cannot exceed the discountable amount (%1).").arg(amount);
  }

  // Turns the typed down payment into an amount between 0 and the total given. Empty, unreadable
  // or negative text counts as 0 without an error, and a larger amount is cut: 60000 typed against
  // 50000 gives 50000.
  qint64 emiDownMinor(qint64 totalMinor) const {
    const QString text = emiDownText_.trimmed();
    if (text.isEmpty()) return 0;
    const std::optional<Money> typed = parseMoney(text);
    if (!typed || typed->minor() < 0) return 0;
    return std::min(typed->minor(), totalMinor);
  }

  // Answers the instalment terms that apply right now, or nothing when the shop is not a gadget
  // shop, the settings have no value, or the total does not qualify. Callers pass the full sale
  // total here, so redeeming points does not make the offer disappear, although the monthly amount
  // is worked out from the due.
  std::optional<EmiConfig> emiOffer(qint64 totalMinor) const {
    if (!container_.read(isGadgetProvider)) return std::nullopt;
    const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
    if (!config.hasValue() || !config.value().emi || !config.value().emi->isOfferableFor(totalMinor)) return std::nullopt;
    return config.value().emi;
  }

  // Not const, because validating the redemption also stores redeemPoints_. The order matters:
  // redeemValueMinor reads those points, the due needs their value, and the payment check needs
  // the due. The redemption is limited by the cart's taxable amount, not by its total.
  Figures figures() {
    Figures f;
    const Cart cart = container_.read(posCartProvider);
    f.total = cart.total().minor();
    f.redeemError = validateAndSetRedeem(cart.taxableAmount().minor());
    f.redeemValue = redeemValueMinor();
    f.due = std::max<qint64>(0, f.total - f.redeemValue);
    f.check = checkPayment(snapshot(), f.due, container_.read(posAttachedCustomerProvider), bn_);
    return f;
  }

  // Brings the whole sheet in line with providers, drafts and typed text. It may be called at any
  // time after build and as often as needed, since it derives everything afresh.
  void refresh() {
    // Setting texts and syncing rows below can fire signals that call refresh again. The flag
    // turns such nested calls into no-ops. Nothing between setting and clearing it returns early;
    // a return added there would leave the sheet frozen.
    if (refreshing_) return;
    refreshing_ = true;
    const Figures f = figures();
    const Cart cart = container_.read(posCartProvider);
    const std::optional<PosAttachedCustomer> customer = container_.read(posAttachedCustomerProvider);
    total_->setText(t("Total", "মোট") + QLatin1Char(' ') + formatPayTotal(f.total, bn_));
    const bool hasCustomerId = cart.customerId && !cart.customerId->isEmpty();
    loyaltyLoading_->setVisible(loading_ && hasCustomerId && !loyaltyReady());

    redeem_->setVisible(loyaltyReady());
    if (loyaltyReady()) {
      balance_->setText(t("Loyalty points — balance ", "লয়্যালটি পয়েন্ট — ব্যালেন্স ") + localizedInt(account_->pointsBalance, bn_));
      const QString min = localizedInt(program_->minRedeemPoints, bn_);
      redeemCaption_->setText(bn_ ? QStringLiteral("পয়েন্ট রিডিম (সর্বনিম্ন %1)").arg(min) : QStringLiteral("Redeem points (min %1)").arg(min));
      redeemError_->setText(f.redeemError.value_or(QString()));
      redeemError_->setVisible(f.redeemError.has_value());
      const bool preview = !f.redeemError && f.redeemValue >= 1;
      redeemPreview_->setVisible(preview);
      if (preview) {
        const QString points = localizedInt(redeemPoints_, bn_);
        redeemPreview_->setText(
            bn_ ? QStringLiteral("%1 পয়েন্ট = %2 ছাড় → বাকি %3").arg(points, formatPayTotal(f.redeemValue, true), formatPayTotal(f.due, true))
                : QStringLiteral("%1 %2 = %3 off → due %4").arg(points, englishPoints(redeemPoints_), formatPayTotal(f.redeemValue, false),
                                                                 formatPayTotal(f.due, false)));
      }
      // The division drops the rest, so only full steps of 10000 earn. With 25999 due and 2 points
      // per step, 25999 / 10000 is 2, which earns 4 points. The due after redemption counts, and a
      // hint of 0 is hidden.
      const qint64 earn = f.due < 1 || program_->earnPointsPer100 < 1 ? 0 : (f.due / 10000) * program_->earnPointsPer100;
      earnHint_->setVisible(earn >= 1);
      earnText_->setText(bn_ ? QStringLiteral("এই বিক্রয়ে %1 পয়েন্ট জমা হবে").arg(localizedInt(earn, true))
                             : QStringLiteral("You'll earn %1 %2 on this sale").arg(QString::number(earn), englishPoints(earn)));
    }

    const std::optional<EmiConfig> emi = emiOffer(f.total);
    emiHost_->setVisible(emi.has_value());
    if (emi) {
      // On the first offer emiConfig_ is still empty, so the section is built before its widgets
      // are used below. If the offer goes away and the same one returns, the section is only
      // hidden and shown again with its choices.
      if (emi != emiConfig_) buildEmiSection(*emi);
      emiBody_->setVisible(emiOn_);
      for (auto it = emiChips_.begin(); it != emiChips_.end(); ++it) it.value()->setChecked(emiMonths_ == it.key());
      // The plan finances what the customer owes after any redemption, the total the receipt prints.
      const bool preview = emiMonths_.has_value();
      emiPreview_->setVisible(preview);
      emiPreviewNote_->setVisible(preview);
      if (preview) {
        const qint64 monthly = EmiPlan{*emiMonths_, emiDownMinor(f.due)}.monthlyMinor(f.due);
        const QString months = localizedInt(*emiMonths_, bn_);
        emiPreview_->setText(bn_ ? formatPayTotal(monthly, true) + QStringLiteral("/মাস × ") + months + QStringLiteral(" মাস")
                                 : formatPayTotal(monthly, false) + QStringLiteral("/mo × ") + months);
      }
    }

    // Nothing due (the points pay for it all): no tender is taken, so none is offered.
    const bool nothingDue = f.due < 1;
    nothingDue_->setVisible(nothingDue);
    nothingDue_->setText(f.redeemValue >= 1
                             ? t("The points pay for the whole sale: no cash or other payment is taken.",
                                 "পয়েন্টেই পুরো বিক্রির দাম শোধ: নগদ বা অন্য কোনো পেমেন্ট নেওয়া হবে না।")
                             : t("Nothing is due on this sale: no payment is taken.",
                                 "এই বিক্রিতে কিছুই প্রদেয় নেই: কোনো পেমেন্ট নেওয়া হবে না।"));
    addTender_->setVisible(!nothingDue);
    qr_->setVisible(!nothingDue);
    // The first cash row follows the amount due (after a redemption) until the cashier types into it.
    const bool followsDue = !nothingDue && tenders_.size() == 1 && tenders_.front()->kind == PaymentKind::cash &&
                            tenders_.front()->amountText == prefilledText_;
    if (followsDue) prefilledText_ = tenderEditText(f.due);
    for (qsizetype i = 0; i < rows_.size(); ++i) {
      // Paying on account needs an attached customer who is not suspended and has a limit above 0.
      // At most one row may use it: once a row does, only that row is still offered the choice.
      const bool offer = customer && !customer->suspended && customer->onAccountLimitMinor > 0 &&
                         (f.check.onAccountIndex < 0 || f.check.onAccountIndex == i);
      std::optional<qint64> shown;
      if (i == f.check.onAccountIndex) shown = f.check.onAccountMinor;
      if (followsDue) shown = f.due;
      rows_[i]->setVisible(!nothingDue);
      rows_[i]->sync(rows_.size() >= 2, offer, shown);
    }
    // Copied again after the loop, so the QR amounts rest on the drafts as sync left them.
    const QList<TenderDraft> rows = snapshot();
    qr_->setTenders(providerTenderKinds(rows), amountByProvider(rows, f.due));

    // PosPaySummary takes its figures in the constructor and has no way to change them, so each
    // refresh replaces the widget.
    while (QLayoutItem *item = summaryHost_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    PosPaySummaryFigures summary;
    summary.paidMinor = f.check.paidMinor;
    // Goes below zero when more was handed over than is due: 44000 due and 50000 paid give -6000.
    // The summary's figures allow for that, so it is not clamped here.
    summary.remainingMinor = f.due - f.check.paidMinor;
    summary.hasCash = f.check.hasCash;
    summary.changeMinor = f.check.changeMinor;
    summary.onAccountMinor = f.check.onAccountMinor;
    if (customer) summary.customerName = customer->displayName;
    summaryHost_->addWidget(new PosPaySummary(summary, bn_, this));

    auto *errorColumn = static_cast<QVBoxLayout *>(errors_->layout());
    while (QLayoutItem *item = errorColumn->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    for (const PosPayFlag &flag : f.check.flags) {
      // The colour tells the cashier whether a message stops the sale: blocking flags are in the
      // danger tone, the others are warnings that leave Confirm usable.
      QLabel *line = toneLabel(errors_, flag.key, flag.blocks ? ColorToken::danger : ColorToken::warning);
      line->setText(flag.text);
      errorColumn->addWidget(line);
    }
    errors_->setVisible(!f.check.flags.isEmpty());

    // Kept as a member because Enter bypasses the button, and confirmSale has to refuse just as
    // the disabled button does.
    confirmable_ = f.check.confirmable() && !f.redeemError;
    confirm_->setEnabled(confirmable_);
    confirm_->setText(nothingDue ? t("Confirm — nothing to collect", "নিশ্চিত করুন — কিছু আদায় করতে হবে না")
                                 : t("Confirm", "নিশ্চিত করুন") + QLatin1Char(' ') + formatPayTotal(f.due, bn_));
    const qint64 vat = cart.vat().minor();
    vat_->setVisible(vat >= 1);
    vat_->setText(t("Includes VAT ", "ভ্যাট অন্তর্ভুক্ত ") + formatPayTotal(vat, bn_));
    refreshing_ = false;
  }

  void confirmSale() {
    // Judges the sale on its state at this moment, not on the last repaint. The figures are then
    // computed again, because refresh keeps only confirmable_ and the rows may have been synced
    // meanwhile.
    refresh();
    if (!confirmable_) return;
    const Figures f = figures();
    PosPaymentResult result;
    result.payments = buildTenderPayments(snapshot(), f.check.onAccountMinor, f.due);
    // An empty payment list is a valid result only when nothing is due, as when points cover the
    // whole sale. With an amount open the sheet stays up.
    if (result.payments.isEmpty() && f.due >= 1) return;
    result.redeemPoints = loyaltyReady() ? redeemPoints_ : 0;
    if (const std::optional<EmiConfig> emi = emiOffer(f.total)) {
      // The tenure is checked against the current offer because the settings may have changed
      // after it was picked. If 9 months was chosen and only 3, 6 and 12 are offered now, the sale
      // goes on without a plan.
      if (emiOn_ && emiMonths_ && emi->months.contains(*emiMonths_)) result.emiPlan = EmiPlan{*emiMonths_, emiDownMinor(f.due)};
    }
    result.redeemValueMinor = result.redeemPoints >= 1 ? redeemValueMinor() : 0;
    result.note = normalizeReceiptNote(note_->text());
    route_.close(std::move(result));
  }

  QString customerIdNow() const { return container_.read(posCartProvider).customerId.value_or(QString()); }

  // Loads the programme, then the account, and shows the points once both are there. Without a
  // customer, or when loyalty cannot be asked for, it ends quietly. A failed answer only leaves
  // the redeem section hidden, so taking payment never waits for loyalty.
  QCoro::Task<void> loadLoyalty() {
    QPointer<PaymentSheetView> self(this);
    const QString customerId = customerIdNow();
    // Recorded before the first wait, so a customer change during the load is compared with the
    // customer being asked about now.
    loyaltyFor_ = customerId;
    if (customerId.isEmpty() || !canAskLoyalty(container_)) {
      loading_ = false;
      co_return;
    }
    loading_ = true;
    refresh();
    // An answer for a customer who is no longer on the sale is dropped: a later load is under way for the
    // customer attached now.
    const auto stale = [&] { return !self || customerIdNow() != customerId; };
    const std::optional<Result<LoyaltyProgram, LoyaltyError>> program = co_await readLoyaltyProgramNow(container_);
    if (stale()) co_return;
    const std::optional<LoyaltyProgram> found = program && program->isOk() ? std::optional(program->value()) : std::nullopt;
    // The account is not asked for when the programme failed to load or is switched off, as its
    // balance could not be used.
    if (!found || !found->enabled) {
      program_ = found;
      loading_ = false;
      refresh();
      co_return;
    }
    const std::optional<Result<LoyaltyAccount, LoyaltyError>> account = co_await readLoyaltyAccountNow(container_, customerId);
    if (stale()) co_return;
    // Stored only now, together with the account, with no wait in between. The redeem section thus
    // appears complete in the refresh that follows.
    program_ = found;
    account_ = account && account->isOk() ? std::optional(account->value()) : std::nullopt;
    loading_ = false;
    refresh();
  }

  QCoro::Task<void> attachCustomer() {
    QPointer<PaymentSheetView> self(this);
    const std::optional<PosCustomerAttachResult> picked = co_await showPosCustomerAttachSheet(this, container_);
    // The view can be closed while the picker is open, so it is checked before any member is used.
    // Without a pick the attached customer stays as it was.
    if (!self || !picked) co_return;
    // The customer watch loads the new customer's points.
    applyAttachedCustomer(container_, picked->customer, picked->fresh, bn_);
  }

  // The container and the route are held by reference, so both must outlive the view.
  ProviderContainer &container_;
  ModalRoute<PosPaymentResult> &route_;
  bool bn_;
  // Owns the drafts; entries are added and removed only together with the row of the same index in
  // rows_.
  std::vector<std::unique_ptr<TenderDraft>> tenders_;
  QList<PosTenderRow *> rows_;
  qint64 lastRowId_ = 0;
  std::optional<LoyaltyProgram> program_;
  std::optional<LoyaltyAccount> account_;
  bool loading_ = false;
  bool loyaltyStarted_ = false;
  // The customer whose points were last asked for.
  QString loyaltyFor_;
  // Written by validateAndSetRedeem alone and 0 whenever the typed points are refused, so it can
  // be put into the result as it stands.
  qint64 redeemPoints_ = 0;
  bool emiOn_ = false;
  std::optional<qint64> emiMonths_;
  QString emiDownText_;
  std::optional<EmiConfig> emiConfig_;
  bool refreshing_ = false;
  bool confirmable_ = false;
  // The amount the sheet last wrote into the first cash row; the row follows the amount due while it holds it.
  QString prefilledText_;

  QLabel *total_ = nullptr;
  QWidget *customerLine_ = nullptr;
  QWidget *loyaltyLoading_ = nullptr;
  QFrame *redeem_ = nullptr;
  QLabel *balance_ = nullptr;
  QLabel *redeemCaption_ = nullptr;
  QLineEdit *redeemField_ = nullptr;
  QLabel *redeemError_ = nullptr;
  QLabel *redeemPreview_ = nullptr;
  QWidget *earnHint_ = nullptr;
  QLabel *earnText_ = nullptr;
  QWidget *emiHost_ = nullptr;
  // This toggle and the instalment body, field and labels stay null until buildEmiSection first
  // runs; refresh touches them only when there is an offer.
  QCheckBox *emiToggle_ = nullptr;
  QWidget *emiBody_ = nullptr;
  QMap<qint64, QToolButton *> emiChips_;
  QLineEdit *emiDown_ = nullptr;
  QLabel *emiPreview_ = nullptr;
  QLabel *emiPreviewNote_ = nullptr;
  QLabel *nothingDue_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QPushButton *addTender_ = nullptr;
  PosPaymentQrPanel *qr_ = nullptr;
  QVBoxLayout *summaryHost_ = nullptr;
  QWidget *errors_ = nullptr;
  QPushButton *confirm_ = nullptr;
  QLabel *vat_ = nullptr;
  SaleNoteField *note_ = nullptr;
};

}  // namespace payment_sheet_detail

// Shows the view in an adaptive modal and returns the task that ends with its result. The result
// comes through route.close in confirmSale, whereas Escape dismisses the route without one, so
// callers must handle an empty optional. The builder keeps a reference to the container, which has
// to live until the sheet has closed.
QCoro::Task<std::optional<PosPaymentResult>> showPosPaymentSheet(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<PosPaymentResult> build = [&container](ModalRoute<PosPaymentResult> &route) -> QWidget * {
    return new payment_sheet_detail::PaymentSheetView(container, route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 560;
  return showAppModalSheet<PosPaymentResult>(context, std::move(build), options);
}

}  // namespace tavro
