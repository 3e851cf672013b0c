// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/picture_frames.h"
#include "picture/picture_settings.h"
#include "sequence/sequence_frame.h"

#include <QDialog>

class FramePreview;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The dialog "Bild übernehmen": the picture as read beside the 12 x 10
// result as the board will show it (an animation played with its times),
// the fit, "Automatisch" or the threshold slider, "Invertieren",
// "Rastern", "Zeit (ms)" for a still picture, the count of frames, and
// "Einfügen" / "Abbrechen". Every change of a setting shows at once.
class PictureDialog : public QDialog
{
    Q_OBJECT

public:
    PictureDialog(PictureFrames::Reading reading, const QString &shownName,
                  const PictureSettings &settings, QWidget *parent = nullptr);

    PictureSettings settings() const;
    // The frames as the dialog stands.
    const QList<SequenceFrame> &frames() const { return m_frames; }

    // The name of the sequence's undo step that inserts them.
    static QString stepName() { return QStringLiteral("Bild einfügen"); }

    QLabel *pictureLabel() const { return m_picture; }
    FramePreview *result() const { return m_result; }
    QComboBox *fitBox() const { return m_fitBox; }
    QCheckBox *automaticBox() const { return m_automaticBox; }
    QSlider *thresholdSlider() const { return m_thresholdSlider; }
    QCheckBox *invertBox() const { return m_invertBox; }
    QCheckBox *ditherBox() const { return m_ditherBox; }
    QSpinBox *timeBox() const { return m_timeBox; }
    QLabel *countLabel() const { return m_countLabel; }
    QPushButton *insertButton() const { return m_insertButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void refresh();
    void showPicture(int index);

    PictureFrames::Reading m_reading;
    QList<SequenceFrame> m_frames;
    QLabel *m_picture = nullptr;
    FramePreview *m_result = nullptr;
    QComboBox *m_fitBox = nullptr;
    QCheckBox *m_automaticBox = nullptr;
    QSlider *m_thresholdSlider = nullptr;
    QLabel *m_thresholdValue = nullptr;
    QCheckBox *m_invertBox = nullptr;
    QCheckBox *m_ditherBox = nullptr;
    QSpinBox *m_timeBox = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_insertButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
