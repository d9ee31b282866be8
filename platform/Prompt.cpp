#include "platform/Prompt.h"

#include <cstdio>

namespace {
TPromptHook Presenter;
TPromptHook Hook;
}

std::string PromptPlainText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '`' && i + 1 < text.size())
            out += text[++i];
        else if (c == '&')
            out += '\n';
        else
            out += c;
    }
    return out;
}

std::string DeQtf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&' || c == '`')
            out += '`';
        out += c;
    }
    return out;
}

std::string PromptRange(long long low, long long high)
{
    // No-break spaces around the dash, and a word joiner after it: a line may break after a
    // hyphen, even before a no-break space.
    const char* const glue = "\u00A0-\u2060\u00A0";
    return "(" + std::to_string(low) + glue + std::to_string(high) + ")";
}

void SetPromptPresenter(TPromptHook presenter) { Presenter = std::move(presenter); }

TPromptHook SetPromptHook(TPromptHook hook)
{
    TPromptHook old = std::move(Hook);
    Hook = std::move(hook);
    return old;
}

void PromptOK(const std::string& text)
{
    const std::string plain = PromptPlainText(text);
    // A copy: the hook or the presenter may replace itself.
    if (const TPromptHook show = Hook ? Hook : Presenter) {
        show(plain);
        return;
    }
    std::fprintf(stderr, "%s\n", plain.c_str());
}
