#pragma once
// The system's multi-byte code page: CP932 (Windows-31J), the Shift-JIS of Japanese Windows.
#include <QByteArray>
#include <QString>

namespace platform::codepage {

// Characters CP932 cannot hold become '?', as the system's conversion does.
QByteArray toCp932(const QString& text);
// Bytes that are not valid CP932 become U+FFFD, one per bad byte.
QString fromCp932(const QByteArray& bytes);

// Length of the text in CP932 bytes (a double-byte character counts 2).
int byteLength(const QString& text);
// Cuts CP932 bytes to at most maxBytes without splitting a double-byte character.
QByteArray cutBytes(const QByteArray& cp932, int maxBytes);
// True when byte b starts a double-byte character of CP932.
bool isLeadByte(unsigned char b);

// The form in which names, keys and file names are compared: case, full-width/half-width
// and hiragana/katakana differences removed.
QString foldForCompare(const QString& text);
// Equality under that folding.
bool textEquals(const QString& a, const QString& b);
// Order under that folding: <0, 0, >0.
int textCompare(const QString& a, const QString& b);

}  // namespace platform::codepage
