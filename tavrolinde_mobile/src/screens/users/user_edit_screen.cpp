/*
 * Edits an existing staff account and queues the result through the users actions controller. The
 * constructor lays out the header and save bar once, while showUser swaps the body between a
 * loading view, an error view and the filled form as userDetailProvider reports on id_. The first
 * good value sets loaded_, which freezes the form against later reloads and serves as the baseline
 * handed to update. Every edit runs refreshButton, which decides whether the bar gets a press
 * handler, and that handler leads to submit. saving_ and saved_ close the path while a save runs
 * and after it succeeds.
 */
#include "tavrolinde_mobile/src/screens/users/user_edit_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields.h"
#include "tavrolinde_mobile/src/screens/users/staff_form_fields_p.h"
#include "tavrolinde_mobile/src/screens/users/staff_widgets_p.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/state/users_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

UserEditScreen::UserEditScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("user-edit-screen"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // Back to the person's page (or wherever the form was opened from); an unsaved edit is simply left.
  const QString userPage = QStringLiteral("/home/users/") + id_;
  QToolButton *back = pageBackButton(QStringLiteral("user-edit-back"),
                                     trEnBn(isBengaliContext(parent ? parent : this), QStringLiteral("Back"), QStringLiteral("পেছনে")),
                                     router_, [userPage] { return userPage; }, this);
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  column_->addWidget(header);
  // The button is there from the start, disabled until the account has filled the form.
  saveBar_ = new AppSaveBar({}, this);
  auto *bar = PageBody::form(saveBar_, this);
  column_->addWidget(bar);
  // Needs saveBar_, which it dereferences unchecked, so it can't move above the bar's creation.
  refreshButton();
  // Subscribed only after the column and the save bar exist, because showUser uses both.
  watch_ = watch(this, container_, userDetailProvider(id_), [this](const AsyncValue<UserDetailSnapshot> &value) { showUser(value); });
  // Header and tooltip texts are set here rather than at construction, so one lambda serves both
  // the first showing and each language switch.
  const auto tell = [this, header, back] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Edit user"), QStringLiteral("ব্যবহারকারী সম্পাদনা")));
    back->setToolTip(trEnBn(this, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    refreshButton();
  };
  tell();
  // A language switched while the form is open: the title and Save turn to it (the fields follow on their own,
  // with what was typed); before the form, what shows is told again.
  watchLocale(this, [this, tell] {
    tell();
    // Reads the current state again so that the loading or error view is rebuilt in the new
    // language. Once loaded_ is set there is nothing to rebuild, and showUser would return at
    // once.
    if (!loaded_) showUser(container_.read(userDetailProvider(id_)));
  });
}

// The order of the tests settles mixed states. A value without an error fills the form even if a
// reload is in progress; a value carrying an error does not, and shows the error view. An error
// whose retry is already loading falls through to the loading view.
void UserEditScreen::showUser(const AsyncValue<UserDetailSnapshot> &value) {
  // Filled once: a later reload never overwrites what is being typed.
  if (loaded_) return;
  if (value.hasValue() && !value.hasError()) {
    loaded_ = value.value().user;
    fields_ = new StaffFormFields(QStringLiteral("user-edit-"), false, !container_.read(isNonViraroziProvider), this);
    fields_->fill(*loaded_);
    // Connected after fill, so signals raised by the filling don't reach refreshButton; the
    // explicit call below brings the button up to date instead.
    connect(fields_, &StaffFormFields::changed, this, [this] { refreshButton(); });
    showContent(customerFormScroll(fields_, this));
    refreshButton();
    return;
  }
  if (value.hasError() && !value.isLoading()) {
    showContent(staffUserFailedView(QStringLiteral("user-edit-error"), value.error(), this));
    return;
  }
  showContent(loadingPageBody(QStringLiteral("user-edit-loading"), this));
}

void UserEditScreen::showContent(QWidget *content) { swapPageBody(column_, content_, content, 1); }

// Builds the props afresh each time, so onPressed stays empty unless the form is loaded, valid,
// and neither saving nor saved. Call it after any change to those states, or the bar keeps its old
// handler.
void UserEditScreen::refreshButton() {
  AppSaveBarProps props;
  props.label = trEnBn(isBengaliContext(this), QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"));
  props.buttonKey = QStringLiteral("user-edit-save-button");
  props.busy = saving_;
  if (loaded_ && fields_ && fields_->isValid() && !saving_ && !saved_) {
    // The handler is stored in the bar's props, so it holds a guarded pointer and does nothing if
    // the screen has been destroyed.
    const QPointer<UserEditScreen> self(this);
    props.onPressed = [self] {
      if (self) self->submit();
    };
  }
  saveBar_->setProps(props);
}

void UserEditScreen::submit() {
  // Repeats the conditions from refreshButton, since a handler handed out earlier could still be
  // called after the state has changed.
  if (!loaded_ || !fields_ || !fields_->isValid() || saving_ || saved_) return;
  saving_ = true;
  refreshButton();
  // update returns its result directly, so saving_ covers just this call. loaded_ goes along as
  // the account before editing.
  const UserActionResult<QString> result = container_.read(usersActionsControllerProvider)->update(id_, fields_->input(), loaded_);
  saving_ = false;
  // Set before the refresh, so success leaves the button without a handler. On an error it stays
  // false, and the user can press again with the typed values still in place.
  saved_ = result.isOk();
  refreshButton();
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message);
    return;
  }
  showAppSnackBarOn(this, trEnBn(isBengaliContext(this), QStringLiteral("User updated (queued)"), QStringLiteral("ব্যবহারকারী হালনাগাদ হয়েছে (সারিবদ্ধ)")));
  leaveCustomerForm(router_, 1);
}

}  // namespace tavro
