#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// session's language, as the product's host shows its standard dialogs in the
// user's language: 1 Portuguese (Brazil), 2 Spanish; 3 English keeps Qt's
// texts. Returns false when the translation is not installed (the texts stay
// in English).
bool InstalaTraducaoQt(QCoreApplication &app, int language);
