/*
 * Turns the status, category and priority values of support tickets into English or Bengali
 * labels, and a status into badge colours. The three word tables are the single source for both
 * the labels and the choice lists, so a category or priority added to its table also appears among
 * the choices. Lookups compare the value exactly, and each label function decides for itself what
 * an unknown value reads.
 */
#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_mobile/src/screens/support/support_status_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

namespace tavro {

namespace {

// `wire` is the value stored in a ticket and compared in lookups; the other two are shown to the
// user.
struct SupportWord {
  const char *wire;
  const char *en;
  const char *bn;
};

constexpr SupportWord kStatusWords[] = {
    {"open", "Open", "খোলা"}, {"pending", "Pending", "অপেক্ষমাণ"}, {"resolved", "Resolved", "সমাধান হয়েছে"}, {"closed", "Closed", "বন্ধ"}};
// The order matters twice: the choices list it as it stands, and supportCategoryLabel reaches
// "other" by its index.
constexpr SupportWord kCategoryWords[] = {{"pos", "POS", "পিওএস"},          {"inventory", "Inventory", "ইনভেন্টরি"},
                                          {"billing", "Billing", "বিলিং"},    {"sync", "Sync", "সিঙ্ক"},
                                          {"account", "Account", "অ্যাকাউন্ট"}, {"compliance", "Compliance", "সম্মতি"},
                                          {"other", "Other", "অন্যান্য"}};
constexpr SupportWord kPriorityWords[] = {
    {"low", "Low", "নিম্ন"}, {"normal", "Normal", "স্বাভাবিক"}, {"high", "High", "উচ্চ"}, {"urgent", "Urgent", "জরুরি"}};

// The array is taken by reference so that its length N is deduced. The result points into the
// static table and needs no freeing; it is null when nothing matches, as for "Open" with a
// capital.
template <std::size_t N>
const SupportWord *findWord(const SupportWord (&words)[N], const QString &wire) {
  for (const SupportWord &word : words) {
    if (wire == QLatin1String(word.wire)) return &word;
  }
  return nullptr;
}

QString wordText(bool bengali, const SupportWord &word) {
  return trEnBn(bengali, QString::fromUtf8(word.en), QString::fromUtf8(word.bn));
}

template <std::size_t N>
QStringList wiresOf(const SupportWord (&words)[N]) {
  QStringList wires;
  for (const SupportWord &word : words) wires.append(QString::fromLatin1(word.wire));
  return wires;
}

}  // namespace

const QStringList &supportCategories() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QStringList categories = wiresOf(kCategoryWords);
  return categories;
}

const QStringList &supportPriorities() {
  static const QStringList priorities = wiresOf(kPriorityWords);
  return priorities;
}

QString supportStatusLabel(bool bengali, const QString &status) {
  const SupportWord *word = findWord(kStatusWords, status);
  return word ? wordText(bengali, *word) : status;
}

QString supportCategoryLabel(bool bengali, const QString &category) {
  const SupportWord *word = findWord(kCategoryWords, category);
  // Index 6 is the "other" row, the last of seven; a row inserted before it shifts this index.
  return wordText(bengali, word ? *word : kCategoryWords[6]);
}

QString supportPriorityLabel(bool bengali, const QString &priority) {
  const SupportWord *word = findWord(kPriorityWords, priority);
  // Index 1 is "normal", so an unknown priority such as "critical" reads "Normal".
  return wordText(bengali, word ? *word : kPriorityWords[1]);
}

QLocale supportDateLocale(bool bengali) {
  return bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
}

SupportStatusTones supportStatusTones(const QString &status) {
  if (status == QLatin1String("open")) return {ColorToken::info, ColorToken::infoSubtle};
  if (status == QLatin1String("pending")) return {ColorToken::warning, ColorToken::warningSubtle};
  if (status == QLatin1String("resolved")) return {ColorToken::success, ColorToken::successSubtle};
  // Reached by "closed" and by any unknown status.
  return {ColorToken::fgMuted, ColorToken::surfaceSunken};
}

SupportStatusBadge::SupportStatusBadge(const QString &status, bool bengali, QWidget *parent)
    : QLabel(supportStatusLabel(bengali, status), parent), status_(status) {
  setObjectName(QStringLiteral("support-status-badge"));
  setTextFormat(Qt::PlainText);
  setFont(kitFont(kitTextTheme().labelSmall, 600));
  setAlignment(Qt::AlignCenter);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  const SupportStatusTones tones = supportStatusTones(status);
  // The tones are captured by value, so the function does not depend on the constructor's locals.
  // The text colour is worked out together with the background it stands on.
  bindStyleSheet(this, [tones](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }")
        .arg(cssTextColor(colors, tones.text, tones.background), cssColor(colors, tones.background));
  });
}

}  // namespace tavro
