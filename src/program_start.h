#pragma once

// What the program sets up once its QApplication exists and before it
// builds its window: its names and Qt's own texts in German.
void prepareProgram();
