// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "window/led_toggle.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class CommonDialog;

// The program's one window. It holds every control of the pattern editor at
// its fixed place; the controls are the whole state of the program. The
// accessors are named after what each control is for; every control keeps
// its documented object name (Text1, Check121, ...), given beside it.
//
// Form1 knows nothing of the commands behind its buttons: they are wired in
// createForm1(). Its own two commands are clearing and showing or hiding the
// program lines.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // The push buttons of the commands, numbered as their controls
    // Command1 to Command7.
    enum class Command { TakeOver = 1, Clear, Transmit, OpenPort, ClosePort, Save, Load };
    static constexpr int CommandCount = 7;

    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Check1 to Check120: the LED toggles, n from 1 to 120.
    LedToggle *led(int n) const;
    // The states of Check1 to Check120 (element n - 1 is Check n), read or
    // set all at once; setting them triggers nothing else.
    Pattern ledStates() const;
    void setLedStates(const Pattern &states);
    // Check121: shows or hides the program lines.
    QPushButton *programLinesToggle() const;
    // Command1 to Command7.
    QPushButton *command(Command which) const;
    // The name of the undo step that a command makes (the take-over, the
    // clear, the load); empty for the others.
    QString stepName(Command which) const;

    QLineEdit *portBox() const;              // Text1: serial port number
    QLineEdit *folderBox() const;            // Text2: shows the pattern folder; nothing reads it
    QPlainTextEdit *programLinesBox() const; // Text3: program lines
    QLabel *portStatusLabel() const;         // Label1: serial port status
    // Sets Label1, whose whole text is also its tooltip and accessible
    // name, so that a long port name can be read; where the text is too
    // wide, the label elides the name in the middle as it paints.
    void setPortStatus(const QString &status);
    QLabel *lastFileLabel() const;           // Label2: path of the last file saved or loaded
    QLabel *titleLabel() const;              // Label3: title
    QListView *byteListBox() const;          // List1: the byte list box
    CommonDialog *cmDialog1() const;

    // The entries of the byte list, shown by List1. Entries stay in the
    // order in which they are added.
    QStringListModel *byteList() const;

    // The text of the program-lines box. Lines are separated by CR LF, as
    // the program writes them, whatever the text box holds internally.
    QString programLines() const;
    void setProgramLines(const QString &lines);

    // Command2, "Bytes und Muster löschen": empties the byte list and
    // switches every toggle of the window off, Check121 included, so the
    // program lines are hidden (their text is kept).
    void clearBytesAndPattern();

    // Check121 changed: Text3 is shown while it is on.
    void showProgramLines(bool shown);

signals:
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
    QStringListModel *m_byteList = nullptr;
    CommonDialog *m_cmDialog1 = nullptr;
};
