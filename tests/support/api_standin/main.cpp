// The cloud API stand-in as a program: serves the demo workspaces on a free loopback port until stopped.
//
//   tavrolinde_api_standin --state <folder> [--generate <products>]
//
// Prints the origin and the demo sign-ins, and writes the origin to "<folder>/origin" for scripts.
#include "tests/support/api_standin/api_standin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("Folder of the stand-in's state."),
                                       QStringLiteral("folder"));
  const QCommandLineOption generateOption(QStringLiteral("generate"),
                                          QStringLiteral("Add a workspace with this many generated products."),
                                          QStringLiteral("count"), QStringLiteral("0"));
  parser.addOption(stateOption);
  parser.addOption(generateOption);
  parser.process(app);
  if (!parser.isSet(stateOption)) {
    std::fprintf(stderr, "tavrolinde_api_standin: --state <folder> is required\n");
    return 2;
  }

  tavro::test::ApiStandin::Options options;
  options.stateDir = parser.value(stateOption);
  options.generatedProducts = parser.value(generateOption).toInt();
  tavro::test::ApiStandin standin(options);
  if (!standin.isListening()) {
    std::fprintf(stderr, "tavrolinde_api_standin: could not listen: %s\n",
                 qPrintable(standin.http().errorString()));
    return 1;
  }
  QSaveFile originFile(QDir(options.stateDir).filePath(QStringLiteral("origin")));
  if (originFile.open(QIODevice::WriteOnly)) {
    originFile.write(standin.origin().toUtf8() + '\n');
    originFile.commit();
  }
  std::printf("API stand-in at %s\n", qPrintable(standin.origin()));
  for (const auto &login : tavro::test::ApiStandin::kDemoLogins) {
    if (standin.productCount(QString::fromLatin1(login.slug)) == 0) continue;
    const QString totp =
        login.totp ? QStringLiteral(" (two-factor code %1)").arg(QLatin1String(login.totp)) : QString();
    std::printf("  workspace %-17s %-31s password %-15s PIN %s  %s%s\n", login.slug, login.email, login.password,
                login.pin, login.role, qPrintable(totp));
  }
  std::fflush(stdout);
  return app.exec();
}
