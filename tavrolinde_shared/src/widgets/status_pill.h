// Where the numbers on screen come from: the live server, offline, syncing, mock data or the cache.
#pragma once

#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>

namespace tavro {

enum class ConnectionStatus { online, offline, syncing, mock, cached };

struct StatusPillStyle {
  QString icon;
  QString english;
  QString bengali;
  ColorToken foreground;
  ColorToken background;
};

StatusPillStyle statusPillStyle(ConnectionStatus status);

class StatusPill final : public TokenPill {
 public:
  explicit StatusPill(ConnectionStatus status, QWidget *parent = nullptr);

  ConnectionStatus status() const { return status_; }
  void setStatus(ConnectionStatus status);

 private:
  void refresh();

  ConnectionStatus status_;
};

}  // namespace tavro
