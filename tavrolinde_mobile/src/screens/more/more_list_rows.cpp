/*
 * Lays out list rows from ready-made texts: an icon at the left, a stretching column of lines in
 * the middle and an optional trailing part at the right. Both kinds of row build on the same small
 * helpers, which keeps their margins, fonts and object names alike. The widgets are made once in
 * the constructor and an absent optional text gets no widget, so changed data or another language
 * calls for a new row.
 */
#include "tavrolinde_mobile/src/screens/more/more_list_rows_p.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace more_list_rows_detail {

QLabel *leadingIcon(const QString &name, QWidget *parent) {
  auto *icon = new QLabel(parent);
  icon->setFixedSize(24, 24);
  icon->setPixmap(themedPixmap(name, ColorToken::fgMuted, 22, parent));
  return icon;
}

// The colour goes to the label's constructor, so no bindTextColor is needed here as it is in
// plain().
LineCappedLabel *line(const QString &text, int lines, ColorToken color, const TextStyle &style,
                      std::optional<int> weight, QWidget *parent, const char *name) {
  auto *label = new LineCappedLabel(lines, color, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(kitFont(style, weight));
  label->setText(text);
  return label;
}

QLabel *plain(const QString &text, ColorToken color, const QFont &font, QWidget *parent, const char *name) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Without this QLabel guesses the format, and a server text that looks like HTML would be shown
  // as markup instead of as written.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  bindTextColor(label, color);
  return label;
}

QHBoxLayout *rowLayout(QWidget *row) {
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 10, 16, 10);
  layout->setSpacing(14);
  return layout;
}

}  // namespace more_list_rows_detail

// The parameter is moved into texts_ before the body runs, so the body must read texts_; the
// parameter no longer holds the strings.
TwoLineRow::TwoLineRow(TwoLineRowTexts texts, QWidget *parent) : QWidget(parent), texts_(std::move(texts)) {
  using namespace more_list_rows_detail;
  setObjectName(QStringLiteral("worker-list-row"));
  auto *layout = rowLayout(this);
  layout->addWidget(leadingIcon(texts_.icon, this), 0, Qt::AlignTop);
  auto *column = new QVBoxLayout();
  column->setSpacing(2);
  const TextTheme &theme = kitTextTheme();
  column->addWidget(line(texts_.title, 1, ColorToken::fg, theme.bodyMedium, QFont::DemiBold, this, "row-title"));
  column->addWidget(line(texts_.subtitle, 2, ColorToken::fgMuted, theme.bodySmall, std::nullopt, this, "row-subtitle"));
  // The stretch of 1 gives the spare width to the text column, which pushes the trailing text to
  // the right edge.
  layout->addLayout(column, 1);
  if (texts_.trailing) {
    layout->addWidget(plain(*texts_.trailing, ColorToken::fg, kitFont(theme.bodyMedium, QFont::DemiBold), this,
                            "row-trailing"),
                      0, Qt::AlignVCenter);
  }
}

SupplierRow::SupplierRow(SupplierRowTexts texts, bool bengali, QWidget *parent)
    : QWidget(parent), texts_(std::move(texts)) {
  using namespace more_list_rows_detail;
  setObjectName(QStringLiteral("worker-list-row"));
  auto *layout = rowLayout(this);
  layout->addWidget(leadingIcon(QStringLiteral("building"), this), 0, Qt::AlignTop);
  auto *column = new QVBoxLayout();
  column->setSpacing(2);
  const TextTheme &theme = kitTextTheme();
  column->addWidget(line(texts_.title, 1, ColorToken::fg, theme.bodyMedium, QFont::DemiBold, this, "row-title"));
  column->addWidget(line(texts_.contactLine, 1, ColorToken::fgMuted, theme.bodySmall, std::nullopt, this, "row-subtitle"));
  if (texts_.openingLine) {
    QFont small = kitFont(theme.bodySmall);
    small.setPixelSize(12);
    auto *opening = line(*texts_.openingLine, 1, ColorToken::fgMuted, theme.bodySmall, std::nullopt, this, "row-opening");
    // line() has already set the body-small font; this replaces it with the same font at 12 px.
    opening->setFont(small);
    column->addWidget(opening);
  }
  layout->addLayout(column, 1);

  auto *trailing = new QVBoxLayout();
  trailing->setSpacing(2);
  auto *chip = new QLabel(trEnBn(bengali, texts_.archived ? QStringLiteral("Archived") : QStringLiteral("Active"),
                                 texts_.archived ? QStringLiteral("আর্কাইভড") : QStringLiteral("সক্রিয়")),
                          this);
  chip->setObjectName(QStringLiteral("supplier-status-chip"));
  QFont chipFont = kitFont(theme.labelSmall, QFont::DemiBold);
  chipFont.setPixelSize(11);
  chip->setFont(chipFont);
  // The style function is kept by the binding, so it takes a copy of this one flag and does not
  // depend on the row object.
  const bool archived = texts_.archived;
  bindStyleSheet(chip, [archived](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }")
        .arg(cssColor(colors, archived ? ColorToken::fgMuted : ColorToken::success),
             cssColor(colors, archived ? ColorToken::surfaceSunken : ColorToken::successSubtle));
  });
  trailing->addWidget(chip, 0, Qt::AlignRight);
  // Terms stand under the chip and are left out when the texts carry none.
  if (texts_.terms) {
    QFont small = kitFont(theme.bodySmall);
    small.setPixelSize(12);
    trailing->addWidget(plain(*texts_.terms, ColorToken::fgMuted, small, this, "row-terms"), 0, Qt::AlignRight);
  }
  // The stretch at the end takes up the spare height, so the chip and terms stay at the top, level
  // with the title.
  trailing->addStretch();
  layout->addLayout(trailing);
}

}  // namespace tavro
