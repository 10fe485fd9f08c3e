// How the typed or scanned lines of a stock-in become unit identities: a line is normalised (an IMEI
// printed in groups loses its separators, inner spaces go), repeated lines count once, a line of 15
// digits is an IMEI checked by its check digit, and a number with a short suffix is flagged when the bare
// number is already in stock (the suffix was probably added to tell two boxes apart).
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace tavro {

// The line trimmed; when it is 15 ASCII digits once white space and hyphens are gone, those digits, else
// the line with its white space removed (hyphens and letter case kept).
QString normalizeIntakeLine(QStringView line);

// The unit lines of a queue text (normalised, unique, in first-seen order) and the counts derived from it.
struct IntakeLines {
  QStringList lines;
  qsizetype nonBlankRaw = 0;
  qsizetype duplicates() const { return nonBlankRaw > lines.size() ? nonBlankRaw - lines.size() : 0; }
};
IntakeLines intakeLinesOf(QStringView text);

// Exactly 15 ASCII digits: sent as `imei`, anything else as `serial_no`.
bool isImeiLine(QStringView line);

struct SuffixWarning {
  QString line;  // as typed, trimmed
  QString base;  // the number without its suffix, which is in stock
  QString message(bool bn) const;
  bool operator==(const SuffixWarning &other) const = default;
};

// The unit held under a number, if any (the stock-in passes ProductUnitRepository::findByImeiOrSerial).
using UnitLookup = std::function<std::optional<ProductUnit>(const QString &)>;
// One warning per line of the suffix shape whose base is a unit the shop holds, in line order. Only lines
// of that shape are looked up.
QList<SuffixWarning> suffixWarningsFor(const QStringList &lines, const UnitLookup &lookup);

}  // namespace tavro
