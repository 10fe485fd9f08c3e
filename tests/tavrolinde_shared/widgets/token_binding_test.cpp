// Colour bindings re-applied on theme changes: binding a widget again replaces what the earlier call set
// up, so a widget re-coloured on every update keeps one watcher however often it is re-bound.
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include "tavrolinde_shared/src/widgets/readable_css.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavro {
namespace {

// Counts the events of one type a widget receives.
class EventCounter final : public QObject {
 public:
  EventCounter(QWidget *widget, QEvent::Type type) : QObject(widget), type_(type) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

struct FlippingTheme {
  FlippingTheme() { holder = ViraroziColors::attach(&window, preset().light, Brightness::light); }
  static const Preset &preset() { return presetBySlug(QStringLiteral("emerald-trust")); }
  void flip() {
    dark = !dark;
    holder->setMap(dark ? preset().dark : preset().light, dark ? Brightness::dark : Brightness::light);
  }
  QWidget window;
  ViraroziColors *holder = nullptr;
  bool dark = false;
};

constexpr ColorToken kAlternating[] = {ColorToken::accent, ColorToken::danger, ColorToken::success};

TEST(TokenBinding, StyleSheetReboundOnEveryFlipKeepsOneWatcherAndTheLastBinding) {
  FlippingTheme theme;
  auto *label = new QLabel(&theme.window);
  int made = 0;
  ColorToken last = ColorToken::fg;
  for (int i = 0; i < 1000; ++i) {
    last = kAlternating[i % 3];
    bindStyleSheet(label, [last, &made](const ViraroziColors &colors) {
      ++made;
      return QStringLiteral("QLabel { color: %1; }").arg(cssColor(colors, last));
    });
    theme.flip();
  }
  EXPECT_EQ(ViraroziColors::watcherCount(label), 1);
  made = 0;
  theme.flip();
  EXPECT_EQ(made, 1) << "one watcher makes the one style sheet";
  EXPECT_EQ(label->styleSheet(), QStringLiteral("QLabel { color: %1; }").arg(cssColor(*theme.holder, last)));
}

TEST(TokenBinding, TextColourReboundKeepsOneWatcherBesideAStyleSheetBinding) {
  FlippingTheme theme;
  auto *label = new QLabel(&theme.window);
  int styled = 0;
  bindStyleSheet(label, [&styled](const ViraroziColors &colors) {
    ++styled;
    return QStringLiteral("QLabel { background: %1; }").arg(cssColor(colors, ColorToken::surface));
  });
  ColorToken last = ColorToken::fg;
  for (int i = 0; i < 1000; ++i) {
    last = kAlternating[i % 3];
    bindTextColor(label, last);
    theme.flip();
  }
  EXPECT_EQ(ViraroziColors::watcherCount(label), 1);
  const EventCounter repainted(label, QEvent::PaletteChange);
  styled = 0;
  theme.flip();
  EXPECT_EQ(repainted.count, 1);
  EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), theme.holder->get(last));
  // The style sheet is a binding of its own: the text colour did not replace it.
  EXPECT_EQ(styled, 1);
  EXPECT_EQ(label->styleSheet(), QStringLiteral("QLabel { background: %1; }").arg(cssColor(*theme.holder, ColorToken::surface)));
}

TEST(TokenBinding, PlainWatchersStillAddUp) {
  // A watcher that is not a colour binding is its own: two of them both run.
  FlippingTheme theme;
  auto *widget = new QWidget(&theme.window);
  int first = 0;
  int second = 0;
  ViraroziColors::watch(widget, [&](const ViraroziColors &) { ++first; });
  ViraroziColors::watch(widget, [&](const ViraroziColors &) { ++second; });
  bindStyleSheet(widget, [](const ViraroziColors &) { return QString(); });
  EXPECT_EQ(ViraroziColors::watcherCount(widget), 1);
  theme.flip();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

// How many of the picture's pixels are within a small distance of `colour` (text is anti-aliased, so its
// core pixels are the colour itself and its edges blend into the background).
int pixelsNear(const QImage &image, const QColor &colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 24)
        ++count;
    }
  }
  return count;
}

TEST(TokenBinding, AButtonsTextColourWinsOverItsVariantsColourInBothBrightnesses) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  for (const char *variant : {"text", "outlined"}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      theme.setBrightness(brightness);
      SCOPED_TRACE(std::string(variant) + (brightness == Brightness::dark ? " dark" : " light"));
      QPushButton button(QStringLiteral("Remove from stock"));
      button.setProperty("variant", QString::fromLatin1(variant));
      bindButtonTextColor(&button, ColorToken::danger);
      button.resize(220, 44);
      const QColor danger = readableTextColor(theme.colors(), ColorToken::danger);
      EXPECT_GT(pixelsNear(button.grab().toImage(), danger), 20) << "the label is drawn in the danger colour";
      button.setEnabled(false);
      EXPECT_EQ(pixelsNear(button.grab().toImage(), danger), 0) << "a disabled button keeps the muted text";
    }
  }
}

// A push button coloured the way a label is (bindTextColor) is drawn in that colour too, over its variant's, and
// keeps a sheet of its own set before or after; a switch of brightness recolours it.
TEST(TokenBinding, AButtonColouredLikeALabelIsDrawnInItsColourAndKeepsItsOwnSheet) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  QPushButton button(QStringLiteral("Archive supplier"));
  button.setProperty("variant", QStringLiteral("outlined"));
  button.setStyleSheet(QStringLiteral("QPushButton { padding: 0px 30px; }"));
  bindTextColor(&button, ColorToken::danger);
  button.resize(220, 44);
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    theme.setBrightness(brightness);
    SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
    const QColor danger = readableTextColor(theme.colors(), ColorToken::danger);
    EXPECT_GT(pixelsNear(button.grab().toImage(), danger), 20) << "the label is drawn in the danger colour";
    EXPECT_TRUE(button.styleSheet().contains(QStringLiteral("padding: 0px 30px"))) << "the button's own sheet stays";
    EXPECT_EQ(button.styleSheet().count(QStringLiteral("color:")), 1) << "one colour rule, the theme's now";
  }
}

