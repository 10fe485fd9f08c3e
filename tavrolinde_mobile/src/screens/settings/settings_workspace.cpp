/*
 * Runs the Settings area as two panes: the category list with its search field, and the cards of
 * the chosen category. A wide layout shows both, a narrow one shows one at a time. The state is
 * the selection, the trimmed query and the layout flag; user actions, provider changes and resizes
 * end in refresh(), which settles the selection, shows or hides the panes and then updates the
 * list and the content. Tiles and content are each rebuilt only when a key describing them
 * changes, so repeated refreshes are cheap. The constructor makes both panes before the first
 * refresh, which uses them.
 */
#include "tavrolinde_mobile/src/screens/settings/settings_workspace_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/settings/settings_category_content_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

namespace settings_workspace_detail {

// The category list's pane, painted with its border along the right edge in the desktop layout.
class SettingsNavPane final : public QWidget {
 public:
  // The border colour is looked up at paint time, so a theme change needs a repaint and nothing
  // else.
  explicit SettingsNavPane(QWidget *parent) : QWidget(parent) { repaintOnThemeChange(this); }
  void setEdge(bool edge) {
    edge_ = edge;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!edge_) return;
    QPainter painter(this);
    // One pixel wide, on the last column: in a pane 300 wide, x is 299.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), ViraroziColors::of(this).get(ColorToken::borderSubtle));
  }

 private:
  bool edge_ = false;
};

// Shared by the category list and the content pane.
QScrollArea *plainScroll(QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  // The held widget follows the viewport's width. With the horizontal bar switched off below,
  // anything that cannot shrink to that width is cut off, not scrolled to.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

// The button shows no text, so the tip doubles as its accessible name. The navigation pane passes
// an empty tip and lets retranslate() fill it in; the content pane's back button gets its final
// text here because it is remade when the language changes.
QToolButton *iconButton(const char *key, const char *icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QStringLiteral("icon"));
  button->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::fg, button));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace settings_workspace_detail

// --- The category tile -------------------------------------------------------------------------------------

SettingsCategoryTile::SettingsCategoryTile(const SettingsCategoryMeta &meta, bool selected, QWidget *parent)
    : QAbstractButton(parent), meta_(meta), selected_(selected), fade_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("settings-category-") + settingsCategoryKey(meta.id));
  const bool bengali = isBengaliContext(parent);
  setText(meta.title.in(bengali));
  setAccessibleName(text());
  // A click flips the checked state first, which the toggled handler below turns back to
  // selected_; clicked is emitted after that, and the workspace acts on it.
  setCheckable(true);
  setChecked(selected);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(kitFont(kitTextTheme().bodyMedium, selected ? 600 : 500));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fade_->setEasingCurve(QEasingCurve::OutCubic);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    hoverLevel_ = value.toReal();
    update();
  });
  // The tile reports its own state: tapping it selects it, which rebuilds the list.
  connect(this, &QAbstractButton::toggled, this, [this] { setChecked(selected_); });
  repaintOnThemeChange(this);
}

// At least 44 high, growing with the font: a text height of 16 gives 38 and so 44, a text height
// of 30 gives 52.
QSize SettingsCategoryTile::sizeHint() const { return {200, std::max(44, fontMetrics().height() + 22)}; }

void SettingsCategoryTile::enterEvent(QEnterEvent *event) {
  hovered_ = true;
  fade_->stop();
  fade_->setDuration(Motion::resolveMs(200));
  // Starts from the current level, so the fade does not jump if it is restarted.
  fade_->setStartValue(hoverLevel_);
  fade_->setEndValue(1.0);
  // A resolved duration of zero leaves nothing to animate, so the full level is set directly.
  if (fade_->duration() <= 0) {
    hoverLevel_ = 1;
    update();
  } else {
    fade_->start();
  }
  QAbstractButton::enterEvent(event);
}

