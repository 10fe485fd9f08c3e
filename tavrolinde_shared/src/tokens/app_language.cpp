#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QHash>
#include <QRegularExpression>

namespace tavro {

namespace {

// Deprecated ISO 639 codes and their current ones (the standard replacement table).
QString replaceDeprecatedLanguage(const QString &code) {
  static const QHash<QString, QString> replacements = {
      {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
      {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
      {QStringLiteral("mo"), QStringLiteral("ro")},
  };
  return replacements.value(code, code);
}

}  // namespace

QString canonicalLanguageCode(const QString &localeName) {
  // "bn_BD", "bn-BD", "bn-Beng-BD", "en_US.UTF-8": the language is the part before the first separator.
  // Compiled once: this runs for every bilingual text a page builds.
  static const QRegularExpression separator(QStringLiteral("[-_.@]"));
  QString code = localeName;
  const qsizetype cut = code.indexOf(separator);
  if (cut >= 0) code.truncate(cut);
  return replaceDeprecatedLanguage(code.toLower());
}

QString canonicalLanguageCode(const QLocale &locale) {
  if (locale.language() == QLocale::C) return QStringLiteral("en");
  return canonicalLanguageCode(locale.name());
}

bool isBengali(const QLocale &locale) { return canonicalLanguageCode(locale) == QLatin1String("bn"); }

QString trEnBn(bool bengali, const QString &en, const QString &bn) { return bengali ? bn : en; }

}  // namespace tavro
