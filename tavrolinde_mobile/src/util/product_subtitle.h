// The second line under a product's name in lists: what the product is, in a few words.
#pragma once

#include <QString>
#include <QStringView>

namespace tavro {

// Each part trimmed, blank counting as absent. With a generic name: the generic name and the strength;
// without one: the strength and the form. Present parts joined by " • "; nothing present gives "".
// "Paracetamol • 500 mg", "500 mg • Tablet".
QString productSubtitleLine(QStringView genericName, QStringView strength, QStringView form = {});

}  // namespace tavro
