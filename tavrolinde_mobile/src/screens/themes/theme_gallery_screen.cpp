/*
 * Builds the scrolling gallery page and runs the dialogs that lead from a tapped card to an apply
 * request. Two optional values carry the choice, the tapped theme and the one reported by
 * currentThemeProvider; refreshSelection derives the card marks and the Apply button from them.
 * applySelected is a coroutine that awaits a confirmation and then a PIN sheet before calling the
 * function read from applyThemeProvider. The page can be destroyed while a sheet is open, so the
 * coroutine checks for that after each wait.
 */
#include "tavrolinde_mobile/src/screens/themes/theme_gallery_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/themes/brand_color_card_p.h"
#include "tavrolinde_mobile/src/screens/themes/storefront_link_card_p.h"
#include "tavrolinde_mobile/src/screens/themes/theme_preview_card_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/themes.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace theme_gallery_screen_detail {

constexpr int kCardMaxWidth = 240;
constexpr int kCardHeight = 220;
constexpr int kGap = 12;

// The theme cards in as many columns as fit with cards at most 240 wide, each 220 high, 12 apart.
class ThemeGrid final : public QWidget {
 public:
  explicit ThemeGrid(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The parent layout consults heightForWidth only when the policy carries this flag; without it
    // the grid's height would not follow its column count.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // Stores the pointer only; the card belongs to its QWidget parent. Cards are placed in
  // resizeEvent, so this call just makes the layout ask for the height again.
  void append(QWidget *card) {
    cards_.append(card);
    updateGeometry();
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    const int columns = columnsFor(width);
    // Rounds up so that a part-filled row counts: 5 cards in 2 columns give (5 + 1) / 2 = 3 rows
    // and 3 * 220 + 2 * 12 = 684 pixels. Without cards rows is 0, and the test below keeps the gap
    // term from giving -12.
    const int rows = (int(cards_.size()) + columns - 1) / columns;
    return rows > 0 ? rows * kCardHeight + (rows - 1) * kGap : 0;
  }
  QSize sizeHint() const override { return {kCardMaxWidth * 2 + kGap, heightForWidth(kCardMaxWidth * 2 + kGap)}; }
  QSize minimumSizeHint() const override { return {120, 0}; }

 protected:
  void resizeEvent(QResizeEvent *) override {
    const int columns = columnsFor(width());
    // Shares out what the gaps leave: a width of 360 has 2 columns of (360 - 12) / 2 = 174. The
    // integer division can leave a few pixels unused at the right.
    const int cardWidth = (width() - (columns - 1) * kGap) / columns;
    for (int i = 0; i < cards_.size(); ++i) {
      cards_.at(i)->setGeometry((i % columns) * (cardWidth + kGap), (i / columns) * (kCardHeight + kGap), cardWidth, kCardHeight);
    }
  }

 private:
  // Divides by card plus gap, 252, and rounds up: 360 gives 611 / 252 = 2. The minimum of 1 covers
  // a zero width, because the callers divide by the result.
  static int columnsFor(int width) { return qMax(1, (width + kCardMaxWidth + kGap - 1) / (kCardMaxWidth + kGap)); }
  QList<QWidget *> cards_;
};

QLabel *label(const QString &text, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *line = wrappedPlainTextLabel(style, weight, color, parent);
  line->setText(text);
  return line;
}

}  // namespace theme_gallery_screen_detail

namespace tgsd = theme_gallery_screen_detail;

// Keeps ASCII digits only, so "12a3" becomes "123" and digits of other scripts are dropped. The
// cut comes after the filter, so removed characters do not use up the limit.
QString themePinDigits(const QString &typed) {
  QString digits;
  for (const QChar c : typed) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  return digits.left(32);
}

