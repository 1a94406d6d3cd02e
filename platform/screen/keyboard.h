// The local keyboard as a source of keys, and a scripted keyboard for tests.
//
// A key is either a typed character, given as its byte of the DOS character
// set (the terminal converts what the user types), or one of the editing
// keys. EndOfInput says that no key will ever come again: the script of a
// test ran out, or the terminal went away. Every keyboard returns it again on
// every later call, so a caller that reads on cannot hang.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

namespace tndm {

enum class KeyKind { Character, Enter, Backspace, Delete, Left, Right, Home, End, EndOfInput };

struct Key {
  KeyKind kind = KeyKind::EndOfInput;
  unsigned char byte = 0;  // the character's byte; 0 for the other kinds

  static Key character(unsigned char byte) { return {KeyKind::Character, byte}; }
  static Key special(KeyKind kind) { return {kind, 0}; }

  friend bool operator==(const Key&, const Key&) = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Waits for the next key and returns it; EndOfInput when none can come.
  virtual Key read_key() = 0;
};

// Plays back keys given in advance. type("a\n") queues the character a and
// Enter; in typed text '\n' and '\r' are Enter, '\b' and 0x7F are Backspace,
// and every other byte is a character. press() queues any key, such as Left.
// Once the queue is empty read_key() returns EndOfInput, every time.
class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::string_view typed) { type(typed); }

  ScriptedKeyboard& type(std::string_view typed);
  ScriptedKeyboard& press(KeyKind kind);
  ScriptedKeyboard& press(Key key);

  Key read_key() override;

  // Keys queued and not read yet.
  std::size_t remaining() const { return keys_.size(); }

 private:
  std::deque<Key> keys_;
};

}  // namespace tndm
