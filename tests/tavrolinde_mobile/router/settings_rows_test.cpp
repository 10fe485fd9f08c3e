// The settings card and row and the business page header, as a user sees and works them.
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tests/support/event_loop.h"
#include "tests/support/render_checks.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

// Drives the real widgets inside a host window rather than testing their logic apart: a test puts
// rows, cards or headers in the host's layout, shows it, sends input or changes size, text or
// font, and then reads back geometry, palettes, properties or pixels. Layout and repainting happen
// on later event loop turns, so checks that follow a change of size or text first run the loop
// until the expected state appears. Such a wait may run out, and the expectation after it then
// reports the failure. Each test gets a fresh fixture, but the accessibility flags are one shared
// instance and have to be put back by hand.
class SettingsRowsTest : public ::testing::Test {
 protected:
  // The theme goes on the host first, so widgets added later are styled from it and colours can be
  // looked up through the host. The layout is a child of the host, and widgets added to it become
  // the host's children and are deleted with it.
  void SetUp() override {
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    layout = new QVBoxLayout(&host);
    host.resize(520, 600);
  }
  // The condition is never true, so the loop runs for its whole allowance of 20 instead of
  // stopping early. That gives the first layout and style pass time to finish before anything is
  // measured.
  void showHost() {
    host.show();
    test::processEventsUntil([] { return false; }, 20);
  }
  // The row comes back without a parent, so the caller has to hand it to a layout or a card.
  // Without a tap the handler is an empty function.
  SettingsNavRow *row(const char *title, std::function<void()> tap = {}, bool destructive = false) {
    return new SettingsNavRow(QStringLiteral("gear"), QString::fromUtf8(title), QString(), std::move(tap), destructive);
  }

  QWidget host;
  QVBoxLayout *layout = nullptr;
};

TEST_F(SettingsRowsTest, ACardShowsItsTitleOnlyWhenGivenAndDividesNeighboursOnly) {
  const struct {
    std::optional<QString> title;
    int rows;
    bool heading;
    // A missing title and an empty one both give no heading. Dividers stand only between rows, so
    // their count is one less than the rows: 1 row gives 0, 3 rows give 2.
    int dividers;
  } cases[] = {{std::nullopt, 1, false, 0}, {QString(), 2, false, 1}, {QStringLiteral("Account"), 3, true, 2}};
  for (const auto &c : cases) {
    QList<QWidget *> rows;
    for (int i = 0; i < c.rows; ++i) rows << row("Row");
    SettingsSectionCard card(c.title, rows);
    auto *heading = card.findChild<QLabel *>(QStringLiteral("settings-section-title"));
    EXPECT_EQ(heading != nullptr, c.heading) << c.rows;
    // The capitals are in the label's text itself, not just in how a font draws it: "Account" is
    // passed in and "ACCOUNT" is read back.
    if (heading) { EXPECT_EQ(heading->text(), QStringLiteral("ACCOUNT")); }
    EXPECT_EQ(card.findChildren<QWidget *>(QStringLiteral("settings-section-divider")).size(), c.dividers) << c.rows;
  }
}

// In the danger colour's strong shade, which reads on the row in the dark theme as well.
TEST_F(SettingsRowsTest, ADestructiveRowDrawsItsTitleInTheDangerColour) {
  auto *signOut = row("Sign out", {}, true);
  auto *plain = row("Printers");
  layout->addWidget(new SettingsSectionCard(QStringLiteral("Session"), {plain, signOut}));
  showHost();
  const ViraroziColors &colors = ViraroziColors::of(&host);
  EXPECT_EQ(signOut->titleLabel()->palette().color(QPalette::WindowText), colors.get(ColorToken::dangerStrong));
  EXPECT_EQ(plain->titleLabel()->palette().color(QPalette::WindowText), colors.get(ColorToken::fg));
  EXPECT_GE(plain->height(), 48);
}

