// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

enum class SaveAnswer { Save, Discard, Cancel };

// The question before unsaved work is thrown away, over `parent`: title
// "Mustergenerator", `text`, and the buttons "Speichern", "Verwerfen" and
// "Abbrechen", the last the default and the answer to Escape. The button
// texts are set here, not left to Qt's translations, which may be missing.
SaveAnswer askToSave(QWidget &parent, const QString &text);
