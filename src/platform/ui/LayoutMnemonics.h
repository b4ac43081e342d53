#pragma once

#include <QChar>

class QCoreApplication;

namespace ui {

// The letter on the same key of the other keyboard layout, Latin (QWERTY) for Cyrillic
// (ЙЦУКЕН) and back, in capitals; nothing (a null QChar) for a key that has no such pair.
QChar sameKeyInOtherLayout(QChar letter);

// Alt with a letter reaches the control or menu marked with the letter on the same key of the
// other layout, when nothing is marked with the letter itself: the Russian "&Файл" opens with
// Alt+A while a Latin layout is on, and in an open menu the key alone chooses an item. Alt with
// a letter that marks nothing types nothing into a text box. Installed once.
void matchMnemonicsInEitherLayout(QCoreApplication& application);

}  // namespace ui
