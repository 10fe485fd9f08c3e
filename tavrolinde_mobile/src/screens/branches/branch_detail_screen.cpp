/*
 * Turns each value of the watched branch provider into a page and runs the two changes that need a
 * manager's PIN. A value goes through showBranch, which picks the facts, a failure or a loading
 * body and hands it to showContent with its action bar, so these widgets are rebuilt and not
 * updated in place. The action buttons start coroutines that ask through dialogs, check after each
 * wait that the page still exists and then pass the change to the branch actions controller. Both
 * coroutines share busy_, which they take only once the PIN dialog has closed.
 */
#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/branches/branches_screen.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_actions.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace branch_detail_screen_detail {

// The key becomes the object name by which the label can be found; section passes an empty one.
// Wrapping matters because the page has no horizontal scroll bar, so a long address has to grow
// downwards.
QLabel *detailText(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken tone, const QString &key,
                   QWidget *parent) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setObjectName(key);
  label->setWordWrap(true);
  return label;
}

// The 18 pixel icon sits in a fixed 22 pixel column, so the texts of all rows start at the same
// place.
QLabel *glyph(const QString &icon, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(18, 18));
  label->setFixedWidth(22);
  return label;
}

// Icon, label and value on one row.
QWidget *factRow(const QString &icon, const QString &label, const QString &value, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(4, 6, 4, 6);
  line->setSpacing(12);
  line->addWidget(glyph(icon, ColorToken::fgMuted, row));
  auto *texts = new QVBoxLayout;
  texts->setSpacing(1);
  // The two texts derive their names from the row's key: "branch-detail-phone" gives
  // "branch-detail-phone-label" and "branch-detail-phone-value".
  texts->addWidget(detailText(label, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, key + QStringLiteral("-label"), row));
  texts->addWidget(detailText(value, kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, key + QStringLiteral("-value"), row));
  line->addLayout(texts, 1);
  return row;
}

// Laid out like factRow, but the state worked out from the expiry decides the colours and whether
// a third line appears. The caller passes the time, so the rows of one page are judged against the
// same moment.
QWidget *expiryRow(const std::optional<QDateTime> &expiry, const QDateTime &now, const QString &key, QWidget *parent) {
  const BranchExpiryState state = branchExpiryState(expiry, now);
  const ColorToken tone = state == BranchExpiryState::expired ? ColorToken::dangerStrong
                          : state == BranchExpiryState::soon  ? ColorToken::warningStrong
                                                              : ColorToken::fg;
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  markShownState(row, state);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(4, 6, 4, 6);
  line->setSpacing(12);
  // With no date or one far enough away the icon stays muted like those of factRow, although the
  // value beside it has the full text colour. Only a soon or expired state colours the icon as
  // well.
  line->addWidget(glyph(QStringLiteral("calendar-event"), state == BranchExpiryState::none || state == BranchExpiryState::ok
                                                            ? ColorToken::fgMuted
                                                            : tone,
                        row));
  auto *texts = new QVBoxLayout;
  texts->setSpacing(1);
  texts->addWidget(detailText(QStringLiteral("Expires"), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted,
                              key + QStringLiteral("-label"), row));
  texts->addWidget(detailText(formatAsiaDhakaDate(expiry), kitTextTheme().bodyMedium, QFont::Medium, tone,
                              key + QStringLiteral("-value"), row));
  // The "-note" label exists only in these two states; for none and ok it is absent, not hidden.
  if (state == BranchExpiryState::expired || state == BranchExpiryState::soon) {
    texts->addWidget(detailText(state == BranchExpiryState::expired ? QStringLiteral("Expired") : QStringLiteral("Expires within 30 days"),
                                kitTextTheme().bodySmall, QFont::DemiBold, tone, key + QStringLiteral("-note"), row));
  }
  line->addLayout(texts, 1);
  return row;
}

