/*
 * Builds small pages where some widgets follow a switch of language or brightness and others keep
 * what they were built with, and checks that the comparison names the ones left behind. One test
 * reads fresh pages through a rig, then switches another page in place and compares the looks.
 * Another fills in the looks by hand, so the wording and the handling of repeated texts are tested
 * without a window. The last sends renders through the rig and reads the findings back from a
 * tab-separated report, whose path it passes in an environment variable.
 */
#include "tests/support/switch_check.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tests/support/screen_rig.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

// A page with one text that follows the language, one set once when the page is built, a caption whose colour
// follows the brightness, one whose colour was written into its sheet once, and a field the person typed in.
QWidget *makePage(QWidget *parent, const QString &typed) {
  auto *page = new QWidget(parent);
  auto *column = new QVBoxLayout(page);
  auto *follows = new QLabel(page);
  follows->setObjectName(QStringLiteral("title"));
  // Run once by hand for the first text, then given to watchLocale, so that a locale change sets
  // the text again.
  const auto retranslate = [follows] { follows->setText(trEnBn(follows, QStringLiteral("Stock"), QStringLiteral("স্টক"))); };
  retranslate();
  watchLocale(follows, retranslate);
  // The language is asked of the parent, since the label does not exist yet. The result is a plain
  // string with nothing watching it, so this label stays in the language the page was built in.
  auto *once = new QLabel(trEnBn(parent, QStringLiteral("Expiring soon"), QStringLiteral("শীঘ্রই মেয়াদ শেষ")), page);
  once->setObjectName(QStringLiteral("banner"));
  auto *bound = new QLabel(QStringLiteral("Rahim"), page);
  bound->setObjectName(QStringLiteral("bound-caption"));
  bindTextColor(bound, ColorToken::fg);
  auto *fixed = new QLabel(QStringLiteral("Karim"), page);
  fixed->setObjectName(QStringLiteral("fixed-caption"));
  // The colour is worked out here and written into the sheet as a fixed value; a later theme
  // leaves that string as it is.
  fixed->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ViraroziColors::of(parent), ColorToken::fg)));
  auto *field = new QLineEdit(page);
  field->setObjectName(QStringLiteral("note"));
  field->setPlaceholderText(QStringLiteral("Note"));
  field->setText(typed);
  for (QWidget *w : std::initializer_list<QWidget *>{follows, once, bound, fixed, field}) column->addWidget(w);
  return page;
}

// Texts and colours are read at the same moment, so after a switch the rig has to settle before
// this is called.
PageLook lookOf(ScreenRig &rig) { return pageLookOf(rig.window(), rig.window()->grab().toImage()); }

TEST(SwitchCheck, TellsTheTextsAndColoursAPageLeftInTheOldLanguageOrBrightness) {
  ScreenRig rig(20, {320, 260});
  rig.show([](QWidget *parent) { return makePage(parent, QStringLiteral("paid by bKash")); }, {}, true, Brightness::light);
  // A look holds only strings and colours, no widgets, so it can still be compared after the rig
  // shows another page. Each page is given a different typed text, which would turn up as a
  // difference if the field's own text were read.
  const PageLook freshBengali = lookOf(rig);
  rig.show([](QWidget *parent) { return makePage(parent, QStringLiteral("paid")); }, {}, false, Brightness::dark);
  const PageLook freshDark = lookOf(rig);

  rig.show([](QWidget *parent) { return makePage(parent, QStringLiteral("cash")); }, {}, false, Brightness::light);
  rig.window()->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  rig.settle();
  // Only the banner is expected: the title was set again by its watcher, and the two names read
  // the same in both languages.
  const QStringList language = pageLookDifferences(lookOf(rig), freshBengali, false);
  ASSERT_EQ(language.size(), 1) << language.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(language[0].startsWith(QStringLiteral("banner shows \"Expiring soon\" where the page opened fresh shows"))) << language[0].toStdString();

  // Back to English first, because the fresh dark page was built in English. Left in Bengali, the
  // title would differ as well and the brightness could not be judged alone.
  rig.window()->setLocale(QLocale(QLocale::English));
  applyThemeTo(rig.window(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::dark));
  rig.settle();
  const QStringList brightness = pageLookDifferences(lookOf(rig), freshDark, true);
  ASSERT_EQ(brightness.size(), 1) << brightness.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(brightness[0].startsWith(QStringLiteral("fixed-caption \"Karim\" is drawn"))) << brightness[0].toStdString();
  // Compared for texts alone, the same pages are alike.
  EXPECT_TRUE(pageLookDifferences(lookOf(rig), freshDark, false).isEmpty());
}

