/*
 * Turns the bundled help document into guides and answers the lookups on them. Parsing runs top
 * down, from registry to guide to block to localized text, and the first structural error throws,
 * so a half-read registry is never returned or cached. Small reading helpers share one convention:
 * JSON null counts as an absent key. Searching and grouping are static and work on whatever guide
 * list they are handed, so a list already filtered by vertical can be passed straight in.
 */
#include "tavrolinde_mobile/src/pos/help/pos_help_registry.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace tavro {

namespace pos_help_registry_detail {

// The registry read once per process; empty until a load succeeds.
std::optional<PosHelpRegistry> &cachedRegistry() {
  static std::optional<PosHelpRegistry> cache;
  return cache;
}

// Being noreturn, this lets the readers below use a pointer right after their check: control never
// comes back from a failed one.
[[noreturn]] void badKey(const char *key, const char *expected) {
  throw PosHelpFormatError(QStringLiteral("pos help: \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

const Json *present(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  return value && !value->is_null() ? value : nullptr;
}

// A missing key, a null and a non-text value all throw; an empty text passes.
QString requiredText(const Json &object, const char *key) {
  const Json *value = present(object, key);
  if (!value || !value->is_string()) badKey(key, "a text");
  return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> optionalText(const Json &object, const char *key) {
  const Json *value = present(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) badKey(key, "a text");
  return QString::fromStdString(value->get<std::string>());
}

// A null pointer means the key was absent and gives an empty list. The key serves only the error
// message, so nested lists can pass a path such as "aliases.en".
QStringList textList(const Json *value, const char *key) {
  QStringList texts;
  if (!value) return texts;
  if (!value->is_array()) badKey(key, "a list of texts");
  for (const Json &entry : *value) {
    if (!entry.is_string()) badKey(key, "a list of texts");
    texts.append(QString::fromStdString(entry.get<std::string>()));
  }
  return texts;
}

const Json &requiredObject(const Json &object, const char *key) {
  const Json *value = present(object, key);
  if (!value || !value->is_object()) badKey(key, "an object");
  return *value;
}

// A name's index is cast straight to HelpBlockType, so this order must match the enum's. "steps"
// sits at index 3, as HelpBlockType::steps does; a new type has to go into both at the same
// position.
constexpr std::array<const char *, 8> kBlockTypes{"intro", "section", "paragraph", "steps",
                                                  "bullets", "tip", "warning", "shortcut"};

struct CategoryLabel {
  const char *id;
  const char *en;
  const char *bn;
};
// The array order is the display order of the groups, and the ids are what a guide's category is
// compared with. A guide whose category is not listed here appears in no group.
constexpr std::array kCategories{
    CategoryLabel{"getting-started", "Getting started", "শুরু করা"}, CategoryLabel{"cart", "Cart", "কার্ট"},
    CategoryLabel{"customer", "Customer", "কাস্টমার"},              CategoryLabel{"devices", "Devices", "ডিভাইস"},
    CategoryLabel{"payments", "Payments", "পেমেন্ট"},               CategoryLabel{"receipts", "Receipts", "রসিদ"},
    CategoryLabel{"shortcuts", "Shortcuts", "শর্টকাট"},
};

// Lower-cases the text only: the query must arrive lower-cased, or a capital in it would never
// match.
bool containsLower(const QString &text, const QString &query) { return text.toLower().contains(query); }

}  // namespace pos_help_registry_detail

using namespace pos_help_registry_detail;

// Either language may be missing and then reads as an empty text; a value of another type throws.
Localized Localized::fromJson(const Json &object) {
  return Localized{optionalText(object, "en").value_or(QString()), optionalText(object, "bn").value_or(QString())};
}

HelpBlock HelpBlock::fromJson(const Json &object) {
  if (!object.is_object()) badKey("blocks", "a list of objects");
  HelpBlock block;
  const Json *type = present(object, "type");
  if (type && !type->is_string()) badKey("type", "a text");
  if (type) {
    const std::string name = type->get<std::string>();
    for (std::size_t i = 0; i < kBlockTypes.size(); ++i) {
      // An unknown type name matches nothing and leaves the default, paragraph, so its texts are
      // still kept.
      if (name == kBlockTypes[i]) block.type = static_cast<HelpBlockType>(i);
    }
  }
  // Text and heading are tolerant: a value that is not an object is skipped, whereas wrongly typed
  // items throw.
  if (const Json *text = present(object, "text"); text && text->is_object()) block.text = Localized::fromJson(*text);
  if (const Json *heading = present(object, "heading"); heading && heading->is_object()) {
    block.heading = Localized::fromJson(*heading);
  }
  if (const Json *items = present(object, "items")) {
    if (!items->is_array()) badKey("items", "a list of objects");
    for (const Json &item : *items) {
      if (!item.is_object()) badKey("items", "a list of objects");
      block.items.append(Localized::fromJson(item));
    }
  }
  block.shortcut = optionalText(object, "shortcut");
  return block;
}

PosHelpGuide PosHelpGuide::fromJson(const Json &object) {
  if (!object.is_object()) badKey("guides", "a list of objects");
  PosHelpGuide guide;
  guide.id = requiredText(object, "id");
  guide.category = requiredText(object, "category");
  guide.icon = optionalText(object, "icon").value_or(QStringLiteral("cart"));
  guide.shortcut = optionalText(object, "shortcut");
  if (const Json *badge = present(object, "badge")) {
    if (!badge->is_string()) badKey("badge", "a text");
    const std::string name = badge->get<std::string>();
    // An unknown badge name leaves the guide without a badge instead of failing the load.
    if (name == "recommended") guide.badge = PosHelpBadge::recommended;
    if (name == "common") guide.badge = PosHelpBadge::common;
  }
  // Assigned only when the key is present, because none and an empty list differ: none applies to
  // every vertical, [] to no vertical.
  if (const Json *verticals = present(object, "verticals")) guide.verticals = textList(verticals, "verticals");
  (void)optionalText(object, "contextTarget");
  guide.related = textList(present(object, "related"), "related");
  if (const Json *aliases = present(object, "aliases")) {
    if (!aliases->is_object()) badKey("aliases", "an object");
    guide.aliasesEn = textList(present(*aliases, "en"), "aliases.en");
    guide.aliasesBn = textList(present(*aliases, "bn"), "aliases.bn");
  }
  guide.title = Localized::fromJson(requiredObject(object, "title"));
  guide.summary = Localized::fromJson(requiredObject(object, "summary"));
  if (const Json *blocks = present(object, "blocks")) {
    if (!blocks->is_array()) badKey("blocks", "a list of objects");
    for (const Json &block : *blocks) guide.blocks.append(HelpBlock::fromJson(block));
  }
  return guide;
}

bool PosHelpGuide::appliesToVertical(BusinessVertical vertical) const {
  return !verticals || verticals->contains(businessVerticalWireName(vertical));
}

QString PosHelpGuide::haystack(const QString &language) const {
  QStringList parts{title(language), summary(language)};
  parts.append(language == QLatin1String("bn") ? aliasesBn : aliasesEn);
  if (shortcut) parts.append(*shortcut);
  for (const HelpBlock &block : blocks) {
    if (block.text) parts.append((*block.text)(language));
    if (block.heading) parts.append((*block.heading)(language));
    if (block.shortcut) parts.append(*block.shortcut);
    for (const Localized &item : block.items) parts.append(item(language));
  }
  // Two spaces separate the parts so that a phrase cannot match across a seam: "Hold" followed by
  // "Cart" gives "hold  cart", which does not contain "hold cart".
  return parts.join(QStringLiteral("  ")).toLower();
}

PosHelpRegistry PosHelpRegistry::fromJsonString(const QString &text) {
  const std::optional<Json> document = parseJson(text.toUtf8());
  if (!document || !document->is_object()) throw PosHelpFormatError(QStringLiteral("pos help: not a JSON object"));
  const Json *guides = present(*document, "guides");
  if (!guides || !guides->is_array()) badKey("guides", "a list of objects");
  PosHelpRegistry registry;
  // One malformed guide throws out of the loop and rejects the whole document.
  for (const Json &guide : *guides) registry.guides.append(PosHelpGuide::fromJson(guide));
  return registry;
}

PosHelpRegistry PosHelpRegistry::load() {
  if (cachedRegistry()) return *cachedRegistry();
  ensureBundledResources();
  QFile file(QStringLiteral(":/assets/help/pos_help_guides.json"));
  if (!file.open(QIODevice::ReadOnly)) throw PosHelpFormatError(QStringLiteral("pos help: the guides are missing"));
  PosHelpRegistry registry = fromJsonString(QString::fromUtf8(file.readAll()));
  // Stored only after the parse succeeded; a throw above leaves the cache empty, and the next call
  // reads the file again.
  cachedRegistry() = registry;
  return registry;
}

std::optional<PosHelpGuide> PosHelpRegistry::findGuide(const QString &id) const {
  // With duplicate ids the first guide in document order wins.
  for (const PosHelpGuide &guide : guides) {
    if (guide.id == id) return guide;
  }
  return std::nullopt;
}

QList<PosHelpGuide> PosHelpRegistry::guidesForVertical(BusinessVertical vertical) const {
  QList<PosHelpGuide> applying;
  for (const PosHelpGuide &guide : guides) {
    if (guide.appliesToVertical(vertical)) applying.append(guide);
  }
  return applying;
}

// Adds up both languages. The shortcut has no language, so a hit on it counts in both passes: a
// query found only there scores 25 + 25 = 50. Several matching aliases still add 30 once per
// language.
int PosHelpRegistry::score(const PosHelpGuide &guide, const QString &q) {
  int total = 0;
  for (const QString &language : {QStringLiteral("en"), QStringLiteral("bn")}) {
    if (containsLower(guide.title(language), q)) total += 100;
    if (containsLower(guide.summary(language), q)) total += 40;
    const QStringList &aliases = language == QLatin1String("bn") ? guide.aliasesBn : guide.aliasesEn;
    if (std::any_of(aliases.begin(), aliases.end(), [&](const QString &alias) { return containsLower(alias, q); })) {
      total += 30;
    }
    if (guide.shortcut && containsLower(*guide.shortcut, q)) total += 25;
    // The full-text fallback applies only while nothing has scored yet, so it is granted at most
    // once. A guide whose English body alone matches ends at 10; a Bengali title hit after that
    // raises it to 110.
    if (total == 0 && guide.haystack(language).contains(q)) total = 10;
  }
  return total;
}

QList<PosHelpGuide> PosHelpRegistry::search(const QList<PosHelpGuide> &guides, const QString &query) {
  const QString q = query.trimmed().toLower();
  // An empty query would be contained in every text, so the list is handed back unranked.
  if (q.isEmpty()) return guides;
  QList<std::pair<int, qsizetype>> scored;
  for (qsizetype i = 0; i < guides.size(); ++i) {
    if (const int s = score(guides[i], q); s > 0) scored.append({s, i});
  }
  // Only scores are compared, and the stable sort keeps ties in list order: scores 40, 100, 40 for
  // guides 0, 1, 2 give the order 1, 0, 2.
  std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  QList<PosHelpGuide> hits;
  for (const auto &[s, i] : scored) hits.append(guides[i]);
  return hits;
}

QList<PosHelpCategoryGroup> PosHelpRegistry::groupByCategory(const QList<PosHelpGuide> &guides) {
  QList<PosHelpCategoryGroup> groups;
  for (const QString &category : posHelpCategoryOrder()) {
    PosHelpCategoryGroup group{category, {}};
    for (const PosHelpGuide &guide : guides) {
      if (guide.category == category) group.guides.append(guide);
    }
    // Categories without guides are dropped, so the result may hold fewer groups than there are
    // categories.
    if (!group.guides.isEmpty()) groups.append(group);
  }
  return groups;
}

QStringList posHelpCategoryOrder() {
  QStringList ids;
  for (const CategoryLabel &category : kCategories) ids.append(QString::fromLatin1(category.id));
  return ids;
}

Localized posHelpCategoryLabel(const QString &category) {
  for (const CategoryLabel &label : kCategories) {
    // The labels go through fromUtf8 because the Bengali ones are not Latin-1.
    if (category == QLatin1String(label.id)) return Localized{QString::fromUtf8(label.en), QString::fromUtf8(label.bn)};
  }
  // An unknown category shows its own id in both languages.
  return Localized{category, category};
}

Localized posHelpBadgeLabel(PosHelpBadge badge) {
  if (badge == PosHelpBadge::recommended) return Localized{QStringLiteral("Recommended"), QStringLiteral("সুপারিশকৃত")};
  return Localized{QStringLiteral("Common"), QStringLiteral("সাধারণ")};
}

QString posHelpIconFor(const QString &name) {
  static const QList<std::pair<const char *, const char *>> icons{
      {"cart", "cart3"},          {"search", "search"},           {"shift", "cash-coin"},
      {"quantity", "plus-slash-minus"}, {"discount", "percent"},  {"hold", "pause-circle"},
      {"void", "dash-circle"},    {"customer", "person"},         {"device", "phone"},
      {"payment", "cash-stack"},  {"emi", "calendar-month"},      {"receipt", "receipt-cutoff"},
      {"keyboard", "keyboard"},
  };
  for (const auto &[key, file] : icons) {
    if (name == QLatin1String(key)) return QString::fromLatin1(file);
  }
  return QStringLiteral("question-circle");
}

}  // namespace tavro
