/*
 * Shows the visible modules as grouped tiles, or as one flat grid of hits while a search is
 * applied. Typed text passes through a debounce timer into query_, and nearly every change of
 * state (query, visible modules, language, column count) ends in rebuild(), which discards the
 * tile area and makes it again. Moving the selection by keyboard is the exception: it only updates
 * the existing tiles. The search row lives outside the rebuilt area, so text and focus survive a
 * rebuild. results_, tiles_ and selectedIndex_ share one index during a search and must stay in
 * step.
 */
#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/screens/more/module_tile_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/support_contact_tile.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace more_screen_detail {

constexpr int kTileGap = 10;

// Plain text keeps a title with markup characters from being read as rich text. Upper-casing
// changes Latin titles only, as Bengali script has no case.
QLabel *groupHeading(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text.toUpper(), parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = kitFont(kitTextTheme().labelSmall, QFont::Medium);
  font.setPixelSize(11);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  label->setFont(font);
  bindTextColor(label, ColorToken::fgSubtle);
  return label;
}

}  // namespace more_screen_detail

MoreScreen::MoreScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      container_(container),
      search_(new QLineEdit(this)),
      clear_(new QToolButton(this)),
      scroll_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("more-screen"));
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#more-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });

  search_->setObjectName(QStringLiteral("more-module-search"));
  search_->setMinimumHeight(40);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  // The filter sees keys before the line edit does, which lets arrows, Enter and Escape drive the
  // results while focus stays in the field.
  search_->installEventFilter(this);
  clear_->setObjectName(QStringLiteral("more-module-search-clear"));
  clear_->setAutoRaise(true);
  clear_->setCursor(Qt::ArrowCursor);
  clear_->setIcon(themedIcon(QStringLiteral("x-circle"), ColorToken::fgMuted, this));
  clear_->setMinimumSize(36, 36);
  clear_->hide();
  // The clear button follows the text at once, while the list waits for the debounce. Text of
  // spaces only therefore shows the button but still leaves the groups in place.
  connect(search_, &QLineEdit::textChanged, this, [this] {
    clear_->setVisible(!search_->text().isEmpty());
    onSearchChanged();
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    // A pending timer is stopped first, so it cannot fire after the reset and rebuild a second
    // time.
    debounce_->stop();
    // With signals blocked, clearing does not start the debounce again; the textChanged handler
    // does not run either, so the button is hidden by hand below.
    const QSignalBlocker quiet(search_);
    search_->clear();
    clear_->hide();
    setQuery(QString());
  });

  for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
    auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(modifier, Qt::Key_F)), this);
    // Fires only while focus is on this screen or one of its children, so other pages can use the
    // same keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      search_->setFocus(Qt::ShortcutFocusReason);
      search_->selectAll();
    });
  }

  scroll_->setObjectName(QStringLiteral("more-scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  content_ = new QWidget(scroll_);
  content_->setObjectName(QStringLiteral("more-content"));
  contentLayout_ = new QVBoxLayout(content_);
  contentLayout_->setContentsMargins(16, 16, 16, 24);
  contentLayout_->setSpacing(12);
  auto *searchRow = new QWidget(content_);
  auto *searchLayout = new QHBoxLayout(searchRow);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  searchLayout->setSpacing(4);
  search_->setParent(searchRow);
  clear_->setParent(searchRow);
  searchLayout->addWidget(search_, 1);
  searchLayout->addWidget(clear_);
  contentLayout_->addWidget(searchRow);
  scroll_->setWidget(content_);
  // Must follow setWidget, which turns autoFillBackground on for the widget it takes; otherwise
  // the content would cover the screen's own background.
  content_->setAutoFillBackground(false);
  content_->setStyleSheet(QStringLiteral("#more-content { background: transparent; }"));

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(scroll_, 1);
  // Needs the column layout above, since the header is inserted into layout().
  rebuildHeader();

  // The handlers connected above use debounce_, so the search text must not change before this
  // assignment.
  debounce_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] {
    setQuery(trimText(search_->text()));
  });
  watch(this, container_, moreVisibleModulesProvider, [this](const auto &) { rebuild(); });
  // The header takes its texts when constructed and is replaced; the search field is kept and only
  // gets new texts, so typed input is not lost.
  watchLocale(this, [this] {
    rebuildHeader();
    search_->setPlaceholderText(
        trEnBn(this, QStringLiteral("Search tools and settings…"), QStringLiteral("টুল ও সেটিংস খুঁজুন…")));
    clear_->setToolTip(trEnBn(this, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
    rebuild();
  });
  search_->setPlaceholderText(trEnBn(this, QStringLiteral("Search tools and settings…"), QStringLiteral("টুল ও সেটিংস খুঁজুন…")));
  clear_->setToolTip(trEnBn(this, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
}

MoreScreen::~MoreScreen() = default;

// Lower bounds are inclusive: 899 gives 1, 900 and 1199 give 2, 1200 gives 3. The result is never
// 0, which tileGrid relies on when it divides by it.
int MoreScreen::columnsFor(int width) {
  if (width >= 1200) return 3;
  if (width >= 900) return 2;
  return 1;
}

// The list is a copy, but the tiles belong to the sections widget and are deleted at the next
// rebuild.
std::vector<ModuleTile *> MoreScreen::tiles() const { return tiles_; }

// Index 0 keeps the new header above the scroll area. Visibility is set here as well as in
// resizeEvent, because a language change replaces the header without any resize.
void MoreScreen::rebuildHeader() {
  delete header_;
  const AppLocalizations &texts = AppLocalizations::of(this);
  header_ = new BusinessPageHeader(texts.text("navMore"),
                                   trEnBn(this, QStringLiteral("Business tools, operations and workspace management."),
                                          QStringLiteral("ব্যবসার টুল, অপারেশন ও ওয়ার্কস্পেস ব্যবস্থাপনা।")),
                                   {}, nullptr, this);
  header_->setObjectName(QStringLiteral("more-header"));
  static_cast<QVBoxLayout *>(layout())->insertWidget(0, header_);
  header_->setVisible(height() >= kHeaderFromHeight);
}

// Restarts the wait on each change, so the query is applied once typing has paused for
// kSearchDebounce.
void MoreScreen::onSearchChanged() {
  debounce_->stop();
  debounce_->start(kSearchDebounce);
}

// A new query selects its first hit. Both fields must be set before rebuild(), which reads them.
void MoreScreen::setQuery(const QString &query) {
  query_ = query;
  selectedIndex_ = 0;
  rebuild();
}

void MoreScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The dealer's badge counts are fetched whenever the hub comes into view.
  if (container_.read(isMotorsProvider)) {
    // showEvent does not wait for the refresh.
    fireAndForget(container_.notifier(vehicleAlertsProvider).refresh(), QStringLiteral("vehicle alerts"));
  }
}

void MoreScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const bool wantsHeader = event->size().height() >= kHeaderFromHeight;
  if (header_) header_->setVisible(wantsHeader);
  // Tiles are made again only when the column count changes: 880 to 920 goes from 1 to 2 and
  // rebuilds, 920 to 1100 stays at 2 and does not.
  if (columnsFor(event->size().width()) != columns_) rebuild();
}

void MoreScreen::rebuild() {
  using namespace more_screen_detail;
  const bool bengali = isBengaliContext(this);
  const std::vector<const MoreModule *> visible = container_.read(moreVisibleModulesProvider);
  // Search.
  results_.clear();
  const QString needle = query_.toLower();
  if (!needle.isEmpty()) {
    const AppLocalizations &texts = moreTexts(bengali);
    for (const MoreModule *module : visible) {
      // Calling an empty std::function throws, so a module without a label or description is
      // matched as empty text.
      const QString title = module->label ? module->label(texts, bengali) : QString();
      const QString description = module->description ? module->description(texts, bengali) : QString();
      if (title.toLower().contains(needle) || description.toLower().contains(needle)) results_.push_back(module);
    }
  }
  // A rebuild not caused by a new query keeps the selection if it still fits: index 4 with three
  // hits left goes back to 0, index 1 stays.
  if (selectedIndex_ >= int(results_.size())) selectedIndex_ = 0;
  columns_ = columnsFor(width());

  // Deletes the old tiles with their parent, so tiles_ holds dangling pointers until it is cleared
  // on the next line.
  delete sections_;
  tiles_.clear();
  sections_ = new QWidget(content_);
  sections_->setObjectName(QStringLiteral("more-sections"));
  auto *column = new QVBoxLayout(sections_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  if (!query_.isEmpty()) {
    if (results_.empty()) {
      column->addWidget(noResults(sections_));
    } else {
      QSet<QString> onScreen;
      // Only the hits count as on screen here. A badge that yields to another module is therefore
      // shown when that other module is not among the results.
      for (const MoreModule *module : results_) onScreen.insert(module->id);
      column->addWidget(tileGrid(results_, onScreen, true, sections_));
    }
  } else {
    QSet<QString> onScreen;
    // Taken over all groups, not per group, so a badge also yields to a module whose tile stands
    // under another heading.
    for (const MoreModule *module : visible) onScreen.insert(module->id);
    for (const MoreGroup group : kMoreGroups) {
      std::vector<const MoreModule *> members;
      for (const MoreModule *module : visible) {
        if (module->group == group) members.push_back(module);
      }
      // A group without visible modules gets no heading; for the support group the contact tile
      // below is left out too.
      if (members.empty()) continue;
      auto *heading = groupHeading(moreGroupTitle(group, bengali), sections_);
      // The name holds the enum's number, such as more-group-6 for support, so reordering
      // MoreGroup changes these names.
      heading->setObjectName(QStringLiteral("more-group-") + QString::number(int(group)));
      column->addWidget(heading);
      column->addWidget(tileGrid(members, onScreen, false, sections_));
      if (group == MoreGroup::support) column->addWidget(new SupportContactTile(container_, sections_));
    }
  }
  column->addStretch();
  contentLayout_->addWidget(sections_, 1);
}

QWidget *MoreScreen::tileGrid(const std::vector<const MoreModule *> &modules, const QSet<QString> &onScreen,
                              bool isSearch, QWidget *parent) {
  auto *grid = new QWidget(parent);
  auto *layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(more_screen_detail::kTileGap);
  layout->setVerticalSpacing(more_screen_detail::kTileGap);
  for (int c = 0; c < columns_; ++c) layout->setColumnStretch(c, 1);
  // Fills row by row: with 3 columns, index 4 lands in row 1, column 1.
  for (int i = 0; i < int(modules.size()); ++i) {
    const MoreModule *module = modules[std::size_t(i)];
    auto *tile = new ModuleTile(*module, grid);
    tile->setDense(columns_ == 1);
    tile->setQuery(isSearch ? std::optional<QString>(query_) : std::nullopt);
    tile->setSelected(isSearch && i == selectedIndex_);
    if (module->badge && !moreBadgeYields(*module, onScreen)) {
      watch(tile, container_, moreModuleBadgeCountProvider(module),
            [tile](const std::optional<int> &count) { tile->setBadge(count); });
    }
    layout->addWidget(tile, i / columns_, i % columns_);
    // Appended in the order of `modules`, so in a search tiles_[i] shows results_[i].
    tiles_.push_back(tile);
  }
  return grid;
}

// Leaves tiles_ empty; the box goes away with the sections widget at the next rebuild.
QWidget *MoreScreen::noResults(QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("more-no-results"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 40, 0, 40);
  column->setSpacing(8);
  auto *icon = new QLabel(box);
  icon->setPixmap(themedPixmap(QStringLiteral("search"), ColorToken::fgSubtle, 34, this));
  icon->setAlignment(Qt::AlignCenter);
  auto *title = new QLabel(trEnBn(this, QStringLiteral("No tools match this search."),
                                  QStringLiteral("এই অনুসন্ধানে কোনো টুল মেলেনি।")),
                           box);
  title->setObjectName(QStringLiteral("more-no-results-title"));
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().titleSmall));
  bindTextColor(title, ColorToken::fg);
  auto *hint = new QLabel(trEnBn(this, QStringLiteral("Try another keyword."), QStringLiteral("অন্য শব্দ চেষ্টা করুন।")), box);
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  hint->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(hint, ColorToken::fgMuted);
  column->addWidget(icon);
  column->addWidget(title);
  column->addWidget(hint);
  return box;
}

