#include "tavrolinde_mobile/src/l10n/app_localizations.h"

#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <map>
#include <memory>

namespace tavro {

namespace l10n_detail {

const QHash<QByteArray, const AppTextEntry *> &entriesByKey() {
  static const auto byKey = [] {
    QHash<QByteArray, const AppTextEntry *> map;
    for (const AppTextEntry &entry : appTextTable()) map.insert(QByteArray(entry.key), &entry);
    return map;
  }();
  return byKey;
}

// The CLDR plural keyword of `count` in `language`; "other" when ICU has no rules.
QString pluralKeyword(const QString &language, qint64 count) {
  // The rules are costly to build and the program has two languages: kept per thread, built on first use
  // (none kept when ICU has no rules for the language).
  thread_local std::map<QString, std::unique_ptr<icu::PluralRules>> rulesByLanguage;
  auto found = rulesByLanguage.find(language);
  if (found == rulesByLanguage.end()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> made(
        icu::PluralRules::forLocale(icu::Locale(language.toLatin1().constData()), status));
    if (U_FAILURE(status)) made.reset();
    found = rulesByLanguage.emplace(language, std::move(made)).first;
  }
  const icu::PluralRules *rules = found->second.get();
  if (!rules) return QStringLiteral("other");
  const icu::UnicodeString keyword = rules->select(static_cast<double>(count));
  return QString(reinterpret_cast<const QChar *>(keyword.getBuffer()), keyword.length());
}

}  // namespace l10n_detail

QString AppLocalizations::text(const char *key) const {
  const AppTextEntry *entry = l10n_detail::entriesByKey().value(QByteArray(key));
  if (!entry) throw StateError(QStringLiteral("no text with the key %1").arg(QString::fromLatin1(key)));
  return QString::fromUtf8(isBengali() ? entry->bn : entry->en);
}

QString AppLocalizations::plural(qint64 count, const QString &zero, const QString &one, const QString &other) const {
  // An exact zero or one takes its own form; other counts follow the language's rules.
  QString form;
  if (count == 0) {
    form = zero;
  } else if (count == 1) {
    form = one;
  } else {
    const QString keyword = l10n_detail::pluralKeyword(localeName(), count);
    form = keyword == QLatin1String("zero") ? zero : keyword == QLatin1String("one") ? one : other;
  }
  // The count in the language's own digits, as every other number of the page is written.
  form.replace(QStringLiteral("{count}"), digits(count));
  return form;
}

QString AppLocalizations::digits(qint64 value) const {
  const QString western = QString::number(value);
  return isBengali() ? toBnDigits(western) : western;
}

const AppLocalizations &AppLocalizations::of(bool bengali) {
  return bengali ? lookupAppLocalizations(QLocale(QLocale::Bengali)) : lookupAppLocalizations(QLocale(QLocale::English));
}

const AppLocalizations &lookupAppLocalizations(const QLocale &locale) {
  static const AppLocalizationsEn english;
  static const AppLocalizationsBn bengali;
  const QString language = canonicalLanguageCode(locale);
  if (language == QLatin1String("bn")) return bengali;
  if (language == QLatin1String("en")) return english;
  throw StateError(QStringLiteral("AppLocalizations has no texts for the locale \"%1\"").arg(locale.name()));
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) {
  const QString language = canonicalLanguageCode(locale);
  return language == QLatin1String("bn") || language == QLatin1String("en");
}

const QList<QLocale> &AppLocalizationsDelegate::supportedLocales() {
  static const QList<QLocale> locales = {QLocale(QLocale::English), QLocale(QLocale::Bengali)};
  return locales;
}

}  // namespace tavro
