#include "checkarguments.h"

#include "text/codepage.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<Severity> severityNamed(QStringView name)
{
    for (const Severity severity : {Severity::Error, Severity::Warning, Severity::Note}) {
        if (severityName(severity) == name)
            return severity;
    }
    return std::nullopt;
}

// "a,b c" as rule bits; false with error set for a name that is no rule.
bool readRules(const QString &list, quint32 &rules, QString &error)
{
    const QStringList names = list.split(u',', Qt::SkipEmptyParts);
    if (names.isEmpty()) {
        error = u"no rule named"_s;
        return false;
    }
    for (const QString &name : names) {
        const int index = CheckRule::indexOf(name.trimmed());
        if (index < 0) {
            error = u"unknown rule %1"_s.arg(name.trimmed());
            return false;
        }
        rules |= FindingSelection::bit(index);
    }
    return true;
}

bool readCount(const QString &text, int &count)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return false;
    count = value;
    return true;
}

} // namespace

CheckArguments parseCheckArguments(const QStringList &arguments)
{
    CheckArguments parsed;
    quint32 selected = 0;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument.size() == 1) {
            parsed.paths.append(argument);
            continue;
        }
        if (argument == "--"_L1) {
            optionsEnded = true;
            continue;
        }
        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith("--"_L1) && equals > 2) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        static const QStringList withValue{u"--textures"_s,     u"--client"_s,       u"--format"_s,
                                           u"--select"_s,       u"--ignore"_s,       u"--min-severity"_s,
                                           u"--max-warnings"_s, u"--max-per-file"_s, u"--color"_s,
                                           u"--code-page"_s};
        if (!withValue.contains(name)) {
            parsed.error = u"unknown option %1"_s.arg(argument);
            return parsed;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name == "--textures"_L1 || name == "--client"_L1
                                   ? u"%1 needs a folder"_s.arg(name)
                                   : u"%1 needs a value"_s.arg(name);
                return parsed;
            }
            value = arguments[++i];
        }
        const auto invalid = [&](const QString &expected) {
            parsed.error = u"%1 %2: expected %3"_s.arg(name, *value, expected);
        };
        if (name == "--textures"_L1) {
            parsed.texturesFolder = *value;
        } else if (name == "--client"_L1) {
            parsed.clientFolder = *value;
        } else if (name == "--code-page"_L1) {
            if (CodePage::isKnown(*value))
                parsed.codePage = value->toLower();
            else
                parsed.error = u"unknown code page \"%1\""_s.arg(*value);
        } else if (name == "--format"_L1) {
            if (*value == "text"_L1)
                parsed.format = CheckArguments::Format::Text;
            else if (*value == "json"_L1)
                parsed.format = CheckArguments::Format::Json;
            else if (*value == "sarif"_L1)
                parsed.format = CheckArguments::Format::Sarif;
            else
                invalid(u"text, json or sarif"_s);
        } else if (name == "--color"_L1) {
            if (*value == "auto"_L1)
                parsed.colour = CheckArguments::Colour::Auto;
            else if (*value == "always"_L1)
                parsed.colour = CheckArguments::Colour::Always;
            else if (*value == "never"_L1)
                parsed.colour = CheckArguments::Colour::Never;
            else
                invalid(u"auto, always or never"_s);
        } else if (name == "--select"_L1 || name == "--ignore"_L1) {
            QString error;
            if (!readRules(*value, name == "--select"_L1 ? selected : parsed.selection.ignoredRules, error))
                parsed.error = u"%1: %2"_s.arg(name, error);
        } else if (name == "--min-severity"_L1) {
            if (const std::optional<Severity> severity = severityNamed(*value))
                parsed.selection.minimumSeverity = *severity;
            else
                invalid(u"note, warning or error"_s);
        } else if (name == "--max-warnings"_L1) {
            if (!readCount(*value, parsed.maxWarnings))
                invalid(u"a number"_s);
        } else if (name == "--max-per-file"_L1) {
            if (!readCount(*value, parsed.maxPerFile))
                invalid(u"a number (0: no limit)"_s);
        }
        if (!parsed.error.isEmpty())
            return parsed;
    }
    if (selected)
        parsed.selection.selectedRules = selected;
    return parsed;
}

QString checkOptionsHelp()
{
    // The rules, as many a line as fit in 80 columns.
    QString rules;
    qsizetype lineLength = 9; // "  Rules: "
    for (const QLatin1StringView rule : CheckRule::kAll) {
        const bool first = rules.isEmpty();
        if (!first && lineLength + 2 + rule.size() > 79) {
            rules += u",\n         "_s;
            lineLength = 9;
        } else if (!first) {
            rules += u", "_s;
            lineLength += 2;
        }
        rules += rule;
        lineLength += rule.size();
    }
    return u"  --client DIR             check textures against the game client installed in DIR\n"
           "  --textures DIR           check textures against DIR, textures exported from the client\n"
           "                           (without either, only unknown texture packages are reported)\n"
           "  --code-page NAME         read pages that are not UTF-8 in this code page\n"
           "                           (default windows-1252)\n"
           "  --format text|json|sarif how to print the findings (default text)\n"
           "  --select RULE,...        show only these rules\n"
           "  --ignore RULE,...        hide these rules\n"
           "  --min-severity note|warning|error\n"
           "                           hide findings below this severity (default note)\n"
           "  --max-warnings N         exit with 1 when more than N warnings are shown\n"
           "  --max-per-file N         show at most N findings a page (default 50, 0: all)\n"
           "  --color auto|always|never\n"
           "                           colour on a terminal (auto: when NO_COLOR is unset)\n"
           "  --                       what follows is a path, even when it begins with -\n"
           "  Rules: "_s +
           rules +
           u"\n"
           "  A .dravikcheck file in a page's folder or above (the nearest) holds lines\n"
           "  \"ignore RULE ...\" or \"error RULE ...\" (also warning, note); # starts a comment.\n"
           "  <!-- dravik-check: ignore RULE,... --> hides those findings on the next line.\n"_s;
}
