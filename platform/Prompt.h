#pragma once
// The program's OK prompt: a message box with one OK button. Its text uses the prompt notation:
// "&" starts a new line and "`" makes the next character literal; DeQtf protects outside text
// (a path) so that it shows as written.
//
// The box itself is a widget and lives in the widgets part (platform/widgets/), which installs it
// as the presenter at start-up; everything below that layer reports through PromptOK alone.
#include <functional>
#include <string>

// Shows the prompt modally over the active window and returns when it is closed. Without a
// presenter the text goes to the standard error stream.
void PromptOK(const std::string& text);

// The text as the box shows it: notation resolved, lines separated by "\n".
std::string PromptPlainText(const std::string& text);

// Escapes the notation's special characters.
std::string DeQtf(const std::string& text);

// "(low - high)" for a prompt text, held together so that the box never breaks a line inside it.
std::string PromptRange(long long low, long long high);

// What shows a prompt: it receives the plain text.
using TPromptHook = std::function<void(const std::string& plainText)>;

// The presenter of the running program; the widgets part installs the message box.
void SetPromptPresenter(TPromptHook presenter);

// Tests replace the presenter: the hook receives the plain text instead, and nothing is shown. An
// empty hook restores the presenter. Answers the hook it replaced.
TPromptHook SetPromptHook(TPromptHook hook);