ThemeGalleryScreen::ThemeGalleryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("theme-gallery-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("theme-gallery-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  connect(back, &QToolButton::clicked, this, [this] { goBack(); });
  auto *title = new BusinessPageHeader(QString(), QString(), {}, back, this);
  column->addWidget(title);

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("theme-gallery-body"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the list take the viewport's width, on which the grid's column count depends.
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral(
      "QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  // A bar that came and went would change the viewport's width, and with it the grid's columns and
  // height.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto *list = new QWidget(scroll->viewport());
  auto *rows = new QVBoxLayout(list);
  rows->setContentsMargins(16, 12, 16, 16);
  rows->setSpacing(12);

  auto *header = new TonePanel(ColorToken::surface, ColorToken::border, 12, list);
  header->setObjectName(QStringLiteral("theme-header-hint"));
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(14, 12, 14, 12);
  headerRow->setSpacing(12);
  auto *icon = new QLabel(header);
  icon->setPixmap(themedIcon(QStringLiteral("layers"), ColorToken::accent, header).pixmap(22, 22));
  headerRow->addWidget(icon, 0, Qt::AlignTop);
  auto *headerText = new QVBoxLayout;
  headerText->setSpacing(2);
  QLabel *pick = tgsd::label(QString(), kitTextTheme().titleSmall, 600, ColorToken::fg, header);
  headerText->addWidget(pick);
  hint_ = tgsd::label(QString(), kitTextTheme().bodySmall, 400, ColorToken::fgMuted, header);
  hint_->setObjectName(QStringLiteral("theme-header-state"));
  headerText->addWidget(hint_);
  headerRow->addLayout(headerText, 1);
  rows->addWidget(header);
  rows->addWidget(new StorefrontLinkCard(container_, list));
  rows->addWidget(new BrandColorCard(container_, list));

  auto *grid = new tgsd::ThemeGrid(list);
  for (const ThemeId &theme : ThemeId::all()) {
    // A tap only records the choice and refreshes the marks; nothing is requested until Apply. The
    // theme is captured by value because the callback outlives the loop.
    auto *card = new ThemePreviewCard(theme, [this, theme] {
      tapped_ = theme;
      refreshSelection();
    }, grid);
    grid->append(card);
    cards_.append(card);
  }
  rows->addWidget(grid);

  apply_ = new QPushButton(list);
  apply_->setObjectName(QStringLiteral("theme-gallery-apply-button"));
  apply_->setIcon(themedIcon(QStringLiteral("check2-circle"), ColorToken::accentFg, apply_));
  apply_->setMinimumHeight(48);
  apply_->setAutoDefault(false);
  connect(apply_, &QPushButton::clicked, this, [this] { fireAndForget(applySelected(), QStringLiteral("themes.apply")); });
  rows->addWidget(apply_);
  rows->addStretch(1);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);

  // Sets the texts that do not depend on the current theme. It reads bn_ when called, so bn_ must
  // be updated before each call.
  const auto tell = [this, title, back, pick] {
    title->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Website themes"), QStringLiteral("ওয়েবসাইট থিম")));
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    back->setAccessibleName(back->toolTip());
    pick->setText(trEnBn(bn_, QStringLiteral("Pick a theme for your website"), QStringLiteral("আপনার ওয়েবসাইটের জন্য থিম বাছুন")));
  };
  tell();
  // Has to come after hint_, cards_ and apply_ are filled, since showCurrent and refreshSelection
  // use them without a null test.
  watch(this, container_, currentThemeProvider, [this](const AsyncValue<ThemeId> &value) { showCurrent(value); });
  // An empty hint means that watch has not delivered a value yet, so the loading state is shown
  // until it does.
  if (hint_->text().isEmpty()) showCurrent(AsyncValue<ThemeId>::loading());
  // A language switched while the gallery is open: its texts, the current theme's line and Apply turn to it
  // with the theme tapped kept (the link and brand cards follow on their own), nothing loaded again.
  watchLocale(this, [this, tell] {
    bn_ = isBengaliContext(this);
    tell();
    showCurrent(container_.read(currentThemeProvider));
  });
}

// router_ is a QPointer and reads as null once the router is destroyed; the button then does
// nothing. When there is no page to pop back to, the settings page opens instead.
void ThemeGalleryScreen::goBack() {
  if (!router_) return;
  if (router_->canPop()) {
    router_->pop();
  } else {
    router_->go(QStringLiteral("/home/settings"));
  }
}

// Turns the provider's state into current_ and the hint line. A value that arrives together with
// an error counts as an error, so current_ is cleared and no card keeps the current mark.
void ThemeGalleryScreen::showCurrent(const AsyncValue<ThemeId> &value) {
  if (value.hasValue() && !value.hasError()) {
    current_ = value.value();
    hint_->setText(bn_ ? QStringLiteral("বর্তমান: ") + current_->title + QStringLiteral("। পরিবর্তন কার্যকর হতে কয়েক মিনিট লাগে।")
                       : QStringLiteral("Current: ") + current_->title + QStringLiteral(". Changes take a few minutes to propagate."));
  } else if (value.hasError()) {
    current_.reset();
    hint_->setText(trEnBn(bn_, QStringLiteral("Could not load the active theme. Pick one to override."),
                          QStringLiteral("চালু থিম লোড করা যায়নি। ওভাররাইড করতে একটি বাছুন।")));
  } else {
    current_.reset();
    hint_->setText(trEnBn(bn_, QStringLiteral("Loading current theme…"), QStringLiteral("বর্তমান থিম লোড হচ্ছে…")));
  }
  refreshSelection();
}

// The tap comes first, so a provider update that arrives later does not move the user's choice.
ThemeId ThemeGalleryScreen::selectedTheme() const {
  if (tapped_) return *tapped_;
  if (current_) return *current_;
  return ThemeId::minimal();
}

// Must run after a change to tapped_, current_, applying_ or bn_, as the marks and the button are
// not updated anywhere else. Repeating it is cheap: the cards ignore a state they already have.
void ThemeGalleryScreen::refreshSelection() {
  const ThemeId selected = selectedTheme();
  for (ThemePreviewCard *card : cards_) {
    card->setSelected(card->theme() == selected);
    card->setCurrent(current_ && card->theme() == *current_);
  }
  apply_->setText(bn_ ? selected.title + QStringLiteral(" প্রয়োগ করুন") : QStringLiteral("Apply ") + selected.title);
  // With "warm" current and nothing tapped, the selection is "warm" too and the button is off;
  // tapping "modern" turns it on. With no known current theme it stays on, so a theme can still be
  // applied after a failed load.
  apply_->setEnabled(!applying_ && (!current_ || selected != *current_));
}

// Resumes with true only for the Apply button. theme is a reference that the builder copies before
// the wait; applySelected keeps the original alive in its own frame.
QCoro::Task<bool> ThemeGalleryScreen::confirm(const ThemeId &theme) {
  const bool bn = bn_;
  ModalContentBuilder<bool> build = [bn, theme](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("theme-confirm-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    column->addWidget(tgsd::label(bn ? theme.title + QStringLiteral(" প্রয়োগ করবেন?") : QStringLiteral("Apply ") + theme.title + QStringLiteral("?"),
                                  kitTextTheme().titleLarge, 700, ColorToken::fg, content));
    column->addWidget(tgsd::label(trEnBn(bn, QStringLiteral("Your website will use this theme within a few minutes. You can switch back at any time."),
                                         QStringLiteral("আপনার ওয়েবসাইট কয়েক মিনিটের মধ্যে এই থিম ব্যবহার করবে। আপনি যেকোনো সময় ফিরে যেতে পারেন।")),
                                  kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    cancel->setObjectName(QStringLiteral("theme-confirm-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *apply = new QPushButton(trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রয়োগ করুন")), content);
    apply->setObjectName(QStringLiteral("theme-confirm-apply"));
    apply->setProperty("variant", QStringLiteral("text"));
    apply->setAutoDefault(false);
    bindButtonTextColor(apply, ColorToken::accent);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(apply, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, build);
  // An empty answer counts as a refusal. No member is used after the wait, so this line does not
  // need the screen to exist.
  co_return answer.value_or(false);
}

// Resumes with the typed digits, or with an empty optional when the sheet ends without them. The
// PIN is not checked here; applySelected passes it on to applyTheme.
QCoro::Task<std::optional<QString>> ThemeGalleryScreen::askPin(const ThemeId &theme) {
  const bool bn = bn_;
  ModalContentBuilder<QString> build = [bn, theme](ModalRoute<QString> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("theme-apply-pin-sheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, route.isDialog() ? 24 : 8, 24, 24);
    column->setSpacing(12);
    if (!route.isDialog()) {
      auto *bar = new TonePanel(ColorToken::borderStrong, std::nullopt, 2, content);
      bar->setFixedSize(36, 4);
      column->addWidget(bar, 0, Qt::AlignHCenter);
    }
    column->addWidget(tgsd::label(trEnBn(bn, QStringLiteral("Manager PIN required"), QStringLiteral("ম্যানেজার পিন প্রয়োজন")),
                                  kitTextTheme().titleLarge, 700, ColorToken::fg, content));
    column->addWidget(tgsd::label(bn ? QStringLiteral("মালিক / অ্যাডমিন পিন দিয়ে ") + theme.title + QStringLiteral(" থিম প্রয়োগ নিশ্চিত করুন।")
                                     : QStringLiteral("Confirm the ") + theme.title + QStringLiteral(" theme apply with the owner / admin PIN."),
                                  kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content));
    column->addWidget(tgsd::label(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), kitTextTheme().labelLarge, 500,
                                  ColorToken::fg, content));
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("theme-apply-pin-field"));
    field->setPlaceholderText(trEnBn(bn, QStringLiteral("4-6 digits"), QStringLiteral("৪-৬ ডিজিট")));
    field->setAccessibleName(trEnBn(bn, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")));
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(32);
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field->setMinimumHeight(48);
    field->addAction(themedIcon(QStringLiteral("lock"), ColorToken::fgMuted, field), QLineEdit::LeadingPosition);
    QFont font = field->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    field->setFont(font);
    // Each character shows as a bullet.
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    column->addWidget(field);
    auto *submit = new QPushButton(trEnBn(bn, QStringLiteral("Confirm apply"), QStringLiteral("প্রয়োগ নিশ্চিত করুন")), content);
    submit->setObjectName(QStringLiteral("theme-apply-pin-submit"));
    submit->setMinimumHeight(48);
    submit->setAutoDefault(false);
    // Set by hand because textChanged does not fire for the initially empty field.
    submit->setEnabled(false);
    column->addWidget(submit);
    // Tests the length alone, since the textChanged handler strips everything but digits. The
    // upper bound is the field's maximum of 32.
    const auto valid = [field] { return field->text().size() >= 4; };
    QObject::connect(field, &QLineEdit::textChanged, submit, [field, submit, valid] {
      const QString digits = themePinDigits(field->text());
      if (digits != field->text()) {
        // Moves the cursor back by the number of characters removed: "12a4" with the cursor at 3
        // loses one, so it lands at 2, before the "4". It must be read before setText, which puts
        // the cursor at the end.
        const int cursor = field->cursorPosition() - int(field->text().size() - digits.size());
        // Emits textChanged again with the filtered text. That nested call finds nothing to strip
        // and updates the button, so the outer call only restores the cursor and returns.
        field->setText(digits);
        field->setCursorPosition(qMax(0, cursor));
        return;
      }
      if (submit->isEnabled() != valid()) submit->setEnabled(valid());
    });
    // Enter in the field does not go through the button and so is not held back by its disabled
    // state; the length is therefore tested again here.
    const auto send = [&route, field, valid] {
      if (valid()) route.close(field->text());
    };
    QObject::connect(submit, &QPushButton::clicked, content, send);
    QObject::connect(field, &QLineEdit::returnPressed, content, send);
    // Delays the focus until control is back in the event loop, after this builder has returned
    // its content. With field as the context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return content;
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.scrollableContent = true;
  co_return co_await showAppModalSheet<QString>(this, build, options);
}

QCoro::Task<void> ThemeGalleryScreen::applySelected() {
  QPointer<ThemeGalleryScreen> self(this);
  // applying_ stays set until both sheets have ended, so a second call in between stops here and
  // opens no second set.
  if (applying_) co_return;
  // Copied once, so the confirmation, the PIN sheet and the request concern the same theme even if
  // tapped_ or current_ changes meanwhile.
  const ThemeId theme = selectedTheme();
  applying_ = true;
  refreshSelection();
  const bool yes = co_await confirm(theme);
  if (!self) co_return;
  std::optional<QString> pin;
  // A refusal leaves pin empty, which ends the flow below without a message, just as a dismissed
  // PIN sheet does.
  if (yes) pin = co_await askPin(theme);
  if (!self) co_return;
  // Cleared on the cancelled path too, so the flow can be started again. No wait follows, so self
  // needs no further check.
  applying_ = false;
  refreshSelection();
  if (!pin || pin->isEmpty()) co_return;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const ApplyTheme applyTheme = container_.read(applyThemeProvider);
  // With nobody signed in, the request carries an empty user id rather than being stopped here.
  const ThemesResult result = applyTheme(ApplyThemeRequest{user ? std::optional<QString>(user->id) : std::nullopt, *pin, theme});
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message, QStringLiteral("theme-notice"));
    co_return;
  }
  showAppSnackBarOn(this,
                 bn_ ? QStringLiteral("ওয়েবসাইট সিঙ্ক হলে ") + theme.title + QStringLiteral(" থিম প্রয়োগ হবে।")
                     : theme.title + QStringLiteral(" theme will apply once the website syncs."),
                 QStringLiteral("theme-notice"));
  // Only success leaves the page; an error returns above and keeps the selection for another try.
  // Unlike goBack there is no fallback page, so the gallery stays open when nothing can be popped.
  if (router_ && router_->canPop()) router_->pop();
}

}  // namespace tavro
