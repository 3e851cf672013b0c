// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "pattern/led_numbering.h"
#include "window/byte_list_model.h"
#include "window/led_toggle.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class CommonDialog;

// The program's one window. It holds every control of the pattern editor at
// its fixed place and shows a pattern document: the LED toggles follow its
// grid, List1 its entries, Text3 its program lines, Label2 its file, and
// Check121 whether the lines are shown; Text1 shows the port chosen. The
// window only reads the document and the port choice, to show them: what
// the user does to the controls (a click, a stroke, typing, Check121) it
// signals below, the composition root hands that to the document or the
// port choice (sendEditsToDocuments()), and the controls follow their
// signals. No state lives only in a control but focus, scrolling, the
// cursor and the selection. The accessors are named after what each
// control is for; every control keeps its documented object name (Text1,
// Check121, ...), given beside it.
//
// Form1 knows nothing of the commands behind its buttons: they are wired in
// createForm1().
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // The push buttons of the commands, numbered as their controls
    // Command1 to Command7.
    enum class Command { TakeOver = 1, Clear, Transmit, OpenPort, ClosePort, Save, Load };
    static constexpr int CommandCount = 7;

    // The document and the port choice outlive the window.
    Form1(PatternDocument &document, PortChoice &portChoice, QWidget *parent = nullptr);
    ~Form1() override;

    PatternDocument &document() const { return m_document; }
    // The port named for the board, which Text1 shows.
    PortChoice &portChoice() const { return m_portChoice; }

    // Check1 to Check120: the LED toggles, n from 1 to 120.
    LedToggle *led(int n) const;
    // The states Check1 to Check120 show (element n - 1 is Check n).
    Pattern ledStates() const;
    // Check121: shows or hides the program lines.
    QPushButton *programLinesToggle() const;
    // Command1 to Command7.
    QPushButton *command(Command which) const;
    // The name of the undo step that a command makes (the take-over, the
    // clear, the load); empty for the others.
    QString stepName(Command which) const;

    QLineEdit *portBox() const;              // Text1: shows portChoice()
    QLineEdit *folderBox() const;            // Text2: shows the pattern folder; nothing reads it
    QPlainTextEdit *programLinesBox() const; // Text3: program lines
    QLabel *portStatusLabel() const;         // Label1: serial port status
    // Sets Label1, whose whole text is also its tooltip and accessible
    // name, so that a long port name can be read; where the text is too
    // wide, the label elides the name in the middle as it paints.
    void setPortStatus(const QString &status);
    QLabel *lastFileLabel() const;  // Label2: path of the last file saved or loaded
    QLabel *titleLabel() const;     // Label3: title
    QListView *byteListBox() const; // List1: the byte list box
    CommonDialog *cmDialog1() const;

    // List1's rows: the document's entries.
    ByteListModel *byteList() const;

    // The text Text3 shows. Lines are separated by CR LF, as the program
    // writes them, whatever the text box holds internally.
    QString programLines() const;

signals:
    // What the user did, for the document and the port choice; never sent
    // while the controls follow them. An LED switched by a click, a stroke
    // or the Space key (n from 1 to 120):
    void ledSwitched(int n, bool on);
    // Text3's whole text after typing into it, lines ending in CR LF:
    void programLinesTyped(const QString &lines);
    // Check121 pressed:
    void programLinesShownSwitched(bool shown);
    // Text1's text after typing, pasting or taking a suggestion:
    void portTyped(const QString &text);

    // One local regular file was dropped on the window or one of its
    // controls, named as the file system spells it. The window does not
    // load it: that is the load command's.
    void patternFileDropped(const QByteArray &nativeName);

private:
    void buildLedGrid();
    void buildControls();
    void setTabOrder();
    void nameControlsForScreenReaders();
    void takePatternFileDrops();
    void followDocument();
    void followPortChoice();
    void showGrid();
    void showProgramLines();
    void showProgramLinesShown(bool shown);

    PatternDocument &m_document;
    PortChoice &m_portChoice;
    // The controls are being set from the document or the port choice:
    // their signals are that change, not the user's.
    bool m_following = false;

    std::array<LedToggle *, Leds::Count> m_leds{};
    std::array<QPushButton *, CommandCount> m_commands{};
    std::array<QString, CommandCount> m_stepNames;
    QPushButton *m_programLinesToggle = nullptr;
    QLineEdit *m_portBox = nullptr;
    QLineEdit *m_folderBox = nullptr;
    QPlainTextEdit *m_programLinesBox = nullptr;
    QLabel *m_portStatusLabel = nullptr;
    QLabel *m_lastFileLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QListView *m_byteListBox = nullptr;
    ByteListModel *m_byteList = nullptr;
    CommonDialog *m_cmDialog1 = nullptr;
};
