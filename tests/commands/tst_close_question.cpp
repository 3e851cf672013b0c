// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing the window with a pattern that is not in a file: the question,
// each of its answers, and when it is not asked at all; on the window built
// as the program builds it, with its own dialogs answered as a user would.
#include "pattern_file_commands_fixture.h"

#include "editor/pattern_history.h"
#include "form1_fixture.h"
#include "modal_answerer.h"
#include "sample_patterns.h"
#include "test_files.h"
#include "window/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

class CloseQuestionTest : public PatternFileCommandsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { useHomeOfItsOwn(); }
    void init();
    void cleanup();

    void asksOnlyWhenThePatternIsNotInAFile_data();
    void asksOnlyWhenThePatternIsNotInAFile();
    void theQuestion();
    void discardCloses();
    void cancelKeepsTheWindow();
    void saveWritesTheListAndCloses_data();
    void saveWritesTheListAndCloses();
    void saveThatDoesNotHappenKeepsTheWindow_data();
    void saveThatDoesNotHappenKeepsTheWindow();
    void aSaveGivenNoNameChangesNothing_data();
    void aSaveGivenNoNameChangesNothing();
    void theTakeOverIsOneStepOnceTheNameIsGiven();
    void quittingTheApplicationDoesNotAsk();

private:
    void prepare(const QString &steps);
    // Closes the window, as its close button or Alt+F4 do; whether it
    // closed.
    bool closeWindowAsked();
    QString m_saved;
};

void CloseQuestionTest::init()
{
    buildWindow();
    m_saved = inFolder(QStringLiteral("gespeichert.LED"));
    QVERIFY(writeFile(m_saved, leds1And10File()));
}

// Steps, separated by blanks: "led7" clicks LED 7, "take" takes over,
// "clear" clears, "load" loads the file with LEDs 1 and 10, "save" saves,
// "type" types into the program lines.
void CloseQuestionTest::prepare(const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("led"))) {
            Form1Fixture::click(m_form->led(step.mid(3).toInt()));
        } else if (step == QLatin1String("take")) {
            click(Command::TakeOver);
        } else if (step == QLatin1String("clear")) {
            click(Command::Clear);
        } else if (step == QLatin1String("load")) {
            m_answerer->chooseFile(m_saved);
            click(Command::Load);
        } else if (step == QLatin1String("save")) {
            m_answerer->chooseFile(inFolder(QStringLiteral("neu")));
            if (QFile::exists(inFolder(QStringLiteral("neu.LED"))))
                m_answerer->clickMessageBox(QMessageBox::Yes);
            click(Command::Save);
        } else if (step == QLatin1String("type")) {
            m_form->programLinesToggle()->setChecked(true);
            QTest::keyClicks(m_form->programLinesBox(), QStringLiteral("' mein Kommentar"));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

bool CloseQuestionTest::closeWindowAsked()
{
    return m_form->close();
}

void CloseQuestionTest::cleanup()
{
    // No dialog came that was not answered, and none is still awaited.
    const QStringList unexpected = m_answerer->unexpected();
    const int pending = m_answerer->pendingAnswers();
    closeWindow();
    QCOMPARE(unexpected.join(QLatin1String("; ")), QString());
    QCOMPARE(pending, 0);
}

void CloseQuestionTest::asksOnlyWhenThePatternIsNotInAFile_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("asks");

    QTest::newRow("the start state") << "" << false;
    QTest::newRow("an LED drawn, not taken over") << "led7" << true;
    QTest::newRow("taken over") << "led7 take" << true;
    QTest::newRow("taken over and saved") << "led7 take save" << false;
    QTest::newRow("saved, then one more LED") << "led7 take save led8" << true;
    QTest::newRow("saved, then an LED on and off again") << "led7 take save led8 led8" << false;
    QTest::newRow("loaded") << "load" << false;
    QTest::newRow("loaded, taken over again unchanged") << "load take" << false;
    QTest::newRow("loaded, then cleared") << "load clear" << true;
    // Back at an empty list and a dark grid, as at the start.
    QTest::newRow("taken over, then cleared") << "led7 take clear" << false;
    // The save never writes the program lines.
    QTest::newRow("typing into the program lines alone") << "type" << false;
    QTest::newRow("loaded, then typing into the program lines") << "load type" << false;
}

