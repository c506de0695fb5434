/*
 * Keeps one text prompt for the whole program in a function-local static, created on first use.
 */
#include "app/model/text_prompt.h"

namespace velmar {

namespace {

TextPrompt& prompt_store() {
    static TextPrompt prompt;
    return prompt;
}

} // namespace

TextPrompt SetTextPrompt(TextPrompt prompt) {
    TextPrompt previous = std::move(prompt_store());
    // Assigned anew because a moved-from std::function has an unspecified state.
    prompt_store() = std::move(prompt);
    return previous;
}

bool RunTextPrompt(const QString& prompt, std::string& text, int max_length) {
    return prompt_store() ? prompt_store()(prompt, text, max_length) : false;
}

bool HasTextPrompt() {
    return static_cast<bool>(prompt_store());
}

} // namespace velmar
