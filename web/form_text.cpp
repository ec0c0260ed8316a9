// What the game's form can draw, for the page's build: one line for each
// font its controls use, "family<TAB>regular|bold<TAB>text", the text holding
// every character that font can show (the captions, and for the clock label
// every text the clock can give). The build serves that font cut to those
// characters. Run under node.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "forms/clock.h"
#include "forms/random.h"
#include "game/brikato.h"
#include "game/clock_text.h"

namespace {

// The characters of `text` (UTF-8), each once.
void add_characters(std::set<std::string>& to, const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xf0) length = 4;
        else if (lead >= 0xe0) length = 3;
        else if (lead >= 0xc0) length = 2;
        to.insert(text.substr(i, length));
        i += length;
    }
}

} // namespace

int main()
{
    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    std::map<std::pair<std::string, bool>, std::set<std::string>> shown;
    for (const forms::Control& control : board.controls()) {
        auto& characters = shown[{control.font().family, control.font().bold}];
        add_characters(characters, control.current_caption());
        // The clock's texts: its words, a sign and every digit.
        if (&control == &board.TIM)
            for (const std::int64_t count : {-1234567890LL, 9876543210LL}) add_characters(characters, play::clock_text(count));
    }
    for (const auto& [font, characters] : shown) {
        if (characters.empty()) continue;
        std::string text;
        for (const std::string& c : characters) text += c;
        std::printf("%s\t%s\t%s\n", font.first.c_str(), font.second ? "bold" : "regular", text.c_str());
    }
    return 0;
}
