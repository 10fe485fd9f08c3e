/*
 * Writes a tinted copy of a bundled SVG into a temporary folder and returns its path. Paths are
 * remembered per icon and full colour, alpha included, while a failure is not, so the next call
 * tries again.
 */
#include "tavrolinde_shared/src/tokens/tinted_svg.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace tavro {

QString tintedSvgFile(const QString &iconName, QRgb color) {
  static QTemporaryDir folder;  // removed when the process ends
  static QHash<QString, QString> made;
  const QString key = iconName + QLatin1Char('-') + QString::number(color, 16);
  if (const auto it = made.constFind(key); it != made.constEnd()) return it.value();
  if (!folder.isValid()) return QString();
  ensureBundledResources();
  QFile source(QStringLiteral(":/icons/") + iconName + QStringLiteral(".svg"));
  if (!source.open(QIODevice::ReadOnly)) return QString();
  QString svg = QString::fromUtf8(source.readAll());
  // Alpha is masked off here and goes into fill-opacity below: 0x80FF0000 gives "#ff0000" and 128
  // / 255 = "0.502". Padding to six digits keeps dark colours valid, 0xFF gives "#0000ff".
  const QString rgb = QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  svg.replace(QStringLiteral("currentColor"), rgb);
  if (qAlpha(color) != 255) {
    svg.replace(QStringLiteral("<svg "),
                QStringLiteral("<svg fill-opacity=\"%1\" ").arg(qAlpha(color) / 255.0, 0, 'f', 3));
  }
  const QString path = folder.filePath(key + QStringLiteral(".svg"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  out.write(svg.toUtf8());
  out.close();
  made.insert(key, path);
  return path;
}

}  // namespace tavro