TEST_F(SettingsRowsTest, ATapOrAnActivateKeyRunsTheRowAndHoverLightsTheChevron) {
  int taps = 0;
  auto *printers = row("Printers", [&taps] { ++taps; });
  layout->addWidget(printers);
  layout->addStretch();
  showHost();
  QTest::mouseClick(printers, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  printers->setFocus();
  QTest::keyClick(printers, Qt::Key_Return);
  QTest::keyClick(printers, Qt::Key_Space);
  // One click plus Return plus Space makes three; a key that ran the row twice, or not at all,
  // would break the sum.
  EXPECT_EQ(taps, 3);
  auto *chevron = printers->findChild<QLabel *>(QStringLiteral("settings-nav-row-chevron"));
  EXPECT_EQ(chevron->property("tone").toString(), QStringLiteral("subtle"));
  // The enter event is sent straight to the row, so the hover check doesn't depend on where the
  // real pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(printers, &enter);
  EXPECT_TRUE(printers->hovered());
  EXPECT_EQ(chevron->property("tone").toString(), QStringLiteral("accent"));
}

// A screen reader hears a button named by the row's title with its subtitle as the hint, and pressing it
// through the reader runs the row as a tap does.
TEST_F(SettingsRowsTest, ARowIsAnnouncedAsAButtonAScreenReaderCanPress) {
  int taps = 0;
  auto *printers = new SettingsNavRow(QStringLiteral("printer"), QStringLiteral("Printers"), QStringLiteral("Receipt and label printers"),
                                      [&taps] { ++taps; });
  layout->addWidget(printers);
  showHost();
  // Qt owns the returned interface, so it is not deleted here.
  QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(printers);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->role(), QAccessible::Button);
  EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Printers"));
  EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Receipt and label printers"));
  ASSERT_NE(spoken->actionInterface(), nullptr);
  EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
  // The same interface is used again after the row is disabled, so the press has to look at the
  // row's current state; the count stays at 1.
  printers->setEnabled(false);
  spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1) << "a row that is off is not pressed";
}

TEST_F(SettingsRowsTest, AHeaderWithoutSubtitleOrActionsShowsOnlyItsTitle) {
  auto *bare = new BusinessPageHeader(QStringLiteral("Inventory"));
  auto *full = new BusinessPageHeader(QStringLiteral("More"), QStringLiteral("Everything else"),
                                      {new QPushButton(QStringLiteral("Add"))});
  layout->addWidget(bare);
  layout->addWidget(full);
  showHost();
  EXPECT_EQ(bare->titleLabel()->text(), QStringLiteral("Inventory"));
  // With no subtitle the label isn't created at all, so callers must expect null from this
  // accessor.
  EXPECT_EQ(bare->subtitleLabel(), nullptr);
  EXPECT_EQ(bare->findChildren<QPushButton *>().size(), 0);
  ASSERT_NE(full->subtitleLabel(), nullptr);
  EXPECT_EQ(full->subtitleLabel()->text(), QStringLiteral("Everything else"));
  EXPECT_EQ(full->findChildren<QPushButton *>().size(), 1);
}

TEST_F(SettingsRowsTest, AHeadersActionsWrapWhenTheTitleLeavesTooLittleRoom) {
  QList<QWidget *> actions;
  for (const char *text : {"Export register", "Print summary", "Add a new branch"}) {
    actions << new QPushButton(QString::fromLatin1(text));
  }
  auto *header = new BusinessPageHeader(QStringLiteral("Branches"), QStringLiteral("Every shop of the business"), actions);
  layout->addWidget(header);
  layout->addStretch();
  // Counts the lines the buttons occupy by collecting their distinct top edges. Positions are
  // mapped to the header, so buttons nested in an inner container still compare correctly.
  const auto rows = [&] {
    QSet<int> tops;
    for (QWidget *action : actions) tops.insert(action->mapTo(header, QPoint(0, 0)).y());
    return tops.size();
  };
  host.resize(1000, 400);
  showHost();
  EXPECT_EQ(rows(), 1);
  host.resize(380, 400);
  test::processEventsUntil([&] { return rows() > 1; });
  EXPECT_GT(rows(), 1);
  // Wrapped, every action stays inside the header and clear of the title.
  for (QWidget *action : actions) {
    const QRect box(action->mapTo(header, QPoint(0, 0)), action->size());
    EXPECT_TRUE(header->rect().contains(box)) << action->objectName().toStdString();
    EXPECT_LE(header->titleLabel()->geometry().right(), box.left());
  }
  // Widening again shows that wrapping is undone, not just applied once.
  host.resize(1000, 400);
  test::processEventsUntil([&] { return rows() == 1; });
  EXPECT_EQ(rows(), 1);
}

