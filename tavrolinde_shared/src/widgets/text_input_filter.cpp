#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace tavro {

namespace text_input_filter_detail {

bool isAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigitChar(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// A validator that never refuses: it rewrites the edited text into what the rule keeps. The line edit
// applies the rewritten text and cursor before it reports the edit, so every listener sees the kept text.
class StrippingValidator final : public QValidator {
 public:
  StrippingValidator(TextInputFilterRule rule, QString current, QObject *parent)
      : QValidator(parent), rule_(std::move(rule)), last_(std::move(current)) {}

  State validate(QString &input, int &pos) const override {
    const FilteredText kept = applyTextInputFilter(rule_, last_, input, pos);
    input = kept.text;
    pos = kept.cursor;
    last_ = kept.text;
    return Acceptable;
  }

 private:
  TextInputFilterRule rule_;
  mutable QString last_;
};

}  // namespace text_input_filter_detail

TextInputFilterRule barcodeInputRule() {
  return {[](QChar c) { return text_input_filter_detail::isAsciiLetterOrDigit(c) || c == u'-'; }, 32};
}

TextInputFilterRule priceInputRule() {
  return {[](QChar c) { return text_input_filter_detail::isAsciiDigitChar(c) || c == u'.'; }, 12};
}

TextInputFilterRule digitsInputRule(int maxLength) { return {text_input_filter_detail::isAsciiDigitChar, maxLength}; }

FilteredText applyTextInputFilter(const TextInputFilterRule &rule, const QString &previous, const QString &edited,
                                  int cursor) {
  cursor = std::clamp(cursor, 0, int(edited.size()));
  QString text;
  text.reserve(edited.size());
  int keptCursor = 0;
  for (int i = 0; i < edited.size(); ++i) {
    if (rule.keep && !rule.keep(edited[i])) continue;
    text.append(edited[i]);
    if (i < cursor) ++keptCursor;
  }
  const int max = rule.maxLength;
  if (max < 0 || text.size() <= max) return {text, keptCursor};

  // The part of the text that the edit inserted lies between what it shares with the text before it at
  // the start and at the end; only that part is cut.
  const int shortest = int(std::min(previous.size(), text.size()));
  int prefix = 0;
  while (prefix < shortest && previous[prefix] == text[prefix]) ++prefix;
  int suffix = 0;
  while (suffix < shortest - prefix && previous[previous.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
    ++suffix;
  }
  if (prefix + suffix > max) {
    // The text before the edit was already too long (set before the filter): keep the start.
    return {text.left(max), std::min(keptCursor, max)};
  }
  const int inserted = int(text.size()) - prefix - suffix;
  const int room = max - prefix - suffix;
  const int dropped = inserted - room;
  QString result = text.left(prefix + room) + text.right(suffix);
  int resultCursor = keptCursor;
  if (resultCursor > prefix + inserted) {
    resultCursor -= dropped;
  } else if (resultCursor > prefix + room) {
    resultCursor = prefix + room;
  }
  return {result, resultCursor};
}

void installTextInputFilter(QLineEdit *edit, TextInputFilterRule rule) {
  edit->setValidator(new text_input_filter_detail::StrippingValidator(std::move(rule), edit->text(), edit));
}

}  // namespace tavro
