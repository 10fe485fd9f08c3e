/*
 * Builds the row of sale actions under the cart and the receipt note field. PosCartFooter reads
 * its state from providers: watchers on the attached customer, the prescription flag and the kind
 * of shop call rebuild, which empties two host widgets and fills them again, while the hold and
 * abandon buttons are made once and renamed on a change of language. Each of those paths, and each
 * resize, ends in fold, which measures the finished contents and picks words or icons, so it has
 * to run last. SaleNoteField stands apart: it keeps its text in its own line edit and swaps
 * between an opener button and the open field.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_cart_footer_p.h"

#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_hotkeys.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tavrolinde_mobile/src/state/cart_discount.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace cart_footer_detail {

// The footer's compact text buttons, at least 44 pixels tall to tap.
QToolButton *denseAction(QWidget *parent, const QString &key, const QString &icon, const QString &text) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIcon(themedIcon(icon, ColorToken::fgMuted, parent));
  button->setText(text);
  button->setMinimumHeight(44);
  button->setAutoRaise(true);
  bindTextColor(button, ColorToken::fg);
  return button;
}

// The sheet stays open across the co_await, and the footer may be destroyed meanwhile, so the
// footer comes as a QPointer and is tested again before its language is read. Closing the sheet
// without a pick leaves the cart as it was. The container is held by plain reference and has to
// outlive the coroutine.
QCoro::Task<void> attachFromFooter(QPointer<QWidget> footer, ProviderContainer &container) {
  const std::optional<PosCustomerAttachResult> picked = co_await showPosCustomerAttachSheet(footer, container);
  if (!footer || !picked) co_return;
  applyAttachedCustomer(container, picked->customer, picked->fresh, isBengaliContext(footer));
}

// Nothing is touched after the dialog ends, so the footer needs no second test here.
QCoro::Task<void> attachRx(QPointer<QWidget> footer, ProviderContainer &container) {
  co_await showRxAttachDialog(footer, container);
}

}  // namespace cart_footer_detail

PosCartFooter::PosCartFooter(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  using namespace cart_footer_detail;
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 8, 4);
  row->setSpacing(4);
  customer_ = new QWidget(this);
  // A layout made with a widget as its parent installs itself on that widget. The two hosts live
  // as long as the footer and keep their places in the row; rebuild replaces what is inside them.
  new QHBoxLayout(customer_);
  customer_->layout()->setContentsMargins(0, 0, 0, 0);
  row->addWidget(customer_, 1);
  rx_ = new QWidget(this);
  new QHBoxLayout(rx_);
  rx_->layout()->setContentsMargins(0, 0, 0, 0);
  row->addWidget(rx_);
  // The button starts without text; nameActions below gives it its words, as it does for the
  // abandon button.
  QToolButton *hold = denseAction(this, QStringLiteral("pos-hold-cart"), QStringLiteral("pause-circle"), QString());
  row->addWidget(hold);
  QToolButton *abandon = denseAction(this, QStringLiteral("pos-abandon-cart"), QStringLiteral("x-circle"), QString());
  row->addWidget(abandon);
  // The members have to be set before nameActions runs, because it ends in fold, which does
  // nothing while either is null.
  hold_ = hold;
  abandon_ = abandon;
  const auto nameActions = [this, hold, abandon] {
    for (QToolButton *action : {hold, abandon}) {
      const QString words = action == hold ? trEnBn(this, QStringLiteral("Hold"), QStringLiteral("রাখুন"))
                                           : trEnBn(this, QStringLiteral("Abandon"), QStringLiteral("বাতিল"));
      // The text is set even when the button shows its icon alone, because fold measures the width
      // the words would take. The tip and the accessible name carry the words while they are
      // folded away.
      action->setText(words);
      action->setToolTip(words);
      action->setAccessibleName(words);
    }
    // The words differ in width between the two languages, so the choice between words and icons
    // is made again.
    fold();
  };
  nameActions();
  connect(hold, &QToolButton::clicked, this, [this] { PosHotkeys::holdSale(this, container_); });
  // Abandoning a sale throws its lines away: asked first, as F8 asks.
  connect(abandon, &QToolButton::clicked, this,
          [this] { fireAndForget(PosHotkeys::abandonSale(this, container_), QStringLiteral("pos.abandon_cart")); });
  // These three providers are the ones rebuild reads; a further provider read there needs its own
  // watch here, or the row would go stale.
  watch(this, container_, posAttachedCustomerProvider, [this](const std::optional<PosAttachedCustomer> &) { rebuild(); });
  watch(this, container_, hasValidatedRxProvider, [this](bool) { rebuild(); });
  watch(this, container_, isNonViraroziProvider, [this](bool) { rebuild(); });
  // The footer follows a change of language while it is shown.
  watchLocale(this, [this, nameActions] {
    nameActions();
    rebuild();
  });
}

// Asking one button is enough, since fold gives both the same style.
bool PosCartFooter::actionsFolded() const { return hold_->toolButtonStyle() == Qt::ToolButtonIconOnly; }

void PosCartFooter::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  fold();
}

// The words of every action fit beside the customer's whole button, or the two sale actions fold to icons.
void PosCartFooter::fold() {
  if (!hold_ || !abandon_) return;
  // Measures a button as if its words were showing, then puts its style back. Measuring a folded
  // button as it stands would give the icon's width, the words would seem to fit, and the row
  // would flip between the two styles.
  const auto wide = [](QToolButton *action) {
    const Qt::ToolButtonStyle was = action->toolButtonStyle();
    action->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int width = action->sizeHint().width();
    action->setToolButtonStyle(was);
    return width;
  };
  const auto *row = static_cast<QHBoxLayout *>(layout());
  const QMargins margins = row->contentsMargins();
  // Four items stand in the row, hence three gaps: margins of 8 + 8 and gaps of 3 × 4 make 28
  // pixels before any button. With actions of 80 and 100, a customer button of 130 and a
  // prescription button of 44, the sum is 382: a footer 382 wide keeps the words, one of 381
  // folds.
  int needed = margins.left() + margins.right() + 3 * row->spacing() + wide(hold_) + wide(abandon_);
  for (QWidget *part : {customer_, rx_}) {
    for (QWidget *child : part->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
      // Widgets that rebuild has just dropped are hidden but remain children until the event loop
      // deletes them; counting them would add the old customer button to the new one. An empty
      // prescription host adds nothing.
      if (!child->isHidden()) needed += child->sizeHint().width();
    }
  }
  const Qt::ToolButtonStyle style = width() < needed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
  for (QToolButton *action : {hold_, abandon_}) {
    if (action->toolButtonStyle() != style) action->setToolButtonStyle(style);
  }
}

// Empties both hosts and fills them from the providers' present values. The buttons are always
// made afresh, so their handlers may capture the state they were built for.
void PosCartFooter::rebuild() {
  using namespace cart_footer_detail;
  const bool bn = isBengaliContext(this);
  for (QWidget *host : {customer_, rx_}) {
    while (QLayoutItem *item = host->layout()->takeAt(0)) {
      if (QWidget *widget = item->widget()) {
        // The click on the remove or prescription button changes a provider that leads back here,
        // so the button may still be inside its own signal: it is hidden now and deleted later.
        widget->hide();
        widget->deleteLater();
      }
      // takeAt hands the layout item over to the caller; deleting it does not delete the widget it
      // held.
      delete item;
    }
  }
  QPointer<QWidget> self(this);
  const std::optional<PosAttachedCustomer> customer = container_.read(posAttachedCustomerProvider);
  if (!customer) {
    QToolButton *add = denseAction(customer_, QStringLiteral("pos-attach-customer"), QStringLiteral("person"),
                                   trEnBn(bn, QStringLiteral("Add customer"), QStringLiteral("গ্রাহক যুক্ত করুন")));
    // With the Ignored policy the button takes whatever width the row has left instead of holding
    // out for its text. Its size hint is unchanged, so fold still counts the full words.
    add->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(add, &QToolButton::clicked, this, [this, self] {
      fireAndForget(attachFromFooter(self, container_), QStringLiteral("footer customer"));
    });
    customer_->layout()->addWidget(add);
  } else {
    auto *chip = new QFrame(customer_);
    chip->setObjectName(QStringLiteral("pos-attached-customer-chip"));
    // The selector names the chip by its object name, which keeps the background off the labels
    // and the button inside it.
    bindStyleSheet(chip, [](const ViraroziColors &colors) {
      return QStringLiteral("QFrame#pos-attached-customer-chip { background: %1; border-radius: 16px; }")
          .arg(cssColor(colors, ColorToken::accentSubtle));
    });
    auto *line = new QHBoxLayout(chip);
    line->setContentsMargins(10, 2, 2, 2);
    auto *mark = new QLabel(chip);
    mark->setPixmap(themedIcon(QStringLiteral("person-circle"), ColorToken::accentStrong, this).pixmap(16, 16));
    line->addWidget(mark);
    // A negative balance is what the customer owes: -1250 shows as a due of 1250, while zero or a
    // positive balance shows as a due of 0.
    const qint64 due = customer->onAccountBalanceMinor < 0 ? -customer->onAccountBalanceMinor : 0;
    // A customer without a name is shown by phone number.
    auto *text = new PosElidedLabel((customer->displayName.isEmpty() ? customer->phone : customer->displayName) +
                                        QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("Due"), QStringLiteral("বাকি")) +
                                        QLatin1Char(' ') + posMoney(due, bn, false),
                                    chip);
    text->setObjectName(QStringLiteral("pos-attached-customer-text"));
    text->setFont(kitFont(kitTextTheme().bodySmall));
    line->addWidget(text, 1);
    auto *remove = new QToolButton(chip);
    remove->setObjectName(QStringLiteral("pos-detach-customer"));
    remove->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
    remove->setToolTip(trEnBn(bn, QStringLiteral("Remove customer"), QStringLiteral("গ্রাহক সরান")));
    remove->setAutoRaise(true);
    remove->setMinimumSize(32, 32);
    connect(remove, &QToolButton::clicked, this, [this] {
      // The customer is held in two places, the cart and the provider this footer shows, and both
      // have to be cleared. Setting the provider brings the "Add customer" button back through its
      // watch.
      container_.notifier(posCartProvider).detachCustomer();
      container_.set(posAttachedCustomerProvider, std::nullopt);
    });
    line->addWidget(remove);
    customer_->layout()->addWidget(chip);
  }
  if (!container_.read(isNonViraroziProvider)) {
    const bool attached = container_.read(hasValidatedRxProvider);
    auto *rx = new QToolButton(rx_);
    rx->setObjectName(QStringLiteral("pos-attach-rx"));
    rx->setIcon(themedIcon(attached ? QStringLiteral("check-circle-fill") : QStringLiteral("clipboard"),
                           attached ? ColorToken::accent : ColorToken::fgMuted, this));
    rx->setToolTip(attached ? trEnBn(bn, QStringLiteral("Rx attached — tap to detach"), QStringLiteral("প্রেসক্রিপশন সংযুক্ত — খুলতে চাপুন"))
                            : trEnBn(bn, QStringLiteral("Attach Rx"), QStringLiteral("প্রেসক্রিপশন যুক্ত করুন")));
    rx->setAutoRaise(true);
    rx->setMinimumSize(44, 44);
    // The state is captured by value, which stays right because a change of the flag rebuilds the
    // button. A tap on an attached prescription clears the flag at once; otherwise the dialog
    // opens.
    connect(rx, &QToolButton::clicked, this, [this, self, attached] {
      if (attached) {
        container_.set(hasValidatedRxProvider, false);
      } else {
        fireAndForget(attachRx(self, container_), QStringLiteral("footer prescription"));
      }
    });
    rx_->layout()->addWidget(rx);
  }
  // The new contents have their own widths, so the fold is decided again once they are in place.
  fold();
}

// The language is taken from the parent once, and every text of the field, its counter included,
// follows that value.
SaleNoteField::SaleNoteField(const QString &text, QWidget *parent) : QWidget(parent), bn_(isBengaliContext(parent)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  opener_ = new QPushButton(themedIcon(QStringLiteral("pencil-square"), ColorToken::accent, this),
                            trEnBn(bn_, QStringLiteral("Add a note to the receipt"), QStringLiteral("রসিদে নোট যোগ করুন")), this);
  opener_->setObjectName(QStringLiteral("pos-sale-note-open"));
  opener_->setProperty("variant", QStringLiteral("text"));
  // In a dialog an auto-default button is pressed by Enter; turning that off on both buttons keeps
  // Enter in the note from pressing them.
  opener_->setAutoDefault(false);
  column->addWidget(opener_, 0, Qt::AlignLeft);

  body_ = new QWidget(this);
  auto *bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(4);
  bodyColumn->addWidget(posLabel(body_, receiptNoteLabels(bn_ ? QStringLiteral("bn") : QStringLiteral("en")).headingLabel, true, true));
  field_ = new QLineEdit(body_);
  field_->setObjectName(QStringLiteral("pos-sale-note-input"));
  // Set before the text goes in, so a note handed over with more than 200 characters is cut to the
  // limit as well.
  field_->setMaxLength(kMaxLength);
  field_->setPlaceholderText(trEnBn(bn_, QStringLiteral("Delivery after 5pm — call before arriving"),
                                    QStringLiteral("বিকেল ৫টার পর ডেলিভারি — আসার আগে ফোন করুন")));
  field_->setText(text);
  bodyColumn->addWidget(field_);
  QLabel *help = posLabel(body_,
                          trEnBn(bn_, QStringLiteral("Optional. Prints on the customer's copy — thermal slip and A4 invoice both."),
                                 QStringLiteral("ঐচ্ছিক। গ্রাহকের কপিতে প্রিন্ট হয় — থার্মাল স্লিপ ও A4 ইনভয়েস দুটোতেই।")),
                          true, true);
  help->setWordWrap(true);
  bodyColumn->addWidget(help);
  auto *counterRow = new QHBoxLayout;
  counter_ = posLabel(body_, QString(), true, true);
  counter_->setObjectName(QStringLiteral("pos-sale-note-counter"));
  counter_->setWordWrap(true);
  counterRow->addWidget(counter_, 1);
  auto *clear = new QPushButton(trEnBn(bn_, QStringLiteral("Remove note"), QStringLiteral("নোট মুছুন")), body_);
  clear->setObjectName(QStringLiteral("pos-sale-note-clear"));
  clear->setProperty("variant", QStringLiteral("text"));
  clear->setAutoDefault(false);
  counterRow->addWidget(clear, 0, Qt::AlignTop);
  bodyColumn->addLayout(counterRow);
  column->addWidget(body_);

  connect(opener_, &QPushButton::clicked, this, [this] { setOpen(true, true); });
  connect(clear, &QPushButton::clicked, this, [this] {
    // Clearing comes with the closing, so text() returns an empty note once the field is put away.
    field_->clear();
    setOpen(false, false);
  });
  connect(field_, &QLineEdit::textChanged, this, [this] { refreshCounter(); });
  // A note that is already there opens the field but leaves the focus where it is.
  setOpen(!text.isEmpty(), false);
  // The text was set before textChanged was connected, so the first count has to be written by
  // hand.
  refreshCounter();
}

QString SaleNoteField::text() const { return field_->text(); }
// Asks whether the body was hidden on purpose. isVisible would also be false whenever a parent is
// not on screen yet.
bool SaleNoteField::isOpen() const { return !body_->isHidden(); }

// The length is QString's, in UTF-16 units, the same measure QLineEdit limits by. With 185 typed
// it gives "15 characters left"; from 200 on it gives the full-limit text.
QString SaleNoteField::counterText(qsizetype length, bool bn) {
  if (length >= kMaxLength) {
    // The words spell out 200 themselves, so they have to change together with kMaxLength.
    return trEnBn(bn,
                  QStringLiteral("That is the full 200 characters this receipt can print. Shorten the note — anything past "
                                 "the limit cannot be typed, so nothing is dropped without you seeing it."),
                  QStringLiteral("এই রসিদে সর্বোচ্চ 200 অক্ষর প্রিন্ট করা যায়, সেটিই পূর্ণ হয়েছে। নোটটি ছোট করুন — সীমার পরে আর টাইপ "
                                 "করা যায় না, তাই আপনার অজান্তে কিছু বাদ পড়ে না।"));
  }
  const QString left = QString::number(kMaxLength - length);
  return bn ? QStringLiteral("আর ") + left + QStringLiteral(" অক্ষর লেখা যাবে") : left + QStringLiteral(" characters left");
}

void SaleNoteField::setOpen(bool open, bool focus) {
  opener_->setVisible(!open);
  body_->setVisible(open);
  // The focus is asked for on the next turn of the event loop, after the body has been shown. The
  // field is the timer's context, so the call is dropped if the field is destroyed first.
  if (open && focus) QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

void SaleNoteField::refreshCounter() { counter_->setText(counterText(field_->text().size(), bn_)); }

}  // namespace tavro
