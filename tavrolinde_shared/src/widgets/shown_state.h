// Which state of its view a widget shows now (a list's loading panel, a licence's expiry mark, the mode of a
// form), kept on the widget as a property named "shown" + the state's enumeration, so that whoever reads the view
// from outside (a test, the gallery's count of the states it has drawn) can tell it without knowing the view.
// The enumeration must be known to the meta-object (Q_ENUM in a class, Q_ENUM_NS in a namespace of its own).
#pragma once

#include <QByteArray>
#include <QMetaEnum>
#include <QVariant>
#include <QWidget>

namespace tavro {

template <typename E>
QByteArray shownStateProperty() {
  return QByteArrayLiteral("shown") + QMetaEnum::fromType<E>().enumName();
}

template <typename E>
void markShownState(QWidget *widget, E state) {
  static_assert(QtPrivate::IsQEnumHelper<E>::Value, "the meta-object must know the state's values (Q_ENUM or Q_ENUM_NS)");
  widget->setProperty(shownStateProperty<E>().constData(), QVariant::fromValue(state));
}

}  // namespace tavro