// The kit's back arrow is made taller by the style than a plain icon button; the bar's icons, one held inside an
// action beside its ring among them, are squares of one side, so their middles stand on one line.
TEST_F(SettingsRowsTest, AHeadersIconsStandOnOneLineWhateverSizeTheirMakersGaveThem) {
  // The icon is a picture painted here, so the button has something to draw without loading an
  // icon file.
  const auto iconButton = [](const char *name, QWidget *parent = nullptr) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    QPixmap picture(20, 20);
    picture.fill(Qt::darkGreen);
    button->setIcon(QIcon(picture));
    button->setAutoRaise(true);
    return button;
  };
  QToolButton *back = iconButton("back");
  back->setProperty("variant", QStringLiteral("icon"));
  QToolButton *help = iconButton("help");
  // This minimum of 40 is below the 48 expected further down, so the header has to raise this
  // button to the back arrow's size for the heights to agree.
  help->setMinimumSize(40, 40);
  auto *holder = new QWidget;
  auto *inside = new QHBoxLayout(holder);
  // Without margins the holder adds no offset of its own around the button inside it.
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(iconButton("export", holder));
  auto *header = new BusinessPageHeader(QStringLiteral("Buyback history"), QString(), {holder, help}, back);
  layout->addWidget(header);
  layout->addStretch(1);
  showHost();
  auto *exported = header->findChild<QToolButton *>(QStringLiteral("export"));
  ASSERT_NE(exported, nullptr);
  ASSERT_TRUE(test::processEventsUntil([&] { return back->height() == help->height() && back->height() == exported->height(); }))
      << back->height() << " " << help->height() << " " << exported->height();
  EXPECT_GE(back->height(), 48) << "the style's size of the kit's icon button stands";
  EXPECT_EQ(test::iconLineFindings(&host, header), QStringList());
}

TEST_F(SettingsRowsTest, GlassIsTranslucentUnlessReducedMotionOrHighContrastAsks) {
  showHost();
  const ViraroziColors &colors = ViraroziColors::of(&host);
  auto &flags = AccessibilityFlags::instance();
  EXPECT_LT(shellGlassColor(colors).alphaF(), 1.0);
  EXPECT_NEAR(shellGlassColor(colors).alphaF(), 0.58, 0.01);
  // Each flag is tried alone, with the other off, so either one by itself must make the glass
  // opaque. The expectations here don't stop the test on failure, so the resets still run and
  // later tests start with both flags off.
  flags.setReducedMotion(true);
  EXPECT_EQ(shellGlassColor(colors).alpha(), 255);
  flags.setReducedMotion(false);
  flags.setHighContrast(true);
  EXPECT_EQ(shellGlassColor(colors).alpha(), 255);
  flags.setHighContrast(false);
}