void SettingsCategoryTile::leaveEvent(QEvent *event) {
  hovered_ = false;
  // Leaving applies at once.
  fade_->stop();
  // Set after the fade has stopped; a running fade would write its own level back over this zero.
  hoverLevel_ = 0;
  update();
  QAbstractButton::leaveEvent(event);
}

void SettingsCategoryTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // Two pixels are left free above and below, so a 44 high tile paints a 40 high box. With the
  // list's spacing of 2, neighbouring boxes stand 6 apart.
  const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
  QPainterPath path;
  path.addRoundedRect(box, 10, 10);
  // Selection wins over hover: a selected tile looks the same with the pointer on it.
  if (selected_) {
    painter.fillPath(path, colors.get(ColorToken::accentSubtle));
  } else if (hoverLevel_ > 0) {
    QColor hover = colors.get(ColorToken::surfaceSunken);
    // Scales the colour's own alpha, so a half-finished fade (0.5) over an opaque colour paints at
    // half strength.
    hover.setAlphaF(hover.alphaF() * hoverLevel_);
    painter.fillPath(path, hover);
  }
  if (hasFocus()) {
    painter.setPen(QPen(colors.get(ColorToken::accent), 2));
    painter.drawPath(path);
  }
  const int iconSide = 20;
  const QPixmap icon = themedPixmap(meta_.icon, selected_ ? ColorToken::accent : ColorToken::fgMuted, iconSide, this);
  painter.drawPixmap(QPointF(12, (height() - iconSide) / 2.0), icon);
  const QPixmap chevron = themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgSubtle, 14, this);
  painter.drawPixmap(QPointF(width() - 12 - 14, (height() - 14) / 2.0), chevron);
  painter.setFont(font());
  painter.setPen(colors.get(ColorToken::fg));
  // The text starts at 44, after the icon and its gaps, and leaves 34 free on the right. In a tile
  // 200 wide it is 122 wide and ends at 166, 8 short of the chevron at 174.
  const QRect textBox(12 + iconSide + 12, 0, width() - (12 + iconSide + 12) - 34, height());
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, fitText(fontMetrics(), text(), textBox.width()));
}

// --- The workspace -----------------------------------------------------------------------------------------

SettingsWorkspace::SettingsWorkspace(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("settings-workspace"));
  // The page's own background, in the theme's page colour.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("SettingsWorkspace { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  buildNavPane();
  row->addWidget(navPane_);
  contentHost_ = new QWidget(this);
  contentHost_->setObjectName(QStringLiteral("settings-content-pane"));
  contentLayout_ = new QVBoxLayout(contentHost_);
  contentLayout_->setContentsMargins(0, 0, 0, 0);
  contentLayout_->setSpacing(0);
  row->addWidget(contentHost_, 1);

  desktop_ = ResponsiveContext::isWide(parent ? parent : this);
  // A request made before Settings opened becomes the first selection.
  takeFocusRequest();
  // The provider also changes when takeFocusRequest() resets it to empty; the check inside lets
  // that second change pass without effect.
  onSettingsChange(this, container_, settingsFocusCategoryProvider, [this] {
    if (container_.read(settingsFocusCategoryProvider)) takeFocusRequest();
  });
  // Who sees what follows the user, the role, the permissions and the vertical.
  watch(this, container_, settingsVisibleCategoriesProvider, [this](const auto &) { refresh(); });
  watch(this, container_, settingsVisibleEntryIdsProvider, [this](const auto &) { refresh(); });
  // Whether the back button shows depends on router_->canPop(), which can change without any
  // settings provider changing.
  if (router_) connect(router_, &Router::changed, this, [this] { refresh(); });
  // Needed even after takeFocusRequest(), which returns without a refresh when nothing was
  // requested.
  refresh();
}

