/*
 * Turns typed text into queued keys for tests and plays them back in order, returning EndOfInput
 * whenever the queue is empty.
 */
#include "platform/screen/keyboard.h"

namespace tndm {

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view typed) {
  for (char ch : typed) {
    // The cast keeps bytes above 0x7F as the values 128 to 255 rather than negative chars.
    auto byte = static_cast<unsigned char>(ch);
    if (byte == '\n' || byte == '\r')
      keys_.push_back(Key::special(KeyKind::Enter));
    else if (byte == '\b' || byte == 0x7F)
      keys_.push_back(Key::special(KeyKind::Backspace));
    else
      keys_.push_back(Key::character(byte));
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(KeyKind kind) { return press(Key::special(kind)); }

ScriptedKeyboard& ScriptedKeyboard::press(Key key) {
  keys_.push_back(key);
  return *this;
}

Key ScriptedKeyboard::read_key() {
  if (keys_.empty()) return Key::special(KeyKind::EndOfInput);
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace tndm
