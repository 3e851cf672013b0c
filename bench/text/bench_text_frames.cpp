// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Rendering a text of 2,000 characters, the longest the program takes:
// preparing and laying it out as a strip, the frames of "Laufschrift" (a
// German text of 2,000 characters is some 9,700 columns wide, just within
// the 10,000 frames of a sequence) and of "Buchstaben" through the whole
// path the dialog takes, and the dialog "Text" remaking its frames and
// preview for the last character typed.

#include "text/text_frames.h"
#include "window/text_dialog.h"

#include <QLineEdit>
#include <QTest>

namespace {

QString longestText()
{
    const QString words = QStringLiteral("Grüße aus Köln: 12,50 € für „Äpfel“ … ");
    QString text;
    while (text.size() < TextFrames::LongestText)
        text += words;
    text.truncate(TextFrames::LongestText - 1);
    return text + QLatin1Char('!');
}

} // namespace

class TextFramesBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_text = longestText();
        QCOMPARE(TextFrames::preparedText(m_text).size(), TextFrames::LongestText);
        qInfo("strip of %d characters: %lld columns", TextFrames::LongestText,
              qlonglong(TextFrames::stripOf(TextFrames::preparedText(m_text)).columns.size()));
    }

    void strip()
    {
        TextFrames::Strip strip;
        QBENCHMARK {
            strip = TextFrames::stripOf(TextFrames::preparedText(m_text));
        }
        QVERIFY(strip.missing.isEmpty());
    }

    void scrollingFrames()
    {
        TextFrames::Result result;
        QBENCHMARK {
            result = TextFrames::make(m_text, TextFrames::Mode::Scroll, 100);
        }
        QVERIFY2(result.refusal.isEmpty(), qPrintable(result.refusal));
        const qsizetype width =
            TextFrames::stripOf(TextFrames::preparedText(m_text)).columns.size();
        QCOMPARE(result.frames.size(), width + 11);
    }

    void letterFrames()
    {
        TextFrames::Result result;
        QBENCHMARK {
            result = TextFrames::make(m_text, TextFrames::Mode::Letters, 100);
        }
        QCOMPARE(result.frames.size(), TextFrames::LongestText);
    }

    void dialogTypingTheLastCharacter()
    {
        TextDialog dialog(0);
        const QString most = m_text.left(TextFrames::LongestText - 1);
        dialog.textLine()->setText(most);
        QBENCHMARK {
            dialog.textLine()->setText(most);
            QTest::keyClick(dialog.textLine(), Qt::Key_Exclam);
        }
        QCOMPARE(dialog.frames(), TextFrames::make(m_text, TextFrames::Mode::Scroll, 100).frames);
    }

private:
    QString m_text;
};

QTEST_MAIN(TextFramesBench)
#include "bench_text_frames.moc"