void SettingsWorkspace::buildNavPane() {
  using namespace settings_workspace_detail;
  auto *pane = new SettingsNavPane(this);
  pane->setObjectName(QStringLiteral("settings-nav-pane"));
  navPane_ = pane;
  auto *column = new QVBoxLayout(pane);
  column->setContentsMargins(12, 12, 12, 0);
  column->setSpacing(10);
  auto *header = new QHBoxLayout;
  header->setSpacing(6);
  back_ = iconButton("settings-back", "arrow-left", QString(), pane);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (router_ && router_->canPop()) router_->pop();
  });
  header->addWidget(back_);
  heading_ = settingsLabel(QString(), kitTextTheme().titleLarge, 700, ColorToken::fg, pane);
  heading_->setObjectName(QStringLiteral("settings-heading"));
  header->addWidget(heading_, 1);
  column->addLayout(header);

  search_ = new QLineEdit(pane);
  search_->setObjectName(QStringLiteral("settings-search"));
  search_->setClearButtonEnabled(false);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search_), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(40);
  clear_ = iconButton("settings-search-clear", "x-lg", QString(), search_);
  clear_->setIconSize({14, 14});
  clear_->setFixedSize(28, 28);
  // A layout inside the line edit keeps the clear button 6 pixels from its right edge. The field's
  // built-in clear button is off, so there is just this one.
  auto *inside = new QHBoxLayout(search_);
  inside->setContentsMargins(0, 0, 6, 0);
  inside->addStretch(1);
  inside->addWidget(clear_);
  connect(clear_, &QToolButton::clicked, this, [this] {
    // QLineEdit::clear() does not emit textEdited, so the query has to be reset by hand on the
    // next line.
    search_->clear();
    onQuery(QString());
  });
  // textEdited reports typing but not changes made by code, so clearing the field elsewhere does
  // not call onQuery() behind the caller's back.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString &text) { onQuery(text); });
  column->addWidget(search_);

  listArea_ = plainScroll(pane);
  listArea_->setObjectName(QStringLiteral("settings-nav-list"));
  column->addWidget(listArea_, 1);
  // Last, because it writes into the heading, field and buttons made above.
  retranslate();
}

// Sets the navigation pane's fixed texts. It runs once when the pane is built and again on a
// locale change, since these widgets are kept and not remade.
void SettingsWorkspace::retranslate() {
  const bool bengali = isBengaliContext(this);
  heading_->setText(AppLocalizations::of(this).text("navSettings"));
  search_->setPlaceholderText(trEnBn(bengali, QStringLiteral("Search settings…"), QStringLiteral("সেটিংস খুঁজুন…")));
  const QString backTip = trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("পেছনে"));
  back_->setToolTip(backTip);
  back_->setAccessibleName(backTip);
  const QString clearTip = trEnBn(bengali, QStringLiteral("Clear"), QStringLiteral("মুছুন"));
  clear_->setToolTip(clearTip);
  clear_->setAccessibleName(clearTip);
}

QList<const SettingsEntry *> SettingsWorkspace::results() const {
  // An empty query gives no results instead of the whole registry; rebuildList() shows the
  // category tiles in that case.
  if (query_.isEmpty()) return {};
  const QSet<QString> visible = container_.read(settingsVisibleEntryIdsProvider);
  return searchSettings(query_, isBengaliContext(this),
                        [&visible](const SettingsEntry &entry) { return visible.contains(entry.id); });
}

void SettingsWorkspace::onQuery(const QString &text) {
  // The query is compared in its trimmed form: typing a space after "vat" yields "vat" again, so
  // no refresh follows.
  const QString next = trimText(text);
  if (next == query_) {
    // Spaces only: the field keeps them, the list stays.
    clear_->setVisible(!query_.isEmpty());
    return;
  }
  query_ = next;
  refresh();
}

// An empty category is the way back to the list in the narrow layout. In the wide layout refresh()
// replaces it with the first visible category.
void SettingsWorkspace::select(std::optional<SettingsCategoryId> category) {
  selected_ = category;
  refresh();
}

