// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object as the program makes it: Qt is given the
// program's name alone, so that names among the program's arguments that
// look like Qt's own options ("-reverse" after "--") change nothing.

#include "app/qt_arguments.h"

#include <QApplication>
#include <QTest>

class QtArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void qtSeesOnlyTheProgramName();
};

void QtArgumentsTest::qtSeesOnlyTheProgramName()
{
    QCOMPARE(QCoreApplication::arguments(), QStringList{QStringLiteral("mustergenerator")});
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(!QGuiApplication::isRightToLeft());
}

// Made here as main() makes it, from arguments that a user may give after
// "--": names of pattern files that happen to be Qt's options.
int main(int argc, char *argv[])
{
    char program[] = "mustergenerator";
    char dashes[] = "--";
    char reverse[] = "-reverse";
    char styleSheet[] = "-stylesheet=/nowhere.qss";
    char *programArguments[] = {program, dashes, reverse, styleSheet, nullptr};

    QtArguments qtArguments(4, programArguments);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    QtArgumentsTest test;
    // The test's own options (e.g. -o) come from its real arguments.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_arguments.moc"
