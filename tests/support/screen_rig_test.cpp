#include "tests/support/screen_rig.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::test {
namespace {

// A page with a hidden field and a shown one of the same name (as a replaced body leaves behind) and a
// button that counts its clicks.
struct Page {
  QWidget *root = nullptr;
  QLineEdit *stale = nullptr;
  QLineEdit *field = nullptr;
  int clicks = 0;
};

void showPage(ScreenRig &rig, Page &page, bool bengali = false) {
  rig.show(
      [&](QWidget *parent) {
        page.root = new QWidget(parent);
        auto *column = new QVBoxLayout(page.root);
        page.stale = new QLineEdit(page.root);
        page.stale->setObjectName(QStringLiteral("name-field"));
        page.stale->hide();
        page.field = new QLineEdit(page.root);
        page.field->setObjectName(QStringLiteral("name-field"));
        page.field->setPlaceholderText(QStringLiteral("Name"));
        auto *button = new QPushButton(QStringLiteral("Save"), page.root);
        button->setObjectName(QStringLiteral("save"));
        QObject::connect(button, &QPushButton::clicked, [&page] { ++page.clicks; });
        column->addWidget(page.stale);
        column->addWidget(page.field);
        column->addWidget(button);
        return page.root;
      },
      {320, 200}, bengali);
}

TEST(ScreenRig, ReachesTheShownWidgetOfANameAndTypesAndClicksAsAPersonWould) {
  ScreenRig rig(10);
  Page page;
  showPage(rig, page);
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("name-field")), page.stale);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("name-field")), page.field);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("name-field")), nullptr);
  EXPECT_EQ(rig.visibleNamed<QWidget>(QStringLiteral("name")).size(), 1);

  // Latin and Bengali in one text, at the cursor of the field that shows.
  rig.type(QStringLiteral("name-field"), QStringLiteral("Napa নাপা 500"));
  EXPECT_EQ(page.field->text(), QStringLiteral("Napa নাপা 500"));
  EXPECT_TRUE(page.stale->text().isEmpty());

  rig.click(QStringLiteral("save"));
  rig.click(QStringLiteral("save"));
  EXPECT_EQ(page.clicks, 2);
}

// On a busy machine a settle's few milliseconds may be over before the test runs again: what was posted by
// then is still delivered, so a settle never ends without the answers already queued.
TEST(ScreenRig, ASettleWhoseTimeIsOverStillDeliversWhatWasPosted) {
  const ScreenRig rig;
  int delivered = 0;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++delivered; }, Qt::QueuedConnection);
  rig.settle(0);
  EXPECT_EQ(delivered, 1);
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++delivered; }, Qt::QueuedConnection);
  EXPECT_FALSE(processEventsUntil([] { return false; }, 0));
  EXPECT_EQ(delivered, 2);
}

TEST(ScreenRig, StopsTheTestWhenNothingOfThatNameShows) {
  ScreenRig rig(10);
  Page page;
  showPage(rig, page);
  page.field->hide();
  EXPECT_THROW(rig.type(QStringLiteral("name-field"), QStringLiteral("x")), std::runtime_error);
  EXPECT_THROW(rig.click(QStringLiteral("missing")), std::runtime_error);
  rig.closeWindow();
  EXPECT_EQ(rig.window(), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("save")), nullptr);
  EXPECT_FALSE(rig.shoot(QStringLiteral("screen-rig-closed"), false, Brightness::light, 0));
}

TEST(ScreenRig, ShootsTheWindowInItsLanguageAndBrightnessToTheGallery) {
  ScreenRig rig(10);
  Page page;
  showPage(rig, page, true);
  EXPECT_EQ(rig.window()->locale().language(), QLocale::Bengali);
  const QString path = galleryPath(QStringLiteral("screen-rig-probe"), true, Brightness::dark);
  EXPECT_TRUE(path.endsWith(QStringLiteral("/gallery/screen-rig-probe-bn-dark.png"))) << path.toStdString();
  QFile::remove(path);
  ASSERT_TRUE(rig.shoot(QStringLiteral("screen-rig-probe"), true, Brightness::dark, 0));
  const QImage shot(path);
  EXPECT_EQ(shot.size(), rig.window()->size() * rig.window()->devicePixelRatio());
  QFile::remove(path);
}

}  // namespace
}  // namespace tavro::test
