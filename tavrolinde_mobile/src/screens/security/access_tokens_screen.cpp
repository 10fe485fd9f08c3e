/*
 * Shows a shop's access tokens as a scrolling list of cards and runs the two actions on them:
 * minting, either new or as a replacement, and cancelling. Provider updates go to render, which
 * picks the error page, the spinner or showList, and each of these swaps in a whole new content
 * widget through setContent. showList gives the rows to a LazyRowFiller, which calls back into
 * tokenCard as cards are needed. mint and revoke are coroutines that set minting_ or revoking_,
 * call applyFlags so the buttons follow, await the controller and clear the flag again. The page
 * can be destroyed during an await, so they check a QPointer before touching members.
 */
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/security/access_token_mint_sheet.h"
#include "tavrolinde_mobile/src/screens/security/access_token_reveal_dialog.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/shaped_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

namespace access_tokens_screen_detail {

// How many cards share one CardColumn. With 120 tokens the list ends up with three columns of 50,
// 50 and 20 cards, stacked one under the other.
constexpr int kCardsPerColumn = 50;

// A card's text: one line, shaped once. A card holds no text whose height follows its width, so a long list
// lays out without measuring every card's text again, and its text is not shaped again at each paint.
ShapedLabel *cardLine(ShapedLabel::Mode mode, const QFont &font, ColorToken color, const QString &text, const QString &key, QWidget *parent) {
  auto *line = new ShapedLabel(mode, parent);
  line->setFont(font);
  bindTextColor(line, color);
  line->setObjectName(key);
  line->setShapedText(text);
  return line;
}

// A card's badge: a pill whose text is shaped once for its size and its paint (the same few badges repeat on
// every card).
class CardChip final : public TokenPill {
 public:
  explicit CardChip(QWidget *parent) : TokenPill(parent) {}

