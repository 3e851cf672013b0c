// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QFontMetrics;
class QLabel;

// A text laid out for a given width: each line that is a path alone (it
// begins with "/" and holds no blank) and is too wide is broken after a
// "/", never inside a name. Other lines are left to the label's wrapping.
struct PathLines
{
    QString shown;                  // the text with the line ends put in
    QList<qsizetype> addedLineEnds; // their places in `shown`, in order

    // The part of the original text that `shown.mid(from, length)` shows,
    // without the line ends put in.
    QString original(qsizetype from, qsizetype length) const;
};

PathLines breakPathLines(const QString &text, const QFontMetrics &metrics, int width);

// A message box whose informative text may hold paths, each on a line of
// its own: the informative label is wide enough for 60 characters (60
// times the width of "0"), and wider where a part between two "/" needs
// it; a longer path breaks only after a "/". What is copied holds the
// text as given, without those breaks: a selection in the label (Ctrl+C
// or its menu "Kopieren"), or, with nothing selected, Ctrl+C for the whole
// message.
//
// It has no meta-object of its own: to the program and its tests it is a
// QMessageBox.
class PathMessageBox : public QMessageBox
{
public:
    PathMessageBox(Icon icon, const QString &title, const QString &text,
                   const QString &informativeText, StandardButtons buttons, QWidget *parent);

    // The informative text as given.
    QString givenInformativeText() const { return m_given; }
    // The label that shows it.
    QLabel *informativeLabel() const { return m_label; }

    static constexpr int LineCharacters = 60;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void copySelection() const;
    void copyWholeMessage() const;

    QString m_given;
    PathLines m_lines;
    QLabel *m_label = nullptr;
};
