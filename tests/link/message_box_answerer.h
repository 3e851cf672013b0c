#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QMessageBox;

// Watches for the application's modal message box while a command runs,
// notes what it shows and answers it with its OK button. A modal window
// that is no message box is closed, so that a test never hangs on it.
class MessageBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    MessageBoxAnswerer();

    bool sawMessageBox() const { return m_seen; }
    QString text() const { return m_text; }
    int buttonCount() const { return m_buttonCount; }
    bool hadOnlyOk() const { return m_onlyOk; }
    // A modal window other than a message box turned up.
    bool sawOtherModal() const { return m_sawOtherModal; }

private:
    void lookForModal();

    QTimer m_poll;
    bool m_seen = false;
    bool m_onlyOk = false;
    bool m_sawOtherModal = false;
    int m_buttonCount = 0;
    QString m_text;
};
