// The parts of a product's storefront page that the shop writes itself (description, key points, questions
// and answers, the specification sheet) and every rule about them that is not a screen: the stored text
// forms and their readers and writers, the limits, the reasons a page cannot be saved, the warnings on
// specification titles, the test for prose, and the rescue of description text typed into the sheet.
// Readers are total: anything missing, blank, malformed or of the wrong shape gives an empty list or none.
// Lengths count UTF-16 code units; trimming strips Unicode white space and U+FEFF.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tavro {

struct SpecRow {
  QString label;
  QString value;

  bool operator==(const SpecRow &) const = default;
};

struct SpecSection {
  QString section;  // the title; may be empty
  QList<SpecRow> rows;

  bool operator==(const SpecSection &) const = default;
};

struct FaqEntry {
  QString q;
  QString a;

  bool operator==(const FaqEntry &) const = default;
};

enum class SaveBlocker { specSectionEmpty, faqHalf, keyPointTooLong, descriptionTooLong };
enum class SectionTitleWarning { looksLikeDescription, tooLong };
enum class RescueRule { r1, r2 };
enum class StorefrontBlock { listedOff, notActive, recalled, noPrice, noUnitsInStock };
enum class WebsitePagePhase { idle, saving, publishing, unconfirmed, published, settled };

struct SpecRescueCandidate {
  RescueRule rule = RescueRule::r1;
  QString text;                  // what moves into the description
  QList<SpecSection> sections;   // the sheet after the move

  bool operator==(const SpecRescueCandidate &) const = default;
};

struct RescueSnapshot {
  QList<SpecSection> sections;  // the sheet before the move
  QString text;                 // the description before the move

  bool operator==(const RescueSnapshot &) const = default;
};

inline constexpr int kWebsiteKeyPointsKept = 8;
inline constexpr int kWebsiteKeyPointLength = 120;
inline constexpr int kWebsiteFaqPairsKept = 10;
inline constexpr int kWebsiteSpecSectionsWritten = 12;
inline constexpr int kWebsiteDescriptionLength = 2000;
inline constexpr int kWebsiteFaqQuestionLength = 200;
inline constexpr int kWebsiteFaqAnswerLength = 1000;

// --- Reading the stored forms ---------------------------------------------------------------------------
QList<SpecSection> parseSpecSheet(const std::optional<QString> &stored);
QList<FaqEntry> parseFaq(const std::optional<QString> &stored);
QStringList parseKeyPoints(const std::optional<QString> &stored);
// The exact wire texts ("listed_off", "not_active", "recalled", "no_price", "no_units_in_stock"); anything
// else, a missing or non-text value included, is none.
std::optional<StorefrontBlock> parseStorefrontBlock(const Json *stored);

// --- Writing them (none when nothing is left to store) -----------------------------------------------------
std::optional<QString> specSheetToJson(const QList<SpecSection> &sections);
std::optional<QString> serializeFaq(const QList<FaqEntry> &entries);
std::optional<QString> serializeKeyPoints(const QStringList &points);

QString keyPointsToText(const QStringList &points);
QStringList textToKeyPoints(const QString &text);

// --- Checks ------------------------------------------------------------------------------------------------
QList<SaveBlocker> saveBlockers(const QString &description, const QList<FaqEntry> &faq, const QStringList &keyPoints,
                                const QList<SpecSection> &sections, bool specSheetOffered);
QList<int> overlongKeyPoints(const QStringList &points);
QList<int> halfFilledFaq(const QList<FaqEntry> &entries);
QList<int> specSheetBlockingErrors(const QList<SpecSection> &sections);
std::optional<SectionTitleWarning> sectionTitleWarning(const QString &title);
QString normalizeSectionTitle(const QString &title);
int wordCount(const QString &text);
bool looksLikeProse(const QString &text);

// "specSectionEmpty", … : the value's own name, used in control keys.
QString saveBlockerName(SaveBlocker blocker);
QString saveBlockerMessage(SaveBlocker blocker, bool bengali);

// --- Rescue ------------------------------------------------------------------------------------------------
std::optional<SpecRescueCandidate> detectSpecRescue(const QList<SpecSection> &sections, const QString &description);
RescueSnapshot snapshotFor(const QList<SpecSection> &sections, const QString &description);

// The decimal text of `value`, in Bengali digits when `bengali` is set.
QString localeDigits(qint64 value, bool bengali);

// --- Length caps of the page's fields ---------------------------------------------------------------------
// Typing and pasting stop at `cap` UTF-16 units: the inserted text is cut (never half a surrogate pair), the
// text around it stays. A text that is already longer (loaded, or set by the program) keeps its own length as
// the limit, so it can only be shortened until it is within the cap.
void capLineEditLength(QLineEdit *edit, int cap);

// A button of the page's editors in the kit's variant ("text", "outlined"), with an optional bundled icon;
// `action` runs on every click.
QPushButton *websitePageButton(const QString &key, const char *variant, const QString &icon, const QString &text,
                               QWidget *parent, std::function<void()> action = {});

// Takes a replaced view out of its parent at once (lookups no longer find it) and deletes it once the event
// that replaced it has finished: a button of that view may be the one whose click is being handled.
void dropWebsitePageWidget(QWidget *widget);

}  // namespace tavro
