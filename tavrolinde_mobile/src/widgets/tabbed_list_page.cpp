/*
 * Supplies the common frame of list pages and the parts their lists are made of. A page calls
 * buildFrame first, which stacks a header over a content area, and then adds its list, foot button
 * or notice. Loading, failure and emptiness are reduced to one ListState, whose panel is placed
 * above the rows of a ListRowsArea. Refreshing by F5 or by the header's button ends in the same
 * refreshList, and a change of language rewrites the frame's own texts before the page is told.
 */
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"

#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/shown_state.h"

#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The button shows only an icon, so the tip doubles as its accessible name. It may be empty when
// the caller sets both later, as tellFrame does for refresh.
QToolButton *listHeaderAction(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, button));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  return button;
}

// Loading outranks failure, and failure outranks emptiness: a retry after an error shows the
// spinner, and a failed load with no rows is not reported as an empty list.
ListState listStateOf(bool loading, bool failed, bool empty) {
  if (loading) return ListState::loading;
  if (failed) return ListState::failed;
  return empty ? ListState::empty : ListState::rows;
}

// Returns null for rows, where no panel is needed, but marks the state on the parent in that case
// too. The caller places the returned panel.
QWidget *listStatePanel(ListState state, const ListStatePanelSetup &setup, QWidget *parent) {
  markShownState(parent, state);
  if (state == ListState::rows) return nullptr;
  const bool bn = setup.bn;
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 48, 16, 16);
  switch (state) {
    case ListState::loading:
      holder->setObjectName(setup.key + QStringLiteral("-loading"));
      column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
      break;
    case ListState::failed: {
      holder->setObjectName(setup.key + QStringLiteral("-failed"));
      EmptyState::Setup failed;
      failed.icon = QStringLiteral("exclamation-triangle");
      failed.tone = EmptyTone::danger;
      failed.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
      failed.message = setup.failedMessage;
      failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
      failed.action = setup.retry;
      auto *empty = new EmptyState(failed, holder);
      // The retry key is set only when the EmptyState has an action button.
      if (empty->actionButton()) empty->actionButton()->setObjectName(setup.key + QStringLiteral("-retry"));
      column->addWidget(empty);
      break;
    }
    case ListState::empty: {
      holder->setObjectName(setup.key + QStringLiteral("-empty"));
      EmptyState::Setup empty;
      empty.icon = setup.emptyIcon;
      empty.title = setup.emptyTitle;
      empty.message = setup.emptyMessage;
      column->addWidget(new EmptyState(empty, holder));
      break;
    }
    case ListState::rows:
      break;
  }
  return holder;
}

QWidget *listMoreFooter(const QString &key, QWidget *parent) {
  auto *footer = new QWidget(parent);
  footer->setObjectName(key);
  auto *column = new QVBoxLayout(footer);
  column->setContentsMargins(0, 12, 0, 12);
  column->addWidget(new ButtonSpinner(20, ColorToken::accent, footer), 0, Qt::AlignHCenter);
  return footer;
}

ListRowsArea makeListRowsArea(const QString &scrollKey, const QString &moreKey, QWidget *parent) {
  ListRowsArea area;
  area.scroll = new QScrollArea(parent);
  area.scroll->setObjectName(scrollKey);
  area.scroll->setWidgetResizable(true);
  area.scroll->setFrameShape(QFrame::NoFrame);
  area.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.holder = new TonePanel(ColorToken::bg, std::nullopt, 0, area.scroll);
  area.column = new QVBoxLayout(area.holder);
  area.column->setContentsMargins(0, 4, 0, 16);
  area.column->setSpacing(0);
  // An empty key means a list without further pages, and `footer` is then not set here.
  if (!moreKey.isEmpty()) {
    area.footer = listMoreFooter(moreKey, area.holder);
    area.column->addWidget(area.footer);
  }
  // The stretch comes last, so a short list stays at the top instead of spreading over the height.
  area.column->addStretch(1);
  area.scroll->setWidget(area.holder);
  return area;
}

// Replaces the panel at the top of the column; null only removes it. The widget passed must not be
// the panel already on show, as that one is deleted.
void ListRowsArea::showPanel(QWidget *made) {
  if (panel) {
    panel->hide();
    // Deletion waits for the event loop, since the old panel may hold the retry button whose click
    // led here.
    panel->deleteLater();
  }
  panel = made;
  if (!made) return;
  column->insertWidget(0, made);
  // A child added to a parent that is already visible stays hidden until it is shown.
  made->show();
}