  // For a pill without a glyph the width is the cached text advance plus padding on both sides.
  // The height takes the larger of the font height and kIconSize, so a small font does not make
  // the pill lower than an icon would. A pill with a glyph keeps the base class's size, since the
  // cache knows only about text.
  QSize sizeHint() const override {
    if (!look().icon.isEmpty()) return TokenPill::sizeHint();
    const int height = std::max(QFontMetrics(font()).height(), kIconSize) + 2 * kPaddingY;
    return {2 * kPaddingX + advance(), height};
  }
  // Lets a layout squeeze the pill down to an ellipsis. A pill narrower than its text is then
  // drawn by the base class, see paintEvent.
  QSize minimumSizeHint() const override {
    if (!look().icon.isEmpty()) return TokenPill::minimumSizeHint();
    return {2 * kPaddingX + advanceOf(QStringLiteral("…"), font()), sizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent *event) override {
    // The width left for text between the side paddings. The fast path below draws the whole text
    // and never cuts it, so it may run only when the advance fits in this room.
    const int room = width() - 2 * kPaddingX;
    if (!look().icon.isEmpty() || advance() > room) {
      // Cut, or with a glyph: as any pill.
      TokenPill::paintEvent(event);
      return;
    }
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // A corner radius of half the height turns both ends into half circles, whatever the pill's
    // size.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, colors.get(look().background));
    painter.setPen(colors.get(look().foreground));
    drawShapedLine(painter, QRectF(kPaddingX, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft, text(), font());
  }

 private:
  // The text's advance as any pill measures it, measured once for each text and font.
  static int advanceOf(const QString &text, const QFont &font) {
    // Shared by all chips and keyed by text and font, so a changed font is measured afresh and old
    // entries are never wrong. The table is emptied when a new pair arrives while it holds 256,
    // which bounds it at the cost of measuring the current badges once more. There is no lock, so
    // it must be used from the GUI thread, as widgets are.
    static QHash<std::pair<QString, QString>, int> advances;
    const std::pair<QString, QString> key{text, font.key()};
    if (const auto found = advances.constFind(key); found != advances.constEnd()) return *found;
    if (advances.size() >= 256) advances.clear();
    return *advances.insert(key, QFontMetrics(font).horizontalAdvance(text));
  }
  int advance() const { return advanceOf(text(), font()); }
};

// Places inner a third of the way down rather than in the exact middle: the stretches share the
// spare height one to two, so 300 spare pixels become 100 above and 200 below. inner becomes a
// child of the holder and is deleted with it.
QWidget *centred(QWidget *inner, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->addStretch(1);
  inner->setParent(holder);
  column->addWidget(inner, 0, Qt::AlignHCenter);
  column->addStretch(2);
  return holder;
}

// The look carries an empty icon name, which is what lets CardChip take its own sizing and
// painting path. The warning colours mark abilities an owner should notice, such as writing or
// seeing cost prices; the rest are muted.
TokenPill *chip(const QString &text, bool warning, const QString &key, QWidget *parent) {
  auto *pill = new CardChip(parent);
  pill->setObjectName(key);
  pill->setLook(warning ? TokenPill::Look{QString(), ColorToken::warningStrong, ColorToken::warningSubtle}
                        : TokenPill::Look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  pill->setText(text);
  return pill;
}

// A token's card: the panel, with the key glyph and the muted names of the meta lines painted on it rather
// than held as labels. Cards are made a page at a time as the list scrolls, and each widget of a card costs
// its polish, its colour binding and its layout in that frame.
class TokenCard final : public TonePanel {
 public:
  static constexpr int kIcon = 20;

  explicit TokenCard(QWidget *parent) : TonePanel(ColorToken::surface, ColorToken::border, 12, parent) {
    // One font for both measuring in metaLine and drawing in paintEvent. If the two differed, a
    // name could be wider than the space reserved for it.
    font_ = kitFont(kitTextTheme().bodySmall, 400);
  }

  // Where the key glyph goes, for the top line of the card, with the gap after it (a layout puts no spacing
  // beside a spacer).
  QSpacerItem *iconSpace(int gap) {
    // The item is as wide as the glyph and the gap together: a gap of 10 gives a space of 30 by
    // 20. paintEvent draws the glyph at its top left, so the gap stays free on the right. The
    // caller must put the item into the card's layout, which then owns it. Call this once per
    // card, as icon_ remembers a single item.
    icon_ = new QSpacerItem(kIcon + gap, kIcon, QSizePolicy::Fixed, QSizePolicy::Fixed);
    return icon_;
  }
  // A muted name in the grid's first column, then its value, as one row of the card's grid.
  void metaLine(QGridLayout *grid, const QString &label, const QString &value, const QString &key) {
    // QGridLayout counts one row even while it is empty, so the first meta line lands in row 1,
    // the next in row 2, and row 0 stays empty.
    const int row = grid->rowCount();
    const QFontMetrics metrics(font_);
    // Reserves the place of a label that is not there: the item has the size of the name in font_,
    // and the name itself is drawn over it later.
    auto *name = new QSpacerItem(metrics.horizontalAdvance(label), metrics.height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addItem(name, row, 0);
    // A prefix or a date: one short line.
    ShapedLabel *text = cardLine(ShapedLabel::Mode::line, kitFont(kitTextTheme().bodySmall, 500), ColorToken::fg, value, key, this);
    grid->addWidget(text, row, 1);
    // paintEvent reads these pointers at each paint, so neither the spacer nor the value label may
    // be removed from the card while it lives.
    names_.append({name, text, label});
  }

 protected:
  // The panel is painted first because it would cover the glyph and names otherwise. Positions
  // come from the layout items at the time of painting, so a resized card needs no bookkeeping
  // here.
  void paintEvent(QPaintEvent *event) override {
    TonePanel::paintEvent(event);
    QPainter painter(this);
    if (icon_) painter.drawPixmap(icon_->geometry().topLeft(), themedPixmap(QStringLiteral("key"), ColorToken::fgMuted, kIcon, this));
    painter.setFont(font_);
    painter.setPen(ViraroziColors::of(this).get(ColorToken::fgMuted));
    // On the line of the value beside it, which Bengali text can make taller than the name's own.
    for (const MetaName &name : names_) {
      // The label is a direct child of the card and the spacers belong to layouts on the card, so
      // both geometries are in the card's own coordinates. The horizontal place comes from the
      // spacer, the vertical one from the value.
      const QRect value = name.value->geometry();
      drawShapedLine(painter, QRectF(name.space->geometry().x(), value.y(), name.space->geometry().width(), value.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name.text, font_);
    }
  }

 private:
  QFont font_;
  QSpacerItem *icon_ = nullptr;                      // owned by the card's layout
  // One painted name: the space that holds its place in the grid, the value label it lines up
  // with, and the text to draw.
  struct MetaName {
    QSpacerItem *space;  // owned by the card's layout
    QLabel *value;
    QString text;
  };
  QList<MetaName> names_;
};

QPushButton *cardButton(const QString &icon, const QString &text, const QString &key, bool danger, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, danger ? ColorToken::danger : ColorToken::accent, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  // Keeps Enter from pressing the button as a dialog's default, which matters most for the one
  // that cancels a token.
  button->setAutoDefault(false);
  button->setMinimumHeight(40);
  // The list's sheet colours it (a sheet of its own on every card's button was parsed and matched for each).
  if (danger) button->setProperty("tone", QStringLiteral("danger"));
  return button;
}

QString nameOf(const AccessToken &token, bool bengali) {
  return token.name.isEmpty() ? trEnBn(bengali, QStringLiteral("Unnamed token"), QStringLiteral("নামহীন টোকেন")) : token.name;
}

QLocale localeFor(bool bengali) { return bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English); }

}  // namespace access_tokens_screen_detail

namespace atsd = access_tokens_screen_detail;

QString accessTokenGroupLabel(const QString &group, bool bengali) {
  struct Label {
    const char *group;
    const char *en;
    const char *bn;
  };
  static const Label labels[] = {{"pos", "Point of sale", "পয়েন্ট অব সেল"}, {"sales", "Sales", "বিক্রি"},
                                 {"inventory", "Inventory", "ইনভেন্টরি"},   {"purchasing", "Purchasing", "ক্রয়"},
                                 {"customers", "Customers", "কাস্টমার"},    {"reports", "Reports", "রিপোর্ট"}};
  // The keys are plain ASCII, so they can be compared as Latin-1, while the labels hold Bengali
  // and have to be read as UTF-8.
  for (const Label &label : labels) {
    if (group == QLatin1String(label.group)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  // A group missing from the table is shown under its raw key instead of disappearing from the
  // card.
  return group;
}

// The header, the Escape shortcut and the language watcher are set up before the permission check,
// so they work on the refused page too. The refresh shortcut and the provider watch come after it,
// so a user who may not see tokens does not start loading them from here.
AccessTokensScreen::AccessTokensScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("access-tokens-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("access-tokens-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  // The button has only an icon, so a screen reader needs this name. It is set from the tooltip,
  // and the language watcher has to renew both.
  back->setAccessibleName(back->toolTip());
  connect(back, &QToolButton::clicked, this, [this] { goBack(); });
  back_ = back;
  // The list's refresh (what pulling a phone's list down does), also on F5.
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("access-tokens-refresh"));
  reload->setProperty("variant", QStringLiteral("icon"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAccessibleName(reload->toolTip());
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("access_tokens.refresh")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Access tokens"), QStringLiteral("অ্যাক্সেস টোকেন")), QString(), {reload},
                                        back, this);
  column->addWidget(header);
  // Holds one content widget at a time, the one in content_, below the fixed header. Only
  // setContent puts widgets in it.
  body_ = new QVBoxLayout;
  body_->setContentsMargins(16, 8, 16, 8);
  column->addLayout(body_, 1);

  // The router never asks before a pop, so the page itself refuses to be left while a mint runs.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape acts only while the focus is in this page or one of its children, so it does not send
  // the page back when the focus is elsewhere in the window.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { goBack(); });

  // A language switched while the page is open: it is shown again in it from the list it holds, where it
  // was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back, reload] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Access tokens"), QStringLiteral("অ্যাক্সেস টোকেন")));
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    back->setAccessibleName(back->toolTip());
    reload->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    reload->setAccessibleName(reload->toolTip());
    // Tested first, because a refused page must not fall through to the branches that read the
    // provider and build a list.
    if (denied_) {
      showDenied();
      return;
    }
    // Must be read before the page is rebuilt: setContent clears scroll_ and gives up the old
    // list, and the position would go with it.
    const int place = scrollPlaceOf(scroll_);
    const AsyncValue<AccessTokenPage> value = container_.read(accessTokensProvider);
    // Goes straight to showList, because render leaves an existing list alone while a refresh is
    // running. Through render, a language switched during a refresh would leave the old words on
    // screen until the answer came.
    if (value.hasValue() && !value.hasError()) {
      showList(value.value());
    } else {
      render(value);
    }
    restoreScrollPlace(scroll_, place);
  });

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const QString manage = QStringLiteral("settings.manage");
  if (!container_.read(canSeeProvider(manage))) {
    // Remembered so that a later language switch shows the refusal again instead of a list.
    denied_ = true;
    showDenied();
    reload->hide();
    return;
  }
  // Seeing and cancelling tokens need less than making them: owner_ requires a signed-in user with
  // the owner role and the right to change settings as well. It decides between the create button
  // and the note, adds Replace to the cards, and is checked again in mint.
  owner_ = user && user->role == QLatin1String("owner") && container_.read(canProvider(manage));

  // Without a context of its own this shortcut keeps Qt's default and works anywhere in the active
  // window, unlike Escape above.
  auto *f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this, [this] { fireAndForget(refresh(), QStringLiteral("access_tokens.refresh")); });
  watch(this, container_, accessTokensProvider, [this](const AsyncValue<AccessTokenPage> &value) { render(value); });
  // If the watch has already reported a value, render has filled content_. Otherwise the spinner
  // goes up now, so the page is never left with an empty body.
  if (!content_) render(AsyncValue<AccessTokenPage>::loading());
}

void AccessTokensScreen::showDenied() {
  const bool bn = isBengaliContext(this);
  auto *denied = new EmptyState({QStringLiteral("shield-lock"), trEnBn(bn, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই")),
                                 trEnBn(bn, QStringLiteral("Seeing access tokens needs permission to change business settings."),
                                        QStringLiteral("অ্যাক্সেস টোকেন দেখতে ব্যবসার সেটিংস পরিবর্তনের অনুমতি লাগে।")),
                                 std::nullopt, {}, EmptyTone::info},
                                this);
  denied->setObjectName(QStringLiteral("access-tokens-denied"));
  setContent(atsd::centred(denied, this));
}

// Refuses while a mint is running because the new secret is shown once, after the answer: with the
// page gone, mint would stop before the reveal dialog and the secret would be lost. With nothing
// to pop, for instance when this is the first page, it goes to the settings page instead.
void AccessTokensScreen::goBack() {
  if (minting_ || !router_) return;
  if (router_->canPop()) {
    router_->pop();
  } else {
    router_->go(QStringLiteral("/home/settings"));
  }
}

// Counts the cards built so far, which on a long list is fewer than the tokens it holds. It is 0
// when no list is shown.
int AccessTokensScreen::madeCards() const { return filler_ ? filler_->made() : 0; }

// The one way to change what the page shows. It clears every pointer into the old content, so a
// caller must call it before assigning scroll_, rows_, footer_ and the like, not after.
void AccessTokensScreen::setContent(QWidget *content) {
  // Deleted at once and before anything else, since its callback inserts cards into the list that
  // is about to go and uses rows_, footer_ and shown_.
  delete filler_;
  filler_ = nullptr;
  cards_.clear();
  rows_ = nullptr;
  column_ = nullptr;
  footer_ = nullptr;
  create_ = nullptr;
  createSpinner_ = nullptr;
  scroll_ = nullptr;
  // The old content may hold the button whose click is running now: it goes once the click is done.
  if (content_) {
    content_->hide();
    // Taking the old content out of the page also takes it out of body_. While it waits to be
    // deleted, a search by object name under the page finds only the new widgets, which often
    // carry the same names.
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  content_ = content;
  body_->addWidget(content_, 1);
}

// The order of the tests matters. An error wins even if an older value is still held, so a failed
// refresh replaces the list with the error page; then comes a value, and only with neither is the
// spinner considered.
void AccessTokensScreen::render(const AsyncValue<AccessTokenPage> &value) {
  const bool bn = isBengaliContext(this);
  if (value.hasError()) {
    auto *failed = new EmptyState({QStringLiteral("cloud-slash"),
                                   trEnBn(bn, QStringLiteral("Could not load access tokens"), QStringLiteral("টোকেন লোড করা যায়নি")),
                                   trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("সংযোগ চেক করে আবার চেষ্টা করুন।")),
                                   trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")),
                                   [this] { fireAndForget(refresh(), QStringLiteral("access_tokens.refresh")); }, EmptyTone::danger},
                                  this);
    failed->setObjectName(QStringLiteral("access-tokens-error"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("access-tokens-retry"));
    setContent(atsd::centred(failed, this));
    return;
  }
  if (value.hasValue()) {
    // A refresh keeps the list on screen until the new one arrives.
    if (value.isLoading() && scroll_) return;
    showList(value.value());
    return;
  }
  // A plain loading state does not take away a list that is already shown. It does replace an
  // error page, so pressing Retry can show the spinner.
  if (scroll_) return;
  auto *spinner = new ButtonSpinner(32, ColorToken::accent, this);
  spinner->setObjectName(QStringLiteral("access-tokens-loading"));
  auto *holder = new QWidget(this);
  auto *line = new QVBoxLayout(holder);
  line->addStretch(1);
  line->addWidget(spinner, 0, Qt::AlignHCenter);
  line->addStretch(2);
  setContent(holder);
}

// Builds the whole list anew: header, optional notices, footer and a stretch. The cards are not
// made here; the filler inserts them above the footer later. It serves both new data and a
// language switch.
void AccessTokensScreen::showList(const AccessTokenPage &page) {
  const bool bn = isBengaliContext(this);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("access-tokens-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // One sheet on the scroll area colours every danger button below it. %1 fills both the text and
  // the border of an enabled button, %2 and %3 the text and border of a disabled one.
  bindStyleSheet(scroll, [](const ViraroziColors &colors) {
    return QStringLiteral("QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; } "
                          "QPushButton[tone=\"danger\"] { color: %1; border: 1px solid %1; } "
                          "QPushButton[tone=\"danger\"]:disabled { color: %2; border-color: %3; }")
        .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle), cssColor(colors, ColorToken::border));
  });
  scroll->viewport()->setAutoFillBackground(false);
  // Has to come before the assignments below, because setContent resets scroll_, rows_, footer_
  // and the create button's pointers to null.
  setContent(scroll);
  scroll_ = scroll;
  auto *list = new QWidget(scroll->viewport());
  list->setAutoFillBackground(false);
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 10, 8);  // room for the scroll bar beside the cards
  rows_->setSpacing(12);
  auto *header = new SectionHeader({trEnBn(bn, QStringLiteral("Access tokens"), QStringLiteral("অ্যাক্সেস টোকেন")),
                                    trEnBn(bn, QStringLiteral("Let your own tools reach this shop without sharing your password."),
                                           QStringLiteral("পাসওয়ার্ড না দিয়েই আপনার নিজের টুল এই দোকানে পৌঁছাতে পারবে।")),
                                    std::nullopt, {}, QMargins(0, 8, 0, 0)},
                                   list);
  header->setObjectName(QStringLiteral("access-tokens-header"));
  rows_->addWidget(header);
  if (page.hasMore) {
    QLabel *more = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::warningStrong, list);
    more->setObjectName(QStringLiteral("access-tokens-more"));
    more->setText(trEnBn(bn, QStringLiteral("This shop has more tokens than we can show here. Cancel ones you no longer use."),
                         QStringLiteral("এই দোকানে এখানে দেখানোর চেয়ে বেশি টোকেন আছে। যেগুলো আর ব্যবহার করেন না সেগুলো বাতিল করুন।")));
    rows_->addWidget(more);
  }
  // An empty page still goes through the rest of the method. The filler is then reset to 0 rows
  // and makes no card, and the footer stays, so an owner can create the first token.
  if (page.tokens.isEmpty()) {
    auto *empty = new EmptyState({QStringLiteral("key"), trEnBn(bn, QStringLiteral("No access tokens yet"), QStringLiteral("এখনো কোনো টোকেন নেই")),
                                  trEnBn(bn,
                                         QStringLiteral("Create one when you want a tool of your own to read your stock or ring up a sale. "
                                                        "You stay in control — cancel it any time and it stops working immediately."),
                                         QStringLiteral("নিজের কোনো টুলকে স্টক পড়তে বা বিক্রি করতে দিতে চাইলে একটি বানান। নিয়ন্ত্রণ আপনার হাতেই — "
                                                        "যেকোনো সময় বাতিল করলেই সাথে সাথে কাজ বন্ধ।")),
                                  std::nullopt, {}, EmptyTone::neutral},
                                 list);
    empty->setObjectName(QStringLiteral("access-tokens-empty"));
    rows_->addWidget(empty);
  }

  footer_ = new QWidget(list);
  footer_->setObjectName(QStringLiteral("access-tokens-footer"));
  auto *footer = new QHBoxLayout(footer_);
  footer->setContentsMargins(0, 4, 0, 0);
  footer->setSpacing(8);
  // Without owner_ both create_ and createSpinner_ stay null, which is why applyFlags tests them
  // before use.
  if (owner_) {
    create_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, footer_),
                              trEnBn(bn, QStringLiteral("Create a token"), QStringLiteral("একটি টোকেন বানান")), footer_);
    create_->setObjectName(QStringLiteral("access-token-create"));
    create_->setAutoDefault(false);
    create_->setMinimumHeight(48);
    connect(create_, &QPushButton::clicked, this, [this] { fireAndForget(mint(), QStringLiteral("access_tokens.mint")); });
    footer->addWidget(create_, 1);
    // While a token is made the ring stands where the plus was, inside the button, beside its words.
    createSpinner_ = new ButtonSpinner(18, ColorToken::accentFg, create_);
    createSpinner_->setObjectName(QStringLiteral("access-token-create-spinner"));
    createSpinner_->hide();
  } else {
    QLabel *note = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, footer_);
    note->setObjectName(QStringLiteral("access-tokens-owner-note"));
    note->setText(trEnBn(bn, QStringLiteral("Only the shop owner can create a new token. You can see and cancel the ones already here."),
                         QStringLiteral("শুধু দোকানের মালিক নতুন টোকেন বানাতে পারেন। এখানে থাকা টোকেন আপনি দেখতে ও বাতিল করতে পারবেন।")));
    footer->addWidget(note, 1);
  }
  // The footer must be in rows_ before the filler starts, as the callback finds the place for a
  // new column by looking up the footer's index.
  rows_->addWidget(footer_);
  rows_->addStretch(1);
  scroll->setWidget(list);

  // A copy, because cards are made long after this call returns and page may be gone by then. It
  // must keep its order while the filler lives, since the callback picks tokens by index;
  // setContent has already deleted the previous filler when this line replaces the list.
  shown_ = page.tokens;
  filler_ = new LazyRowFiller(scroll);
  filler_->reset(int(shown_.size()), [this, list](int index) {
    // Cards go into columns that remember their height, so that a card added places the cards of its own
    // column and the list asks the others what they remember.
    if (index % atsd::kCardsPerColumn == 0 || !column_) {
      column_ = new CardColumn(12, list);
      rows_->insertWidget(rows_->indexOf(footer_), column_);
    }
    QWidget *card = tokenCard(shown_.at(index), column_);
    column_->append(card);
    return card;
  });
  // A card costs its dozen widgets: once the first screenful is made, a scroll makes the cards that reach the
  // margin below the view, not ten at a time.
  filler_->setAtLeast(1);
  // The create button is new and enabled even if a mint is running, as when the language is
  // switched meanwhile, so the current flags are put on it here. Cards made later get theirs in
  // tokenCard.
  applyFlags();
}

