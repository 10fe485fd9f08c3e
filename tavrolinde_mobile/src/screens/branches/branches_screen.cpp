/*
 * Shows a workspace's branches as cards under two tabs and supplies small helpers for showing one
 * branch. The constructor builds the header, the tabs, two scroll areas and the foot button, then
 * watches one list provider per tab. Each change of a list reaches showList, which builds a whole
 * new sheet for that tab and swaps it in. Refreshing goes the other way: it invalidates the
 * provider and lets the watch bring the result back. Tab index, page index and lists_ index share
 * one order, 0 for active and 1 for archived.
 */
#include "tavrolinde_mobile/src/screens/branches/branches_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace branches_screen_detail {

// The Ignored width policy keeps a long text from widening its row, since the label's size hint no
// longer counts. The label takes whatever width the layout leaves, down to the 40 pixels set here,
// and the card cuts the text to fit.
QLabel *oneLine(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken tone, const QString &key,
                QWidget *parent) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setObjectName(key);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setMinimumWidth(40);
  return label;
}

TokenPill *badge(const QString &text, ColorToken fg, ColorToken bg, const QString &key, QWidget *parent) {
  auto *pill = new TokenPill(parent);
  pill->setObjectName(key);
  pill->setLook({QString(), fg, bg});
  pill->setText(text);
  return pill;
}

// A branch: grade tile, name with its badges, address, chevron; the whole card opens the branch.
class BranchCard final : public TonePanel {
 public:
  // Everything needed from the branch is copied into labels, strings and object names here, so the
  // card holds no reference to it afterwards. The time comes from the caller, which lets the cards
  // of one list judge licence expiry against the same moment.
  BranchCard(const Branch &branch, bool pharmacy, const QDateTime &now, std::function<void()> onOpen, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onOpen_(std::move(onOpen)) {
    // A screen reader hears a button named by the branch, that opens it as a click does.
    announceAsButton(this, [this] {
      if (onOpen_) onOpen_();
    });
    setObjectName(QStringLiteral("branch-card-") + branch.id);
    setCursor(Qt::PointingHandCursor);
    // The fixed height keeps a short list's cards from stretching to fill the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(branchGradeTile(branch.licenseGrade, pharmacy, 44, QStringLiteral("branch-grade-tile-") + branch.id, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    name_ = oneLine(branch.name, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg,
                    QStringLiteral("branch-card-name-") + branch.id, this);
    // The whole name is kept beside the label, because the label's own text may be replaced by a
    // cut one.
    fullName_ = branch.name;
    top->addWidget(name_, 1);
    if (branch.isDefault) {
      top->addWidget(badge(QStringLiteral("Default"), ColorToken::accentStrong, ColorToken::accentSubtle,
                           QStringLiteral("branch-badge-default-") + branch.id, this));
    }
    if (branch.isAnyLicenseExpiringWithin(now)) {
      top->addWidget(badge(QStringLiteral("License expiring"), ColorToken::warningStrong, ColorToken::warningSubtle,
                           QStringLiteral("branch-badge-expiring-") + branch.id, this));
    }
    texts->addLayout(top);
    const bool bn = isBengaliContext(parent);
    // The address is none both for an empty one and for a placeholder, and both cases get the
    // fallback sentence. That sentence is set in italics below, so it can't be mistaken for a real
    // address.
    const std::optional<QString> address = shownBranchAddress(branch.address);
    fullAddress_ = address.value_or(trEnBn(bn, QStringLiteral("No address set"), QStringLiteral("কোনো ঠিকানা নেই")));
    address_ = oneLine(fullAddress_, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted,
                       QStringLiteral("branch-card-address-") + branch.id, this);
    if (!address) {
      QFont italic = address_->font();
      italic.setItalic(true);
      address_->setFont(italic);
    }
    texts->addWidget(address_);
    row->addLayout(texts, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, this).pixmap(16, 16));
    row->addWidget(chevron);
    // The accessible name takes the full branch name, not the label's text, which may have been
    // cut to the card's width.
    setAccessibleName(branch.name);
  }

 protected:
  // Cuts both lines again for the new width. It starts from the full strings each time: starting
  // from the label's text would lose letters when the card shrinks and not bring them back when it
  // grows.
  void resizeEvent(QResizeEvent *event) override {
    TonePanel::resizeEvent(event);
    name_->setText(fitText(name_->fontMetrics(), fullName_, std::max(0, name_->width())));
    address_->setText(fitText(address_->fontMetrics(), fullAddress_, std::max(0, address_->width())));
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press, even when the pointer has left it.
    // The rectangle check lets a user slide off the card to cancel, and other mouse buttons do
    // nothing here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
  }

 private:
  std::function<void()> onOpen_;
  QLabel *name_ = nullptr;
  QLabel *address_ = nullptr;
  QString fullName_;
  QString fullAddress_;
};

