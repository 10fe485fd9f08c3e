/*
 * Collects a new customer's fields and creates the customer through the actions controller. Each
 * field change runs refreshSave, which sets the hint and the save bar from the same validity
 * check, and the bar's action leads to submit. saving_ links the two: while it is set the bar
 * shows busy and offers no action. A successful create leaves the form, and a failure keeps it
 * open with what was typed.
 */
#include "tavrolinde_mobile/src/screens/customers/customer_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields_p.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The fields, save bar and hint are all created before the first refreshSave, which uses each of
// them without a null check.
CustomerNewScreen::CustomerNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("customer-new-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("New customer"), QStringLiteral("নতুন গ্রাহক")), QString(), {},
                                        pageBackButton(QStringLiteral("customer-new-back"), QString(), router_, [] { return QStringLiteral("/home/customers"); }, this), this);
  column->addWidget(header);
  fields_ = new CustomerFormFields(this);
  column->addWidget(customerFormScroll(fields_, this), 1);

  auto *bottom = new QWidget(this);
  auto *bottomColumn = new QVBoxLayout(bottom);
  bottomColumn->setContentsMargins(0, 0, 0, 8);
  bottomColumn->setSpacing(4);
  saveBar_ = new AppSaveBar({}, bottom);
  bottomColumn->addWidget(saveBar_);
  hint_ = new QLabel(trEnBn(bn, QStringLiteral("Name and phone are required"), QStringLiteral("নাম ও ফোন প্রয়োজন")), bottom);
  hint_->setObjectName(QStringLiteral("customer-new-hint"));
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(hint_, ColorToken::fgMuted);
  bottomColumn->addWidget(hint_);
  column->addWidget(PageBody::form(bottom, this));

  connect(fields_, &CustomerFormFields::changed, this, [this] { refreshSave(); });
  refreshSave();
  // A language switched while the form is open: its texts turn to it (the fields follow on their own, with
  // what was typed).
  watchLocale(this, [this, header] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("New customer"), QStringLiteral("নতুন গ্রাহক")));
    hint_->setText(trEnBn(now, QStringLiteral("Name and phone are required"), QStringLiteral("নাম ও ফোন প্রয়োজন")));
    refreshSave();
  });
  // Focus is set from the event loop, after the constructor has returned and the caller has had
  // the chance to place and show the screen. With fields_ as the context, the call is dropped if
  // the fields are destroyed first.
  QTimer::singleShot(0, fields_, [fields = QPointer<CustomerFormFields>(fields_)] {
    if (fields) fields->nameField()->setFocus();
  });
}

// The hint and the save action are opposites: with the phone empty the hint shows and Save does
// nothing, and once isValid() holds the hint hides and the action is installed.
void CustomerNewScreen::refreshSave() {
  const bool bn = isBengaliContext(this);
  const bool valid = fields_->isValid();
  hint_->setVisible(!valid);
  AppSaveBarProps props;
  props.label = trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ"));
  props.buttonKey = QStringLiteral("customer-new-save");
  props.busy = saving_;
  if (valid && !saving_) {
    const QPointer<CustomerNewScreen> self(this);
    props.onPressed = [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("customer-new-save"));
    };
  }
  saveBar_->setProps(props);
}

// Runs from start to end without a co_await, so the screen needs no liveness check along the way.
QCoro::Task<void> CustomerNewScreen::submit() {
  // Tested again here because the callback runs later than the check that installed it, and a
  // second press during a save must not create a second customer.
  if (!fields_->isValid() || saving_) co_return;
  const bool bn = isBengaliContext(this);
  saving_ = true;
  refreshSave();
  const CustomerActionResult result = container_.read(customerActionsControllerProvider)->create(fields_->input());
  saving_ = false;
  refreshSave();
  // The fields are left untouched on failure, and refreshSave has already restored the save
  // action, so the user can correct the input and press Save again.
  if (result.isErr()) {
    showAppSnackBarOn(this, humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Customer created (queued)"), QStringLiteral("গ্রাহক তৈরি হয়েছে (সারিবদ্ধ)")));
  // The customer list is passed as the destination, the same path the header's back button uses.
  leaveCustomerForm(router_, 1, QStringLiteral("/home/customers"));
}

}  // namespace tavro
