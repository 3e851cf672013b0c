// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence_frame.h"
#include "text/text_frames.h"

#include <QDialog>

class FramePreview;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The dialog "Text": a text made into frames for the window "Ablauf". The
// text line, "Art" ("Laufschrift", "Buchstaben", "Stehend"), "Zeit (ms)"
// (80 to 60,000, 100 at first), the frames playing in a preview with their
// count, what is refused or drawn as a box, and "Einfügen" / "Abbrechen".
// "Einfügen" is open only while the text makes frames.
class TextDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DefaultTime = 100;

    // For a sequence that holds `framesAlready` frames.
    explicit TextDialog(int framesAlready, QWidget *parent = nullptr);

    // The frames the text makes as the dialog stands; empty when refused.
    const QList<SequenceFrame> &frames() const { return m_result.frames; }

    // The name of the sequence's undo step that inserts them.
    static QString stepName() { return QStringLiteral("Text einfügen"); }

    QLineEdit *textLine() const { return m_textLine; }
    QComboBox *modeBox() const { return m_modeBox; }
    QSpinBox *timeBox() const { return m_timeBox; }
    FramePreview *preview() const { return m_preview; }
    QLabel *countLabel() const { return m_countLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QPushButton *insertButton() const { return m_insertButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void refresh();

    int m_framesAlready;
    TextFrames::Result m_result;
    QLineEdit *m_textLine = nullptr;
    QComboBox *m_modeBox = nullptr;
    QSpinBox *m_timeBox = nullptr;
    FramePreview *m_preview = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_insertButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
