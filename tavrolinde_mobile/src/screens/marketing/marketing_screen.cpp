/*
 * Assembles the landing page: a header above a scroll area that holds one page of section bands
 * and a footer. rebuild() is the one path for making it, run by the constructor, by a language
 * change and by a resize that crosses a breakpoint; it replaces header and page but keeps the
 * scroll area, its offset and the entrance animation. Links leave the page or scroll it through
 * the callbacks of actions(), or straight through scrollToAnchor(). The theme and language buttons
 * only write the preference.
 */
#include "tavrolinde_mobile/src/screens/marketing/marketing_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/auth_help_sheet.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections_p.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace marketing_screen_detail {

// The literals hold Bengali text in UTF-8, so they are decoded as such; Latin-1 would garble them.
QString ms(const QWidget *context, const char *en, const char *bn) {
  return trEnBn(context, QString::fromUtf8(en), QString::fromUtf8(bn));
}

// `key` becomes the object name and is decoded as Latin-1, so it has to stay plain ASCII.
QPushButton *textButton(const QString &text, const char *key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QStringLiteral("text"));
  button->setAutoDefault(false);
  return button;
}

// Passed through the menu sheet as plain ints and turned back into actions by the switch in
// openMenu(). A new entry needs both a button there and a case.
enum MenuChoice { menuFeatures, menuPlatforms, menuSignIn, menuSignUp };

}  // namespace marketing_screen_detail

using namespace marketing_screen_detail;

