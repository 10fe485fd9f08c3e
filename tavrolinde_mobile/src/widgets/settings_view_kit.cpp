/*
 * Builds the labels, confirm dialog and link opener that settings pages share, and handles what
 * happens when a card empties, loses its focused control or is rebuilt. Text goes in as plain
 * text, and colours are bound to tokens rather than set once. A failed link ends in the same
 * notice that settingsSnack shows. The confirm dialog is a coroutine: it builds its content on
 * demand, waits for the route to close and turns the result into a plain bool.
 */
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

namespace tavro {

namespace settings_view_kit_detail {

class SettingsElidedLabel final : public QLabel {
 public:
  SettingsElidedLabel(QString text, QWidget *parent) : QLabel(parent), full_(std::move(text)) {
    setTextFormat(Qt::PlainText);
    // Ignored lets the layout alone decide the width, so cutting the text in resizeEvent can't
    // change the width it was cut for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QLabel::setText(full_);
  }
  QSize minimumSizeHint() const override { return {24, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    // Cuts from full_, not from the text now shown, so a label that grows wider gets its lost
    // letters back.
    const QString shown = fitText(fontMetrics(), full_, width());
    // Setting a label's text asks for a new layout, so an unchanged cut is skipped.
    if (shown != text()) QLabel::setText(shown);
  }

 private:
  QString full_;
};

}  // namespace settings_view_kit_detail

QLabel *settingsElidedLabel(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color,
                            QWidget *parent) {
  auto *label = new settings_view_kit_detail::SettingsElidedLabel(text, parent);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, color);
  return label;
}

QLabel *settingsLabel(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color,
                      QWidget *parent, bool wrap) {
  QLabel *label = plainTextLabel(text, style, color, parent, weight);
  label->setWordWrap(wrap);
  return label;
}

void settingsSnack(QWidget *context, const QString &message) { showAppSnackBarOn(context, message); }

QWidget *settingsEmptyBox(const QString &name, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(name);
  setSettingsCardEmpty(box, true);
  return box;
}

void openSettingsLink(QWidget *context, ProviderContainer &container, const QString &url) {
  const bool bengali = isBengaliContext(context);
  bool opened = false;
  try {
    // StrictMode leaves a malformed address as an invalid QUrl instead of repairing it.
    const QUrl parsed(url, QUrl::StrictMode);
    const std::shared_ptr<UrlLauncher> launcher = container.read(urlLauncherProvider);
    // The order matters: launch runs only for a launchable address and a non-null launcher, and a
    // false from any of the three leads to the notice.
    opened = isLaunchableUrl(parsed) && launcher && launcher->launch(parsed);
  } catch (...) {
    opened = false;
  }
  if (!opened) settingsSnack(context, trEnBn(bengali, QStringLiteral("Could not open"), QStringLiteral("খোলা যায়নি")));
}

QCoro::Task<bool> askSettingsConfirm(QWidget *context, SettingsConfirm setup) {
  // The builder holds its own copy of setup, while the route is taken by reference and must
  // outlive the buttons' clicks.
  ModalContentBuilder<bool> build = [setup](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settings-confirm-dialog"));
    content->setMinimumWidth(360);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel *title = settingsLabel(setup.title, kitTextTheme().titleLarge, 700, ColorToken::fg, content, true);
    title->setObjectName(QStringLiteral("settings-confirm-title"));
    QLabel *message = settingsLabel(setup.message, kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, content, true);
    message->setObjectName(QStringLiteral("settings-confirm-message"));
    if (!setup.icon.isEmpty()) {
      auto *glyph = new QLabel(content);
      glyph->setObjectName(QStringLiteral("settings-confirm-icon"));
      glyph->setPixmap(themedPixmap(setup.icon, setup.iconColor, 28, content));
      column->addWidget(glyph);
    }
    column->addWidget(title);
    column->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(setup.cancelLabel, content);
    cancel->setObjectName(QStringLiteral("settings-confirm-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(setup.confirmLabel, content);
    confirm->setObjectName(setup.confirmKey);
    confirm->setProperty("variant", QStringLiteral("filled"));
    confirm->setAutoDefault(false);
    if (setup.danger) {
      bindStyleSheet(confirm, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
            .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
      });
    }
    // With content as the context object, the connection ends when the dialog's content is
    // destroyed.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, build);
  // A sheet closed without an answer gives nullopt, which counts as a refusal.
  co_return answer.value_or(false);
}

void setSettingsCardEmpty(QWidget *card, bool empty) {
  if (empty) {
    card->setFixedSize(0, 0);
    card->hide();
  } else {
    // setFixedSize(0, 0) set both the minimum and the maximum, so both must be lifted before the
    // card can grow. A minimum size the card had earlier is not restored.
    card->setMinimumSize(0, 0);
    card->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    card->show();
  }
}

// Call this before the control is disabled or removed, while it still has the focus. Focus outside
// the section, or already on the section itself, stays where it is.
void keepSettingsFocus(QWidget *section) {
  QWidget *focused = QApplication::focusWidget();
  if (section && focused && focused != section && section->isAncestorOf(focused)) section->setFocus(Qt::OtherFocusReason);
}

void clearSettingsLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // deleteLater waits for the event loop, so the widget is hidden now, and one whose own
      // signal led here outlives its handler.
      widget->hide();
      widget->deleteLater();
    }
    // A nested layout is its own item, so it is emptied first and then freed by the delete below.
    if (QLayout *inner = item->layout()) clearSettingsLayout(inner);
    delete item;
  }
}

}  // namespace tavro
