// The cloud API stand-in as a program: serves the demo workspaces on a free loopback port until stopped.
//
//   tavrolinde_api_standin --state <folder> [--generate <products>] [--commands]
//   tavrolinde_api_standin --state <folder> --books <workspace>
//
// Prints the origin and the demo sign-ins, and writes the origin to "<folder>/origin" for scripts. With
// --commands it reads lines from its standard input: "away" drops every connection as a lost network
// would, "back" answers again (a test that drives the program from outside takes the server away so).
// With --books it prints the books of one workspace of that folder as JSON (stock per batch and unit, each
// shift's cash, the customers' dues) and ends, to be set beside what the program shows.
#include "tests/support/api_standin/api_standin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("Folder of the stand-in's state."),
                                       QStringLiteral("folder"));
  const QCommandLineOption generateOption(QStringLiteral("generate"),
                                          QStringLiteral("Add a workspace with this many generated products."),
                                          QStringLiteral("count"), QStringLiteral("0"));
  const QCommandLineOption commandsOption(QStringLiteral("commands"),
                                          QStringLiteral("Read \"away\" and \"back\" lines from standard input."));
  parser.addOption(stateOption);
  parser.addOption(generateOption);
  parser.addOption(commandsOption);
  const QCommandLineOption booksOption(QStringLiteral("books"), QStringLiteral("Print a workspace's books and end."),
                                       QStringLiteral("workspace"));
  parser.addOption(booksOption);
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
  if (parser.isSet(booksOption)) {
    std::printf("%s\n", standin.books(parser.value(booksOption)).dump(2).c_str());
    return 0;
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
  if (parser.isSet(commandsOption)) {
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [&standin, input] {
      char line[64] = {};
      const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
      if (read <= 0) {
        input->setEnabled(false);  // the test went: nothing more will come
        return;
      }
      for (const QByteArray &command : QByteArray(line, int(read)).split('\n')) {
        if (command.trimmed() != "away" && command.trimmed() != "back") continue;
        standin.setAway(command.trimmed() == "away");
        std::printf("%s\n", command.trimmed().constData());  // the caller waits for this echo
      }
      std::fflush(stdout);
    });
  }
  return app.exec();
}