// The vertical is read once here and stays fixed for the screen's life; rebuilds reuse it.
MarketingScreen::MarketingScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router), vertical_(container.read(flavorVerticalProvider)) {
  setObjectName(QStringLiteral("marketing-screen"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#marketing-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  // Made before the first rebuild(), which hands it to the hero.
  entrance_ = new QVariantAnimation(this);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  entrance_->setDuration(750);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("marketing-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // Lets the scroll area stretch the page to the viewport's width. With the horizontal bar
  // switched off below, the sections have to fit that width.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Viewport, scroll area and page all stay unfilled, so the screen's own background shows through
  // wherever a band leaves it open.
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  column->addWidget(scroll_, 1);
  // The labels get their text as they are made, so a change of language means making them again.
  watchLocale(this, [this] { rebuild(); });
  // The screen has not been laid out yet, so its parent's width is the better first guess. If it
  // turns out wrong, resizeEvent() picks the right breakpoint and rebuilds.
  breakpoint_ = marketingBreakpointFor(parent ? parent->width() : width());
  rebuild();
  // Started once the first page exists. Later rebuilds pass the same animation to the new hero
  // without restarting it here.
  entrance_->start();
}

// The callbacks are copied into widgets and lambdas, so each holds a guarded pointer to the screen
// rather than `this`: called after the screen is gone, it does nothing. The two that navigate also
// check router_ before using it.
MarketingActions MarketingScreen::actions() {
  QPointer<MarketingScreen> self(this);
  MarketingActions actions;
  actions.go = [self](const QString &location) {
    if (self && self->router_) self->router_->go(location);
  };
  actions.pair = [self] {
    if (self && self->router_) self->router_->push(QStringLiteral("/pair"));
  };
  actions.scrollTo = [self](MarketingAnchor anchor) {
    if (self) self->scrollToAnchor(anchor);
  };
  return actions;
}

void MarketingScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const MarketingBreakpoint now = marketingBreakpointFor(width());
  // Dragging a window edge sends many resizes, and only one that crosses a breakpoint costs a
  // rebuild; between them the layouts stretch by themselves. breakpoint_ has to change before
  // rebuild(), because the header, the sections and the footer all choose their arrangement from
  // it.
  if (now != breakpoint_) {
    breakpoint_ = now;
    rebuild();
  }
}

void MarketingScreen::rebuild() {
  // On the first run there is no page to have scrolled, so the offset starts at 0.
  const int keep = built_ ? scroll_->verticalScrollBar()->value() : 0;
  built_ = true;
  delete header_;
  header_ = buildHeader();
  // Index 0 puts the new header back above the scroll area, which stays in the layout through each
  // rebuild.
  static_cast<QVBoxLayout *>(layout())->insertWidget(0, header_);
  const MarketingCopy &copy = marketingCopyFor(vertical_);
  const MarketingActions act = actions();
  // Built under the screen, so that every part finds the window's colours as it is made.
  auto *page = new QWidget(this);
  page->setObjectName(QStringLiteral("marketing-page"));
  page->setStyleSheet(QStringLiteral("QWidget#marketing-page { background: transparent; }"));
  auto *sections = new QVBoxLayout(page);
  sections->setContentsMargins(0, 0, 0, 0);
  sections->setSpacing(0);
  // Wraps `content` in a named band and appends it, so the order of the calls below is the order
  // on the page. The band is returned for those that serve as scroll targets.
  const auto add = [&](const char *key, const char *en, const char *bn, QWidget *content, bool sunken) {
    QWidget *band = marketingSection(QString::fromLatin1(key), ms(this, en, bn), content, sunken, page);
    sections->addWidget(band);
    return band;
  };
  // The recorded bands belong to the old page, which is deleted further down. The map is emptied
  // and refilled with the new ones so that no entry points at a deleted widget.
  anchors_.clear();
  add("marketing-section-hero", "Introduction", "পরিচিতি", marketingHero(copy, breakpoint_, entrance_, act, this), false);
  add("marketing-section-trust", "Product proof points", "পণ্যের প্রমাণ", marketingTrustStrip(copy, this), true);
  add("marketing-section-workflow", "Checkout workflow", "চেকআউট ওয়ার্কফ্লো", new MarketingWorkflowSection(copy, breakpoint_, this), true);
  // Only this band and the platforms band are recorded, as they are the two places the header, the
  // menu and the footer link to.
  anchors_.insert(int(MarketingAnchor::features),
                  add("marketing-section-features", "Features", "ফিচার", marketingBento(copy, breakpoint_, this), false));
  anchors_.insert(int(MarketingAnchor::platforms),
                  add("marketing-section-platforms", "Platform availability", "প্ল্যাটফর্ম প্রাপ্যতা",
                      marketingPlatforms(breakpoint_, this), false));
  add("marketing-section-bangladesh", "Built for Bangladesh", "বাংলাদেশের জন্য তৈরি", marketingBangladesh(copy, this), true);
  add("marketing-section-offline", "Offline-first operation", "অফলাইন-ফার্স্ট কার্যক্রম", marketingOffline(breakpoint_, this), false);
  add("marketing-section-final", "Get started", "শুরু করুন", marketingFinalCta(copy, vertical_, breakpoint_, act, this), false);
  // The footer is made under the screen, but adding it to the page's layout moves it into the
  // page, so it is deleted with the page at the next rebuild.
  sections->addWidget(buildFooter());
  scroll_->setWidget(page);  // the previous page goes with it
  // The offset is kept in pixels, not by section, so after a change of breakpoint the same offset
  // may show other content. The scroll bar clamps it to its range: 900 becomes 700 if that is the
  // maximum.
  scroll_->verticalScrollBar()->setValue(keep);
}

QWidget *MarketingScreen::themeToggle(QWidget *parent) {
  auto *toggle = new QToolButton(parent);
  toggle->setObjectName(QStringLiteral("marketing-theme-toggle"));
  toggle->setProperty("variant", QStringLiteral("icon"));
  // Icon and tooltip show the mode a click leads to, not the current one: a dark screen offers the
  // sun. It runs once now and again whenever the watched colours change.
  const auto refresh = [this, toggle] {
    const bool dark = ViraroziColors::of(this).isDark();
    toggle->setIcon(themedIcon(dark ? QStringLiteral("sun") : QStringLiteral("moon"), ColorToken::fg, toggle));
    toggle->setToolTip(dark ? ms(this, "Switch to light mode", "লাইট মোডে যান") : ms(this, "Switch to dark mode", "ডার্ক মোডে যান"));
  };
  refresh();
  ViraroziColors::watch(toggle, [refresh](const ViraroziColors &) { refresh(); });
  // Asks for the current theme at the moment of the click, since it may have changed after the
  // button was made. The click only stores the opposite mode; the colour watch above then updates
  // the icon.
  connect(toggle, &QToolButton::clicked, this, [this] {
    const bool dark = ViraroziColors::of(this).isDark();
    container_.notifier(preferencesProvider).setThemeMode(dark ? ThemeMode::light : ThemeMode::dark);
  });
  return toggle;
}

// The label names the other language in its own script, so somebody who can't read the current one
// can still find it. It is fixed when made and is replaced by the rebuild that follows a language
// change. `key` keeps the header's and the footer's buttons apart.
QWidget *MarketingScreen::languageToggle(const char *key, QWidget *parent) {
  QPushButton *toggle = textButton(isBengaliContext(this) ? QStringLiteral("English") : QStringLiteral("বাংলা"), key, parent);
  connect(toggle, &QPushButton::clicked, this, [this] { container_.notifier(preferencesProvider).toggleLocale(); });
  return toggle;
}

QWidget *MarketingScreen::buildHeader() {
  auto *header = new QWidget(this);
  header->setObjectName(QStringLiteral("marketing-header"));
  header->setAccessibleName(ms(this, "Site header", "সাইট হেডার"));
  header->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(header, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#marketing-header { background: %1; border-bottom: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::bg), cssColor(colors, ColorToken::border));
  });
  auto *outer = new QHBoxLayout(header);
  outer->setContentsMargins(16, 10, 16, 10);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new LoginBrandTile(vertical_, 32, header));
  row->addWidget(new LoginWordmark(vertical_, 20, header));
  row->addStretch(1);
  // Only the widest breakpoint has room for the links and both account buttons in a row. The
  // others keep the two toggles and move the rest into the sheet of openMenu().
  if (breakpoint_ == MarketingBreakpoint::expanded) {
    QPushButton *features = textButton(ms(this, "Features", "ফিচার"), "marketing-nav-features", header);
    QPushButton *platforms = textButton(ms(this, "Platforms", "প্ল্যাটফর্ম"), "marketing-nav-platforms", header);
    // The page's own links read in the muted colour; the accent is kept for what signs in and up.
    bindButtonTextColor(features, ColorToken::fgMuted);
    bindButtonTextColor(platforms, ColorToken::fgMuted);
    connect(features, &QPushButton::clicked, this, [this] { scrollToAnchor(MarketingAnchor::features); });
    connect(platforms, &QPushButton::clicked, this, [this] { scrollToAnchor(MarketingAnchor::platforms); });
    row->addWidget(features);
    row->addWidget(platforms);
    row->addWidget(themeToggle(header));
    row->addWidget(languageToggle("marketing-language-toggle", header));
    QPushButton *signIn = textButton(ms(this, "Sign in", "সাইন ইন"), "marketing-header-signin", header);
    auto *signUp = new QPushButton(ms(this, "Create a workspace", "ওয়ার্কস্পেস তৈরি করুন"), header);
    signUp->setObjectName(QStringLiteral("marketing-header-signup"));
    signUp->setProperty("variant", QStringLiteral("filled"));
    signUp->setAutoDefault(false);
    const MarketingActions act = actions();
    // Copies the callback into the lambda, because `act` is gone when this function returns.
    connect(signIn, &QPushButton::clicked, this, [go = act.go] { go(QStringLiteral("/login")); });
    connect(signUp, &QPushButton::clicked, this, [go = act.go] { go(QStringLiteral("/signup")); });
    row->addWidget(signIn);
    row->addWidget(signUp);
  } else {
    row->addWidget(themeToggle(header));
    row->addWidget(languageToggle("marketing-language-toggle", header));
    auto *menu = new QToolButton(header);
    menu->setObjectName(QStringLiteral("marketing-menu"));
    menu->setProperty("variant", QStringLiteral("icon"));
    menu->setIcon(themedIcon(QStringLiteral("list"), ColorToken::fg, menu));
    menu->setToolTip(ms(this, "Menu", "মেনু"));
    // A click handler can't await the menu's task, so it is handed on to run by itself, under a
    // name of its own.
    connect(menu, &QToolButton::clicked, this, [this] { fireAndForget(openMenu(), QStringLiteral("marketing.menu")); });
    row->addWidget(menu);
  }
  auto *bounded = new QWidget(header);
  bounded->setMaximumWidth(1280);
  // The buttons were created under the header; installing the row here makes them children of
  // `bounded`, so its maximum width governs them.
  bounded->setLayout(row);
  outer->addStretch(1);
  // The stretch of 1000 against 1 on either side gives the row nearly all the width until it
  // reaches 1280, after which the two sides share the rest equally. A header 1600 wide has 1568
  // inside its margins, leaving 288, or 144 on each side.
  outer->addWidget(bounded, 1000);
  outer->addStretch(1);
  return header;
}