// A heading takes no key, so its object name stays empty. The 12 pixel top margin separates it
// from the group above.
QLabel *section(const QString &title, QWidget *parent) {
  auto *label = detailText(title, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fgMuted, QString(), parent);
  label->setContentsMargins(4, 12, 4, 0);
  return label;
}

// An absent time stays absent, while 0 counts as a real instant, the start of 1970. For example
// 1735689600000 becomes 2025-01-01 00:00 UTC, which is 06:00 of the same day in Dhaka.
std::optional<QDateTime> utcOf(const std::optional<qint64> &ms) {
  if (!ms) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

// An absent value, an empty one and one of blanks only all read "Not set", so a row is never left
// without a value.
QString orNotSet(const std::optional<QString> &value) {
  const QString trimmed = trimText(value.value_or(QString()));
  return trimmed.isEmpty() ? QStringLiteral("Not set") : trimmed;
}

}  // namespace branch_detail_screen_detail

namespace bdd = branch_detail_screen_detail;

// The order of the tests matters: a day already past is also at most 30 days away, so expired has
// to be ruled out before soon. With 30 days left the result is soon, with 31 it is ok. A date that
// is present but invalid counts as none.
BranchExpiryState branchExpiryState(const std::optional<QDateTime> &expiry, const QDateTime &now) {
  if (!expiry || !expiry->isValid()) return BranchExpiryState::none;
  if (isExpiredExpiryDate(*expiry, now)) return BranchExpiryState::expired;
  return daysUntilExpiryDay(*expiry, now) <= 30 ? BranchExpiryState::soon : BranchExpiryState::ok;
}

BranchDetailScreen::BranchDetailScreen(ProviderContainer &container, Router *router, const QString &branchId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), branchId_(branchId) {
  setObjectName(QStringLiteral("branch-detail-screen"));
  // The parent is asked for the language when there is one; a page built without a parent asks
  // itself.
  const bool bn = isBengaliContext(parent ? parent : this);
  // Read once and not watched, so the set of sections stays the same for as long as this page is
  // open.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // Hidden until a loaded value says that it is a sample; showBranch sets its visibility on each
  // of its paths.
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("branch-detail-mock-pill"));
  mockPill_->setVisible(false);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), QString(), {mockPill_},
                                        pageBackButton(QStringLiteral("branch-detail-back"), QString(), router_, [] { return QStringLiteral("/home/branches"); }, this), this);
  column_->addWidget(header);
  // Set up after column_ and mockPill_ exist, because showBranch uses both.
  watch(this, container_, branchDetailProvider(branchId_),
        [this](const AsyncValue<BranchDetailSnapshot> &value) { showBranch(value); });
  // A language switched while the page is open: the branch it holds is shown again in it, where it was
  // scrolled, nothing asked of the server again.
  watchLocale(this, [this, header] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Branch"), QStringLiteral("শাখা")));
    // Has to be read before showBranch, which replaces content_ and with it the scroll area; the
    // place is then restored on the new one.
    const int scrolled = scrollPlaceOf(scrollAreaOf(content_));
    showBranch(container_.read(branchDetailProvider(branchId_)));
    restoreScrollPlace(scrollAreaOf(content_), scrolled);
  });
}

// A good value is shown even while it is being loaded again, so a refresh does not blank the page.
// A value that carries an error is not shown: it gives the failure view, or the loading view while
// a new attempt runs. Only a good value has an action bar.
void BranchDetailScreen::showBranch(const AsyncValue<BranchDetailSnapshot> &value) {
  if (value.hasValue() && !value.hasError()) {
    // Kept as a copy because confirmSetDefault reads it later; a failure or a new load does not
    // clear it.
    branch_ = value.value().branch;
    mockPill_->setVisible(value.value().isMock);
    showContent(buildBody(*branch_), buildActions(*branch_));
    return;
  }
  mockPill_->setVisible(false);
  if (value.hasError() && !value.isLoading()) {
    showContent(branchLoadFailure(value.error(), QStringLiteral("branch-detail-error"), this), nullptr);
    return;
  }
  showContent(loadingPageBody(QStringLiteral("branch-detail-loading"), this), nullptr);
}

