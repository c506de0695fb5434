/*
 * Keeps one number prompt for the whole program in a function-local static, separate from the text
 * prompt's.
 */
#include "app/model/value_prompt.h"

namespace velmar {

namespace {

ValuePrompt& prompt_store() {
    static ValuePrompt prompt;
    return prompt;
}

} // namespace

ValuePrompt SetValuePrompt(ValuePrompt prompt) {
    ValuePrompt previous = std::move(prompt_store());
    prompt_store() = std::move(prompt);
    return previous;
}

bool HasValuePrompt() {
    return static_cast<bool>(prompt_store());
}

bool RunValuePrompt(const QString& prompt, double& value) {
    // An empty slot must be tested first, since calling an empty std::function throws.
    return prompt_store() ? prompt_store()(prompt, value) : false;
}

} // namespace velmar
