/*
 * Runs the page that adds or edits a branch, from loading to saving. A new branch gets its form at
 * once; an edit watches the branch's provider and shows loading, failure or the form, which
 * hydrate() fills a single time. Each change of the name, the address or the form state leads to
 * refreshButton(), which gives the save bar an action only while canSubmit() holds. submit()
 * gathers the values with input(), hands them to the actions controller, and then either shows the
 * error and stays or confirms and leaves.
 */
#include "tavrolinde_mobile/src/screens/branches/branch_form_screens_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/branches/branch_form_fields_p.h"
#include "tavrolinde_mobile/src/screens/branches/branches_screen.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace branch_form_screens_detail {

// Text of nothing but blanks becomes none, so an optional field that was emptied is sent as absent
// and not as an empty string.
std::optional<QString> textOrNone(const QString &text) {
  QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// A stored 0 is a real instant, 1970-01-01 in UTC; just a missing value gives none.
std::optional<QDateTime> utcInstant(const std::optional<qint64> &ms) {
  if (!ms) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

}  // namespace branch_form_screens_detail

namespace bfsd = branch_form_screens_detail;

BranchFormPage::BranchFormPage(ProviderContainer &container, Router *router, std::optional<QString> branchId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), branchId_(std::move(branchId)) {
  setObjectName(branchId_ ? QStringLiteral("branch-edit-screen") : QStringLiteral("branch-new-screen"));
  // The state belongs to the page, not to the form, and must exist before buildForm(), which
  // passes it to the fields by reference.
  state_ = new BranchFormState(this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column_->addWidget(new BusinessPageHeader(branchId_ ? QStringLiteral("Edit branch") : QStringLiteral("New branch"), QString(),
                                            {}, pageBackButton(QStringLiteral("branch-form-back"), QString(), router_, [] { return QStringLiteral("/home/branches"); }, this), this));
  if (!branchId_) {
    showContent(buildForm());
    return;
  }
  watch(this, container_, branchDetailProvider(*branchId_),
        [this](const AsyncValue<BranchDetailSnapshot> &value) { showBranch(value); });
}

void BranchFormPage::showBranch(const AsyncValue<BranchDetailSnapshot> &value) {
  // Filled once: a later reload never overwrites what is being typed.
  if (hydrated_) return;
  // A value that comes together with an error is not used to fill the form. An error while loading
  // is still going on falls through to the loading body, so the failure is shown once the attempt
  // has ended.
  if (value.hasValue() && !value.hasError()) {
    // The order counts: hydrate() writes into the fields that buildForm() creates, and the form is
    // put on the page already filled.
    QWidget *form = buildForm();
    hydrate(value.value().branch);
    showContent(form);
    return;
  }
  if (value.hasError() && !value.isLoading()) {
    showContent(branchLoadFailure(value.error(), QStringLiteral("branch-edit-error"), this));
    return;
  }
  showContent(loadingPageBody(QStringLiteral("branch-edit-loading"), this));
}

void BranchFormPage::showContent(QWidget *content) { swapPageBody(column_, content_, content); }

// Runs at most once per page, from the constructor for a new branch or from showBranch() before
// hydrated_ is set. A second run would connect state_ again and point fields_ and saveBar_ at new
// widgets.
QWidget *BranchFormPage::buildForm() {
  auto *page = new QWidget(this);
  page->setObjectName(QStringLiteral("branch-form"));
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(16, 12, 16, 24);
  fields_ = new BranchFormFields(*state_, !container_.read(isNonViraroziProvider), *container_.read(clockProvider), sheet);
  sheetLayout->addWidget(PageBody::form(fields_, sheet));
  sheetLayout->addStretch(1);
  scroll->setWidget(sheet);
  outer->addWidget(scroll, 1);
  saveBar_ = new AppSaveBar({}, page);
  outer->addWidget(PageBody::form(saveBar_, page));
  connect(fields_, &BranchFormFields::textsChanged, this, [this] { refreshButton(); });
  connect(state_, &BranchFormState::changed, this, [this] { refreshButton(); });
  refreshButton();
  return page;
}

void BranchFormPage::hydrate(const Branch &branch) {
  // Set before the fields are filled, because each text written to name or address already runs
  // canSubmit() through textsChanged().
  hydrated_ = true;
  loaded_ = branch;
  fields_->name()->setText(branch.name);
  fields_->address()->setPlainText(branch.address);
  fields_->phone()->setText(branch.phone.value_or(QString()));
  fields_->dgdaNo()->setText(branch.dgdaDrugLicenseNo.value_or(QString()));
  fields_->tradeNo()->setText(branch.tradeLicenseNo.value_or(QString()));
  fields_->ncdNo()->setText(branch.ncdPermitNo.value_or(QString()));
  // The setters emit changed() when a value differs from the state's defaults, and the form's
  // widgets follow from that; a value equal to the default is already on display.
  state_->setGrade(branch.licenseGrade);
  state_->setBranchKind(branch.branchKind);
  state_->setDgdaExpiry(bfsd::utcInstant(branch.dgdaLicenseExpiryMs));
  state_->setTradeExpiry(bfsd::utcInstant(branch.tradeLicenseExpiryMs));
  state_->setNcdExpiry(bfsd::utcInstant(branch.ncdPermitExpiryMs));
  refreshButton();
}

// fields_ is null while an edit is loading or has failed to load, so that is tested before the
// texts are read. Phone and licence numbers play no part: a branch can be saved without them.
bool BranchFormPage::canSubmit() const {
  if (!fields_ || submitting_ || done_) return false;
  if (branchId_ && !hydrated_) return false;
  return !branchNameProblem(fields_->name()->text()) && !branchAddressProblem(fields_->address()->toPlainText());
}

// Needs the form to exist; submit() makes sure of that by asking canSubmit() first.
BranchInput BranchFormPage::input() const {
  BranchInput input;
  input.name = trimText(fields_->name()->text());
  input.address = trimText(fields_->address()->toPlainText());
  input.licenseGrade = state_->grade();
  input.branchKind = state_->branchKind();
  input.phone = bfsd::textOrNone(fields_->phone()->text());
  input.dgdaDrugLicenseNo = bfsd::textOrNone(fields_->dgdaNo()->text());
  input.dgdaLicenseExpiry = branchExpirySeconds(state_->dgdaExpiry());
  input.tradeLicenseNo = bfsd::textOrNone(fields_->tradeNo()->text());
  input.tradeLicenseExpiry = branchExpirySeconds(state_->tradeExpiry());
  // The permit number and expiry are sent for whatever grade is chosen, so switching away from
  // grade A does not erase them.
  input.ncdPermitNo = bfsd::textOrNone(fields_->ncdNo()->text());
  input.ncdPermitExpiry = branchExpirySeconds(state_->ncdExpiry());
  return input;
}

void BranchFormPage::refreshButton() {
  if (!saveBar_) return;
  AppSaveBarProps props;
  props.label = branchId_ ? QStringLiteral("Save changes") : QStringLiteral("Save");
  props.buttonKey = QStringLiteral("branch-save-button");
  props.busy = submitting_;
  // The save bar keeps the callback, so it holds a guarded pointer and does nothing once the page
  // is gone.
  const QPointer<BranchFormPage> self(this);
  if (canSubmit()) {
    props.onPressed = [self] {
      if (self) self->submit();
    };
  }
  saveBar_->setProps(props);
}

void BranchFormPage::submit() {
  // Asked again at the press, since the button's action was set up at the last refresh.
  if (!canSubmit()) return;
  std::optional<BranchActionResult> answer;
  {
    // The guard works on submitting_, which canSubmit() and the button's busy look both read. Its
    // block closes before the answer is examined, so that the refresh after an error offers saving
    // again; the answer is declared outside to survive it.
    auto guard = InFlightGuard::tryAcquire(submitting_);
    if (!guard) return;
    refreshButton();
    const BranchInput sent = input();
    const std::shared_ptr<BranchActionsController> actions = container_.read(branchActionsControllerProvider);
    // An edit also passes the branch as it was loaded, next to the new values.
    answer.emplace(branchId_ ? actions->update(*branchId_, sent, loaded_) : actions->create(sent));
  }
  const BranchActionResult &result = *answer;
  if (result.isErr()) {
    refreshButton();
    showAppSnackBarOn(this, result.error().message);
    return;
  }
  // The page is leaving: a second press before it has gone must not queue the branch again.
  done_ = true;
  refreshButton();
  showAppSnackBarOn(this, branchId_ ? QStringLiteral("Branch updated (queued)") : QStringLiteral("Branch created (queued)"));
  if (branchId_) {
    // The pop waits until this press has been handled, by which time the page may be going away.
    // The callback therefore holds the router and not the page, and pops only if there is
    // something to go back to.
    QPointer<Router> router = router_;
    QTimer::singleShot(0, router, [router] {
      if (router && router->canPop()) router->pop();
    });
  } else {
    popOrGoLater(router_, QStringLiteral("/home/branches"));
  }
}

}  // namespace tavro
