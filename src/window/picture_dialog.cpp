// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture_dialog.h"

#include "window/frame_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// Gives the controls their starting values before connecting any of them, so that filling them in
// does not set off refresh() while later widgets are still null. The frames are computed at the
// end, once settings() can read each control.
PictureDialog::PictureDialog(PictureFrames::Reading reading, const QString &shownName,
                             const PictureSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_reading(std::move(reading))
{
    setObjectName(QStringLiteral("pictureDialog"));
    setWindowTitle(QStringLiteral("Bild übernehmen"));
    setAccessibleName(windowTitle());

    // The picture as read, at most 256 pixels a side, beside the result.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("pictureAsRead"));
    m_picture->setAccessibleName(QStringLiteral("Bild: %1").arg(shownName));
    m_picture->setToolTip(shownName);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(PictureFrames::PreviewSide, PictureFrames::PreviewSide);
    m_result = new FramePreview(this);
    m_result->setObjectName(QStringLiteral("pictureResult"));
    m_result->setAccessibleName(QStringLiteral("So zeigt es die Platine"));
    // Twenty pixels for each LED: 12 columns and 10 rows give at least 240 x 200.
    m_result->setMinimumSize(Leds::ColumnCount * 20, Leds::RowCount * 20);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_picture, 1);
    pictures->addWidget(m_result, 1);

    m_fitBox = new QComboBox(this);
    m_fitBox->setObjectName(QStringLiteral("pictureFit"));
    m_fitBox->addItem(QStringLiteral("Einpassen"), int(PictureFit::Fit));
    m_fitBox->addItem(QStringLiteral("Füllen"), int(PictureFit::Fill));
    m_fitBox->addItem(QStringLiteral("Strecken"), int(PictureFit::Stretch));
    // Each entry carries its enum value as data, so neither the order nor the wording of the
    // entries matters to settings(). findData() gives -1 for a value without an entry, which
    // leaves the box with nothing chosen.
    m_fitBox->setCurrentIndex(m_fitBox->findData(int(settings.fit)));

    m_automaticBox = new QCheckBox(QStringLiteral("&Automatisch"), this);
    m_automaticBox->setObjectName(QStringLiteral("pictureAutomatic"));
    m_automaticBox->setChecked(settings.automatic);
    m_thresholdSlider = new QSlider(Qt::Horizontal, this);
    m_thresholdSlider->setObjectName(QStringLiteral("pictureThreshold"));
    m_thresholdSlider->setAccessibleName(QStringLiteral("Schwelle"));
    m_thresholdSlider->setRange(0, 255);
    m_thresholdSlider->setValue(settings.threshold);
    m_thresholdValue = new QLabel(this);
    // Room for three digits at all times, so that the slider beside it does not change its length
    // when the value goes from 99 to 100.
    m_thresholdValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("255")) + 4);
    auto *threshold = new QHBoxLayout;
    threshold->addWidget(m_automaticBox);
    threshold->addWidget(m_thresholdSlider, 1);
    threshold->addWidget(m_thresholdValue);

    m_invertBox = new QCheckBox(QStringLiteral("&Invertieren"), this);
    m_invertBox->setObjectName(QStringLiteral("pictureInvert"));
    m_invertBox->setChecked(settings.invert);
    m_ditherBox = new QCheckBox(QStringLiteral("&Rastern"), this);
    m_ditherBox->setObjectName(QStringLiteral("pictureDither"));
    m_ditherBox->setChecked(settings.dither);
    auto *switches = new QHBoxLayout;
    switches->addWidget(m_invertBox);
    switches->addWidget(m_ditherBox);
    switches->addStretch(1);

    m_timeBox = new QSpinBox(this);
    m_timeBox->setObjectName(QStringLiteral("pictureTime"));
    m_timeBox->setAccessibleName(QStringLiteral("Zeit (ms)"));
    // The range has to be set before the value: setValue() clamps to it, so a stored time outside
    // it comes back from settings() as the nearest limit.
    m_timeBox->setRange(SequenceFrame::ShortestTime, SequenceFrame::LongestTime);
    m_timeBox->setSingleStep(10);
    m_timeBox->setValue(settings.stillTimeMs);
    // An animation keeps the times of its own frames.
    m_timeBox->setEnabled(!m_reading.animated);
    if (m_reading.animated)
        m_timeBox->setToolTip(QStringLiteral("Jedes Bild der Animation behält seine eigene Zeit."));

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("pictureFrameCount"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("An&passung"), m_fitBox);
    // A row of a layout gets no buddy from the form: its label is made
    // here, so that Alt+S reaches the slider and "&" shows as a mnemonic.
    auto *thresholdLabel = new QLabel(QStringLiteral("&Schwelle"), this);
    thresholdLabel->setBuddy(m_thresholdSlider);
    form->addRow(thresholdLabel, threshold);
    form->addRow(QString(), switches);
    form->addRow(QStringLiteral("&Zeit (ms)"), m_timeBox);
    form->addRow(QString(), m_countLabel);

    auto *buttons = new QDialogButtonBox(this);
    // The roles make the button box emit accepted() and rejected(), which close the dialog below,
    // and let it order the buttons as the platform does.
    m_insertButton = buttons->addButton(QStringLiteral("Einfügen"), QDialogButtonBox::AcceptRole);
    m_insertButton->setObjectName(QStringLiteral("insertPictureButton"));
    m_insertButton->setDefault(true);
    m_cancelButton = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelPictureButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pictures, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected before setFrames() is called, so that a frame announced during that call already
    // reaches showPicture().
    connect(m_result, &FramePreview::frameShown, this, &PictureDialog::showPicture);
    connect(m_fitBox, &QComboBox::currentIndexChanged, this, &PictureDialog::refresh);
    connect(m_automaticBox, &QCheckBox::toggled, this, &PictureDialog::refresh);
    connect(m_thresholdSlider, &QSlider::valueChanged, this, &PictureDialog::refresh);
    connect(m_invertBox, &QCheckBox::toggled, this, &PictureDialog::refresh);
    connect(m_ditherBox, &QCheckBox::toggled, this, &PictureDialog::refresh);
    connect(m_timeBox, &QSpinBox::valueChanged, this, &PictureDialog::refresh);

    // `this->` is needed because the parameter `settings` hides the method. Reading the controls
    // instead of the parameter means that values they have clamped are the ones used.
    m_frames = pictureFrames(m_reading, this->settings());
    // The count is written only here. refresh() leaves it alone, which stays right only as long as
    // no setting changes the number of frames.
    m_countLabel->setText(frameCountText(m_frames.size()));
    m_result->setFrames(m_frames);
    // No signal has come from the controls yet, so this call is what first sets the threshold's
    // text and enables or disables the slider.
    refresh();
}

