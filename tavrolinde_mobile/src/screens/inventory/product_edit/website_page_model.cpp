/*
 * Carries a product page's texts from stored JSON into plain lists, and back from edited lists to
 * JSON. The readers go through pageStoredArray and skip elements of the wrong shape; the writers
 * trim, leave out blank or half-filled items and give none when nothing remains. Because they
 * leave items out without a report, saveBlockers has to see the edited lists before they are
 * serialized. The rescue only proposes a move, as changed copies that the caller applies. The
 * input fields cap length during editing and remember the previous length, so a text that was
 * already too long is not cut on load.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

const QRegularExpression &pageWhitespaceRun() {
  static const QRegularExpression pattern(QString::fromLatin1(kUnicodeWhiteSpaceClass) + QStringLiteral("+"));
  return pattern;
}

// Anchored with \z, so only the run at the very end goes: "details:" becomes "details", while
// "a-b" keeps its hyphen.
const QRegularExpression &pageTrailingPunctuation() {
  static const QRegularExpression pattern(QStringLiteral("[.:;,!?\\x{2014}\\x{2013}-]+\\z"));
  return pattern;
}

// The white space after the full stop is required, so "3.5 mm" is not a break and "Soft. Light"
// is.
const QRegularExpression &pageSentenceBreak() {
  static const QRegularExpression pattern(QStringLiteral("\\.") + QString::fromLatin1(kUnicodeWhiteSpaceClass));
  return pattern;
}

// A danda counts with or without white space after it, but a letter or digit must follow, so a
// single sentence that ends in a danda is no match. The Unicode option widens \s beyond ASCII.
const QRegularExpression &pageBanglaSentenceBreak() {
  static const QRegularExpression pattern(QStringLiteral("\\x{0964}\\s*[\\p{L}\\p{N}]"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

// Compared with the result of normalizeSectionTitle, so an entry must be lower case, single-spaced
// and without closing punctuation, or it can never match.
const QSet<QString> &pageDescriptionWords() {
  static const QSet<QString> words{
      QStringLiteral("description"), QStringLiteral("descriptions"), QStringLiteral("desc"),
      QStringLiteral("details"),     QStringLiteral("detail"),       QStringLiteral("about"),
      QStringLiteral("overview"),    QStringLiteral("product description"), QStringLiteral("বিবরণ"),
      QStringLiteral("বর্ণনা")};
  return words;
}

// The stored text decoded as a JSON array; none for none, blank, undecodable or anything but an array.
std::optional<Json> pageStoredArray(const std::optional<QString> &stored) {
  if (!stored || trimText(*stored).isEmpty()) return std::nullopt;
  std::optional<Json> decoded = parseJson(*stored);
  if (!decoded || !decoded->is_array()) return std::nullopt;
  return decoded;
}

std::string pageUtf8(const QString &text) { return utf8FromQString(text); }

QList<SpecSection> clonePageSections(const QList<SpecSection> &sections) {
  QList<SpecSection> copy;
  copy.reserve(sections.size());
  for (const SpecSection &section : sections) copy.append(SpecSection{section.section, QList<SpecRow>(section.rows)});
  return copy;
}

// Drops a high surrogate left without its partner by a cut; the cursor follows.
void dropLoneHighSurrogates(QString &text, int &cursor) {
  // Runs from the end so that a removal does not shift the positions still to be visited.
  for (int i = int(text.size()) - 1; i >= 0; --i) {
    if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) {
      text.remove(i, 1);
      if (cursor > i) --cursor;
    }
  }
}

// Caps a line edit by rewriting the input in place instead of refusing it. The edit is its parent
// and deletes it. It starts from the text present at construction, so a long stored text must be
// in the edit before the cap is set.
class PageLengthValidator final : public QValidator {
 public:
  PageLengthValidator(QLineEdit *edit, int cap) : QValidator(edit), cap_(cap), last_(edit->text()) {
    // setText is not validated; following every change keeps the text before the next edit known.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { last_ = text; });
  }

  State validate(QString &input, int &pos) const override {
    // The limit shrinks with the text: with a cap of 200 and 230 units present it is 230, after
    // shortening to 210 it is 210, and from 200 down it stays 200.
    const int allowed = std::max(cap_, int(last_.size()));
    if (input.size() <= allowed) return Acceptable;
    FilteredText kept = applyTextInputFilter(TextInputFilterRule{{}, allowed}, last_, input, pos);
    // A cut by units can split a surrogate pair, so the loose half is removed before the text goes
    // back to the edit.
    dropLoneHighSurrogates(kept.text, kept.cursor);
    input = kept.text;
    pos = kept.cursor;
    // Acceptable even after a cut: Invalid would make the line edit reject the whole change, and
    // the part of a paste that fits would be lost.
    return Acceptable;
  }

 private:
  int cap_;
  QString last_;
};

}  // namespace

// --- Reading --------------------------------------------------------------------------------------------------

QList<SpecSection> parseSpecSheet(const std::optional<QString> &stored) {
  QList<SpecSection> sections;
  const std::optional<Json> array = pageStoredArray(stored);
  if (!array) return sections;
  for (const Json &element : *array) {
    if (!element.is_object()) continue;
    SpecSection section;
    // Without a rows array the section goes on with no rows, and its title alone can still keep
    // it.
    if (const Json *rows = asArray(element, "rows")) {
      for (const Json &row : *rows) {
        if (!row.is_object()) continue;
        const std::optional<QString> label = readString(row, "label");
        const std::optional<QString> value = readString(row, "value");
        // Both texts must be present, but they may be blank; they are kept untrimmed here, and
        // specSheetToJson does the trimming and drops incomplete rows.
        if (label && value) section.rows.append(SpecRow{*label, *value});
      }
    }
    section.section = readString(element, "section").value_or(QString());
    // A titled section without rows survives reading, so specSheetBlockingErrors can report it.
    if (section.rows.isEmpty() && trimText(section.section).isEmpty()) continue;
    sections.append(std::move(section));
  }
  return sections;
}

QList<FaqEntry> parseFaq(const std::optional<QString> &stored) {
  QList<FaqEntry> entries;
  const std::optional<Json> array = pageStoredArray(stored);
  if (!array) return entries;
  for (const Json &element : *array) {
    // Counts the pairs kept, not the elements seen, so a skipped element does not use up one of
    // the ten places.
    if (entries.size() >= kWebsiteFaqPairsKept) break;
    if (!element.is_object()) continue;
    const std::optional<QString> q = readString(element, "q");
    const std::optional<QString> a = readString(element, "a");
    if (!q || !a) continue;
    const QString question = trimText(*q);
    const QString answer = trimText(*a);
    if (!question.isEmpty() && !answer.isEmpty()) entries.append(FaqEntry{question, answer});
  }
  return entries;
}

QStringList parseKeyPoints(const std::optional<QString> &stored) {
  QStringList points;
  const std::optional<Json> array = pageStoredArray(stored);
  if (!array) return points;
  for (const Json &element : *array) {
    if (points.size() >= kWebsiteKeyPointsKept) break;
    const std::optional<QString> text = readString(element);
    if (!text) continue;
    const QString point = trimText(*text);
    // Length is not checked here: an overlong point is kept whole and left to overlongKeyPoints.
    if (!point.isEmpty()) points.append(point);
  }
  return points;
}

std::optional<StorefrontBlock> parseStorefrontBlock(const Json *stored) {
  if (!stored) return std::nullopt;
  const std::optional<QString> text = readString(*stored);
  if (!text) return std::nullopt;
  if (*text == QLatin1String("listed_off")) return StorefrontBlock::listedOff;
  if (*text == QLatin1String("not_active")) return StorefrontBlock::notActive;
  if (*text == QLatin1String("recalled")) return StorefrontBlock::recalled;
  if (*text == QLatin1String("no_price")) return StorefrontBlock::noPrice;
  if (*text == QLatin1String("no_units_in_stock")) return StorefrontBlock::noUnitsInStock;
  return std::nullopt;
}

// --- Writing --------------------------------------------------------------------------------------------------

std::optional<QString> specSheetToJson(const QList<SpecSection> &sections) {
  Json out = Json::array();
  for (const SpecSection &section : sections) {
    // Tested against the sections already written, so blank ones that were skipped do not count
    // towards the twelve.
    if (out.size() >= std::size_t(kWebsiteSpecSectionsWritten)) break;
    Json rows = Json::array();
    for (const SpecRow &row : section.rows) {
      const QString label = trimText(row.label);
      const QString value = trimText(row.value);
      if (label.isEmpty() || value.isEmpty()) continue;
      Json object = Json::object();
      object["label"] = pageUtf8(label);
      object["value"] = pageUtf8(value);
      rows.push_back(std::move(object));
    }
    const QString title = trimText(section.section);
    // A title is enough to be written, with an empty rows array; a section without a title needs
    // at least one complete row.
    if (rows.empty() && title.isEmpty()) continue;
    Json object = Json::object();
    object["section"] = pageUtf8(title);
    object["rows"] = std::move(rows);
    out.push_back(std::move(object));
  }
  // None instead of "[]"; parseSpecSheet reads none back as an empty sheet.
  if (out.empty()) return std::nullopt;
  return dumpJson(out);
}

std::optional<QString> serializeFaq(const QList<FaqEntry> &entries) {
  Json out = Json::array();
  for (const FaqEntry &entry : entries) {
    if (out.size() >= std::size_t(kWebsiteFaqPairsKept)) break;
    const QString q = trimText(entry.q);
    const QString a = trimText(entry.a);
    // A pair with one half missing is left out as well, so halfFilledFaq must run on the entries
    // themselves, not on this output.
    if (q.isEmpty() || a.isEmpty()) continue;
    Json object = Json::object();
    object["q"] = pageUtf8(q);
    object["a"] = pageUtf8(a);
    out.push_back(std::move(object));
  }
  if (out.empty()) return std::nullopt;
  return dumpJson(out);
}

std::optional<QString> serializeKeyPoints(const QStringList &points) {
  Json out = Json::array();
  for (const QString &point : points) {
    if (out.size() >= std::size_t(kWebsiteKeyPointsKept)) break;
    const QString trimmed = trimText(point);
    // Written at full length even above 120 units; the limit is enforced by saveBlockers.
    if (!trimmed.isEmpty()) out.push_back(pageUtf8(trimmed));
  }
  if (out.empty()) return std::nullopt;
  return dumpJson(out);
}

// One point per line; textToKeyPoints reverses it for points that contain no line break.
QString keyPointsToText(const QStringList &points) { return points.join(QLatin1Char('\n')); }

QStringList textToKeyPoints(const QString &text) {
  QStringList points;
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    // Blank lines are skipped before they count, so a position in the result is the number of the
    // point, not of the line typed.
    if (points.size() >= kWebsiteKeyPointsKept) break;
    const QString trimmed = trimText(line);
    if (!trimmed.isEmpty()) points.append(trimmed);
  }
  return points;
}

// --- Checks ---------------------------------------------------------------------------------------------------

QList<int> overlongKeyPoints(const QStringList &points) {
  QList<int> positions;
  for (int i = 0; i < points.size(); ++i) {
    // Exactly 120 units passes and 121 is reported. Outer white space is not counted, since the
    // writer trims it too. Positions refer to the list as given, blank points included.
    if (trimText(points[i]).size() > kWebsiteKeyPointLength) positions.append(i);
  }
  return positions;
}

QList<int> halfFilledFaq(const QList<FaqEntry> &entries) {
  QList<int> positions;
  for (int i = 0; i < entries.size(); ++i) {
    // True when exactly one half is blank. A pair with both halves blank is not reported, because
    // serializeFaq simply leaves it out.
    if (trimText(entries[i].q).isEmpty() != trimText(entries[i].a).isEmpty()) positions.append(i);
  }
  return positions;
}

QList<int> specSheetBlockingErrors(const QList<SpecSection> &sections) {
  QList<int> positions;
  for (int i = 0; i < sections.size(); ++i) {
    // Untitled sections are not reported, whatever their rows hold.
    if (trimText(sections[i].section).isEmpty()) continue;
    // One row with both halves filled is enough. A section "Size" whose only row is "Width" with a
    // blank value is reported; adding "Height" with "10 cm" clears it.
    const bool complete = std::any_of(sections[i].rows.begin(), sections[i].rows.end(), [](const SpecRow &row) {
      return !trimText(row.label).isEmpty() && !trimText(row.value).isEmpty();
    });
    if (!complete) positions.append(i);
  }
  return positions;
}

QList<SaveBlocker> saveBlockers(const QString &description, const QList<FaqEntry> &faq, const QStringList &keyPoints,
                                const QList<SpecSection> &sections, bool specSheetOffered) {
  QList<SaveBlocker> blockers;
  // Measured untrimmed, unlike the key points: 2000 units pass, 2001 block, and trailing spaces
  // count.
  if (description.size() > kWebsiteDescriptionLength) blockers.append(SaveBlocker::descriptionTooLong);
  if (!overlongKeyPoints(keyPoints).isEmpty()) blockers.append(SaveBlocker::keyPointTooLong);
  if (!halfFilledFaq(faq).isEmpty()) blockers.append(SaveBlocker::faqHalf);
  // When the sheet is not offered its errors are ignored, so the user is not blocked by something
  // they cannot edit. Each blocker appears at most once, in the order of these tests and not in
  // that of the enum.
  if (specSheetOffered && !specSheetBlockingErrors(sections).isEmpty()) blockers.append(SaveBlocker::specSectionEmpty);
  return blockers;
}

QString normalizeSectionTitle(const QString &title) {
  // "  Product   Description :" is trimmed and lowered to "product   description :", loses its
  // colon, has its runs of spaces collapsed, and ends as "product description". The last trim is
  // needed because removing the colon exposes the space before it.
  QString text = trimText(title).toLower();
  text.remove(pageTrailingPunctuation());
  text.replace(pageWhitespaceRun(), QStringLiteral(" "));
  return trimText(text);
}

int wordCount(const QString &text) {
  // Trimmed first, since white space at either end would make the split yield an empty piece that
  // counts as a word.
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return 0;
  return int(trimmed.split(pageWhitespaceRun()).size());
}

std::optional<SectionTitleWarning> sectionTitleWarning(const QString &title) {
  const QString trimmed = trimText(title);
  if (trimmed.isEmpty()) return std::nullopt;
  // Tested before the length, so a title that matches a description word gets this warning even if
  // it would also be too long.
  if (pageDescriptionWords().contains(normalizeSectionTitle(trimmed))) return SectionTitleWarning::looksLikeDescription;
  // Either limit is enough: 48 units in 8 words passes, while 49 units or 9 words gives the
  // warning.
  if (trimmed.size() > 48 || wordCount(trimmed) > 8) return SectionTitleWarning::tooLong;
  return std::nullopt;
}

bool looksLikeProse(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return false;
  // From 121 units on, length alone decides; up to 120 there must be a sentence break inside the
  // text. Because of the trim, "Soft cotton." is not prose, but "Soft cotton. Machine wash." is.
  if (trimmed.size() > 120) return true;
  return trimmed.contains(pageSentenceBreak()) || trimmed.contains(pageBanglaSentenceBreak());
}

QString saveBlockerName(SaveBlocker blocker) {
  // No default case, so a compiler can warn when a new enum value is not handled; the return after
  // the switch covers values outside the enum.
  switch (blocker) {
    case SaveBlocker::specSectionEmpty: return QStringLiteral("specSectionEmpty");
    case SaveBlocker::faqHalf: return QStringLiteral("faqHalf");
    case SaveBlocker::keyPointTooLong: return QStringLiteral("keyPointTooLong");
    case SaveBlocker::descriptionTooLong: return QStringLiteral("descriptionTooLong");
  }
  return QString();
}

QString saveBlockerMessage(SaveBlocker blocker, bool bengali) {
  // The limits 120 and 2,000 are written out in both languages, so a change to
  // kWebsiteKeyPointLength or kWebsiteDescriptionLength needs these texts changed as well.
  switch (blocker) {
    case SaveBlocker::specSectionEmpty:
      return trEnBn(bengali, QStringLiteral("A specification section has a name but no rows. Add a row, or remove the section."),
                    QStringLiteral("একটি স্পেসিফিকেশন সেকশনের নাম আছে কিন্তু কোনো সারি নেই। একটি সারি যোগ করুন, অথবা সেকশনটি মুছে ফেলুন।"));
    case SaveBlocker::faqHalf:
      return trEnBn(bengali, QStringLiteral("A question is missing its answer (or the other way round) — both halves are needed."),
                    QStringLiteral("একটি প্রশ্নের উত্তর নেই (অথবা উত্তরের প্রশ্ন নেই) — দুটোই লাগবে।"));
    case SaveBlocker::keyPointTooLong:
      return trEnBn(bengali, QStringLiteral("A key point is too long — keep each one under 120 characters."),
                    QStringLiteral("একটি মূল বৈশিষ্ট্য অনেক লম্বা — প্রতিটি ১২০ অক্ষরের মধ্যে রাখুন।"));
    case SaveBlocker::descriptionTooLong:
      return trEnBn(bengali, QStringLiteral("The description is too long — keep it under 2,000 characters."),
                    QStringLiteral("বিবরণ অনেক লম্বা — ২,০০০ অক্ষরের মধ্যে রাখুন।"));
  }
  return QString();
}

// --- Rescue ---------------------------------------------------------------------------------------------------

std::optional<SpecRescueCandidate> detectSpecRescue(const QList<SpecSection> &sections, const QString &description) {
  // Any description that is not blank rules out a rescue, so the moved text cannot replace
  // something already written. After that the sections are tried in order and the first match is
  // returned.
  if (!trimText(description).isEmpty()) return std::nullopt;
  for (int i = 0; i < sections.size(); ++i) {
    const QString title = trimText(sections[i].section);
    if (title.isEmpty()) continue;
    // First rule: the title names a description, so the rows hold the text. Rows ("Fabric",
    // "Cotton") and ("", "Soft weave") become the lines "Fabric: Cotton" and "Soft weave".
    if (pageDescriptionWords().contains(normalizeSectionTitle(title))) {
      QStringList lines;
      for (const SpecRow &row : sections[i].rows) {
        const QString label = trimText(row.label);
        const QString value = trimText(row.value);
        if (!label.isEmpty() && !value.isEmpty()) {
          lines.append(label + QStringLiteral(": ") + value);
        } else if (!value.isEmpty()) {
          lines.append(value);
        } else if (!label.isEmpty()) {
          lines.append(label);
        }
      }
      const QString prose = lines.join(QLatin1Char('\n'));
      // Only blank rows means there is nothing to move, so the search goes on with the next
      // section.
      if (prose.isEmpty()) continue;
      // The edit is made on a copy; the caller's sheet stays as it was until the candidate is
      // applied.
      QList<SpecSection> rest = clonePageSections(sections);
      rest.removeAt(i);
      return SpecRescueCandidate{RescueRule::r1, prose, rest};
    }
    // Second rule: the title itself is the text. Both limits must be met, unlike in
    // sectionTitleWarning: 61 units in 8 words qualifies, 61 units in 7 words does not.
    if (title.size() > 60 && title.split(pageWhitespaceRun()).size() >= 8) {
      QList<SpecSection> kept = clonePageSections(sections);
      // The section keeps its rows under an empty title. If it has none, specSheetToJson leaves it
      // out.
      kept[i].section = QString();
      return SpecRescueCandidate{RescueRule::r2, title, kept};
    }
  }
  return std::nullopt;
}

RescueSnapshot snapshotFor(const QList<SpecSection> &sections, const QString &description) {
  // The description is stored untrimmed, so that putting it back restores exactly what was typed.
  return RescueSnapshot{clonePageSections(sections), description};
}

QString localeDigits(qint64 value, bool bengali) {
  // QString::number adds no group separators, so 2000 gives "2000" and not "2,000".
  const QString text = QString::number(value);
  return bengali ? toBnDigits(text) : text;
}

// --- Fields ---------------------------------------------------------------------------------------------------

void capLineEditLength(QLineEdit *edit, int cap) { edit->setValidator(new PageLengthValidator(edit, cap)); }

// Heights come from the font at construction and are not recomputed later. With a line spacing of
// 20, a frame width of 1 and a document margin of 4, the extra is 2 + 8 = 10, so 2 to 5 lines
// gives 50 to 110 pixels.
PageTextEdit::PageTextEdit(int cap, int minLines, int maxLines, QWidget *parent) : QPlainTextEdit(parent), cap_(cap) {
  // Tab moves on to the next field instead of inserting a tab character.
  setTabChangesFocus(true);
  const int line = fontMetrics().lineSpacing();
  const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
  setMinimumHeight(line * minLines + frame);
  setMaximumHeight(line * maxLines + frame);
  connect(document(), &QTextDocument::contentsChange, this, &PageTextEdit::onContentsChange);
}

void PageTextEdit::loadText(const QString &text) {
  // The flag makes onContentsChange return at once, so setPlainText is not cut. That also skips
  // its bookkeeping, which is why lastLength_ is set by hand below; otherwise the next keystroke
  // in a long text would be measured against the cap alone.
  cutting_ = true;
  setPlainText(text);
  cutting_ = false;
  lastLength_ = text.size();
}

// Cuts the excess from the end of what was just inserted, leaving the text around it alone. With a
// cap of 10, pasting "12345" after "abc" in "abcdefgh" makes 13 units; end is 8 and start is 8 - 3
// = 5, so "345" goes and "abc12defgh" stays.
void PageTextEdit::onContentsChange(int position, int /*removed*/, int added) {
  if (cutting_) return;
  const QString text = toPlainText();
  const qsizetype allowed = std::max<qsizetype>(cap_, lastLength_);
  // A negative cap means no limit, and a pure deletion is never cut.
  if (cap_ >= 0 && text.size() > allowed && added > 0) {
    // The reported count can run past the plain text, so the end is clamped before it is used as a
    // cursor position.
    const int end = std::min<int>(position + added, int(text.size()));
    int start = std::max<int>(position, end - int(text.size() - allowed));
    // If the cut would begin between the halves of a surrogate pair, it starts one unit earlier
    // and takes both.
    if (start > 0 && text[start - 1].isHighSurrogate()) --start;
    // Removing the text emits contentsChange again; without the flag this method would re-enter
    // itself in the middle of the cut.
    cutting_ = true;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cutting_ = false;
    lastLength_ = toPlainText().size();
    return;
  }
  lastLength_ = text.size();
}

