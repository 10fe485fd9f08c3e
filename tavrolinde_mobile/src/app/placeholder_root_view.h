#pragma once

#include <QWidget>

namespace tavro {

// The root view until the start-up sequence and the home shell exist: the product's name, centred.
class PlaceholderRootView : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderRootView(QWidget *parent = nullptr);
};

}  // namespace tavro
