/*
 * Provides a help button whose click goes through showHelpSheet to one replaceable function shared
 * by the whole process.
 */
#include "tavrolinde_mobile/src/widgets/help_action.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QDebug>

namespace tavro {

// Returns a reference to a static created on first use, so assigning to the result replaces the
// opener for all callers.
HelpSheetOpener &helpSheetOpener() {
  static HelpSheetOpener opener = [](QWidget *, const QString &topic) { qInfo() << "help asked for" << topic; };
  return opener;
}

// An opener that was set to an empty function makes this do nothing.
void showHelpSheet(QWidget *context, const QString &topic) {
  if (helpSheetOpener()) helpSheetOpener()(context, topic);
}

HelpAction::HelpAction(const QString &topic, QWidget *parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("help-action-") + topic);
  setIcon(themedIcon(QStringLiteral("question-circle"), ColorToken::fgMuted, this));
  setIconSize({20, 20});
  // The size of the bar's other icon buttons: a target a finger hits, on the same middle line as its neighbours.
  setMinimumSize(40, 40);
  setAutoRaise(true);
  setCursor(Qt::PointingHandCursor);
  setToolTip(trEnBn(parent ? parent : this, QStringLiteral("Help for this screen"), QStringLiteral("এই স্ক্রিনের সাহায্য")));
  watchLocale(this, [this] { setToolTip(trEnBn(this, QStringLiteral("Help for this screen"), QStringLiteral("এই স্ক্রিনের সাহায্য"))); });
  // The opener is looked up at click time, so buttons that already exist use a replacement too.
  connect(this, &QToolButton::clicked, this, [this, topic] { showHelpSheet(this, topic); });
}

}  // namespace tavro
