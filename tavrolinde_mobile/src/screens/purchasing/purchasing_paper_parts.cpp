#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

}  // namespace tavro