// Four still cards of a square and two bars.
QWidget *loadingCards(QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("branches-loading"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (int i = 0; i < 4; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // 44 is the side of the grade tile on a real card.
    row->addWidget(new Skeleton(44, 44, 10, card));
    auto *bars = new QVBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(new Skeleton(160, 12, 6, card));
    bars->addWidget(new Skeleton(220, 10, 5, card));
    row->addLayout(bars);
    row->addStretch(1);
    column->addWidget(card);
  }
  return holder;
}

// Rethrows the stored exception to reach its type, since an exception_ptr can't be read directly.
// The pointer must hold an exception. Text from a std::exception is read as UTF-8, and anything
// else thrown ends in the fixed text below.
QString branchesErrorText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

}  // namespace branches_screen_detail

namespace bsd = branches_screen_detail;

// An instant that is present but invalid is treated like a missing one, so the formatter receives
// valid times only.
QString formatAsiaDhakaDate(const std::optional<QDateTime> &instant) {
  if (!instant || !instant->isValid()) return QStringLiteral("—");
  DhakaDateOptions options;
  options.locale = QLocale(QStringLiteral("en_BD"));
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(*instant, options);
}

QString branchGradeLetter(BranchLicenseGrade grade) { return branchLicenseGradeWireName(grade); }

