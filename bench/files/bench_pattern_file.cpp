// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Time of the save and load commands once the file is chosen, on the
// program's window: a normal 24-line file and long files of 10,000 to
// 1,000,000 lines, and the file format alone for comparison. Then the
// largest file the load command reads, one line of 8 MiB: its load, and how
// fast the window answers afterwards.
#include "pattern_file_fixture.h"

#include "commands/pattern_file_commands.h"
#include "files/pattern_file.h"
#include "window/form1.h"
#include "window_on_documents.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

class PatternFileBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void save24Lines();
    void load24Lines();
    void loadLongFile_data();
    void loadLongFile();
    void entriesFromBytes_data();
    void entriesFromBytes();
    void loadLongLine();
    void loadMostLines();
    void answerAfterLongLine_data();
    void answerAfterLongLine();

private:
    // A file of one line of digits, as large as the load command reads.
    QString longLineFile();

    QTemporaryDir m_folder;
};

void PatternFileBench::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // A load or save also remembers the file among those used last: in
    // settings of the benchmark's own, not the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("settings"))));
}

// Includes writing a temporary file, syncing it and putting it in place.
void PatternFileBench::save24Lines()
{
    WindowOnDocuments window;
    Form1 &form = window.form;
    const QString path = m_folder.filePath(QStringLiteral("gespeichert.LED"));
    QVERIFY(BenchFiles::writePatternFile(path, 24));
    QVERIFY(loadPatternFrom(form, path));
    QBENCHMARK {
        savePatternTo(form, path);
    }
    QCOMPARE(QFileInfo(path).size(), 96);
}

void PatternFileBench::load24Lines()
{
    WindowOnDocuments window;
    Form1 &form = window.form;
    const QString path = m_folder.filePath(QStringLiteral("muster.LED"));
    QVERIFY(BenchFiles::writePatternFile(path, 24));
    QBENCHMARK {
        loadPatternFrom(form, path);
    }
    QCOMPARE(form.byteList()->rowCount(), 24);
}

void PatternFileBench::loadLongFile_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("10k lines") << 10'000;
    QTest::newRow("100k lines") << 100'000;
    QTest::newRow("1M lines") << 1'000'000;
}

// The whole command on a shown window, until List1 has laid out and
// painted the new entries.
void PatternFileBench::loadLongFile()
{
    QFETCH(int, lines);
    WindowOnDocuments window;
    Form1 &form = window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = m_folder.filePath(QStringLiteral("lang.LED"));
    QVERIFY(BenchFiles::writePatternFile(path, lines));
    QBENCHMARK {
        loadPatternFrom(form, path);
        QApplication::processEvents();
    }
    QCOMPARE(form.byteList()->rowCount(), lines);
}

void PatternFileBench::entriesFromBytes_data()
{
    loadLongFile_data();
}

// The format alone: bytes already in memory to entries.
void PatternFileBench::entriesFromBytes()
{
    QFETCH(int, lines);
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += BenchFiles::lineOf(i);
    QStringList entries;
    QBENCHMARK {
        entries = PatternFile::entriesFromBytes(bytes);
    }
    QCOMPARE(entries.size(), lines);
}

QString PatternFileBench::longLineFile()
{
    const QString path = m_folder.filePath(QStringLiteral("eine Zeile.LED"));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray(PatternFile::LargestLoadedFile, '7'))
                   != PatternFile::LargestLoadedFile)
            return QString();
    }
    return path;
}

// The command until List1 has shown the one long entry.
void PatternFileBench::loadLongLine()
{
    WindowOnDocuments window;
    Form1 &form = window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = longLineFile();
    QVERIFY(!path.isEmpty());
    QBENCHMARK {
        loadPatternFrom(form, path);
        QApplication::processEvents();
    }
    QCOMPARE(form.document().entries().bytesAt(0).size(), PatternFile::LargestLoadedFile);
}

// The other end of what the size limit admits: 8 MiB of line ends alone,
// one empty entry for every byte.
void PatternFileBench::loadMostLines()
{
    WindowOnDocuments window;
    Form1 &form = window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = m_folder.filePath(QStringLiteral("leere Zeilen.LED"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(PatternFile::LargestLoadedFile, '\n')),
                 PatternFile::LargestLoadedFile);
    }
    QBENCHMARK {
        loadPatternFrom(form, path);
        QApplication::processEvents();
    }
    QCOMPARE(form.byteList()->rowCount(), PatternFile::LargestLoadedFile);
}

void PatternFileBench::answerAfterLongLine_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("click on an LED") << "led";
    QTest::newRow("click on the long entry in List1") << "entry";
    QTest::newRow("List1 painted again") << "repaint";
}

// Once the long line is loaded, every click answers at once: the list shows
// only the entry's beginning.
void PatternFileBench::answerAfterLongLine()
{
    QFETCH(QString, action);
    WindowOnDocuments window;
    Form1 &form = window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString path = longLineFile();
    QVERIFY(!path.isEmpty());
    QVERIFY(loadPatternFrom(form, path));
    QApplication::processEvents();

    QListView *list = form.byteListBox();
    const QPoint entry = list->visualRect(form.byteList()->index(0)).center();
    QBENCHMARK {
        if (action == QLatin1String("led"))
            QTest::mouseClick(form.led(50), Qt::LeftButton);
        else if (action == QLatin1String("entry"))
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
        else
            list->viewport()->repaint();
        QApplication::processEvents();
    }
    QCOMPARE(form.document().entries().bytesAt(0).size(), PatternFile::LargestLoadedFile);
}

QTEST_MAIN(PatternFileBench)
#include "bench_pattern_file.moc"
