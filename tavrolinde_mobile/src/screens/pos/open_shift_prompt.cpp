/*
 * Builds the modal in which the cashier types an opening float and starts a shift.
 * showOpenShiftPrompt gives the sheet a builder for OpenShiftContent, whose submit() reads the
 * field through openingFloatOf and awaits the shift notifier's open. Success closes the route with
 * true; a failure is worded by openShiftErrorText and shown under the help text, with the typed
 * amount left in place for another try. The busy_ flag ties this together: it is set before the
 * await, cleared only on failure, and decides which controls showBusy enables.
 */
#include "tavrolinde_mobile/src/screens/pos/open_shift_prompt.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/state/shift_lifecycle.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

// Each listed kind returns from its own case. The empty text after the switch is for a value
// outside them, and submit() then keeps the error label hidden.
QString openShiftErrorText(const ShiftError &error, bool bengali) {
  switch (error.kind()) {
    // The wording from shiftNotStoredText wins; when it gives none, the error's own message is
    // shown as it stands, with no translation here.
    case ShiftErrorKind::rejected: return shiftNotStoredText(error, bengali).value_or(error.message());
    case ShiftErrorKind::closeDriftUnattested:
      return trEnBn(bengali, QStringLiteral("Cash drift was not approved"), QStringLiteral("ক্যাশ ড্রিফট অনুমোদিত হয়নি"));
    case ShiftErrorKind::alreadyClosed:
      return trEnBn(bengali, QStringLiteral("Shift is already closed"), QStringLiteral("শিফটটি ইতিমধ্যে বন্ধ"));
    case ShiftErrorKind::alreadyOpen:
      return trEnBn(bengali, QStringLiteral("A shift is already open"), QStringLiteral("ইতিমধ্যে একটি শিফট খোলা আছে"));
    case ShiftErrorKind::offline:
      return trEnBn(bengali, QStringLiteral("Offline — opening a shift needs a connection"),
                    QStringLiteral("অফলাইন — শিফট খুলতে সংযোগ প্রয়োজন"));
    case ShiftErrorKind::noClient:
      return trEnBn(bengali, QStringLiteral("No active workspace"), QStringLiteral("কোনো সক্রিয় কর্মক্ষেত্র নেই"));
  }
  return {};
}

// The result is in minor units, so 500 taka comes back as 50000. Spaces alone trim to an empty
// text and never reach the parser, and a typed "0.00" gives the same nullopt as a blank field.
std::optional<qint64> openingFloatOf(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const std::optional<Money> amount = parseMoney(trimmed);
  if (!amount || amount->minor() <= 0) return std::nullopt;
  return amount->minor();
}

