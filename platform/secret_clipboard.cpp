#include "platform/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace tavro {

namespace secret_clipboard_detail {

// A Windows clipboard format by its registered name, as Qt writes it under that name.
QString windowsFormat(const char *name) {
  return QStringLiteral("application/x-qt-windows-mime;value=\"") + QString::fromLatin1(name) + QLatin1Char('"');
}

// A DWORD of 0: "no" to the history and to the cloud.
QByteArray dwordZero() { return QByteArray(4, '\0'); }

}  // namespace secret_clipboard_detail

QMimeData *secretClipboardData(const QString &secret) {
  namespace scd = secret_clipboard_detail;
  auto *data = new QMimeData;
  data->setText(secret);
  // Windows: monitors skip the content, and it goes neither into the history nor to other devices.
  data->setData(scd::windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), QByteArray());
  data->setData(scd::windowsFormat("CanIncludeInClipboardHistory"), scd::dwordZero());
  data->setData(scd::windowsFormat("CanUploadToCloudClipboard"), scd::dwordZero());
  // Elsewhere: the hint password managers give clipboard managers.
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  return data;
}

void copySecretToClipboard(const QString &secret, std::chrono::milliseconds lifetime) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  clipboard->setMimeData(secretClipboardData(secret));
  const QPointer<QClipboard> held(clipboard);
  QTimer::singleShot(lifetime, qApp, [held, secret] {
    if (held && held->text() == secret) held->clear();
  });
}

}  // namespace tavro
