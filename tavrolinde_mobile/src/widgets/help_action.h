// The app-bar button that opens the help of a screen's topic. What opening help means is replaceable, so
// the help screens can supply their sheet and tests can see which topic was asked for.
#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

namespace tavro {

using HelpSheetOpener = std::function<void(QWidget *context, const QString &topic)>;
// The function `showHelpSheet` calls; by default it does nothing but log the topic.
HelpSheetOpener &helpSheetOpener();
void showHelpSheet(QWidget *context, const QString &topic);

// Keyed "help-action-<topic>", tooltip "Help for this screen" / "এই স্ক্রিনের সাহায্য".
class HelpAction final : public QToolButton {
 public:
  explicit HelpAction(const QString &topic, QWidget *parent = nullptr);
};

}  // namespace tavro