namespace open_shift_detail {

class OpenShiftContent final : public QWidget {
 public:
  // The container and the route are held by reference, so both must outlive this widget.
  OpenShiftContent(ProviderContainer &container, ModalRoute<bool> &route, QWidget *parent)
      : QWidget(parent), container_(container), route_(route) {
    setObjectName(QStringLiteral("pos-open-shift-prompt"));
    bn_ = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    column->addWidget(posDialogHeader(this, QString(), ColorToken::fg,
                                      trEnBn(bn_, QStringLiteral("Open shift"), QStringLiteral("শিফট খুলুন"))));
    column->addWidget(posDialogText(this,
                                    trEnBn(bn_, QStringLiteral("A cash-drawer shift must be open before you can ring this sale."),
                                           QStringLiteral("বিক্রি করার আগে একটি ক্যাশ-ড্রয়ার শিফট খুলতে হবে।")),
                                    true));
    column->addSpacing(4);
    column->addWidget(posDialogText(
        this, trEnBn(bn_, QStringLiteral("Opening float (BDT)"), QStringLiteral("প্রারম্ভিক ফ্লোট (টাকা)"))));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("pos-open-shift-float-field"));
    field_->setPlaceholderText(QStringLiteral("0.00"));
    // This limits the characters, not the shape: "1.2.3" can still be typed, and reading the
    // amount is left to openingFloatOf.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field_));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(field_);
    QLabel *help = posDialogText(this,
                                 trEnBn(bn_, QStringLiteral("Cash in the drawer at the start (optional)."),
                                        QStringLiteral("ড্রয়ারে শুরুতে থাকা নগদ (ঐচ্ছিক)।")),
                                 true);
    help->setFont(kitFont(kitTextTheme().bodySmall));
    column->addWidget(help);
    error_ = posDialogText(this, QString());
    error_->setObjectName(QStringLiteral("pos-open-shift-error"));
    setTextTone(error_, ColorToken::danger);
    error_->hide();
    column->addWidget(error_);
    QHBoxLayout *actions = posDialogActions();
    cancel_ = posDialogButton(this, trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                              QStringLiteral("pos-open-shift-cancel"), "text");
    submit_ = posDialogButton(this, QString(), QStringLiteral("pos-open-shift-submit"), "filled");
    spinner_ = new ButtonSpinner(16, std::nullopt, submit_);
    spinner_->hide();
    actions->addWidget(cancel_);
    actions->addWidget(submit_);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, [this] { route_.close(false); });
    connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("pos.open_shift")); });
    // Return in the field does not pass through the submit button, so the button's disabled state
    // cannot hold it back; busy_ does.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
      if (!busy_) fireAndForget(submit(), QStringLiteral("pos.open_shift"));
    });
    // The submit button was created without text and gets its label and icon here. The call must
    // follow the creation of the field, both buttons and the spinner, since it touches all of
    // them.
    showBusy();
    // The shift lifecycle lives while the prompt is open, so an open it starts is not dropped half-way.
    watch(this, container_, shiftLifecycleControllerProvider, [](const ShiftLifecycleState &) {});
    // Focus waits for the next turn of the event loop, after this constructor has returned. With
    // field_ as the context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  // Only mirrors busy_, so callers change the flag first. Cancel is disabled as well, which keeps
  // it from closing the route with false while an open is still running.
  void showBusy() {
    field_->setEnabled(!busy_);
    cancel_->setEnabled(!busy_);
    submit_->setEnabled(!busy_);
    submit_->setText(busy_ ? trEnBn(bn_, QStringLiteral("Opening…"), QStringLiteral("খোলা হচ্ছে…"))
                           : trEnBn(bn_, QStringLiteral("Open shift"), QStringLiteral("শিফট খুলুন")));
    // The ring takes the start icon's place, so it never lands on the longer "Opening…".
    ButtonSpinner::showInIconPlace(submit_, spinner_, busy_, themedIcon(QStringLiteral("play-circle"), ColorToken::accentFg, submit_));
  }

  QCoro::Task<void> submit() {
    if (busy_) co_return;
    const std::optional<qint64> openingFloat = openingFloatOf(field_->text());
    busy_ = true;
    error_->hide();
    showBusy();
    // The widget can be destroyed while the coroutine is suspended, and self then turns null. The
    // failure lives in the coroutine's own frame, so it may be assigned before self is tested.
    QPointer<OpenShiftContent> self(this);
    std::optional<ShiftError> failure;
    try {
      failure = co_await container_.notifier(shiftLifecycleControllerProvider).open(openingFloat);
    } catch (const std::exception &error) {
      // An exception is treated as being offline, so the cashier reads the fixed offline wording
      // and not the exception's text.
      failure = ShiftError::offline(QString::fromUtf8(error.what()));
    }
    // No member may be touched after the await before this test.
    if (!self) co_return;
    if (!failure) {
      // busy_ stays true on this path, so nothing can be submitted again while the prompt closes.
      route_.close(true);
      co_return;
    }
    busy_ = false;
    showBusy();
    const QString text = openShiftErrorText(*failure, bn_);
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
  }

  ProviderContainer &container_;
  ModalRoute<bool> &route_;
  bool bn_ = false;
  bool busy_ = false;
  // The widget pointers have no initial value; the constructor assigns them all before its
  // showBusy() call.
  QLineEdit *field_;
  QLabel *error_;
  QPushButton *cancel_;
  QPushButton *submit_;
  ButtonSpinner *spinner_;
};

}  // namespace open_shift_detail

// The builder keeps only a pointer to the container, which must therefore outlive the sheet.
QCoro::Task<bool> showOpenShiftPrompt(QWidget *context, ProviderContainer &container) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  options.barrierDismissible = false;
  ProviderContainer *shared = &container;
  ModalContentBuilder<bool> build = [shared](ModalRoute<bool> &route) -> QWidget * {
    return new open_shift_detail::OpenShiftContent(*shared, route, route.context());
  };
  return answerOrNo(showAppModalSheet<bool>(context, std::move(build), options));
}

}  // namespace tavro
