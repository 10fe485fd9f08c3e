// Finding a test's widgets by object name and class together.
//
// A typed findChild<T> matches by T's meta-object. A class without its own Q_OBJECT has its base's
// meta-object, so the lookup would take any widget of that name (a QLabel for a LineCappedLabel) and the
// test would then read it as the wrong class. These lookups refuse, at compile time, a class that lacks
// Q_OBJECT.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <type_traits>

namespace tavro::test {

template <class T>
inline constexpr bool kHasOwnMetaObject = QtPrivate::HasQ_OBJECT_Macro<std::remove_cv_t<T>>::Value;

// The first child of `root` that is a T named `name` (any name when it is null), as QObject::findChild
// orders them; else null.
template <class T>
T *findNamed(const QObject *root, const QString &name = QString(),
             Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  static_assert(kHasOwnMetaObject<T>, "a class looked up by findChild needs its own Q_OBJECT");
  return root ? root->findChild<T *>(name, options) : nullptr;
}

// Every child of `root` that is a T, named `name` (any name when it is null), in QObject::findChildren's order.
template <class T>
QList<T *> findAllNamed(const QObject *root, const QString &name = QString(),
                        Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  static_assert(kHasOwnMetaObject<T>, "a class looked up by findChildren needs its own Q_OBJECT");
  return root ? root->findChildren<T *>(name, options) : QList<T *>();
}

}  // namespace tavro::test
