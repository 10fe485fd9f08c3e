/*
 * Asks a yes-or-no question through a modal sheet and offers two small helpers for money and
 * messages. The coroutine hands the sheet a builder that lays out the icon, the texts and the two
 * buttons; either button closes the route with its answer, and the waiting coroutine turns the
 * result into a plain bool. The helpers fix the options of the shared formatter and the snack bar
 * call. Nothing here keeps state between calls.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

QCoro::Task<bool> askGrnQuestion(QWidget *context, GrnQuestion question) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  // The builder holds its own copy of the question, so the panel does not depend on the life of
  // this coroutine's parameters.
  ModalContentBuilder<bool> build = [question](ModalRoute<bool> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    if (question.icon) {
      auto *icon = new QLabel(panel);
      icon->setPixmap(themedIcon(*question.icon, ColorToken::danger, panel).pixmap(28, 28));
      column->addWidget(icon);
    }
    QLabel *title = entryText(question.title, kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("grn-question-title"), panel);
    title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
    column->addWidget(title);
    column->addWidget(entryText(question.text, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-question-text"), panel));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *no = new QPushButton(question.noLabel, panel);
    no->setObjectName(question.noKey);
    no->setProperty("variant", QStringLiteral("text"));
    // In a QDialog a push button is auto-default and can take Enter; turning that off keeps No
    // from answering that way, while the yes button keeps Qt's setting.
    no->setAutoDefault(false);
    auto *yes = new QPushButton(question.yesLabel, panel);
    yes->setObjectName(question.yesKey);
    yes->setProperty("variant", QStringLiteral("filled"));
    if (question.yesDanger) {
      bindStyleSheet(yes, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px 16px; }")
            .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
      });
    }
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    // The connections have the panel as their context, so they end with it and the captured route
    // is not used by a click after the panel is gone.
    QObject::connect(no, &QPushButton::clicked, panel, [&route] { route.close(false); });
    QObject::connect(yes, &QPushButton::clicked, panel, [&route] { route.close(true); });
    return panel;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, std::move(build), options);
  co_return answer.value_or(false);
}

QString grnDetailMoney(qint64 minor) {
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

void showGrnSnack(QWidget *context, const QString &message) {
  showAppSnackBarOn(context, message);
}

}  // namespace tavro
