/*
 * Collects the details of a new staff member and queues an invitation through the users actions
 * controller. Unlike the edit screen it has nothing to load, so the form is in place from
 * construction. Changes in the fields run refreshButton, which gives the save bar a handler only
 * for a valid form, and the handler calls submit. submitting_ blocks a second press during the
 * call and sent_ blocks one after success, while a failure leaves the form open for another try.
 */
#include "tavrolinde_mobile/src/screens/users/user_new_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields.h"
#include "tavrolinde_mobile/src/screens/users/staff_form_fields_p.h"
#include "tavrolinde_mobile/src/state/users_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

UserNewScreen::UserNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("user-new-screen"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Leaving without sending: back to where the invite was asked for, else to the staff list.
  QToolButton *back = pageBackButton(QStringLiteral("user-new-back"), QString(), router_, [] { return QStringLiteral("/home/users"); }, this);
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  column->addWidget(header);
  fields_ = new StaffFormFields(QStringLiteral("user-new-"), true, !container_.read(isNonViraroziProvider), this);
  column->addWidget(customerFormScroll(fields_, this), 1);
  saveBar_ = new AppSaveBar({}, this);
  column->addWidget(PageBody::form(saveBar_, this));
  // Connected once both fields_ and saveBar_ exist, because refreshButton dereferences the two
  // without a null check.
  connect(fields_, &StaffFormFields::changed, this, [this] { refreshButton(); });
  const auto tell = [this, header, back] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Invite user"), QStringLiteral("ব্যবহারকারী আমন্ত্রণ")));
    back->setToolTip(trEnBn(this, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    // Copies the tooltip, so it must follow the line that sets it or the accessible name stays in
    // the previous language.
    back->setAccessibleName(back->toolTip());
    refreshButton();
  };
  // The first call fills the empty title and gives the save bar, created with empty props, its
  // label and key.
  tell();
  // A language switched while the form is open: the title and Send invite turn to it (the fields follow on
  // their own, with what was typed).
  watchLocale(this, tell);
}

// Reads validity and both flags anew and replaces the whole props object. A form that turns
// invalid again therefore loses its handler on the next change.
void UserNewScreen::refreshButton() {
  AppSaveBarProps props;
  props.label = trEnBn(isBengaliContext(this), QStringLiteral("Send invite"), QStringLiteral("আমন্ত্রণ পাঠান"));
  props.buttonKey = QStringLiteral("user-new-invite-button");
  props.busy = submitting_;
  if (fields_->isValid() && !submitting_ && !sent_) {
    const QPointer<UserNewScreen> self(this);
    props.onPressed = [self] {
      if (self) self->submit();
    };
  }
  saveBar_->setProps(props);
}

void UserNewScreen::submit() {
  if (!fields_->isValid() || submitting_ || sent_) return;
  // Taken before the call, so the success message uses the language in effect when the button was
  // pressed.
  const bool bn = isBengaliContext(this);
  submitting_ = true;
  refreshButton();
  const UserActionResult<QString> result = container_.read(usersActionsControllerProvider)->invite(fields_->input());
  submitting_ = false;
  if (result.isErr()) {
    // With submitting_ cleared and sent_ still false, this refresh makes a valid form pressable
    // again, its contents untouched.
    refreshButton();
    showAppSnackBarOn(this, result.error().message);
    return;
  }
  // No refresh happens between clearing submitting_ and setting this, so the button never becomes
  // pressable in between on success.
  sent_ = true;
  refreshButton();
  showAppSnackBarOn(this, trEnBn(bn,
                                QStringLiteral("Invite queued. Once it syncs, open the staffer's profile to see email "
                                               "delivery and to copy or share the setup link."),
                                QStringLiteral("আমন্ত্রণ সারিতে গেছে। সিঙ্ক হলে সদস্যের প্রোফাইল খুলে ইমেইল ডেলিভারি দেখুন, আর "
                                               "সেটআপ লিংক কপি বা শেয়ার করুন।")));
  leaveCustomerForm(router_, 1, QStringLiteral("/home/users"));
}

}  // namespace tavro
