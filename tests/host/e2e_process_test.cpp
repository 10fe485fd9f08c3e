// The road in the real process: a copy of the runner on an X display of its own (Xvfb), whose data folder
// holds the application built with the road's driver (tests/e2e/e2e_app.cpp). The API stand-in and the
// receipt printer run here, on loopback; the test answers what the driver asks of them (take the stand-in
// away and back, the ids the server gave a sale). The driver walks the road through the widgets' object
// names and saves a picture of each step to build/e2e/<step>-<en|bn>.png; this test checks that every step
// was walked, each picture shows a screen, and the stand-in and the printer got what the road sends.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_raw_printer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace tavro::host {
namespace {

using Json = test::ApiStandin::Json;

const QStringList kSteps = {QStringLiteral("launcher"), QStringLiteral("sign-in"),      QStringLiteral("home"),
                            QStringLiteral("counter"),  QStringLiteral("shift-open"),   QStringLiteral("cart"),
                            QStringLiteral("receipt"),  QStringLiteral("synced"),       QStringLiteral("offline-sale"),
                            QStringLiteral("back-online"), QStringLiteral("refund"),    QStringLiteral("z-report"),
                            QStringLiteral("signed-out")};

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

void answer(const QDir &control, const QString &what, const QString &text) {
  QSaveFile file(control.filePath(what));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.toUtf8());
    file.commit();
  }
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

  const QString pharmacy = QString::fromLatin1(test::ApiStandin::kPharmacy);
  test::ApiStandin standin(test::ApiStandin::Options{dir.filePath(QStringLiteral("standin"))});
  ASSERT_TRUE(standin.isListening());
  test::LoopbackRawPrinter printer;
  ASSERT_TRUE(printer.isListening());

  // A copy of the runner with the driven application beside it.
  ASSERT_TRUE(dir.mkpath(QStringLiteral("install/data")) && dir.mkpath(QStringLiteral("control")));
  const QDir control(dir.filePath(QStringLiteral("control")));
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
  ASSERT_TRUE(QDir().mkpath(home));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
  env.insert(QStringLiteral("TAVRO_API_ORIGIN"), standin.origin());
  env.insert(QStringLiteral("TAVRO_E2E_SHOTS"), shots);
  env.insert(QStringLiteral("TAVRO_E2E_LANG"), language);
  env.insert(QStringLiteral("TAVRO_E2E_CONTROL"), control.path());
  env.insert(QStringLiteral("TAVRO_E2E_PRODUCTS"), QString::number(standin.productCount(pharmacy)));
  env.insert(QStringLiteral("TAVRO_E2E_BATCHES"), QString::number(standin.batchCount(pharmacy)));
  env.insert(QStringLiteral("TAVRO_E2E_PRINTER"), QString::number(printer.port()));

  // The runner; its questions are answered as they come, while this event loop serves the stand-in.
  Reaped app;
  QString out;
  qsizetype read = 0;
  qint64 refundMinor = 0;
  QObject::connect(&app.process, &QProcess::readyReadStandardOutput, [&] {
    out += QString::fromUtf8(app.process.readAllStandardOutput());
    for (qsizetype end = out.indexOf(QLatin1Char('\n'), read); end >= 0; end = out.indexOf(QLatin1Char('\n'), read)) {
      const QString line = out.mid(read, end - read);
      read = end + 1;
      if (line == QLatin1String("e2e ask away")) {
        standin.setAway(true);
        answer(control, QStringLiteral("away"), QStringLiteral("ok"));
      } else if (line == QLatin1String("e2e ask back")) {
        standin.setAway(false);
        answer(control, QStringLiteral("back"), QStringLiteral("ok"));
      } else if (line == QLatin1String("e2e ask refund")) {
        // One strip of the first sale's Seclo line.
        const QList<Json> sales = standin.sales(pharmacy);
        QString text;
        if (!sales.isEmpty()) {
          for (const Json &sold : sales.first()["lines"]) {
            if (sold["product_id"] != "prd_000002") continue;
            refundMinor = sold["unit_price_minor"].get<qint64>();
            text = QString::fromStdString(sales.first()["server_id"].get<std::string>()) + QLatin1Char(' ') +
                   QString::fromStdString(sold["server_id"].get<std::string>()) + QLatin1Char(' ') + QString::number(refundMinor);
          }
        }
        answer(control, QStringLiteral("refund"), text);
      }
    }
  });
  // How long after the runner started the first sign-in reached the stand-in: the cold-start time the run
  // reports is its first frame, taken before anyone could sign in.
  QElapsedTimer sinceStart;
  qint64 firstSignInMs = -1;
  QObject::connect(&standin.http(), &test::LoopbackHttpServer::requestReceived, &standin.http(),
                   [&](const test::LoopbackHttpRequest &request) {
                     if (firstSignInMs < 0 && request.decodedPath() == QLatin1String("/api/auth/login")) firstSignInMs = sinceStart.elapsed();
                   });
  app.process.setProcessEnvironment(env);
  app.process.setWorkingDirectory(home);
  sinceStart.start();
  app.process.start(runner, {});
  ASSERT_TRUE(app.process.waitForStarted());
  ASSERT_TRUE(test::processEventsUntil([&] { return app.process.state() == QProcess::NotRunning; }, 240000))
      << "the road did not end: " << out.toStdString();
  out += QString::fromUtf8(app.process.readAllStandardOutput());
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

  // What the road sent: two sales once each, the refund, the shift closed 50 taka short; two receipts and
  // the Z report on paper.
  const QList<Json> sales = standin.sales(pharmacy);
  ASSERT_EQ(sales.size(), 2);
  for (const Json &sale : sales) EXPECT_EQ(standin.applyCount(pharmacy, QString::fromStdString(sale.value("local_id", ""))), 1);
  ASSERT_EQ(standin.refunds(pharmacy).size(), 1);
  EXPECT_EQ(standin.refunds(pharmacy).first()["amount_minor"], refundMinor);
  const Json shift = standin.shifts(pharmacy).first();
  EXPECT_EQ(shift["status"], "closed");
  const qint64 expected = 100000 + sales[0]["total_minor"].get<qint64>() + sales[1]["total_minor"].get<qint64>() - refundMinor;
  EXPECT_EQ(shift["expected_cash_minor"], expected);
  ASSERT_TRUE(printer.waitForClosed(3)) << printer.connections().size() << " print jobs";
  const test::DecodedReceipt first = test::decodeEscPos(printer.connections().first(), ReceiptWidth::mm58);  // the device's default paper
  ASSERT_TRUE(first.ok()) << first.error.toStdString();
  EXPECT_GE(first.rows.size(), 5);
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QStringLiteral(", ")).toStdString();

  // The run's cold-start time reached the server once, after the sign-in made the pharmacy active, and it is
  // the first frame's time: shorter than the wait until the sign-in was sent.
  const QList<Json> samples = standin.clientPerfSamples(pharmacy);
  ASSERT_EQ(samples.size(), 1);
  const Json &sample = samples.first();
  std::printf("the cold-start sample the stand-in received: %s (first sign-in %lld ms after the start)\n", sample.dump().c_str(),
              static_cast<long long>(firstSignInMs));
  EXPECT_EQ(sample["metric"], "cold_start_ms");
  EXPECT_EQ(sample["platform"], "windows");
  EXPECT_EQ(sample["batch_size_bucket"], "");
  EXPECT_FALSE(sample.value("app_version", std::string()).empty());
  ASSERT_GT(firstSignInMs, 0);
  EXPECT_GT(sample["value_ms"].get<qint64>(), 0);
  EXPECT_LT(sample["value_ms"].get<qint64>(), firstSignInMs);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RoadInTheRealProcess, ::testing::Values("en", "bn"));

}  // namespace
}  // namespace tavro::host
