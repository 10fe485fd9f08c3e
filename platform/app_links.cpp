/*
 * Recognises the program's own links and brings them to the application from two directions. A
 * link on the command line is found once, during construction, and kept as the initial link; later
 * ones come through the window's signal, pass the same scheme test and go out as linkReceived.
 */
#include "platform/app_links.h"

#include "platform/app_link_schemes.h"

#include <QCoreApplication>
#include <QDir>

#ifdef _WIN32
#include "platform/win32/app_links_win32.h"
#endif

namespace tavro {

bool isAppLink(const QString &text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return false;
  const QByteArray scheme = url.scheme().toLatin1();  // QUrl keeps schemes in lower case
  for (const std::string_view known : kAppLinkSchemes) {
    if (scheme == QByteArrayView(known.data(), qsizetype(known.size()))) return true;
  }
  return false;
}

std::optional<QUrl> launchLinkIn(const QStringList &arguments) {
  const qsizetype marker =
      arguments.indexOf(QLatin1StringView(kAppLinkMarker.data(), qsizetype(kAppLinkMarker.size())));
  if (marker >= 0) {
    if (marker + 1 < arguments.size() && isAppLink(arguments.at(marker + 1))) {
      return QUrl(arguments.at(marker + 1), QUrl::StrictMode);
    }
    return std::nullopt;
  }
  for (const QString &argument : arguments) {
    if (isAppLink(argument)) return QUrl(argument, QUrl::StrictMode);
  }
  return std::nullopt;
}

HostAppLinkSource::HostAppLinkSource(const QStringList &arguments, QObject *window, QObject *parent)
    : AppLinkSource(parent), initialLink_(launchLinkIn(arguments)) {
  // A null window or one without the signal is accepted; testing first avoids a failed connect by
  // name.
  if (window != nullptr && window->metaObject()->indexOfSignal("appLinkReceived(QString)") >= 0) {
    connect(window, SIGNAL(appLinkReceived(QString)), this, SLOT(deliver(QString)), Qt::QueuedConnection);
  }
}

void HostAppLinkSource::deliver(const QString &link) {
  // The runner forwards only app links; another text is no link of ours.
  if (isAppLink(link)) emit linkReceived(QUrl(link, QUrl::StrictMode));
}

bool registerAppLinkSchemes() {
#ifdef _WIN32
  const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  return win32::RegisterAppLinkSchemes(program.toStdWString());
#else
  return false;
#endif
}

}  // namespace tavro
