// A text whose figures a page's rule keeps in ASCII digits in both languages (a countdown of seconds, a code,
// a count written as stored), while the rest of a Bengali page writes its numbers in Bengali digits. Marking
// the widget that shows it says so where a check can read it: the gallery holds every Bengali render to it.
#pragma once

class QWidget;

namespace tavro {

// `widget`'s text keeps ASCII digits in every language.
void keepAsciiDigits(QWidget *widget);
bool keepsAsciiDigits(const QWidget *widget);

}  // namespace tavro
