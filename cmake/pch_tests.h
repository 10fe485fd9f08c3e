// The tests' precompiled header: the screens' one, GoogleTest and the Qt Test headers the tests include.
// Sources still include what they use.
#pragma once

#include "cmake/pch_screens.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>
