// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/frame_limit.h"

#include <QLocale>

namespace FrameLimit {

// Decides whether more frames still fit into a sequence, all of them or none, and words the German
// refusal, with counts grouped the German way: 10000 becomes 10.000.
std::optional<QString> refusal(qsizetype present, qsizetype adding)
{
    // Subtracting from the limit keeps a huge adding from overflowing this test. With 9990
    // present, 10 more pass (10 <= 10), while 11 are refused with a total of 10.001.
    if (adding <= 0 || adding <= MostFrames - present)
        return std::nullopt;
    const QLocale german(QLocale::German);
    const QString most = german.toString(MostFrames);
    const QString total = german.toString(present + adding);
    const QString why =
        present <= 0
            ? QStringLiteral("Ein Ablauf hält höchstens %1 Bilder, hier wären es %2.")
                  .arg(most, total)
            : QStringLiteral("Ein Ablauf hält höchstens %1 Bilder; er hat schon %2, mit %3 wären "
                             "es %4.")
                  .arg(most, german.toString(present),
                       adding == 1 ? QStringLiteral("dem neuen")
                                   : QStringLiteral("den %1 neuen").arg(german.toString(adding)),
                       total);
    return why;
}

QString withSequenceUnchanged(const QString &reason)
{
    return reason + QStringLiteral("\n\nDer Ablauf bleibt, wie er war.");
}

} // namespace FrameLimit
