#pragma once
// The program's OK prompt: a message box with one OK button. Its text uses the prompt notation:
// "&" starts a new line and "`" makes the next character literal; DeQtf protects outside text
// (a path) so that it shows as written.
#include <functional>
#include <string>

// Shows the prompt modally over the active window and returns when it is closed.
void PromptOK(const std::string& text);

// The text as the box shows it: notation resolved, lines separated by "\n".
std::string PromptPlainText(const std::string& text);

// Escapes the notation's special characters.
std::string DeQtf(const std::string& text);

// Tests replace the box: the hook receives the plain text instead, and nothing is shown. An empty
// hook restores the box. Answers the hook it replaced.
using TPromptHook = std::function<void(const std::string& plainText)>;
TPromptHook SetPromptHook(TPromptHook hook);