void CloseQuestionTest::asksOnlyWhenThePatternIsNotInAFile()
{
    QFETCH(QString, steps);
    QFETCH(bool, asks);

    prepare(steps);
    const int seenBefore = int(m_answerer->seen().size());
    if (asks)
        m_answerer->clickMessageBox(QMessageBox::Cancel);
    const bool closed = closeWindowAsked();
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(int(m_answerer->seen().size()) - seenBefore, asks ? 1 : 0);
    QCOMPARE(closed, !asks);
    QCOMPARE(m_form->isVisible(), asks);
}

void CloseQuestionTest::theQuestion()
{
    prepare(QStringLiteral("led7"));
    m_answerer->clickMessageBox(QMessageBox::Cancel);
    closeWindowAsked();

    QCOMPARE(m_answerer->seen().size(), 1);
    const SeenDialog &question = m_answerer->seen().constFirst();
    QCOMPARE(question.className, QStringLiteral("QMessageBox"));
    QCOMPARE(question.title, QStringLiteral("Mustergenerator"));
    QCOMPARE(question.text,
             QStringLiteral("Das Muster ist nicht gespeichert. Soll es gespeichert werden?"));
    QCOMPARE(question.standardButtons,
             int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
    QStringList texts = question.buttonTexts;
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Speichern"),
                                 QStringLiteral("Verwerfen")}));
    QCOMPARE(question.defaultButtonText, QStringLiteral("Abbrechen"));
}

void CloseQuestionTest::discardCloses()
{
    prepare(QStringLiteral("led7 take"));
    m_answerer->clickMessageBox(QMessageBox::Discard);
    QVERIFY(closeWindowAsked());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("gespeichert.LED")});
}

void CloseQuestionTest::cancelKeepsTheWindow()
{
    prepare(QStringLiteral("led7 led55 take led9"));
    const QStringList entries = m_form->document().entries().toStringList();
    const QList<int> leds = Form1Fixture::ledsOn(*m_form);
    m_answerer->clickMessageBox(QMessageBox::Cancel);
    QVERIFY(!closeWindowAsked());
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->document().entries().toStringList(), entries);
    QCOMPARE(Form1Fixture::ledsOn(*m_form), leds);

    // It asks again the next time, and goes when told.
    m_answerer->clickMessageBox(QMessageBox::Discard);
    QVERIFY(closeWindowAsked());
    QCOMPARE(m_answerer->seen().size(), 2);
}

void CloseQuestionTest::saveWritesTheListAndCloses_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("taken over") << "led1 led10 take" << leds1And10File();
    // Drawn after the take-over: taken over first, so the file holds what
    // the grid shows.
    QTest::newRow("drawn, not taken over") << "led1 led10" << leds1And10File();
    QTest::newRow("taken over, then drawn on") << "led1 take led10" << leds1And10File();
}

void CloseQuestionTest::saveWritesTheListAndCloses()
{
    QFETCH(QString, steps);
    QFETCH(QByteArray, file);

    prepare(steps);
    m_answerer->clickMessageBox(QMessageBox::Save);
    m_answerer->chooseFile(inFolder(QStringLiteral("beim Schliessen")));
    QVERIFY(closeWindowAsked());
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_answerer->seen().size(), 2);
    QVERIFY(m_answerer->seen().at(1).forSaving);
    QCOMPARE(contentOf(inFolder(QStringLiteral("beim Schliessen.LED"))), file);
}

void CloseQuestionTest::saveThatDoesNotHappenKeepsTheWindow_data()
{
    QTest::addColumn<bool>("cancelDialog");
    QTest::newRow("save dialog cancelled") << true;
    QTest::newRow("save failed") << false;
}