FaqCtl::FaqCtl(const QString &q, const QString &a)
    : question_(new QLineEdit), answer_(new PageTextEdit(kWebsiteFaqAnswerLength, 2, 5)) {
  // Order matters: the question is set before its cap, so one longer than 200 units keeps its
  // length as the limit, and both texts are in place before the signals are connected.
  question_->setText(q);
  capLineEditLength(question_, kWebsiteFaqQuestionLength);
  answer_->loadText(a);
  // The field is the connection's context, so the connection ends with the field. The lambda holds
  // this object's address, which stays valid because the destructor deletes both fields.
  QObject::connect(question_, &QLineEdit::textChanged, question_, [this] {
    if (onChanged) onChanged();
  });
  QObject::connect(answer_, &QPlainTextEdit::textChanged, answer_, [this] {
    if (onChanged) onChanged();
  });
}

FaqCtl::~FaqCtl() {
  // Cleared first, so nothing emitted while the fields are torn down reaches the owner. If a
  // parent view has already deleted a field, its QPointer is null and the delete does nothing.
  onChanged = nullptr;
  delete question_.data();
  delete answer_.data();
}

FaqEntry FaqCtl::entry() const {
  // A field already deleted with its view reads as empty text, so this can be called after the
  // view is gone.
  return FaqEntry{question_ ? question_->text() : QString(), answer_ ? answer_->toPlainText() : QString()};
}

