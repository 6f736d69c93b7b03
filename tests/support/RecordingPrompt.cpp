#include "support/RecordingPrompt.h"

namespace korvex::test {

// Installs itself for its lifetime.
RecordingPrompt::RecordingPrompt() : m_scope(*this) {}

RecordingPrompt::~RecordingPrompt() = default;

void RecordingPrompt::message(const QString& caption, const QString& text, PromptIcon icon)
{
    m_shown.push_back({QStringLiteral("message"), caption, text, icon});
}

bool RecordingPrompt::askYesNo(const QString& caption, const QString& text)
{
    m_shown.push_back({QStringLiteral("yesno"), caption, text, PromptIcon::Information});
    return nextAnswer();
}

bool RecordingPrompt::askOkCancel(const QString& caption, const QString& text, PromptIcon icon)
{
    m_shown.push_back({QStringLiteral("okcancel"), caption, text, icon});
    return nextAnswer();
}

QString RecordingPrompt::openFileName(const QString& filter, const QString& initialName)
{
    m_shown.push_back({QStringLiteral("open"), filter, initialName, PromptIcon::Information});
    return nextFileName();
}

QString RecordingPrompt::saveFileName(const QString& filter, const QString& initialName)
{
    m_shown.push_back({QStringLiteral("save"), filter, initialName, PromptIcon::Information});
    return nextFileName();
}

QStringList RecordingPrompt::texts() const
{
    QStringList texts;
    for (const Shown& shown : m_shown)
        texts << shown.text;
    return texts;
}

bool RecordingPrompt::nextAnswer()
{
    if (m_answers.empty())
        return false;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString RecordingPrompt::nextFileName()
{
    if (m_fileNames.empty())
        return {};
    QString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

} // namespace korvex::test
