/*
 * Builds themes from presets and checks both the resulting data and what real widgets paint and do
 * under them. The first tests compare colours, text styles and the palette with the preset's
 * tokens. The next ones keep an AppTheme alive, render controls into images and probe single
 * pixels. The last ones install the program's style and send key, focus and wheel events. Only one
 * AppTheme may exist at a time, so a test keeps its own on the stack and it is gone before the
 * next test starts. The keyboard tests need an active window, which KeyWindow prepares.
 */
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/focus_ring_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavro {
namespace {

// Returns a reference to the shared preset, not a copy, so the checks on map identity below
// compare the preset's own objects.
const Preset &themeEmerald() { return presetBySlug(QStringLiteral("emerald-trust")); }

// Renders the widget into an image of its own size, so pixel positions are the widget's
// coordinates. The image starts transparent, so whatever the widget leaves unpainted keeps alpha
// 0.
QImage themeGrab(QWidget *widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget->render(&image);
  return image;
}

// Adds up the differences of red, green and blue and ignores alpha. With the default of 6, three
// channels that are each off by 2 still match, while one channel off by 7 does not.
bool themeNear(const QColor &a, const QColor &b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(ThemeBuilder, EmeraldTrustPrimaryAndPageBackgroundInBothBrightnesses) {
  const ThemeData light = buildTheme(themeEmerald(), Brightness::light);
  const ThemeData dark = buildTheme(themeEmerald(), Brightness::dark);
  EXPECT_EQ(light.scheme.primary.rgba(), 0xFF047857u);
  EXPECT_EQ(light.scaffoldBackground.rgba(), 0xFFFAFAFAu);
  EXPECT_EQ(dark.scheme.primary.rgba(), 0xFF10B981u);
  EXPECT_EQ(dark.scaffoldBackground.rgba(), 0xFF09090Bu);
  EXPECT_EQ(light.colors, themeEmerald().light);  // the preset's own map object
  EXPECT_EQ(dark.colors, themeEmerald().dark);

  // The emerald-trust light colours in the built palette.
  const QPalette &p = light.palette;
  // The roles map to tokens: Window is bg, Base is surface and Highlight is accent. The tooltip is
  // inverted, with the dark fg as its base, and placeholder and disabled text both use fgSubtle,
  // FF71717A.
  EXPECT_EQ(p.color(QPalette::Window).rgba(), 0xFFFAFAFAu);
  EXPECT_EQ(p.color(QPalette::WindowText).rgba(), 0xFF18181Bu);
  EXPECT_EQ(p.color(QPalette::Base).rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(p.color(QPalette::Highlight).rgba(), 0xFF047857u);
  EXPECT_EQ(p.color(QPalette::HighlightedText).rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(p.color(QPalette::PlaceholderText).rgba(), 0xFF71717Au);
  EXPECT_EQ(p.color(QPalette::ToolTipBase).rgba(), 0xFF18181Bu);
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text).rgba(), 0xFF71717Au);
}

TEST(ThemeBuilder, SchemeSlotsFollowTheirTokens) {
  for (const Preset &preset : corePresets()) {
    for (Brightness b : {Brightness::light, Brightness::dark}) {
      const ThemeData t = buildTheme(preset, b);
      const ColorScheme &s = t.scheme;
      using T = ColorToken;
      // Several slots share a token, such as error and onErrorContainer, which both take danger.
      // The failure message names the token, so more than one slot may have to be looked at.
      const std::pair<QColor, T> slotPairs[] = {
          {s.onPrimary, T::accentFg},          {s.primaryContainer, T::accentSubtle},
          {s.onPrimaryContainer, T::accent},   {s.secondary, T::fgMuted},
          {s.onSecondary, T::surface},         {s.tertiary, T::info},
          {s.onTertiary, T::infoFg},           {s.error, T::danger},
          {s.onError, T::dangerFg},            {s.errorContainer, T::dangerSubtle},
          {s.onErrorContainer, T::danger},     {s.surface, T::surface},
          {s.onSurface, T::fg},                {s.onSurfaceVariant, T::fgMuted},
          {s.surfaceContainerLowest, T::surfaceSunken}, {s.surfaceContainerLow, T::surfaceSunken},
          {s.surfaceContainer, T::surface},    {s.surfaceContainerHigh, T::surfaceElevated},
          {s.surfaceContainerHighest, T::surfaceElevated}, {s.outline, T::border},
          {s.outlineVariant, T::borderSubtle}, {s.scrim, T::overlay},
          {s.inverseSurface, T::fg},           {s.onInverseSurface, T::fgInverse},
          {s.inversePrimary, T::accentHover},
      };
      for (const auto &[slot, token] : slotPairs) {
        EXPECT_EQ(slot, t.color(token)) << preset.slug.toStdString() << " " << colorTokenName(token).toStdString();
      }
      // Black shadow whose alpha depends on the brightness alone.
      EXPECT_EQ(s.shadow, QColor(0, 0, 0, b == Brightness::dark ? 102 : 51));
    }
  }
}

TEST(ThemeBuilder, TextStylesCarryTheScaleTheColourAndTheBengaliFallback) {
  const ThemeData t = buildTheme(themeEmerald(), Brightness::light);
  const TextTheme &x = t.text;
  // The rows point into `t.text`, so the theme has to stay alive while they are used.
  struct Row {
    const TextStyle *style;
    qreal size;
    int weight;
  };
  const Row rows[] = {{&x.displayLarge, 48, 700},  {&x.displayMedium, 36, 700}, {&x.displaySmall, 30, 700},
                      {&x.headlineLarge, 30, 600}, {&x.headlineMedium, 24, 600}, {&x.headlineSmall, 20, 600},
                      {&x.titleLarge, 18, 600},    {&x.titleMedium, 16, 600},   {&x.titleSmall, 14, 500},
                      {&x.bodyLarge, 16, 400},     {&x.bodyMedium, 14, 400},    {&x.bodySmall, 12, 400},
                      {&x.labelLarge, 14, 500},    {&x.labelMedium, 12, 500},   {&x.labelSmall, 12, 500}};
  for (const Row &r : rows) {
    EXPECT_EQ(r.style->size, r.size);
    EXPECT_EQ(r.style->weight, r.weight);
    // Every style takes the light fg colour; none has a colour of its own.
    EXPECT_EQ(r.style->color.rgba(), 0xFF18181Bu);
    EXPECT_EQ(r.style->lineHeight, 1.5);
    EXPECT_TRUE(r.style->families.contains(QLatin1String("NotoSansBengali")));
    // The scale is in pixels, not points, so the font must carry a pixel size.
    EXPECT_EQ(r.style->font().pixelSize(), qRound(r.size));
    EXPECT_EQ(r.style->font().weight(), r.weight);
  }
}

TEST(ThemeBuilder, LightAndDarkDifferOnlyInColours) {
  for (const Preset &preset : brandPresets()) {
    const ThemeData light = buildTheme(preset, Brightness::light);
    const ThemeData dark = buildTheme(preset, Brightness::dark);
    EXPECT_EQ(light.metrics, dark.metrics);
    // Paints every style of a copy of the dark text theme black and compares it with a text theme
    // built in black. If they are equal, brightness has changed nothing but the colour. A style
    // left out of the list would keep its dark colour and break the comparison.
    EXPECT_EQ(buildTextTheme(Qt::black), [&] {
      TextTheme recoloured = dark.text;
      for (TextStyle *s : {&recoloured.displayLarge, &recoloured.displayMedium, &recoloured.displaySmall,
                           &recoloured.headlineLarge, &recoloured.headlineMedium, &recoloured.headlineSmall,
                           &recoloured.titleLarge, &recoloured.titleMedium, &recoloured.titleSmall,
                           &recoloured.bodyLarge, &recoloured.bodyMedium, &recoloured.bodySmall,
                           &recoloured.labelLarge, &recoloured.labelMedium, &recoloured.labelSmall}) {
        s->color = Qt::black;
      }
      return recoloured;
    }());
    // The counterpart of the checks above: the two themes really do differ where colours are
    // involved.
    EXPECT_NE(light.scheme, dark.scheme);
    EXPECT_NE(light.styleSheet, dark.styleSheet);
  }
}

// Holds no theme itself. Each test creates its own, because one of them checks the creation and
// the end of the only instance.
class ThemeLiveTest : public ::testing::Test {
 protected:
  // Takes the pixel at half the width and a quarter of the height, away from the line where a
  // label would be. For a 200 by 60 button that is (100, 15).
  static QColor centre(QWidget *w) {
    const QImage image = themeGrab(w);
    return image.pixelColor(image.width() / 2, image.height() / 4);
  }
};

TEST_F(ThemeLiveTest, ADisabledButtonLooksDisabledAlsoWhenMarkedFilled) {
  // The filled variant restates the plain button's colours; it must not win over the disabled look.
  AppTheme theme(themeEmerald(), Brightness::light);
  QWidget window;
  window.resize(300, 160);
  auto *plain = new QPushButton(QString(), &window);
  plain->setGeometry(10, 10, 200, 60);
  auto *filled = new QPushButton(QString(), &window);
  // Set before the window is shown, so the style sees the property when it first polishes the
  // button.
  filled->setProperty("variant", QStringLiteral("filled"));
  filled->setGeometry(10, 80, 200, 60);
  window.show();
  // Checked while still enabled, so the sunken colour found below is a real change and not the
  // colour it had from the start.
  EXPECT_TRUE(themeNear(centre(filled), QColor(0x04, 0x78, 0x57))) << centre(filled).name().toStdString();
  plain->setEnabled(false);
  filled->setEnabled(false);
  // Taken from the live theme; for emerald-trust light it is FFF4F4F5. The plain and the filled
  // button must both end up with it.
  const QColor sunken = theme.colors().get(ColorToken::surfaceSunken);
  EXPECT_TRUE(themeNear(centre(plain), sunken)) << centre(plain).name().toStdString();
  EXPECT_TRUE(themeNear(centre(filled), sunken)) << centre(filled).name().toStdString();
}

TEST_F(ThemeLiveTest, PresetOrBrightnessChangeRestylesALiveControl) {
  AppTheme theme(themeEmerald(), Brightness::light);
  QWidget window;
  window.resize(300, 120);
  auto *button = new QPushButton(QString(), &window);
  button->setObjectName(QStringLiteral("theme-live-button"));
  button->setGeometry(10, 10, 200, 60);
  window.show();

  EXPECT_TRUE(themeNear(centre(button), QColor(0x04, 0x78, 0x57))) << centre(button).name().toStdString();
  EXPECT_GE(button->minimumSizeHint().height(), 48);

  // The same button is used all through. Nothing is created again or polished by hand, so its new
  // colour has to come from the theme change itself.
  theme.setPreset(presetBySlug(QStringLiteral("terracotta")));
  EXPECT_TRUE(themeNear(centre(button), QColor(0xC2, 0x41, 0x0C))) << centre(button).name().toStdString();
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFDFAF6u);

  // Changes the brightness and keeps the preset, so the expected values are terracotta's dark
  // accent FFFB923C and dark background FF0C0A09.
  theme.setBrightness(Brightness::dark);
  EXPECT_TRUE(themeNear(centre(button), QColor(0xFB, 0x92, 0x3C))) << centre(button).name().toStdString();
  EXPECT_EQ(theme.colors().get(ColorToken::bg).rgba(), 0xFF0C0A09u);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF0C0A09u);

  // Text-variant buttons take the accent as their text colour, not as a fill.
  button->setProperty(kVariantProperty, QStringLiteral("text"));
  // Qt does not evaluate style sheet rules again when a dynamic property changes. Unpolishing and
  // polishing makes the style read the new variant.
  button->style()->unpolish(button);
  button->style()->polish(button);
  EXPECT_FALSE(themeNear(centre(button), QColor(0xFB, 0x92, 0x3C)));
}

TEST_F(ThemeLiveTest, ThemeChangeIsSignalledOnlyWhenSomethingChanged) {
  AppTheme theme(themeEmerald(), Brightness::light);
  int changes = 0;
  QObject::connect(&theme, &AppTheme::themeChanged, [&] { ++changes; });
  // Applies what is already in effect, so no signal may follow. The move to midnight and the move
  // to dark are one change each, which gives the 2 below.
  theme.apply(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  EXPECT_EQ(changes, 0);
  theme.apply(presetBySlug(QStringLiteral("midnight")), Brightness::light);
  theme.setBrightness(Brightness::dark);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(theme.current().brightness, Brightness::dark);
  EXPECT_EQ(theme.current().presetSlug, QStringLiteral("midnight"));
}

TEST_F(ThemeLiveTest, CheckboxIsHollowUntilCheckedThenFilledWithAccent) {
  AppTheme theme(themeEmerald(), Brightness::light);
  QWidget window;
  window.resize(200, 60);
  auto *box = new QCheckBox(QString(), &window);
  box->setGeometry(0, 0, 40, 40);
  window.show();
  QStyleOptionButton option;
  // Fills in the rectangle and state of the real box, so the style reports the indicator where it
  // actually paints it. The box's image starts at its own corner, so the rectangle fits the image
  // without any shift.
  option.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  // Grabs the box anew on each call, so the result follows setChecked().
  auto indicatorCentre = [&] {
    const QImage image = themeGrab(box);
    return image.pixelColor(indicator.center());
  };
  // Searches the whole indicator for one pixel of the wanted colour, because an outline or a check
  // mark covers only part of it. Pixels with alpha of 200 or less are skipped, and the tolerance
  // of 12 allows for some smoothing at the edges.
  auto hasColour = [&](const QColor &wanted) {
    const QImage image = themeGrab(box);
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
      for (int x = indicator.left(); x <= indicator.right(); ++x)
        if (image.pixelColor(x, y).alpha() > 200 && themeNear(image.pixelColor(x, y), wanted, 12)) return true;
    return false;
  };
  // Unchecked: the middle shows the page behind (no fill), the outline is borderStrong.
  EXPECT_TRUE(themeNear(indicatorCentre(), QColor(0xFA, 0xFA, 0xFA))) << indicatorCentre().name().toStdString();
  // Found anywhere in the indicator, since the middle has just been shown to be empty.
  EXPECT_TRUE(hasColour(QColor(0x52, 0x52, 0x5B)));
  box->setChecked(true);
  EXPECT_TRUE(hasColour(QColor(0x04, 0x78, 0x57)));
  // The check mark in accentFg sits on the accent fill.
  EXPECT_TRUE(hasColour(QColor(Qt::white)));
}

TEST_F(ThemeLiveTest, OnlyOneThemeAtATimeAndNoneAfterwards) {
  {
    AppTheme theme;
    EXPECT_EQ(AppTheme::instance(), &theme);
    EXPECT_EQ(ViraroziColors::applicationHolder(), &theme.colors());
    // The first theme is still alive, so the constructor must throw. An object whose constructor
    // throws never runs its destructor, so the failed one does not undo the first theme's
    // registration that way.
    EXPECT_THROW(AppTheme second, StateError);
  }
  // The end of the theme must clear both global pointers; a pointer left behind would refer to a
  // destroyed object.
  EXPECT_EQ(AppTheme::instance(), nullptr);
  EXPECT_EQ(ViraroziColors::applicationHolder(), nullptr);
}

TEST(ThemeBuilderScope, ASubtreeCanShowTheOtherBrightness) {
  AppTheme theme(themeEmerald(), Brightness::light);
  QWidget window;
  window.resize(400, 100);
  auto *darkSide = new QWidget(&window);
  darkSide->setGeometry(200, 0, 200, 100);
  auto *button = new QPushButton(darkSide);
  button->setGeometry(10, 10, 150, 60);
  // The dark theme goes on the container and not on the button, so what the checks below find
  // reached the button through its parent.
  applyThemeTo(darkSide, theme.darkTheme());
  window.show();
  EXPECT_TRUE(ViraroziColors::of(button).isDark());
  const QImage image = themeGrab(button);
  // The middle of the 150-pixel width and a quarter of the 60-pixel height. The colour is
  // emerald-trust's dark accent, although the application's theme is light.
  EXPECT_TRUE(themeNear(image.pixelColor(75, 15), QColor(0x10, 0xB9, 0x81)));
}

// Enter on a focused button presses it as Space does, under the program's style, while a form's check box, a
// chord with Ctrl and a dialog's own default button keep the meaning they had.
// A shown, active window holding `button` beside a field, so the button can take and lose the focus.
struct KeyWindow {
  // Takes ownership of the window, whether passed in or created here, and makes the button its
  // child, so both are deleted with this struct. The button must be on the heap for that reason.
  explicit KeyWindow(QAbstractButton *button, QWidget *window = nullptr) : host(window ? window : new QWidget) {
    auto *column = new QVBoxLayout(host.get());
    field = new QLineEdit(host.get());
    column->addWidget(field);
    button->setParent(host.get());
    column->addWidget(button);
    // The lambda holds a pointer to this struct, so a KeyWindow has to stay where it was built.
    QObject::connect(button, &QAbstractButton::clicked, host.get(), [this] { ++clicks; });
    host->show();
    host->activateWindow();
    // Focus takes effect only in an active window, so the wait has to come before setFocus. A
    // failure here explains the focus failures that would follow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> host;
  QLineEdit *field = nullptr;
  int clicks = 0;
};

TEST(ThemeStyleEnter, EnterPressesAFocusedButtonAsSpaceDoes) {
  // Installed at the start of each of these tests, so that any of them can run alone or in another
  // order.
  installThemeStyle();
  struct Case {
    const char *what;
    // A function rather than a finished button: each window deletes its button, so the button is
    // created only when its case runs.
    std::function<QAbstractButton *()> make;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } cases[] = {
      {"a push button outside a dialog", [] { return new QPushButton(QStringLiteral("Sign in")); }, Qt::Key_Return,
       Qt::NoModifier, 1},
      {"the keypad's Enter", [] { return new QPushButton(QStringLiteral("Sign in")); }, Qt::Key_Enter,
       Qt::KeypadModifier, 1},
      {"a tool button", [] {
         auto *button = new QToolButton;
         button->setText(QStringLiteral("Hold"));
         return button;
       }, Qt::Key_Return, Qt::NoModifier, 1},
      {"a chord with Ctrl is left to its shortcut", [] { return new QPushButton(QStringLiteral("Save")); },
       Qt::Key_Return, Qt::ControlModifier, 0},
      {"a check box keeps Enter for its form", [] { return new QCheckBox(QStringLiteral("Remember me")); },
       Qt::Key_Return, Qt::NoModifier, 0},
  };
  for (const Case &c : cases) {
    QAbstractButton *button = c.make();
    KeyWindow window(button);
    // Without the focus the key would prove nothing, and the cases that expect 0 clicks would pass
    // for the wrong reason.
    ASSERT_TRUE(button->hasFocus()) << c.what;
    // Sends the press and the release, so the count covers a click on either of them.
    QTest::keyClick(button, c.key, c.modifiers);
    EXPECT_EQ(window.clicks, c.clicks) << c.what;
    // Also looks at the box itself, since a toggle need not come with a clicked signal.
    if (auto *box = qobject_cast<QCheckBox *>(button)) { EXPECT_FALSE(box->isChecked()) << c.what; }
  }
}

TEST(ThemeStyleEnter, HoldingEnterDownPressesOnce) {
  installThemeStyle();
  auto *button = new QPushButton(QStringLiteral("Hold"));
  KeyWindow window(button);
  QTest::keyPress(button, Qt::Key_Return);
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an automatic repeat, as sent while a key is held down.
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(button, &repeat);
  }
  // The count is read only after the release, so a second click from the repeats or from the
  // release would show up.
  QTest::keyRelease(button, Qt::Key_Return);
  EXPECT_EQ(window.clicks, 1);
}

// In a dialog the focused push button is the default one for the moment: Enter presses it once, not twice;
// from a field, Enter still goes to the dialog's default button.
TEST(ThemeStyleEnter, ADialogsButtonsArePressedOnceAndItsDefaultKeepsTheFieldsEnter) {
  installThemeStyle();
  auto *dialog = new QDialog;
  auto *other = new QPushButton(QStringLiteral("Print"));
  // The dialog now belongs to the KeyWindow and is deleted with it, together with both buttons.
  KeyWindow window(other, dialog);
  auto *confirm = new QPushButton(QStringLiteral("Confirm"), dialog);
  // Joins the layout that KeyWindow gave the dialog, so this line has to come after it.
  dialog->layout()->addWidget(confirm);
  confirm->setDefault(true);
  int confirmed = 0;
  QObject::connect(confirm, &QPushButton::clicked, dialog, [&] { ++confirmed; });
  // The focus is put on the other button again once Confirm has become the default, so both roles
  // are settled before the key is sent.
  other->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();

  QTest::keyClick(other, Qt::Key_Return);
  EXPECT_EQ(window.clicks, 1) << "the focused button, once";
  // The focused button wins over the dialog's default: Enter must not reach Confirm as well.
  EXPECT_EQ(confirmed, 0);

  window.field->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(window.field, Qt::Key_Return);
  EXPECT_EQ(confirmed, 1) << "Enter in a field presses the default button";
  // Still the one click from before, so Enter in the field did not reach the button that had the
  // focus earlier.
  EXPECT_EQ(window.clicks, 1);
}

// The application's buttons show a two-pixel ring at their edge when focused, in both brightnesses: the
// focusRing colour around transparent and outlined ones, accentFg inside those filled with the accent (the
// emerald accent is the focusRing colour itself).
TEST(ThemeStyleFocusRing, FocusedButtonsShowTheRingOfTheirKind) {
  struct Case {
    const char *what;
    std::function<QAbstractButton *()> make;
    // The token whose colour the ring must have. It is looked up in the theme of each brightness,
    // so one case covers light and dark.
    ColorToken ring;
  } cases[] = {
      {"a filled button", [] { return new QPushButton(QStringLiteral("Pay Tk 9.55")); }, ColorToken::accentFg},
      {"a text button", [] {
         auto *button = new QPushButton(QStringLiteral("Sign in"));
         button->setProperty(kVariantProperty, QStringLiteral("text"));
         return button;
       }, ColorToken::focusRing},
      {"an outlined button", [] {
         auto *button = new QPushButton(QStringLiteral("Sign in"));
         button->setProperty(kVariantProperty, QStringLiteral("outlined"));
         return button;
       }, ColorToken::focusRing},
      {"a tool button", [] {
         auto *button = new QToolButton;
         button->setText(QStringLiteral("Hold"));
         button->setAutoRaise(true);
         button->setMinimumSize(96, 44);
         return button;
       }, ColorToken::focusRing},
  };
  installThemeStyle();
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    // Built directly and applied to the host alone, so no AppTheme is needed and both brightnesses
    // can follow each other in one test.
    const ThemeData theme = buildTheme(themeEmerald(), brightness);
    for (const Case &c : cases) {
      const std::string what = std::string(c.what) + (brightness == Brightness::dark ? " dark" : " light");
      auto *host = new QWidget;
      applyThemeTo(host, theme);
      QAbstractButton *button = c.make();
      KeyWindow window(button, host);
      // KeyWindow leaves the focus on the button. Moving it to the field first gives an unfocused
      // state to compare with.
      window.field->setFocus();
      QApplication::processEvents();
      // Measured without the focus, to show below that the ring takes no extra space and so cannot
      // shift the layout.
      const QSize unfocusedHint = button->sizeHint();
      // The lambda moves the focus to the button, so the two counts differ by the focus alone. The
      // colour is passed in so that only the ring expected for this kind of button counts.
      const test::RingShots shots = test::shootRing(button, theme.color(c.ring), [&] {
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
      });
      EXPECT_TRUE(test::ringAppeared(shots)) << what << ": " << shots.without << " then " << shots.with;
      // The size comparison is made for push buttons only; the tool button is checked for its ring
      // alone.
      if (qobject_cast<QPushButton *>(button)) {
        EXPECT_EQ(button->sizeHint(), unfocusedHint) << what << ": the padding gives the ring its room";
      }
    }
  }
}

// The wheel a mouse sends over `target` (only such a wheel travels on to the widgets around it).
void wheelNotchOver(QWidget *target) {
  // Qt counts wheel angles in eighths of a degree, so 120 is one notch of 15 degrees, and the
  // minus sign scrolls down. The event has no pixel distance and no scroll phase, as with a plain
  // mouse wheel.
  QWheelEvent wheel(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::sendEvent(target, &wheel);
  QApplication::processEvents();
}

// Scrolling a long form past a drop-down scrolls the form and leaves the choice (a branch, a region) as it
// was; once the drop-down has the focus, the wheel steps through its choices.
TEST(ThemeStyleWheel, ADropDownScrolledPastKeepsItsChoiceAndTheFormScrolls) {
  installThemeStyle();
  QScrollArea area;
  area.resize(320, 240);
  // The form takes the width of the view, while its spacings of 120 and 900 keep it much taller
  // than the 240-pixel area. That leaves something to scroll.
  area.setWidgetResizable(true);
  auto *form = new QWidget;
  auto *column = new QVBoxLayout(form);
  auto *field = new QLineEdit(form);  // where the focus is while the form scrolls
  column->addWidget(field);
  column->addSpacing(120);
  auto *branch = new QComboBox(form);
  branch->addItems({QStringLiteral("Bashundhara City"), QStringLiteral("Jamuna Future Park"), QStringLiteral("Gulshan 1")});
  column->addWidget(branch);
  column->addSpacing(900);
  area.setWidget(form);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  QApplication::processEvents();
  // A form that fits could not scroll, and the check on the scroll bar further down would have no
  // meaning.
  ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
  // The focus is on the field, so the drop-down is only under the pointer when the first notch
  // arrives.
  field->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();

  wheelNotchOver(branch);
  EXPECT_EQ(branch->currentIndex(), 0);
  // The wheel must not hand over the focus either, or the next notch would change the choice.
  EXPECT_FALSE(branch->hasFocus());
  EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the form scrolls instead";

  branch->setFocus(Qt::TabFocusReason);
  // Read after the focus has moved, so the last comparison shows the effect of the wheel alone.
  const int scrolled = area.verticalScrollBar()->value();
  wheelNotchOver(branch);
  // One notch down moves from entry 0 to entry 1, and the drop-down uses up the event, so the form
  // stays where it was.
  EXPECT_EQ(branch->currentIndex(), 1);
  EXPECT_EQ(area.verticalScrollBar()->value(), scrolled);
}

}  // namespace
}  // namespace tavro