TEST(SwitchCheck, TellsAWidgetThatShowsAfterTheSwitchOrNoLongerShows) {
  PageLook fresh;
  // The same text twice against once below: repeats are counted, so the one "Due" too few is
  // reported although the text still shows.
  fresh.texts[QStringLiteral("row/QLabel")] = {QStringLiteral("Due"), QStringLiteral("Due")};
  fresh.texts[QStringLiteral("empty-state")] = {QStringLiteral("No sales")};
  PageLook switched;
  switched.texts[QStringLiteral("row/QLabel")] = {QStringLiteral("Due")};
  switched.texts[QStringLiteral("spinner")] = {QStringLiteral("Loading")};
  const QStringList found = pageLookDifferences(switched, fresh, false);
  // The whole list is compared, so the order matters too: the findings come sorted by widget name,
  // whichever side the text is missing from.
  EXPECT_EQ(found, (QStringList{QStringLiteral("empty-state does not show \"No sales\""),
                                QStringLiteral("row/QLabel does not show \"Due\""),
                                QStringLiteral("spinner shows \"Loading\", which the page opened fresh does not")}));
}

// Through the rig, as every gallery render goes: the first render of a page is switched to the other language
// and to the other brightness, each compared with the fresh render it should look like, the findings written to
// the report, and every render's window left in the language and brightness it had.
TEST(SwitchCheck, EveryRenderOfAPageIsSwitchedAndComparedWithItsFreshTwin) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString report = dir.filePath(QStringLiteral("findings.tsv"));
  // Set before the first shoot, so that the findings of these renders go to this test's own file.
  qputenv("TAVRO_RENDER_CHECKS_REPORT", report.toLocal8Bit());
  ScreenRig rig(20, {320, 260});
  // The order is English light, English dark, Bengali light, Bengali dark. The first is the one
  // switched; its dark twin comes second and its Bengali twin third, so both findings are there
  // only once the loop has gone past them.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      rig.show([](QWidget *parent) { return makePage(parent, QString()); }, {}, bengali, brightness);
      rig.shoot(QStringLiteral("switch-check-probe"), bengali, brightness, 0);
      EXPECT_EQ(isBengaliContext(rig.find(QStringLiteral("title"))), bengali);
      EXPECT_EQ(ViraroziColors::of(rig.window()).brightness(), brightness);
      // The text is checked besides the locale, since the window could be back in its language
      // while the label still showed the other one.
      EXPECT_EQ(rig.find<QLabel>(QStringLiteral("title"))->text(), bengali ? QStringLiteral("স্টক") : QStringLiteral("Stock"));
    }
  }
  qunsetenv("TAVRO_RENDER_CHECKS_REPORT");
  // The pictures are removed before the assertions below, which could end the test early and leave
  // them in the gallery.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) QFile::remove(galleryPath(QStringLiteral("switch-check-probe"), bengali, brightness));
  }
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList switches;
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    // The first column is the kind of finding, and rows of other kinds are passed over. Of the
    // third column the first four words are kept, so "switched to dark: fixed-caption" stays and
    // the rest of the wording is free to change.
    if (parts[0].endsWith(QLatin1String("-switch"))) switches.append(parts[0] + QLatin1Char(' ') + parts[2].section(QLatin1Char(' '), 0, 3));
  }
  // Sorted, so that the expectation does not depend on which twin was rendered first.
  switches.sort();
  EXPECT_EQ(switches, (QStringList{QStringLiteral("brightness-switch switched to dark: fixed-caption"),
                                   QStringLiteral("language-switch switched to Bengali: banner")}))
      << switches.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tavro::test