void CloseQuestionTest::saveThatDoesNotHappenKeepsTheWindow()
{
    QFETCH(bool, cancelDialog);

    prepare(QStringLiteral("led3 take"));
    m_answerer->clickMessageBox(QMessageBox::Save);
    if (cancelDialog) {
        m_answerer->cancelFileDialog();
    } else {
        // The parent is a file: no user can write there.
        m_answerer->chooseFile(m_saved + QStringLiteral("/neu"));
        m_answerer->clickMessageBox(QMessageBox::Ok);
    }
    QVERIFY(!closeWindowAsked());
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_answerer->seen().size(), cancelDialog ? 2 : 3);
    if (!cancelDialog)
        QCOMPARE(m_answerer->seen().at(2).title, QStringLiteral("Muster speichern"));
    QCOMPARE(contentOf(m_saved), leds1And10File());

    // Still unsaved: the next close asks again.
    m_answerer->clickMessageBox(QMessageBox::Discard);
    QVERIFY(closeWindowAsked());
}

// "Speichern", then a cancelled dialog or "Nein" at the question before
// replacing: the grid is not taken over, the byte list, the typed program
// lines and the history stay as they were.
void CloseQuestionTest::aSaveGivenNoNameChangesNothing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("cancelDialog");
    for (bool cancel : {true, false}) {
        const char *how = cancel ? "dialog cancelled" : "no replacing";
        QTest::addRow("drawn, not taken over, %s", how) << "led1 led10" << cancel;
        QTest::addRow("taken over, then drawn on, %s", how) << "led1 take led10" << cancel;
        QTest::addRow("loaded, lines typed, drawn on, %s", how) << "load type led5" << cancel;
    }
}

void CloseQuestionTest::aSaveGivenNoNameChangesNothing()
{
    QFETCH(QString, steps);
    QFETCH(bool, cancelDialog);
    prepare(steps);
    auto *history = m_form->findChild<PatternHistory *>();
    const QStringList list = m_form->document().entries().toStringList();
    const QString lines = m_form->programLines();
    const QList<int> leds = Form1Fixture::ledsOn(*m_form);
    const int steps_ = history->undoCount();
    const QString lastStep = history->undoText();

    m_answerer->clickMessageBox(QMessageBox::Save);
    if (cancelDialog) {
        m_answerer->cancelFileDialog();
    } else {
        m_answerer->chooseFile(m_saved);
        m_answerer->clickMessageBox(QMessageBox::No);
    }
    QVERIFY(!closeWindowAsked());
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->document().entries().toStringList(), list);
    QCOMPARE(m_form->programLines(), lines);
    QCOMPARE(Form1Fixture::ledsOn(*m_form), leds);
    QCOMPARE(history->undoCount(), steps_);
    QCOMPARE(history->undoText(), lastStep);
    QCOMPARE(contentOf(m_saved), leds1And10File());

    m_answerer->clickMessageBox(QMessageBox::Discard);
    QVERIFY(closeWindowAsked());
}

void CloseQuestionTest::theTakeOverIsOneStepOnceTheNameIsGiven()
{
    prepare(QStringLiteral("led1 take led10"));
    auto *history = m_form->findChild<PatternHistory *>();
    const int stepsBefore = history->undoCount();
    m_answerer->clickMessageBox(QMessageBox::Save);
    // The list is still the old one while the dialog is open.
    m_answerer->chooseFile(inFolder(QStringLiteral("beim Schliessen")), [this] {
        QCOMPARE(m_form->document().entries().toStringList().value(1), QStringLiteral(" 0"));
    });
    QVERIFY(closeWindowAsked());
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(contentOf(inFolder(QStringLiteral("beim Schliessen.LED"))), leds1And10File());
    QCOMPARE(history->undoCount(), stepsBefore + 1);
    QCOMPARE(history->undoText(), m_form->stepName(Form1::Command::TakeOver));
}

// A signal that ends the program quits the application, which closes every
// window; no one may be there to answer.
void CloseQuestionTest::quittingTheApplicationDoesNotAsk()
{
    prepare(QStringLiteral("led7 take"));
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    // Were the quit held up by a question, this ends the loop instead.
    QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(m_answerer->seen().size(), 0);
    QVERIFY(!m_form->isVisible());

    // A close after a quit asks again.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_answerer->clickMessageBox(QMessageBox::Discard);
    QTRY_VERIFY(closeWindowAsked());
    QCOMPARE(m_answerer->seen().size(), 1);
}

QTEST_MAIN(CloseQuestionTest)
#include "tst_close_question.moc"
