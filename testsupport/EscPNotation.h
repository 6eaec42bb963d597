#pragma once

#include <QByteArray>
#include <QString>

// The notation of the hand-written ESC/P golden files: every character stands
// for its own byte, except
//   {ESC} {SI} {DC2} {FF} {CR} {LF}   the control codes
//   {N}                               the byte of decimal value N (0-255)
//   {SP*N}                            N blanks
// Line breaks of the file are only layout and are dropped, and a line that
// starts with "#" is a comment. So a printer line reads
//   {ESC}${74}{1}{ESC}M{DC2}{ESC}E20/12/2026{ESC}F{ESC}M{DC2}{CR}{LF}
// (ESC $ 330: column 67 at 12 characters per inch).
QByteArray DecodeEscP(const QString &notation);
// The other way, a line of the notation per printer line, for failure output.
QString EncodeEscP(const QByteArray &bytes);
// Reads a golden file of the folder tests/data of the test.
QByteArray ReadEscPGolden(const QString &path);
