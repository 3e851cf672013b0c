// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// CmDialog1: the window's one file dialog object. Like the dialog control
// it stands for, it keeps its settings (filter, folder) between uses, and
// each show returns the chosen file name, or an empty text on cancel.
class CommonDialog : public QObject
{
    Q_OBJECT

public:
    explicit CommonDialog(QWidget *owner);

    // The file-type filter, e.g. "*.LED"; empty means every file is offered.
    // Several are separated by ";;", the first one chosen at first.
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }

    // The folder the dialogs open in.
    void setInitialDirectory(const QString &folder) { m_initialDirectory = folder; }

    // The dialog's title and the label of its name field; empty means
    // Qt's own ("Speichern unter", "Dateiname:").
    void setTexts(const QString &title, const QString &nameLabel)
    {
        m_title = title;
        m_nameLabel = nameLabel;
    }

    // Turns the name typed in the save dialog into the path that will be
    // written, e.g. by adding the pattern files' extension.
    using NameCompletion = std::function<QString(const QString &chosenName)>;

    // Shows a modal save dialog and returns the chosen name completed by
    // `completeName` (unchanged when none is given). When that completed
    // file exists, a message box titled `commandTitle`, the save command's
    // caption, asks whether to replace it; "Nein" ends the save like a
    // cancel and an empty text is returned.
    QString showSave(const QString &commandTitle, const NameCompletion &completeName = {});
    // The same dialog, returning the name as chosen and asking nothing
    // about it: for a save that writes other files than the one named, and
    // asks about those itself.
    QString showSaveWithoutQuestion();
    // Shows a modal open dialog for an existing file.
    QString showOpen();

    // The filter chosen in the dialog shown last, as the filter spells it;
    // empty before the first.
    QString selectedFilter() const { return m_selectedFilter; }

    // objectName of the QFileDialog while it is shown, so that it can be
    // found among the application's widgets.
    static constexpr const char *DialogObjectName = "CmDialog1Dialog";

private:
    QString show(bool forSaving);
    bool mayReplace(const QString &path, const QString &title) const;

    QWidget *m_owner;
    QString m_filter;
    QString m_initialDirectory;
    QString m_title;
    QString m_nameLabel;
    QString m_selectedFilter;
};