// Takes over the new widgets and retires the old pair. The actions may be null, the content may
// not, since it is added to the layout without a test.
void BranchDetailScreen::showContent(QWidget *content, QWidget *actions) {
  for (QWidget *old : {content_, actions_}) {
    if (!old) continue;
    column_->removeWidget(old);
    // Deletion waits for the event loop, so the old widget is hidden at once or it would still be
    // drawn over the new one. Deleting it directly could destroy a button whose click is still
    // being handled.
    old->hide();
    old->deleteLater();
  }
  content_ = content;
  actions_ = actions;
  // The stretch gives the body all the spare height and keeps the action bar at the bottom at its
  // own height.
  column_->addWidget(content_, 1);
  if (actions_) column_->addWidget(actions_);
}

QWidget *BranchDetailScreen::buildBody(const Branch &branch) {
  // Taken once, so that the licence rows cannot disagree when the day changes during the build.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("branch-detail-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(16, 12, 16, 24);
  auto *body = new QWidget(sheet);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);

  // The default branch is also told by its border, which uses the accent colour.
  auto *header = new TonePanel(ColorToken::surface, branch.isDefault ? ColorToken::accent : ColorToken::border, 14, body);
  header->setObjectName(QStringLiteral("branch-detail-header"));
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(14, 14, 14, 14);
  headerRow->setSpacing(14);
  headerRow->addWidget(branchGradeTile(branch.licenseGrade, pharmacy_, 56, QStringLiteral("branch-detail-grade-tile"), header), 0,
                       Qt::AlignTop);
  auto *names = new QVBoxLayout;
  names->setSpacing(3);
  names->addWidget(bdd::detailText(branch.name, kitTextTheme().titleMedium, QFont::DemiBold, ColorToken::fg,
                                   QStringLiteral("branch-detail-name"), header));
  names->addWidget(bdd::detailText(branch.address, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted,
                                   QStringLiteral("branch-detail-address"), header));
  headerRow->addLayout(names, 1);
  // There is one pill at most, and archived comes before default: a branch with both marks reads
  // "Archived". An active branch that is not the default gets no pill.
  if (!branch.isActive || branch.isDefault) {
    auto *pill = new TokenPill(header);
    pill->setObjectName(QStringLiteral("branch-detail-status"));
    if (!branch.isActive) {
      pill->setLook({QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
      pill->setText(QStringLiteral("Archived"));
    } else {
      pill->setLook({QString(), ColorToken::accentStrong, ColorToken::accentSubtle});
      pill->setText(QStringLiteral("Default"));
    }
    headerRow->addWidget(pill, 0, Qt::AlignTop);
  }
  column->addWidget(header);
  column->addSpacing(8);

  column->addWidget(bdd::factRow(QStringLiteral("phone"), QStringLiteral("Phone"), bdd::orNotSet(branch.phone),
                                 QStringLiteral("branch-detail-phone"), body));
  // The grade and the DGDA licence, and further down the NCD permit, depend on pharmacy_; the
  // trade licence is shown either way.
  if (pharmacy_) {
    column->addWidget(bdd::factRow(QStringLiteral("shield-check"), QStringLiteral("License grade"),
                                   QStringLiteral("Grade ") + branchGradeLetter(branch.licenseGrade),
                                   QStringLiteral("branch-detail-grade"), body));
    column->addWidget(bdd::section(QStringLiteral("DGDA drug license"), body));
    column->addWidget(bdd::factRow(QStringLiteral("file-earmark-text"), QStringLiteral("License #"), bdd::orNotSet(branch.dgdaDrugLicenseNo),
                                   QStringLiteral("branch-detail-dgda-no"), body));
    column->addWidget(bdd::expiryRow(bdd::utcOf(branch.dgdaLicenseExpiryMs), now, QStringLiteral("branch-detail-dgda-expiry"), body));
  }
  column->addWidget(bdd::section(QStringLiteral("Trade license"), body));
  column->addWidget(bdd::factRow(QStringLiteral("file-earmark-text"), QStringLiteral("License #"), bdd::orNotSet(branch.tradeLicenseNo),
                                 QStringLiteral("branch-detail-trade-no"), body));
  column->addWidget(bdd::expiryRow(bdd::utcOf(branch.tradeLicenseExpiryMs), now, QStringLiteral("branch-detail-trade-expiry"), body));
  if (pharmacy_) {
    column->addWidget(bdd::section(QStringLiteral("NCD permit"), body));
    column->addWidget(bdd::factRow(QStringLiteral("file-earmark-text"), QStringLiteral("Permit #"), bdd::orNotSet(branch.ncdPermitNo),
                                   QStringLiteral("branch-detail-ncd-no"), body));
    column->addWidget(bdd::expiryRow(bdd::utcOf(branch.ncdPermitExpiryMs), now, QStringLiteral("branch-detail-ncd-expiry"), body));
  }
  // Takes up the spare height of a tall window, so the rows stay together at the top.
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::form(body, sheet));
  // The scroll area takes ownership of the sheet, and the rows go with it when showContent deletes
  // the scroll area.
  scroll->setWidget(sheet);
  return scroll;
}

