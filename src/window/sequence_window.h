// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/sequence_document.h"
#include "sequence/sequence.h"

#include <QWidget>

#include <array>

class CommonDialog;
class FrameStrip;
class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class SequenceModel;

// The window "Ablauf": a view of a sequence document, each frame with its
// time, beside the pattern editor. It hands the document the edits of the
// sequence itself (the times, the mode, duplicating, deleting and moving
// frames, undo and redo); what needs the editor's grid or a file is wired to
// its actions from outside. Which frames are selected is the window's.
class SequenceWindow : public QWidget
{
    Q_OBJECT

public:
    // Each with its button and key, in the order of the buttons.
    enum class Action {
        Record,        // "Aufnehmen", Insert
        Replace,       // "Ersetzen", Ctrl+R
        Duplicate,     // "Duplizieren", Ctrl+D
        Remove,        // "Löschen", Delete
        MoveLeft,      // "Nach links", Ctrl+Left
        MoveRight,     // "Nach rechts", Ctrl+Right
        InsertText,    // "Text …", Ctrl+T
        InsertPicture, // "Bild …", Ctrl+B
        Play,          // "Abspielen" / "Anhalten", F5
        Open,          // "Öffnen …", Ctrl+O
        Save,          // "Speichern …", Ctrl+S
        SaveFrames,    // "Einzelbilder als .LED speichern"
        CopyLines,     // "Als Programmzeilen kopieren"
        SaveSource,    // "Als Quelltext speichern …"
        Undo,          // Ctrl+Z
        Redo,          // Ctrl+Shift+Z, Ctrl+Y
    };
    static constexpr int ActionCount = 16;

    // The document outlives the window.
    explicit SequenceWindow(SequenceDocument &document, QWidget *parent = nullptr);
    ~SequenceWindow() override;

    SequenceDocument *document() const { return &m_document; }
    SequenceModel *model() const { return m_model; }
    FrameStrip *strip() const { return m_strip; }
    QSpinBox *timeBox() const { return m_timeBox; }
    QComboBox *modeBox() const { return m_modeBox; }
    // "An Controller senden": playing sends each frame to the open port.
    QCheckBox *sendToBoardBox() const { return m_sendToBoardBox; }
    QAction *action(Action which) const { return m_actions[std::size_t(which)]; }
    // Null for undo and redo, which have keys only.
    QPushButton *button(Action which) const { return m_buttons[std::size_t(which)]; }
    CommonDialog *dialog() const { return m_dialog; }

    // The selected frames' rows, in order.
    QList<int> selectedRows() const;
    void selectRows(const QList<int> &rows);

    // "Anhalten" while playing, "Abspielen" otherwise.
    void setPlaying(bool playing);

    // The title: "Ablauf", or "Ablauf – NAME.LEDA", with " *" while the
    // sequence has unsaved changes.
    void updateTitle();

signals:
    // The user selected frame `row` alone (by click or key), or clicked it
    // again while it was the only one selected.
    void frameChosen(int row);
    // Local files dropped on the window, named as the file system spells them.
    void filesDropped(const QList<QByteArray> &nativeNames);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildControls();
    void wireOwnEdits();
    void showSelectedTime();

    SequenceDocument &m_document;
    SequenceModel *m_model = nullptr;
    FrameStrip *m_strip = nullptr;
    QSpinBox *m_timeBox = nullptr;
    QComboBox *m_modeBox = nullptr;
    QCheckBox *m_sendToBoardBox = nullptr;
    CommonDialog *m_dialog = nullptr;
    std::array<QAction *, ActionCount> m_actions{};
    std::array<QPushButton *, ActionCount> m_buttons{};
    bool m_selecting = false; // the program, not the user, sets the selection
};