// Reads the controls afresh on each call; the dialog keeps no second copy of the settings that
// could fall out of step. With "Automatisch" on, `threshold` is still the slider's position, which
// refresh() moves to the first frame's threshold where there is one.
PictureSettings PictureDialog::settings() const
{
    PictureSettings settings;
    settings.fit = PictureFit(m_fitBox->currentData().toInt());
    settings.automatic = m_automaticBox->isChecked();
    settings.threshold = m_thresholdSlider->value();
    settings.invert = m_invertBox->isChecked();
    settings.dither = m_ditherBox->isChecked();
    settings.stillTimeMs = m_timeBox->value();
    return settings;
}

// Runs after every change of a control. The settings are read once at the top, so the threshold
// display and the frames of one pass come from the same values, and frames() returns the new
// result as soon as this is done.
void PictureDialog::refresh()
{
    const PictureSettings now = settings();
    m_thresholdSlider->setEnabled(!now.automatic);
    m_thresholdValue->setEnabled(!now.automatic);
    // The automatic threshold is each frame's own; the first frame's is
    // shown for orientation.
    std::optional<int> shownThreshold = now.threshold;
    if (now.automatic && !m_reading.frames.isEmpty())
        shownThreshold = automaticThreshold(m_reading.frames.at(0).cellsFor(now.fit));
    // With the slider at 128 and "Automatisch" off, this shows 128. With it on and a first frame
    // whose threshold is 97, it shows 97, and the slider moves there too. If that frame yields no
    // threshold, a dash appears and the slider stays where it was.
    m_thresholdValue->setText(shownThreshold ? QString::number(*shownThreshold)
                                             : QStringLiteral("–"));
    // The slider stands where the automatic threshold is, so that setting
    // it by hand starts from there.
    if (now.automatic && shownThreshold) {
        // Without the blocker, setValue() would emit valueChanged and call refresh() again from
        // inside this call.
        const QSignalBlocker quiet(m_thresholdSlider);
        m_thresholdSlider->setValue(*shownThreshold);
    }
    m_frames = pictureFrames(m_reading, now);
    m_result->replaceFrames(m_frames);
}

// Keeps the picture on the left in step with the frame the result is showing. The index is used on
// the frames as read, so the result's frames must stay in the same order, one for each frame read.
void PictureDialog::showPicture(int index)
{
    if (index < 0 || index >= m_reading.frames.size()) {
        m_picture->clear();
        return;
    }
    // A long animation's previews are smaller than the size they stand
    // for (see frame_previews.h): shown at that size, one at a time.
    const PictureFrames::Frame &frame = m_reading.frames.at(index);
    const QImage &preview = frame.preview;
    // A preview stored at 64 x 48 that stands for 256 x 192 is enlarged fourfold; one already at
    // its size is used as it is. A null preview or an empty target size skips the scaling. The
    // aspect ratio can be ignored because previewSize gives both sides.
    m_picture->setPixmap(QPixmap::fromImage(
        preview.size() == frame.previewSize || preview.isNull() || frame.previewSize.isEmpty()
            ? preview
            : preview.scaled(frame.previewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}
