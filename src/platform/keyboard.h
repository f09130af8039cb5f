#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lr {

// A key as the programs test it: extended keys carry their scan code with
// the flag set, plain keys their character code.
struct Key {
  bool extended = false;
  int code = 0;

  static constexpr Key plain(int c) { return Key{false, c}; }
  static constexpr Key scan(int c) { return Key{true, c}; }
  bool operator==(const Key&) const = default;
  bool isPlain(int c) const { return !extended && code == c; }
  bool isScan(int c) const { return extended && code == c; }
};

namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kF1 = 59;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlEnd = 117;
// F1 .. F10 are the scan codes 59 .. 68.
constexpr int functionKey(int n) { return kF1 + n - 1; }
}  // namespace keys

class Screen;

// The keyboard: waits for one key, reports keys typed ahead, and keeps the
// Caps Lock state that upper-cases the letters typed.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Waits for one key (the screen is shown first).
  Key waitKey();
  // A key typed ahead, if any, without waiting.
  std::optional<Key> pollKey();
  // Discards every key typed ahead.
  void flush();

  void setCapsLock(bool on) { capsLock_ = on; }
  bool capsLock() const { return capsLock_; }
  // Number of times a program forced the keyboard state.
  int capsLockForced() const { return forced_; }
  void forceCapsLock() {
    capsLock_ = true;
    ++forced_;
  }

  // A key trap, as a program arms it around its menus and long runs (F10 to
  // stop a report): while one is set, every key read by waitKey, pollKey or
  // flush is handed to it first. A trap that throws leaves the routine that
  // was reading; one that returns lets the key go on as usual.
  using KeyTrap = std::function<void(const Key&)>;
  void setTrap(KeyTrap trap) { trap_ = std::move(trap); }
  void clearTrap() { trap_ = nullptr; }
  bool trapSet() const { return static_cast<bool>(trap_); }

 protected:
  virtual Key readKey() = 0;
  virtual std::optional<Key> readKeyIfAny() = 0;

 private:
  Key applyLocks(Key key) const;
  Key trapped(Key key) const;
  KeyTrap trap_;
  bool capsLock_ = false;
  int forced_ = 0;
};

// The run of a key script ended while a program still waited for a key.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("key script exhausted: the program waited for another key") {}
};

// In-memory keyboard that plays a key script. The script text holds plain
// characters and named keys in braces: {ENTER} {ESC} {BS} {F1}..{F10} {UP}
// {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {CTRLEND};
// "{{" is a literal brace. The script's keys are never reported as typed
// ahead, so a flush does not eat the script; keys given to typeAhead are:
// a poll or a flush takes them, and a wait takes them before the script.
class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard() = default;
  explicit ScriptKeyboard(std::string_view script) { add(script); }
  void add(std::string_view script);
  void add(Key key) { keys_.push_back(key); }
  // Keys typed ahead of the next wait.
  void typeAhead(std::string_view script);
  // Keys of the script still to play (the keys typed ahead not counted).
  std::size_t remaining() const { return keys_.size(); }
  std::size_t typedAhead() const { return typed_.size(); }

  // Called at every wait that reaches the script, before its next key is
  // taken: a test looks at the screen the program waits on.
  std::function<void()> atWait;

  static std::vector<Key> parse(std::string_view script);

 protected:
  Key readKey() override;
  std::optional<Key> readKeyIfAny() override;

 private:
  std::deque<Key> keys_;
  std::deque<Key> typed_;
};

}  // namespace lr
