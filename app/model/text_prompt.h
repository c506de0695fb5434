// The text prompt that asks for a new definition's name: a slot the program's dialogs fill.
// Without one, the prompt answers as a cancelled dialog.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace velmar {

// Shows prompt and answers true for OK with the entered text (CP1252) in name.
using TextPrompt = std::function<bool(const QString& prompt, std::string& name)>;

// Installs a prompt (an empty one removes it); answers the previous one.
TextPrompt SetTextPrompt(TextPrompt prompt);
bool RunTextPrompt(const QString& prompt, std::string& name);
// True while a prompt is installed: the commands that need one are enabled.
bool HasTextPrompt();

} // namespace velmar
