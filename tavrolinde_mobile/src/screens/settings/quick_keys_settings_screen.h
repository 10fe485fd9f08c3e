// The quick keys page: up to sixty products pinned as tiles on the counter, found in the device's own
// catalogue, put in order and saved as the shop's list. The More hub shows it on its page stack, outside
// the router, and hears when it closes.
#pragma once

#include <functional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The page; `onClose` runs with it when the user leaves it with its back button (after confirming unsaved
// edits).
QWidget *makeQuickKeysSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr,
                                     std::function<void(QWidget *page)> onClose = {});

}  // namespace tavro
