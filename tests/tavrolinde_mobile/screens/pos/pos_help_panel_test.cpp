/*
 * Drives the counter's help overlay with key and mouse events while a fake clock steps through its
 * search delay, so no test waits in real time. The fixture's tests run on a small set of guides
 * written inline, which makes results, neighbours and related guides predictable. The theme tests
 * use the guides from PosHelpRegistry::load() and check the dark theme's text colour, first in a
 * palette and then in the painted pixels. The last test saves pictures of the panel and compares
 * them with nothing. In each test the overlay is a child of a window, and the timers are declared
 * before that window so that they outlive it.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_help_panel_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hold_still.h"

namespace tavro::pos_help_panel_test {

using namespace std::chrono_literals;

// The order matters: for a vertical other than gadget the guides run sale, hold, odd, which
// decides the arrow keys and the previous and next links. "sale" names a gadget-only guide among
// its related ones, and "odd" has a category that belongs to no group.
const char *kGuides = R"({"guides":[
  {"id":"sale","category":"getting-started","title":{"en":"First sale","bn":"প্রথম বিক্রয়"},
   "summary":{"en":"Scan and pay","bn":"স্ক্যান ও পেমেন্ট"},"related":["hold","phones"]},
  {"id":"hold","category":"cart","shortcut":"F4","badge":"common","title":{"en":"Hold a sale","bn":"বিক্রয় হোল্ড"},
   "summary":{"en":"Park the cart","bn":"কার্ট রাখুন"}},
  {"id":"phones","category":"devices","verticals":["gadget"],"title":{"en":"Phones"},"summary":{"en":"IMEI"}},
  {"id":"odd","category":"elsewhere","title":{"en":"Hold music"},"summary":{"en":"Not grouped"}}
]})";

class PosHelpPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1000, 700);
    window_.show();
    // The window is the parent and deletes the overlay with itself. The QPointer turns null if a
    // test deletes the overlay sooner.
    overlay_ = new PosHelpOverlay(&window_, PosHelpRegistry::fromJsonString(QString::fromUtf8(kGuides)),
                                  BusinessVertical::virarozi, timers_);
  }
  PosHelpPanel &panel() { return *overlay_->panel(); }
  QLineEdit *search() { return panel().findChild<QLineEdit *>(QStringLiteral("pos-help-search")); }
  // Keys go to whichever widget has the focus, as they would for a user, since opening an article
  // may take the focus from the search field. Without a focused widget the search field gets them.
  void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : search(), k); }

  // Members are destroyed in reverse order, so the window and its overlay go first, while the
  // timers and the clock behind them still exist. Keep the clock and the timers above the window.
  test::FakeClock clock_;
  test::FakeTimerFactory timers_{clock_};
  QWidget window_;
  QPointer<PosHelpOverlay> overlay_;
};

// The keys fall at 0, 100 and 200 ms, and each one starts the delay anew. The query is therefore
// still empty at 349 ms and becomes "hol" at 350 ms, in one step.
TEST_F(PosHelpPanelTest, TypingUpdatesOnce150MillisecondsAfterTheLastKey) {
  search()->setFocus();
  QTest::keyClick(search(), Qt::Key_H);
  timers_.advance(100ms);
  QTest::keyClick(search(), Qt::Key_O);
  timers_.advance(100ms);
  QTest::keyClick(search(), Qt::Key_L);
  timers_.advance(149ms);
  EXPECT_EQ(panel().query(), "");
  timers_.advance(1ms);
  EXPECT_EQ(panel().query(), "hol");
  // "Hold a sale" by its title, "Hold music" too; the gadget-only guide is not offered.
  QStringList ids;
  for (const PosHelpGuide &guide : panel().currentResults()) ids.append(guide.id);
  EXPECT_EQ(ids, (QStringList{QStringLiteral("hold"), QStringLiteral("odd")}));
}

TEST_F(PosHelpPanelTest, ArrowsAndEnter) {
  search()->setFocus();
  QTest::keyClick(search(), Qt::Key_Up);  // nothing selected: the first, not the last
  EXPECT_EQ(panel().selectedId(), QStringLiteral("sale"));
  // The gadget-only guide is not in the list, so from "sale" the way down is "hold" and then
  // "odd", where the selection ends.
  for (int i = 0; i < 5; ++i) QTest::keyClick(search(), Qt::Key_Down);
  EXPECT_EQ(panel().selectedId(), QStringLiteral("odd"));  // ungrouped, still selectable
  QTest::keyClick(search(), Qt::Key_Return);
  EXPECT_EQ(panel().openGuideId(), QStringLiteral("odd"));
  EXPECT_TRUE(panel().findChild<QWidget *>(QStringLiteral("pos-help-article")));
  EXPECT_FALSE(panel().findChild<QWidget *>(QStringLiteral("pos-help-next")));  // the last guide has no next
}

// "zzz" matches no guide, so Return has nothing to open. The second half opens "sale", whose
// related guides are "hold" and "phones", and only the first may appear as a tile here.
TEST_F(PosHelpPanelTest, EnterWithoutResultsDoesNothingAndRelatedSkipsOtherVerticals) {
  QTest::keyClicks(search(), QStringLiteral("zzz"));
  timers_.advance(150ms);
  EXPECT_TRUE(panel().findChild<QWidget *>(QStringLiteral("pos-help-no-results")));
  QTest::keyClick(search(), Qt::Key_Return);
  EXPECT_FALSE(panel().openGuideId());

  // The guide is opened by its id, which works although the search on screen has no results.
  panel().openGuide(QStringLiteral("sale"));
  EXPECT_TRUE(panel().findChild<QWidget *>(QStringLiteral("pos-help-tile-hold")));
  EXPECT_FALSE(panel().findChild<QWidget *>(QStringLiteral("pos-help-tile-phones")));
  // "sale" is the first guide, so its article has no link to a previous one.
  EXPECT_FALSE(panel().findChild<QWidget *>(QStringLiteral("pos-help-previous")));
}

// Escape undoes one layer at a time: the first press clears the search and keeps the article, the
// second closes the article, and only the third closes the overlay.
TEST_F(PosHelpPanelTest, EscapeThreeTimes) {
  QTest::keyClicks(search(), QStringLiteral("hold"));
  // The results have to be there before Return is pressed, so the delay is passed first. No arrow
  // key is needed for Return to open "hold".
  timers_.advance(150ms);
  QTest::keyClick(search(), Qt::Key_Return);
  ASSERT_EQ(panel().openGuideId(), QStringLiteral("hold"));
  QSignalSpy closed(overlay_.data(), &PosHelpOverlay::closed);
  key(Qt::Key_Escape);
  EXPECT_EQ(panel().query(), "");
  EXPECT_EQ(panel().openGuideId(), QStringLiteral("hold"));
  key(Qt::Key_Escape);
  EXPECT_FALSE(panel().openGuideId());
  EXPECT_EQ(closed.count(), 0);
  key(Qt::Key_Escape);
  EXPECT_EQ(closed.count(), 1);
}

// The previous and next links draw their arrows beside their texts: painted without its children, a link
// leaves the place of every text its plain background.
TEST_F(PosHelpPanelTest, TheArticleLinksDrawNoArrowOverTheirTitles) {
  applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  // "hold" lies between "sale" and "odd", so its article has both links.
  panel().openGuide(QStringLiteral("hold"));
  // Lets the layout place the labels, whose geometry is read below.
  QApplication::processEvents();
  for (const char *name : {"pos-help-previous", "pos-help-next"}) {
    auto *link = panel().findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(link, nullptr) << name;
    QImage own(link->size(), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    // Without the DrawChildren flag the labels are left out, so the image holds only what the link
    // paints itself: its background and its arrow.
    link->render(&own, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // This point near the left edge, at half the height, stands for the plain background that the
    // other pixels are compared with.
    const QRgb background = own.pixel(4, link->height() / 2);
    int texts = 0;
    for (const QLabel *label : link->findChildren<QLabel *>()) {
      if (label->text().isEmpty()) continue;
      ++texts;
      // Clipped to the link, because a label reaching beyond it would have pixels read outside the
      // image.
      const QRect place = label->geometry().intersected(link->rect());
      int foreign = 0;
      for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) foreign += own.pixel(x, y) != background ? 1 : 0;
      }
      EXPECT_EQ(foreign, 0) << name << " draws over \"" << label->text().toStdString() << "\"";
    }
    // The count keeps the check from passing on a link in which no text was found.
    EXPECT_EQ(texts, 2) << name << ": the direction and the guide's title";
  }
}

// The toggle turns the guides' own texts to Bengali, as the tile's accessible name shows, while
// the search field's hint stays in the language of the application.
TEST_F(PosHelpPanelTest, TheLanguageToggleChangesTheGuidesOnly) {
  QTest::mouseClick(panel().findChild<QPushButton *>(QStringLiteral("pos-help-lang-bn")), Qt::LeftButton);
  EXPECT_EQ(panel().contentLanguage(), "bn");
  EXPECT_EQ(panel().findChild<QWidget *>(QStringLiteral("pos-help-tile-hold"))->accessibleName(), "বিক্রয় হোল্ড");
  EXPECT_EQ(search()->placeholderText(), "Search POS help…");
}

// The last key starts the 150 ms delay, and the overlay is gone before it ends. Moving the clock
// on by a second passes that moment, when a timer still tied to the panel would reach a deleted
// object.
TEST_F(PosHelpPanelTest, ClosingWithinTheDelayUpdatesNothing) {
  QTest::keyClicks(search(), QStringLiteral("hold"));
  overlay_->closePanel();
  // If closing had already deleted the overlay, the QPointer would be null and this line would do
  // nothing.
  delete overlay_.data();
  EXPECT_NO_THROW(timers_.advance(1s));
}

// From a width of 900 on, the panel is a sheet 560 wide at the right edge: 1000 - 560 = 440 and
// 900 - 560 = 340 for its left side. One pixel narrower, at 899, it fills the window.
TEST_F(PosHelpPanelTest, SheetOrWholeWindow) {
  EXPECT_EQ(overlay_->panelGeometry(), QRect(440, 0, 560, 700));
  window_.resize(900, 700);
  EXPECT_EQ(overlay_->panel()->geometry(), QRect(340, 0, 560, 700));
  window_.resize(899, 700);
  EXPECT_EQ(overlay_->panel()->geometry(), QRect(0, 0, 899, 700));
}

TEST(PosHelpPanelTheme, GuideTilesTakeTheDarkThemesTextColours) {
  // Tiles are built before they join the panel; their texts must still follow the panel's theme.
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  const PosHelpRegistry registry = PosHelpRegistry::load();
  QWidget window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::dark));
  window.resize(1100, 760);
  window.show();
  auto *overlay = new PosHelpOverlay(&window, registry, BusinessVertical::virarozi, timers);
  QWidget *tile = overlay->panel()->findChild<QWidget *>(QStringLiteral("pos-help-tile-hold-sale"));
  ASSERT_NE(tile, nullptr);
  const QList<QLabel *> labels = tile->findChildren<QLabel *>();
  const auto title = std::find_if(labels.begin(), labels.end(),
                                  [](const QLabel *label) { return label->text() == QStringLiteral("Hold a sale for later"); });
  // Must come before the iterator is read below, as the end of the list holds no label.
  ASSERT_NE(title, labels.end());
  EXPECT_EQ((*title)->palette().color(QPalette::WindowText), ViraroziColors::of(&window).get(ColorToken::fg));
}

// Whether some pixel of `image` is drawn in about `color` (text of that colour leaves such pixels).
bool drawsNear(const QImage &image, const QColor &color) {
  // The three channel differences are added up and must stay below 60, which leaves room for
  // smoothed glyph edges. Against (250, 250, 250), a pixel of (231, 230, 230) differs by 19 + 20 +
  // 20 = 59 and counts, while (230, 230, 230) differs by 60 and does not. Pixels with an alpha of
  // 200 or less are passed over.
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const QColor seen = pixels.pixelColor(x, y);
      if (seen.alpha() > 200 && std::abs(seen.red() - color.red()) + std::abs(seen.green() - color.green()) +
                                        std::abs(seen.blue() - color.blue()) < 60) {
        return true;
      }
    }
  }
  return false;
}

// The palette alone does not show what reaches the screen, so this test cuts each title out of a
// picture of the window and looks for the theme's text colour in it.
TEST(PosHelpPanelTheme, TheArticlesTilesAndLinksDrawTheirTitlesInTheDarkThemesText) {
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  QWidget window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::dark));
  window.resize(1100, 760);
  window.show();
  auto *overlay = new PosHelpOverlay(&window, PosHelpRegistry::load(), BusinessVertical::virarozi, timers);
  overlay->panel()->openGuide(QStringLiteral("hold-sale"));
  const QImage shot = window.grab().toImage();
  const QColor text = ViraroziColors::of(&window).get(ColorToken::fg);
  QStringList checked;
  for (QWidget *row : overlay->panel()->findChildren<QWidget *>()) {
    const QString name = row->objectName();
    if (name != QLatin1String("pos-help-previous") && name != QLatin1String("pos-help-next") &&
        !name.startsWith(QLatin1String("pos-help-tile-"))) {
      continue;
    }
    for (QLabel *label : row->findChildren<QLabel *>()) {
      // The title: the bold text without a name of its own (badges and key chips have theirs).
      if (label->text().isEmpty() || !label->objectName().isEmpty() || label->font().weight() < 600) continue;
      // The label's corner is mapped to the window, because the picture is of the whole window and
      // a label's own position is relative to its parent.
      EXPECT_TRUE(drawsNear(shot.copy(QRect(label->mapTo(&window, QPoint(0, 0)), label->size())), text)) << name.toStdString() << ": " << label->text().toStdString();
      checked.append(name);
    }
  }
  // The names collected above show that both links and at least one tile were really looked at.
  // Had a row been missing, the loop would have skipped it without failing.
  EXPECT_TRUE(checked.contains(QStringLiteral("pos-help-previous"))) << checked.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(checked.contains(QStringLiteral("pos-help-next")));
  EXPECT_TRUE(std::any_of(checked.begin(), checked.end(), [](const QString &n) { return n.startsWith(QLatin1String("pos-help-tile-")); }));
}

// Four views, two languages and two brightnesses give 16 pictures, named like
// pos-help-home-en-light.png. The test fails only when the folder cannot be made or a picture
// cannot be saved.
TEST(PosHelpPanelGallery, HomeResultsNoneAndArticle) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
  ASSERT_TRUE(QDir().mkpath(folder));
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  const PosHelpRegistry registry = PosHelpRegistry::load();
  struct View {
    const char *name;
    std::function<void(PosHelpPanel &)> prepare;
  };
  const View views[] = {
      {"pos-help-home", [](PosHelpPanel &) {}},
      {"pos-help-results",
       [&timers](PosHelpPanel &p) {
         p.findChild<QLineEdit *>(QStringLiteral("pos-help-search"))->setText(QStringLiteral("f4"));
         // The search takes effect only after its delay, so the clock is moved on before the
         // picture is taken.
         timers.advance(150ms);
       }},
      {"pos-help-none",
       [&timers](PosHelpPanel &p) {
         p.findChild<QLineEdit *>(QStringLiteral("pos-help-search"))->setText(QStringLiteral("xyzzy"));
         timers.advance(150ms);
       }},
      {"pos-help-article", [](PosHelpPanel &p) { p.openGuide(QStringLiteral("hold-sale")); }},
  };
  for (const View &view : views) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        QWidget window;
        applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        // The language and the theme are set before the overlay is built, so it comes up in both
        // from the start.
        window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        window.resize(1100, 760);
        window.show();
        auto *overlay = new PosHelpOverlay(&window, registry, BusinessVertical::virarozi, timers);
        view.prepare(*overlay->panel());
        const QString path = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(folder, QString::fromLatin1(view.name), bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                      brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
        test::holdStill(&window);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
      }
    }
  }
}

}  // namespace tavro::pos_help_panel_test
