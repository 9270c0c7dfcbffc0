// Text between C++ (UTF-8) and Java (UTF-16). JNI's own "UTF" calls use modified UTF-8, which
// differs for NUL and for characters outside the basic plane, so the seam converts itself.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace eng {

// UTF-8 to UTF-16; an invalid or truncated sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// A new local Java string holding text (null when the JVM is out of memory).
jstring newJavaString(JNIEnv* env, std::string_view text);
// The UTF-8 text of a Java string; "" for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace eng
