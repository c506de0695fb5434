// The value prompt that asks for one number (a length, a distance, an angle): a slot the
// program's dialogs fill, beside the text prompt. Without one, nothing asks for a value and the
// commands that need it stay disabled.
#pragma once

#include <QString>

#include <functional>

namespace velmar {

// Shows prompt and answers true for OK with the entered number in value.
using ValuePrompt = std::function<bool(const QString& prompt, double& value)>;

// Installs a prompt (an empty one removes it); answers the previous one.
ValuePrompt SetValuePrompt(ValuePrompt prompt);
bool HasValuePrompt();
// False, value untouched, when no prompt is installed or it was cancelled.
bool RunValuePrompt(const QString& prompt, double& value);

} // namespace velmar