// Returns a bar in either case: with the buttons, or with only the reason why they are missing.
// Whether a button is enabled is fixed here from the given branch, and changes only when
// showBranch builds a new bar.
QWidget *BranchDetailScreen::buildActions(const Branch &branch) {
  const bool bn = isBengaliContext(this);
  auto *bar = new TonePanel(ColorToken::surface, ColorToken::border, 0, this);
  bar->setObjectName(QStringLiteral("branch-detail-actions"));
  auto *inner = new QWidget(bar);
  auto *column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 10, 16, 14);
  column->setSpacing(8);
  auto *barLayout = new QVBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->addWidget(PageBody::form(inner, bar));
  // The grade set here governs controlled-drug sales, the default branch every cashier's sign-in: without the
  // right to manage branches the page is read-only and says why.
  // Signed out, the page shows samples and its actions ask for a sign-in.
  const std::optional<QString> missing = container_.read(currentUserProvider)
                                             ? missingPermissionText(container_, QStringLiteral("branches.manage"), bn)
                                             : std::nullopt;
  // Returns before any button is made, so without the right there is nothing to press, not even a
  // disabled button.
  if (missing) {
    auto *note = new QLabel(*missing, inner);
    note->setObjectName(QStringLiteral("branch-detail-no-right"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(note, ColorToken::fgMuted);
    column->addWidget(note);
    return bar;
  }
  auto *edit = new QPushButton(themedIcon(QStringLiteral("pencil"), ColorToken::accentFg, this), QStringLiteral("Edit"), inner);
  edit->setObjectName(QStringLiteral("branch-edit-button"));
  edit->setProperty("variant", QStringLiteral("filled"));
  edit->setMinimumHeight(48);
  // Editing asks only for an active branch, so the default branch can be edited although the two
  // buttons below are disabled for it.
  edit->setEnabled(branch.isActive);
  connect(edit, &QPushButton::clicked, this,
          [this] { pushLater(router_, branchLocation(branchId_) + QStringLiteral("/edit")); });
  column->addWidget(edit);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  // Shared by both buttons. An active branch that is not the default enables them; the default one
  // disables them, so another branch has to become the default before this one can be archived; an
  // archived one disables them too.
  const bool changeable = branch.isActive && !branch.isDefault;
  auto *makeDefault = new QPushButton(trEnBn(bn, QStringLiteral("Set default"), QStringLiteral("ডিফল্ট করুন")), inner);
  makeDefault->setObjectName(QStringLiteral("branch-set-default-button"));
  makeDefault->setProperty("variant", QStringLiteral("outlined"));
  makeDefault->setMinimumHeight(44);
  makeDefault->setEnabled(changeable);
  // The click handler cannot wait for a coroutine, so it starts it and returns; the name passed
  // along identifies the task.
  connect(makeDefault, &QPushButton::clicked, this,
          [this] { fireAndForget(confirmSetDefault(), QStringLiteral("branch-set-default")); });
  auto *archive = new QPushButton(trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")), inner);
  archive->setObjectName(QStringLiteral("branch-archive-button"));
  archive->setProperty("variant", QStringLiteral("outlined"));
  // The rule covers only the enabled state, so a disabled button does not show the danger colour.
  bindStyleSheet(archive, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton:enabled { color: %1; border-color: %1; }").arg(cssColor(colors, ColorToken::danger));
  });
  archive->setMinimumHeight(44);
  archive->setEnabled(changeable);
  connect(archive, &QPushButton::clicked, this, [this] { fireAndForget(confirmArchive(), QStringLiteral("branch-archive")); });
  row->addWidget(makeDefault, 1);
  row->addWidget(archive, 1);
  column->addLayout(row);
  return bar;
}

// Asks for a PIN and a reason, hands both to the controller and leaves the page on success. A
// closed dialog ends it without a message.
QCoro::Task<void> BranchDetailScreen::confirmArchive() {
  if (busy_) co_return;
  // The right is checked again at the press, since it may have changed after the bar was built.
  // Without a signed-in user the check is skipped, as in buildActions.
  if (container_.read(currentUserProvider) && !holdsPermission(container_, QStringLiteral("branches.manage"))) co_return;
  // The page can be destroyed while the dialog is open; this pointer then becomes null. The
  // container, the id and the language are put into locals before the wait, so they do not have to
  // be reached through the page.
  const QPointer<BranchDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  ProviderContainer &container = container_;
  const QString id = branchId_;
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ"));
  options.destructive = true;
  options.reasonRequired = true;
  options.pinFieldKey = QStringLiteral("branch-archive-pin");
  options.reasonFieldKey = QStringLiteral("branch-archive-reason");
  options.submitKey = QStringLiteral("branch-archive-submit");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container, trEnBn(bn, QStringLiteral("Archive branch"), QStringLiteral("শাখা আর্কাইভ করুন")), options);
  // The page is tested before anything uses it; an empty result means that the dialog gave no PIN.
  if (!self || !pin) co_return;
  // Taken after the dialog, so a cancelled dialog has nothing to release. The guard has to stay in
  // scope for the whole controller call.
  auto guard = InFlightGuard::tryAcquire(busy_);
  if (!guard) co_return;
  const BranchActionResult result = container.read(branchActionsControllerProvider)->archive(id, pin->pin, pin->reason);
  // The page stays open on an error, so the user can read the message and try again.
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message);
    co_return;
  }
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Branch archived (queued)"), QStringLiteral("শাখা আর্কাইভ হয়েছে (সারিতে)")));
  QPointer<Router> router = router_;
  // Popping can destroy this page, so it is left to the next turn of the event loop, after this
  // coroutine has finished. The lambda holds the router and not the page, and tests again whether
  // there is something to pop.
  QTimer::singleShot(0, router, [router] {
    if (router && router->canPop()) router->pop();
  });
}

