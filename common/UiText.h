#pragma once
// The one place a text of the interface becomes the string shown. Texts are UTF-8 literals,
// each with the context of the window or module that owns it (as Qt's translation tools name
// them); today the Japanese source text is shown as it is.
#include <QString>

namespace common {

inline QString uiText(const char* /*context*/, const char* source) { return QString::fromUtf8(source); }

}  // namespace common
