// A stand-in for the application library in the runner's process tests. It reports, one line each, on
// standard output and in the file named by TAVRO_STANDIN_LOG: every argument it receives ("argument: …"),
// the launch link ("launch: …"), each later link ("link: …"), "ready" once its view is built, and
// "shutdown".
#include "platform/app_links.h"
#include "tavrolinde_mobile/app_entry.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <cstdio>

namespace {

void report(const QString &line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
  QFile log(qEnvironmentVariable("TAVRO_STANDIN_LOG"));
  if (log.fileName().isEmpty() || !log.open(QIODevice::Append)) return;
  log.write(bytes);
}

}  // namespace

extern "C" TAVRO_APP_EXPORT int tavrolinde_app_main(QMainWindow *window, int argc, const char *const *argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments.append(QString::fromUtf8(argv[i]));
    report(QStringLiteral("argument: ") + arguments.last());
  }
  auto *links = new tavro::HostAppLinkSource(arguments, window, window);
  if (const std::optional<QUrl> link = links->initialLink()) report(QStringLiteral("launch: ") + link->toString());
  QObject::connect(links, &tavro::AppLinkSource::linkReceived,
                   [](const QUrl &link) { report(QStringLiteral("link: ") + link.toString()); });
  window->setCentralWidget(new QLabel(QStringLiteral("stand-in"), window));
  report(QStringLiteral("ready"));
  return 0;
}

extern "C" TAVRO_APP_EXPORT void tavrolinde_app_shutdown() { report(QStringLiteral("shutdown")); }
