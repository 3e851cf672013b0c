// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where pattern files go: the name the save command writes to, and the
// folder the dialogs open in.
#include "files/pattern_file.h"
#include "files/pattern_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks two decisions by their results: the name that PatternFile::savePath makes of a chosen
// name, and the folder that PatternFolder picks. Two of the tests are driven by rows from their
// _data functions. The folder tests build what they need in temporary folders, and the last one
// points HOME at such a folder for a while, so it has to put the old value back.
class PatternFileNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void savePath_data();
    void savePath();
    void folderChoice_data();
    void folderChoice();
    void currentFolderFollowsHome();
};

// The rule these rows fix: ".LED" is appended unless the name already ends in it, in upper, lower
// or mixed case. So "/p/a.Led" stays as it is, while "/p/a.txt" becomes "/p/a.txt.LED" instead of
// losing its own extension.
void PatternFileNamesTest::savePath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");

    QTest::newRow("no extension") << "/p/muster"
                                  << "/p/muster.LED";
    QTest::newRow("already .LED") << "/p/a.LED"
                                  << "/p/a.LED";
    QTest::newRow("lower case .led") << "/p/a.led"
                                     << "/p/a.led";
    QTest::newRow("mixed case .Led") << "/p/a.Led"
                                     << "/p/a.Led";
    QTest::newRow("other extension") << "/p/a.txt"
                                     << "/p/a.txt.LED";
    QTest::newRow(".LED inside the name") << "/p/a.LED.txt"
                                          << "/p/a.LED.txt.LED";
    QTest::newRow("LED without dot") << "/p/aLED"
                                     << "/p/aLED.LED";
    QTest::newRow("longer extension") << "/p/a.LEDS"
                                      << "/p/a.LEDS.LED";
    QTest::newRow("Windows path") << "C:\\LEDs\\lauf"
                                  << "C:\\LEDs\\lauf.LED";
    // Only the end of the whole name counts, not a ".LED" in a folder's name.
    QTest::newRow("folder named .LED") << "/p/x.LED/muster"
                                       << "/p/x.LED/muster.LED";
}

void PatternFileNamesTest::savePath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(PatternFile::savePath(chosen), path);
}

void PatternFileNamesTest::folderChoice_data()
{
    QTest::addColumn<QString>("conventionalName");
    QTest::addColumn<bool>("conventionalChosen");

    QTest::newRow("existing folder") << "LEDs" << true;
    QTest::newRow("missing folder") << "missing" << false;
    QTest::newRow("regular file of that name") << "file" << false;
}

void PatternFileNamesTest::folderChoice()
{
    QFETCH(QString, conventionalName);
    QFETCH(bool, conventionalChosen);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("LEDs")));
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("home")));
    // An ordinary file for the third row: it exists, so a test for mere existence would wrongly
    // choose it as the folder.
    QFile file(root.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QString conventional = root.filePath(conventionalName);
    const QString home = root.filePath(QStringLiteral("home"));
    QCOMPARE(PatternFolder::chooseBetween(conventional, home),
             conventionalChosen ? conventional : home);
}

void PatternFileNamesTest::currentFolderFollowsHome()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // HOME belongs to the whole process, so it is saved here and put back before the comparisons:
    // a failing QCOMPARE returns from the function at once.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));

    const QString withoutLeds = PatternFolder::current();
    // Made between the two calls, so the second result also shows that the first answer was not
    // kept.
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("LEDs")));
    const QString withLeds = PatternFolder::current();

    qputenv("HOME", oldHome);
    QCOMPARE(withoutLeds, home.path());
    QCOMPARE(withLeds, home.filePath(QStringLiteral("LEDs")));
}

QTEST_APPLESS_MAIN(PatternFileNamesTest)
#include "tst_pattern_file_names.moc"