// Encoding the id keeps it one segment: "a/b" becomes "/home/branches/a%2Fb", where a bare slash
// would make a further segment and miss the ":id" route.
QString branchLocation(const QString &id) {
  return QStringLiteral("/home/branches/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The trim comes before the comparison, so " tbd " counts as no address too. Callers choose their
// own words for none, as the card does.
std::optional<QString> shownBranchAddress(const QString &address) {
  const QString trimmed = trimText(address);
  if (trimmed.isEmpty() || trimmed.compare(QLatin1String("TBD"), Qt::CaseInsensitive) == 0) return std::nullopt;
  return trimmed;
}

// The key becomes the object name, so each page that shows this failure can be told apart.
QWidget *branchLoadFailure(const std::exception_ptr &error, const QString &key, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = QStringLiteral("Could not load branch");
  setup.message = bsd::branchesErrorText(error);
  setup.tone = EmptyTone::danger;
  auto *failed = new EmptyState(setup, parent);
  failed->setObjectName(key);
  return failed;
}

// The measures follow the size: a tile of 44 passes 11 to its panel and draws a 22 pixel glyph.
// The grade is used just for a pharmacy; elsewhere its value has no effect on the tile.
QWidget *branchGradeTile(BranchLicenseGrade grade, bool pharmacy, int size, const QString &key, QWidget *parent) {
  auto *tile = new TonePanel(ColorToken::accentSubtle, std::nullopt, size / 4, parent);
  tile->setObjectName(key);
  tile->setFixedSize(size, size);
  auto *layout = new QVBoxLayout(tile);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *content = new QLabel(tile);
  // The inner label is named from the tile's key, so changing the key changes both names.
  content->setObjectName(key + QStringLiteral("-content"));
  content->setAlignment(Qt::AlignCenter);
  if (pharmacy) {
    content->setTextFormat(Qt::PlainText);
    content->setText(branchGradeLetter(grade));
    // Above 48 the letter takes the larger title style. A card's tile of 44 stays with the medium
    // one.
    content->setFont(kitFont(size > 48 ? kitTextTheme().titleLarge : kitTextTheme().titleMedium, QFont::Bold));
    bindTextColor(content, ColorToken::accentStrong);
  } else {
    content->setPixmap(themedIcon(QStringLiteral("shop"), ColorToken::accentStrong, tile).pixmap(size / 2, size / 2));
  }
  layout->addWidget(content);
  return tile;
}

// Widgets come first and the watches last, because the watch callbacks use fab_ and lists_, which
// must exist by then.
BranchesScreen::BranchesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("branches-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  // Read once and kept, so every card this screen builds later shows the same kind of tile. The
  // provider answers the opposite question, hence the negation.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("branches-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, this));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  // Reloads the tab in view and leaves the other list as it is. The tab is looked up at the moment
  // of the click, and tabs_ is created further down, before any click can arrive.
  connect(reload, &QToolButton::clicked, this,
          [this] { fireAndForget(refresh(tabs_->currentIndex() == 1), QStringLiteral("branches-refresh")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Branches"), QStringLiteral("শাখা")), QString(), {reload}, nullptr, this);
  header->titleLabel()->setObjectName(QStringLiteral("branches-title"));
  outer->addWidget(header);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("branches-tabs"));
  tabs_->addTab(QStringLiteral("Active"));
  tabs_->addTab(QStringLiteral("Archived"));
  tabs_->setExpanding(true);
  tabs_->setDrawBase(false);
  outer->addWidget(tabs_);

  pages_ = new QStackedWidget(this);
  // The areas are added in tab order, which the direct link from tab index to page index below
  // depends on.
  for (int i = 0; i < 2; ++i) {
    lists_[i] = new QScrollArea(pages_);
    lists_[i]->setObjectName(i == 0 ? QStringLiteral("branches-active") : QStringLiteral("branches-archived"));
    lists_[i]->setWidgetResizable(true);
    lists_[i]->setFrameShape(QFrame::NoFrame);
    lists_[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pages_->addWidget(lists_[i]);
  }
  outer->addWidget(pages_, 1);
  // The tab bar drives the pages, so selectTab needs to change the tab alone and the page follows.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  fab_ = pageFootButton(QStringLiteral("branches-new-fab"), QStringLiteral("shop"), trEnBn(bn, QStringLiteral("New branch"), QStringLiteral("নতুন শাখা")), this);
  connect(fab_, &QPushButton::clicked, this, [this] { push(QStringLiteral("/home/branches/new")); });
  outer->addLayout(pageFootRow(fab_));

  // The button follows the permission while the page is open, so a right gained or lost shows
  // without opening the page again.
  watch(this, container_, canProvider(QStringLiteral("branches.manage")), [this](bool may) { fab_->setVisible(may); });
  // Both lists are watched from the start, not just the one in view, and each callback carries its
  // own flag to reach the right tab.
  for (const bool archived : {false, true}) {
    watch(this, container_, branchesListProvider(BranchesQuery{archived}),
          [this, archived](const AsyncValue<BranchesSnapshot> &value) { showList(archived, value); });
  }
  // A language switched while the page is open: its Bengali texts turn to it and both tabs show their lists
  // again, each where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, reload, header] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Branches"), QStringLiteral("শাখা")));
    reload->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    fab_->setText(trEnBn(now, QStringLiteral("New branch"), QStringLiteral("নতুন শাখা")));
    for (const bool archived : {false, true}) {
      QScrollArea *list = lists_[archived ? 1 : 0];
      // The place must be read before showList, which replaces the scrolled widget, and put back
      // after it.
      const int scrolled = scrollPlaceOf(scrollAreaOf(list));
      showList(archived, container_.read(branchesListProvider(BranchesQuery{archived})));
      restoreScrollPlace(scrollAreaOf(list), scrolled);
    }
  });
}

void BranchesScreen::selectTab(int index) { tabs_->setCurrentIndex(index); }

// Turns one state of the list into the tab's content. A settled error comes first, then a missing
// value as placeholder cards, then the branches or an empty state. The new sheet is complete
// before it replaces the old one.
void BranchesScreen::showList(bool archivedTab, const AsyncValue<BranchesSnapshot> &value) {
  QScrollArea *list = lists_[archivedTab ? 1 : 0];
  const QString prefix = archivedTab ? QStringLiteral("branches-archived") : QStringLiteral("branches-active");
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, list);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *holder = new QWidget(sheet);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  // The retry action holds a guarded pointer, which turns null if the screen is destroyed first.
  const QPointer<BranchesScreen> self(this);
  // Gives error and empty states most of the window: a height of 800 gives 480, while 300 would
  // give 180 and is raised to 240.
  const int tall = std::max(240, int(window()->height() * 0.6));
  // An error counts only once loading has ended. During a retry the tab therefore falls through to
  // the placeholder cards, or to the earlier branches if the value still has them.
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = QStringLiteral("Could not load branches");
    setup.message = bsd::branchesErrorText(value.error());
    setup.actionLabel = QStringLiteral("Retry");
    setup.action = [self, archivedTab] {
      if (self) fireAndForget(self->refresh(archivedTab), QStringLiteral("branches-refresh"));
    };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, holder);
    failed->setObjectName(prefix + QStringLiteral("-error"));
    failed->setMinimumHeight(tall);
    column->addWidget(failed);
  } else if (!value.hasValue()) {
    column->addWidget(bsd::loadingCards(holder));
  } else {
    const BranchesSnapshot &snapshot = value.value();
    // The archived tab asked with inactive branches included and lists all of them, active ones too.
    QList<Branch> shown;
    // The active tab filters here again, so an inactive branch in its snapshot is not shown.
    for (const Branch &branch : snapshot.branches) {
      if (archivedTab || branch.isActive) shown.append(branch);
    }
    // The pill stands above the list and above the empty state alike, so sample data is marked
    // even when there are no branches.
    if (snapshot.isMock) {
      auto *pillRow = new QHBoxLayout;
      pillRow->addStretch(1);
      auto *pill = new StatusPill(ConnectionStatus::mock, holder);
      pill->setObjectName(prefix + QStringLiteral("-mock-pill"));
      pillRow->addWidget(pill);
      column->addLayout(pillRow);
    }
    if (shown.isEmpty()) {
      EmptyState::Setup setup;
      setup.icon = archivedTab ? QStringLiteral("inbox") : QStringLiteral("shop");
      setup.title = archivedTab ? QStringLiteral("No archived branches") : QStringLiteral("No branches yet");
      setup.message = archivedTab ? QStringLiteral("Archived branches will appear here.")
                                  : QStringLiteral("Tap New to add your first branch.");
      auto *empty = new EmptyState(setup, holder);
      empty->setObjectName(prefix + QStringLiteral("-empty"));
      empty->setMinimumHeight(tall);
      column->addWidget(empty);
    } else {
      column->addWidget(cardsOf(shown, holder));
      column->addSpacing(80);  // room for the button over the last card
    }
  }
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::content(holder, sheet));
  // Taking the old sheet out first matters, because setWidget would delete it at once. The old
  // sheet may hold the very Retry button whose click led here, so its deletion waits for the event
  // loop.
  QWidget *old = list->takeWidget();
  if (old) old->deleteLater();
  list->setWidget(sheet);
}

