#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

QLabel *paperBadge(const QString &text, ColorToken fg, ColorToken bg, const QString &key, QWidget *parent) {
  QLabel *pill = paperLabel(text, kitTextTheme().labelSmall, fg, key, parent, QFont::DemiBold);
  pill->setWordWrap(false);
  bindStyleSheet(pill, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssColor(colors, fg), cssColor(colors, bg));
  });
  return pill;
}

QLabel *paperLabel(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                   std::optional<int> weight) {
  QLabel *label = entryText(text, style, tone, key, parent);
  if (weight) label->setFont(kitFont(style, weight));
  return label;
}

QString paperDate(qint64 seconds, const QWidget *context) {
  DhakaDateOptions options;
  options.locale = context->locale();
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
}

QWidget *paperMoneyRow(const QString &caption, const QString &amount, const QString &key, bool bold, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const TextStyle &style = kitTextTheme().bodyMedium;
  const std::optional<int> weight = bold ? std::optional<int>(QFont::Bold) : std::nullopt;
  line->addWidget(paperLabel(caption, style, ColorToken::fg, {}, row, weight), 1);
  QLabel *value = paperLabel(amount, style, ColorToken::fg, key, row, weight);
  value->setWordWrap(false);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(value);
  return row;
}

ErrorValue purchasingReadError(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PurchasingFailure<PurchasingError> &error) {
    return ErrorValue(error.error());
  } catch (const PurchasingFailure<PurchasingActionError> &error) {
    return ErrorValue(error.error());
  } catch (const std::exception &error) {
    return ErrorValue(QString::fromUtf8(error.what()));
  } catch (...) {
  }
  return ErrorValue();
}

QPushButton *paperButton(const QString &text, const QString &variant, const QString &key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", variant);
  button->setFixedHeight(48);
  return button;
}

QToolButton *paperBackButton(const QString &key, Router *router, QWidget *page) {
  auto *back = new QToolButton(page);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, page));
  back->setAutoRaise(true);
  const QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, page, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing")); });
  return back;
}

QStackedWidget *paperPageStack(QWidget *page, BusinessPageHeader *header) {
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(header);
  auto *stack = new QStackedWidget(page);
  outer->addWidget(stack, 1);
  return stack;
}

PaperBody paperBody(const QString &key, QWidget *parent) {
  PaperBody body;
  body.scroll = new QScrollArea(parent);
  body.scroll->setObjectName(key);
  body.scroll->setWidgetResizable(true);
  body.scroll->setFrameShape(QFrame::NoFrame);
  body.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body.content = new TonePanel(ColorToken::bg, std::nullopt, 0, body.scroll);
  body.column = new QVBoxLayout(body.content);
  body.column->setContentsMargins(16, 12, 16, 16);
  body.column->setSpacing(12);
  return body;
}

QScrollArea *closePaperBody(const PaperBody &body) {
  body.column->addStretch(1);
  body.scroll->setWidget(body.content);
  return body.scroll;
}

PaperCard paperCard(const QString &key, int spacing, QWidget *parent) {
  PaperCard made;
  made.card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  made.card->setObjectName(key);
  made.column = new QVBoxLayout(made.card);
  made.column->setContentsMargins(16, 14, 16, 14);
  made.column->setSpacing(spacing);
  return made;
}

QHBoxLayout *paperTitleRow(const QString &number, const QString &numberKey, const PaperBadgeLook &status, const QString &statusKey,
                           bool bn, QWidget *card) {
  auto *row = new QHBoxLayout;
  row->setSpacing(6);
  row->addWidget(paperLabel(number, kitTextTheme().titleLarge, ColorToken::fg, numberKey, card, QFont::Bold), 1);
  row->addWidget(paperBadge(trEnBn(bn, status.en, status.bn), status.fg, status.bg, statusKey, card), 0, Qt::AlignTop);
  return row;
}

QWidget *paperLoadingPage(const QString &key, QWidget *parent) {
  auto *page = new QWidget(parent);
  page->setObjectName(key);
  auto *box = new QVBoxLayout(page);
  box->addWidget(new ButtonSpinner(28, ColorToken::accent, page), 0, Qt::AlignCenter);
  return page;
}

void showPaperPage(QStackedWidget *stack, QWidget *&shown, QWidget *page) {
  if (shown) {
    stack->removeWidget(shown);
    shown->hide();
    shown->deleteLater();
  }
  shown = page;
  stack->addWidget(page);
  stack->setCurrentWidget(page);
}

void showPaperBar(QWidget *screen, QWidget *&bar, QWidget *next) {
  if (bar) {
    bar->hide();
    bar->deleteLater();
    bar = nullptr;
  }
  if (next) {
    bar = next;
    screen->layout()->addWidget(next);
    next->show();
  }
}

}  // namespace tavro