// Calls nearEnd while the view is within `distance` of the end: with a maximum of 1000 and a
// distance of 200 it fires from 801 on, not at 800. It can fire many times there, so nearEnd must
// tolerate repeats. The connections end with `owner`.
void ListRowsArea::whenNearEnd(int distance, QObject *owner, std::function<void()> nearEnd) const {
  QScrollBar *bar = scroll->verticalScrollBar();
  const QPointer<QScrollBar> watched(bar);
  const auto check = [watched, distance, nearEnd = std::move(nearEnd)] {
    // A maximum of 0 means that everything fits and there is nothing to scroll.
    if (!watched || watched->maximum() <= 0) return;
    if (watched->value() > watched->maximum() - distance) nearEnd();
  };
  QObject::connect(bar, &QScrollBar::valueChanged, owner, check);
  // The range also changes when rows are added or the window is resized, which can leave the view
  // near the end without any scrolling.
  QObject::connect(bar, &QScrollBar::rangeChanged, owner, check);
}

TabbedListPage::TabbedListPage(QWidget *parent) : QWidget(parent) {
  // The page itself takes the focus a window gives when it opens, not the first of its header's keys (which
  // would wear the keyboard's ring before any key was pressed); never a click's, which stays with the field
  // or button pressed.
  setFocusPolicy(Qt::TabFocus);
  bn_ = isBengaliContext(parent ? parent : this);
  // F5 anywhere in the window while the page is shown, the focus on the page or not; one shortcut, so a key
  // press never refreshes twice.
  auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setObjectName(QStringLiteral("list-page-refresh-keys"));
  f5->setContext(Qt::WindowShortcut);
  connect(f5, &QShortcut::activated, this, [this] { refreshList(); });
}

// Must run once, before addFootButton, setNotice, showNotice or setTitle, which use the widgets
// made here. The header's actions are the page's own, then search, then refresh.
void TabbedListPage::buildFrame(Frame frame) {
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  QList<QWidget *> actions = frame.actions;
  QToolButton *searchToggle = nullptr;
  if (frame.search) {
    searchToggle = listSearchToggle(frame.search->key, this);
    actions.append(searchToggle);
  }
  if (!frame.refreshKey.isEmpty()) {
    refresh_ = listHeaderAction(frame.refreshKey, QStringLiteral("arrow-clockwise"), QString(), this);
    actions.append(refresh_);
    const QPointer<TabbedListPage> self(this);
    connect(refresh_, &QToolButton::clicked, this, [self] {
      if (self) self->refreshList();
    });
  }
  if (!frame.backKey.isEmpty()) {
    back_ = pageBackButton(frame.backKey, QString(), frame.router, std::move(frame.backFallback), this);
  }
  header_ = new BusinessPageHeader(QString(), QString(), actions, back_, this);
  if (!frame.headerKey.isEmpty()) header_->setObjectName(frame.headerKey);
  outer_->addWidget(header_);

  content_ = new QWidget(this);
  contentColumn_ = new QVBoxLayout(content_);
  contentColumn_->setContentsMargins(0, 0, 0, 0);
  contentColumn_->setSpacing(0);
  if (searchToggle) {
    // The toggle sits in the header but the search row in the content, so a notice hides the row
    // together with the list.
    search_ = new ListSearchRow(*frame.search, searchToggle, this, content_);
    contentColumn_->addWidget(search_);
    connect(search_, &ListSearchRow::queryChanged, this, [this] { searchChanged(); });
  }
  outer_->addWidget(content_, 1);

  // Fills the texts left empty above. languageChanged is not called for this first time, only when
  // the locale changes later.
  tellFrame();
  watchLocale(this, [this] {
    bn_ = isBengaliContext(this);
    tellFrame();
    languageChanged();
  });
}

// The refresh, search and back parts are optional, so each is checked before it gets its text.
void TabbedListPage::tellFrame() {
  if (refresh_) {
    refresh_->setToolTip(trEnBn(bn_, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")));
    refresh_->setAccessibleName(refresh_->toolTip());
  }
  if (search_) search_->setToggleTip(trEnBn(bn_, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
  if (back_) {
    back_->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    back_->setAccessibleName(back_->toolTip());
  }
}

// Appended at the end of the content column, so a list meant to lie above the button has to be
// added before it.
QPushButton *TabbedListPage::addFootButton(const QString &key, const QString &icon) {
  QPushButton *button = pageFootButton(key, icon, QString(), content_);
  contentColumn_->addLayout(pageFootRow(button));
  return button;
}

// Puts the notice beside the content in the outer column, in place of any earlier one. Which of
// the two is visible is decided by showNotice.
void TabbedListPage::setNotice(QWidget *made) {
  if (!notice_) {
    outer_->addWidget(made, 1);
  } else {
    // replaceWidget returns the old layout item, which the caller must delete. That does not
    // delete the widget, so it is hidden and released separately.
    delete outer_->replaceWidget(notice_, made);
    notice_->hide();
    notice_->deleteLater();
  }
  notice_ = made;
}

// Shows either the content or the notice under the header, which stays in both cases.
void TabbedListPage::showNotice(bool shown) {
  content_->setVisible(!shown);
  if (notice_) notice_->setVisible(shown);
}

void TabbedListPage::setTitle(const QString &title) { header_->titleLabel()->setText(title); }

}  // namespace tavro