QPushButton *websitePageButton(const QString &key, const char *variant, const QString &icon, const QString &text,
                               QWidget *parent, std::function<void()> action) {
  auto *button = icon.isEmpty() ? new QPushButton(text, parent)
                                : new QPushButton(themedIcon(icon, ColorToken::accent, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // Otherwise Enter in a dialog could click this button.
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  // An empty action is not connected, because calling an empty std::function throws.
  if (action) QObject::connect(button, &QPushButton::clicked, button, std::move(action));
  return button;
}

void dropWebsitePageWidget(QWidget *widget) {
  if (!widget) return;
  // Without a parent the widget would count as a window of its own, so it is hidden before it is
  // detached. From then on only deleteLater frees it.
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

// --- Notice ---------------------------------------------------------------------------------------------------

WebsitePageNotice::WebsitePageNotice(ColorToken background, const QString &text, std::optional<ColorToken> textTone,
                                     QWidget *extra, QWidget *parent)
    : QWidget(parent) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(background, std::nullopt, 10, this);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  label_ = new QLabel(text, panel);
  label_->setObjectName(QStringLiteral("website-page-notice-text"));
  // Shows the text literally; by default a label would render text that looks like HTML as rich
  // text.
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(label_, textTone.value_or(ColorToken::fg));
  column->addWidget(label_);
  if (extra) {
    // The banner takes the control over and deletes it with itself. Left alignment keeps the
    // control at its own width instead of stretching it.
    extra->setParent(panel);
    column->addWidget(extra, 0, Qt::AlignLeft);
  }
  outer->addWidget(panel);
}

// As with the other two factories, a banner made without a parent belongs to the caller until it
// is placed in a layout or given one.
WebsitePageNotice *WebsitePageNotice::warning(const QString &text, QWidget *parent) {
  return new WebsitePageNotice(ColorToken::warningSubtle, text, ColorToken::warningStrong, nullptr, parent);
}

WebsitePageNotice *WebsitePageNotice::danger(const QString &text, QWidget *parent) {
  return new WebsitePageNotice(ColorToken::dangerSubtle, text, ColorToken::danger, nullptr, parent);
}

WebsitePageNotice *WebsitePageNotice::info(const QString &text, QWidget *extra, QWidget *parent) {
  return new WebsitePageNotice(ColorToken::infoSubtle, text, std::nullopt, extra, parent);
}

QString WebsitePageNotice::text() const { return label_->text(); }

// Changes the words only; the tones chosen at construction stay.
void WebsitePageNotice::setText(const QString &text) { label_->setText(text); }

}  // namespace tavro
