// The terminal's own how-to guides: one bilingual JSON document in the asset bundle
// (":/assets/help/pos_help_guides.json") read into guides of blocks, filtered by business vertical, ranked
// by the panel's search and grouped by category for the home list.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace tavro {

// A text in both languages; an empty Bengali text does not fall back to English.
struct Localized {
  QString en;
  QString bn;
  QString operator()(const QString &languageCode) const { return languageCode == QLatin1String("bn") ? bn : en; }
  static Localized fromJson(const Json &object);
  bool operator==(const Localized &) const = default;
};

enum class PosHelpBadge { recommended, common };
enum class HelpBlockType { intro, section, paragraph, steps, bullets, tip, warning, shortcut };

struct HelpBlock {
  HelpBlockType type = HelpBlockType::paragraph;
  std::optional<Localized> text;
  std::optional<Localized> heading;
  QList<Localized> items;
  std::optional<QString> shortcut;
  static HelpBlock fromJson(const Json &object);
  bool operator==(const HelpBlock &) const = default;
};

struct PosHelpGuide {
  QString id;
  QString category;
  QString icon = QStringLiteral("cart");
  std::optional<QString> shortcut;
  std::optional<PosHelpBadge> badge;
  // None: every vertical.
  std::optional<QStringList> verticals;
  QStringList related;
  QStringList aliasesEn;
  QStringList aliasesBn;
  Localized title;
  Localized summary;
  QList<HelpBlock> blocks;

  bool appliesToVertical(BusinessVertical vertical) const;
  // Title, summary, aliases, shortcut and every block's texts in one language, lower-cased.
  QString haystack(const QString &languageCode) const;
  static PosHelpGuide fromJson(const Json &object);
  bool operator==(const PosHelpGuide &) const = default;
};

struct PosHelpCategoryGroup {
  QString category;
  QList<PosHelpGuide> guides;
  bool operator==(const PosHelpCategoryGroup &) const = default;
};

// The document does not read: invalid JSON, a missing required key, a key of the wrong type.
class PosHelpFormatError : public std::runtime_error {
 public:
  explicit PosHelpFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class PosHelpRegistry {
 public:
  QList<PosHelpGuide> guides;

  // The process's registry, read from the asset bundle once. A failure is not cached.
  static PosHelpRegistry load();
  // Throws PosHelpFormatError.
  static PosHelpRegistry fromJsonString(const QString &text);

  std::optional<PosHelpGuide> findGuide(const QString &id) const;
  QList<PosHelpGuide> guidesForVertical(BusinessVertical vertical) const;
  // Ranked hits: title 100, summary 40, alias 30, shortcut 25, per language; a guide with no such hit in a
  // language scores 10 when that language's haystack holds the query. Equal scores keep the list order.
  static QList<PosHelpGuide> search(const QList<PosHelpGuide> &guides, const QString &query);
  // Score of one guide for a trimmed, lower-cased query.
  static int score(const PosHelpGuide &guide, const QString &query);
  static QList<PosHelpCategoryGroup> groupByCategory(const QList<PosHelpGuide> &guides);
};

// The seven categories of the home list, in order.
QStringList posHelpCategoryOrder();
Localized posHelpCategoryLabel(const QString &category);
Localized posHelpBadgeLabel(PosHelpBadge badge);
// The icon file (in the bundled icon set) of a guide's icon name; a question mark for an unknown name.
QString posHelpIconFor(const QString &iconName);

}  // namespace tavro
