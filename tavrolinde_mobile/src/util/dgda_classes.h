// The national drug regulator's therapeutic class codes, shown as readable class names in English or
// Bengali.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

struct DgdaClass {
  QString code;  // three digits, "004" to "079"
  QString labelEn;
  QString labelBn;
};

// The 68 classes, in code order.
const QList<DgdaClass> &dgdaClasses();

// The class name of a code: the trimmed code must be 1 to 4 ASCII digits and is padded on the left with
// "0" to three ("23" → "023"; a four-digit "0023" stays as it is and so matches nothing). The Bengali name
// for the language code "bn", the English one otherwise; nothing for an unknown or malformed code.
std::optional<QString> dgdaClassLabel(QStringView code, QStringView languageCode);

}  // namespace tavro