void SettingsWorkspace::openEntry(const SettingsEntry &entry) {
  if (entry.route) {
    // Pushed above the workspace, which keeps its query and selection for the way back.
    if (router_) router_->push(*entry.route);
    return;
  }
  // An entry without a route is found on its category's page, so that page is opened and the
  // search is dropped, which brings the tiles back.
  selected_ = entry.category;
  search_->clear();
  // Reset directly, as clearing the field does not reach onQuery(). It must come before refresh(),
  // or the list would still show results.
  query_.clear();
  refresh();
}

void SettingsWorkspace::takeFocusRequest() {
  const std::optional<SettingsCategoryId> requested = container_.read(settingsFocusCategoryProvider);
  if (!requested) return;
  selected_ = requested;
  refresh();
  // Cleared after this frame, so that the same category can be asked for again.
  QPointer<SettingsWorkspace> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->container_.set(settingsFocusCategoryProvider, std::nullopt);
  });
}

void SettingsWorkspace::refresh() {
  // Showing, hiding and resizing the panes below can deliver show and resize events that call
  // refresh() again; such a nested call is dropped.
  if (refreshing_) return;
  refreshing_ = true;
  // The cast holds because buildNavPane() stores a SettingsNavPane in navPane_.
  auto *pane = static_cast<settings_workspace_detail::SettingsNavPane *>(navPane_);
  const QList<SettingsCategoryId> visible = container_.read(settingsVisibleCategoriesProvider);
  desktop_ = ResponsiveContext::isWide(this);
  // The wide layout has a content pane to fill, so a missing or no longer visible selection falls
  // back to the first visible category, or to none if the list is empty. The narrow layout may
  // stay without a selection: that is how it shows the list.
  if (desktop_ && (!selected_ || !visible.contains(*selected_))) {
    selected_ = visible.isEmpty() ? std::nullopt : std::optional<SettingsCategoryId>(visible.first());
  }
  back_->setVisible(router_ && router_->canPop());
  clear_->setVisible(!query_.isEmpty());
  if (desktop_) {
    navPane_->setFixedWidth(kNavWidth);
    navPane_->show();
    pane->setEdge(true);
    contentHost_->show();
  } else {
    // setFixedWidth() in the wide branch sets both the minimum and the maximum, so both are
    // released here; otherwise the pane would keep its wide-layout width.
    navPane_->setMinimumWidth(0);
    navPane_->setMaximumWidth(QWIDGETSIZE_MAX);
    pane->setEdge(false);
    // Exactly one pane shows here: the list without a selection, the content with one.
    navPane_->setVisible(!selected_);
    contentHost_->setVisible(selected_.has_value());
  }
  rebuildList();
  rebuildContent();
  refreshing_ = false;
}

