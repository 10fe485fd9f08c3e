/*
 * Runs the intake as one screen over a single values_ record: step views edit it and report
 * through hooks_, and the screen then redraws or refreshes the step and sets the progress bar,
 * button and error line from the same record. The primary button moves forward until the review
 * step, where submit() either writes existing stock locally or sends a seller intake online. Once
 * a unit id exists, the photos nudge replaces the wizard and leave() takes the user on. Coroutines
 * that continue after a wait hold a QPointer to the screen and test it before touching a member
 * again.
 */
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_wizard_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_identity_step_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_steps_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_intake.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace vehicle_intake_wizard_detail {

// Holds the one picker shared by all wizards in the process. Returning a reference lets
// setDatePicker() replace the default panel through the same function that pickDob() reads.
VehicleIntakeWizardScreen::DatePicker &datePicker() {
  static VehicleIntakeWizardScreen::DatePicker picker = [](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  };
  return picker;
}

}  // namespace vehicle_intake_wizard_detail

using namespace vehicle_intake_wizard_detail;

// Takes effect for wizards already open too, because pickDob() looks the picker up each time it
// runs.
void VehicleIntakeWizardScreen::setDatePicker(DatePicker picker) { datePicker() = std::move(picker); }

// Builds the parts that outlive a single step, then shows the first step. The hooks must be filled
// before showStep(), which hands them to the view, and the progress bar, back button and bottom
// bar must exist because showStep() ends in refreshChrome().
VehicleIntakeWizardScreen::VehicleIntakeWizardScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-intake-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  // The callbacks below capture this guard rather than a bare pointer. It turns null when the
  // screen is destroyed, so a callback that arrives late does nothing.
  const QPointer<VehicleIntakeWizardScreen> self(this);
  hooks_.changed = [self] {
    if (self) self->changed();
  };
  // A hook is a plain callback and cannot await, so the coroutine it starts is handed to
  // fireAndForget(). The same goes for the other two hooks that start one.
  hooks_.requestOtp = [self] {
    if (self) fireAndForget(self->requestOtp(), QStringLiteral("vehicles.intake-otp-request"));
  };
  hooks_.verifyOtp = [self] {
    if (self) fireAndForget(self->verifyOtp(), QStringLiteral("vehicles.intake-otp-verify"));
  };
  hooks_.pickDob = [self] {
    if (self) fireAndForget(self->pickDob(), QStringLiteral("vehicles.intake-dob"));
  };
  // Id and label are set together before changed(), so the refreshed step never sees one without
  // the other, and the primary button opens because the identity step now has a product.
  hooks_.productCreated = [self](const QString &id, const QString &label) {
    if (!self) return;
    self->values_.productId = id;
    self->values_.productLabel = label;
    self->changed();
  };
  // Clearing the id also closes the primary button again until another product is chosen.
  hooks_.changeProduct = [self] {
    if (!self) return;
    self->values_.productId.reset();
    self->values_.productLabel.reset();
    self->changed();
  };

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Everything but the nudge lives under this one child, so showNudge() can remove the whole
  // wizard by removing a single widget.
  wizard_ = new QWidget(this);
  auto *column = new QVBoxLayout(wizard_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  back_ = settingsBackButton(router, QStringLiteral("vehicle-intake-back"), wizard_, [self] {
    if (self) self->back();
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Add a vehicle"), QStringLiteral("নতুন গাড়ি যুক্ত করুন")), QString(), {}, back_, wizard_);
  column->addWidget(header);
  progress_ = new QProgressBar(wizard_);
  progress_->setObjectName(QStringLiteral("vehicle-intake-progress"));
  progress_->setTextVisible(false);
  progress_->setFixedHeight(4);
  column->addWidget(progress_);
  scroll_ = new QScrollArea(wizard_);
  scroll_->setObjectName(QStringLiteral("vehicle-intake-body"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The stretch gives the body all spare height, which keeps the bottom bar in place while a long
  // step scrolls.
  column->addWidget(scroll_, 1);
  auto *bar = new TonePanel(ColorToken::surface, ColorToken::border, 0, wizard_);
  auto *barColumn = new QVBoxLayout(bar);
  barColumn->setContentsMargins(16, 10, 16, 12);
  barColumn->setSpacing(8);
  error_ = vehicleEntryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-intake-error"), bar);
  barColumn->addWidget(error_);
  const SettingsSaveButton primary = settingsSaveButton(QStringLiteral("vehicle-intake-next"), bar, 48);
  primary_ = primary.button;
  primaryLabel_ = primary.label;
  primarySpinner_ = primary.spinner;
  // One button serves all steps, so what it does is decided at the click, not when the step is
  // shown. The submitting test ignores a click that arrives while a submit is still running.
  connect(primary_, &QPushButton::clicked, this, [self] {
    if (!self || self->values_.submitting) return;
    if (self->currentStep() == QLatin1String("review")) fireAndForget(self->submit(), QStringLiteral("vehicles.intake-submit"));
    else self->next();
  });
  barColumn->addWidget(primary_);
  column->addWidget(bar);
  outer->addWidget(wizard_, 1);

  // The private amounts follow whoever is signed in while the price step shows.
  watch(this, container_, currentUserProvider, [self](const std::optional<AuthUser> &) {
    if (self && self->step_) self->step_->refresh();
  });
  showStep();
  // A language switched while the wizard is open: the step shown is made again in it with everything
  // entered so far, where it was scrolled; after the submit the photos nudge is told again.
  watchLocale(this, [this, header] {
    // A notice that leaves the language as it was is dropped; rebuilding the step for it would
    // cost the user the field in focus.
    if (isBengaliContext(this) == bn_) return;
    // Set before anything is redrawn, since showStep(), showNudge() and refreshChrome() all take
    // their language from this member.
    bn_ = isBengaliContext(this);
    // Must return before the lines below: the header and back button went with the wizard when the
    // nudge took its place.
    if (values_.createdUnitId) {
      showNudge();
      return;
    }
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Add a vehicle"), QStringLiteral("নতুন গাড়ি যুক্ত করুন")));
    // Messages are stored as finished text, so they are made again from the kept words. This comes
    // before showStep(), whose view and error line read the stored text.
    if (values_.error && errorWords_) values_.error = errorWords_(bn_);
    if (values_.codeMessage && codeWords_) values_.codeMessage = codeWords_(bn_);
    back_->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    // Read before showStep() swaps the page, because the new page starts with no scroll position
    // of its own.
    const int place = scrollPlaceOf(scroll_);
    showStep();
    restoreScrollPlace(scroll_, place);
  });
}

// Read from the container at each call, so the records built at submit follow the user signed in
// at that moment, not the one who opened the wizard. None when nobody is signed in.
std::optional<QString> VehicleIntakeWizardScreen::role() const {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  return user ? std::optional<QString>(user->role) : std::nullopt;
}

QString VehicleIntakeWizardScreen::reviewPriceText() const {
  const std::optional<qint64> paisa = paisaOf(values_.price);
  return paisa ? vehicleUnitPrice(*paisa, bn_) : QStringLiteral("—");
}

// Builds a fresh view from values_, which is why going back or switching language loses nothing
// entered. The new page is finished before the old one is taken out.
void VehicleIntakeWizardScreen::showStep() {
  const QString step = currentStep();
  // Made inside the window, so the icons of the step take the theme at once.
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 24);
  VehicleIntakeStepView *view = nullptr;
  if (step == QLatin1String("entry")) view = new VehicleIntakeEntryStep(values_, hooks_, bn_, page);
  else if (step == QLatin1String("acquisition")) view = new VehicleIntakeAcquisitionStep(values_, hooks_, bn_, page);
  else if (step == QLatin1String("kyc")) view = new VehicleIntakeKycStep(values_, hooks_, bn_, page);
  else if (step == QLatin1String("identity")) view = new VehicleIntakeIdentityStep(container_, values_, hooks_, bn_, page);
  else if (step == QLatin1String("spec")) view = new VehicleIntakeSpecStep(values_, hooks_, bn_, page);
  else if (step == QLatin1String("price")) view = new VehicleIntakePriceStep(container_, values_, hooks_, bn_, page);
  else view = new VehicleIntakeReviewStep(values_, reviewPriceText(), bn_, page);
  column->addWidget(view);
  // Keeps a short step at the top instead of spreading it over the height of the body.
  column->addStretch(1);
  // The old view, the identity step's own search among it, goes with its page.
  if (QWidget *old = scroll_->takeWidget()) {
    // Taking the page out first matters: QScrollArea deletes its current widget at once when given
    // another. This call may come from a control inside the old page, as with an entry pick, so
    // that page has to survive until control returns to the event loop.
    old->hide();
    old->deleteLater();
  }
  scroll_->setWidget(page);
  // Moved to the new view before the old page is deleted, so later refreshes cannot reach a dead
  // one.
  step_ = view;
  refreshChrome();
}

void VehicleIntakeWizardScreen::changed() {
  // A phone code's answer can arrive after the unit was created. The bar and step are gone by
  // then, so refreshing them would touch deleted widgets.
  if (values_.createdUnitId) return;
  // A radio pick redraws its step so the choice shows; text edits only refresh, keeping the field's focus.
  const QString step = currentStep();
  if (step == QLatin1String("entry") || step == QLatin1String("acquisition")) {
    showStep();
    return;
  }
  // The view goes first, then the shared parts; the same edit may also have opened or closed the
  // primary button.
  if (step_) step_->refresh();
  refreshChrome();
}

// Derives everything outside the step from values_, so callers change the record first and then
// call this. It needs the wizard's widgets and must not run once the nudge has replaced them.
void VehicleIntakeWizardScreen::refreshChrome() {
  const QStringList order = vehicleIntakeStepOrder(values_.entryChoice);
  const QString step = currentStep();
  progress_->setRange(0, order.size());
  // The bar counts the current step as reached: entry shows 1 of 7, or 1 of 5 once existing stock
  // is picked, and review at index 4 of that road shows 5 of 5.
  progress_->setValue(values_.stepIndex + 1);
  back_->setVisible(true);
  primaryLabel_->setText(step == QLatin1String("review") ? trEnBn(bn_, QStringLiteral("Submit"), QStringLiteral("জমা দিন"))
                                                         : trEnBn(bn_, QStringLiteral("Next"), QStringLiteral("পরবর্তী")));
  // Label and spinner share the button and swap places, so a running submit shows the spinner
  // alone.
  primaryLabel_->setVisible(!values_.submitting);
  primarySpinner_->setVisible(values_.submitting);
  // Evaluated after every edit, which is how the button follows the text being typed.
  primary_->setEnabled(vehicleIntakeCanAdvance(values_, step) && !values_.submitting);
  error_->setVisible(values_.error.has_value());
  error_->setText(values_.error.value_or(QString()));
}

// Tests the step again rather than relying on the button being disabled. The index stops at the
// last step: with five steps, index 4 stays where it is.
void VehicleIntakeWizardScreen::next() {
  const QStringList order = vehicleIntakeStepOrder(values_.entryChoice);
  if (!vehicleIntakeCanAdvance(values_, currentStep())) return;
  if (values_.stepIndex < order.size() - 1) {
    ++values_.stepIndex;
    showStep();
  }
}

// On the first step there is nothing to go back to, so the wizard is left without a unit.
// Otherwise only the index changes and the entered values stay.
void VehicleIntakeWizardScreen::back() {
  if (values_.stepIndex == 0) {
    leave(std::nullopt);
    return;
  }
  --values_.stepIndex;
  showStep();
}

// With an id, the user ends at that unit; without one, the wizard just closes. A direct return to
// the stock list is left to popOrGoLater(), which is given that list as its fallback.
void VehicleIntakeWizardScreen::leave(std::optional<QString> unitId) {
  // The stock list below takes the new unit in and opens its page; opened from anywhere else (the dashboard,
  // the sidebar) the wizard's place goes to the unit's page itself.
  const std::vector<RouteMatch> *stack = router_ ? &router_->stack() : nullptr;
  // The last entry of the stack is the wizard, so the page below it is at size() - 2; the size
  // test keeps that index from wrapping on a stack of one.
  const bool stockListBelow = stack && stack->size() > 1 && (*stack)[stack->size() - 2].state.path() == QLatin1String("/home/vehicles");
  if (unitId && !stockListBelow) {
    // The id becomes one path segment, so it is encoded to keep a slash or similar character from
    // changing the route.
    replaceLater(router_, QStringLiteral("/home/vehicles/") + encodeUriComponent(*unitId));
    return;
  }
  // Set before the pop, so the id is already waiting when the list comes back into view. Leaving
  // without a unit does not touch it.
  if (unitId) container_.set(vehicleIntakeResultProvider, unitId);
  popOrGoLater(router_, QStringLiteral("/home/vehicles"));
}

// Asks for a code for the phone as it reads now. Ends quietly when intake is unavailable, the
// phone is blank or another code call is running.
QCoro::Task<void> VehicleIntakeWizardScreen::requestOtp() {
  const QString phone = trimText(values_.sellerPhone);
  if (!vehicleIntakeAvailable(container_) || phone.isEmpty() || values_.codeBusy) co_return;
  // verifyOtp() tests and sets the same flag, so a request and a check cannot overlap. The
  // changed() call below shows the busy state before the wait begins.
  values_.codeBusy = true;
  values_.codeMessage.reset();
  changed();
  const QPointer<VehicleIntakeWizardScreen> self(this);
  const std::optional<Result<VehicleOtpRequestResult, VehicleIntakeError>> sent = co_await requestVehicleSellerCode(container_, phone);
  if (!self) co_return;
  values_.codeBusy = false;
  values_.codeRequested = true;
  // No answer at all is treated as an error with the code "network", so a single error branch
  // covers both cases.
  const Result<VehicleOtpRequestResult, VehicleIntakeError> result =
      sent ? *sent : Result<VehicleOtpRequestResult, VehicleIntakeError>(Err(VehicleIntakeError{QStringLiteral("network"), QStringLiteral("network"), {}, {}}));
  if (result.isOk()) {
    if (result.value().alreadyVerified) {
      // Records the number that was sent, not the field's present text. If the field was edited
      // during the wait, phoneVerified() stays false.
      values_.verifiedPhone = phone;
      tell(values_.codeMessage, codeWords_, [](bool bn) {
        return trEnBn(bn, QStringLiteral("Phone already verified."), QStringLiteral("ফোন নম্বরটি ইতিমধ্যে যাচাই করা।"));
      });
    } else {
      tell(values_.codeMessage, codeWords_, [](bool bn) {
        return trEnBn(bn, QStringLiteral("A code has been sent."), QStringLiteral("একটি কোড পাঠানো হয়েছে।"));
      });
    }
  } else {
    // The error code is copied into the words because they are kept and run again on a language
    // switch, long after this result is gone.
    tell(values_.codeMessage, codeWords_, [code = result.error().error](bool bn) {
      return (bn ? QStringLiteral("কোড পাঠানো ব্যর্থ (%1)") : QStringLiteral("Could not send code (%1)")).arg(code);
    });
  }
  changed();
}

QCoro::Task<void> VehicleIntakeWizardScreen::verifyOtp() {
  const QString code = trimText(values_.otpCode);
  // Copied before the wait, so the number checked and the number recorded are the same. If the
  // field changes from A to B meanwhile, A is recorded and B still counts as unverified.
  const QString phone = trimText(values_.sellerPhone);
  if (!vehicleIntakeAvailable(container_) || code.isEmpty() || values_.codeBusy) co_return;
  values_.codeBusy = true;
  values_.codeMessage.reset();
  changed();
  const QPointer<VehicleIntakeWizardScreen> self(this);
  const std::optional<Result<qint64, VehicleIntakeError>> checked = co_await verifyVehicleSellerCode(container_, code, phone);
  if (!self) co_return;
  values_.codeBusy = false;
  const Result<qint64, VehicleIntakeError> result =
      checked ? *checked : Result<qint64, VehicleIntakeError>(Err(VehicleIntakeError{QStringLiteral("network"), QStringLiteral("network"), {}, {}}));
  if (result.isOk()) {
    // The phone the code was sent for, even if the field was edited meanwhile.
    values_.verifiedPhone = phone;
    tell(values_.codeMessage, codeWords_, [](bool bn) {
      return trEnBn(bn, QStringLiteral("Phone verified."), QStringLiteral("ফোন যাচাই সম্পন্ন।"));
    });
  } else {
    tell(values_.codeMessage, codeWords_, [code = result.error().error](bool bn) {
      return (bn ? QStringLiteral("ভুল কোড (%1)") : QStringLiteral("Verification failed (%1)")).arg(code);
    });
  }
  changed();
}

QCoro::Task<void> VehicleIntakeWizardScreen::pickDob() {
  // Today on the shop's calendar, by the program's clock.
  const QDate today = dhakaCalendarDay(QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMillis(), Qt::UTC));
  // Opens at the birthday already picked, or thirty years back, which saves paging from today.
  // When 29 February has no match in that year, Qt gives the 28th.
  const QDate initial = values_.dateOfBirth.value_or(today.addYears(-30));
  const QPointer<VehicleIntakeWizardScreen> self(this);
  // Today is the upper limit, so the picker is asked for no future birthday.
  const std::optional<QDate> picked = co_await datePicker()(this, initial, QDate(1920, 1, 1), today);
  // Closing the picker without a choice gives none and leaves an earlier birthday as it was.
  if (!self || !picked) co_return;
  values_.dateOfBirth = *picked;
  changed();
}

// Sets the submitting state and hands over to one of two roads. Both clear the flag again on each
// outcome where the screen still exists; an exit that missed it would leave the button disabled
// for good.
QCoro::Task<void> VehicleIntakeWizardScreen::submit() {
  if (values_.submitting) co_return;
  values_.submitting = true;
  values_.error.reset();
  refreshChrome();
  // "existing_stock" is written locally and finishes without a wait; "purchase" and "trade_in"
  // carry a seller record and go online.
  if (values_.acquiredVia == QLatin1String("existing_stock")) {
    submitExistingStock();
    co_return;
  }
  co_await submitSellerIntake();
}

// Has three outcomes: an exception shows its text, a missing id shows that the database is not
// ready, and an id leads to the nudge. The first two keep the wizard open on the review step.
void VehicleIntakeWizardScreen::submitExistingStock() {
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const VehicleUnitCreateFields fields =
      vehicleIntakeCreateFields(values_, branch ? std::optional<QString>(branch->branchId) : std::nullopt, role());
  std::optional<QString> unitId;
  try {
    unitId = takeVehicleIntoStock(container_, fields);
  } catch (const std::exception &failure) {
    // The write rolled back as a whole; every value stays for another try.
    values_.submitting = false;
    // The text is copied out of the exception, which ends with this block while the words live on
    // in errorWords_.
    tell(values_.error, errorWords_, [what = QString::fromUtf8(failure.what())](bool bn) {
      return (bn ? QStringLiteral("জমা দেওয়া ব্যর্থ (%1)") : QStringLiteral("Submit failed (%1)")).arg(humanErrorText(ErrorValue(what), bn));
    });
    refreshChrome();
    return;
  }
  values_.submitting = false;
  if (!unitId) {
    tell(values_.error, errorWords_, [](bool bn) {
      return trEnBn(bn, QStringLiteral("Local database not ready"), QStringLiteral("ডেটাবেস প্রস্তুত নয়"));
    });
    refreshChrome();
    return;
  }
  // Set before showNudge(), which reads the id from here, and from now on changed() does nothing.
  values_.createdUnitId = *unitId;
  showNudge();
}

// Unlike existing stock, this road has no local fallback: without a connection it stops with a
// message and keeps the values for another try.
QCoro::Task<void> VehicleIntakeWizardScreen::submitSellerIntake() {
  if (!vehicleIntakeAvailable(container_)) {
    values_.submitting = false;
    tell(values_.error, errorWords_, [](bool bn) {
      return trEnBn(bn, QStringLiteral("A connection is required to record a seller KYC intake."),
                    QStringLiteral("বিক্রেতার KYC গ্রহণের জন্য ইন্টারনেট সংযোগ প্রয়োজন।"));
    });
    refreshChrome();
    co_return;
  }
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  // Both objects are complete before the wait and are moved into the call, so edits made while it
  // runs cannot alter what is sent.
  Json unit = vehicleIntakeUnitJson(values_, branch ? branch->branchId : QString(), role());
  Json kyc = vehicleIntakeKycJson(values_);
  const QPointer<VehicleIntakeWizardScreen> self(this);
  const std::optional<Result<VehicleIntakeResult, VehicleIntakeError>> sent =
      co_await submitVehicleSellerIntake(container_, values_.acquiredVia, std::move(kyc), std::move(unit));
  // If the screen was closed during the wait, the answer is dropped here and no member is touched.
  if (!self) co_return;
  values_.submitting = false;
  const Result<VehicleIntakeResult, VehicleIntakeError> result =
      sent ? *sent : Result<VehicleIntakeResult, VehicleIntakeError>(Err(VehicleIntakeError{QStringLiteral("network"), QStringLiteral("network"), {}, {}}));
  if (result.isErr()) {
    tell(values_.error, errorWords_, [code = result.error().error](bool bn) {
      return (bn ? QStringLiteral("জমা দেওয়া ব্যর্থ (%1)") : QStringLiteral("Submit failed (%1)")).arg(code);
    });
    refreshChrome();
    co_return;
  }
  values_.createdUnitId = result.value().unitId;
  showNudge();
}

// Stores a message twice: as text in the current language, and as the function that made it, so a
// language switch can make it again. The text is produced first because the function is moved away
// afterwards.
void VehicleIntakeWizardScreen::tell(std::optional<QString> &shown, Words &kept, Words words) {
  shown = words(bn_);
  kept = std::move(words);
}

// Runs after a successful submit and again on a later language switch, so it must cope with the
// wizard being gone already. The unit id has to be set beforehand.
void VehicleIntakeWizardScreen::showNudge() {
  const QPointer<VehicleIntakeWizardScreen> self(this);
  const QString unitId = *values_.createdUnitId;
  // This back button leaves without passing the id on, whereas the nudge's own button hands it to
  // leave() and so leads to the unit.
  QToolButton *nudgeBack = settingsBackButton(router_, QStringLiteral("vehicle-intake-nudge-back"), this, [self] {
    if (self) self->leave(std::nullopt);
  });
  auto *nudge = new VehicleIntakePhotosNudge(unitId, bn_, [self, unitId] {
    if (self) self->leave(unitId);
  }, nudgeBack, this);
  // Null on a second run. Deletion is deferred because an existing-stock submit gets here from a
  // click on a button inside the wizard.
  if (wizard_) {
    wizard_->hide();
    wizard_->deleteLater();
    wizard_ = nullptr;
  }
  // The view belonged to the wizard; clearing the pointer makes the signed-in-user watcher skip
  // its refresh.
  step_ = nullptr;
  // The nudge told before (in the other language) makes way for this one.
  for (VehicleIntakePhotosNudge *told : findChildren<VehicleIntakePhotosNudge *>(Qt::FindDirectChildrenOnly)) {
    // The new nudge is already a child of the screen, so the search finds it too and it has to be
    // passed over.
    if (told == nudge) continue;
    told->hide();
    told->deleteLater();
  }
  layout()->addWidget(nudge);
  nudge->show();
}

}  // namespace tavro