// Text in a state's colour is read where it is drawn: the base colour where it stands out from the page's grounds
// by 4.5:1, else the family's strong colour; a caption in the lowest-emphasis grey takes the secondary grey where
// it does not read (the dark themes) and keeps its own in the light ones; other tokens are drawn as they are.
TEST(TokenBinding, StateColouredTextTakesTheStrongColourWhereTheBaseIsUnreadable) {
  struct Case {
    const char *preset;
    Brightness brightness;
    ColorToken token;
    ColorToken drawn;
  };
  const Case cases[] = {
      {"emerald-trust", Brightness::light, ColorToken::danger, ColorToken::danger},
      {"emerald-trust", Brightness::dark, ColorToken::danger, ColorToken::dangerStrong},
      {"emerald-trust", Brightness::dark, ColorToken::info, ColorToken::infoStrong},
      {"emerald-trust", Brightness::dark, ColorToken::success, ColorToken::success},
      {"gadget-emerald", Brightness::dark, ColorToken::danger, ColorToken::danger},
      {"emerald-trust", Brightness::dark, ColorToken::fgMuted, ColorToken::fgMuted},
      {"emerald-trust", Brightness::light, ColorToken::fgSubtle, ColorToken::fgSubtle},
      {"emerald-trust", Brightness::dark, ColorToken::fgSubtle, ColorToken::fgMuted},
      {"midnight", Brightness::dark, ColorToken::fgSubtle, ColorToken::fgMuted},
      {"terracotta", Brightness::light, ColorToken::fgSubtle, ColorToken::fgSubtle},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.preset) + (c.brightness == Brightness::dark ? " dark " : " light ") +
                 colorTokenName(c.token).toStdString());
    AppTheme theme(presetBySlug(QString::fromLatin1(c.preset)), c.brightness);
    EXPECT_EQ(readableTextColor(theme.colors(), c.token), theme.colors().get(c.drawn));
    QLabel label(QStringLiteral("Could not save"));
    bindTextColor(&label, c.token);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), theme.colors().get(c.drawn));
  }
}

// A style sheet's text colour is read by the same rule, against the chip's own fill where it has one: a state's
// base colour on its subtle fill in a dark theme is the strong colour, in a light theme the base stays.
TEST(TokenBinding, AStyleSheetsTextColourIsTheReadableOneOnItsGround) {
  struct Case {
    Brightness brightness;
    ColorToken token;
    std::optional<ColorToken> ground;
    ColorToken drawn;
  };
  const Case cases[] = {
      {Brightness::dark, ColorToken::danger, ColorToken::dangerSubtle, ColorToken::dangerStrong},
      {Brightness::dark, ColorToken::info, ColorToken::infoSubtle, ColorToken::infoStrong},
      {Brightness::dark, ColorToken::danger, std::nullopt, ColorToken::dangerStrong},
      {Brightness::dark, ColorToken::success, std::nullopt, ColorToken::success},
      {Brightness::light, ColorToken::danger, ColorToken::dangerSubtle, ColorToken::danger},
      {Brightness::light, ColorToken::warning, std::nullopt, ColorToken::warning},
      {Brightness::dark, ColorToken::fgMuted, ColorToken::surfaceSunken, ColorToken::fgMuted},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.brightness == Brightness::dark ? "dark " : "light ") + colorTokenName(c.token).toStdString() + " on " +
                 (c.ground ? colorTokenName(*c.ground).toStdString() : std::string("the page")));
    AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), c.brightness);
    const QString css = cssTextColor(theme.colors(), c.token, c.ground);
    EXPECT_EQ(css, cssColor(theme.colors(), c.drawn));
    // Drawn through a sheet, the text's pixels are that colour.
    QLabel label(QStringLiteral("Out of stock"));
    label.setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; font-size: 20px; }")
                            .arg(css, cssColor(theme.colors(), c.ground.value_or(ColorToken::bg))));
    label.resize(200, 40);
    EXPECT_GT(pixelsNear(label.grab().toImage(), theme.colors().get(c.drawn)), 20);
  }
}

// A theme switched while a page is shown: its labels' bound colours are the new theme's once the switch is
// done, whether the application's theme changes or a window's own. The style sheet a switch sets repolishes
// every widget and puts back the palette each had when first styled, so the colours must go on after it.
TEST(TokenBinding, BoundTextColoursFollowAThemeSwitchedWhileShown) {
  const Preset &preset = presetBySlug(QStringLiteral("emerald-trust"));
  {
    AppTheme theme(preset, Brightness::light);
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Sale S-0041 completed"), &window);
    bindTextColor(label, ColorToken::fg);
    window.show();
    theme.setBrightness(Brightness::dark);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), theme.colors().get(ColorToken::fg));
  }
  QWidget window;
  applyThemeTo(&window, buildTheme(preset, Brightness::light));
  auto *label = new QLabel(QStringLiteral("Subtotal"), &window);
  bindTextColor(label, ColorToken::fgMuted);
  window.show();
  const ThemeData dark = buildTheme(preset, Brightness::dark);
  applyThemeTo(&window, dark);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(dark.colors->at(std::size_t(ColorToken::fgMuted))));
  // The window's own ground follows too: the repolish must not put back the palette it was first styled with.
  EXPECT_EQ(window.palette().color(QPalette::Window), dark.palette.color(QPalette::Window));
}

}  // namespace
}  // namespace tavro
