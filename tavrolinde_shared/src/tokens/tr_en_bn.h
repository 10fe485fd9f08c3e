// Texts in two languages: Bengali when the language of the locale in force is "bn", English otherwise.
//
// The locale in force at a widget is QWidget::locale(), which a widget takes from its parent (or from
// QLocale's default when it has none). setAppLocale changes both for the whole program and sends every
// widget a QEvent::LocaleChange; controls re-read their texts then (watchLocale does that for them).
// The application catalogue of keyed texts lives in tavrolinde_mobile/src/l10n/app_localizations.h.
#pragma once

#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

namespace tavro {

enum class AppLanguage { en, bn };

// The language told from a locale or a flag, without a widget, is app_language.h's.
bool isBengaliContext(const QWidget *context);  // the locale in force at the widget; null: QLocale()

AppLanguage languageOf(const QLocale &locale);
QLocale localeOf(AppLanguage language);  // "en" or "bn", no country

// The Bengali text when the locale in force at `context` is Bengali, else the English text. Both are
// returned unchanged: no fallback from an empty text to the other language.
QString trEnBn(const QWidget *context, const QString &en, const QString &bn);

// Sets QLocale's default and the locale of every top-level widget (and so of every widget below one that
// does not set its own): each receives QEvent::LocaleChange.
void setAppLocale(const QLocale &locale);

// Calls `retranslate` whenever `widget` receives QEvent::LocaleChange (not now). Stops with the widget.
void watchLocale(QWidget *widget, std::function<void()> retranslate);

}  // namespace tavro
