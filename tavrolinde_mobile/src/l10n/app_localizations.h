// The catalogue of keyed texts shared by several screens, in English and Bengali. Both catalogues are
// built into the program and loaded at once (the command palette searches both); the one in force at a
// widget follows the widget's locale, as trEnBn does (tavrolinde_shared/src/tokens/tr_en_bn.h). This floor
// draws nothing: a widget's catalogue is looked up where the widget is known, on the floors that draw.
//
// Adding a text: one row in app_texts.cpp with the key and both languages, and an accessor here.
#pragma once

#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace tavro {

struct AppTextEntry {
  const char *key;  // lowerCamelCase
  const char *en;
  const char *bn;
};

// Every simple text, in table order; both languages are complete for each key.
const QList<AppTextEntry> &appTextTable();

class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // "en" or "bn"; plural selection follows its rules.
  virtual QString localeName() const = 0;
  bool isBengali() const { return localeName() == QLatin1String("bn"); }

  // The Bengali catalogue when `bengali`, else the English one.
  static const AppLocalizations &of(bool bengali);
  // The catalogue of the locale in force at `context`, a widget (its locale, else QLocale's default).
  // Written out only where the widget's class is complete, so this floor needs no widget of its own.
  template <class Context>
    requires requires(const Context *context) { context->locale(); }
  static const AppLocalizations &of(const Context *context) {
    // The root view keeps the locale on English or Bengali; a widget with another locale reads English.
    return of(tavro::isBengali(context ? context->locale() : QLocale()));
  }

  // The text of a key of the table; throws StateError for a key the table lacks.
  QString text(const char *key) const;

  QString showMore() const { return text("showMore"); }
  QString showLess() const { return text("showLess"); }
  QString themeLight() const { return text("themeLight"); }
  QString themeDark() const { return text("themeDark"); }
  QString themeSystem() const { return text("themeSystem"); }
  QString managerPinSetupWeak() const { return text("managerPinSetupWeak"); }
  QString managerPinSetupFailed() const { return text("managerPinSetupFailed"); }

  // "No transactions", "1 transaction", "5 transactions" / "কোনো লেনদেন নেই", "১টি লেনদেন", "5টি লেনদেন".
  QString transactionsCount(qint64 count) const;
  // A variant group's tile title: "Model · across 1 variant", "Model · across 3 variants" /
  // "মডেল · ১টি ভ্যারিয়েন্টে" (counts in the language's digits).
  QString modelAcrossVariants(qint64 variants) const;
  // "Total across 1 variant: 4 in stock", "Total across 3 variants: 12 in stock" / "৩টি ভ্যারিয়েন্টে মোট: স্টকে ১২".
  QString totalAcrossVariants(qint64 variants, qint64 stock) const;

 protected:
  AppLocalizations() = default;
  // The zero, one or other form for `count` by this catalogue's plural rules; "{count}" in the form
  // becomes the count in Western digits.
  QString plural(qint64 count, const QString &zero, const QString &one, const QString &other) const;
  // `value` in this language's digits.
  QString digits(qint64 value) const;
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("en"); }
};

class AppLocalizationsBn final : public AppLocalizations {
 public:
  QString localeName() const override { return QStringLiteral("bn"); }
};

// The catalogue of a locale: Bengali for "bn", English for "en"; any other language is a programming
// error (StateError naming the locale).
const AppLocalizations &lookupAppLocalizations(const QLocale &locale);

// What the toolkit asks for the catalogue of a locale.
class AppLocalizationsDelegate {
 public:
  static bool isSupported(const QLocale &locale);
  static const AppLocalizations &load(const QLocale &locale) { return lookupAppLocalizations(locale); }
  static bool shouldReload() { return false; }
  static const QList<QLocale> &supportedLocales();  // English, then Bengali
};

}  // namespace tavro