// Builds one card from a token and, if the token is active, registers its buttons in cards_ so
// that applyFlags can reach them. It may run while a mint or a cancellation is under way, so it
// must not assume idle buttons.
QWidget *AccessTokensScreen::tokenCard(const AccessToken &token, QWidget *parent) {
  using namespace atsd;
  const bool bn = isBengaliContext(this);
  // Painted, not styled: a style sheet on every card of a long list would re-polish all it holds.
  auto *card = new TokenCard(parent);
  card->setObjectName(QStringLiteral("access-token-") + token.id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);

  auto *top = new QHBoxLayout;
  top->setSpacing(10);
  top->addItem(card->iconSpace(top->spacing()));
  top->addWidget(cardLine(ShapedLabel::Mode::elide, kitFont(kitTextTheme().titleSmall, 700), ColorToken::fg, nameOf(token, bn),
                          QStringLiteral("access-token-name-") + token.id, card),
                 1);
  column->addLayout(top);

  // The chips wrap onto a further row where the card is too narrow for all of them.
  auto *chipRows = new QWidget(card);
  chipRows->setObjectName(QStringLiteral("access-token-chips-") + token.id);
  auto *chips = new FlowLayout(6, 6, chipRows);
  chips->setContentsMargins(0, 0, 0, 0);
  const QString key = token.id;
  // Exactly one of these two chips is on every card. The ones after it appear only when they
  // apply.
  chips->addWidget(token.canWrite() ? chip(trEnBn(bn, QStringLiteral("Look and act"), QStringLiteral("দেখা ও করা")), true,
                                           QStringLiteral("access-token-access-") + key, card)
                                    : chip(trEnBn(bn, QStringLiteral("Look only"), QStringLiteral("শুধু দেখা")), false,
                                           QStringLiteral("access-token-access-") + key, card));
  if (token.seesCostPrices()) {
    chips->addWidget(chip(trEnBn(bn, QStringLiteral("Sees cost prices"), QStringLiteral("ক্রয়মূল্য দেখে")), true,
                          QStringLiteral("access-token-cost-") + key, card));
  }
  if (token.allowConsequential) {
    chips->addWidget(chip(trEnBn(bn, QStringLiteral("Acts without asking"), QStringLiteral("না জিজ্ঞেস করেই করে")), true,
                          QStringLiteral("access-token-unasked-") + key, card));
  }
  // A status other than these two, an active one included, gets no chip.
  if (token.status == QLatin1String("revoked")) {
    chips->addWidget(chip(trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল")), false, QStringLiteral("access-token-status-") + key, card));
  } else if (token.status == QLatin1String("expired")) {
    chips->addWidget(chip(trEnBn(bn, QStringLiteral("Stopped working"), QStringLiteral("বন্ধ হয়েছে")), false,
                          QStringLiteral("access-token-status-") + key, card));
  }
  column->addWidget(chipRows);

  // The single permissions are folded into their groups to keep the line short. The groups sales
  // and reports, for example, read "Sales · Reports" in English, and a line too long for the card
  // is elided.
  const QStringList groups = permissionGroupsOf(token.permissions);
  if (!groups.isEmpty()) {
    QStringList labels;
    for (const QString &group : groups) labels << accessTokenGroupLabel(group, bn);
    column->addWidget(cardLine(ShapedLabel::Mode::elide, kitFont(kitTextTheme().bodySmall, 400), ColorToken::fgMuted,
                               labels.join(QStringLiteral(" · ")), QStringLiteral("access-token-groups-") + key, card));
  }

  const QLocale locale = localeFor(bn);
  auto *meta = new QGridLayout;
  meta->setContentsMargins(0, 0, 0, 0);
  meta->setHorizontalSpacing(8);
  meta->setVerticalSpacing(6);
  // Lines up the values from card to card as long as the names are narrower than 130: a name of 90
  // still gets 130, while one of 150 widens the column on its own card.
  meta->setColumnMinimumWidth(0, 130);
  meta->setColumnStretch(1, 1);
  // The start of the token is what a user can compare with the one stored in a tool; the secret
  // itself is shown only once, after minting.
  card->metaLine(meta, trEnBn(bn, QStringLiteral("Starts with"), QStringLiteral("শুরু হয়")), token.prefix + QStringLiteral("…"),
                 QStringLiteral("access-token-prefix-") + key);
  card->metaLine(meta, trEnBn(bn, QStringLiteral("Last used"), QStringLiteral("সর্বশেষ ব্যবহার")),
                 token.lastUsedAt ? formatDhakaDateTime(*token.lastUsedAt, locale)
                                  : trEnBn(bn, QStringLiteral("Not used yet"), QStringLiteral("এখনো ব্যবহার হয়নি")),
                 QStringLiteral("access-token-last-used-") + key);
  DhakaDateOptions dateOptions;
  dateOptions.locale = locale;
  card->metaLine(meta, trEnBn(bn, QStringLiteral("Stops working"), QStringLiteral("কাজ বন্ধ হবে")),
                 token.expiresAt ? formatDhakaDate(*token.expiresAt, dateOptions) : QStringLiteral("—"),
                 QStringLiteral("access-token-expires-") + key);
  column->addLayout(meta);

  // A cancelled or expired token gets no buttons and no entry in cards_, so applyFlags passes it
  // by.
  if (token.isActive()) {
    CardControls controls;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (owner_) {
      QPushButton *replace = cardButton(QStringLiteral("arrow-repeat"), trEnBn(bn, QStringLiteral("Replace"), QStringLiteral("বদলে নিন")),
                                        QStringLiteral("access-token-replace-") + key, false, card);
      // The token is captured by value, as shown_ and this card can both be replaced while the
      // mint is still running.
      connect(replace, &QPushButton::clicked, this, [this, token] { fireAndForget(mint(token), QStringLiteral("access_tokens.replace")); });
      buttons->addWidget(replace, 1);
      controls.replace = replace;
    }
    QPushButton *revoke = cardButton(QStringLiteral("x-circle"), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল করুন")),
                                     QStringLiteral("access-token-revoke-") + key, true, card);
    // Written with this-> because the local button has the same name as the method and hides it.
    connect(revoke, &QPushButton::clicked, this, [this, token] { fireAndForget(this->revoke(token), QStringLiteral("access_tokens.revoke")); });
    buttons->addWidget(revoke, 1);
    controls.revoke = revoke;
    controls.id = key;
    controls.card = card;
    controls.row = buttons;
    column->addLayout(buttons);
    // Brings the buttons in line with flags that are already set. It must run before the insert,
    // because cards_ keeps a copy of controls and that copy has to hold the spinner and the state
    // shown.
    showCardFlags(controls);
    cards_.insert(key, controls);
  }
  return card;
}

// Carries minting_ and revoking_ over to the buttons. Call it after each change to either, or the
// buttons keep showing the earlier state. It can run at any time, as it covers only the cards made
// so far and newer ones set themselves up.
void AccessTokensScreen::applyFlags() {
  back_->setEnabled(!minting_);
  if (create_) {
    create_->setEnabled(!minting_);
    if (createSpinner_) {
      ButtonSpinner::showInIconPlace(create_, createSpinner_, minting_, themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, create_));
    }
  }
  for (CardControls &controls : cards_) showCardFlags(controls);
}

void AccessTokensScreen::showCardFlags(CardControls &controls) {
  const bool revoking = revoking_.contains(controls.id);
  // Has to stand before the early return below: Replace also depends on minting_, which can change
  // while this token's cancelling state does not. The cancel button ignores minting_, so a token
  // can still be cancelled while another is made.
  if (controls.replace) controls.replace->setEnabled(!revoking && !minting_);
  if (!controls.revoke || controls.revokingShown == revoking) return;
  // Only a change touches the card: a long list re-tints no icon and makes no spinner it does not need.
  controls.revokingShown = revoking;
  controls.revoke->setEnabled(!revoking);
  // While the token is cancelled the ring stands where the cross was, inside the button, beside its words.
  if (revoking && !controls.spinner) {
    auto *spinner = new ButtonSpinner(16, ColorToken::danger, controls.revoke);
    spinner->setObjectName(QStringLiteral("access-token-revoking-") + controls.id);
    controls.spinner = spinner;
  }
  const QIcon cross = themedIcon(QStringLiteral("x-circle"), ColorToken::danger, controls.revoke);
  if (auto *spinner = qobject_cast<ButtonSpinner *>(controls.spinner.data())) {
    // The cross is handed over along with the flag, so the same call covers both directions: ring
    // in the icon's place while cancelling, cross again afterwards.
    ButtonSpinner::showInIconPlace(controls.revoke, spinner, revoking, cross);
  } else {
    controls.revoke->setIcon(cross);
  }
}

void AccessTokensScreen::notice(const QString &text) { showAppSnackBarOn(this, text, QStringLiteral("access-tokens-notice")); }

// Discards the held list and waits for the next one, so a caller that awaits this goes on only
// when the new read has ended. A failed read ends normally too: the watch delivers the error to
// render, and callers need no handling of their own.
QCoro::Task<void> AccessTokensScreen::refresh() {
  QPointer<AccessTokensScreen> self(this);
  container_.invalidate(accessTokensProvider);
  try {
    (void)co_await readFuture(container_, accessTokensProvider);
  } catch (...) {
    // The page shows the failure itself.
  }
  (void)self;
}

// Makes a new token, or one that takes the place of replacing when that is given. The flow is
// sheet, request, reveal dialog, then a refresh of the list. Parameters are held by value because
// they are used after awaits, when the caller's objects may be gone.
QCoro::Task<void> AccessTokensScreen::mint(std::optional<AccessToken> replacing) {
  QPointer<AccessTokensScreen> self(this);
  if (minting_ || !owner_) co_return;
  const bool bn = isBengaliContext(this);
  const std::optional<AccessTokenMintRequest> request = co_await showAccessTokenMintSheet(this, container_, replacing);
  // Checked again because minting_ is not set while the sheet is open, so another mint may have
  // started meanwhile. An empty request means the sheet was closed without one.
  if (!self || !request || minting_) co_return;
  minting_ = true;
  applyFlags();
  // The shared pointer stays in the coroutine's frame and keeps the controller alive until its
  // answer is in.
  const std::shared_ptr<AccessTokensController> controller = container_.read(accessTokensControllerProvider);
  const std::optional<QString> replaces = replacing ? std::optional<QString>(replacing->id) : std::nullopt;
  AccessTokensResult<MintedAccessToken> answer =
      co_await controller->mint(request->name, request->write, request->permissions, request->allowConsequential, request->ttlDays, replaces);
  if (!self) co_return;
  // Cleared before the answer is examined, so that success and every kind of error leave the page
  // usable again.
  minting_ = false;
  applyFlags();
  if (answer.isOk()) {
    // Both are read before the answer is moved into the dialog below; afterwards its value can no
    // longer be relied on.
    const QString name = answer.value().accessToken.name;
    const bool replaced = answer.value().replacedTokenId.has_value();
    // The secret moves into the dialog and goes with it.
    co_await showAccessTokenReveal(this, std::move(answer.value()));
    if (!self) co_return;
    if (replaced) {
      notice(bn ? QStringLiteral("“%1”-এর নতুন টোকেন তৈরি হয়েছে; পুরোনোটি আর কাজ করবে না।").arg(name)
                : QStringLiteral("“%1” has a new token; the old one no longer works.").arg(name));
    }
    co_await refresh();
    co_return;
  }
  const AccessTokensError error = answer.error();
  // The list is read again before any message, since a request that seemed to fail may still have
  // made a token, and the message below asks the user to look at the list.
  co_await refresh();
  if (!self) co_return;
  switch (error.kind) {
    case AccessTokensErrorKind::rejected:
    case AccessTokensErrorKind::limitReached:
    case AccessTokensErrorKind::notFound:
      notice(error.message);
      break;
    case AccessTokensErrorKind::rateLimited:
      notice(trEnBn(bn, QStringLiteral("Too many tries. Please wait a little and try again."),
                    QStringLiteral("অনেকবার চেষ্টা হয়েছে। কিছুক্ষণ পরে আবার চেষ্টা করুন।")));
      break;
    case AccessTokensErrorKind::offline:
    case AccessTokensErrorKind::noWorkspace:
      notice(trEnBn(bn,
                    QStringLiteral("We could not reach the server, so we do not know whether the token was created. Check the list and "
                                   "cancel anything you do not recognise before trying again."),
                    QStringLiteral("সার্ভারে পৌঁছানো যায়নি, তাই টোকেনটি তৈরি হয়েছে কি না আমরা জানি না। আবার চেষ্টা করার আগে তালিকা দেখে অচেনা কিছু থাকলে "
                                   "বাতিল করুন।")));
      break;
  }
}

// Gives true only for the "Cancel token" button. "Keep it" gives false, and so does a sheet closed
// without an answer. The token is read before the sheet is awaited and not after, so the reference
// need not outlast that.
QCoro::Task<bool> AccessTokensScreen::confirm(const AccessToken &token) {
  const bool bn = isBengaliContext(this);
  const QString name = atsd::nameOf(token, bn);
  ModalContentBuilder<bool> build = [bn, name](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("access-token-revoke-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *heading = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    heading->setText(trEnBn(bn, QStringLiteral("Cancel this token?"), QStringLiteral("এই টোকেন বাতিল করবেন?")));
    QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    text->setObjectName(QStringLiteral("access-token-revoke-text"));
    text->setText(bn ? QStringLiteral("“%1” সাথে সাথেই কাজ করা বন্ধ করবে। এটি ব্যবহার করা যেকোনো টুল অ্যাক্সেস হারাবে।").arg(name)
                     : QStringLiteral("“%1” will stop working immediately. Any tool using it will lose access.").arg(name));
    column->addWidget(heading);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *keep = new QPushButton(trEnBn(bn, QStringLiteral("Keep it"), QStringLiteral("থাক")), content);
    keep->setObjectName(QStringLiteral("access-token-revoke-keep"));
    keep->setProperty("variant", QStringLiteral("text"));
    keep->setAutoDefault(false);
    auto *yes = new QPushButton(trEnBn(bn, QStringLiteral("Cancel token"), QStringLiteral("বাতিল করুন")), content);
    yes->setObjectName(QStringLiteral("access-token-revoke-confirm"));
    yes->setAutoDefault(false);
    yes->setMinimumHeight(40);
    // The list's sheet does not reach this button, as it applies only inside the scroll area, so
    // the filled danger look is set here.
    bindStyleSheet(yes, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 0 16px; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
    // The content is the context of both connections, so they end with it. The handlers hold a
    // reference to route, which must therefore stay valid as long as the content can be clicked.
    QObject::connect(keep, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(yes, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(keep);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, build);
  co_return answer.value_or(false);
}

// Takes the token by value because its name is needed after several awaits. Running cancellations
// are tracked by id in revoking_, so different tokens can be cancelled at the same time but one
// token only once.
QCoro::Task<void> AccessTokensScreen::revoke(AccessToken token) {
  QPointer<AccessTokensScreen> self(this);
  const QString id = token.id;
  if (revoking_.contains(id)) co_return;
  const bool bn = isBengaliContext(this);
  const bool yes = co_await confirm(token);
  // The id is looked up a second time because it is not yet in the set while the question is open,
  // so a second question for the same token could have been answered first.
  if (!self || !yes || revoking_.contains(id)) co_return;
  revoking_.insert(id);
  applyFlags();
  const std::shared_ptr<AccessTokensController> controller = container_.read(accessTokensControllerProvider);
  const AccessTokensResult<bool> answer = co_await controller->revoke(id);
  if (!self) co_return;
  revoking_.remove(id);
  applyFlags();
  const QString name = atsd::nameOf(token, bn);
  if (answer.isOk()) {
    // The outcome is known here, so the notice comes at once and the refresh follows, turning the
    // card into a cancelled one without buttons.
    notice(bn ? QStringLiteral("“%1” বাতিল হয়েছে এবং আর কাজ করবে না।").arg(name) : QStringLiteral("“%1” was cancelled and no longer works.").arg(name));
    co_await refresh();
    co_return;
  }
  const AccessTokensError &error = answer.error();
  switch (error.kind) {
    // These answers say the request was turned down, so their message is shown and the list is not
    // read again.
    case AccessTokensErrorKind::rejected:
    case AccessTokensErrorKind::rateLimited:
    case AccessTokensErrorKind::limitReached:
      notice(error.message);
      break;
    // The token no longer exists for the server, so reading the list again is the whole answer and
    // no message is shown.
    case AccessTokensErrorKind::notFound:
      co_await refresh();
      break;
    case AccessTokensErrorKind::offline:
    case AccessTokensErrorKind::noWorkspace:
      // Whether the cancellation went through is unknown, so the list is read again first and the
      // notice then sends the user to it.
      co_await refresh();
      if (!self) co_return;
      notice(trEnBn(bn,
                    QStringLiteral("We could not reach the server, so we do not know whether it was cancelled. Check the list — a "
                                   "cancelled token shows as “Cancelled”."),
                    QStringLiteral("সার্ভারে পৌঁছানো যায়নি, তাই এটি বাতিল হয়েছে কি না আমরা জানি না। তালিকা দেখুন — বাতিল হলে “বাতিল” লেখা থাকবে।")));
      break;
  }
}

}  // namespace tavro
