/*
 * Takes the full text from the chosen UI text, blanks it, and writes it back one character per
 * timeBtwChars. Each step removes the old cursor, adds a character and puts the cursor back at the
 * end.
 */
#include "level/typing.h"

#include <algorithm>

#include "level/progress.h"

namespace hunt {

Text* Typing::target() const {
    if (currentlevel < 0 || static_cast<std::size_t>(currentlevel) >= _text.size()) return nullptr;
    return _text[static_cast<std::size_t>(currentlevel)].get();
}

void Typing::start() {
    currentlevel = engine().prefs().getInt(progress::kLevelNo, 0);
    if (Text* t = target()) {
        // Copied before the clear, because the coroutine types from writer.
        writer = t->text;
        t->text.clear();
        startCoroutine(TypeWriterText());
    }
}

Coroutine Typing::TypeWriterText() {
    // The text is looked up again after every wait: it may have gone with its object.
    if (Text* t = target()) t->text = leadingCharBeforeDelay ? leadingChar : std::string{};
    co_await WaitForSeconds{delayBeforeStart};
    // Erases no more than the string holds: with the cursor "_", "ab_" becomes "ab", and an empty
    // string stays empty.
    auto dropCursor = [this](std::string& s) { s.erase(s.size() - std::min(s.size(), leadingChar.size())); };
    for (char c : writer) {
        if (Text* t = target()) {
            dropCursor(t->text);
            t->text += c;
            t->text += leadingChar;
        }
        co_await WaitForSeconds{timeBtwChars};
        if (AudioSource* sound = TypingSound.get()) sound->Play();
    }
    if (Text* t = target(); t && !leadingChar.empty()) dropCursor(t->text);
    if (AudioSource* sound = TypingSound.get()) sound->Stop();
}

}  // namespace hunt