// Makes the inside of the list area: tiles box, result cards and the "no match" notice.
// rebuildList() then fills the tiles and decides which of the three shows. A locale change calls
// this again, since the card texts are fixed when they are made.
void SettingsWorkspace::buildListBody() {
  const bool bengali = isBengaliContext(this);
  // Made inside the scroll area, so that its rows read the page's language as they are built.
  auto *body = new QWidget(listArea_);
  body->setObjectName(QStringLiteral("settings-nav-items"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);
  tilesBox_ = new QWidget(body);
  tilesLayout_ = new QVBoxLayout(tilesBox_);
  tilesLayout_->setContentsMargins(0, 0, 0, 0);
  tilesLayout_->setSpacing(2);
  column->addWidget(tilesBox_);
  // One result card per entry, made once per language: a keystroke only shows and hides them.
  resultsBox_ = new QWidget(body);
  auto *results = new QVBoxLayout(resultsBox_);
  results->setContentsMargins(0, 0, 0, 0);
  results->setSpacing(8);
  // The old cards belong to the body about to be discarded, so the map is emptied before the new
  // ones go in.
  resultCards_.clear();
  for (const SettingsEntry &entry : settingsEntries()) {
    // The click handler keeps this pointer, so the registry's entries must stay in place for as
    // long as the cards exist.
    const SettingsEntry *shown = &entry;
    // The second line of a result names its category, where the category page's row shows the
    // entry's own subtitle.
    auto *row = new SettingsNavRow(entry.icon, entry.title.in(bengali), categoryMeta(entry.category).title.in(bengali),
                                   [this, shown] { openEntry(*shown); }, false);
    row->setObjectName(QStringLiteral("settings-result-") + entry.id);
    auto *card = new SettingsSectionCard(std::nullopt, {row}, resultsBox_);
    results->addWidget(card);
    resultCards_.insert(entry.id, card);
  }
  column->addWidget(resultsBox_);
  noResults_ = new QWidget(body);
  auto *none = new QVBoxLayout(noResults_);
  none->setContentsMargins(0, 48, 0, 0);
  auto *icon = new QLabel(noResults_);
  icon->setObjectName(QStringLiteral("settings-no-results-icon"));
  icon->setPixmap(themedPixmap(QStringLiteral("search"), ColorToken::fgMuted, 32, this));
  icon->setAlignment(Qt::AlignCenter);
  none->addWidget(icon);
  QLabel *text = settingsLabel(trEnBn(bengali, QStringLiteral("No settings match."), QStringLiteral("কোনো সেটিংস মেলেনি।")),
                               kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, noResults_, true);
  text->setObjectName(QStringLiteral("settings-no-results"));
  text->setAlignment(Qt::AlignCenter);
  none->addWidget(text);
  column->addWidget(noResults_);
  column->addStretch(1);
  // takeWidget() hands the old body back to the caller, so it has to be deleted here. The deletion
  // waits for the event loop.
  if (QWidget *old = listArea_->takeWidget()) old->deleteLater();
  listArea_->setWidget(body);
  // The scroll area fills what it holds with the palette's window colour: the page's own shows instead.
  body->setAutoFillBackground(false);
  // The new tiles box is empty, so the old key must not match; otherwise rebuildList() would leave
  // it without tiles.
  builtTilesKey_.clear();
}

void SettingsWorkspace::rebuildList() {
  // The first refresh builds the body; later ones reuse it.
  if (!resultsBox_) buildListBody();
  const bool searching = !query_.isEmpty();
  tilesBox_->setVisible(!searching);
  if (!searching) {
    const QList<SettingsCategoryId> visible = container_.read(settingsVisibleCategoriesProvider);
    // The key is the selection followed by the visible categories, as numbers: with 0, 1 and 2
    // visible and 2 selected it reads "2,0,1,2", and with nothing selected "-1,0,1,2". The order
    // counts too, so a reordered list is rebuilt. During a search this is skipped, and a change
    // made meanwhile is picked up when the tiles return.
    QString key = QString::number(selected_ ? int(*selected_) : -1);
    for (SettingsCategoryId id : visible) key += QLatin1Char(',') + QString::number(int(id));
    if (key != builtTilesKey_) {
      builtTilesKey_ = key;
      clearSettingsLayout(tilesLayout_);
      for (SettingsCategoryId id : visible) {
        auto *tile = new SettingsCategoryTile(categoryMeta(id), selected_ == id, tilesBox_);
        connect(tile, &QAbstractButton::clicked, this, [this, id] { select(id); });
        tilesLayout_->addWidget(tile);
      }
    }
  }
  QSet<QString> matched;
  for (const SettingsEntry *entry : results()) matched.insert(entry->id);
  // Goes through all cards, so those matched by the previous query are hidden again. Without a
  // query the matched set is empty and all of them hide.
  for (auto it = resultCards_.cbegin(); it != resultCards_.cend(); ++it) it.value()->setVisible(matched.contains(it.key()));
  resultsBox_->setVisible(searching && !matched.isEmpty());
  noResults_->setVisible(searching && matched.isEmpty());
}

// Rebuilds the content pane if its key changed. Skipping an unchanged key keeps the cards and the
// scroll position through refreshes caused by typing or by the router.
void SettingsWorkspace::rebuildContent() {
  const bool showBack = !desktop_;
  QString key;
  if (selected_) {
    // Category, back button and language are what the header depends on. Changes in the user's
    // visible entries are left out because SettingsCategoryContent follows those itself.
    key = QStringLiteral("%1|%2|%3").arg(int(*selected_)).arg(showBack).arg(isBengaliContext(this) ? 1 : 0);
  }
  if (key == builtContentKey_) return;
  builtContentKey_ = key;
  clearSettingsLayout(contentLayout_);
  // With nothing selected the key is empty and the pane stays cleared.
  if (!selected_) return;
  const bool bengali = isBengaliContext(this);
  const SettingsCategoryMeta &meta = categoryMeta(*selected_);
  QToolButton *leading = nullptr;
  if (showBack) {
    leading = settings_workspace_detail::iconButton("settings-content-back", "arrow-left",
                                                    trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("পেছনে")),
                                                    contentHost_);
    connect(leading, &QToolButton::clicked, this, [this] { select(std::nullopt); });
  }
  auto *header = new BusinessPageHeader(meta.title.in(bengali), meta.subtitle.in(bengali), {}, leading, contentHost_);
  header->setObjectName(QStringLiteral("settings-content-header"));
  contentLayout_->addWidget(header);
  QScrollArea *scroll = settings_workspace_detail::plainScroll(contentHost_);
  scroll->setObjectName(QStringLiteral("settings-content-scroll"));
  auto *holder = new QWidget(scroll);
  auto *holderRow = new QHBoxLayout(holder);
  holderRow->setContentsMargins(16, 16, 16, 24);
  auto *content = new SettingsCategoryContent(container_, router_, *selected_, holder);
  content->setMaximumWidth(kContentMaxWidth);
  // As wide as the pane up to 820, against its left edge.
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  holderRow->addWidget(content, 1, Qt::AlignTop);
  // Takes the width left once the content reaches its maximum: in a pane 1100 wide, 1068 remain
  // inside the margins, of which the content gets 820 and this 248.
  holderRow->addStretch(0);
  scroll->setWidget(holder);
  // Must follow setWidget(), which turns the automatic background fill on.
  holder->setAutoFillBackground(false);
  contentLayout_->addWidget(scroll, 1);
}

