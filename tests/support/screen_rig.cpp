/*
 * Drives one themed window for a screen test: opening, input, reading and rendering all work on
 * window_, which is null before openWindow() and after closeWindow(). Opening closes the earlier
 * window first, so that its switch check runs while it is still alive. Clicking and typing throw
 * when their target does not show, whereas reading the notice and shooting answer empty or false.
 */
#include "tests/support/screen_rig.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/hold_still.h"
#include "tests/support/render_checks.h"
#include "tests/support/switch_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QTest>

#include <stdexcept>

namespace tavro::test {

QString galleryPath(const QString &name, bool bengali, Brightness brightness) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
  QDir().mkpath(folder);
  // arg() fills the file pattern alone, not the joined path, so a percent sign in the build folder
  // stays as it is. For home, true and dark the file is home-bn-dark.png.
  return folder + QStringLiteral("/%1-%2-%3.png")
                      .arg(name, bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                           brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

QMainWindow *ScreenRig::openWindow(QSize size, bool bengali, Brightness brightness) {
  closeWindow();
  window_ = std::make_unique<QMainWindow>();
  applyThemeTo(window_.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
  window_->setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
  window_->resize(size);
  return window_.get();
}

void ScreenRig::closeWindow() {
  if (!window_) return;
  // The check switches and reads the live window, so it has to come before the reset.
  checkSwitchesBeforeClose(window_.get());
  window_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenRig::click(const QString &name) {
  QWidget *widget = visible(name);
  if (!widget) throw std::runtime_error("no widget named " + name.toStdString() + " shows");
  QTest::mouseClick(widget, Qt::LeftButton);
  settle();
}

void ScreenRig::type(const QString &name, const QString &text) {
  auto *edit = visible<QLineEdit>(name);
  if (!edit) throw std::runtime_error("no line edit named " + name.toStdString() + " shows");
  edit->setFocus();
  // QTest::keyClicks asserts on a character beyond Latin-1.
  for (const QChar ch : text) {
    // The bound is ASCII, narrower than Latin-1: N (0x4E) goes as a plain key click, é (0xE9) and
    // ন (0x09A8) as events carrying the text.
    if (ch.unicode() < 0x80) {
      QTest::keyClick(edit, ch.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}

QString ScreenRig::snackText() const {
  QWidget *notice = window_ ? AppSnackBarMessenger::of(window_.get()).currentNotice() : nullptr;
  const auto *label = notice ? notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text")) : nullptr;
  return label ? label->text() : QString();
}

bool ScreenRig::shoot(const QString &name, bool bengali, Brightness brightness, int settleMs) {
  if (!window_) return false;
  settle(settleMs);
  // A replaced body waits for its deletion; it is not part of the picture.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Comes after the deletions, so that the window held still is the one saved.
  holdStill(window_.get());
  // The test may go on with the window: its switch waits for the window to close.
  return saveGalleryRender(window_.get(), name, bengali, brightness, false);
}

}  // namespace tavro::test
