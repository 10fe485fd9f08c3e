/*
 * Puts a two-button question into a modal sheet and waits for its answer, and makes the lines of a
 * card pressable as one button. askDetailConfirm() gives the sheet a builder; the button pressed
 * closes the route with its value, which becomes the task's result. DetailTapArea is sized by the
 * layout put on it, lets presses fall through its children to itself and paints nothing but a
 * focus outline.
 */
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

QCoro::Task<std::optional<bool>> askDetailConfirm(QWidget *context, DetailConfirmSetup setup) {
  // `setup` is copied into the builder, so the texts and keys are there whenever the sheet calls
  // it.
  ModalContentBuilder<bool> build = [setup](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(setup.key);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(setup.title, content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    title->setWordWrap(true);
    bindTextColor(title, ColorToken::fg);
    auto *body = new QLabel(setup.text, content);
    body->setWordWrap(true);
    body->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(body, ColorToken::fgMuted);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(setup.cancelLabel, content);
    cancel->setObjectName(setup.key + QStringLiteral("-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(setup.confirmLabel, content);
    confirm->setObjectName(setup.confirmKey);
    confirm->setProperty("variant", setup.filled ? QStringLiteral("filled") : QStringLiteral("text"));
    // Filled and destructive paints the button's fill in the danger colour; destructive alone
    // colours just its label. Without `destructive` the variant's own colours stay.
    if (setup.destructive && setup.filled) {
      bindStyleSheet(confirm, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { background-color: %1; color: %2; }")
            .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
      });
    } else if (setup.destructive) {
      bindButtonTextColor(confirm, ColorToken::danger);
    }
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addLayout(actions);
    // Cancel closes with false, not with nothing, which keeps it apart from a dismissal. `route`
    // is held by reference, so it has to live as long as these buttons can be clicked; the
    // connections end with `content`.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  co_return co_await showAppModalSheet<bool>(context, std::move(build));
}

QString detailNeedsConnectionText(bool bn) {
  return trEnBn(bn, QStringLiteral("This needs a connection — try again online."),
                QStringLiteral("এর জন্য সংযোগ দরকার — অনলাইনে আবার চেষ্টা করুন।"));
}

DetailTapArea::DetailTapArea(QWidget *parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Asks the layout anew on each call, so lines added later count; 0 by 0 until a layout is set.
QSize DetailTapArea::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 0); }

void DetailTapArea::paintEvent(QPaintEvent *) {
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(ViraroziColors::of(this).get(ColorToken::accent), 1, Qt::DotLine));
  // A 1-pixel outline reaches one pixel past the rectangle's size: for an area of 100 by 40 it is
  // drawn at 99 by 39, or the right and bottom edges would be cut off.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DetailTapArea::childEvent(QChildEvent *event) {
  QAbstractButton::childEvent(event);
  // The attribute covers a child's own children too, so setting it on direct children is enough.
  // Layouts and other plain objects also arrive here and are passed over before the cast.
  if (event->added() && event->child()->isWidgetType()) {
    static_cast<QWidget *>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

}  // namespace tavro
