#include "common_dialog.h"

#include <QFileDialog>
#include <QWidget>

CommonDialog::CommonDialog(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

QString CommonDialog::showSave(const QString &defaultSuffix)
{
    return show(true, defaultSuffix);
}

QString CommonDialog::showOpen()
{
    return show(false, QString());
}

QString CommonDialog::show(bool forSaving, const QString &defaultSuffix)
{
    QFileDialog dialog(m_owner);
    dialog.setObjectName(QLatin1String(DialogObjectName));
    // Qt's own dialog looks and behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!m_filter.isEmpty())
        dialog.setNameFilter(m_filter);
    if (!m_initialDirectory.isEmpty())
        dialog.setDirectory(m_initialDirectory);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);

    // The folder stays as set: the pattern file commands open every dialog
    // in the pattern folder, wherever the user chose a file before.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
