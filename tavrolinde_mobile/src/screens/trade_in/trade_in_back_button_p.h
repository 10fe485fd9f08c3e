// The back arrow the trade-in pages put in their header.
#pragma once

#include <QString>

#include <functional>

class QToolButton;
class QWidget;

namespace tavro {

// Keyed `key`, "Back" in the page's language (`bn`) as its tooltip; `onBack` follows a click.
QToolButton *tradeInBackButton(const QString &key, bool bn, std::function<void()> onBack, QWidget *parent);

}  // namespace tavro
