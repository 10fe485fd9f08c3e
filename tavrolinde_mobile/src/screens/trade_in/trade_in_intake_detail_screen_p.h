// The widget classes of trade_in_intake_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/trade_in_intake_detail_screen.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class Router;

class TradeInIntakeDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  TradeInIntakeDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);
  // A reference into the screen: copy it before anything that may delete the screen.
  const QString &intakeId() const { return id_; }

 private:
  void showAccess();
  void showValue(const AsyncValue<TradeInIntakeDetail> &value);
  QWidget *content(const TradeInIntakeDetail &detail, QWidget *parent);
  QString resolvedMediaUrl(const QString &mediaUrl) const;

  // Held by reference, so the container must outlive the screen.
  ProviderContainer &container_;
  // Reads as null once the router is destroyed, where a raw pointer would dangle; test it before
  // each use.
  QPointer<Router> router_;
  QString id_;
  bool bengali_ = false;
  // Null at first, like the two pointers below it.
  QWidget *blocked_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
