// The road in the real process: a copy of the runner on an X display of its own (Xvfb), whose data folder
// holds the application built with the road's driver (tests/e2e/e2e_app.cpp), against the API stand-in
// running as its own program on loopback. The driver walks the road through the widgets' object names and
// saves a picture of each step to build/e2e/<step>-<en|bn>.png; this test checks that every step was walked
// and its picture shows a screen.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace tavro::host {
namespace {

const QStringList kSteps = {QStringLiteral("launcher"), QStringLiteral("sign-in"), QStringLiteral("home"),
                            QStringLiteral("counter"), QStringLiteral("open-shift"), QStringLiteral("shift-open")};

// Ends a helper process however the test ends.
struct Reaped {
  ~Reaped() {
    if (process.state() != QProcess::NotRunning) {
      process.terminate();
      if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
      }
    }
  }
  QProcess process;
};

// Colours seen on a coarse grid: a blank or single-colour picture has one.
int coloursIn(const QImage &image) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
  }
  return int(seen.size());
}

class RoadInTheRealProcess : public ::testing::TestWithParam<const char *> {};

TEST_P(RoadInTheRealProcess, TheRunnerUnderXvfbWalksTheRoadAndShowsEachStep) {
  const QString language = QString::fromLatin1(GetParam());
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is missing: scripts/bootstrap installs it";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QDir dir(work.path());

  // The display: Xvfb picks a free one and writes its number to the descriptor named.
  Reaped display;
  display.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1600x1000x24")});
  ASSERT_TRUE(display.process.waitForStarted());
  QByteArray number;
  while (!number.endsWith('\n') && display.process.waitForReadyRead(30000)) number += display.process.readAllStandardOutput();
  number = number.trimmed();
  ASSERT_FALSE(number.isEmpty()) << display.process.readAllStandardError().toStdString();

  // The cloud API stand-in as its own program; it writes its origin once it listens.
  Reaped standin;
  const QString state = dir.filePath(QStringLiteral("standin"));
  standin.process.start(QStringLiteral(TAVRO_API_STANDIN_PATH), {QStringLiteral("--state"), state});
  ASSERT_TRUE(standin.process.waitForStarted());
  QByteArray banner;
  while (!banner.contains("workspace demo-supermarket") && standin.process.waitForReadyRead(30000)) {
    banner += standin.process.readAllStandardOutput();
  }
  QFile originFile(QDir(state).filePath(QStringLiteral("origin")));
  ASSERT_TRUE(originFile.open(QIODevice::ReadOnly)) << banner.toStdString();
  const QString origin = QString::fromUtf8(originFile.readAll()).trimmed();

  // A copy of the runner with the driven application beside it.
  ASSERT_TRUE(dir.mkpath(QStringLiteral("install/data")));
  const QString runner = dir.filePath(QStringLiteral("install/Tavrolinde"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_RUNNER_PATH), runner));
  QFile::setPermissions(runner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_E2E_APP_PATH), dir.filePath(QStringLiteral("install/data/libapp.so"))));

  const QString shots = QStringLiteral(TAVRO_E2E_SHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(shots));
  for (const QString &step : kSteps) QFile::remove(QDir(shots).filePath(step + QLatin1Char('-') + language + QStringLiteral(".png")));

  // A fresh device: its own home, settings, data and runtime folders.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString home = dir.filePath(QStringLiteral("home"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
  env.insert(QStringLiteral("TAVRO_API_ORIGIN"), origin);
  env.insert(QStringLiteral("TAVRO_E2E_SHOTS"), shots);
  env.insert(QStringLiteral("TAVRO_E2E_LANG"), language);
  env.insert(QStringLiteral("TAVRO_E2E_PRODUCTS"), QStringLiteral("200"));
  ASSERT_TRUE(QDir().mkpath(home));
  Reaped app;
  app.process.setProcessEnvironment(env);
  app.process.setWorkingDirectory(home);
  app.process.start(runner, {});
  ASSERT_TRUE(app.process.waitForStarted());
  ASSERT_TRUE(app.process.waitForFinished(180000)) << "the road did not end";
  const QString out = QString::fromUtf8(app.process.readAllStandardOutput());
  const std::string err = app.process.readAllStandardError().right(6000).toStdString();
  EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(app.process.exitCode(), 0) << err;
  ASSERT_TRUE(out.contains(QLatin1String("e2e done"))) << out.toStdString() << err;

  for (const QString &step : kSteps) {
    EXPECT_TRUE(out.contains(QStringLiteral("e2e step ") + step + QLatin1Char('\n'))) << step.toStdString();
    const QImage picture(QDir(shots).filePath(step + QLatin1Char('-') + language + QStringLiteral(".png")));
    ASSERT_FALSE(picture.isNull()) << step.toStdString();
    EXPECT_GE(picture.width(), 800) << step.toStdString();
    EXPECT_GT(coloursIn(picture), 3) << "a blank picture: " << step.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RoadInTheRealProcess, ::testing::Values("en", "bn"));

}  // namespace
}  // namespace tavro::host
