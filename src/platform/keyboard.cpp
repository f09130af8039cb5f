/*
 * Turns raw keys from a derived keyboard into the keys a program sees, and plays scripted keys in
 * place of a person. waitKey, pollKey and flush share one path: a raw read, then the Caps Lock
 * change, then the trap, so a trap sees the key as the program would get it. The scripted keyboard
 * keeps two queues: script keys, which a wait takes but a poll or flush does not, and typed-ahead
 * keys, which all three take.
 */
#include "platform/keyboard.h"

#include <cctype>
#include <map>

namespace lr {

Key Keyboard::applyLocks(Key key) const {
  // Extended keys are skipped because a scan code can fall in the letter range: kCtrlEnd is 117,
  // the code of 'u'. Plain 'a' (97) becomes 'A' (65).
  if (capsLock_ && !key.extended && key.code >= 'a' && key.code <= 'z') key.code -= 32;
  return key;
}

Key Keyboard::trapped(Key key) const {
  if (trap_) trap_(key);
  return key;
}

Key Keyboard::waitKey() { return trapped(applyLocks(readKey())); }

std::optional<Key> Keyboard::pollKey() {
  auto key = readKeyIfAny();
  if (key) return trapped(applyLocks(*key));
  return std::nullopt;
}

void Keyboard::flush() {
  while (auto key = readKeyIfAny()) trapped(applyLocks(*key));
}

std::vector<Key> ScriptKeyboard::parse(std::string_view script) {
  static const std::map<std::string, Key> named = {
      {"ENTER", Key::plain(keys::kEnter)},  {"ESC", Key::plain(keys::kEsc)},
      {"BS", Key::plain(keys::kBackspace)}, {"UP", Key::scan(keys::kUp)},
      {"DOWN", Key::scan(keys::kDown)},     {"LEFT", Key::scan(keys::kLeft)},
      {"RIGHT", Key::scan(keys::kRight)},   {"HOME", Key::scan(keys::kHome)},
      {"END", Key::scan(keys::kEnd)},       {"PGUP", Key::scan(keys::kPgUp)},
      {"PGDN", Key::scan(keys::kPgDn)},     {"INS", Key::scan(keys::kIns)},
      {"DEL", Key::scan(keys::kDel)},       {"CTRLEND", Key::scan(keys::kCtrlEnd)},
  };
  std::vector<Key> result;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // Tested before the named keys, or "{{" would be read as the start of a name.
    if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
      result.push_back(Key::plain('{'));
      ++i;
      continue;
    }
    if (c == '{') {
      const auto close = script.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name in script");
      std::string name(script.substr(i + 1, close - i - 1));
      for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (auto it = named.find(name); it != named.end()) {
        result.push_back(it->second);
      } else if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::stoi(name.substr(1));
        if (n < 1 || n > 10) throw std::invalid_argument("no such function key: " + name);
        result.push_back(Key::scan(keys::functionKey(n)));
      } else {
        throw std::invalid_argument("unknown key name in script: " + name);
      }
      // The loop's own ++i then steps past the closing brace.
      i = close;
      continue;
    }
    // The cast keeps bytes above 127 positive, so codes lie in 0..255.
    result.push_back(Key::plain(static_cast<unsigned char>(c)));
  }
  return result;
}

void ScriptKeyboard::add(std::string_view script) {
  for (const Key& key : parse(script)) keys_.push_back(key);
}

void ScriptKeyboard::typeAhead(std::string_view script) {
  for (const Key& key : parse(script)) typed_.push_back(key);
}

namespace {

Key takeFirst(std::deque<Key>& keys) {
  const Key key = keys.front();
  keys.pop_front();
  return key;
}

}  // namespace

Key ScriptKeyboard::readKey() {
  if (!typed_.empty()) return takeFirst(typed_);
  // Runs before the empty test, so it is called even for the wait that ends in KeyScriptExhausted.
  if (atWait) atWait();
  if (keys_.empty()) throw KeyScriptExhausted();
  return takeFirst(keys_);
}

std::optional<Key> ScriptKeyboard::readKeyIfAny() {
  if (typed_.empty()) return std::nullopt;
  return takeFirst(typed_);
}

}  // namespace lr
