// The setting cards that other parts of the back office fill: the offers to connect the Claude and ChatGPT
// assistants. Until they are built each is a named view of
// zero size, so the category pages already place them where they belong.
#pragma once

#include <QWidget>

namespace tavro {

class ProviderContainer;

class SettingsPendingSection : public QWidget {
  Q_OBJECT

 public:
  SettingsPendingSection(const char *name, QWidget *parent);
};

#define TAVRO_SETTINGS_PENDING_SECTION(Class, key)                                                  \
  class Class final : public SettingsPendingSection {                                              \
   public:                                                                                         \
    Class(ProviderContainer &, QWidget *parent = nullptr) : SettingsPendingSection(key, parent) {} \
  };

TAVRO_SETTINGS_PENDING_SECTION(ClaudeConnectCard, "settings-claude-connect-card")
TAVRO_SETTINGS_PENDING_SECTION(ChatGptConnectCard, "settings-chatgpt-connect-card")

#undef TAVRO_SETTINGS_PENDING_SECTION

}  // namespace tavro
