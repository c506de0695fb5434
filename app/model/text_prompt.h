// The text prompt that asks for a name or a text (a new definition's name, an object name, the
// text of the text command): a slot the program's dialogs fill. Without one, the prompt answers
// as a cancelled dialog.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace velmar {

// Shows prompt with text (CP1252) preset in its edit and answers true for OK with the entered
// text in text, empty included. max_length limits the edit to that many characters (0: none).
using TextPrompt = std::function<bool(const QString& prompt, std::string& text, int max_length)>;

// Installs a prompt (an empty one removes it); answers the previous one.
TextPrompt SetTextPrompt(TextPrompt prompt);
// False, text untouched, when no prompt is installed or it was cancelled.
bool RunTextPrompt(const QString& prompt, std::string& text, int max_length = 0);
// True while a prompt is installed: the commands that need one are enabled.
bool HasTextPrompt();

} // namespace velmar
