/*
 * Tries several sources for a piece word in a fixed order and stops at the first that answers. The
 * dosage form is consulted first; the container word typed with the pack counts only when the pack
 * does not hold several pieces.
 */
#include "tavrolinde_mobile/src/pos/pack_piece_uom.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QSet>

namespace tavro {

namespace pack_piece_uom_detail {

// Expects trimmed, lower-case text, as the patterns are case-sensitive. Word boundaries let
// "coated tab." match but not "table", and a form naming both gives "tablet".
std::optional<QString> formPieceWord(const QString &lowerTrimmedForm) {
  static const QRegularExpression tablet(QStringLiteral(R"(\b(tab|tabs|tablet|tablets)\b)"));
  static const QRegularExpression capsule(QStringLiteral(R"(\b(cap|caps|capsule|capsules)\b)"));
  if (tablet.match(lowerTrimmedForm).hasMatch()) return QStringLiteral("tablet");
  if (capsule.match(lowerTrimmedForm).hasMatch()) return QStringLiteral("capsule");
  return std::nullopt;
}

const QSet<QString> &singlePieceContainerWords() {
  static const QSet<QString> words = {
      QStringLiteral("tablet"),  QStringLiteral("capsule"), QStringLiteral("piece"),   QStringLiteral("unit"),
      QStringLiteral("bottle"),  QStringLiteral("tube"),    QStringLiteral("vial"),    QStringLiteral("ampoule"),
      QStringLiteral("sachet"),  QStringLiteral("inhaler"), QStringLiteral("strip"),   QStringLiteral("syringe"),
      QStringLiteral("suppository"), QStringLiteral("nebule"), QStringLiteral("pack"), QStringLiteral("tin"),
      QStringLiteral("jar"),     QStringLiteral("can"),     QStringLiteral("pot"),
  };
  return words;
}

}  // namespace pack_piece_uom_detail

PackPieceUom packPieceUom(const std::optional<QString> &dosageForm, qint64 pieceCount,
                          const std::optional<QString> &containerWord) {
  if (std::optional<QString> loose = looseUnitLabelForForm(dosageForm)) return {true, *loose};
  if (dosageForm) {
    if (std::optional<QString> word = pack_piece_uom_detail::formPieceWord(trimText(*dosageForm).toLower())) {
      return {true, *word};
    }
  }
  if (std::optional<QString> container = containerUnitLabelForForm(dosageForm)) return {true, *container};
  // For a larger pack the container word names the pack, not its piece: "strip" with 10 pieces is
  // passed over, while " Bottle " with 1 gives "bottle". "box" is not in the set and ends as
  // "piece".
  if (pieceCount <= 1 && containerWord) {
    const QString word = trimText(*containerWord).toLower();
    if (pack_piece_uom_detail::singlePieceContainerWords().contains(word)) return {true, word};
  }
  return {false, QStringLiteral("piece")};
}

}  // namespace tavro
