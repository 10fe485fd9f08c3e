/*
 * Reminds the cashier to compare pack prices without holding up the sale. mrpRecheckItemsOf picks
 * the matching warnings out of a compliance report and gives each a key; showMrpRecheckDialog
 * shows one input row for each distinct key. The caller gets no answer back, so continuing and
 * dismissing look the same to it.
 */
#include "tavrolinde_mobile/src/screens/pos/mrp_recheck_dialog.h"

#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace tavro {

QList<MrpRecheckItem> mrpRecheckItemsOf(const ComplianceReport &report) {
  QList<MrpRecheckItem> items;
  for (qsizetype i = 0; i < report.warnings.size(); ++i) {
    if (report.warnings.at(i).kind != ComplianceWarningKind::mrpRecheck) continue;
    // The key uses the position in the full warning list, not a count of the matches: if only the
    // second and fourth warnings match, the keys are w1 and w3. The label stays empty, so such a
    // row shows just its field.
    items.append(MrpRecheckItem{QStringLiteral("w") + QString::number(i), QString()});
  }
  return items;
}

namespace mrp_recheck_detail {

QWidget *mrpContent(QWidget *context, const QList<MrpRecheckItem> &items, ModalRoute<bool> &route) {
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("mrp-recheck-dialog"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QString::fromLatin1(icons::warning), ColorToken::warning,
                                    trEnBn(bn, QStringLiteral("Recheck the pack MRP"), QStringLiteral("প্যাকের MRP মিলিয়ে নিন"))));
  column->addWidget(posDialogText(
      content,
      trEnBn(bn, QStringLiteral("The sale will go through. Please check the MRP printed on the pack (optional)."),
             QStringLiteral("বিক্রি সম্পন্ন হবে। প্যাকে ছাপানো MRP মিলিয়ে নিন (ঐচ্ছিক)।")),
      true));
  // One row per distinct key, the first occurrence kept, in input order.
  QSet<QString> seen;
  for (const MrpRecheckItem &item : items) {
    // Keys w1, w1, w3 give two rows. This also keeps the row object names distinct, as they are
    // built from the key.
    if (seen.contains(item.key)) continue;
    seen.insert(item.key);
    auto *row = new QWidget(content);
    row->setObjectName(QStringLiteral("mrp-recheck-row-") + item.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    if (!item.label.isEmpty()) line->addWidget(posDialogText(row, item.label), 1);
    auto *field = new QLineEdit(row);
    field->setPlaceholderText(QStringLiteral("MRP"));
    // Without a label the field takes the stretch and fills the row; with one, the label gets the
    // spare width.
    line->addWidget(field, item.label.isEmpty() ? 1 : 0);
    column->addWidget(row);
  }
  QHBoxLayout *actions = posDialogActions();
  QPushButton *next = posDialogButton(
      content, trEnBn(bn, QStringLiteral("Continue anyway"), QStringLiteral("যেভাবে আছে চালিয়ে যান")),
      QStringLiteral("mrp-recheck-continue"), "filled");
  actions->addWidget(next);
  column->addLayout(actions);
  QObject::connect(next, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

}  // namespace mrp_recheck_detail

QCoro::Task<void> showMrpRecheckDialog(QWidget *context, QList<MrpRecheckItem> items) {
  // Shows nothing for an empty list and returns a task that has no answer. A co_return directly in
  // this function would make it a coroutine, where the plain returns are not allowed, hence the
  // inner lambda. It must capture nothing: the closure is destroyed at the end of this statement,
  // while its coroutine may still be waiting to run.
  if (items.isEmpty()) return discardModalAnswer([]() -> QCoro::Task<std::optional<bool>> { co_return std::nullopt; }());
  AppModalSheetOptions options;
  // Text width plus the two side margins of 24, so 380 gives 428.
  options.desktopMaxWidth = posDialogContentWidth(context, 380) + 48;
  options.scrollableContent = true;
  // The items are copied, since the parameter is gone once the task has been returned.
  ModalContentBuilder<bool> build = [items](ModalRoute<bool> &route) {
    return mrp_recheck_detail::mrpContent(route.context(), items, route);
  };
  return discardModalAnswer(showAppModalSheet<bool>(context, std::move(build), options));
}

}  // namespace tavro
