// The one input filter of text fields that accept only some characters (barcodes, prices, counts): it
// strips what the field does not take and cuts what is too long instead of refusing the edit, so a pasted
// "ABC 123/x" becomes "ABC123x" rather than nothing, and the cursor stays after the characters it followed.
// A longer paste than the field holds keeps its first characters and never pushes out text already there.
#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QLineEdit;

namespace tavro {

struct TextInputFilterRule {
  std::function<bool(QChar)> keep;  // none: every character is kept
  int maxLength = -1;               // below 0: no limit
};

// ASCII letters, digits and "-", at most 32.
TextInputFilterRule barcodeInputRule();
// ASCII digits and ".", at most 12.
TextInputFilterRule priceInputRule();
// ASCII digits only, at most `maxLength`.
TextInputFilterRule digitsInputRule(int maxLength);

struct FilteredText {
  QString text;
  int cursor = 0;

  bool operator==(const FilteredText &other) const = default;
};

// `edited` (with its cursor) after the rule, given the text the field held before the edit (already within
// the rule). Characters the rule does not keep are dropped; over the limit, the newly inserted characters
// are cut so that the text before and after the edit stays.
FilteredText applyTextInputFilter(const TextInputFilterRule &rule, const QString &previous, const QString &edited,
                                  int cursor);

// Filters every change of `edit`, typed, pasted or set by the program, before `textEdited` and
// `textChanged` report it; the filter is owned by the field.
void installTextInputFilter(QLineEdit *edit, TextInputFilterRule rule);

}  // namespace tavro