// Shows the menu as a sheet, waits for it to close and then carries out the choice. The screen can
// be destroyed during the wait, so a guarded pointer is taken before it.
QCoro::Task<void> MarketingScreen::openMenu() {
  QPointer<MarketingScreen> self(this);
  // Settled beforehand and captured by value, so the builder below doesn't touch the screen.
  const bool bengali = isBengaliContext(this);
  ModalContentBuilder<int> build = [bengali](ModalRoute<int> &route) -> QWidget * {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const auto item = [&](const char *key, const QString &icon, const QString &text, int choice) {
      auto *button = new QPushButton(themedIcon(icon, ColorToken::fg, content), text, content);
      button->setObjectName(QString::fromLatin1(key));
      button->setProperty("variant", QStringLiteral("text"));
      button->setMinimumHeight(44);
      // `choice` is copied because the helper's parameters are gone by the time of a click. With
      // `content` as the connection's context, the link ends when the sheet's content is deleted.
      QObject::connect(button, &QPushButton::clicked, content, [&route, choice] { route.close(choice); });
      column->addWidget(button);
    };
    item("marketing-sheet-features", QStringLiteral("grid"), trEnBn(bengali, QStringLiteral("Features"), QStringLiteral("ফিচার")), menuFeatures);
    item("marketing-sheet-platforms", QStringLiteral("laptop"), trEnBn(bengali, QStringLiteral("Platforms"), QStringLiteral("প্ল্যাটফর্ম")),
         menuPlatforms);
    auto *rule = new QFrame(content);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    item("marketing-sheet-signin", QStringLiteral("person"), trEnBn(bengali, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")), menuSignIn);
    auto *signUp = new QPushButton(trEnBn(bengali, QStringLiteral("Create a workspace"), QStringLiteral("ওয়ার্কস্পেস তৈরি করুন")), content);
    signUp->setObjectName(QStringLiteral("marketing-sheet-signup"));
    signUp->setProperty("variant", QStringLiteral("filled"));
    signUp->setMinimumHeight(48);
    QObject::connect(signUp, &QPushButton::clicked, content, [&route] { route.close(menuSignUp); });
    column->addWidget(signUp);
    return content;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  // The sheet closes first; only then does the chosen item act.
  const std::optional<int> choice = co_await showAppModalSheet<int>(this, build, options);
  // The screen is tested first, since after the wait `this` may no longer exist. An empty choice
  // means the sheet was closed without picking an item, and nothing happens.
  if (!self || !choice) co_return;
  const MarketingActions act = actions();
  // Needs no default case: the sheet's buttons close it with one of these four values.
  switch (*choice) {
    case menuFeatures: scrollToAnchor(MarketingAnchor::features); break;
    case menuPlatforms: scrollToAnchor(MarketingAnchor::platforms); break;
    case menuSignIn: act.go(QStringLiteral("/login")); break;
    case menuSignUp: act.go(QStringLiteral("/signup")); break;
  }
}

// Brings the top of a band to the top of the viewport, or as near as the page allows. It looks the
// band up on each call because rebuilds replace them.
void MarketingScreen::scrollToAnchor(MarketingAnchor anchor) {
  QWidget *target = section(anchor);
  if (!target) return;
  QScrollBar *bar = scroll_->verticalScrollBar();
  // The band is a direct child of the scrolled page, so its y is the scroll offset to reach. One
  // close to the end can't get to the top: with y = 3000 and a maximum of 2600, the page stops at
  // 2600.
  const int to = std::clamp(target->y(), bar->minimum(), bar->maximum());
  // Has to come before the jump below as well, or a scroll still under way would move the bar off
  // again with its next value.
  if (scrolling_) scrolling_->stop();
  if (AccessibilityFlags::instance().reducedMotion()) {
    bar->setValue(to);
    return;
  }
  // Made on first use and then reused, so the connection is added once. The captured bar belongs
  // to scroll_, which outlives the pages that rebuild() swaps.
  if (!scrolling_) {
    scrolling_ = new QVariantAnimation(this);
    scrolling_->setDuration(320);
    scrolling_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(scrolling_, &QVariantAnimation::valueChanged, this, [bar](const QVariant &value) { bar->setValue(value.toInt()); });
  }
  // Starts from wherever the bar stands, so a second click in the middle of a scroll turns
  // smoothly towards the new target.
  scrolling_->setStartValue(bar->value());
  scrolling_->setEndValue(to);
  scrolling_->start();
}

QWidget *MarketingScreen::buildFooter() {
  auto *footer = new QWidget(this);
  footer->setObjectName(QStringLiteral("marketing-footer"));
  footer->setAccessibleName(ms(this, "Site footer", "সাইট ফুটার"));
  footer->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(footer, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#marketing-footer { background: %1; }").arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  // The footer's ground spans the page; what it holds stands in a centred column of at most 1280, as the
  // header's row and the sections do.
  auto *frame = new QHBoxLayout(footer);
  frame->setContentsMargins(24, 32, 24, 24);
  auto *bounded = new QWidget(footer);
  bounded->setObjectName(QStringLiteral("marketing-footer-content"));
  bounded->setMaximumWidth(1280);
  frame->addStretch(1);
  frame->addWidget(bounded, 1000);
  frame->addStretch(1);
  auto *outer = new QVBoxLayout(bounded);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(16);
  // The footer spans the page, so its own width crosses 600 exactly where the page leaves compact.
  const bool sideBySide = breakpoint_ != MarketingBreakpoint::compact;
  // The cast gives both branches the common type QBoxLayout, which lets the code below fill either
  // arrangement the same way.
  auto *columns = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
  columns->setSpacing(24);
  const MarketingActions act = actions();
  // Makes one titled column from buttons that are already built and the action of each, connects
  // them and appends the column to `columns`.
  const auto column = [&](const QString &title, const QList<QPair<QPushButton *, std::function<void()>>> &links) {
    auto *box = new QWidget(footer);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *heading = wrappedPlainTextLabel(kitTextTheme().labelLarge, 700, ColorToken::fgSubtle, box);
    heading->setText(title);
    layout->addWidget(heading);
    for (const auto &[button, action] : links) {
      // The buttons arrive as children of the footer; this moves them into their own column.
      button->setParent(box);
      bindButtonTextColor(button, ColorToken::fgMuted);
      connect(button, &QPushButton::clicked, this, action);
      layout->addWidget(button, 0, Qt::AlignLeft);
    }
    // Takes up spare height, so the links stay together under their heading.
    layout->addStretch(1);
    columns->addWidget(box, 1, Qt::AlignTop);
  };
  QPointer<MarketingScreen> self(this);
  column(ms(this, "Product", "পণ্য"),
         {{textButton(ms(this, "Features", "ফিচার"), "marketing-footer-features", footer), [act] { act.scrollTo(MarketingAnchor::features); }},
          {textButton(ms(this, "Platforms", "প্ল্যাটফর্ম"), "marketing-footer-platforms", footer),
           [act] { act.scrollTo(MarketingAnchor::platforms); }}});
  column(ms(this, "Support", "সাপোর্ট"),
         {{textButton(ms(this, "Contact support", "সাপোর্টে যোগাযোগ"), "marketing-footer-support", footer), [self] {
             // Opening help isn't among the callbacks of actions(), so this link does its own
             // check that the screen still exists before reading its container and vertical.
             if (self) {
               fireAndForget(showAuthHelpSheet(self->container_, self, businessVerticalWireName(self->vertical_), QString()),
                             QStringLiteral("marketing.help"));
             }
           }}});
  column(ms(this, "Get started", "শুরু করুন"),
         {{textButton(ms(this, "Create a workspace", "ওয়ার্কস্পেস তৈরি করুন"), "marketing-footer-signup", footer),
           [act] { act.go(QStringLiteral("/signup")); }},
          {textButton(ms(this, "Sign in to your workspace", "আপনার ওয়ার্কস্পেসে সাইন ইন"), "marketing-footer-signin", footer),
           [act] { act.go(QStringLiteral("/login")); }},
          {textButton(ms(this, "Pair this device", "এই ডিভাইস পেয়ার করুন"), "marketing-footer-pair", footer), [act] { act.pair(); }}});
  outer->addLayout(columns);
  auto *rule = new QFrame(footer);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  outer->addWidget(rule);
  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(10);
  bottom->addWidget(new LoginBrandTile(vertical_, 24, footer));
  QLabel *notice = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, footer);
  notice->setObjectName(QStringLiteral("marketing-footer-notice"));
  // The brand name is the same in both languages; only the words after it are translated.
  notice->setText(QStringLiteral("© ") + QString::fromUtf8(marketingCopyFor(vertical_).brandName) +
                  ms(this, " · Made for Bangladesh", " · বাংলাদেশের জন্য তৈরি"));
  bottom->addWidget(notice, 1);
  bottom->addWidget(languageToggle("marketing-footer-language-toggle", footer));
  outer->addLayout(bottom);
  return footer;
}

// Returns the screen as a plain QWidget, so callers can create it without knowing its class. A
// given parent owns it; with a null parent, the caller has to delete it.
QWidget *makeMarketingScreen(ProviderContainer &container, Router &router, QWidget *parent) {
  return new MarketingScreen(container, router, parent);
}

}  // namespace tavro
