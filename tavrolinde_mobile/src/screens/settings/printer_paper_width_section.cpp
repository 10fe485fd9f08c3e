// The paper width: 58 or 80 mm, for every thermal print of this device.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLabel>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

// Builds both segments, then subscribes to the width and paints once. The buttons hold no truth of
// their own: a click writes to the provider, and refresh() copies the provider's value back onto
// them.
PaperWidthSection::PaperWidthSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("paper-width-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("Paper width"), QStringLiteral("কাগজের প্রস্থ")),
                                        trEnBn(bn, QStringLiteral("How wide receipts print. Default 58mm."),
                                               QStringLiteral("রসিদ কত চওড়া প্রিন্ট হবে। ডিফল্ট ৫৮মিমি।")),
                                        this);
  column->addWidget(frame);
  auto *selector = new QWidget(this);
  selector->setObjectName(QStringLiteral("paper-width-selector"));
  auto *line = new QHBoxLayout(selector);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  auto *group = new QButtonGroup(selector);
  // Exclusive, so a click on the segment already checked cannot uncheck it.
  group->setExclusive(true);
  const auto segment = [&](const char *key, const char *label, ReceiptWidth width) {
    auto *button = new QPushButton(QString::fromLatin1(label), selector);
    button->setObjectName(QString::fromLatin1(key));
    button->setCheckable(true);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setMinimumHeight(40);
    group->addButton(button);
    line->addWidget(button, 1);
    // `width` is captured by value because the parameter is gone by the time of a click. The task
    // is not awaited here, so the repaint comes from the subscription below.
    connect(button, &QPushButton::clicked, this, [this, width] {
      // The selected segment stays selected; only the other one changes the width.
      if (container_.read(paperWidthProvider) == width) return refresh();
      fireAndForget(container_.notifier(paperWidthProvider).setWidth(width), QStringLiteral("settings.paper_width"));
    });
    return button;
  };
  // Both pointers must be set before the first refresh(), which uses them unchecked.
  mm58_ = segment("paper-width-58mm", "58mm", ReceiptWidth::mm58);
  mm80_ = segment("paper-width-80mm", "80mm", ReceiptWidth::mm80);
  frame->body()->addWidget(selector);
  onSettingsChange(this, container_, paperWidthProvider, [this] { refresh(); });
  refresh();
}

void PaperWidthSection::refresh() {
  const bool wide = container_.read(paperWidthProvider) == ReceiptWidth::mm80;
  // An exclusive group ignores unchecking its checked button. From 58 to 80, this line does
  // nothing and the next one checks 80, which unchecks 58; from 80 to 58, this line does both.
  // setChecked does not emit clicked, so no width is written from here.
  mm58_->setChecked(!wide);
  mm80_->setChecked(wide);
  // The chosen segment filled, the other outlined.
  for (QPushButton *segment : {mm58_, mm80_}) {
    segment->setProperty("variant", segment->isChecked() ? QStringLiteral("filled") : QStringLiteral("outlined"));
    // A changed property does not restyle a widget by itself; unpolish and polish make the style
    // sheet match `variant` again.
    segment->style()->unpolish(segment);
    segment->style()->polish(segment);
  }
}

}  // namespace tavro