// Builds one card per branch in the order given. It expects a list that isn't empty, as showList
// handles that case itself.
QWidget *BranchesScreen::cardsOf(const QList<Branch> &branches, QWidget *parent) {
  auto *cards = new QWidget(parent);
  auto *column = new QVBoxLayout(cards);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QPointer<BranchesScreen> self(this);
  // The clock is read once, so two cards with the same expiry can't differ in their badge.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  for (const Branch &branch : branches) {
    column->addWidget(new bsd::BranchCard(
        branch, pharmacy_, now,
        [self, id = branch.id] {
          if (self) self->push(branchLocation(id));
        },
        cards));
  }
  return cards;
}

// Drops the tab's list and waits for it to load again. The container is taken as a local reference
// before the wait, and nothing after it touches the screen, which may have been closed meanwhile.
QCoro::Task<void> BranchesScreen::refresh(bool archivedTab) {
  ProviderContainer &container = container_;
  const BranchesQuery query{archivedTab};
  // Invalidating comes before the read, so that the wait is for a new load and not for the list
  // already held.
  container.invalidate(branchesListProvider(query));
  try {
    // The result is not used here: the watch set up in the constructor passes it to showList.
    co_await readFuture(container, branchesListProvider(query));
  } catch (...) {
    // The tab shows the failure.
  }
}

// Cards and the new branch button both navigate through here. router_ is a QPointer, so it reads
// as null once the router is gone.
void BranchesScreen::push(const QString &location) { pushLater(router_, location); }

// F5 does what the header's refresh button does and ends there. Other keys go on to the base
// class.
void BranchesScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(tabs_->currentIndex() == 1), QStringLiteral("branches-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
