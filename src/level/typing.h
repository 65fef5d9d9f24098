#pragma once
// A typewriter: reveals a text one character at a time, with an optional cursor string kept after the typed
// part and a typing sound per character. Placed on a briefing text, it starts when that object first becomes
// active. It types the entry of _text chosen by the stored "levelNo" (the first entry, as nothing writes it).

#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt {

class Typing : public Component {
  public:
    std::vector<Ref<Text>> _text;
    Ref<AudioSource> TypingSound;
    std::string writer;            // the full text, taken from the UI text at start
    float delayBeforeStart = 0.f;  // seconds of scaled time before the first character
    float timeBtwChars = 0.1f;     // seconds of scaled time after each character
    std::string leadingChar;       // the cursor; empty for none
    bool leadingCharBeforeDelay = false;
    int currentlevel = 0;

  protected:
    void start() override;

  private:
    Coroutine TypeWriterText();
    Text* target() const;
};

}  // namespace hunt
