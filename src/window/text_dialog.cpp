// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/text_dialog.h"

#include "window/frame_preview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds a dialog that turns typed text into sequence frames and previews them as the input
// changes. Each change of text, mode or time runs refresh(), which makes the whole result anew and
// sets the preview, count, message and insert button from it. That result, m_result, is the state
// the parts share: the accept handler checks the same frames the preview was given.
TextDialog::TextDialog(int framesAlready, QWidget *parent)
    : QDialog(parent)
    , m_framesAlready(framesAlready)
{
    setObjectName(QStringLiteral("textDialog"));
    setWindowTitle(QStringLiteral("Text"));
    setAccessibleName(windowTitle());

    m_textLine = new QLineEdit(this);
    m_textLine->setObjectName(QStringLiteral("textLine"));
    m_textLine->setAccessibleName(QStringLiteral("Text"));
    m_textLine->setMinimumWidth(320);

    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("textMode"));
    m_modeBox->setAccessibleName(QStringLiteral("Art"));
    // The mode travels as item data, and refresh() casts it back, so the order of the entries is
    // free.
    for (auto mode : {TextFrames::Mode::Scroll, TextFrames::Mode::Letters, TextFrames::Mode::Still})
        m_modeBox->addItem(TextFrames::modeName(mode), int(mode));

    m_timeBox = new QSpinBox(this);
    m_timeBox->setObjectName(QStringLiteral("textTime"));
    m_timeBox->setAccessibleName(QStringLiteral("Zeit (ms)"));
    // Set before the value, which would otherwise be limited by the spin box's initial maximum of
    // 99.
    m_timeBox->setRange(SequenceFrame::ShortestTime, SequenceFrame::LongestTime);
    m_timeBox->setSingleStep(10);
    m_timeBox->setValue(DefaultTime);

    m_preview = new FramePreview(this);
    m_preview->setObjectName(QStringLiteral("textPreview"));
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("textFrameCount"));
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("textMessage"));
    m_messageLabel->setWordWrap(true);
    // By default a label guesses whether its text is rich text; fixed to plain, a '<' in a message
    // is shown as it is.
    m_messageLabel->setTextFormat(Qt::PlainText);

    auto *buttons = new QDialogButtonBox(this);
    m_insertButton = buttons->addButton(QStringLiteral("Einfügen"), QDialogButtonBox::AcceptRole);
    m_insertButton->setObjectName(QStringLiteral("insertTextButton"));
    m_insertButton->setDefault(true);
    m_cancelButton = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelTextButton"));
    // Not wired straight to accept(): without frames the dialog stays open, a second check beside
    // the disabled button.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!m_result.frames.isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Text"), m_textLine);
    form->addRow(QStringLiteral("&Art"), m_modeBox);
    form->addRow(QStringLiteral("&Zeit (ms)"), m_timeBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_countLabel);
    layout->addWidget(m_messageLabel);
    layout->addWidget(buttons);

    // Connected only now, because adding the first mode and setting the time emit change signals
    // too, and refresh() would have met widgets not yet created.
    connect(m_textLine, &QLineEdit::textChanged, this, &TextDialog::refresh);
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &TextDialog::refresh);
    connect(m_timeBox, &QSpinBox::valueChanged, this, &TextDialog::refresh);
    // Brings the count and the button into their starting state without waiting for a first
    // change.
    refresh();
}

void TextDialog::refresh()
{
    const auto mode = TextFrames::Mode(m_modeBox->currentData().toInt());
    // m_framesAlready is the count given at construction; it does not follow changes made to the
    // sequence later.
    m_result = TextFrames::make(m_textLine->text(), mode, m_timeBox->value(), m_framesAlready);
    m_preview->setFrames(m_result.frames);
    m_countLabel->setText(frameCountText(m_result.frames.size()));
    // Nothing typed yet is no fault to name.
    QStringList message;
    if (!m_textLine->text().isEmpty() && !m_result.refusal.isEmpty())
        message << m_result.refusal;
    if (!m_result.warning.isEmpty())
        message << m_result.warning;
    // A refusal comes first and a warning on the next line; with neither, the label is emptied of
    // the previous message.
    m_messageLabel->setText(message.join(QLatin1Char('\n')));
    // The frames alone decide: a warning that comes with frames still leaves them open to
    // insertion.
    m_insertButton->setEnabled(!m_result.frames.isEmpty());
}
