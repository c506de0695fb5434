// Numbered messages: classified by their number (300-599 error, 600-999 warning, 1000-1199
// fatal), counted against the limits, turned into the conversion state and written to the report.
#pragma once

#include <string>
#include <string_view>

namespace mtl {

using MsgOutput = void (*)(const std::string& text);

// The text of a message number; empty for a number the converter does not have.
std::string_view msgText(int number);

// Reports the message text with its "@" replaced by the argument (removed when there is none).
void msgReport(std::string_view text, std::string_view arg, MsgOutput out);
// The message of that number through the output with context.
void msgReport(int number, std::string_view arg = {});
// A message that stops the conversion, whatever its number: written and counted as an error.
void msgReportStop(int number, std::string_view arg = {});
// The message of that number through the plain output.
void msgReportPlain(int number, std::string_view arg = {});

void msgSetLimits(long max_errors, long max_warnings);

// True when a message keyed by kind and name (or number) is to be written: always at report
// levels 1 and 2, the first time only at level 3.
bool msgReportOnce(std::string_view kind, std::string_view name);
bool msgReportOnce(std::string_view kind, int number);

// Output functions: with the reading context, and the text alone.
void protWriteMessage(const std::string& text);
void msgWritePlain(const std::string& text);

} // namespace mtl
