// The market regions a gadget is sold for (a phone made for the US market, the Japanese one, …).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavro {

// "USA", "JPN", "UAE", "HK", "CN", "IN", "UK", "EU", "SG", "Global".
const QStringList &gadgetRegions();

// The listed region whose lower-cased form equals the trimmed, lower-cased text ("usa" → "USA"), or nothing.
std::optional<QString> canonicalGadgetRegionOrNull(const std::optional<QString> &text);

// "Global" is "গ্লোবাল" in Bengali; every other region reads the same in both languages.
QString gadgetRegionLabel(QStringView region, bool bn);

}  // namespace tavro