// Marks the selection on the existing tiles without a rebuild, then scrolls the selected one into
// view with a 16 pixel vertical margin. The bounds check covers an empty tiles_.
void MoreScreen::updateSelection() {
  for (int i = 0; i < int(tiles_.size()); ++i) tiles_[std::size_t(i)]->setSelected(i == selectedIndex_);
  if (selectedIndex_ < int(tiles_.size())) scroll_->ensureWidgetVisible(tiles_[std::size_t(selectedIndex_)], 0, 16);
}

bool MoreScreen::eventFilter(QObject *watched, QEvent *event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) return onSearchKey(static_cast<QKeyEvent *>(event));
  return QWidget::eventFilter(watched, event);
}

// Returning true consumes the key; false passes it on to the line edit, as for ordinary typing.
bool MoreScreen::onSearchKey(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    // Tests the text and not query_, so Escape also clears input the debounce has not applied yet.
    // In an empty field the key is passed on.
    if (search_->text().isEmpty()) return false;
    debounce_->stop();
    {
      const QSignalBlocker quiet(search_);
      search_->clear();
    }
    clear_->hide();
    setQuery(QString());
    return true;
  }
  // Without an applied query or a hit there is nothing to select. This also keeps `last` at 0 or
  // more, as std::clamp requires.
  if (query_.isEmpty() || results_.empty()) return false;
  const int last = int(results_.size()) - 1;
  switch (event->key()) {
    case Qt::Key_Down:
      // Stops at the ends instead of wrapping: with three hits, Down on index 2 stays at 2. Steps
      // follow result order, so in a grid of several columns Down moves to the next tile in the
      // row.
      selectedIndex_ = std::clamp(selectedIndex_ + 1, 0, last);
      updateSelection();
      return true;
    case Qt::Key_Up:
      selectedIndex_ = std::clamp(selectedIndex_ - 1, 0, last);
      updateSelection();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      openMoreModule(*results_[std::size_t(std::clamp(selectedIndex_, 0, last))], this);
      return true;
    default:
      return false;
  }
}

}  // namespace tavro
