// Marks a label as a heading for accessibility services (screen readers list and jump between headings).
#pragma once

class QLabel;

namespace tavro {

void markAccessibleHeading(QLabel *label);

}  // namespace tavro
