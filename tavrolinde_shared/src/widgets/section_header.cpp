/*
 * Builds a header row once, in its constructor: the title over an optional subtitle in one column,
 * then a button when a label is given. Parts not asked for leave their pointers null. Colours go
 * through the token bindings instead of being fixed here.
 */
#include "tavrolinde_shared/src/widgets/section_header.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

SectionHeader::SectionHeader(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(setup_.insets);
  row->setSpacing(8);

  auto *cell = new QVBoxLayout;
  cell->setSpacing(2);
  title_ = new QLabel(setup_.title, this);
  title_->setObjectName(QStringLiteral("section-header-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleMedium, 600));
  title_->setWordWrap(true);
  bindTextColor(title_, ColorToken::fg);
  cell->addWidget(title_);
  if (setup_.subtitle) {
    subtitle_ = new QLabel(*setup_.subtitle, this);
    subtitle_->setObjectName(QStringLiteral("section-header-subtitle"));
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle_->setWordWrap(true);
    bindTextColor(subtitle_, ColorToken::fgMuted);
    cell->addWidget(subtitle_);
  }
  // The stretch gives the texts all the spare width, which keeps the button at the trailing edge.
  row->addLayout(cell, 1);

  if (setup_.actionLabel) {
    button_ = new QPushButton(*setup_.actionLabel, this);
    button_->setObjectName(QStringLiteral("section-header-action"));
    // Push buttons inside a QDialog are auto-default, so Enter pressed elsewhere in the dialog
    // could otherwise trigger this action.
    button_->setAutoDefault(false);
    button_->setProperty("variant", QStringLiteral("text"));
    // An empty std::function converts to false. Calling one would throw, so the click is also
    // connected only when an action exists.
    button_->setEnabled(static_cast<bool>(setup_.action));
    // The large label style at weight 600 in the accent colour, 12 by 6 of inner space.
    bindStyleSheet(button_, [](const ViraroziColors &c) {
      return QStringLiteral(
                 "QPushButton { color: %1; font-size: 14px; font-weight: 600; padding: 6px 12px; min-height: 48px; }")
          .arg(cssColor(c, ColorToken::accent));
    });
    if (setup_.action) connect(button_, &QPushButton::clicked, this, [this] { setup_.action(); });
    row->addWidget(button_, 0, Qt::AlignVCenter);
  }
}

}  // namespace tavro