// The glass blurs what lies behind it: over a page whose ground is black on the left half and white on the right,
// the header's backdrop runs from dark to light over a wide band instead of at one sharp edge.
TEST_F(SettingsRowsTest, TheGlassBlursThePageBehindIt) {
  class SplitGround final : public QWidget {
   public:
    using QWidget::QWidget;
   protected:
    void paintEvent(QPaintEvent *) override {
      QPainter painter(this);
      painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
      // The right part takes what the halving leaves over, so an odd width has no unpainted
      // column: 501 splits into 250 black and 251 white.
      painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
    }
  };
  auto *page = new SplitGround;
  auto *column = new QVBoxLayout(page);
  // Without margins the header spans the page's full width, so the black and white edge falls at
  // the header's middle.
  column->setContentsMargins(0, 0, 0, 0);
  auto *header = new BusinessPageHeader(QStringLiteral("Settings"));
  column->addWidget(header);
  column->addStretch(1);
  layout->addWidget(page);
  showHost();
  // Waits until the layout has given the header its real width; more than 400 also leaves about
  // 200 pixels on each side of the edge for the far samples.
  ASSERT_TRUE(test::processEventsUntil([&] { return header->width() > 400; }));
  const QImage backdrop = header->blurredBackdrop();
  ASSERT_EQ(backdrop.size(), header->size());
  const int y = backdrop.height() / 2;
  int between = 0;
  for (int x = 0; x < backdrop.width(); ++x) {
    const int grey = qGray(backdrop.pixel(x, y));
    // An unblurred edge has only greys 0 and 255, both outside this range, and would count
    // nothing. Only columns mixed by the blur are counted.
    if (grey > 40 && grey < 215) ++between;
  }
  EXPECT_GT(between, 30) << "a soft band across the edge";
  EXPECT_LT(qGray(backdrop.pixel(4, y)), 60) << "far from the edge the dark stays dark";
  EXPECT_GT(qGray(backdrop.pixel(backdrop.width() - 5, y)), 195);
}

// A row's wrapped texts keep their heights per width; a longer title, a larger font or a narrower row still
// gets the height its text needs, and the card grows with it.
TEST_F(SettingsRowsTest, AWrappedTitleFollowsItsTextFontAndWidth) {
  auto *printers = new SettingsNavRow(QStringLiteral("gear"), QStringLiteral("Printers"), QStringLiteral("Printers & hardware"), {});
  auto *card = new SettingsSectionCard(std::nullopt, {printers});
  layout->addWidget(card);
  layout->addStretch();
  showHost();
  QLabel *title = printers->titleLabel();
  const int oneLine = title->height();
  const int cardHeight = card->height();
  ASSERT_GT(oneLine, 0);
  EXPECT_GE(oneLine, title->fontMetrics().height());

  title->setText(QStringLiteral("Receipt printer, label printer, cash drawer, barcode scanner and customer display on this counter"));
  // Each change is laid out on a later turn: wait for it rather than for a fixed time.
  test::processEventsUntil([&] { return title->height() >= 2 * title->fontMetrics().height() && card->height() > cardHeight; });
  EXPECT_GE(title->height(), 2 * title->fontMetrics().height()) << "the longer title wraps onto more lines";
  EXPECT_GT(card->height(), cardHeight);

  const int wrapped = title->height();
  host.resize(300, 600);
  test::processEventsUntil([&] { return title->height() > wrapped; });
  EXPECT_GT(title->height(), wrapped) << "a narrower row wraps the title onto more lines";
  const int narrow = title->height();

  const QFont original = title->font();
  QFont larger = original;
  // The size is read from the resolved font, because a font set in points reports a pixel size of
  // -1, and doubling that would be useless.
  larger.setPixelSize(title->fontInfo().pixelSize() * 2);
  title->setFont(larger);
  test::processEventsUntil([&] { return title->height() > narrow; });
  EXPECT_GT(title->height(), narrow) << "a larger font needs more height";

  host.resize(520, 600);
  title->setFont(original);
  title->setText(QStringLiteral("Printers"));
  // Being shorter than before could hold halfway through the relayout, so the wait also asks that
  // the height match what the label needs at its current width. This is the shrinking case: a
  // height kept from the longer text or larger font would fail here.
  test::processEventsUntil([&] { return title->height() < narrow && title->height() == title->heightForWidth(title->width()); });
  EXPECT_EQ(title->height(), title->heightForWidth(title->width()));
  EXPECT_LT(title->height(), narrow);
}

}  // namespace
}  // namespace tavro