// Checks the layout again when the window resizes, and refreshes if it crossed between wide and
// narrow. The event is passed on and not consumed.
bool SettingsWorkspace::eventFilter(QObject *watched, QEvent *event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
    if (ResponsiveContext::isWide(this) != desktop_) refresh();
  }
  return QWidget::eventFilter(watched, event);
}

void SettingsWorkspace::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // A locale change can arrive before the navigation pane exists; the search_ test skips it then.
  if (event->type() == QEvent::LocaleChange && search_) {
    retranslate();
    // Forces the content to be made again in the new language. Clearing comes before refresh(),
    // which compares this key.
    builtContentKey_.clear();
    buildListBody();
    refresh();
  }
}

void SettingsWorkspace::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The window is known for certain once the widget is shown, and it can differ at a later show if
  // the widget was moved to another one. The filter is then taken off the old window first, so
  // that just one is watched.
  if (window() != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
  }
  // The width may have changed while the widget was hidden, so the layout is checked on showing as
  // well.
  if (ResponsiveContext::isWide(this) != desktop_) refresh();
}

void SettingsWorkspace::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Refreshing when the layout flips, and not on each resize step, spares the panes needless work
  // while a window is dragged.
  if (ResponsiveContext::isWide(this) != desktop_) refresh();
}

}  // namespace tavro
