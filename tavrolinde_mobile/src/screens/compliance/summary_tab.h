// The Summary tab of the compliance home: four key figures, the pharmacist on duty, the licence alerts, the
// card that leads to the licence documents, and the active drug recalls. The server decides every figure;
// the tab chooses texts and tones.
#pragma once

#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

namespace tavro {

// "Class A: 3 • Class B: 7 • Class C: 21" (ASCII digits in both languages).
QString ncdUsageCaption(const ComplianceSummary &summary, bool bengali);
// Success when absent or below 1, danger otherwise.
ColorToken hardBlocksTone(const std::optional<qint64> &blocks);

}  // namespace tavro
