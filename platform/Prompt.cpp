#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {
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

TPromptHook SetPromptHook(TPromptHook hook)
{
    TPromptHook old = std::move(Hook);
    Hook = std::move(hook);
    return old;
}

void PromptOK(const std::string& text)
{
    const std::string plain = PromptPlainText(text);
    if (Hook) {
        // A copy: the hook may replace itself.
        const TPromptHook hook = Hook;
        hook(plain);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(plain));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
