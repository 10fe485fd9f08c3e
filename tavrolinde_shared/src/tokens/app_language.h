// The language of a text, told from a locale or a flag, without a widget: what the floors that never draw
// need to write their texts in English or Bengali. The language in force at a widget, and the program's
// locale switch, are the control kit's (tavrolinde_shared/src/tokens/tr_en_bn.h).
#pragma once

#include <QLocale>
#include <QString>

namespace tavro {

// The locale's language code after the standard replacement of deprecated codes ("iw" → "he",
// "in" → "id", "ji" → "yi", …). Country and script do not matter.
QString canonicalLanguageCode(const QLocale &locale);
QString canonicalLanguageCode(const QString &localeName);

// True when the canonical language code is exactly "bn".
bool isBengali(const QLocale &locale);

// For sheets that decide the language once when they open and pass the flag down: the Bengali text when
// `bengali`, else the English one, both unchanged (no fallback from an empty text to the other language).
QString trEnBn(bool bengali, const QString &en, const QString &bn);

}  // namespace tavro
