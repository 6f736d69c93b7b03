// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <algorithm>

namespace korvex {
namespace {

const QString kEndOfSwitches = QStringLiteral("--");

// A linear search by exact name, dashes included, so an abbreviation such as "--fft" written as
// "--ff" is not found. The pointer goes into the caller's vector and is valid only while that
// vector lives.
const SwitchSpec* findSwitch(const std::vector<SwitchSpec>& switches, const QString& name)
{
    const auto found = std::find_if(switches.begin(), switches.end(), [&](const SwitchSpec& s) {
        return name == QLatin1String(s.name);
    });
    return found == switches.end() ? nullptr : &*found;
}

} // namespace

bool IsStandardStream(const QString& name)
{
    return name == QStringLiteral("-");
}

bool ReadCommandLine(const QString& command, const QStringList& arguments,
                     const std::vector<SwitchSpec>& switches, CommandLine& line, QString& error)
{
    // Cleared first, so switches and operands from an earlier call never carry over. After a
    // refusal, the line may still hold what was read before the error.
    line = CommandLine{};
    auto refuse = [&](const QString& reason) {
        error = command + QStringLiteral(": ") + reason;
        return false;
    };
    bool switchesEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!switchesEnded && argument == kEndOfSwitches) {
            switchesEnded = true;
            continue;
        }
        // Only arguments that start with "-" are looked up as switches. A single-dash word such as
        // "-x" is therefore refused as an unknown switch, while after "--" even "--json" becomes
        // an operand.
        if (switchesEnded || !argument.startsWith(QLatin1Char('-')) || IsStandardStream(argument)) {
            if (argument.isEmpty())
                return refuse(QStringLiteral("a file name is empty"));
            line.operands << argument;
            continue;
        }
        GivenSwitch given;
        // Only the first "=" splits: "--band=1:2=3" gives the name "--band" and the value "1:2=3".
        // An Optional switch without "=" takes no value, and hasValue stays false.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        given.name = equals < 0 ? argument : argument.left(equals);
        const SwitchSpec* known = findSwitch(switches, given.name);
        if (!known)
            return refuse(QStringLiteral("unknown switch %1").arg(given.name));
        if (equals >= 0) {
            if (known->value == SwitchValue::None)
                return refuse(QStringLiteral("%1 takes no value").arg(given.name));
            given.value = argument.mid(equals + 1);
            given.hasValue = true;
        } else if (known->value == SwitchValue::Required) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("%1 needs a value").arg(given.name));
            // The next argument is taken whole as the value, even when it starts with "-": "--fft
            // -" names standard output. The increment keeps it from being read again as an
            // operand.
            given.value = arguments[++i];
            given.hasValue = true;
        }
        // An optional value's own reader names the switch and what an empty one lacks.
        if (known->value == SwitchValue::Required && given.value.isEmpty())
            return refuse(QStringLiteral("%1 has an empty value").arg(given.name));
        // Switches keep the order they were given, and repeats are kept too. Which of two repeated
        // switches wins is left to the command.
        line.switches.push_back(given);
    }
    return true;
}

} // namespace korvex
