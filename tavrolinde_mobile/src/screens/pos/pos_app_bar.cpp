/*
 * Builds the strip across the top of the sell screen and, from its branch chip, moves the till to
 * another branch. PosAppBar lays the title, the pharmacist chip, the outbox indicator and the help
 * action in one row, and the title in turn holds the badge, the shop name and the branch chip. The
 * title and the chips read their state from the shared ProviderContainer and redraw in a refresh
 * called by their watches. A branch change runs from the chip through the switcher sheet to
 * switchPosBranch, which writes branchContextProvider, and the watches on it update the display.
 * The container is held by reference and must outlive the widgets.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_app_bar_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_help_panel_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_outbox_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace pos_app_bar_detail {

inline constexpr const char *kCurrentMark = "check2";
inline constexpr const char *kSwitchMark = "chevron-expand";

// The kit's small text at another size and weight (the families keep the Bengali fallback).
TextStyle chromeStyle(qreal size, int weight) {
  TextStyle style = kitTextTheme().bodySmall;
  style.size = size;
  style.weight = weight;
  return style;
}

// An elided line that asks for its whole text's width, and gives way down to an ellipsis.
class NaturalElidedLabel final : public PosElidedLabel {
 public:
  NaturalElidedLabel(const QString &text, QWidget *parent) : PosElidedLabel(text, parent) {
    // Preferred lets the layout give the label the width of its size hint and still shrink it to
    // minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // Measured on the full text and not on the elided one, otherwise a label once squeezed would
    // never ask for its width back.
    return QSize(metrics.horizontalAdvance(fullText()) + 2, metrics.height());
  }
  QSize minimumSizeHint() const override {
    const QFontMetrics metrics(font());
    // The smaller of the two widths keeps a short text from reserving room for an ellipsis. With
    // an ellipsis 12 pixels wide, an empty text asks for 2 pixels and not 14.
    return QSize(std::min(metrics.horizontalAdvance(QStringLiteral("…")) + 2, sizeHint().width()), metrics.height());
  }
};

// A rounded frame that runs `onTap` on a left click released inside it.
class ChromeChip : public QFrame {
 public:
  explicit ChromeChip(QWidget *parent) : QFrame(parent) { setAttribute(Qt::WA_StyledBackground, true); }
  // May be called again at any time: a new function replaces the old one, and an empty one makes
  // the chip inert and restores the arrow cursor.
  void setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A chip that a click presses is a button to a screen reader, named by what it shows.
    if (onTap_ && !announcedAsButton(this)) {
      // The button role is announced once and stays after the tap is cleared, so the handler looks
      // at onTap_ when it is pressed and does nothing if it is empty.
      announceAsButton(this, [this] {
        if (!onTap_) return;
        const auto action = onTap_;
        action();
      });
    }
  }
  bool tappable() const { return bool(onTap_); }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    QFrame::mouseReleaseEvent(event);
    // The position test lets the user cancel a press by dragging off the chip before releasing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
      // Runs a copy, because the action may lead to setOnTap or to the deletion of the chip,
      // either of which would destroy the function while it is still running. For the same reason
      // no member is touched afterwards.
      const auto action = onTap_;
      action();
    }
  }

 private:
  std::function<void()> onTap_;
};

QString refusalText(bool bn) {
  return trEnBn(bn, QStringLiteral("Finish, hold or abandon the sale in the till before switching branch."),
                QStringLiteral("শাখা পরিবর্তনের আগে কার্টের বিক্রিটি শেষ করুন, রেখে দিন বা বাতিল করুন।"));
}

// Builds one row of the switcher. The current branch is drawn in the accent colour with a check
// mark and gets no tap, so it cannot be chosen again; the other rows get the tap and a hover
// background.
QWidget *branchRow(QWidget *parent, const Branch &branch, bool current, const std::function<void()> &onTap) {
  auto *row = new ChromeChip(parent);
  row->setObjectName(QStringLiteral("pos-branch-option-") + branch.id);
  row->setProperty("current", current);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(12, 12, 12, 12);
  line->setSpacing(8);
  QLabel *name = plainTextLabel(branch.name, kitTextTheme().bodyLarge, current ? ColorToken::accent : ColorToken::fg, row,
                                current ? 600 : 400);
  name->setWordWrap(true);
  line->addWidget(name, 1);
  if (current) {
    auto *mark = new QLabel(row);
    mark->setPixmap(themedPixmap(QString::fromLatin1(kCurrentMark), ColorToken::accent, 18, row));
    line->addWidget(mark);
  } else {
    row->setOnTap(onTap);
  }
  // The style sheet selects on this property because QLabel is itself a QFrame: a bare QFrame rule
  // would also style the labels inside the row.
  row->setProperty("branchRow", true);
  bindStyleSheet(row, [current](const ViraroziColors &colors) {
    return QStringLiteral("QFrame[branchRow=\"true\"] { border-radius: 8px; background: transparent; }") +
           (current ? QString()
                    : QStringLiteral(" QFrame[branchRow=\"true\"]:hover { background: %1; }").arg(cssColor(colors, ColorToken::surfaceSunken)));
  });
  return row;
}

// Shows the sheet and completes with the tapped branch, or with none when it closes without a
// choice. The arguments are values and the builder keeps its own copies, so a change in the branch
// list while the sheet is open does not alter its rows.
QCoro::Task<std::optional<Branch>> showBranchSwitcher(QWidget *context, QList<Branch> branches, QString currentId, bool bn) {
  ModalContentBuilder<Branch> build = [branches, currentId, bn](ModalRoute<Branch> &route) -> QWidget * {
    auto *sheet = new QWidget(route.context());
    sheet->setObjectName(QStringLiteral("pos-branch-switcher"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 20, 16, 16);
    column->setSpacing(0);
    auto *title = new QLabel(trEnBn(bn, QStringLiteral("Switch Branch"), QStringLiteral("শাখা পরিবর্তন করুন")), sheet);
    title->setObjectName(QStringLiteral("pos-branch-switcher-title"));
    // A language switched while the switcher is open: its title turns to it, the branches' names stay.
    watchLocale(title, [title] { title->setText(trEnBn(title, QStringLiteral("Switch Branch"), QStringLiteral("শাখা পরিবর্তন করুন"))); });
    title->setFont(kitFont(kitTextTheme().titleMedium, 600));
    setTextTone(title, ColorToken::fg);
    column->addWidget(title);
    column->addSpacing(8);
    auto *line = new QFrame(sheet);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addSpacing(4);
    // Up to 50 branches: the rows scroll within the sheet.
    QScrollArea *scroll = posScrollArea(sheet);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const Branch &branch : branches) {
      // Closing the route with the branch is what delivers the result to the waiting coroutine.
      // The route is captured by reference, so the rows must not outlive it.
      rows->addWidget(branchRow(list, branch, branch.id == currentId, [&route, branch] { route.close(branch); }));
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    // A short list shows in full and a long one is capped. With rows 45 pixels high, 3 branches
    // ask for 135 pixels, while 50 would need 2250 and get a minimum of 420.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), 420));
    column->addWidget(scroll, 1);
    return sheet;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  co_return co_await showAppModalSheet<Branch>(context, std::move(build), options);
}

// The branch name; opens the switcher for an owner or administrator of two or more branches.
class BranchChip final : public ChromeChip {
 public:
  BranchChip(ProviderContainer &container, QWidget *parent) : ChromeChip(parent), container_(container) {
    setObjectName(QStringLiteral("pos-branch-name-chip"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    name_ = new NaturalElidedLabel(QString(), this);
    name_->setObjectName(QStringLiteral("pos-branch-name"));
    name_->setFont(kitFont(kitTextTheme().bodySmall));
    row->addWidget(name_, 1);
    mark_ = new QLabel(this);
    mark_->setObjectName(QStringLiteral("pos-branch-switch-mark"));
    mark_->setPixmap(themedPixmap(QString::fromLatin1(kSwitchMark), ColorToken::fgMuted, 12, this));
    row->addWidget(mark_);
    // Maximum keeps the chip from growing past its size hint, so spare width goes to the title's
    // trailing stretch, yet it can still shrink and elide the name.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bindStyleSheet(this, [this](const ViraroziColors &colors) { return css(colors); });
    watch(this, container_, branchContextProvider, [this](const auto &) { refresh(); });
    watch(this, container_, currentUserProvider, [this](const auto &) { refresh(); });
    watchLocale(this, [this] { refresh(); });
    // Comes last, since refresh uses name_ and mark_ without a null check.
    refresh();
  }

 private:
  // Decided by the exact role string. With nobody signed in the answer is false.
  bool maySwitch() const {
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    return user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  }

  // The active branches, when the list is the workspace's own: sample branches do not exist on the server,
  // so switching to one is never offered.
  QList<Branch> branches() const {
    // The list is read only while it is watched, so a user who may not switch never causes a read
    // of it here.
    if (!listWatch_) return {};
    try {
      const AsyncValue<BranchesSnapshot> state = container_.read(branchesListProvider(BranchesQuery{}));
      // A list that is reloading counts as empty even if it still holds a value, so the chip stops
      // being switchable until the load ends.
      if (state.isLoading() || state.hasError() || !state.hasValue() || state.value().isMock) return {};
      return state.value().branches;
    } catch (...) {
      return {};
    }
  }

  // Brings the chip in line with the user, the branch list and the context. The watch on the list
  // has to be settled first, because branches() returns nothing while listWatch_ is null.
  void refresh() {
    const bool may = maySwitch();
    if (may && !listWatch_) {
      listWatch_ = watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const auto &) {
        // listWatch_ is still null until watch() returns. A callback made from inside that call is
        // therefore ignored, which keeps refresh from re-entering and creating a second watch; the
        // rest of this run reads the list anyway.
        if (listWatch_) refresh();
      });
    } else if (!may && listWatch_) {
      // A user who loses the role also loses the watch. The pointer must be cleared with it, since
      // both branches() and the test above rely on it.
      delete listWatch_;
      listWatch_ = nullptr;
    }
    const std::optional<BranchContext> context = container_.read(branchContextProvider);
    name_->setFullText(context ? context->branchName.value_or(QString()) : QString());
    const QList<Branch> list = branches();
    const bool switchable = may && list.size() >= 2;
    mark_->setVisible(switchable);
    // The border colour depends on switchable_, so the sheet is applied again when the flag flips
    // and left alone on other refreshes. The flag has to be stored first because css() reads it.
    if (switchable != switchable_) {
      switchable_ = switchable;
      if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(css(*colors));
    }
    setTextTone(name_, switchable ? ColorToken::fg : ColorToken::fgMuted);
    if (switchable) {
      setOnTap([this] { fireAndForget(openSwitcher(), QStringLiteral("pos.branch_switcher")); });
    } else {
      // Clears the tap as well as the mark, so a chip that is no longer switchable does not open
      // the sheet.
      setOnTap({});
    }
    updateGeometry();
  }

  QString css(const ViraroziColors &colors) const {
    QColor border = colors.get(switchable_ ? ColorToken::accent : ColorToken::border);
    // The border is written out by component to carry this opacity. An accent of red 10, green 20
    // and blue 30 becomes rgba(10, 20, 30, 0.40).
    if (switchable_) border.setAlphaF(0.4);
    return QStringLiteral("QFrame#pos-branch-name-chip { background: %1; border: 1px solid rgba(%2, %3, %4, %5); border-radius: 4px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken))
        .arg(border.red())
        .arg(border.green())
        .arg(border.blue())
        .arg(border.alphaF(), 0, 'f', 2);
  }

  QCoro::Task<void> openSwitcher() {
    const bool bn = isBengaliContext(this);
    // Refuses before the sheet opens, so the user does not pick a branch in vain. switchPosBranch
    // tests again, because a sale may have begun while the sheet was open.
    if (posTillHoldsSale(container_)) {
      showAppSnackBarOn(this, refusalText(bn), QStringLiteral("pos-branch-switch-refused"));
      co_return;
    }
    const std::optional<BranchContext> context = container_.read(branchContextProvider);
    if (!context) co_return;
    // The chip can be destroyed while the sheet is open. After the wait, `self` must be tested
    // before any member, container_ included, is used.
    QPointer<BranchChip> self(this);
    const std::optional<Branch> chosen = co_await showBranchSwitcher(this, branches(), context->branchId, bn);
    if (!self || !chosen) co_return;
    // The result can be dropped, because switchPosBranch shows the refusal itself.
    switchPosBranch(this, container_, *chosen);
  }

  ProviderContainer &container_;
  PosElidedLabel *name_ = nullptr;
  QLabel *mark_ = nullptr;
  ProviderWatch *listWatch_ = nullptr;
  bool switchable_ = false;
};

// Who is on duty; opens the pharmacist sign-in.
class PharmacistChip final : public ChromeChip {
 public:
  PharmacistChip(ProviderContainer &container, QWidget *parent) : ChromeChip(parent), container_(container) {
    setObjectName(QStringLiteral("pos-pharmacist-chip"));
    setMinimumHeight(44);
    // The chip is as wide as what it holds: squeezed to less, the text ran past its right edge and was cut.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    icon_ = new QLabel(this);
    row->addWidget(icon_);
    grade_ = new QLabel(this);
    grade_->setObjectName(QStringLiteral("pos-pharmacist-chip-grade"));
    grade_->setFixedSize(18, 18);
    grade_->setAlignment(Qt::AlignCenter);
    grade_->setFont(kitFont(chromeStyle(11, 700)));
    row->addWidget(grade_);
    text_ = new PosElidedLabel(QString(), this);
    text_->setObjectName(QStringLiteral("pos-pharmacist-chip-text"));
    text_->setFont(kitFont(kitTextTheme().bodySmall));
    // Its width is set from its text below; an ignored width would leave it out of the chip's own.
    text_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(text_);
    // Set once and never cleared: the dialog serves both signing in and signing out, so the chip
    // is tappable in either state.
    setOnTap([this] { fireAndForget(showPharmacistSignInDialog(this, container_), QStringLiteral("pos.pharmacist_dialog")); });
    bindStyleSheet(this, [this](const ViraroziColors &colors) { return css(colors); });
    watch(this, container_, pharmacistSessionProvider, [this](const auto &) { refresh(); });
    watchLocale(this, [this] { refresh(); });
    refresh();
  }

 private:
  // Switches between two looks: the grade badge with the pharmacist's name on duty, the person
  // icon with a sign-in prompt off duty. onDuty_ is stored first because css() reads it at the
  // end.
  void refresh() {
    const std::optional<PharmacistSession> session = container_.read(pharmacistSessionProvider);
    onDuty_ = session.has_value();
    icon_->setVisible(!onDuty_);
    grade_->setVisible(onDuty_);
    if (onDuty_) {
      grade_->setText(licenseGradeLetter(session->grade));
      text_->setFullText(session->displayName);
      // The chip's width follows from this one. A name 30 pixels wide gets 38, while one of 70
      // would need 78, is held to 56 and is elided.
      text_->setFixedWidth(std::min(56, text_->fontMetrics().horizontalAdvance(session->displayName) + 8));
      setTextTone(text_, ColorToken::fg);
    } else {
      icon_->setPixmap(themedPixmap(QString::fromLatin1(icons::person), ColorToken::warning, 14, this));
      const QString signIn = trEnBn(this, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন"));
      text_->setFullText(signIn);
      // The prompt is measured anew on each refresh, as its width changes with the language; its
      // cap is 64 pixels.
      text_->setFixedWidth(std::min(64, text_->fontMetrics().horizontalAdvance(signIn) + 8));
      setTextTone(text_, ColorToken::warning);
    }
    // Uses the full text, so a screen reader gets the whole name even where the chip shows it
    // elided.
    setAccessibleName(text_->fullText());
    if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(css(*colors));
  }

  QString css(const ViraroziColors &colors) const {
    const QString frame =
        onDuty_ ? QStringLiteral("QFrame#pos-pharmacist-chip { background: %1; border: 1px solid %2; border-radius: 4px; }")
                      .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border))
                : QStringLiteral("QFrame#pos-pharmacist-chip { background: %1; border: none; border-radius: 4px; }")
                      .arg(cssColor(colors, ColorToken::warningSubtle));
    // A radius of 9 on the badge's fixed 18 by 18 pixels draws it as a circle.
    return frame + QStringLiteral(" QLabel#pos-pharmacist-chip-grade { background: %1; color: %2; border-radius: 9px; }")
                       .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accent));
  }

  ProviderContainer &container_;
  QLabel *icon_ = nullptr;
  QLabel *grade_ = nullptr;
  PosElidedLabel *text_ = nullptr;
  bool onDuty_ = false;
};

}  // namespace pos_app_bar_detail

using namespace pos_app_bar_detail;

BranchContext branchContextForSwitch(const std::optional<BranchContext> &current, const Branch &branch) {
  BranchContext next;
  next.branchId = branch.id;
  // With no current context, or one whose business name is empty, the branch's own name stands in.
  next.businessName = current && !current->businessName.isEmpty() ? current->businessName : branch.name;
  next.bin = current ? current->bin : QString();
  next.tin = current ? current->tin : QString();
  next.address = !branch.address.isEmpty() ? branch.address : (current ? current->address : QString());
  // There is no default case: a grade added to BranchLicenseGrade needs a line here, or the new
  // context keeps the grade that BranchContext starts with.
  switch (branch.licenseGrade) {
    case BranchLicenseGrade::a: next.licenseGrade = LicenseGrade::a; break;
    case BranchLicenseGrade::b: next.licenseGrade = LicenseGrade::b; break;
    case BranchLicenseGrade::c: next.licenseGrade = LicenseGrade::c; break;
  }
  next.headerTitle = current ? current->headerTitle : std::nullopt;
  next.footerText = std::nullopt;
  next.branchName = branch.name;
  return next;
}

bool posTillHoldsSale(ProviderContainer &container) {
  // Payments count on their own, so an empty cart with a payment still in the till blocks the
  // switch too.
  return !container.read(posCartProvider).lines.isEmpty() || !container.read(posPaymentsProvider).isEmpty();
}

bool switchPosBranch(QWidget *context, ProviderContainer &container, const Branch &branch) {
  if (posTillHoldsSale(container)) {
    showAppSnackBarOn(context, refusalText(isBengaliContext(context)), QStringLiteral("pos-branch-switch-refused"));
    return false;
  }
  // The context is replaced before the pull is started. If starting the pull throws, the move
  // stands and the answer is still true.
  container.set(branchContextProvider, branchContextForSwitch(container.read(branchContextProvider), branch));
  try {
    startCatalogPullNow(container, QStringLiteral("pos.branch_switch_sync"));
  } catch (...) {
    // No database or client yet: the switch only changes the branch context.
  }
  return true;
}

PosAppBarTitle::PosAppBarTitle(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-app-bar-title"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Lets the bar squeeze the title below the width its contents would like, so the chips and
  // actions to its right keep their room.
  setMinimumWidth(0);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(8);
  badge_ = new QLabel(QStringLiteral("POS"), this);
  badge_->setObjectName(QStringLiteral("pos-app-bar-badge"));
  badge_->setFont(kitFont(chromeStyle(12, 700)));
  badge_->setContentsMargins(6, 2, 6, 2);
  badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bindStyleSheet(badge_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentSubtle));
  });
  row_->addWidget(badge_);
  brand_ = new NaturalElidedLabel(QString(), this);
  brand_->setObjectName(QStringLiteral("pos-app-bar-brand"));
  brand_->setFont(kitFont(chromeStyle(16, 600)));
  setTextTone(brand_, ColorToken::fg);
  row_->addWidget(brand_);
  chip_ = new BranchChip(container_, this);
  row_->addWidget(chip_);
  // Takes up the spare width, so the badge, the name and the chip stay together on the left.
  row_->addStretch(1);
  watch(this, container_, brandNameProvider, [this](const auto &) { refresh(); });
  watch(this, container_, activeWorkspaceProvider, [this](const auto &) { refresh(); });
  watch(this, container_, branchContextProvider, [this](const auto &) { refresh(); });
  refresh();
}

void PosAppBarTitle::refresh() {
  // The shop's own name, as the sidebar's card gives it; the program's name only when the shop has none.
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  // Trimmed, so a workspace name made only of spaces counts as missing and the brand name is
  // shown.
  const QString shop = workspace ? workspace->name.trimmed() : QString();
  brand_->setFullText(shop.isEmpty() ? container_.read(brandNameProvider) : shop);
  arrange();
}

// Decides what is visible from the title's own width and from the branch name. The badge and the
// shop name each appear from their threshold on, the threshold included; the branch chip ignores
// the width and is hidden only when there is no branch name to show.
void PosAppBarTitle::arrange() {
  const int available = width();
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  const bool hasBranch = context && !context->branchName.value_or(QString()).isEmpty();
  badge_->setVisible(available >= kBadgeFrom);
  brand_->setVisible(available >= kBrandFrom);
  chip_->setVisible(hasBranch);
}

void PosAppBarTitle::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Both thresholds depend on the width, so they are tested again after each resize.
  arrange();
}

PosAppBar::PosAppBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-app-bar"));
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedHeight(kHeight);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    // The rule names this widget's id, so its background and bottom border do not spread to the
    // child widgets.
    return QStringLiteral("QWidget#pos-app-bar { background: %1; border-bottom: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 8, 0);
  row->setSpacing(8);
  // The stretch of 1 gives the title all the width that the widgets to its right leave over.
  row->addWidget(new PosAppBarTitle(container_, this), 1);
  auto *pharmacist = new PharmacistChip(container_, this);
  row->addWidget(pharmacist);
  // The chip is created for every kind of shop and only hidden outside a pharmacy, so it can
  // appear or vanish when the provider changes, without a rebuild of the bar. The captured pointer
  // holds because the chip is a child of this bar.
  watch(this, container_, isNonViraroziProvider, [pharmacist](bool nonPharmacy) { pharmacist->setVisible(!nonPharmacy); });
  auto *indicator = new PosOutboxIndicator(container_, this);
  row->addWidget(indicator);
  try {
    watch(this, container_, outboxCounterProvider, [indicator](qint64 count) { indicator->setCount(count); });
  } catch (...) {
    // No outbox yet: the indicator says synced.
  }
  // Added after the try block, so the help action is in the row even when the outbox watch could
  // not be set up.
  row->addWidget(new PosHelpAction(container_, this));
}

}  // namespace tavro
