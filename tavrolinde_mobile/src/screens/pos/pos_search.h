// The search-and-scan box of the sell screen. One field takes both a cashier's typing (the product list
// follows it after 250 ms without a key; Enter adds the top match) and a keyboard-wedge scanner's burst
// (told apart by the timing of the edits and the shape of the text; Enter resolves the code to exactly one
// unit, batch or product and adds it). After every outcome the focus comes back to the field.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

enum class PosEnterAction { scan, addTopMatch, noop };

PosEnterAction classifyPosEnter(bool hasResults, bool isScan, const QString &text);

// Whether an entry arrived at scanner speed: at least 4 characters (trimmed) in at least 4 edits, at most
// 40 ms per character on average between the first and the last edit.
bool isBurstEntry(qsizetype trimmedLength, qint64 editCount, qint64 firstEditMs, qint64 lastEditMs);

// The match the arrow keys of the search box have selected, as its position in the search results; none
// until an arrow key is pressed, and none again after every edit of the box.
inline const StateProvider<std::optional<qsizetype>> posSelectedMatchProvider{
    QStringLiteral("posSelectedMatchProvider"), [](Ref &) -> std::optional<qsizetype> { return std::nullopt; }};

}  // namespace tavro
