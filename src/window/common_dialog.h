#pragma once

#include <QObject>
#include <QString>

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
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }

    // The folder the dialogs open in.
    QString initialDirectory() const { return m_initialDirectory; }
    void setInitialDirectory(const QString &folder) { m_initialDirectory = folder; }

    // Shows a modal save dialog. A name typed without extension gets
    // defaultSuffix (without dot) when one is set.
    QString showSave(const QString &defaultSuffix = QString());
    // Shows a modal open dialog for an existing file.
    QString showOpen();

    // objectName of the QFileDialog while it is shown, so that it can be
    // found among the application's widgets.
    static constexpr const char *DialogObjectName = "CmDialog1Dialog";

private:
    QString show(bool forSaving, const QString &defaultSuffix);

    QWidget *m_owner;
    QString m_filter;
    QString m_initialDirectory;
};