// Asks twice, first whether to change the default and then for the PIN, and goes on only if the
// page is still there after each wait. It needs a loaded branch, since the question depends on
// whether this one is the default already.
QCoro::Task<void> BranchDetailScreen::confirmSetDefault() {
  if (busy_ || !branch_) co_return;
  if (container_.read(currentUserProvider) && !holdsPermission(container_, QStringLiteral("branches.manage"))) co_return;
  const QPointer<BranchDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  ProviderContainer &container = container_;
  const QString id = branchId_;
  DetailConfirmSetup ask;
  ask.key = QStringLiteral("branch-set-default-dialog");
  ask.title = trEnBn(bn, QStringLiteral("Set as default branch?"), QStringLiteral("এই শাখা ডিফল্ট করবেন?"));
  // The branch that is the default now, by its name, from the branches list; "another branch" only when the
  // list cannot be read.
  QString currentDefault;
  if (!branch_->isDefault) {
    try {
      // The list serves only to name the current default in the question, so a failed read is
      // swallowed and the question is asked without the name.
      const BranchesSnapshot listed = co_await readFuture(container, branchesListProvider(BranchesQuery{}));
      for (const Branch &other : listed.branches) {
        // This branch itself and branches with a blank name are passed over. If the list marks
        // several others as default, the last one is named.
        if (other.isDefault && other.id != id && !other.name.trimmed().isEmpty()) currentDefault = other.name.trimmed();
      }
    } catch (...) {
    }
    // Needed after a failed read as well as a good one, because branch_ is dereferenced just
    // below.
    if (!self || !branch_) co_return;
  }
  // With a listed default named "Mirpur" the English text ends in "Current default: Mirpur."
  ask.text = bn ? QStringLiteral("যে ক্যাশিয়ার সাইন-ইনে শাখা বাছাই করেন না, তাদের জন্য ডিফল্ট শাখা স্বয়ংক্রিয়ভাবে নির্বাচিত হয়। বর্তমান ডিফল্ট: ") +
                      (branch_->isDefault           ? QStringLiteral("এই শাখা")
                       : !currentDefault.isEmpty() ? currentDefault
                                                   : QStringLiteral("অন্য একটি শাখা")) +
                      QStringLiteral("।")
                : QStringLiteral("The default branch is auto-selected at sign-in for cashiers who do not pick one. Current default: ") +
                      (branch_->isDefault           ? QStringLiteral("this branch")
                       : !currentDefault.isEmpty() ? currentDefault
                                                   : QStringLiteral("another branch")) +
                      QStringLiteral(".");
  ask.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn, QStringLiteral("Set default"), QStringLiteral("ডিফল্ট করুন"));
  ask.confirmKey = QStringLiteral("branch-set-default-confirm");
  ask.filled = true;
  const std::optional<bool> answer = co_await askDetailConfirm(this, ask);
  // Anything but a clear yes stops here: the comparison also holds for an empty answer.
  if (!self || answer != true) co_return;
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  // The check at the start lets a signed-out user through to the question; the change itself needs
  // a user id, so this stops before the PIN is asked for.
  if (!user || user->id.isEmpty()) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Sign in required to perform this action"),
                                  QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
    co_return;
  }
  // Copied before the PIN dialog, so the hash and the id sent with it belong to the same user even
  // if the session changes during the wait.
  const QString userId = user->id;
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
  options.pinFieldKey = QStringLiteral("branch-set-default-pin");
  options.reasonFieldKey = QStringLiteral("branch-set-default-reason");
  options.submitKey = QStringLiteral("branch-set-default-submit");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(
      this, &container, trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
  if (!self || !pin) co_return;
  auto guard = InFlightGuard::tryAcquire(busy_);
  if (!guard) co_return;
  // Unlike archiving, this dialog is not told to require a reason; a blank one is passed on as
  // none, not as empty text.
  const QString reason = trimText(pin->reason);
  const BranchActionResult result = container.read(branchActionsControllerProvider)
                                        ->setDefault(id, pinAttestationHash(userId, pin->pin), userId,
                                                     reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message);
    co_return;
  }
  // The page stays open here, and the pill and the buttons change only when showBranch next runs.
  showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Default updated (queued)"), QStringLiteral("ডিফল্ট আপডেট হয়েছে (সারিতে)")));
}

}  // namespace tavro
