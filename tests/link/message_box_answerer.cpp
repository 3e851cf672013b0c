/*
 * Polls every 20 ms from the event loop, which keeps turning inside a modal dialog's exec(), and
 * records what a box shows before dismissing it.
 */
#include "message_box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxAnswerer::MessageBoxAnswerer()
{
    m_poll.setInterval(20);
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::lookForModal);
    m_poll.start();
}

void MessageBoxAnswerer::lookForModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        m_sawOtherModal = true;
        modal->close();
        return;
    }
    // Noted before the click, which can end exec() and with it the box's life.
    m_seen = true;
    m_text = box->text();
    m_buttonCount = int(box->buttons().size());
    m_onlyOk = box->standardButtons() == QMessageBox::Ok && m_buttonCount == 1;
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
